#pragma once
// What the browser page and the game tell each other beyond the frame loop: the page reports
// art and sound packs as they land, and a test in the browser asks where things are on screen.
#include <functional>
#include <string>

namespace tb {

class Runtime;

namespace webpage {

// Once the first scene is loaded. `packLanded` runs on the main thread with a pack's folder
// (for example "sound") each time the page has put one in place.
void attach(Runtime& runtime, std::function<void(const std::string&)> packLanded);

}  // namespace webpage
}  // namespace tb

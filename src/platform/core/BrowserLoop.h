#pragma once
// The frame loop in a browser: the page calls us once per display refresh (a frame must never
// block the page), instead of a loop that sleeps between frames.
#include <functional>

namespace tb {

// Calls `frame` once per refresh until it returns false; returns at once. Each frame's cost is
// kept in the page's Module.tbFrames (count, total and worst milliseconds) for measuring.
void runBrowserLoop(std::function<bool()> frame);

}  // namespace tb

#pragma once
// The command line's work on saved characters (import, backup, restore) and a file dropped on
// the window, handed to the gallery.
#include <string>

#include "app/AppOptions.h"

namespace tb {
class DataFolder;
class PreferenceStore;
class Runtime;
}  // namespace tb

namespace app {

// 0 when everything asked was done, 2 when any input was refused (each reason on stderr).
int runDataCommands(const tb::DataFolder& folder, tb::PreferenceStore& prefs, const tb::AppOptions& options);

void importDroppedFile(tb::Runtime& rt, const std::string& file);

}  // namespace app

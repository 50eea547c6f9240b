#pragma once
// Where the data folder lives in memory and the host copies it to lasting storage (the browser
// keeps it in IndexedDB), writers say when something that must last has changed; one page at a
// time owns the folder; art arrives as the page fetches it. On the desktop the file system is
// the lasting storage and these do nothing.
#include <filesystem>

namespace tb::host {

#ifdef __EMSCRIPTEN__
// After a committed store transaction or a finished file write: copy the data folder to lasting
// storage soon (copies already under way are followed by one more, so none is lost).
void dataChanged();
// False when another tab of the same site holds the data folder.
bool ownsDataFolder();
// Waits (off the main thread only) until the page has fetched the pack that holds the file;
// false when it is still missing after a generous wait.
bool waitForAsset(const std::filesystem::path& file);
#else
inline void dataChanged() {}
#endif

}  // namespace tb::host

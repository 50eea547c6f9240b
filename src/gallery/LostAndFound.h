#pragma once
// Pictures that no record names (a save cut short by a crash or a failed write) are moved to a
// folder of their own inside the data folder at start: never listed, never deleted, kept for
// whoever wants them back.
#include <string>
#include <string_view>

namespace tb {
class DataFolder;
class PreferenceStore;
}  // namespace tb

namespace gallery {

inline constexpr std::string_view kLostAndFound = "lost+found";

// True for a file name the saving writes: product + Girl<n> or Boy<n> + "?" + display name.
bool isPictureName(std::string_view fileName, std::string_view product);

// Moves every picture file of the folder that no path key names into "lost+found" (made when
// needed; a name already there gets " (2)", " (3)", ...). Call it only with a store that was
// read whole and can be written, and while holding the folder's lock. Returns how many moved.
int moveUnlistedPictures(const tb::DataFolder& folder, const tb::PreferenceStore& prefs,
                         std::string_view product);

}  // namespace gallery

#pragma once
// How a saved character is kept: a picture file in the data folder named by its path value, and
// integer and string preference keys. Writer, reader and deleter all build their keys here so
// they cannot drift apart.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class GameManager;

namespace tb {
class PreferenceStore;
class Runtime;
}  // namespace tb

namespace gallery {

inline constexpr std::string_view kGirlTag = "Girl";
inline constexpr std::string_view kBoyTag = "Boy";
inline constexpr int kSaveLimit = 50;
// A saved picture is one screen; the largest the game draws is an 8K display (7680 x 4320).
// Anything beyond this, with some margin, was not written by the game and is not decoded.
inline constexpr int kPictureMaxSide = 8192;
inline constexpr std::size_t kPictureMaxPixels = 40'000'000;
inline constexpr std::string_view kDeleteDefaultGirl = "DeleteDefaultGirl";
inline constexpr std::string_view kDeleteDefaultBoy = "DeleteDefaultBoy";

// "Girl" for character 1, "Boy" for any other.
std::string_view characterTag(int character);

// "GirlNum" / "BoyNum".
std::string counterKey(std::string_view tag);
// "GirlPath3".
std::string pathKey(std::string_view tag, int number);
// "Girl3PC".
std::string recordKey(std::string_view tag, int number, std::string_view suffix);
// "Girl3": the record tag.
std::string recordTag(std::string_view tag, int number);

// One per-record key: its suffix, the outfit field it mirrors and the category it applies to.
struct RecordField {
    std::string_view suffix;
    bool colour;   // a colour code (string); otherwise an option number (integer)
    int category;  // category index handed to Replacement / ColorChangeHairs
    bool femaleOnly;
    int GameManager::*option = nullptr;
    std::string GameManager::*code = nullptr;
};
// Every per-record key in the order the writer writes them.
std::span<const RecordField> recordFields();

// product + tag + number + "?" + display name: the picture's file name and the path key's value.
std::string pathValue(std::string_view product, std::string_view tag, int number,
                      std::string_view displayName);

// What a path value (or a full path ending in one) says.
struct PathParts {
    std::string displayName;  // after the first "?" up to the next "?" or the end
    std::string recordTag;    // between the product name and the first "?"
    int number = 0;           // the record tag without "Girl" / "Boy"
    bool female = false;      // the record tag contains "Girl"
};
// Reads the file name part only, so a "?" in the data folder's own path cannot confuse it.
// Nothing when it has no "?" or does not start with the product name.
std::optional<PathParts> parsePath(std::string_view fullPathOrValue, std::string_view product);
// The second field of the file name split at every "?" (empty when there is none).
std::string displayNameOf(std::string_view fullPathOrValue);

// Why a typed display name cannot become part of a file name, or empty when it can. The name
// must be non-empty, free of "/", "\", NUL and other control characters, not "." or "..", and
// short enough that the whole file name, and the temporary name it is first written under,
// stay within 255 bytes.
std::string unsafeNameReason(std::string_view name, std::string_view fileName);

// Writes record `number` of `character` from the outfit state, in the table's order.
void writeRecord(tb::PreferenceStore& prefs, const GameManager& gm, int character, int number);
// Overwrites every per-record key but the two colours with -1 and removes the path key.
void eraseRecord(tb::PreferenceStore& prefs, bool female, int number);

// Applies record `number` to the editor by the reading rules (items first, colours second,
// body and background colour last). Writes "FL" = -1 for a female record that has none.
void applyRecord(tb::Runtime& rt, tb::PreferenceStore& prefs, GameManager& gm, bool female, int number);

// The full path of the picture a stored path value names, when it is a file directly in the data
// folder (links followed); empty, with a log line, when it would lead anywhere else, so a
// tampered store can neither show nor delete a file outside the folder.
std::string picturePathIn(std::string_view folder, std::string_view value);
// True when fullPath is, or would be, a file directly in folder (links followed).
bool liesIn(std::string_view folder, std::string_view fullPath);

// The game's product name (AppInfo), "Tailorbird" when the build has none.
std::string productName(tb::Runtime& rt);
// The data folder's path, empty (with a log line) when there is none.
std::string dataFolderPath(tb::Runtime& rt);

}  // namespace gallery

#pragma once
// Bringing characters in from outside: a picture that carries its recipe becomes a new saved
// record, numbered and named as a save would be. Shared by the command line, a file dropped on
// the window, the gallery's Import list and restoring a backup.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gallery/Recipe.h"

namespace tb {
class DataFolder;
class PreferenceStore;
}  // namespace tb

namespace gallery {

// Pictures a save writes are a few hundred kilobytes; a file many times that is not one of ours.
inline constexpr std::uintmax_t kImportMaxBytes = 20u << 20;

// Where the records go: the data folder, its store and the product name in file names.
struct RecordPlace {
    const tb::DataFolder& folder;
    tb::PreferenceStore& prefs;
    std::string product;
};

struct ImportOutcome {
    bool added = false;
    bool duplicate = false;  // an identical record was already there; nothing added
    std::string notice;      // for the player, on success as on refusal
    int character = 0;
    int number = 0;
    std::string name;  // the display name given
};

// Saved characters of both kinds, as the galleries count them against the limit.
int savedCount(const tb::PreferenceStore& prefs);
// Why a new record of `tag` cannot be numbered now (the counter is damaged), or empty.
std::string counterProblem(const tb::PreferenceStore& prefs, std::string_view tag);
// Why nothing can be added at all (folder or store cannot keep it, gallery full), or empty.
std::string cannotAddReason(const RecordPlace& place);

// A picture file's recipe, read and checked whole; `error` says why there is none.
struct PictureRead {
    std::vector<std::uint8_t> bytes;
    RecipeRead recipe;
};
PictureRead readPicture(const std::filesystem::path& file);
// The same for bytes in memory (a backup's entry, a fuzz input).
RecipeRead readPictureBytes(std::span<const std::uint8_t> bytes);

// The display name the record gets: the recipe's own (or "Character" when it has none), with
// " (2)", " (3)", ... when a record of the same character already has it.
std::string uniqueName(const tb::PreferenceStore& prefs, int character, std::string_view wanted);

// Adds one record: the picture (with its recipe brought up to the record's name) written first,
// then the counter, path and record keys in one transaction, so a crash leaves the record
// complete or absent. `skipDuplicate` leaves out a record identical to one already there.
ImportOutcome addRecord(const RecordPlace& place, const Recipe& recipe, std::span<const std::uint8_t> png,
                        bool skipDuplicate);

// Reads and adds a picture file. One taken from lost+found is removed from there once added.
ImportOutcome importPicture(const RecordPlace& place, const std::filesystem::path& file);

// PNG files in a folder (not its sub-folders), sorted by name.
std::vector<std::filesystem::path> picturesIn(const std::filesystem::path& folder);

}  // namespace gallery

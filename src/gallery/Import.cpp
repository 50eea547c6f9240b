/*
 * Turns PNG pictures that carry a recipe in their text into gallery records, each made of a
 * picture file in the data folder and preference entries under a tag and a number. importPicture
 * reads and checks a file through readPicture and readPictureBytes, then hands the recipe and the
 * bytes to addRecord, the one place here that writes a record. Preconditions are checked before
 * anything is written, and the picture goes to disk before the preferences that point to it.
 * Failures come back as text for the user, where an empty string means no problem.
 */
#include "gallery/Import.h"

#include <algorithm>
#include <system_error>

#include "gallery/LostAndFound.h"
#include "gallery/SavedRecord.h"
#include "platform/core/Log.h"
#include "platform/render/Png.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferenceStore.h"

namespace gallery {

namespace {

namespace fs = std::filesystem;

// As the save: far beyond any gallery's life, far below where walking the numbers costs.
constexpr int kMaxRecordNumber = 100000;

// Lists number and path value for one tag, in rising order from 1. A number whose path is empty is
// skipped, so gaps are normal and the size of the list can be smaller than the counter. The clamp
// keeps a damaged counter from causing a huge walk: -5 yields no records, and 2000000 stops at
// 100000.
std::vector<std::pair<int, std::string>> recordsOf(const tb::PreferenceStore& prefs, std::string_view tag) {
    std::vector<std::pair<int, std::string>> out;
    const int counter = std::clamp(prefs.getInt(counterKey(tag), 0), 0, kMaxRecordNumber);
    for (int i = 1; i <= counter; ++i) {
        const std::string value = prefs.getString(pathKey(tag, i));
        if (!value.empty()) out.emplace_back(i, value);
    }
    return out;
}

// Two pictures hold the same image when their chunks match once both carry the same recipe.
bool samePicture(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                 const std::vector<tb::PngText>& texts) {
    // Both sides get the same texts first, so a name or recipe that differs only in the embedded
    // text does not make two pictures differ.
    return tb::withPngTexts(a, texts) == tb::withPngTexts(b, texts);
}

}  // namespace

// Both tags count together, because addRecord holds their sum against one kSaveLimit.
int savedCount(const tb::PreferenceStore& prefs) {
    return static_cast<int>(recordsOf(prefs, kGirlTag).size() + recordsOf(prefs, kBoyTag).size());
}

// Checks that counter + 1 is free to use as the next record number, and returns an empty string if
// so. A counter of 7 with a path stored under 8 is refused, since adding would overwrite record 8.
// The highest counter accepted is 99999: its next number, 100000, is the last one recordsOf still
// walks to.
std::string counterProblem(const tb::PreferenceStore& prefs, std::string_view tag) {
    const std::string key = counterKey(tag);
    const int counter = prefs.getInt(key, 0);
    std::string bad;
    if (prefs.typeOf(key) == tb::PreferenceStore::Type::String)
        bad = "holds text";
    else if (counter < 0 || counter >= kMaxRecordNumber)
        bad = "holds " + std::to_string(counter);
    else if (prefs.hasKey(pathKey(tag, counter + 1)))
        bad = "is behind record " + std::to_string(counter + 1);
    if (bad.empty()) return {};
    return "your gallery's records are damaged (" + key + " " + bad + ")";
}

// Storage problems are reported ahead of a full gallery, because deleting a picture would not help
// while nothing can be kept.
std::string cannotAddReason(const RecordPlace& place) {
    if (!place.folder.writable()) return "nothing can be kept: " + place.folder.problem();
    if (!place.prefs.canKeepChanges()) return "nothing can be kept: " + place.prefs.problem();
    if (savedCount(place.prefs) >= kSaveLimit)
        return "your gallery is full (" + std::to_string(kSaveLimit) + " pictures); delete one first";
    return {};
}

RecipeRead readPictureBytes(std::span<const std::uint8_t> bytes) {
    RecipeRead out;
    const auto size = tb::pngSize(bytes);
    if (!size) {
        out.error = "it is not a PNG picture";
        return out;
    }
    // The size is checked before decoding, so an oversized picture is refused without unpacking
    // its pixels and gets its own message instead of "damaged".
    if (size->width > static_cast<std::uint32_t>(kPictureMaxSide) ||
        size->height > static_cast<std::uint32_t>(kPictureMaxSide)) {
        out.error = "its picture is larger than " + std::to_string(kPictureMaxSide) + " pixels a side";
        return out;
    }
    std::vector<tb::PngText> texts;
    // The pixels are not used here: decoding proves the picture is whole and collects its texts in
    // one pass.
    if (!tb::decodePng(bytes, tb::PngLimits{kPictureMaxSide, kPictureMaxPixels}, &texts)) {
        out.error = "its picture is damaged";
        return out;
    }
    const auto recipe = std::find_if(texts.begin(), texts.end(),
                                     [](const tb::PngText& t) { return t.keyword == kRecipeKeyword; });
    if (recipe == texts.end()) {
        out.error = "it carries no Tailorbird recipe";
        return out;
    }
    return parseRecipe(recipe->text);
}

PictureRead readPicture(const fs::path& file) {
    PictureRead out;
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (ec || !fs::is_regular_file(status)) {
        out.recipe.error = "it is not a file that can be read";
        return out;
    }
    // The size is asked first so that a huge file is never loaded. It is tested again after
    // reading, as the file may have grown in between. The shift by 20 turns bytes into units of
    // 1048576 for the message.
    const auto bytes = fs::file_size(file, ec);
    if (ec || bytes > kImportMaxBytes) {
        out.recipe.error = "it is larger than " + std::to_string(kImportMaxBytes >> 20) + " MB";
        return out;
    }
    auto data = tb::files::readAll(file);
    if (!data || data->size() > kImportMaxBytes) {
        out.recipe.error = "it could not be read";
        return out;
    }
    out.recipe = readPictureBytes(*data);
    out.bytes = std::move(*data);
    return out;
}

// Compares display names within the character's own tag only, so the two tags may share a name.
// With "Ann" and "Ann (2)" taken, the result is "Ann (3)". The loop has a bound, yet while the
// gallery is below kSaveLimit there are more candidates than records, so a free name is found;
// addRecord therefore checks the limit first.
std::string uniqueName(const tb::PreferenceStore& prefs, int character, std::string_view wanted) {
    const std::string base = wanted.empty() ? std::string("Character") : std::string(wanted);
    const auto records = recordsOf(prefs, characterTag(character));
    auto taken = [&](const std::string& name) {
        return std::any_of(records.begin(), records.end(),
                           [&](const auto& r) { return displayNameOf(r.second) == name; });
    };
    std::string name = base;
    for (int n = 2; taken(name) && n <= kSaveLimit + 2; ++n) name = base + " (" + std::to_string(n) + ")";
    return name;
}

// Adds one record, or explains in `notice` why not. With skipDuplicate, a match returns the
// existing number before the other checks, so it is reported even when the gallery is full or
// cannot be written.
ImportOutcome addRecord(const RecordPlace& place, const Recipe& recipe, std::span<const std::uint8_t> png,
                        bool skipDuplicate) {
    ImportOutcome out;
    out.character = recipe.character;
    const std::string_view tag = characterTag(recipe.character);
    const std::string root = place.folder.root().string();
    if (skipDuplicate) {
        const auto texts = recipeTexts(recipe);
        for (const auto& [number, value] : recordsOf(place.prefs, tag)) {
            const auto kept = recipeOfRecord(place.prefs, recipe.character == 1, number);
            // Comparing recipes first saves reading a picture from disk for records that differ
            // anyway.
            if (!kept || *kept != recipe) continue;
            const std::string full = picturePathIn(root, value);
            const auto bytes = full.empty() ? std::nullopt : tb::files::readAll(full);
            if (bytes && samePicture(*bytes, png, texts)) {
                out.duplicate = true;
                out.number = number;
                out.name = recipe.name;
                out.notice = "\"" + recipe.name + "\" is already in your gallery";
                return out;
            }
        }
    }
    if (std::string why = cannotAddReason(place); !why.empty()) {
        out.notice = why;
        return out;
    }
    if (std::string why = counterProblem(place.prefs, tag); !why.empty()) {
        out.notice = why + ", so nothing new can be added";
        return out;
    }
    // The name may have gained a number, so the file name, the texts inside the picture and the
    // stored record are all made from `kept`, not from `recipe`. Otherwise the picture would carry
    // a different name than its record.
    Recipe kept = recipe;
    kept.name = uniqueName(place.prefs, recipe.character, recipe.name);
    const int number = place.prefs.getInt(counterKey(tag), 0) + 1;
    const std::string fileName = pathValue(place.product, tag, number, kept.name);
    if (std::string why = unsafeNameReason(kept.name, fileName); !why.empty()) {
        out.notice = "its name cannot be used: " + why;
        return out;
    }
    const std::vector<std::uint8_t> picture = tb::withPngTexts(png, recipeTexts(kept));
    if (picture.empty()) {
        out.notice = "its picture is damaged";
        return out;
    }
    // The path must lie inside the data folder before anything is written, since part of it comes
    // from a name read out of a foreign picture.
    const std::string full = tb::DataFolder::join(root, fileName);
    if (!liesIn(root, full) || !tb::files::writeAll(full, picture)) {
        out.notice = "its picture could not be written into the data folder";
        return out;
    }
    // One transaction: the number, the path and the record appear together or not at all.
    place.prefs.setInt(counterKey(tag), number);
    place.prefs.setString(pathKey(tag, number), fileName);
    writeRecipeRecord(place.prefs, kept, number);
    // On failure each key set above is reverted and the new picture removed, so neither a later
    // flush nor a stray file leaves half a record. A key added to the record must be reverted here
    // too.
    if (!place.prefs.flush()) {
        place.prefs.revert(counterKey(tag));
        place.prefs.revert(pathKey(tag, number));
        for (const auto& f : recordFields()) place.prefs.revert(recordKey(tag, number, f.suffix));
        tb::files::remove(full);
        out.notice = "it could not be stored: " + place.prefs.problem();
        return out;
    }
    out.added = true;
    out.number = number;
    out.name = kept.name;
    out.notice = "\"" + kept.name + "\" was added to your gallery";
    tb::Log::infof("added record {}{} \"{}\"", tag, number, kept.name);
    return out;
}

// Passes false for skipDuplicate, so importing the same picture twice gives a second record under
// a numbered name. The source file is removed only after a successful add, and only from the
// lost+found folder; files elsewhere stay.
ImportOutcome importPicture(const RecordPlace& place, const fs::path& file) {
    PictureRead read = readPicture(file);
    if (!read.recipe.recipe) {
        ImportOutcome out;
        out.notice = read.recipe.error;
        return out;
    }
    ImportOutcome out = addRecord(place, *read.recipe.recipe, read.bytes, false);
    // A picture brought back from lost+found lives on as the record now.
    if (out.added && liesIn((place.folder.root() / std::string(kLostAndFound)).string(), file.string()))
        tb::files::remove(file);
    return out;
}

// Looks at the folder itself, not its subfolders. A folder that is missing or cannot be opened
// gives an empty list, and an error while stepping ends the list early with what was found.
std::vector<fs::path> picturesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        // Lowercasing lets "A.PNG" match as well. The unsigned char matters because std::tolower
        // is undefined for negative values, which plain char can hold for non-ASCII bytes.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".png" && it->is_regular_file(ec)) out.push_back(it->path());
    }
    // Directory order is unspecified, so sorting gives callers the same order on each run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace gallery

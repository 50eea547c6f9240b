/*
 * Writes saved records and their pictures into one zip, reads such a zip back under strict checks,
 * and adds its records to a gallery. backupTo gathers the pictures and a JSON manifest from the
 * preferences before it opens the zip. readArchive and readArchiveBytes both lead to readOpened,
 * which returns either the whole content or an error with no records. restoreRecords then adds the
 * records one by one, so the gallery is not touched until the entire archive has passed.
 */
#include "gallery/Backup.h"

#include <zip.h>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>

#include "gallery/SavedRecord.h"
#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferenceStore.h"

namespace gallery {

namespace {

namespace fs = std::filesystem;

// zip_discard drops the handle without writing changes, so leaving backupTo early does not produce
// an archive.
struct ZipCloser {
    void operator()(zip_t* z) const {
        if (z) zip_discard(z);
    }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

std::string pictureEntry(std::string_view tag, int number) {
    return "pictures/" + recordTag(tag, number) + ".png";
}

// Why an entry name could not be one the game wrote, or empty.
std::string badEntryName(std::string_view name) {
    if (name.empty()) return "an entry has no name";
    // A backslash is refused anywhere in the name, since Windows reads it as a separator and the
    // loop below splits at forward slashes only.
    if (name.front() == '/' || name.find('\\') != std::string_view::npos ||
        (name.size() > 1 && name[1] == ':'))
        return "an entry has an absolute path (" + std::string(name) + ")";
    std::size_t start = 0;
    // Looks at the name part by part: "a/../b" gives "a", ".." and "b" and is refused, while
    // "a..b" is a single part and passes. The last part ends at the name's size, which moves start
    // past the end and stops the loop.
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, slash - start);
        if (part == "..") return "an entry leads out of its folder (" + std::string(name) + ")";
        start = slash + 1;
    }
    // The cast matters where char is signed: bytes of UTF-8 letters would be negative there and
    // count as control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 32) return "an entry's name has control characters";
    return {};
}

bool readEntry(zip_t* z, zip_uint64_t index, zip_uint64_t size, std::vector<std::uint8_t>& out) {
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(zip_fopen_index(z, index, 0), zip_fclose);
    if (!f) return false;
    // The buffer takes the size the archive states, so the caller has to check that size against
    // its limits first.
    out.resize(static_cast<std::size_t>(size));
    zip_uint64_t got = 0;
    while (got < size) {
        // zip_fread may return fewer bytes than asked for, hence the loop. Zero or an error before
        // the stated size means the entry is cut short or damaged.
        const zip_int64_t n = zip_fread(f.get(), out.data() + got, size - got);
        if (n <= 0) return false;
        got += static_cast<zip_uint64_t>(n);
    }
    // Nothing past the size the entry states.
    std::uint8_t extra = 0;
    // Reaching the end is also where libzip compares the checksum; a mismatch gives -1 here and
    // fails the entry.
    return zip_fread(f.get(), &extra, 1) == 0;
}

// Works in an order that puts cheap checks first: names, sizes and links of all entries from the
// directory, then the manifest, then each record with its picture. Nothing is unpacked until the
// limits on size, ratio and total have held for the whole archive.
ArchiveRead readOpened(zip_t* z) {
    ArchiveRead out;
    auto fail = [&](std::string why) {
        // Records read before the fault are dropped, so an error does not come with half an
        // archive.
        out.records.clear();
        out.error = std::move(why);
        return out;
    };
    const zip_int64_t count = zip_get_num_entries(z, 0);
    if (count <= 0) return fail("the archive is empty");
    if (static_cast<std::uint64_t>(count) > kArchiveMaxEntries) return fail("the archive has too many entries");
    std::set<std::string, std::less<>> names;
    std::map<std::string, zip_stat_t, std::less<>> entries;
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !st.name)
            return fail("the archive is damaged");
        const std::string name = st.name;
        if (std::string why = badEntryName(name); !why.empty()) return fail(why);
        if (!names.insert(name).second) return fail("the archive names " + name + " twice");
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // Entries made on Unix keep the file mode in the upper 16 bits of the attributes, and
        // S_IFMT picks the file type out of it: mode 0120777 is a link, 0100644 an ordinary file.
        if (zip_file_get_external_attributes(z, static_cast<zip_uint64_t>(i), 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK)
            return fail("the archive holds a link (" + name + ")");
        // libzip marks in valid which fields it filled in; without these two the limits below
        // would compare meaningless numbers.
        if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)) return fail("the archive is damaged");
        if (st.size > kImportMaxBytes) return fail("the entry " + name + " is too large");
        // Entries of up to 4096 bytes are exempt from the ratio. The max avoids a division by zero
        // when the packed size is 0. For example, 1,000,000 bytes packed into 1,000 have a ratio
        // of 1000.
        if (st.size > 4096 && st.size / std::max<zip_uint64_t>(st.comp_size, 1) > kMaxCompressionRatio)
            return fail("the entry " + name + " is compressed far more than a picture can be");
        total += st.size;
        if (total > kArchiveMaxTotalBytes) return fail("the archive is too large");
        entries.emplace(name, st);
    }
    const auto manifestAt = entries.find(kManifestEntry);
    if (manifestAt == entries.end()) return fail("the archive is not a Tailorbird backup (it has no manifest)");
    if (manifestAt->second.size > kManifestMaxBytes) return fail("the archive's manifest is too large");
    std::vector<std::uint8_t> manifestBytes;
    if (!readEntry(z, manifestAt->second.index, manifestAt->second.size, manifestBytes))
        return fail("the archive's manifest cannot be read");
    // The last argument turns exceptions off, so broken JSON comes back as a discarded value and
    // is tested below.
    const nlohmann::json manifest = nlohmann::json::parse(manifestBytes.begin(), manifestBytes.end(), nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object()) return fail("the archive's manifest is not readable");
    const auto format = manifest.find("format");
    if (format == manifest.end() || !format->is_number_integer()) return fail("the manifest has no format version");
    // Only a higher version is turned away here; the number is also passed on to parseRecipe with
    // each record.
    if (format->get<long long>() > kBackupFormat) return fail("the archive was made by a newer Tailorbird");
    const auto records = manifest.find("records");
    if (records == manifest.end() || !records->is_array()) return fail("the manifest lists no records");
    std::set<std::string, std::less<>> used;
    for (const nlohmann::json& r : *records) {
        if (!r.is_object()) return fail("the manifest's records are not readable");
        const auto character = r.find("character");
        const auto number = r.find("number");
        const auto keys = r.find("keys");
        const auto picture = r.find("picture");
        // Presence and type are tested before any value is taken, because get throws when the JSON
        // type does not fit.
        if (character == r.end() || !character->is_number_integer() || number == r.end() ||
            !number->is_number_integer() || keys == r.end() || !keys->is_object() || picture == r.end() ||
            !picture->is_string())
            return fail("a record of the manifest is incomplete");
        const long long chr = character->get<long long>();
        if (chr != 1 && chr != 2) return fail("a record of the manifest names no character");
        const std::string prefix = recordTag(characterTag(static_cast<int>(chr)), number->get<int>());
        // The record's own keys, by the suffix after its tag, checked as a picture's recipe is.
        nlohmann::json recipe = {{"format", format->get<long long>()}, {"character", chr}};
        if (const auto name = r.find("name"); name != r.end()) recipe["name"] = *name;
        nlohmann::json& values = recipe["record"] = nlohmann::json::object();
        for (const auto& [key, value] : keys->items()) {
            // A key that is just the tag is refused too, as it would leave an empty suffix.
            if (!key.starts_with(prefix) || key.size() == prefix.size())
                return fail("a record of the manifest has a key of another record (" + key + ")");
            values[key.substr(prefix.size())] = value;
        }
        RecipeRead read = parseRecipe(recipe.dump());
        if (!read.recipe) return fail("a record of the manifest is not valid: " + read.error);
        const std::string pictureName = picture->get<std::string>();
        const auto entry = entries.find(pictureName);
        if (entry == entries.end()) return fail("the picture " + pictureName + " is missing from the archive");
        // One picture belongs to one record. The same set tells the last loop which entries were
        // named.
        if (!used.insert(pictureName).second) return fail("two records share the picture " + pictureName);
        ArchiveRecord rec;
        rec.recipe = std::move(*read.recipe);
        if (!readEntry(z, entry->second.index, entry->second.size, rec.picture))
            return fail("the picture " + pictureName + " cannot be read");
        // The dimensions are read and checked before decoding, so an oversized picture is refused
        // without being unpacked into pixels.
        const auto size = tb::pngSize(rec.picture);
        if (!size) return fail("the entry " + pictureName + " is not a PNG picture");
        if (size->width > static_cast<std::uint32_t>(kPictureMaxSide) ||
            size->height > static_cast<std::uint32_t>(kPictureMaxSide))
            return fail("the picture " + pictureName + " is too large");
        // Decoding only proves that the picture is whole; the pixels are dropped and the record
        // keeps the PNG bytes as they were.
        if (!tb::decodePng(rec.picture, tb::PngLimits{kPictureMaxSide, kPictureMaxPixels}))
            return fail("the picture " + pictureName + " is damaged");
        out.records.push_back(std::move(rec));
    }
    // One unnamed entry refuses the whole archive. That includes a folder entry such as
    // "pictures/", which some zip tools add when they pack a folder again.
    for (const auto& [name, st] : entries)
        if (name != kManifestEntry && !used.count(name))
            return fail("the archive holds an entry no record names (" + name + ")");
    return out;
}

std::string characters(int n) {
    return std::to_string(n) + (n == 1 ? " character" : " characters");
}

std::string notAnArchive(int code) {
    // libzip's consistency check finds a name given twice before any entry is read.
    if (code == ZIP_ER_EXISTS) return "the archive names an entry twice";
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    // The text is copied into a string before zip_error_fini, which may free the memory that
    // zip_error_strerror points to.
    std::string text = "it is not a zip archive (" + std::string(zip_error_strerror(&e)) + ")";
    zip_error_fini(&e);
    return text;
}

std::string zipError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

}  // namespace

BackupOutcome backupTo(const tb::DataFolder& folder, const tb::PreferenceStore& prefs, const fs::path& zipFile) {
    BackupOutcome out;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone also counts as
    // existing.
    if (fs::exists(fs::symlink_status(zipFile, ec))) {
        out.notice = zipFile.string() + " already exists; choose a new name";
        return out;
    }
    // Every buffer stays alive until the archive is closed, which is when libzip reads them.
    std::vector<std::vector<std::uint8_t>> pictures;
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    std::vector<std::string> entryNames;
    const std::string root = folder.root().string();
    for (int character : {1, 2}) {
        const std::string_view tag = characterTag(character);
        const int counter = prefs.getInt(counterKey(tag), 0);
        // Numbers run from 1 up to the stored counter and may have gaps, which show as an empty
        // path. The fixed bound keeps a wildly large counter from making the loop run on.
        for (int n = 1; n <= counter && n < 100000; ++n) {
            const std::string value = prefs.getString(pathKey(tag, n));
            if (value.empty()) continue;
            const std::string full = picturePathIn(root, value);
            auto bytes = full.empty() ? std::nullopt : tb::files::readAll(full);
            const auto recipe = recipeOfRecord(prefs, character == 1, n);
            // One unreadable record does not stop the backup. The log names it, and the count in
            // the final notice covers only the records written.
            if (!bytes || !recipe) {
                tb::Log::errorf("backup: record {}{} left out: its picture or keys cannot be read", tag, n);
                continue;
            }
            nlohmann::ordered_json keys = nlohmann::ordered_json::object();
            for (const auto& f : recordFields()) {
                const std::string key = recordKey(tag, n, f.suffix);
                if (f.colour && recipe->colours.count(f.suffix)) keys[key] = recipe->colours.find(f.suffix)->second;
                if (!f.colour && recipe->options.count(f.suffix)) keys[key] = recipe->options.find(f.suffix)->second;
            }
            // entryNames and pictures grow by one together, so the same index means the same
            // record when the entries are added below.
            entryNames.push_back(pictureEntry(tag, n));
            records.push_back({{"character", character},
                               {"number", n},
                               {"name", recipe->name},
                               {"path", value},
                               {"picture", entryNames.back()},
                               {"keys", std::move(keys)}});
            pictures.push_back(std::move(*bytes));
        }
    }
    // With the replace handler, text that is not valid UTF-8 gets a substitute character; by
    // default dump would throw.
    const std::string manifest =
        nlohmann::ordered_json{{"format", kBackupFormat}, {"records", records}}.dump(1, ' ', false,
                                                                                   nlohmann::json::error_handler_t::replace);
    int error = 0;
    // ZIP_EXCL makes the open fail if a file has appeared under this name since the check above.
    ZipPtr z(zip_open(zipFile.c_str(), ZIP_CREATE | ZIP_EXCL, &error));
    if (!z) {
        out.notice = "the backup " + zipFile.string() + " cannot be made: " + zipError(error);
        return out;
    }
    auto add = [&](const std::string& name, const void* data, std::size_t size, bool store) {
        zip_source_t* src = zip_source_buffer(z.get(), data, size, 0);
        if (!src) return false;
        const zip_int64_t index = zip_file_add(z.get(), name.c_str(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source belongs to the archive once zip_file_add succeeds; after a failure it is
            // still ours to free.
            zip_source_free(src);
            return false;
        }
        // Pictures are stored as they are, since PNG data is already compressed; the manifest
        // keeps the default compression.
        return !store || zip_set_file_compression(z.get(), static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) == 0;
    };
    bool ok = add(std::string(kManifestEntry), manifest.data(), manifest.size(), false);
    for (std::size_t i = 0; ok && i < pictures.size(); ++i)
        ok = add(entryNames[i], pictures[i].data(), pictures[i].size(), true);
    // libzip writes a temporary file beside the target and renames it at close.
    if (!ok || zip_close(z.get()) != 0) {
        // A failed zip_close leaves the handle open, so its message can still be read here, and
        // ZipPtr discards it on return.
        out.notice = "the backup " + zipFile.string() + " could not be written: " + zip_strerror(z.get());
        return out;
    }
    // A successful zip_close has already freed the handle, so the pointer must give it up or
    // ZipCloser would free it again.
    z.release();
    out.ok = true;
    out.records = static_cast<int>(pictures.size());
    out.notice = characters(out.records) + " backed up to " + zipFile.string();
    return out;
}

ArchiveRead readArchive(const fs::path& zipFile) {
    int error = 0;
    std::error_code ec;
    if (!fs::is_regular_file(zipFile, ec)) return {{}, "it is not a file that can be read"};
    ZipPtr z(zip_open(zipFile.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!z) return {{}, notAnArchive(error)};
    return readOpened(z.get());
}

ArchiveRead readArchiveBytes(std::span<const std::uint8_t> bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The source reads straight from the caller's bytes and does not own them, so they have to
    // stay alive until this function returns.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!src) {
        zip_error_fini(&error);
        return {{}, "it cannot be read"};
    }
    ZipPtr z(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!z) {
        // zip_open_from_source takes over the source only when it succeeds, so it is freed here.
        zip_source_free(src);
        ArchiveRead out{{}, notAnArchive(zip_error_code_zip(&error))};
        zip_error_fini(&error);
        return out;
    }
    zip_error_fini(&error);
    return readOpened(z.get());
}

// Stops at the first record that cannot be added; those already added stay, and the rest are
// counted but not tried. With five records, the second a duplicate and the fourth refused, the
// result is 2 added, 1 duplicate and 2 left out.
RestoreOutcome restoreRecords(const RecordPlace& place, const ArchiveRead& archive) {
    RestoreOutcome out;
    if (!archive.error.empty()) {
        out.notice = archive.error;
        return out;
    }
    std::string stop;
    for (std::size_t i = 0; i < archive.records.size(); ++i) {
        const ArchiveRecord& r = archive.records[i];
        if (!stop.empty()) {
            ++out.leftOut;
            continue;
        }
        ImportOutcome one = addRecord(place, r.recipe, r.picture, true);
        if (one.duplicate) {
            ++out.duplicates;
        } else if (one.added) {
            ++out.added;
        } else {
            stop = one.notice;
            ++out.leftOut;
        }
    }
    // Duplicates do not count against success: an archive whose records are all in the gallery
    // already gives ok with 0 restored.
    out.ok = out.leftOut == 0;
    out.notice = characters(out.added) + " restored";
    if (out.duplicates) out.notice += ", " + std::to_string(out.duplicates) + " already in your gallery";
    if (out.leftOut) out.notice += "; " + std::to_string(out.leftOut) + " left out: " + stop;
    return out;
}

RestoreOutcome restoreFrom(const RecordPlace& place, const fs::path& zipFile) {
    return restoreRecords(place, readArchive(zipFile));
}

}  // namespace gallery

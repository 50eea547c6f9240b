#pragma once
// Every saved character in one zip file, and back: the pictures as they are kept and a manifest
// of each record's keys. Restoring only ever adds records (each complete or absent, as a save),
// skips characters already there and stops at the gallery's limit. Entry names are checked and
// never used as paths: what is written goes under names the game makes inside the data folder.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "gallery/Import.h"
#include "gallery/SavedRecord.h"

namespace gallery {

inline constexpr std::string_view kManifestEntry = "manifest.json";
inline constexpr int kBackupFormat = 1;
// One manifest and a picture per record, at most a full gallery, with room to spare.
inline constexpr std::size_t kArchiveMaxEntries = 4 * kSaveLimit;
inline constexpr std::uint64_t kManifestMaxBytes = 1u << 20;
inline constexpr std::uint64_t kArchiveMaxTotalBytes = 256u << 20;
// PNG pictures barely compress; an entry that shrank more than this is not a picture of ours.
inline constexpr std::uint64_t kMaxCompressionRatio = 100;

struct BackupOutcome {
    bool ok = false;
    int records = 0;
    std::string notice;
};
// Writes every listed record into `zipFile`, which must not exist yet.
BackupOutcome backupTo(const tb::DataFolder& folder, const tb::PreferenceStore& prefs,
                       const std::filesystem::path& zipFile);

struct ArchiveRecord {
    Recipe recipe;
    std::vector<std::uint8_t> picture;
};
struct ArchiveRead {
    std::vector<ArchiveRecord> records;
    std::string error;  // for the player; empty when the whole archive is good
};
// Checks every entry and every record before anything is trusted.
ArchiveRead readArchive(const std::filesystem::path& zipFile);
ArchiveRead readArchiveBytes(std::span<const std::uint8_t> bytes);

struct RestoreOutcome {
    bool ok = false;  // the archive was good and every record in it is now in the gallery
    int added = 0;
    int duplicates = 0;
    int leftOut = 0;  // not added: the gallery reached its limit
    std::string notice;
};
RestoreOutcome restoreFrom(const RecordPlace& place, const std::filesystem::path& zipFile);
RestoreOutcome restoreRecords(const RecordPlace& place, const ArchiveRead& archive);

}  // namespace gallery

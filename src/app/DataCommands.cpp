/*
 * Carries out the command line's imports, then the restore, then the backup, all on the same data
 * folder and preference store. Notices of finished work go to stdout and refusals to stderr. The
 * order is fixed here, whatever order the options were given in.
 */
#include "app/DataCommands.h"

#include <cstdio>

#include "gallery/Backup.h"
#include "gallery/Import.h"
#include "gallery/PortingPanel.h"
#include "gallery/SavedRecord.h"
#include "platform/core/Runtime.h"
#include "platform/services/AppInfo.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferenceStore.h"

// A headless run's capture is one frame: the gallery must be able to keep it.
static_assert(tb::kMaxSizeSide == gallery::kPictureMaxSide);

namespace app {

int runDataCommands(const tb::DataFolder& folder, tb::PreferenceStore& prefs, const tb::AppOptions& options) {
    const gallery::RecordPlace place{folder, prefs, tb::AppInfo{}.productName};
    int code = 0;
    // A refusal only sets the code and the work goes on: if the second of three imports is
    // refused, the third, the restore and the backup are still tried, and the result is 2 because
    // nothing sets it back to 0.
    auto refused = [&](const std::string& what, const std::string& why) {
        std::fprintf(stderr, "tailorbird: %s refused: %s\n", what.c_str(), why.c_str());
        code = 2;
    };
    for (const std::string& file : options.importFiles) {
        const gallery::ImportOutcome out = gallery::importPicture(place, file);
        if (out.added)
            std::printf("%s: %s\n", file.c_str(), out.notice.c_str());
        else
            refused("import of " + file, out.notice);
    }
    if (!options.restoreFile.empty()) {
        const gallery::RestoreOutcome out = gallery::restoreFrom(place, options.restoreFile);
        if (out.ok)
            std::printf("%s: %s\n", options.restoreFile.c_str(), out.notice.c_str());
        else
            refused("restore of " + options.restoreFile, out.notice);
    }
    // Last, so that a backup asked for along with imports or a restore is taken after they have
    // run.
    if (!options.backupFile.empty()) {
        const gallery::BackupOutcome out = gallery::backupTo(folder, prefs, options.backupFile);
        if (out.ok)
            std::printf("%s\n", out.notice.c_str());
        else
            refused("backup to " + options.backupFile, out.notice);
    }
    std::fflush(stdout);
    return code;
}

void importDroppedFile(tb::Runtime& rt, const std::string& file) {
    gallery::importDropped(rt, file);
}

}  // namespace app

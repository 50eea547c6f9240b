// The preference store opened on any bytes as its file: it opens (or sets the file aside and
// starts fresh), reads every key back as listed, and keeps a value it has flushed.
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <system_error>

#include "fuzz/FuzzTarget.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
    static const fs::path dir = [] {
        // Memory-backed when the machine has it: every input is written and synced twice.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "tb-fuzz-prefs-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        // Removed at exit, with whatever the last input left in it.
        static struct Cleanup {
            fs::path path;
            ~Cleanup() {
                std::error_code ignored;
                fs::remove_all(path, ignored);
            }
        } cleanup{pattern};
        return fs::path(pattern);
    }();
    return dir;
}

std::string check(std::string_view input) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder(), ec)) fs::remove_all(e.path(), ec);
    const fs::path file = folder() / "prefs.sqlite";
    if (!input.empty() && !tb::files::writeAll(file, input)) return "could not write the input";
    {
        tb::PreferenceStore store = tb::PreferenceStore::open(file);
        for (const auto& e : store.entries()) {
            if (!store.hasKey(e.key)) return fmt::format("listed key '{}' is not there", tbfuzz::escaped(e.key));
            if (e.type == tb::PreferenceStore::Type::Int && store.getInt(e.key, -7) != e.intValue)
                return fmt::format("key '{}' reads another integer than listed", tbfuzz::escaped(e.key));
            if (e.type == tb::PreferenceStore::Type::String && store.getString(e.key, "-7") != e.stringValue)
                return fmt::format("key '{}' reads another text than listed", tbfuzz::escaped(e.key));
        }
        store.setInt("FuzzCheck", 12345);
        const bool kept = store.flush();
        if (!kept || !store.isPersistent()) return {};
    }
    const tb::PreferenceStore again = tb::PreferenceStore::open(file);
    if (again.getInt("FuzzCheck", 0) != 12345) return "a flushed value was lost on reopening";
    return {};
}

}  // namespace

TB_FUZZ_TARGET(prefsfile, check);

// The preference store opened on any bytes as its file: it opens (or sets the file aside and
// starts fresh), reads every key back as listed, and keeps a value it has flushed.
#include <fmt/format.h>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "fuzz/FuzzTarget.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder per input, removed with whatever the store left in it (set-aside copies, its
// journal), so neither inputs nor runs leave anything behind.
class Folder {
  public:
    Folder() {
        // Memory-backed when the machine has it: every input is written and synced twice.
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "tb-fuzz-prefs-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

std::string check(std::string_view input) {
    const Folder folder;
    const fs::path file = folder.path() / "prefs.sqlite";
    if (!input.empty() && !tb::files::writeAll(file, input)) return "could not write the input";
    {
        tb::PreferenceStore store = tb::PreferenceStore::open(file);
        for (const auto& e : store.entries()) {
            if (!store.hasKey(e.key))
                return fmt::format("listed key '{}' is not there", tbfuzz::escaped(e.key));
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

#include "platform/store/PreferenceStore.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <variant>

#include <sqlite3.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/HostStorage.h"

namespace tb {
namespace fs = std::filesystem;

namespace {

using Value = std::variant<int, std::string>;

// Stored type codes; the file keeps them, so they never change.
constexpr int kTypeInt = 0;
constexpr int kTypeString = 1;

// Only these say the file itself is damaged. Everything else (a full disk, an I/O error, a busy or
// read-only file) is about this moment or this folder, and the file is kept as it is.
bool isCorrupt(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite's URI form of a path, for the open flags that only a URI can give.
std::string fileUri(const fs::path& path, std::string_view query) {
    std::string out = "file:";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    out += '?';
    out += query;
    return out;
}

// A write-ahead log with frames in it holds changes the main file does not have yet.
bool hasLogContent(const fs::path& file) {
    std::error_code ec;
    auto size = fs::file_size(file.string() + "-wal", ec);
    return !ec && size > 0;
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Renames the store and its side files out of the way; returns the new name, or empty on failure.
fs::path moveAside(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + timeStamp();
    fs::path aside = base;
    for (int n = 1; pathExists(aside); ++n) aside = base + "-" + std::to_string(n);
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        Log::errorf("Could not move preference store {} aside: {}", file.string(), std::strerror(errno));
        return {};
    }
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        fs::path from = file.string() + side;
        if (!pathExists(from)) continue;
        fs::path to = aside.string() + side;
        if (::rename(from.c_str(), to.c_str()) != 0) {
            // A stale side file would be read into the fresh store; without it we cannot go on safely.
            Log::errorf("Could not move {} aside: {}", from.string(), std::strerror(errno));
            return {};
        }
    }
    return aside;
}

}  // namespace

struct PreferenceStore::Impl {
    enum class Mode { ReadWrite, ReadOnly, Immutable };

    fs::path file;
    std::map<std::string, Value, std::less<>> values;
    // Keys changed since the last flush; a key no longer in values is to be deleted.
    std::set<std::string, std::less<>> dirty;
    // What each dirty key held at the last flush (nothing: it was missing), for revert.
    std::map<std::string, std::optional<Value>, std::less<>> committed;
    bool clearAll = false;

    bool byChoice = false;      // inMemory(): nothing to keep changes in, and none expected
    bool readOnly = false;      // the file could be read but not written this run
    std::string problem;        // why changes cannot be kept, for the player
    bool writeFailing = false;  // the last flush failed; later failures are not logged again

    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* deleteOne = nullptr;
    sqlite3_stmt* deleteEvery = nullptr;

    ~Impl() { detach(); }

    void detach() {
        for (sqlite3_stmt** s : {&upsert, &deleteOne, &deleteEvery}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string lastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // Runs a one-column pragma and returns its first row as text, or nullopt on error.
    std::optional<std::string> pragmaText(const char* sql, int& rc) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc != SQLITE_OK) return std::nullopt;
        std::optional<std::string> out;
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
            // quick_check reports one row per problem; only a lone "ok" is clean.
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                out = "several problems: " + *out;
                rc = SQLITE_DONE;
            }
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return std::nullopt;
        rc = SQLITE_OK;
        return out ? out : std::optional<std::string>("");
    }

    // Opens and checks the file and loads every value. On failure returns the SQLite code and fills reason.
    int attach(const fs::path& path, Mode mode, std::string& reason) {
        file = path;
        int rc = SQLITE_OK;
        if (mode == Mode::ReadWrite)
            rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        else if (mode == Mode::ReadOnly)
            rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        else  // no locks and no log: for a folder where not even the log's index can be made
            rc = sqlite3_open_v2(fileUri(path, "immutable=1").c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        auto failed = [&](int code) {
            reason = lastError();
            detach();
            return code == SQLITE_OK ? SQLITE_ERROR : code;
        };
        if (rc != SQLITE_OK) return failed(rc);
        sqlite3_extended_result_codes(db, 1);
        // SQLite quietly falls back to reading when the file cannot be opened for writing; every
        // write would then fail, so say so now.
        if (mode == Mode::ReadWrite && sqlite3_db_readonly(db, "main") == 1) {
            reason = "the file can only be opened for reading";
            detach();
            return SQLITE_READONLY;
        }
        // Only a stray tool could hold the file (the instance lock keeps other games out): wait a
        // little at start, and barely at all per frame, where a busy file just means retry next frame.
        sqlite3_busy_timeout(db, 1000);

        // The full check, not the quick one: a store whose keys are out of order passes the quick
        // check, reads fine and then loses values on the next write.
        auto check = pragmaText("PRAGMA integrity_check", rc);
        if (!check) return failed(rc);
        if (*check != "ok") {
            reason = "integrity check: " + *check;
            detach();
            return SQLITE_CORRUPT;
        }
        if (mode != Mode::ReadWrite) {
            rc = load(true);
            if (rc != SQLITE_OK) return failed(rc);
            return SQLITE_OK;
        }
        auto journal = pragmaText("PRAGMA journal_mode=WAL", rc);
        if (!journal) return failed(rc);
        if (*journal != "wal") {
            reason = "journal mode stayed " + *journal;
            detach();
            return SQLITE_CANTOPEN;
        }
        if (!exec("PRAGMA synchronous=FULL")) return failed(sqlite3_errcode(db));
        if (!exec("CREATE TABLE IF NOT EXISTS prefs("
                  "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID"))
            return failed(sqlite3_errcode(db));

        const struct {
            sqlite3_stmt** stmt;
            const char* sql;
        } prepared[] = {
            {&upsert,
             "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
            {&deleteOne, "DELETE FROM prefs WHERE key = ?1"},
            {&deleteEvery, "DELETE FROM prefs"},
        };
        for (const auto& p : prepared) {
            rc = sqlite3_prepare_v3(db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
            if (rc != SQLITE_OK) return failed(rc);
        }
        rc = load(false);
        if (rc != SQLITE_OK) return failed(rc);
        sqlite3_busy_timeout(db, 20);
        return SQLITE_OK;
    }

    // A read-only look at a file that never got its table (a first run that failed) finds nothing.
    int load(bool mayLackTable) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
        if (rc == SQLITE_ERROR && mayLackTable) return SQLITE_OK;
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
            int type = sqlite3_column_int(st, 1);
            if (type == kTypeInt && sqlite3_column_type(st, 2) == SQLITE_INTEGER) {
                sqlite3_int64 v = sqlite3_column_int64(st, 2);
                if (v >= INT_MIN && v <= INT_MAX) {
                    values[key] = static_cast<int>(v);
                    continue;
                }
            } else if (type == kTypeString) {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                values[key] = std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
                continue;
            }
            Log::errorf("Preference store {}: skipped unreadable value of key \"{}\"", file.string(), key);
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    bool stepOnce(sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    }

    bool writePending() {
        bool ok = exec("BEGIN IMMEDIATE");
        if (ok && clearAll) ok = stepOnce(deleteEvery);
        for (auto it = dirty.begin(); ok && it != dirty.end(); ++it) {
            const std::string& key = *it;
            auto found = values.find(key);
            if (found == values.end()) {
                sqlite3_bind_text(deleteOne, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                ok = stepOnce(deleteOne);
                continue;
            }
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (const int* i = std::get_if<int>(&found->second)) {
                sqlite3_bind_int(upsert, 2, kTypeInt);
                sqlite3_bind_int(upsert, 3, *i);
            } else {
                const std::string& s = std::get<std::string>(found->second);
                sqlite3_bind_int(upsert, 2, kTypeString);
                sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
            ok = stepOnce(upsert);
        }
        if (ok) ok = exec("COMMIT");
        if (ok) host::dataChanged();
        if (!ok) {
            std::string why = lastError();
            if (!sqlite3_get_autocommit(db)) exec("ROLLBACK");
            // Retried every frame: one line when the trouble starts, not one per frame.
            if (!writeFailing)
                Log::errorf(
                    "Could not save preferences to {}: {} (retrying; not logged again until a write works)",
                    file.string(), why);
            writeFailing = true;
            problem = "the saved data could not be written (" + why + ")";
        } else if (writeFailing) {
            writeFailing = false;
            problem.clear();
            Log::infof("Preferences are saved to {} again", file.string());
        }
        sqlite3_clear_bindings(upsert);
        sqlite3_clear_bindings(deleteOne);
        return ok;
    }

    // Remembers what a key held before its first pending change.
    void remember(std::string_view key) {
        if (committed.count(key)) return;
        auto it = values.find(key);
        committed.emplace(std::string(key),
                          it == values.end() ? std::nullopt : std::optional<Value>(it->second));
    }

    void set(std::string_view key, Value value) {
        auto it = values.find(key);
        if (it != values.end()) {
            if (it->second == value) return;  // unchanged: nothing to write
            remember(key);
            it->second = std::move(value);
        } else {
            remember(key);
            values.emplace(std::string(key), std::move(value));
        }
        dirty.emplace(key);
    }
};

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PreferenceStore::PreferenceStore(PreferenceStore&&) noexcept = default;

PreferenceStore& PreferenceStore::operator=(PreferenceStore&& other) noexcept {
    if (this != &other) {
        if (impl_) flush();
        impl_ = std::move(other.impl_);
    }
    return *this;
}

PreferenceStore::~PreferenceStore() {
    if (impl_) flush();
}

PreferenceStore PreferenceStore::inMemory() {
    auto impl = std::make_unique<Impl>();
    impl->byChoice = true;
    return PreferenceStore(std::move(impl));
}

PreferenceStore PreferenceStore::open(const fs::path& file) {
    auto impl = std::make_unique<Impl>();
    std::string reason;
    int rc = impl->attach(file, Impl::Mode::ReadWrite, reason);
    if (rc == SQLITE_OK) return PreferenceStore(std::move(impl));
    impl->values.clear();

    if (!isCorrupt(rc)) {
        // The file is not to blame (a full disk, an I/O error, a folder we cannot write): keep our
        // hands off it and run with what can be read.
        impl->file = file;
        if (!pathExists(file)) {
            impl->problem = "the saved data could not be created (" + reason + ")";
            Log::errorf("Could not create preference store {} ({}); preferences will not be saved this run",
                        file.string(), reason);
            return PreferenceStore(std::move(impl));
        }
        std::string readReason;
        int r = impl->attach(file, Impl::Mode::ReadOnly, readReason);
        if (r != SQLITE_OK && !isCorrupt(r)) {
            // Reading a logged file wants its index file, which a read-only folder cannot give.
            if (hasLogContent(file))
                Log::errorf("Preference store {}: the latest changes are in {}-wal, which cannot be read now",
                            file.string(), file.string());
            r = impl->attach(file, Impl::Mode::Immutable, readReason);
        }
        impl->readOnly = true;
        if (r == SQLITE_OK) {
            impl->problem = "the saved data can only be read (" + reason + ")";
            Log::errorf(
                "Could not open preference store {} for writing ({}); read {} values, changes will not be "
                "kept this run",
                file.string(), reason, impl->values.size());
        } else {
            impl->values.clear();
            impl->problem = "the saved data could not be read (" + reason + ")";
            Log::errorf(
                "Could not open preference store {} ({}; reading: {}); the file is left as it is and "
                "preferences will not be saved this run",
                file.string(), reason, readReason);
        }
        return PreferenceStore(std::move(impl));
    }
    fs::path aside = moveAside(file);
    if (aside.empty()) {
        impl->problem = "the saved data is damaged and could not be moved aside (" + reason + ")";
        Log::errorf("Preference store {} could not be read ({}); preferences will not be saved this run",
                    file.string(), reason);
        return PreferenceStore(std::move(impl));
    }
    Log::errorf("Preference store {} could not be read ({}); moved it aside to {} and started a fresh store",
                file.string(), reason, aside.string());
    std::string freshReason;
    if (impl->attach(file, Impl::Mode::ReadWrite, freshReason) != SQLITE_OK) {
        impl->values.clear();
        impl->problem = "the saved data could not be created (" + freshReason + ")";
        Log::errorf(
            "Could not create a fresh preference store {} ({}); preferences will not be saved this run",
            file.string(), freshReason);
    }
    return PreferenceStore(std::move(impl));
}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return impl_->values.count(key) != 0;
}

void PreferenceStore::setInt(std::string_view key, int value) {
    impl_->set(key, Value(value));
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    impl_->set(key, Value(std::string(value)));
}

void PreferenceStore::deleteKey(std::string_view key) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return;
    impl_->remember(key);
    impl_->values.erase(impl_->values.find(key));
    impl_->dirty.emplace(key);
}

void PreferenceStore::deleteAll() {
    for (const auto& [key, value] : impl_->values) impl_->remember(key);
    impl_->values.clear();
    impl_->dirty.clear();
    impl_->clearAll = true;
}

std::optional<PreferenceStore::Type> PreferenceStore::typeOf(std::string_view key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return std::nullopt;
    return std::holds_alternative<int>(it->second) ? Type::Int : Type::String;
}

void PreferenceStore::revert(std::string_view key) {
    auto c = impl_->committed.find(key);
    if (c == impl_->committed.end()) return;  // no pending change
    if (c->second)
        impl_->values.insert_or_assign(std::string(key), *c->second);
    else if (auto v = impl_->values.find(key); v != impl_->values.end())
        impl_->values.erase(v);
    // After a pending delete-all the old value has to be written again.
    if (impl_->clearAll && c->second)
        impl_->dirty.emplace(key);
    else if (auto d = impl_->dirty.find(key); d != impl_->dirty.end())
        impl_->dirty.erase(d);
    impl_->committed.erase(c);
}

std::vector<PreferenceStore::Entry> PreferenceStore::entries() const {
    std::vector<Entry> out;
    out.reserve(impl_->values.size());
    for (const auto& [key, value] : impl_->values) {
        Entry e;
        e.key = key;
        if (const int* i = std::get_if<int>(&value)) {
            e.type = Type::Int;
            e.intValue = *i;
        } else {
            e.type = Type::String;
            e.stringValue = std::get<std::string>(value);
        }
        out.push_back(std::move(e));
    }
    return out;
}

bool PreferenceStore::hasPendingChanges() const {
    return impl_->clearAll || !impl_->dirty.empty();
}

bool PreferenceStore::flush() {
    if (!hasPendingChanges()) return true;
    if (!impl_->db && !impl_->byChoice) return false;  // nowhere to write: keep them for this run
    if (impl_->readOnly) return false;
    if (impl_->db && !impl_->writePending()) return false;
    impl_->dirty.clear();
    impl_->committed.clear();
    impl_->clearAll = false;
    return true;
}

bool PreferenceStore::isPersistent() const {
    return impl_->db != nullptr && !impl_->readOnly;
}

bool PreferenceStore::canKeepChanges() const {
    if (impl_->byChoice) return true;
    return impl_->db && !impl_->readOnly && !impl_->writeFailing;
}

std::string PreferenceStore::problem() const {
    if (canKeepChanges()) return {};
    return impl_->problem.empty() ? std::string("the saved data cannot be written") : impl_->problem;
}

const char* toString(PreferenceStore::Type type) {
    return type == PreferenceStore::Type::Int ? "int" : "string";
}

std::string PreferenceStore::Entry::line() const {
    return key + "\t" + toString(type) + "\t" + (type == Type::Int ? std::to_string(intValue) : stringValue);
}

}  // namespace tb

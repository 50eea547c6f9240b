#pragma once
// Integers and strings by key, kept across runs. Changes are buffered and written in one
// transaction per flush, so a crash loses at most the last unflushed frame and never half of one.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class PreferenceStore {
public:
    enum class Type { Int, String };

    struct Entry {
        std::string key;
        Type type = Type::Int;
        int intValue = 0;
        std::string stringValue;

        // "key<TAB>int|string<TAB>value", the --prefs line.
        std::string line() const;
    };

    // A store that lives only as long as the object (tests, or when no file can be used).
    static PreferenceStore inMemory();

    // The SQLite store at file. A file that cannot be opened or read, or fails its check, is moved
    // aside as "<name>.corrupt-<YYYYmmdd-HHMMSS>" and a fresh store is used. When not even a fresh
    // file can be made the store runs in memory (logged), so the game still starts.
    static PreferenceStore open(const std::filesystem::path& file);

    // A moved-from store may only be assigned to or destroyed.
    PreferenceStore(PreferenceStore&&) noexcept;
    PreferenceStore& operator=(PreferenceStore&&) noexcept;
    ~PreferenceStore();  // flushes what is pending

    // A missing key, or one holding the other type, reads as the default.
    int getInt(std::string_view key, int defaultValue = 0) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool hasKey(std::string_view key) const;

    // Setting a key with the other type changes its type.
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Every key, sorted by key; pending changes included.
    std::vector<Entry> entries() const;

    bool hasPendingChanges() const;
    // Writes every pending change in one transaction. On failure the changes stay pending (logged).
    bool flush();

    // False for inMemory() and for a store that fell back to memory.
    bool isPersistent() const;

    struct Impl;

private:
    explicit PreferenceStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

const char* toString(PreferenceStore::Type type);

}  // namespace tb

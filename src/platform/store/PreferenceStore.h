#pragma once
// Integers and strings by key, kept across runs. Changes are buffered and written in one
// transaction per flush, so a crash loses at most the last unflushed frame and never half of one.
#include <filesystem>
#include <memory>
#include <optional>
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

    // The SQLite store at file. Only a damaged file (SQLite says corrupt or not a database, or its
    // integrity check fails) is moved aside as "<name>.corrupt-<YYYYmmdd-HHMMSS>" for a fresh
    // store. Any other failure (a full disk, an I/O error, a read-only folder) leaves the file as
    // it is: the store then holds what could be read, read-only, and canKeepChanges() is false.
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

    // The type a key holds now, nothing when it is missing.
    std::optional<Type> typeOf(std::string_view key) const;

    // Puts a key back to what the file held at the last successful flush and drops its pending
    // change, so a failed write of it is not retried later.
    void revert(std::string_view key);

    // Every key, sorted by key; pending changes included.
    std::vector<Entry> entries() const;

    bool hasPendingChanges() const;
    // Writes every pending change in one transaction. On failure the changes stay pending (logged
    // once per run of failures). A store that cannot keep changes returns false and keeps them.
    bool flush();

    // False for inMemory(), for a store that fell back to memory and for one that could only be read.
    bool isPersistent() const;

    // False when this run's changes will not last: the file could only be read, or not even that,
    // or its last write failed. inMemory() keeps its changes as long as it lives.
    bool canKeepChanges() const;
    // Why changes cannot be kept, in words for the player; empty when they can.
    std::string problem() const;

    struct Impl;

  private:
    explicit PreferenceStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

const char* toString(PreferenceStore::Type type);

}  // namespace tb

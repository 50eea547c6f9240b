#pragma once
// Reads a JSON object into a record's members by name. A missing member keeps the
// record's default; a member of the wrong type keeps it too and logs a line naming it.
// Nothing here throws.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class JsonObjectReader {
  public:
    JsonObjectReader();
    ~JsonObjectReader();
    JsonObjectReader(JsonObjectReader&&) noexcept;
    JsonObjectReader& operator=(JsonObjectReader&&) noexcept;

    // False (and error() says why, starting "not a JSON object") unless text is one
    // JSON object. context names the text in log lines, e.g. "version file".
    bool parse(std::string_view text, std::string context = "JSON");
    bool valid() const;
    const std::string& error() const { return error_; }

    bool has(std::string_view member) const;
    // Member names in the order they appear.
    std::vector<std::string> memberNames() const;

    // Each returns true when the member was present with the right type and out was set.
    bool read(std::string_view member, std::string& out) const;
    bool read(std::string_view member, bool& out) const;
    // Whole numbers only; out-of-range values are the wrong type.
    bool read(std::string_view member, int& out) const;
    bool read(std::string_view member, std::int64_t& out) const;
    // Any number.
    bool read(std::string_view member, double& out) const;
    bool read(std::string_view member, float& out) const;
    // A nested object; out is untouched when the member is missing or not an object.
    bool read(std::string_view member, JsonObjectReader& out) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
    std::string context_ = "JSON";

    template <typename Pred, typename Get>
    bool readAs(std::string_view member, const char* typeName, Pred pred, Get get) const;
};

}  // namespace tb

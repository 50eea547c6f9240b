/*
 * Wraps nlohmann::json so that callers read typed members without handling exceptions. parse()
 * checks the nesting, parses, and sets impl_ only for a complete object, so a null impl_ means
 * there is nothing to read. The read() overloads go through readAs(), passing a type test and a
 * getter. The context given to parse() prefixes the log lines and grows by a member name for each
 * nested reader.
 */
#include "platform/net/JsonReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace tb {

namespace {

// Copying a parsed value (as reading a nested object does) recurses once per level, so a text
// nested thousands deep would overflow the stack. No file the game reads comes near this.
constexpr int kMaxDepth = 256;

// The deepest bracket nesting outside strings; the parser judges everything else.
int nestingDepth(std::string_view text) {
    // Brackets inside strings don't count, and an escaped quote doesn't end a string:
    // {"a":[1,"]["]} gives 2. Exactly kMaxDepth levels still pass in parse().
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == '}' || c == ']') && depth > 0) {
            // Reached only with depth above 0, so stray closing brackets can't drive the count
            // negative and hide later nesting.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

struct JsonObjectReader::Impl {
    nlohmann::json value;  // always an object when valid
};

// These are defaulted here and not in the header because unique_ptr needs the complete Impl to
// destroy it.
JsonObjectReader::JsonObjectReader() = default;
JsonObjectReader::~JsonObjectReader() = default;
JsonObjectReader::JsonObjectReader(JsonObjectReader&&) noexcept = default;
JsonObjectReader& JsonObjectReader::operator=(JsonObjectReader&&) noexcept = default;

bool JsonObjectReader::parse(std::string_view text, std::string context) {
    // The old object goes first, so a failed parse leaves the reader invalid instead of still
    // answering from the previous text. context_ is set before parsing because firstWins logs with
    // it.
    impl_.reset();
    error_.clear();
    context_ = std::move(context);
    if (nestingDepth(text) > kMaxDepth) {
        error_ = "not a JSON object (nested more than " + std::to_string(kMaxDepth) + " levels deep)";
        return false;
    }
    // A member given twice keeps its first value (the library would keep the last).
    std::vector<std::vector<std::string>> seen;
    auto firstWins = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start)
            seen.emplace_back();
        else if (event == Event::object_end && !seen.empty())
            seen.pop_back();
        else if (event == Event::key && !seen.empty()) {
            // Returning false for a key makes the library discard the member being read, so
            // {"a":1,"a":2} leaves a at 1.
            const auto& name = parsed.get_ref<const std::string&>();
            auto& names = seen.back();
            if (std::find(names.begin(), names.end(), name) != names.end()) {
                Log::infof("{}: member \"{}\" is given more than once; keeping the first", context_, name);
                return false;
            }
            names.push_back(name);
        }
        return true;
    };
    nlohmann::json value;
    try {
        value = nlohmann::json::parse(text, firstWins);
    } catch (const nlohmann::json::exception& e) {
        error_ = std::string("not a JSON object (") + e.what() + ")";
        return false;
    }
    // Valid JSON of another kind is refused too: the text [1] gives "not a JSON object (found
    // array)".
    if (!value.is_object()) {
        error_ = std::string("not a JSON object (found ") + value.type_name() + ")";
        return false;
    }
    impl_ = std::make_unique<Impl>();
    impl_->value = std::move(value);
    return true;
}

bool JsonObjectReader::valid() const {
    return impl_ != nullptr;
}

bool JsonObjectReader::has(std::string_view member) const {
    return impl_ && impl_->value.contains(member);
}

std::vector<std::string> JsonObjectReader::memberNames() const {
    std::vector<std::string> names;
    if (!impl_) return names;
    for (auto it = impl_->value.begin(); it != impl_->value.end(); ++it) names.push_back(it.key());
    return names;
}

// A missing member returns false silently; one that fails pred is logged as well. A JSON null
// counts as present, so it is logged as the wrong type. get runs only after pred has accepted the
// value, so its conversion can't throw a type error.
template <typename Pred, typename Get>
bool JsonObjectReader::readAs(std::string_view member, const char* typeName, Pred pred, Get get) const {
    if (!impl_) return false;
    auto it = impl_->value.find(member);
    if (it == impl_->value.end()) return false;
    if (!pred(*it)) {
        Log::errorf("{}: member \"{}\" should be {} but is {}; keeping the default", context_, member,
                    typeName, it->type_name());
        return false;
    }
    get(*it);
    return true;
}

namespace {

template <typename Int>
bool fitsInteger(const nlohmann::json& j) {
    // The library stores non-negative whole numbers as unsigned, and is_number_integer() is true
    // for those as well, so this test comes first: 18446744073709551615 read as int64 would turn
    // into -1. For int, 3000000000 is above 2147483647 and is refused.
    if (j.is_number_unsigned())
        return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        return v >= std::numeric_limits<Int>::min() && v <= std::numeric_limits<Int>::max();
    }
    // Anything written with a fraction or exponent is stored as floating point and ends here, even
    // 5.0.
    return false;
}

}  // namespace

bool JsonObjectReader::read(std::string_view member, std::string& out) const {
    return readAs(
        member, "a string", [](const nlohmann::json& j) { return j.is_string(); },
        [&](const nlohmann::json& j) { out = j.get<std::string>(); });
}

bool JsonObjectReader::read(std::string_view member, bool& out) const {
    return readAs(
        member, "true or false", [](const nlohmann::json& j) { return j.is_boolean(); },
        [&](const nlohmann::json& j) { out = j.get<bool>(); });
}

bool JsonObjectReader::read(std::string_view member, int& out) const {
    // Going through int64 loses nothing, since fitsInteger<int> has already checked the range.
    return readAs(member, "a whole number", fitsInteger<int>,
                  [&](const nlohmann::json& j) { out = static_cast<int>(j.get<std::int64_t>()); });
}

bool JsonObjectReader::read(std::string_view member, std::int64_t& out) const {
    return readAs(member, "a whole number", fitsInteger<std::int64_t>,
                  [&](const nlohmann::json& j) { out = j.get<std::int64_t>(); });
}

bool JsonObjectReader::read(std::string_view member, double& out) const {
    return readAs(
        member, "a number", [](const nlohmann::json& j) { return j.is_number(); },
        [&](const nlohmann::json& j) { out = j.get<double>(); });
}

bool JsonObjectReader::read(std::string_view member, float& out) const {
    return readAs(
        member, "a number", [](const nlohmann::json& j) { return j.is_number(); },
        [&](const nlohmann::json& j) { out = static_cast<float>(j.get<double>()); });
}

bool JsonObjectReader::read(std::string_view member, JsonObjectReader& out) const {
    return readAs(
        member, "an object", [](const nlohmann::json& j) { return j.is_object(); },
        [&](const nlohmann::json& j) {
            // out gets its own copy of the nested object, so it stays usable after this reader is
            // gone. With the context "version file" and the member "files", its log lines start
            // with "version file.files".
            out.impl_ = std::make_unique<Impl>();
            out.impl_->value = j;
            out.error_.clear();
            out.context_ = context_ + "." + std::string(member);
        });
}

}  // namespace tb

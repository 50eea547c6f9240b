// The JSON reader: every member reads as exactly one kind, nested objects included.
#include <fmt/format.h>

#include "fuzz/FuzzTarget.h"
#include "platform/net/JsonReader.h"

namespace {

// Tries each member as every kind and returns the first contradiction, or an empty string when
// none is found.
std::string checkObject(const tb::JsonObjectReader& r, int depth) {
    const auto names = r.memberNames();
    for (const auto& name : names) {
        if (!r.has(name)) return fmt::format("member '{}' listed but not there", name);
        std::string s;
        bool b = false;
        int i = 0;
        std::int64_t l = 0;
        double d = 0;
        float f = 0;
        tb::JsonObjectReader nested;
        const bool isString = r.read(name, s), isBool = r.read(name, b), isInt = r.read(name, i),
                   isLong = r.read(name, l), isDouble = r.read(name, d), isFloat = r.read(name, f),
                   isObject = r.read(name, nested);
        // Int, int64 and float stay out of the sum because one number may satisfy them along with
        // double.
        if (isString + isBool + isDouble + isObject > 1)
            return fmt::format("member '{}' reads as more than one kind", name);
        // Number reads must widen: 3000000000 does not fit an int, but if it reads as int64 it
        // must read as double too.
        if ((isInt && !isLong) || (isLong && !isDouble) || isDouble != isFloat)
            return fmt::format("member '{}': number reads disagree", name);
        if (isInt && l != i) return fmt::format("member '{}': {} as int, {} as int64", name, i, l);
        if (isObject != nested.valid()) return fmt::format("member '{}': nested object state", name);
        // Bounds the recursion: members at depth 16 are still checked, but objects among them are
        // not entered.
        if (isObject && depth < 16)
            if (auto problem = checkObject(nested, depth + 1); !problem.empty()) return problem;
    }
    return {};
}

std::string check(std::string_view input) {
    tb::JsonObjectReader r;
    const bool ok = r.parse(input, "fuzz");
    if (ok != r.valid()) return "parse result and valid() disagree";
    if (!ok) {
        // Searching back from position 0 tests only the start, so the rest of the message may
        // vary.
        if (r.error().rfind("not a JSON object", 0) != 0) return fmt::format("error '{}'", r.error());
        if (!r.memberNames().empty() || r.has("a")) return "a rejected text has members";
        return {};
    }
    return checkObject(r, 0);
}

}  // namespace

TB_FUZZ_TARGET(json, check);

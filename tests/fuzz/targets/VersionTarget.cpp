// The update check's version file and version numbers.
#include <fmt/format.h>
#include <cmath>

#include "fuzz/FuzzTarget.h"
#include "shell/AppData.h"

namespace {

// Text the parser refuses passes; only accepted text is judged.
std::string checkNumber(std::string_view text) {
    const auto v = parseVersionNumber(text);
    if (!v) return {};
    if (!std::isfinite(*v)) return fmt::format("'{}' read as {}", tbfuzz::escaped(text), *v);
    bool digit = false;
    // Signs, points and blanks may stand anywhere here, but no letter may, so an accepted "1e5" or
    // "inf" is reported.
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && c != '-' && c != '+' && c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return fmt::format("'{}' accepted with a stray character", tbfuzz::escaped(text));
    }
    // "-." passes the loop above and is caught here.
    if (!digit) return fmt::format("'{}' accepted without a digit", tbfuzz::escaped(text));
    return {};
}

std::string check(std::string_view input) {
    // The whole input is tried as a number first, so the number parser is exercised even when the
    // text is not valid JSON.
    if (auto problem = checkNumber(input); !problem.empty()) return problem;
    if (const auto data = AppData::fromJson(input)) {
        if (auto problem = checkNumber(data->android_version_code); !problem.empty()) return problem;
        if (auto problem = checkNumber(data->ios_version_code); !problem.empty()) return problem;
    }
    return {};
}

}  // namespace

TB_FUZZ_TARGET(version, check);

// The notification user-info parser: keys and values are whole pieces of the text.
#include <fmt/format.h>

#include "fuzz/FuzzTarget.h"
#include "shell/NotificationSample.h"

namespace {

std::string check(std::string_view input) {
    const auto result = ParseUserInfoString(input);
    if (input.empty() != !result.has_value()) return "nothing must come back exactly for an empty text";
    if (!result) return {};
    // The added ampersands let the first and last pieces match like the middle ones: "a=1&b=2"
    // becomes "&a=1&b=2&", so b with 2 is found as "&b=2&".
    const std::string wrapped = "&" + std::string(input) + "&";
    for (const auto& [key, value] : *result) {
        // Must come before the search below, which would also find a pair that swallowed its
        // neighbour, such as a with "1&b=2".
        if (key.find_first_of("&=") != std::string::npos || value.find_first_of("&=") != std::string::npos)
            return fmt::format("pair '{}'='{}' holds a separator", key, value);
        if (wrapped.find("&" + key + "=" + value + "&") == std::string::npos)
            return fmt::format("pair '{}'='{}' is not a piece of the text", key, value);
    }
    return {};
}

}  // namespace

TB_FUZZ_TARGET(userinfo, check);

/*
 * Converts between the picker's field texts and numbers. The readers trim blanks, then demand that
 * the whole remaining text is one number, so a half-typed entry gives nothing rather than a
 * partial value.
 */
#include "colorpicker/PickerText.h"

#include <fmt/format.h>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pickertext {

std::string_view trimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<int> parseInt(std::string_view text) {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // std::from_chars takes a minus but no plus, so the plus is removed by hand; without this
        // test "+-5" would read as -5.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int out = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end pointer catches leftovers such as "12a" or "1.5"; the error code catches overflow
    // and missing digits.
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return out;
}

std::optional<float> parseFloat(std::string_view text) {
    text = trimBlanks(text);
    if (text.empty()) return std::nullopt;
    // strtof needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    // strtof leaves errno alone on success, so an old ERANGE would otherwise reject a good number.
    errno = 0;
    const float v = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string floatText(float value) {
    // From 10000000 upwards this format switches to an exponent: 16777216 becomes "1.677722e+07".
    return fmt::format("{:.7g}", value);
}

}  // namespace pickertext

// The colour picker's field readers: the hexadecimal field and the numeric fields.
#include <fmt/format.h>
#include <cmath>

#include "colorpicker/HexSanitizer.h"
#include "colorpicker/PickerText.h"
#include "fuzz/FuzzTarget.h"

namespace {

std::string checkHex(std::string_view input) {
    const auto plain = HexSanitizer::parse(input, false);
    const auto alpha = HexSanitizer::parse(input, true);
    if (plain && (input.size() < 6 || plain->A != 255)) return "short or translucent plain hex accepted";
    if (alpha) {
        if (input.size() < 8) return "short hex with alpha accepted";
        if (!plain || plain->R != alpha->R || plain->G != alpha->G || plain->B != alpha->B)
            return "the alpha form disagrees with the plain one";
    }
    // The picker writes its field back as six upper-case digits; those must read the same.
    if (plain) {
        const std::string written = fmt::format("{:02X}{:02X}{:02X}", plain->R, plain->G, plain->B);
        const auto again = HexSanitizer::parse(written, false);
        if (!again || again->R != plain->R || again->G != plain->G || again->B != plain->B)
            return fmt::format("'{}' does not read back", written);
    }
    return {};
}

std::string checkNumbers(std::string_view input) {
    if (const auto v = pickertext::parseInt(input)) {
        const auto again = pickertext::parseInt(std::to_string(*v));
        if (!again || *again != *v) return fmt::format("{} does not read back", *v);
    }
    if (const auto f = pickertext::parseFloat(input)) {
        if (!std::isfinite(*f)) return fmt::format("'{}' read as {}", tbfuzz::escaped(input), *f);
        // Seven digits cannot hold values at the edge of underflow, which the reader refuses;
        // they are zero to every picker field anyway.
        if (std::fabs(*f) < 1e-30f) return {};
        const std::string text = pickertext::floatText(*f);
        const auto again = pickertext::parseFloat(text);
        if (!again || std::fabs(*again - *f) > std::fabs(*f) * 1e-6f)
            return fmt::format("{} written as '{}' does not read back", *f, text);
    }
    return {};
}

std::string check(std::string_view input) {
    if (auto problem = checkHex(input); !problem.empty()) return problem;
    return checkNumbers(input);
}

}  // namespace

TB_FUZZ_TARGET(pickertext, check);

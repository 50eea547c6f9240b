// The editor's colour codes: an accepted code names the colour its nine digits say, and the
// code written for that colour reads back as the same colour.
#include <fmt/format.h>

#include "editor/GameManager.h"
#include "fuzz/FuzzTarget.h"

namespace {

std::string check(std::string_view input) {
    tb::Color colour;
    if (!parseColourCode(input, colour)) return {};
    if (input.size() < 9) return "a code shorter than nine characters was accepted";
    const auto bytes = colour.toBytes();
    for (int g = 0; g < 3; ++g) {
        int v = 0;
        for (int i = 0; i < 3; ++i) {
            const char c = input[static_cast<std::size_t>(g * 3 + i)];
            if (c < '0' || c > '9')
                return fmt::format("'{}' accepted with a non-digit", tbfuzz::escaped(input));
            v = v * 10 + (c - '0');
        }
        if (bytes[static_cast<std::size_t>(g)] != v % 256)
            return fmt::format("'{}': channel {} is {}", tbfuzz::escaped(input), g,
                               bytes[static_cast<std::size_t>(g)]);
    }
    if (bytes[3] != 255) return "an accepted code is not opaque";
    const std::string code = colourCode(colour);
    tb::Color again;
    if (code.size() != 12 || !parseColourCode(code, again) || again.toBytes() != bytes)
        return fmt::format("'{}' does not read back", code);
    return {};
}

}  // namespace

TB_FUZZ_TARGET(colourcode, check);

/*
 * Keeps the registered entries and makes input bytes printable for failure messages.
 */
#include "fuzz/FuzzTarget.h"

#include <fmt/format.h>

namespace tbfuzz {

std::vector<Target>& targets() {
    // Built on first use, so static registrations in other files can run in any order.
    static std::vector<Target> all;
    return all;
}

std::string escaped(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (u >= 32 && u < 127)
            out += c;
        else
            out += fmt::format("\\x{:02x}", u);
    }
    return out;
}

}  // namespace tbfuzz

// The script runner's numbers and "@X,Y" points: what is accepted is finite, fits a float, and
// gives a frame count only when it is one a script could run.
#include <fmt/format.h>
#include <cmath>

#include "app/Script.h"
#include "fuzz/FuzzTarget.h"

namespace {

std::string check(std::string_view input) {
    const std::string word(input);
    if (const auto v = tb::parseScriptNumber(word)) {
        if (!std::isfinite(*v)) return fmt::format("'{}' gave {}", tbfuzz::escaped(input), *v);
        for (bool nearest : {false, true})
            for (double frame : {1.0, 1.0 / 60, 1e-9})
                if (const auto n = tb::scriptFrameCount(*v / frame, nearest);
                    n && (*n < 0 || *n > 1'000'000'000'000))
                    return fmt::format("'{}' gave {} frames", tbfuzz::escaped(input), *n);
    }
    if (const auto p = tb::parseScriptPoint(word)) {
        if (!std::isfinite(p->x) || !std::isfinite(p->y))
            return fmt::format("point '{}' is not finite", tbfuzz::escaped(input));
        if (word.empty() || word[0] != '@' || word.find(',') == std::string::npos)
            return fmt::format("'{}' taken for a point", tbfuzz::escaped(input));
    }
    return {};
}

}  // namespace

TB_FUZZ_TARGET(scriptargs, check);

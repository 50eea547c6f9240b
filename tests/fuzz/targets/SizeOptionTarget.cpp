// The --size option: accepted sizes are in range and read back the same when written again.
#include <fmt/format.h>

#include "app/AppOptions.h"
#include "fuzz/FuzzTarget.h"

namespace {

std::string check(std::string_view input) {
    int w = -1, h = -1;
    if (!tb::parseSize(std::string(input), w, h)) return {};
    if (w < 1 || h < 1 || w > tb::kMaxSizeSide || h > tb::kMaxSizeSide)
        return fmt::format("size {} x {} accepted", w, h);
    int w2 = -1, h2 = -1;
    if (!tb::parseSize(fmt::format("{}x{}", w, h), w2, h2) || w2 != w || h2 != h)
        return fmt::format("{} x {} does not read back", w, h);
    return {};
}

}  // namespace

TB_FUZZ_TARGET(size, check);

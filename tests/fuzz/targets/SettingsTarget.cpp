// The settings reader: whatever the text, the advert values stay in their ranges.
#include <fmt/format.h>
#include <cmath>

#include "fuzz/FuzzTarget.h"
#include "platform/services/Settings.h"

namespace {

std::string check(std::string_view input) {
    const tb::Settings s = tb::Settings::parse(std::string(input), "fuzz");
    if (!(s.ads.fillRate >= 0 && s.ads.fillRate <= 1)) return fmt::format("fillRate {}", s.ads.fillRate);
    if (!(s.ads.latencySeconds >= 0) || !std::isfinite(s.ads.latencySeconds))
        return fmt::format("latencySeconds {}", s.ads.latencySeconds);
    return {};
}

}  // namespace

TB_FUZZ_TARGET(settings, check);

#include "shell/ResolutionChecking.h"

#include <limits>

#include "platform/core/Runtime.h"

namespace {

std::vector<Ratio> referenceTable() {
    // Index 0 is the only tablet; every other entry is a phone.
    return {{2732, 2048}, {1792, 828}, {2208, 1242}};
}

int nearestIndex(const std::vector<Ratio>& table, float ratio) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        const float r = static_cast<float>(table[i].width) / static_cast<float>(table[i].height);
        if (r == ratio) return static_cast<int>(i);
    }
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const float r = static_cast<float>(table[i].width) / static_cast<float>(table[i].height);
        const float d = (ratio - r) * (ratio - r);
        // Strictly less: on a tie the lower index stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

Device_Type fromIndex(int index) {
    return index == 0 ? Device_Type::Pad : Device_Type::Phone;
}

float ratioOf(int width, int height) {
    // A zero height gives infinity or NaN, which is nearer to nothing: no index, so a phone.
    return static_cast<float>(width) / static_cast<float>(height);
}

}  // namespace

ResolutionChecking::ResolutionChecking() {
    ops_.add("Set", [this] { Set(); });
    ops_.add("OnValidate_check", [this] { OnValidate_check(); });
}

void ResolutionChecking::OnValidate_check() {
    basicRatio = referenceTable();
}

int ResolutionChecking::GetRatioIndex(float ratio) const {
    return nearestIndex(basicRatio, ratio);
}

Device_Type ResolutionChecking::Set() {
    OnValidate_check();
    const auto& screen = runtime().screen;
    return fromIndex(GetRatioIndex(ratioOf(screen.resolutionWidth, screen.resolutionHeight)));
}

Device_Type ResolutionChecking::classify(int width, int height) {
    return fromIndex(nearestIndex(referenceTable(), ratioOf(width, height)));
}

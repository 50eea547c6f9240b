/*
 * Keeps a list of unique layer names that includes "Default", turns a name into its position, and
 * hands out rising sequence numbers.
 */
#include "platform/render/SortingLayers.h"

#include <algorithm>
#include <atomic>

namespace tb {

void SortingLayers::setLayers(std::vector<std::string> names) {
    std::vector<std::string> out;
    for (auto& n : names)
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(std::move(n));
    // {"Back", "Front"} becomes {"Default", "Back", "Front"}; a list that already has "Default"
    // keeps it where it stands.
    if (std::find(out.begin(), out.end(), "Default") == out.end()) out.insert(out.begin(), "Default");
    names_ = std::move(out);
    ++version_;
}

int SortingLayers::order(std::string_view name) const {
    int fallback = 0;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return static_cast<int>(i);
        if (names_[i] == "Default") fallback = static_cast<int>(i);
    }
    // Reached after the whole list was scanned, so "Default" has been passed and its position
    // noted.
    return fallback;
}

bool SortingLayers::has(std::string_view name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

std::uint64_t nextDrawSequence() {
    static std::atomic<std::uint64_t> seq{1};
    return seq++;
}

}  // namespace tb

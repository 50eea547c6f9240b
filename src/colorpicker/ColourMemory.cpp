/*
 * Keeps two short lists of opaque colours in memory and converts them to and from preference text.
 * Changes touch only the lists until save() writes both; load() replaces both, so unsaved changes
 * are lost. Reading a list goes through split(), which is stricter about length than parseHex().
 */
#include "colorpicker/ColourMemory.h"

#include <fmt/format.h>
#include <algorithm>

#include "colorpicker/PickerText.h"
#include "platform/store/PreferenceStore.h"

namespace colourmemory {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Rgb> parseHex(std::string_view text) {
    text = pickertext::trimBlanks(text);
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // Also keeps the loop below within the eight entries of digits.
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
    std::array<int, 8> digits{};
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((digits[i] = hexDigit(text[i])) < 0) return std::nullopt;
    Rgb out{};
    for (std::size_t c = 0; c < 3; ++c) {
        // Times 17 doubles a digit: "36C" gives 3, 6, 12, so 51, 102, 204, the same as "3366CC".
        // With eight digits the last two must be valid hex but are not used.
        const int value = text.size() == 3 ? digits[c] * 17 : digits[2 * c] * 16 + digits[2 * c + 1];
        out[c] = static_cast<std::uint8_t>(value);
    }
    return out;
}

std::string hexText(const Rgb& colour) {
    return fmt::format("{:02X}{:02X}{:02X}", colour[0], colour[1], colour[2]);
}

// Erasing first keeps each colour in the list once: using C in A, B, C gives C, A, B. The argument
// must not refer into recent_, because the erase moves its elements.
void ColourMemory::used(const Rgb& colour) {
    recent_.erase(std::remove(recent_.begin(), recent_.end(), colour), recent_.end());
    recent_.insert(recent_.begin(), colour);
    if (recent_.size() > kRecentCount) recent_.resize(kRecentCount);
}

bool ColourMemory::hasSwatch(const Rgb& colour) const {
    return std::find(swatches_.begin(), swatches_.end(), colour) != swatches_.end();
}

// False has two causes, so a caller that must tell them apart asks hasSwatch() first.
bool ColourMemory::addSwatch(const Rgb& colour) {
    if (swatches_.size() >= kSwatchCount || hasSwatch(colour)) return false;
    swatches_.push_back(colour);
    return true;
}

// Later swatches move down one place, so indices held from before are stale.
void ColourMemory::removeSwatch(std::size_t index) {
    if (index < swatches_.size()) swatches_.erase(swatches_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string ColourMemory::join(const std::vector<Rgb>& colours) {
    std::string out;
    for (const Rgb& c : colours) {
        if (!out.empty()) out += ',';
        out += hexText(c);
    }
    return out;
}

// The first of several equal colours keeps its place. Only non-blank pieces that fail to parse are
// counted; repeats and colours over the limit go uncounted. "3366CC,,zz,3366cc" gives one colour
// and adds 1 to skipped.
std::vector<Rgb> ColourMemory::split(std::string_view text, std::size_t limit, int* skipped) {
    std::vector<Rgb> out;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        // Only the six-digit form that join() writes is accepted here, so "#36C" counts as
        // skipped.
        const auto colour = pickertext::trimBlanks(part).size() == 6 ? parseHex(part) : std::nullopt;
        if (!colour) {
            if (skipped && !pickertext::trimBlanks(part).empty()) ++*skipped;
            continue;
        }
        if (std::find(out.begin(), out.end(), *colour) != out.end()) continue;
        if (out.size() < limit) out.push_back(*colour);
    }
    return out;
}

int ColourMemory::load(const tb::PreferenceStore& store) {
    int skipped = 0;
    recent_ = split(store.getString(kRecentKey), kRecentCount, &skipped);
    swatches_ = split(store.getString(kSwatchKey), kSwatchCount, &skipped);
    return skipped;
}

void ColourMemory::save(tb::PreferenceStore& store) const {
    store.setString(kRecentKey, join(recent_));
    store.setString(kSwatchKey, join(swatches_));
}

}  // namespace colourmemory

#pragma once
// The colours the picker remembers: the last ones used (newest first) and the player's saved
// swatches (in the order saved), each an opaque "RRGGBB". Kept in the preference store as
// comma-separated lists, so they outlast the run.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {
class PreferenceStore;
}

namespace colourmemory {

inline constexpr std::size_t kRecentCount = 10;
inline constexpr std::size_t kSwatchCount = 20;
inline constexpr std::string_view kRecentKey = "PickerRecentColours";
inline constexpr std::string_view kSwatchKey = "PickerSwatches";

using Rgb = std::array<std::uint8_t, 3>;

// "#3366CC", "3366cc", "#36C" (each digit doubled) or, with alpha that is then ignored,
// "3366CCFF"; blanks around it are allowed. Nothing for anything else.
std::optional<Rgb> parseHex(std::string_view text);
// "3366CC".
std::string hexText(const Rgb& colour);

class ColourMemory {
  public:
    const std::vector<Rgb>& recent() const { return recent_; }
    const std::vector<Rgb>& swatches() const { return swatches_; }

    // Puts the colour first among the recent ones (moving it up if it is there already).
    void used(const Rgb& colour);
    // False when the swatches are full or already hold the colour.
    bool addSwatch(const Rgb& colour);
    bool hasSwatch(const Rgb& colour) const;
    void removeSwatch(std::size_t index);

    // Reads both lists; entries that are not colours are skipped (and counted), extra ones dropped.
    int load(const tb::PreferenceStore& store);
    void save(tb::PreferenceStore& store) const;

    // "3366CC,FF8000" and back.
    static std::string join(const std::vector<Rgb>& colours);
    static std::vector<Rgb> split(std::string_view text, std::size_t limit, int* skipped = nullptr);

  private:
    std::vector<Rgb> recent_, swatches_;
};

}  // namespace colourmemory

#pragma once
// The interface's palette and the lookup of the generated interface art, shared by every game
// folder's scene builder. Header-only, so a folder can use it without linking content's code.

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "kit/UiArt.h"
#include "platform/core/Color.h"
#include "platform/core/Runtime.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/UiBuilder.h"

namespace kit {

// Used as is when the art is missing, and as a tint over it otherwise.
namespace palette {
inline constexpr tb::Color kInk{0.25f, 0.18f, 0.30f, 1};
inline constexpr tb::Color kPaper{1, 0.97f, 0.94f, 1};
inline constexpr tb::Color kAccent{0.93f, 0.42f, 0.55f, 1};
inline constexpr tb::Color kGold{0.98f, 0.78f, 0.26f, 1};
inline constexpr tb::Color kDim{0.10f, 0.05f, 0.12f, 0.62f};   // behind a dialog
inline constexpr tb::Color kVeil{0.10f, 0.05f, 0.12f, 0.45f};  // over a locked thumbnail
inline constexpr tb::Color kSlot{0.86f, 0.82f, 0.90f, 1};      // an empty slot or picture backing
inline constexpr tb::Color kBar{0.99f, 0.86f, 0.88f, 0.92f};   // category and item bars
inline constexpr tb::Color kWhite{1, 1, 1, 1};
}  // namespace palette

// The sprite of a file under the assets, or nullptr when this build has none. Missing art is
// normal in test builds, so it is checked for first rather than left to the loader's log line.
// From this window scale over the 1280 x 720 layout the interface is drawn from its twice-size
// pictures: scaling those down stays sharp where scaling the usual ones up would blur. Below it
// the usual ones keep memory as it was.
inline constexpr float kSharpUiScale = 1.25f;
inline bool sharpUi(const tb::Runtime& rt) {
    return std::min(rt.screen.width / 1280.0f, rt.screen.height / 720.0f) >= kSharpUiScale;
}

inline tb::SpritePtr uiArtSprite(tb::Runtime& rt, const std::string& relativePath) {
    auto* library = rt.services().get<tb::SpriteLibrary>();
    if (!library || library->root().empty() || relativePath.empty()) return nullptr;
    // The twice-size drawing has twice the texels per unit, so it takes the same room.
    const std::string twice = sharpUi(rt) ? sharpUiFile(relativePath) : "";
    if (!twice.empty() && library->exists(twice)) return library->load(twice, {0.5f, 0.5f}, 200.0f);
    if (!library->exists(relativePath)) return nullptr;
    return library->load(relativePath);
}

// Interface names (kit::ui) to the generated sprites of the runtime's SpriteLibrary.
inline tb::ui::SpriteLookup uiArtLookup(tb::Runtime& rt) {
    return [&rt](std::string_view name) { return uiArtSprite(rt, uiFile(name)); };
}

// A builder over the generated art, with icon buttons in the palette's colours.
inline tb::ui::UiBuilder uiBuilder(tb::Runtime& rt) {
    tb::ui::IconButtonStyle icons;
    icons.fallback = palette::kAccent;
    icons.captionColour = palette::kInk;
    return tb::ui::UiBuilder(rt, uiArtLookup(rt), icons);
}

}  // namespace kit

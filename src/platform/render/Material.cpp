/*
 * Stores a material's colours by property name and its main texture, raising version_ on each set
 * so that a renderer can tell that its last drawing is out of date.
 */
#include "platform/render/Material.h"

#include "platform/core/Log.h"

namespace tb {

void Material::setColor(std::string_view property, Color c) {
    auto it = colors_.find(property);
    if (it == colors_.end())
        colors_.emplace(std::string(property), c);
    else
        it->second = c;
    // Raised even when the new colour equals the old one: a needless redraw is possible, a missed
    // change is not.
    ++version_;
}

Color Material::getColor(std::string_view property) const {
    if (auto c = findColor(property)) return *c;
    Log::errorf("material {} has no colour property {}", name_, property);
    return {1, 1, 1, 1};
}

std::optional<Color> Material::findColor(std::string_view property) const {
    auto it = colors_.find(property);
    if (it == colors_.end()) return std::nullopt;
    return it->second;
}

void Material::setMainTexture(TexturePtr texture) {
    mainTexture_ = std::move(texture);
    ++version_;
}

}  // namespace tb

#pragma once
// A material: named colour properties and a main texture. Sprites and images that draw through
// one take their tint from "_Color" (when set) and their texels from the main texture (when set).
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/render/Texture.h"

namespace tb {

class Material {
  public:
    explicit Material(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    void setColor(std::string_view property, Color c);
    // White (with a log line) when the property was never set.
    Color getColor(std::string_view property) const;
    std::optional<Color> findColor(std::string_view property) const;
    bool hasProperty(std::string_view property) const { return colors_.find(property) != colors_.end(); }

    // The main colour, "_Color".
    Color color() const { return findColor("_Color").value_or(Color{1, 1, 1, 1}); }
    void setColor(Color c) { setColor("_Color", c); }

    const TexturePtr& mainTexture() const { return mainTexture_; }
    void setMainTexture(TexturePtr texture);

    // Changes with every change of a colour or the main texture: a renderer that drew the
    // material redraws when it moved.
    std::uint64_t version() const { return version_; }
    // Expires when the material is destroyed, so a renderer can tell it from a new one.
    std::weak_ptr<void> lifeToken() const { return life_; }

  private:
    std::string name_;
    std::map<std::string, Color, std::less<>> colors_;
    TexturePtr mainTexture_;
    std::uint64_t version_ = 1;
    std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace tb

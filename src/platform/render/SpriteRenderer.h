#pragma once
// Draws a sprite in the world through its object's transform, multiplied by a tint, sorted by
// sorting layer, then order in layer, then creation.
#include <cstdint>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace tb {

class SpriteRenderer : public Component {
  public:
    SpriteRenderer();

    const SpritePtr& sprite() const { return sprite_; }
    void setSprite(SpritePtr sprite);
    Color color() const { return color_; }
    void setColor(Color c);
    const std::string& sortingLayerName() const { return layer_; }
    void setSortingLayerName(std::string name);
    int sortingOrder() const { return order_; }
    void setSortingOrder(int order);
    bool flipX() const { return flipX_; }
    void setFlipX(bool on);
    bool flipY() const { return flipY_; }
    void setFlipY(bool on);
    const MaterialPtr& material() const { return material_; }
    void setMaterial(MaterialPtr material);

    std::uint64_t sequence() const { return seq_; }

    // World-space bounds (min, max) of the sprite's full rect; both zero without a sprite.
    std::pair<Vec3, Vec3> bounds() const;

  protected:
    void onActivated() override { viewer_.setShown(true); }
    void onDeactivated() override { viewer_.setShown(false); }
    void onRemoved() override { viewer_.setShown(false); }

  private:
    void touch();
    SpritePtr sprite_;
    SpriteViewer viewer_;  // art loaded on demand loads while this renderer shows it
    Color color_{1, 1, 1, 1};
    std::string layer_ = "Default";
    int order_ = 0;
    bool flipX_ = false, flipY_ = false;
    MaterialPtr material_;
    std::uint64_t seq_;
};

}  // namespace tb

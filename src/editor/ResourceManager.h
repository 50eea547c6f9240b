#pragma once
// Sprites that depend on the display profile: the phone and tablet sets of some pictures live in
// the resource folders "iPhone" and "iPad" and are handed to their renderers once.
#include <functional>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/Sprite.h"

class ResourceManager : public tb::Behaviour {
  public:
    ResourceManager();

    // The pictures of each set, in folder order: objects with a sprite renderer or an
    // interface image (the backdrops are interface images here).
    std::vector<tb::Ref<tb::GameObject>> iPhone;
    std::vector<tb::Ref<tb::GameObject>> iPad;
    std::vector<tb::SpritePtr> Resource_Images;  // filled by Load_Resources
    bool AlreadyLoaded = false;
    // The display profile (0 tablet, 1 phone), asked of the shell's display check; the scene
    // sets it. Without one the phone set is used, with a log line.
    std::function<int()> _ResolutionChecking;

    void Load_Resources();
    std::string_view typeName() const override { return "ResourceManager"; }
};

#pragma once
// A runtime with an offscreen renderer of 200 x 100 pixels and a main camera showing 10 pixels
// per world unit, centred on the origin: world (0, 0) is pixel (100, 50).
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace tbtest {

inline tb::Rgba8 rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {r, g, b, 255};
}

// A sprite of one colour, w x h texels at 10 texels per unit, pivot in the centre.
inline tb::SpritePtr solidSprite(int w, int h, tb::Rgba8 c, tb::Vec2 pivot = {0.5f, 0.5f}) {
    return tb::Sprite::create(tb::Texture::fromImage(tb::Image(w, h, c)), pivot, 10.0f);
}

class RenderTest : public testing::Test {
  protected:
    static constexpr tb::Rgba8 kBackground{0, 0, 0, 255};

    RenderTest() {
        auto& camObj = rt.createObject("Main Camera");
        camObj.setTag("MainCamera");
        camera = &camObj.addComponent<tb::Camera>();
        camera->setOrthographicSize(5.0f);
        camera->setBackgroundColor({0, 0, 0, 1});
    }

    tb::SpriteRenderer& addSprite(const std::string& name, tb::SpritePtr sprite, tb::Vec3 pos = {},
                                  tb::GameObject* parent = nullptr) {
        auto& o = rt.createObject(name, parent);
        o.setLocalPosition(pos);
        auto& sr = o.addComponent<tb::SpriteRenderer>();
        sr.setSprite(std::move(sprite));
        return sr;
    }

    tb::Rgba8 px(int x, int y) { return renderer.readPixel(x, y); }

    tb::Runtime rt;
    tb::SoftwareRenderer renderer{rt, 200, 100};
    tb::Camera* camera = nullptr;
};

}  // namespace tbtest

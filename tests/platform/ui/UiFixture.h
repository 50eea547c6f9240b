#pragma once
// A runtime with a 1280 x 720 offscreen renderer (the reference size, so canvas units are pixels
// until a test resizes it), a main camera at z = -10 showing 100 pixels per world unit, and an
// overlay canvas scaled to the reference resolution. Pointer helpers feed input and run a frame.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"

namespace tbtest {

inline tb::Rgba8 rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {r, g, b, 255};
}
inline tb::Color colorOf(tb::Rgba8 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
}

inline tb::SpritePtr solidSprite(int w, int h, tb::Rgba8 c, float pixelsPerUnit = 100.0f) {
    return tb::Sprite::create(tb::Texture::fromImage(tb::Image(w, h, c)), {0.5f, 0.5f}, pixelsPerUnit);
}

class UiTest : public testing::Test {
  protected:
    static constexpr tb::Rgba8 kBackground{0, 0, 0, 255};

    UiTest() {
        auto& camObj = rt.createObject("Main Camera");
        camObj.setTag("MainCamera");
        camObj.setLocalPosition({0, 0, -10});
        camera = &camObj.addComponent<tb::Camera>();
        camera->setOrthographicSize(3.6f);
        camera->setBackgroundColor({0, 0, 0, 1});
        canvas = &tb::Canvas::create(rt, "Canvas");
        canvas->gameObject().addComponent<tb::CanvasScaler>();
    }

    // A child rect of `parent` (the canvas when null) with its centre at a reference point
    // (origin top-left, y down) and a size in canvas units.
    tb::RectTransform& rectAt(const std::string& name, tb::Vec2 centre, tb::Vec2 size,
                              tb::GameObject* parent = nullptr) {
        auto& o = rt.createObject(name, parent ? parent : &canvas->gameObject());
        auto& r = tb::RectTransform::of(o);
        if (parent)
            r.place({0.5f, 0.5f}, {0.5f, 0.5f}, centre, size);
        else
            r.place({0.5f, 0.5f}, {0.5f, 0.5f}, {centre.x - 640, 360 - centre.y}, size);
        return r;
    }
    // An image of one colour (a plain block, no sprite) at a reference point.
    tb::UiImage& imageAt(const std::string& name, tb::Vec2 centre, tb::Vec2 size, tb::Rgba8 c,
                         tb::GameObject* parent = nullptr) {
        auto& img = rectAt(name, centre, size, parent).gameObject().addComponent<tb::UiImage>();
        img.setColor(colorOf(c));
        return img;
    }

    void frame() { rt.step(1.0 / 60); }
    void press(tb::Vec2 p) {
        input.feedPointerDown(p);
        frame();
    }
    void moveTo(tb::Vec2 p) {
        input.feedPointerMove(p);
        frame();
    }
    void release(tb::Vec2 p) {
        input.feedPointerUp(p);
        frame();
    }
    void tap(tb::Vec2 p) {
        input.feedTap(p);
        frame();
    }
    // Press, move in `steps` frames to `to`, release there.
    void drag(tb::Vec2 from, tb::Vec2 to, int steps = 10) {
        press(from);
        for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * (static_cast<float>(i) / steps));
        release(to);
    }
    tb::Rgba8 px(int x, int y) { return renderer.readPixel(x, y); }

    tb::Runtime rt;
    tb::SoftwareRenderer renderer{rt, 1280, 720};
    tb::Camera* camera = nullptr;
    tb::Canvas* canvas = nullptr;
    tb::InputState& input = tb::Input::of(rt);
    tb::EventSystem& events = tb::EventSystem::of(rt);
};

}  // namespace tbtest

/*
 * Supplies the colour picker with three questions to ask about the "Main" scene: which screen box
 * to keep in view, which button boxes to keep clear and which bar to stay above. pickerLayout only
 * builds the callbacks; the measuring happens when one is called, so it reflects the scene at that
 * moment. They hold tb::Ref handles and test them first, so an object that has gone gives no box
 * instead of a crash. The Runtime is captured by plain reference and must outlive the returned
 * layout.
 */
#include "scenes/PickerLayout.h"

#include <algorithm>

#include "editor/CanvasController.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"

namespace scenes {

namespace {

// The screen box of the drawn (not transparent) part of every sprite shown under `holder`.
std::optional<tb::Rect> drawnBox(tb::Runtime& rt, tb::GameObject& holder) {
    tb::Camera* camera = tb::Camera::main(rt);
    if (!camera) return std::nullopt;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    const auto visit = [&](auto& self, tb::GameObject& o) -> void {
        // An inactive object ends the walk for its whole subtree, while one with a disabled or
        // missing renderer still has its children visited.
        if (!o.activeSelf()) return;
        if (auto* r = o.getComponent<tb::SpriteRenderer>(); r && r->enabled() && r->sprite()) {
            const tb::Sprite& s = *r->sprite();
            const float ppu = s.pixelsPerUnit();
            const tb::Vec2 lo = s.localMin(), hi = s.localMax();
            // The trim moves the edge in from the full sprite's corner: with lo.x -1, trimX 20,
            // 100 pixels per unit and a rect 100 wide, left is -0.8 and right 0.2.
            const float left = lo.x + s.trimX() / ppu, right = left + s.rect().w / ppu;
            const float top = hi.y - s.trimY() / ppu, bottom = top - s.rect().h / ppu;
            const tb::Mat4 m = o.worldMatrix();
            // All four corners are projected because rotation or a negative scale can make any of
            // them the outermost on screen.
            for (tb::Vec3 p : {tb::Vec3{left, bottom}, tb::Vec3{left, top}, tb::Vec3{right, bottom},
                               tb::Vec3{right, top}}) {
                const tb::Vec2 q =
                    camera->worldToScreen(m.transformPoint(p), rt.screen.width, rt.screen.height);
                x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
                y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
            }
        }
        for (tb::GameObject* c : o.children()) self(self, *c);
    };
    visit(visit, holder);
    // When nothing was drawn the limits are still inside out (x1 -1e30, x0 1e30), so this test
    // catches that as well as a box without area.
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return tb::Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

PickerLayout pickerLayout(MainSceneParts& parts) {
    tb::Runtime& rt = parts.rt;
    PickerLayout layout;
    layout.keepInView = [&rt, cc = tb::Ref<CanvasController>(&parts.cc)]() -> std::optional<tb::Rect> {
        if (!cc) return std::nullopt;
        // The first active holder decides the answer, even when nothing drawn is found under it.
        for (const auto& holder : cc->Chr)
            if (holder && holder->activeInHierarchy()) return drawnBox(rt, *holder);
        return std::nullopt;
    };
    // The buttons still in use while colouring: home, the picker's own button (which shows what
    // is being coloured), undo and redo. Looked up when the panel opens: some come later.
    layout.keepClear = [root = tb::Ref<tb::GameObject>(&parts.canvas)] {
        std::vector<tb::Rect> keep;
        if (!root) return keep;
        // These strings must match the object names in the scene; a button that is missing or
        // hidden is left out without a message.
        for (const char* name : {"Home", "pickerButon", "Undo", "Redo"})
            if (tb::GameObject* button = root->findDescendant(name); button && button->activeInHierarchy())
                keep.push_back(tb::RectTransform::of(*button).screenRect());
        return keep;
    };
    // Unlike the buttons, the bar is looked up once, here, so it must already exist under the
    // editor object when pickerLayout runs.
    layout.keepBelow = [bar = tb::Ref<tb::GameObject>(
                            parts.editor.findDescendant("CategoryBar"))]() -> std::optional<tb::Rect> {
        if (!bar || !bar->activeInHierarchy()) return std::nullopt;
        return tb::RectTransform::of(*bar).screenRect();
    };
    return layout;
}

}  // namespace scenes

/*
 * Checks how pointer drags reach behaviours and how rays find collision boxes in the scene. One
 * helper behaviour writes down the events it gets, another moves its object along with the
 * pointer, and the tests compare the log or the positions with the path of the pointer. The ray
 * tests use a camera with 100 pixels to the world unit, so screen points, box edges and distances
 * can be worked out by hand. Bounds and fitting a box to a sprite are tested last, without the
 * interface fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Physics.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiQuery.h"

using namespace tb;
using namespace tbtest;

namespace {

// Writes down the drag events its object receives.
class DragRecorder : public Behaviour,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IPointerClickHandler {
  public:
    void onBeginDrag(PointerEventData& e) override { log.push_back("begin@" + at(e.position)); }
    void onDrag(PointerEventData& e) override { log.push_back("drag@" + at(e.position)); }
    void onEndDrag(PointerEventData& e) override { log.push_back("end@" + at(e.position)); }
    void onPointerClick(PointerEventData&) override { log.push_back("click"); }
    std::string_view typeName() const override { return "DragRecorder"; }
    // Fractions are cut off, so the logged text stays exact and easy to compare.
    static std::string at(Vec2 p) {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(UiTest, ADragDeliversBeginDragAndEndToABehaviourOnTheObject) {
    auto& img = imageAt("Thumb", {300, 300}, {100, 100}, rgb(255, 255, 255));
    auto& rec = img.gameObject().addComponent<DragRecorder>();
    struct Case {
        const char* what;
        std::vector<Vec2> moves;  // after a press at (300, 300); released at the last point
        Log expected;
    };
    // A drag begins only once the pointer is far enough from the press: 3 pixels away is still a
    // click, 10 is a drag. The move that crosses the limit gives both a begin and a drag, at its
    // own position and not at the press.
    const Case cases[] = {
        {"a drag to the right",
         {{302, 300}, {310, 300}, {450, 320}},
         {"begin@310,300", "drag@310,300", "drag@450,320", "end@450,320"}},
        {"under the threshold it is a click", {{302, 301}, {303, 300}}, {"click"}},
        // Press and release on the same element is a click, even with a drag of its own between.
        {"a drag that comes back",
         {{320, 300}, {300, 300}},
         {"begin@320,300", "drag@320,300", "drag@300,300", "click", "end@300,300"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.log.clear();
        press({300, 300});
        for (Vec2 m : c.moves) moveTo(m);
        release(c.moves.back());
        EXPECT_EQ(rec.log, c.expected);
    }
    // A disabled behaviour hears nothing.
    rec.log.clear();
    rec.setEnabled(false);
    drag({300, 300}, {400, 300});
    EXPECT_TRUE(rec.log.empty());
}

// Follows the pointer while dragged and goes back where it was at the end.
class Follower : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  public:
    // Kept from the start of the drag, because onEndDrag() has only this to put the object back.
    void onBeginDrag(PointerEventData&) override { start = gameObject().worldPosition(); }
    void onDrag(PointerEventData& e) override {
        // The pointer is in screen pixels and the object in world units, so the point is converted
        // first. If there is none, the object stays where it is for this event.
        if (auto p = ui::screenToCanvasWorld(gameObject(), e.position)) gameObject().setWorldPosition(*p);
        // Recorded after the move and in screen pixels, so it can be compared directly with the
        // pointer.
        seen.push_back(RectTransform::of(gameObject()).screenRect().center());
    }
    void onEndDrag(PointerEventData&) override { gameObject().setWorldPosition(start); }
    Vec3 start;
    std::vector<Vec2> seen;
};

TEST_F(UiTest, ADraggedWidgetCanFollowThePointerOnEitherKindOfCanvas) {
    auto& thumb = imageAt("Thumb", {300, 300}, {80, 80}, rgb(255, 255, 255));
    auto& f = thumb.gameObject().addComponent<Follower>();
    for (RenderMode mode : {RenderMode::ScreenSpaceOverlay, RenderMode::ScreenSpaceCamera}) {
        canvas->setRenderMode(mode);
        ASSERT_TRUE(renderer.resize(mode == RenderMode::ScreenSpaceOverlay ? 1280 : 640, 360));
        frame();
        // Measured again for each mode, after the resize and a frame, since both can shift the
        // widget on screen.
        const Vec2 at = thumb.rectTransform().screenRect().center();
        f.seen.clear();
        drag(at, at + Vec2{100, 40}, 2);
        // A drag in two steps gives two onDrag() calls, hence two recorded centres.
        ASSERT_EQ(f.seen.size(), 2u);
        EXPECT_NEAR(f.seen.back().x, at.x + 100, 0.01f);
        EXPECT_NEAR(f.seen.back().y, at.y + 40, 0.01f);
        // Back at its start, which shows that onEndDrag() ran.
        EXPECT_NEAR(thumb.rectTransform().screenRect().center().x, at.x, 0.01f);
    }
}

TEST_F(UiTest, WorldObjectsWithCollisionBoxesTakeThePointerWhereNoInterfaceIs) {
    auto& thing = rt.createObject("Thing");
    thing.setLocalPosition({-2, 1, 0});  // screen (440, 260)
    thing.addComponent<BoxCollider>();
    auto& rec = thing.addComponent<DragRecorder>();
    // Four steps of 25 pixels: 465, 490, 515 and 540. The first is already past the drag limit, so
    // the begin is at 465 too.
    drag({440, 260}, {540, 260}, 4);
    EXPECT_EQ(rec.log, (Log{"begin@465,260", "drag@465,260", "drag@490,260", "drag@515,260", "drag@540,260",
                            "end@540,260"}));
    const PointerTarget t = events.raycastTopmost({440, 260});
    EXPECT_EQ(t.hit, &thing);
    EXPECT_EQ(t.handler, &thing);
    EXPECT_TRUE(t.inWorld);

    // An interface element over it takes the press instead.
    imageAt("Cover", {440, 260}, {50, 50}, rgb(9, 9, 9));
    rec.log.clear();
    drag({440, 260}, {540, 260});
    EXPECT_TRUE(rec.log.empty());
    EXPECT_FALSE(events.raycastTopmost({440, 260}).inWorld);
}

TEST_F(UiTest, ARayFromTheCameraHitsCollisionBoxes) {
    // Camera at z = -10, 100 px per unit. A unit box at (1, 0.5, 0) is at screen (740, 310).
    auto& box = rt.createObject("Box");
    box.setLocalPosition({1, 0.5f, 0});
    auto& collider = box.addComponent<BoxCollider>();
    struct Case {
        const char* what;
        Vec2 screen;
        float maxDistance;
        bool hit;
    };
    // The box covers x from 0.5 to 1.5 and y from 0 to 1, on screen 690 to 790 and 260 to 360. So
    // (692, 358) is 2 pixels inside and 688 is 2 outside. Its near face at z = -0.5 is 9.5 from
    // the camera, beyond a limit of 9.
    const Case cases[] = {
        {"the centre", {740, 310}, 100, true},    {"near a corner", {692, 358}, 100, true},
        {"just outside", {688, 310}, 100, false}, {"too far away", {740, 310}, 9, false},
        {"no limit", {740, 310}, 1e30f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = physics::raycastFromScreen(rt, c.screen, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.hit);
        // The expected misses end here, as there is no hit to look into.
        if (!hit) continue;
        EXPECT_EQ(hit->gameObject, &box);
        EXPECT_EQ(hit->collider, &collider);
        EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);  // to the box's near face
        EXPECT_NEAR(hit->point.z, -0.5f, 1e-4f);
        EXPECT_NEAR(hit->bounds.min.x, 0.5f, 1e-4f);
        EXPECT_NEAR(hit->bounds.max.y, 1.0f, 1e-4f);
        EXPECT_NEAR(hit->bounds.size().z, 1.0f, 1e-4f);
    }

    // Scale, offset and the nearest of two; hidden objects and disabled boxes are not hit.
    box.setLocalScale({2, 2, 2});
    // The offset is in the box's local units, so scale 2 makes it 0.5: the centre moves to x = 1.5
    // and the half width is 1, giving 0.5 to 2.5.
    collider.center = {0.25f, 0, 0};
    const Bounds b = collider.bounds();
    EXPECT_NEAR(b.min.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.max.x, 2.5f, 1e-4f);
    EXPECT_NEAR(b.min.z, -1.0f, 1e-4f);
    auto& front = rt.createObject("Front");
    front.setLocalPosition({1, 0.5f, -3});
    front.addComponent<BoxCollider>();
    // The front box's near face is at z = -3.5 and the scaled box's at -1, so the ray meets the
    // front one first.
    EXPECT_EQ(physics::raycastFromScreen(rt, {740, 310})->gameObject, &front);
    const auto all = physics::raycastAll(rt, physics::screenPointToRay(rt, {740, 310}));
    ASSERT_EQ(all.size(), 2u);
    // Hits come nearest first, so the box behind is second.
    EXPECT_EQ(all[1].gameObject, &box);
    front.setActive(false);
    EXPECT_EQ(physics::raycastFromScreen(rt, {740, 310})->gameObject, &box);
    // With the front object hidden and this box disabled nothing is left to hit, though its object
    // is still active.
    collider.setEnabled(false);
    EXPECT_FALSE(physics::raycastFromScreen(rt, {740, 310}).has_value());

    // From the other side the ray still runs towards the scene.
    collider.setEnabled(true);
    camera->gameObject().setLocalPosition({0, 0, 10});
    const auto behind = physics::raycastFromScreen(rt, {740, 310});
    ASSERT_TRUE(behind.has_value());
    // The box is still at scale 2, so the face towards the camera is now at z = 1, and 10 - 1 = 9.
    EXPECT_NEAR(behind->distance, 9.0f, 1e-4f);
}

TEST(BoundsTest, ClosestPointAndFittingToASprite) {
    const Bounds b{{0, 0, 0}, {2, 1, 1}};
    // Each axis is clamped by itself: 5 comes down to 2, 0.5 is in range and -3 comes up to 0.
    EXPECT_EQ(b.closestPoint({5, 0.5f, -3}), (Vec3{2, 0.5f, 0}));
    EXPECT_EQ(b.closestPoint({1, 0.5f, 0.5f}), (Vec3{1, 0.5f, 0.5f}));
    // The faces belong to the box, so its far corner counts as inside.
    EXPECT_TRUE(b.contains({2, 1, 1}));
    EXPECT_FALSE(b.contains({2.01f, 1, 1}));

    Runtime rt;
    auto& o = rt.createObject("Sprite");
    auto& box = o.addComponent<BoxCollider>();
    // With no sprite to measure, fitting fails and says so.
    EXPECT_FALSE(box.fitToSprite());
    auto& sr = o.addComponent<SpriteRenderer>();
    sr.setSprite(Sprite::create(Texture::fromImage(Image(300, 100, Rgba8{1, 1, 1, 255})), {0, 0}, 100));
    EXPECT_TRUE(box.fitToSprite());
    // 300 by 100 pixels at 100 to the unit make 3 by 1, with a depth of 1. The pivot is at the
    // sprite's corner, so the centre lies half the size away from the object, at (1.5, 0.5).
    EXPECT_EQ(box.size, (Vec3{3, 1, 1}));
    EXPECT_EQ(box.center, (Vec3{1.5f, 0.5f, 0}));
}

}  // namespace

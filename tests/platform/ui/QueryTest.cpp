/*
 * Checks the queries that turn names and screen points into objects: path lookup, what a press at
 * a point would hit and which object would handle it, and the screen rect of a widget, sprite or
 * collider. The scenes hold deliberate duplicates, overlaps and inactive objects, because the
 * rules for choosing between candidates are what is being pinned down. Creation order matters in
 * them, both for which match comes first and for what lies on top.
 */
#include <gtest/gtest.h>

#include "platform/ui/Physics.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiQuery.h"

using namespace tb;
using namespace tbtest;

namespace {

TEST_F(UiTest, PathsFindObjectsAnywhereBelowTheOneBefore) {
    auto& bar1 = rectAt("Bar1_2", {200, 600}, {300, 100}).gameObject();
    auto& view = rectAt("View", {0, 0}, {300, 100}, &bar1).gameObject();
    auto& item = imageAt("Item40", {0, 0}, {50, 50}, rgb(1, 1, 1), &view).gameObject();
    auto& bar2 = rectAt("Bar2_2", {200, 400}, {300, 100}).gameObject();
    auto& other = imageAt("Item40", {0, 0}, {50, 50}, rgb(1, 1, 1), &bar2).gameObject();
    auto& hidden = rectAt("Popup", {640, 360}, {10, 10}).gameObject();
    hidden.setActive(false);
    // Active itself but under an inactive parent, and created before the visible twin. A search
    // that took the first match, or looked only at the object's own flag, would wrongly return
    // this one for "Twin".
    auto& hiddenTwin = rectAt("Twin", {0, 0}, {10, 10}, &hidden).gameObject();
    auto& shownTwin = rectAt("Twin", {640, 100}, {10, 10}).gameObject();

    struct Case {
        const char* path;
        GameObject* expected;
    };
    // A segment may skip levels, so "Bar1_2/Item40" reaches through View. An empty path or a
    // trailing slash gives null and does not fall back to the part that did match.
    const Case cases[] = {
        {"Bar1_2/Item40", &item},
        {"Bar2_2/Item40", &other},
        {"Bar1_2/View/Item40", &item},
        {"Item40", &item},     // the first in the scene
        {"Popup", &hidden},    // inactive objects are found when nothing active matches
        {"Twin", &shownTwin},  // an active one first
        {"Popup/Twin", &hiddenTwin},
        {"Bar2_2/View", nullptr},
        {"Nobody", nullptr},
        {"", nullptr},
        {"Bar1_2/", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::findPath(rt, c.path), c.expected) << c.path;
    EXPECT_EQ(ui::findComponent<UiImage>(rt, "Bar1_2/Item40"), item.getComponent<UiImage>());
    // The path does match here; the result is null because the object found has no Button.
    EXPECT_EQ(ui::findComponent<Button>(rt, "Bar1_2/Item40"), nullptr);
}

TEST_F(UiTest, WhatCoversAPointAndWhetherAPressReachesATarget) {
    auto& play = imageAt("Play", {300, 300}, {200, 80}, rgb(200, 200, 200));
    play.gameObject().addComponent<Button>();
    auto& label = rectAt("Label", {0, 0}, {150, 40}, &play.gameObject()).gameObject();
    label.addComponent<Text>().setText("Play");
    auto& icon = imageAt("Icon", {-80, 0}, {20, 20}, rgb(255, 255, 255), &play.gameObject());

    PointerTarget t;
    EXPECT_TRUE(events.reaches(play.gameObject(), {300, 300}, &t));
    EXPECT_EQ(t.hit, &play.gameObject());
    EXPECT_EQ(t.handler, &play.gameObject());
    EXPECT_TRUE(t.interactable);
    // A disabled button is still hit and still covers what is behind it; only the interactable
    // flag changes.
    play.gameObject().getComponent<Button>()->setInteractable(false);
    EXPECT_FALSE(events.raycastTopmost({300, 300}).interactable);
    play.gameObject().getComponent<Button>()->setInteractable(true);
    // A label or icon inside the button: the press lands on the button, which is what handles it.
    EXPECT_TRUE(events.reaches(label, {300, 300}));
    // The icon's centre is 80 left of the button's, at (220, 300). As an image it takes the hit
    // itself, and the handler is then found on its parent.
    EXPECT_TRUE(events.reaches(play.gameObject(), {220, 300}, &t));
    EXPECT_EQ(t.hit, &icon.gameObject());
    EXPECT_EQ(t.handler, &play.gameObject());

    // A panel opened over it covers it, and says so.
    auto& panel = imageAt("ShopPanel", {400, 300}, {200, 200}, rgb(50, 50, 50));
    EXPECT_FALSE(events.reaches(play.gameObject(), {350, 300}, &t));
    EXPECT_EQ(t.hit, &panel.gameObject());
    EXPECT_EQ(t.handler, nullptr);
    EXPECT_FALSE(t.interactable);
    EXPECT_TRUE(events.reaches(play.gameObject(), {250, 300}));
    panel.setRaycastTarget(false);  // a picture that lets presses through
    EXPECT_TRUE(events.reaches(play.gameObject(), {350, 300}));

    // Hidden: nothing of it is there to press.
    play.gameObject().setActive(false);
    // t still holds the panel from the earlier call, so this also shows that a miss clears it.
    EXPECT_FALSE(events.reaches(play.gameObject(), {300, 300}, &t));
    EXPECT_EQ(t.hit, nullptr);
}

TEST_F(UiTest, ScreenRectsOfWidgetsSpritesAndBoxes) {
    auto& w = rectAt("Widget", {100, 50}, {40, 20});
    auto& s = rt.createObject("Sprite");
    s.setLocalPosition({1, 1, 0});
    s.addComponent<SpriteRenderer>().setSprite(solidSprite(100, 50, rgb(1, 1, 1)));
    auto& b = rt.createObject("Box");
    b.setLocalPosition({-1, 0, 0});
    b.addComponent<BoxCollider>().size = {0.5f, 2, 1};
    auto& empty = rt.createObject("Empty");
    struct Case {
        GameObject* object;
        Rect expected;  // top-left x, y, size
    };
    // World units are 100 px with y up from the screen's centre. The sprite at (1, 1) is centred
    // on (740, 260), and less half of 100 x 50 that gives (690, 235). The box at (-1, 0) is
    // centred on (540, 360) and measures 50 x 200, which gives (515, 260); its depth plays no
    // part.
    const Case cases[] = {
        {&w.gameObject(), {80, 40, 40, 20}},
        {&s, {690, 235, 100, 50}},
        {&b, {515, 260, 50, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->name());
        const auto r = ui::screenRectOf(*c.object);
        ASSERT_TRUE(r.has_value());
        EXPECT_NEAR(r->x, c.expected.x, 0.01f);
        EXPECT_NEAR(r->y, c.expected.y, 0.01f);
        EXPECT_NEAR(r->width, c.expected.width, 0.01f);
        EXPECT_NEAR(r->height, c.expected.height, 0.01f);
    }
    EXPECT_FALSE(ui::screenRectOf(empty).has_value());

    // On a half-size screen the reference rect stays where the layout put it.
    ASSERT_TRUE(renderer.resize(640, 360));
    frame();
    const auto ref = ui::referenceRectOf(w.gameObject());
    ASSERT_TRUE(ref.has_value());
    EXPECT_NEAR(ref->x, 80, 0.01f);
    EXPECT_NEAR(ref->width, 40, 0.01f);
    EXPECT_NEAR(ui::screenRectOf(w.gameObject())->width, 20, 0.01f);
}

}  // namespace

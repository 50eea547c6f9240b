// The category bar, the item bars, thumbnails, the drawer and the interstitial pacing, driven on
// the real "Main" scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/PlusAnimation.h"
#include "editor/ResourceManager.h"
#include "editor/Thumbnails.h"
#include "kit/Catalogue.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiQuery.h"
#include "support/MainFixture.h"

namespace {

using tb::test::CallRecorder;
using tb::test::MainFixture;

using Rgba = std::array<std::uint8_t, 4>;

// Each test gets its own loaded scene. Entering the editor already chooses a category once, so
// tests that count choices must include that one.
struct CanvasControllerTest : testing::Test {
    MainFixture f;
    tb::GameObject* button(int i) { return f.cc->UIButtons[static_cast<std::size_t>(i)].get(); }
    void enterEditor(int character) {
        f.gm->StartNewGame(character);
        f.rt.step(0.2);
    }
};

TEST_F(CanvasControllerTest, StartUpResetsCountersAndPacing) {
    // "N_lock" and "Nlock" are two separate keys. hasKey() is checked as well as the value, so
    // that a key never written cannot pass as a stored zero.
    for (const char* key : {"Hlock", "Elock", "Mlock", "N_lock", "FL_lock", "Tlock", "Block", "Nlock",
                            "EBlock", "Slock", "SDlock"}) {
        EXPECT_TRUE(f.prefs.hasKey(key)) << key;
        EXPECT_EQ(f.prefs.getInt(key), 0) << key;
    }
    // The counter is static and outlives a scene, so a value left by an earlier test would carry
    // over if start-up did not put it back to 1.
    EXPECT_EQ(CanvasController::trackAd, 1);
    EXPECT_FALSE(f.cc->pressCount);
    EXPECT_EQ(f.cc->GameManager.get(), f.gm->gameObject().runtime().findWithTag("GameManager"));
    EXPECT_EQ(f.cc->can->renderMode(), tb::RenderMode::ScreenSpaceOverlay);
    EXPECT_TRUE(f.cc->IsNet);  // the fixture's probe answers at once
    // Without the lock part the controller says so instead of failing.
    EXPECT_TRUE(f.log.contains("VideoAdCheck not scheduled"));
}

TEST_F(CanvasControllerTest, TallScreenShrinksTheFirstTwoHoldersWithinTheStage) {
    MainFixture tall;  // a fresh scene on a 1792-high screen
    // The height is set before the scene is loaded again, because the holders are sized while the
    // scene starts. The untouched fixture f supplies the usual sizes to compare with.
    tall.rt.screen.resolutionHeight = 1792;
    tall.rt.loadScene("Main");
    tall.rt.step(1.0 / 60);
    // The controller is looked up afresh, since the fixture's own cc was found before the reload.
    auto* cc = tall.rt.findWithTag("CanvasController")->getComponent<CanvasController>();
    for (int i = 0; i < 2; ++i) {
        const tb::Vec3 usual = f.cc->Chr[static_cast<std::size_t>(i)]->localScale();
        const tb::Vec3 s = cc->Chr[static_cast<std::size_t>(i)]->localScale();
        // A share of the usual size, not a value that would fill the screen with the character.
        EXPECT_FLOAT_EQ(s.x, usual.x * kTallScreenCharacterShare) << i;
        EXPECT_FLOAT_EQ(s.y, usual.y * kTallScreenCharacterShare) << i;
        EXPECT_LT(s.x, usual.x) << i;
    }
}

TEST_F(CanvasControllerTest, CategoryButtonsPerCharacter) {
    struct Case {
        int character;
        int buton;
        std::vector<int> hidden;  // of buttons 1..16
    };
    // Each character is tried with two choices, to show that the hidden set depends on the
    // character and not on the button pressed.
    const Case cases[] = {
        {1, 4, {15}},
        {1, 16, {15}},
        {2, 4, {13, 14, 15, 16}},
        {2, 12, {13, 14, 15, 16}},
    };
    for (const auto& c : cases) {
        enterEditor(c.character);
        f.cc->SelectedButton(c.buton);
        // Button 0 is left out of the check. For the others the match is exact, so a button hidden
        // by mistake fails as surely as one left showing.
        for (int i = 1; i < 17; ++i) {
            const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), i) != c.hidden.end();
            EXPECT_EQ(button(i)->activeSelf(), !hidden) << "character " << c.character << " button " << i;
        }
        EXPECT_EQ(f.cc->SelectButon, c.buton);
        EXPECT_EQ(f.tintOf(button(c.buton)), (Rgba{241, 255, 0, 255}));
        // The comparison button is 4, or 5 when 4 itself is chosen. Both are visible for either
        // character, and an unchosen button is white at alpha 100.
        EXPECT_EQ(f.tintOf(button(c.buton == 4 ? 5 : 4)), (Rgba{255, 255, 255, 100}));
    }
}

TEST_F(CanvasControllerTest, ChoosingACategoryShowsOnlyItsBarScrolledToTheStart) {
    enterEditor(1);
    auto* content = f.cc->ShowBar[2]->child(0)->child(0);
    // The bar is scrolled away first so that a reset can be seen. The odd height of 3 shows that
    // choosing the category resets x and leaves y as it was.
    content->setLocalPosition({-500, 3, 0});
    f.cc->SelectedButton(2);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(f.cc->ShowBar[static_cast<std::size_t>(i)]->activeSelf(), i == 2) << i;
    EXPECT_EQ(content->localPosition().x, 0);
    EXPECT_EQ(content->localPosition().y, 3);
    EXPECT_TRUE(f.log.contains("CurrentButton = 2"));
    EXPECT_TRUE(f.eventLogged("Tops_Selected"));

    // The male character's bars are a separate set.
    enterEditor(2);
    // Her bar 5 must stay off although the number is the same, so an index alone does not say
    // which bar is meant: the character picks the set.
    f.cc->SelectedButton(5);
    EXPECT_TRUE(f.cc->ShowBar1[5]->activeInHierarchy());
    EXPECT_FALSE(f.cc->ShowBar[5]->activeInHierarchy());
}

TEST_F(CanvasControllerTest, PlusButtonAndSwapFollowTheCategory) {
    enterEditor(1);
    tb::GameObject* holder = f.cc->plusbutton->parent();
    auto* animation = holder->getComponent<PlusAnimation>();
    struct Case {
        int buton;
        bool animated;
        bool shrunk;
        bool swap;
        bool colourControls;
        const char* event;
    };
    // The rows cover the three outcomes for the holder: shrunk to 0.55, pulsing, or left alone.
    // Button 6 is the one that neither shrinks nor pulses.
    const Case cases[] = {
        {0, false, true, false, true, "BodyColor_Selected"},
        {1, false, true, true, false, "Bottoms_Selected"},
        {2, false, true, true, false, "Tops_Selected"},
        {6, false, false, false, false, "BackGrounds_Selected"},
        {11, true, false, false, false, "Scarf_Selected"},
        {16, true, false, false, false, "FullCloths_Selected"},
        {10, false, true, false, false, "Shades_Selected"},
    };
    for (const auto& c : cases) {
        // Back to full size before each choice; otherwise the 0.55 left by one row could satisfy
        // the next without being set again.
        holder->setLocalScale({1, 1, 1});
        f.cc->SelectedButton(c.buton);
        EXPECT_EQ(animation->enabled(), c.animated) << c.buton;
        if (c.shrunk) {
            EXPECT_FLOAT_EQ(holder->localScale().x, 0.55f) << c.buton;
        } else if (!c.animated) {
            // A pulsing holder is skipped here because its scale changes with time, so for buttons
            // 11 and 16 the enabled animation is the check.
            EXPECT_FLOAT_EQ(holder->localScale().x, 1) << c.buton;
        }
        EXPECT_EQ(f.cc->wsip->activeSelf(), c.swap) << c.buton;
        EXPECT_EQ(f.cc->colorPalet[0]->activeSelf(), c.colourControls) << c.buton;
        EXPECT_EQ(f.cc->colorPalet[1]->activeSelf(), c.colourControls) << c.buton;
        EXPECT_TRUE(f.eventLogged(c.event)) << c.event;
    }
}

// The decorative categories pulse the plus button; leaving them mid-pulse for the background
// (which keeps the holder's scale) must not leave it grown, or the pulses add up over the caption.
TEST_F(CanvasControllerTest, ThePlusButtonPulsesAndComesBackToItsSize) {
    enterEditor(1);
    tb::GameObject* holder = f.cc->plusbutton->parent();
    // The resting size is read from the scene after entering the editor, so the test holds
    // whatever scale the body category leaves behind.
    const float rest = holder->localScale().x;
    float largest = rest;
    for (int round = 0; round < 6; ++round) {
        f.cc->SelectedButton(11);
        for (int i = 0; i < 20; ++i) {
            // Twenty steps of 0.015 s make 0.3 s of pulsing per round, sampled finely enough to
            // catch the holder while it is grown.
            f.rt.step(0.3 / 20);
            largest = std::max(largest, holder->localScale().x);
        }
        f.cc->SelectedButton(6);
        // Checked in each of the six rounds, since a small leftover from one pulse would build up
        // from round to round.
        EXPECT_FLOAT_EQ(holder->localScale().x, rest) << round;
    }
    // Without this the test would also pass if the animation never ran and the scale simply stayed
    // at rest.
    EXPECT_GT(largest, rest * 1.03f);  // it did pulse
}

TEST_F(CanvasControllerTest, EveryFifthChoiceChecksThePacingTimer) {
    enterEditor(1);  // StartNewGame chooses the body category: that is choice one
    EXPECT_EQ(CanvasController::trackAd, 2);
    // The second argument is the frame rate: 4 per second gives frames of 0.25 s, so 61 s takes
    // 244 of them.
    f.rt.advance(61, 4);  // long waits in coarse frames: the timer only sums frame times
    ASSERT_GE(CanvasController::AdTimeStamp, CanvasController::TimeInAdShowing);
    // The counter goes from 2 to 5 here, and the time is already long enough. Nothing may be asked
    // for yet, because the timer is looked at on the fifth choice alone.
    for (int i = 0; i < 3; ++i) f.cc->SelectedButton(2);
    EXPECT_EQ(f.delayedAd->count("Show_Ad_In_Few_Seconds"), 0);
    f.cc->SelectedButton(2);  // the fifth since start
    EXPECT_EQ(f.delayedAd->count("Show_Ad_In_Few_Seconds"), 1);
    EXPECT_TRUE(f.log.contains("Showing_Ad"));
    // A request clears both halves of the pacing, so the next one needs another five choices and
    // another full wait.
    EXPECT_EQ(CanvasController::AdTimeStamp, 0);
    EXPECT_EQ(CanvasController::trackAd, 1);

    // Five more with too little editing behind them: nothing, and the count starts again.
    f.rt.advance(10, 4);
    // These five take the counter from 1 round to 1 again, which shows the count restarts even
    // when the time was too short.
    for (int i = 0; i < 5; ++i) f.cc->SelectedButton(3);
    EXPECT_EQ(f.delayedAd->count("Show_Ad_In_Few_Seconds"), 1);
    EXPECT_EQ(CanvasController::trackAd, 1);
    // The refused request leaves the timer running on. Clearing it here would make a player who
    // switches categories often wait for ever. The bound of 9 leaves room for frame rounding
    // around 10 s.
    EXPECT_GT(CanvasController::AdTimeStamp, 9);
}

TEST_F(CanvasControllerTest, PacingTimerRunsOnlyInEditModeAndStopsAtTheLimit) {
    // Well over a minute passes before the editor is entered, yet none of it may count towards an
    // ad.
    f.rt.advance(90, 4);  // long waits in coarse frames: the timer only sums frame times
    EXPECT_EQ(CanvasController::AdTimeStamp, 0);
    enterEditor(2);
    f.rt.advance(30, 4);
    EXPECT_NEAR(CanvasController::AdTimeStamp, 30, 0.5);
    f.rt.advance(100, 4);
    // It stops at the first frame that reaches the limit.
    EXPECT_GE(CanvasController::AdTimeStamp, CanvasController::TimeInAdShowing);
    // The sum is tested against the limit once per frame, so it can overshoot by at most one frame
    // of 0.25 s.
    EXPECT_LE(CanvasController::AdTimeStamp, CanvasController::TimeInAdShowing + 0.25f);
    f.cc->Exit_Edit_Mode();
    EXPECT_EQ(CanvasController::AdTimeStamp, 0);
    // The recorder stands in for the ad object and counts calls by name, so leaving the editor
    // must have sent it this message exactly once.
    EXPECT_EQ(f.delayedAd->count("Quit_Coorutine"), 1);
    EXPECT_TRUE(f.log.containsError("ExitEdit_Mode"));
}

TEST_F(CanvasControllerTest, TappingAThumbnailWearsTheItemAndMovesTheRing) {
    enterEditor(1);
    f.cc->SelectedButton(4);
    auto* thumb = f.cc->ShowBar[4]->findDescendant("Item3");
    ASSERT_NE(thumb, nullptr);
    thumb->getComponent<ActiveSelectionImage>()->click();
    EXPECT_TRUE(f.log.contains("Item3 Was Clicked."));
    // The tap passes through three stages: the number chosen, the number kept for the current
    // category, and the scene object switched on. Checking each tells which link broke.
    EXPECT_EQ(f.gm->OptionNum, 3);
    EXPECT_EQ(f.gm->OptionNumHairs, 3);
    EXPECT_TRUE(f.gm->HairsChar1[3]->activeSelf());
    auto* ring = f.find("SelectionRing");
    // The ring is moved by making it a child of the tapped thumbnail. Its local position and scale
    // must be set again after that, or it would sit off centre or at the wrong size.
    EXPECT_EQ(ring->parent(), thumb);
    EXPECT_EQ(ring->localPosition(), (tb::Vec3{0, 0, 0}));
    EXPECT_EQ(ring->localScale(), (tb::Vec3{0.4f, 0.4f, 0.4f}));
}

TEST_F(CanvasControllerTest, ButtonThumbnailSelectsItsNumber) {
    enterEditor(1);
    f.cc->SelectedButton(2);
    auto& thumb = f.cc->ShowBar[2]->findDescendant("Item5")->addComponent<SelectionImage>();
    // The method is called by name with its number, the way a button wired up in the scene reaches
    // it.
    thumb.call("OnClickButton", 5);
    EXPECT_EQ(f.gm->OptionNumShirt, 5);
}

TEST_F(CanvasControllerTest, DragMustEndMoreThan125ToTheRight) {
    enterEditor(1);
    f.cc->SelectedButton(2);
    auto* thumb = f.cc->ShowBar[2]->findDescendant("Item7");
    auto& drag = thumb->addComponent<MoveSelection>();
    drag.myNumber = 7;
    f.rt.step(1.0 / 60);  // its start finds the editor
    struct Case {
        float dx, dy;
        bool selects;
    };
    // The limit is strict and counts movement to the right alone: exactly 125 fails, 300 to the
    // left fails, and 200 of height does not make up for 40 across. The last row passes with half
    // a unit to spare.
    const Case cases[] = {{125, 0, false}, {-300, 0, false}, {40, 200, false}, {125.5f, -30, true}};
    for (const auto& c : cases) {
        // No item has the number -1, so a shirt chosen by an earlier row cannot be taken for the
        // result of this one.
        f.gm->OptionNumShirt = -1;
        const tb::Vec3 start = thumb->worldPosition();
        drag.beginDrag();
        // The drag goes through a halfway point, so the decision has to come from where it ends
        // and not from a single jump.
        drag.dragTo({start.x + c.dx / 2, start.y, start.z});
        drag.dragTo({start.x + c.dx, start.y + c.dy, start.z});
        drag.endDrag();
        EXPECT_EQ(f.gm->OptionNumShirt, c.selects ? 7 : -1) << c.dx;
        // The thumbnail returns whether or not the item was chosen, which also lets the next row
        // start from the same place.
        EXPECT_NEAR(thumb->worldPosition().x, start.x, 1e-3) << c.dx;
        EXPECT_NEAR(thumb->worldPosition().y, start.y, 1e-3) << c.dx;
    }
}

TEST_F(CanvasControllerTest, CharacterButtonsArrangeTheBar) {
    struct Case {
        int chr1;
        int character;
        std::vector<int> shown, hidden;
    };
    // The argument is not the character number: 1 gives 1, but 3 gives 2 and 2 gives 3. Mixing up
    // the two would switch on the wrong holder.
    const Case cases[] = {
        {1, 1, {1, 2}, {0, 3, 10, 11, 12, 13}},
        {3, 2, {1, 2}, {0, 3, 10, 11, 12, 13}},
        {2, 3, {11, 12}, {0, 1, 2, 3, 10, 13, 14, 15}},
    };
    for (const auto& c : cases) {
        // All buttons are switched on first, so one found hidden was hidden by this call and not
        // by the row before.
        for (auto& b : f.cc->UIButtons) b->setActive(true);
        f.cc->CharacterButtonActive(c.chr1);
        EXPECT_EQ(f.cc->character, c.character);
        for (int i : c.shown) EXPECT_TRUE(button(i)->activeSelf()) << c.chr1 << ": " << i;
        for (int i : c.hidden) EXPECT_FALSE(button(i)->activeSelf()) << c.chr1 << ": " << i;
        // Characters count from 1 and these lists from 0. Argument 2 gives character 3, so index 2
        // alone may be active in both lists.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(f.cc->CharItems[static_cast<std::size_t>(i)]->activeSelf(), i == c.character - 1);
            EXPECT_EQ(f.cc->Chr[static_cast<std::size_t>(i)]->activeSelf(), i == c.character - 1);
        }
    }
}

TEST_F(CanvasControllerTest, PlusButtonOpensAndClosesTheDrawer) {
    enterEditor(1);
    const float z0 = f.cc->plusbutton->localEulerAngles().z;
    f.press("plusbutton");
    EXPECT_TRUE(f.cc->pressCount);
    EXPECT_TRUE(f.cc->drawobjects->activeSelf());
    EXPECT_FALSE(f.cc->plusbutton2->activeSelf());
    // Each press adds 45 degrees, on closing as well as on opening. After two presses the button
    // stands at 90, not back at its first angle.
    EXPECT_FLOAT_EQ(f.cc->plusbutton->localEulerAngles().z, z0 + 45);
    f.press("plusbutton");
    EXPECT_FALSE(f.cc->pressCount);
    EXPECT_FALSE(f.cc->drawobjects->activeSelf());
    EXPECT_TRUE(f.cc->plusbutton2->activeSelf());
    EXPECT_FLOAT_EQ(f.cc->plusbutton->localEulerAngles().z, z0 + 90);
}

TEST_F(CanvasControllerTest, DisplayProfileSpritesLoadOnce) {
    tb::SpriteLibrary library(f.rt);
    auto sprite = [](const char* name) {
        return tb::Sprite::create(tb::Texture::create(2, 2), {0.5f, 0.5f}, 100.0f, name);
    };
    library.registerFolder("iPhone", {sprite("p0"), sprite("p1"), sprite("p2")});
    library.registerFolder("iPad", {sprite("t0"), sprite("t1"), sprite("t2")});

    struct Case {
        int profile;
        const char* line;
        const char* first;
    };
    for (const Case& c : {Case{1, "LoadingForm_iPhone", "p0"}, Case{0, "LoadingForm_iPad", "t0"}}) {
        tb::GameObject& o = f.rt.createObject("Resources");
        auto& rm = o.addComponent<ResourceManager>();
        tb::GameObject& a = f.rt.createObject("A");
        auto& img = a.addComponent<tb::UiImage>();
        // One object goes into both lists, so the name of the sprite it receives tells which of
        // the two folders was used.
        rm.iPhone.push_back(&a);
        rm.iPad.push_back(&a);
        // The lambda holds a reference to the loop's case, which is enough because the manager is
        // not asked to load after this round.
        rm._ResolutionChecking = [&c] { return c.profile; };
        f.log.clear();
        rm.Load_Resources();
        EXPECT_TRUE(f.log.contains(c.line));
        ASSERT_EQ(rm.Resource_Images.size(), 3u);
        EXPECT_EQ(img.sprite()->name(), c.first);
        // Loading again changes nothing, even when the profile changed meanwhile.
        rm._ResolutionChecking = [&c] { return 1 - c.profile; };
        // The picture is emptied before the second load; if the sprites were handed out again it
        // would not stay null.
        img.setSprite(nullptr);
        rm.Load_Resources();
        EXPECT_EQ(rm.Resource_Images.size(), 3u);
        EXPECT_EQ(img.sprite(), nullptr);
        // The shared prefix matches the line of either profile, so a second load under the swapped
        // profile would raise the count to 2.
        EXPECT_EQ(f.log.count("LoadingForm_"), 1);
    }
}

}  // namespace

namespace {

// The same thumbnail behaviours under a real pointer, through the event system.
TEST(ThumbnailPointerTest, TapAndDragAsAPlayerDoes) {
    MainFixture f;
    tb::SoftwareRenderer renderer{f.rt, 1280, 720};
    f.rt.advance(3.1, 10);  // the loading cover lifts
    f.gm->StartNewGame(1);
    f.rt.advance(0.2);
    f.gm->DeactivateTot();
    f.cc->SelectedButton(2);
    f.rt.step(1.0 / 60);
    auto& input = tb::Input::of(f.rt);
    // The rectangle is worked out at each call, so a thumbnail that has moved is still hit in its
    // middle. The object must have a screen rectangle, as the result is used unchecked.
    auto centre = [&](tb::GameObject* o) {
        auto r = tb::ui::screenRectOf(*o);
        return tb::Vec2{r->x + r->width / 2, r->y + r->height / 2};
    };

    tb::GameObject* tapped = f.cc->ShowBar[2]->findDescendant("Item3");
    input.feedTap(centre(tapped));
    f.rt.step(1.0 / 60);
    EXPECT_EQ(f.gm->OptionNumShirt, 3);

    // A touch (or a mouse that jumped) lands with no hover before it: the move, the press and
    // the release all arrive in one frame.
    input.feedPointerMove({5, 5});
    f.rt.step(1.0 / 60);
    tapped = f.cc->ShowBar[2]->findDescendant("Item1");
    input.feedPointerMove(centre(tapped));
    input.feedTap(centre(tapped));
    f.rt.step(1.0 / 60);
    EXPECT_EQ(f.gm->OptionNumShirt, 1);

    tb::GameObject* dragged = f.cc->ShowBar[2]->findDescendant("Item2");
    auto& drag = dragged->addComponent<MoveSelection>();
    drag.myNumber = 2;
    f.rt.step(1.0 / 60);
    // One distance lies on each side of the 125 limit. The short drag runs first, so shirt 1 from
    // the tap before is still worn and shows that nothing was chosen.
    for (float distance : {100.0f, 200.0f}) {
        const tb::Vec2 from = centre(dragged);
        input.feedPointerDown(from);
        f.rt.step(1.0 / 60);
        for (int i = 1; i <= 8; ++i) {
            // Eight moves with a frame after each, as a hand would do it: steps of 12.5 pixels for
            // the short drag and 25 for the long one.
            input.feedPointerMove({from.x + distance * static_cast<float>(i) / 8, from.y});
            f.rt.step(1.0 / 60);
        }
        input.feedPointerUp({from.x + distance, from.y});
        f.rt.step(1.0 / 60);
        EXPECT_EQ(f.gm->OptionNumShirt, distance > 125 ? 2 : 1) << distance;
        EXPECT_NEAR(centre(dragged).x, from.x, 0.5) << distance;
    }
}

}  // namespace

TEST_F(CanvasControllerTest, TheBarMarksExactlyWhatIsWorn) {
    enterEditor(1);
    f.cc->SelectedButton(kit::Hair);
    tb::GameObject* bar = f.cc->ShowBar[kit::Hair].get();
    ASSERT_NE(bar, nullptr);
    tb::GameObject* item2 = bar->findDescendant("Item2");
    ASSERT_NE(item2, nullptr);
    item2->getComponent<ActiveSelectionImage>()->click();
    // The thumbnail's circle is the shared ring. The pointer is kept because later steps follow
    // this one object from parent to parent.
    tb::GameObject* ring = item2->getComponent<ActiveSelectionImage>()->circle.get();
    ASSERT_EQ(ring->parent(), item2);

    // Another category and back: still on what she wears.
    f.cc->SelectedButton(kit::Tops);
    f.cc->SelectedButton(kit::Hair);
    EXPECT_EQ(ring->parent(), item2);
    EXPECT_FLOAT_EQ(ring->localPosition().x, 0);

    // A new character wears nothing: no thumbnail is marked.
    f.gm->call("ResetValue");
    enterEditor(1);
    f.cc->SelectedButton(kit::Hair);
    // Either way of unmarking counts: the ring may hang under something else, or stay under Item2
    // but be parked far to the left, out of sight.
    EXPECT_TRUE(ring->parent() != item2 || ring->localPosition().x < -1000)
        << "a bald character shows no hair as worn";

    // Worn through the state rather than a tap (a reopened character): marked on arrival.
    f.gm->OptionNum = 5;
    f.gm->Replacement();
    f.cc->SelectedButton(kit::Tops);
    f.cc->SelectedButton(kit::Hair);
    EXPECT_EQ(ring->parent(), bar->findDescendant("Item5"));
}

TEST_F(CanvasControllerTest, BackgroundColourMarksShowOnlyWithAColourableBackground) {
    enterEditor(1);
    tb::GameObject* swatch = f.gm->BackColor[1].get();
    tb::GameObject* dot = f.gm->BackColor[2].get();
    ASSERT_TRUE(swatch && dot);
    EXPECT_FALSE(dot->activeSelf()) << "nothing worn, nothing to show";
    EXPECT_EQ(dot->parent(), f.cc->UIButtons[kit::Background].get()) << "inside the category's button";
    f.cc->SelectedButton(kit::Background);
    f.gm->OptionNum = 1;
    f.gm->Replacement();
    EXPECT_TRUE(swatch->activeSelf());
    EXPECT_TRUE(dot->activeSelf());
    // Taking the background off must hide the dot at once, without another category being chosen
    // first.
    f.gm->call("Removepatern", 0);
    EXPECT_FALSE(dot->activeSelf());
    // Worn again so that both marks are showing before the reset; otherwise the last two checks
    // could pass with nothing to clear.
    f.gm->OptionNum = 1;
    f.gm->Replacement();
    // Home and the other character: no square or dot left over from her background.
    f.gm->ResetValue();
    enterEditor(2);
    EXPECT_FALSE(swatch->activeSelf());
    EXPECT_FALSE(dot->activeSelf());
}

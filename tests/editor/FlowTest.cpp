// Moving between the screens of "Main": new character, tutorial, gallery, going home with and
// without unsaved changes, the finished-character step and the hand hint.
#include <gtest/gtest.h>

#include "editor/HandHint.h"
#include "editor/ResourceManager.h"
#include "kit/Catalogue.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/Selectable.h"
#include "support/MainFixture.h"

namespace {

using tb::test::CallRecorder;
using tb::test::MainFixture;

using Rgba = std::array<std::uint8_t, 4>;
// The tint of the Home button while the question about unsaved changes is up; Stay and Leave both
// bring back kOpaqueWhite.
constexpr Rgba kYellow{241, 255, 0, 255};
constexpr Rgba kOpaqueWhite{255, 255, 255, 255};

// A new fixture for each character, so the second round does not start from what the first left
// behind. Characters count from 1 and the arrays from 0, hence chr - 1.
TEST(FlowTest, NewCharacterOpensTheEditor) {
    for (int chr : {1, 2}) {
        MainFixture f;
        f.gm->StartNewGame(chr);
        EXPECT_TRUE(CanvasController::Is_in_EditMode);
        EXPECT_EQ(CanvasController::AdTimeStamp, 0);
        EXPECT_EQ(f.cc->character, chr);
        EXPECT_EQ(f.cc->SelectButon, 0);
        EXPECT_TRUE(f.cc->CharItems[static_cast<std::size_t>(chr - 1)]->activeSelf());
        EXPECT_TRUE(f.cc->Chr[static_cast<std::size_t>(chr - 1)]->activeSelf());
        EXPECT_TRUE(f.shown("MainButtons"));
        EXPECT_FALSE(f.gm->Gallery->activeSelf());
        EXPECT_TRUE(f.eventLogged(chr == 1 ? "Female_Selected" : "Male_Selected"));
        // Both characters start from the same body colour.
        EXPECT_EQ(f.gm->BaseColor, "229172154");
        // The home panel goes a tenth of a second later.
        EXPECT_TRUE(f.gm->MainPanel->activeSelf());
        // 0.15 s is past the 0.1 s delay with a few frames to spare.
        f.rt.advance(0.15);
        EXPECT_FALSE(f.gm->MainPanel->activeSelf());
        EXPECT_FALSE(f.cc->NetPanel->activeSelf());
        EXPECT_TRUE(f.shown(chr == 1 ? "Bar1_0" : "Bar2_0"));
    }
}

// The first run is remembered in the preferences under "Tator". The store belongs to the fixture,
// so both new characters must be made in the same one for the second to find the value.
TEST(FlowTest, TutorialOnlyOnTheFirstNewCharacterOfAnInstallation) {
    MainFixture f;
    f.gm->StartNewGame(2);
    f.rt.advance(0.15);
    EXPECT_TRUE(f.gm->Tatorial->activeSelf());
    EXPECT_EQ(f.prefs.getInt("Tator"), 1);
    EXPECT_TRUE(f.cc->ShowBar[0]->activeSelf());  // the female body bar, whichever character
    f.press("TatorialClose");
    EXPECT_FALSE(f.gm->Tatorial->activeSelf());
    EXPECT_TRUE(f.cc->colorPalet[0]->activeSelf());

    // Home and a second new character: no tutorial.
    f.gm->Home();
    f.gm->StartNewGame(1);
    f.rt.advance(0.15);
    EXPECT_FALSE(f.gm->Tatorial->activeSelf());
}

// Being offline does not block editing: the notice comes up and edit mode is entered all the same.
TEST(FlowTest, OfflineNewCharacterShowsTheNoticeAndStillOpensTheEditor) {
    MainFixture f({.online = false});
    EXPECT_FALSE(f.cc->IsNet);
    f.gm->StartNewGame(1);
    EXPECT_TRUE(f.cc->NetPanel->activeSelf());
    EXPECT_TRUE(f.log.contains("StartNewGame_NetPanel_Activate"));
    EXPECT_TRUE(CanvasController::Is_in_EditMode);
    // Retrying while still offline leaves the notice up; once a probe has answered it goes.
    f.press("NetRetry");
    EXPECT_TRUE(f.cc->NetPanel->activeSelf());
    // Set by hand in place of a network answer. The press that left the notice up a moment ago now
    // takes it down, with nothing else changed.
    f.cc->IsNet = true;
    f.press("NetRetry");
    EXPECT_FALSE(f.cc->NetPanel->activeSelf());
}

// Goes through both answers to the question. Pressing Home only opens the panel; edit mode lasts
// until Leave.
TEST(FlowTest, HomeAsksWhenThereAreUnsavedChanges) {
    MainFixture f;
    f.gm->StartNewGame(1);  // the body colour already counts as a change
    f.rt.advance(0.2);
    // Stops the test here if there is nothing unsaved, because Home would then skip the question
    // and the steps below would have no panel to answer.
    ASSERT_TRUE(ScreenShotTakeShared::checker);
    f.press("Home");
    EXPECT_TRUE(f.gm->panelHome->activeSelf());
    EXPECT_TRUE(f.log.contains("edit true"));
    EXPECT_EQ(f.tintOf(f.find("Home")), kYellow);
    EXPECT_TRUE(CanvasController::Is_in_EditMode);

    f.press("Stay");
    EXPECT_FALSE(f.gm->panelHome->activeSelf());
    EXPECT_EQ(f.tintOf(f.find("Home")), kOpaqueWhite);
    EXPECT_TRUE(CanvasController::Is_in_EditMode);

    // Leave, with the picker open and the gallery changed meanwhile.
    f.cc->SelectedButton(2);
    // Option 3 of category 2 is the shirt ShirtsChar1[3]. Leaving must take it off again, which
    // the -1 and the inactive item check at the end.
    f.gm->OptionNum = 3;
    f.gm->Replacement();
    f.gm->showColorPicker();
    // The picker has to be open at this point, or the 0 expected after Leave would prove nothing.
    ASSERT_EQ(f.gm->valuePicker, 1);
    // Asks for a gallery refresh on the way home. Leaving calls updateGaler once and clears the
    // flag, so the same change is not loaded again on a later return.
    f.gm->mainReLoad = true;
    f.press("Home");
    f.press("Leave");
    EXPECT_EQ(f.gm->valuePicker, 0);
    EXPECT_TRUE(f.gm->MainButtons->activeSelf());
    EXPECT_TRUE(f.gm->MainPanel->activeSelf());
    EXPECT_TRUE(f.gm->Gallery->activeSelf());
    EXPECT_FALSE(f.gm->panelHome->activeSelf());
    EXPECT_FALSE(CanvasController::Is_in_EditMode);
    EXPECT_EQ(f.bigGallery->count("updateGaler"), 1);
    EXPECT_FALSE(f.gm->mainReLoad);
    EXPECT_EQ(f.gm->OptionNumShirt, -1);
    EXPECT_FALSE(f.gm->ShirtsChar1[3]->activeSelf());
    EXPECT_EQ(f.tintOf(f.find("Home")), kOpaqueWhite);
}

// The other branch of Home: no question, one press ends edit mode, refreshes the gallery and hides
// the character holders.
TEST(FlowTest, HomeWithoutUnsavedChangesGoesStraightHome) {
    MainFixture f;
    f.gm->StartNewGame(2);
    f.rt.advance(0.2);
    // Must come after StartNewGame, which leaves the flag set.
    ScreenShotTakeShared::checker = false;  // as after a save
    f.gm->mainReLoad = true;
    f.press("Home");
    EXPECT_TRUE(f.log.contains("edit false"));
    // Logged on this path even though mainReLoad was set; the updateGaler count below is what
    // shows that the refresh took place.
    EXPECT_TRUE(f.log.contains("edit false not main reload"));
    EXPECT_EQ(f.bigGallery->count("updateGaler"), 1);
    EXPECT_FALSE(f.gm->panelHome->activeSelf());
    EXPECT_TRUE(f.gm->MainPanel->activeSelf());
    EXPECT_TRUE(f.gm->Gallery->activeSelf());
    EXPECT_FALSE(CanvasController::Is_in_EditMode);
    EXPECT_EQ(CanvasController::AdTimeStamp, 0);
    EXPECT_EQ(f.tintOf(f.find("Home")), kOpaqueWhite);
    for (auto& holder : f.cc->Chr) EXPECT_FALSE(holder->activeSelf());
}

// The gallery stays active through both presses. What changes is the home panel: it goes away to
// uncover the gallery and comes back on Back.
TEST(FlowTest, GalleryButtonAndBack) {
    MainFixture f;
    f.press("GalleryButton");
    EXPECT_TRUE(f.eventLogged("Show_Gallery"));
    EXPECT_TRUE(f.gm->Gallery->activeSelf());
    EXPECT_FALSE(f.gm->MainPanel->activeSelf());
    f.press("GalleryBack");
    EXPECT_TRUE(f.gm->MainPanel->activeSelf());
    EXPECT_TRUE(f.gm->Gallery->activeSelf());  // behind the home panel, as before
}

// Done puts the canvas in camera space and starts a five-second wait, after which the canvas
// returns to overlay and the first next button appears. Next and DoneBack are then tried from that
// state.
TEST(FlowTest, FinishedCharacterStep) {
    MainFixture f;
    f.gm->StartNewGame(1);
    f.rt.advance(0.2);
    f.press("plusbutton");
    f.press("Done");
    EXPECT_EQ(f.gm->can->renderMode(), tb::RenderMode::ScreenSpaceCamera);
    EXPECT_TRUE(f.gm->ShareButton->activeSelf());
    EXPECT_TRUE(f.gm->editButton->activeSelf());
    EXPECT_FALSE(f.gm->ManuPanel->activeSelf());
    EXPECT_FALSE(f.gm->DoneButtons[0]->activeSelf());
    EXPECT_TRUE(f.gm->DoneButtons[1]->activeSelf());
    // Brackets the wait: nothing yet at 4.9 s, finished by 5.1 s.
    f.rt.advance(4.9);
    EXPECT_FALSE(f.gm->NextButtons[0]->activeSelf());
    f.rt.advance(0.2);
    EXPECT_EQ(f.gm->can->renderMode(), tb::RenderMode::ScreenSpaceOverlay);
    EXPECT_TRUE(f.gm->NextButtons[0]->activeSelf());

    f.press("Next");
    EXPECT_FALSE(f.gm->NextButtons[0]->activeSelf());
    EXPECT_TRUE(f.gm->NextButtons[1]->activeSelf());
    EXPECT_FALSE(f.gm->ShareButton->activeSelf());

    f.press("DoneBack");
    EXPECT_TRUE(f.gm->ManuPanel->activeSelf());
    EXPECT_EQ(f.cc->SelectButon, 0);
    // Both buttons of each pair must be off, whichever of them was showing when the step was left.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(f.gm->DoneButtons[static_cast<std::size_t>(i)]->activeSelf());
        EXPECT_FALSE(f.gm->NextButtons[static_cast<std::size_t>(i)]->activeSelf());
    }
}

// Calling edit during the wait must also cancel what the wait would do at its end, or the next
// button would appear over the editor.
TEST(FlowTest, EditBeforeTheWaitEndsKeepsTheOverlay) {
    MainFixture f;
    f.gm->StartNewGame(1);
    f.rt.advance(0.2);
    f.gm->NextChar();
    // Edit mode is ended by hand first, so finding it on afterwards shows that edit turned it on.
    f.cc->Exit_Edit_Mode();
    f.rt.advance(2);
    f.gm->edit();
    EXPECT_TRUE(CanvasController::Is_in_EditMode);
    // 2 s have passed already, so this reaches 7 s, well beyond the end of the five-second wait.
    f.rt.advance(5);
    EXPECT_EQ(f.gm->can->renderMode(), tb::RenderMode::ScreenSpaceOverlay);
    EXPECT_FALSE(f.gm->NextButtons[0]->activeSelf());
    EXPECT_FALSE(f.gm->editButton->activeSelf());
}

// The hint is decided at checks five seconds apart. It appears between 4.9 s and 5.1 s and is gone
// by 8 s, before the next check is due.
TEST(FlowTest, HandHintAfterFiveQuietSeconds) {
    MainFixture f;
    auto* hint = f.gm->MainPanel->getComponent<MainPanel>();
    tb::GameObject* hand = hint->hand.get();
    f.rt.advance(4.9);
    EXPECT_FALSE(hand->activeSelf());
    f.rt.advance(0.2);
    EXPECT_TRUE(hand->activeSelf());
    f.rt.advance(2.9);
    EXPECT_FALSE(hand->activeSelf());

    // A touch during a period: that check shows nothing; the next quiet one does.
    f.rt.advance(1);  // 9 s
    tb::Input::of(f.rt).feedPointerDown({5, 5});
    // A frame has to run between down and up, so that the press is seen while the pointer is held.
    f.rt.step(1.0 / 60);
    tb::Input::of(f.rt).feedPointerUp({5, 5});
    f.rt.advance(1.5);  // past 10 s
    EXPECT_FALSE(hand->activeSelf());
    // The flag is already back to true after the check at 10 s, so one touch costs one showing and
    // the hint returns at 15 s.
    EXPECT_TRUE(hint->isHand);
    f.rt.advance(5);  // past 15 s
    EXPECT_TRUE(hand->activeSelf());
}

}  // namespace

namespace {
// A recorder takes the editor::Sharing role, so the test sees the call arrive without sharing
// anything.
TEST(FlowTest, ShareHandsTheCharacterToTheSharingBehaviour) {
    MainFixture f;
    auto& sharing = f.rt.createObject("Test").addComponent<tb::test::RoleRecorder<editor::Sharing>>(
        std::vector<std::string>{"ShareCharacter"});
    // The recorder joins a scene that is already running, so it gets one frame before Share is
    // called.
    f.rt.step(1.0 / 60);
    f.gm->Share();
    EXPECT_EQ(sharing.count("ShareCharacter"), 1);
}
}  // namespace

// SetBack comes 1 s into the five-second wait. The canvas must be in overlay at once, not when the
// wait would have ended.
TEST(FlowTest, BackBeforeTheNextButtonLeavesNothingOfTheStepBehind) {
    MainFixture f;
    f.gm->StartNewGame(1);
    f.rt.advance(0.2);
    f.gm->NextChar();
    f.rt.advance(1);
    f.gm->SetBack();
    EXPECT_TRUE(f.gm->ManuPanel->activeSelf());
    EXPECT_EQ(f.gm->can->renderMode(), tb::RenderMode::ScreenSpaceOverlay);
    for (auto* button : {f.gm->ShareButton.get(), f.gm->SaveButton.get(), f.gm->editButton.get()}) {
        // Ends the test on a missing button before the next line would dereference it.
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->activeSelf()) << button->name();
    }
    // The wait of the step that was left does not end in its next button over the editor.
    f.rt.advance(5);
    EXPECT_FALSE(f.gm->NextButtons[0]->activeSelf());
}

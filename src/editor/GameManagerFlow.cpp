// The editor's screens: starting a new character, the first-run tutorial, the gallery button,
// going home (with the question about unsaved changes) and the finished-character step.
#include "editor/CanvasController.h"
#include "editor/EditorLinks.h"
#include "editor/GameManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

using editor::show;

namespace {

// An index outside the list gives null instead of reading past it, so a screen can name a button
// slot that its list does not fill. Character 1 asks for slot 0; character 0 would ask for slot -1
// and get null.
tb::GameObject* at(const std::vector<tb::Ref<tb::GameObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

void setOverlay(tb::Ref<tb::Canvas>& can, bool overlay) {
    if (can)
        can->setRenderMode(overlay ? tb::RenderMode::ScreenSpaceOverlay : tb::RenderMode::ScreenSpaceCamera);
}

// The editor's home button turns yellow while leaving is being confirmed.
void tintHome(tb::Runtime& rt, bool asking) {
    editor::tint(rt.findByName("Home"),
                 asking ? editor::rgba(241, 255, 0, 255) : editor::rgba(255, 255, 255, 255));
}

}  // namespace

// invoke and cancelInvoke below use these same strings, for example "NextStageOpen", so a renamed
// operation has to be renamed in both places.
void GameManager::registerFlowOps() {
    ops_.addInt("StartNewGame", [this](int chr) { StartNewGame(chr); });
    ops_.add("checkerTotorial", [this] { checkerTotorial(); });
    ops_.add("DeactivateTot", [this] { DeactivateTot(); });
    ops_.add("PanelShowOff", [this] { PanelShowOff(); });
    ops_.add("ShowGallery", [this] { ShowGallery(); });
    ops_.add("HideGallery", [this] { HideGallery(); });
    ops_.add("HomePanelShow", [this] { HomePanelShow(); });
    ops_.add("Home", [this] { Home(); });
    ops_.add("HomePanelShowOff", [this] { HomePanelShowOff(); });
    ops_.add("NextChar", [this] { NextChar(); });
    ops_.add("NextStageOpen", [this] { NextStageOpen(); });
    ops_.add("startNextStage", [this] { startNextStage(); });
    ops_.add("edit", [this] { edit(); });
    ops_.add("SetBack", [this] { SetBack(); });
}

// The character number counts from 1 and the lists count from 0, hence chr - 1 below: character 1
// shows slot 0 of CharItems and Chr. Any number other than 1 takes the second branch for the event
// and the empty outfit.
void GameManager::StartNewGame(int chr) {
    CanvasController* cc = canvasController();
    if (!cc) {
        tb::Log::error("StartNewGame: no CanvasController in this scene");
        return;
    }
    cc->Entering_Edit_Mode();
    // Only x goes back to 0, which undoes a sideways shift of the buttons' parent; y and z keep
    // the values they have.
    if (auto* first = at(cc->UIButtons, 0); first && first->parent()) {
        tb::Vec3 p = first->parent()->localPosition();
        first->parent()->setLocalPosition({0, p.y, p.z});
    }
    // Without a connection the panel is shown, but the new character is still set up beneath it.
    if (!cc->IsNet) {
        tb::Log::info("StartNewGame_NetPanel_Activate");
        show(cc->NetPanel.get(), true);
    }
    if (chr == 1) {
        editor::logEvent(runtime(), "Female_Selected");
        Ini_Empty(1);
    } else {
        editor::logEvent(runtime(), "Male_Selected");
        Ini_Empty(2);
    }
    show(MainButtons.get(), true);
    if (pickerButon)
        if (auto* img = pickerButon->getComponent<tb::UiImage>()) img->setSprite(colorpicker);
    cc->character = chr;
    show(at(cc->CharItems, chr - 1), true);
    show(at(cc->Chr, chr - 1), true);
    cc->SelectedButton(0);
    sound("BackGround");
    sound("ButtonClickPlay");
    show(Gallery.get(), false);
    // Both calls wait a tenth of a second, so the main panel is still up while the rest of this
    // method sets the editor behind it.
    invoke("PanelShowOff", 0.1);
    invoke("checkerTotorial", 0.1);
    // This comes after Ini_Empty and SelectedButton, so anything they may have recorded is dropped
    // as well.
    clearHistory();  // a new character starts a visit with nothing to undo
}

// The stored value 1 means the tutorial has been shown. It is written as soon as the tutorial
// opens, not when it is closed, so leaving halfway does not bring it back.
void GameManager::checkerTotorial() {
    if (editor::getPref(runtime(), "Tator") == 1) return;
    show(Tatorial.get(), true);
    setColourControls(true);
    if (CanvasController* cc = canvasController()) show(at(cc->ShowBar, 0), true);
    editor::setPref(runtime(), "Tator", 1);
}

void GameManager::DeactivateTot() {
    setColourControls(true);
    show(Tatorial.get(), false);
}

void GameManager::PanelShowOff() {
    show(MainPanel.get(), false);
}

void GameManager::ShowGallery() {
    sound("ButtonClickPlay");
    editor::logEvent(runtime(), "Show_Gallery");
    show(Gallery.get(), true);
    show(MainPanel.get(), false);
}

void GameManager::HideGallery() {
    sound("ButtonClickPlay");
    show(MainPanel.get(), true);
}

// With unsaved changes this only asks: the button stays yellow until Home or HomePanelShowOff
// answers. Without them it leaves at once, doing much the same steps as Home, so a change to how
// the editor is left usually belongs in both methods.
void GameManager::HomePanelShow() {
    sound("ButtonClickPlay");
    tintHome(runtime(), true);
    if (ScreenShotTakeShared::checker) {
        tb::Log::info("edit true");
        show(panelHome.get(), true);
        return;
    }
    tb::Log::info("edit false");
    tintHome(runtime(), false);
    // The gallery is refreshed once per request: clearing the flag lets the next trip home skip
    // the work until something sets it again.
    if (mainReLoad) {
        tb::Log::info("edit false not main reload");
        editor::callIfPresent<editor::BigGallery>(LG2.get(), "updateGaler");
        mainReLoad = false;
    }
    ResetValue();
    show(panelHome.get(), false);
    show(MainPanel.get(), true);
    if (CanvasController* cc = canvasController()) cc->Exit_Edit_Mode();
    show(Gallery.get(), true);
}

// The way out once leaving is confirmed. Unlike the direct exit in HomePanelShow, it first closes
// an open colour picker and calls the review prompt.
void GameManager::Home() {
    sound("ButtonClickPlay");
    if (valuePicker >= 1) showColorPicker();
    // The prompt is looked up on first use and kept; while none is found, each visit looks again.
    if (!rr) rr = editor::find<editor::ReviewPrompt>(runtime());
    editor::callIfPresent<editor::ReviewPrompt>(rr.get(), "Request");
    show(MainPanel.get(), true);
    show(Gallery.get(), true);
    show(panelHome.get(), false);
    if (CanvasController* cc = canvasController()) cc->Exit_Edit_Mode();
    if (mainReLoad) {
        editor::callIfPresent<editor::BigGallery>(LG2.get(), "updateGaler");
        mainReLoad = false;
    }
    ResetValue();
    tintHome(runtime(), false);
}

// The answer that stays in the editor: only the question and the tint go, and the outfit is left
// as it was.
void GameManager::HomePanelShowOff() {
    sound("ButtonClickPlay");
    tintHome(runtime(), false);
    show(panelHome.get(), false);
}

// Starts the finished-character step. The canvas leaves the overlay for five seconds, then
// NextStageOpen puts it back and offers the next button.
void GameManager::NextChar() {
    show(ShareButton.get(), true);
    show(editButton.get(), true);
    setColourControls(false);
    sound("ButtonClickPlay");
    sound("Hit");
    show(ManuPanel.get(), false);
    show(at(DoneButtons, 0), false);
    show(at(DoneButtons, 1), true);
    setOverlay(can, false);
    invoke("NextStageOpen", 5);
}

void GameManager::NextStageOpen() {
    setOverlay(can, true);
    show(at(NextButtons, 0), true);
}

void GameManager::startNextStage() {
    show(ShareButton.get(), false);
    show(SaveButton.get(), false);
    show(editButton.get(), false);
    sound("ButtonClickPlay");
    sound("LevelComplete");
    show(at(NextButtons, 0), false);
    show(at(NextButtons, 1), true);
    setOverlay(can, true);
}

// Returns from the finished step to editing, possibly before the five seconds are over.
void GameManager::edit() {
    show(ShareButton.get(), false);
    show(SaveButton.get(), false);
    show(editButton.get(), false);
    sound("ButtonClickPlay");
    sound("LevelComplete");
    setOverlay(can, true);
    show(at(NextButtons, 0), false);
    // A tap two seconds into the step would otherwise be followed three seconds later by the next
    // button appearing over the editor.
    cancelInvoke("NextStageOpen");
    if (CanvasController* cc = canvasController()) cc->Entering_Edit_Mode();
}

void GameManager::SetBack() {
    show(ManuPanel.get(), true);
    // Back before the step's next button: its share, save and edit buttons would otherwise stay
    // over the editor's category bar.
    show(ShareButton.get(), false);
    show(SaveButton.get(), false);
    show(editButton.get(), false);
    // Nor may the step's pending next button turn up over the editor later, and the canvas
    // goes back to the overlay it waits in.
    cancelInvoke("NextStageOpen");
    setOverlay(can, true);
    if (CanvasController* cc = canvasController()) {
        cc->SetPlayGround();
        cc->SelectedButton(0);
    }
    // Both slots of each pair are cleared, because NextChar, NextStageOpen and startNextStage each
    // leave a different one showing.
    for (int i = 0; i < 2; ++i) {
        show(at(DoneButtons, i), false);
        show(at(NextButtons, i), false);
    }
}

/*
 * Keeps the editor canvas in step with one character and one category. CharacterButtonActive sets
 * the character and shows its holder and panel; SelectedButton then opens the item bar of a
 * category for that character, and markWorn puts the selection ring on what is worn. Lock
 * operations are reached by name, so awake has to install them before start looks for them. Two
 * counts pace the interstitials: AdTimeStamp, which update advances during editing, and trackAd,
 * which each category choice advances.
 */
#include "editor/CanvasController.h"

#include "editor/EditorLinks.h"
#include "editor/GameManager.h"
#include "editor/Thumbnails.h"
#include "kit/Catalogue.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

using editor::show;

namespace {

// The lists come from the scene and may be shorter than the fixed indices used below. An index of
// -1 or past the end gives null instead of reading outside the list.
tb::GameObject* at(const std::vector<tb::Ref<tb::GameObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

// For the plus button's parent, Shrink sets a scale of 0.55, Animate switches its behaviours back
// on, and Leave does neither, so its scale stays and its behaviours are off.
struct CategoryChoice {
    const char* event;
    enum { Shrink, Leave, Animate } plus;
    bool colourControls = false;  // the body colour is chosen right on the bar
};

// What choosing a category does to the plus button's parent, and the event it logs.
CategoryChoice choiceFor(int buton) {
    // Category 0 has no case of its own: it takes the default, as do 15 and any unknown number.
    switch (buton) {
        case 1:
            return {"Bottoms_Selected", CategoryChoice::Shrink};
        case 2:
            return {"Tops_Selected", CategoryChoice::Shrink};
        case 3:
            return {"Shoes_Selected", CategoryChoice::Shrink};
        case 4:
            return {"Hairs_Selected", CategoryChoice::Shrink};
        case 5:
            return {"Eyes_Selected", CategoryChoice::Shrink};
        case 6:
            return {"BackGrounds_Selected", CategoryChoice::Leave};
        case 7:
            return {"Brows_Selected", CategoryChoice::Shrink};
        case 8:
            return {"Mouth_Selected", CategoryChoice::Shrink};
        case 9:
            return {"Nose_Selected", CategoryChoice::Shrink};
        case 10:
            return {"Shades_Selected", CategoryChoice::Shrink};
        case 11:
            return {"Scarf_Selected", CategoryChoice::Animate};
        case 12:
            return {"Wings_Selected", CategoryChoice::Animate};
        case 13:
            return {"Accessories_Selected", CategoryChoice::Animate};
        case 14:
            return {"Gloves_Selected", CategoryChoice::Animate};
        case 16:
            return {"FullCloths_Selected", CategoryChoice::Animate};
        default:
            return {"BodyColor_Selected", CategoryChoice::Shrink, true};
    }
}

}  // namespace

CanvasController::CanvasController() {
    ops_.addInt("SelectedButton", [this](int b) { SelectedButton(b); });
    ops_.addInt("CharacterButtonActive", [this](int c) { CharacterButtonActive(c); });
    ops_.add("SetPlayGround", [this] { SetPlayGround(); });
    ops_.add("plusButtonBress", [this] { plusButtonBress(); });
    ops_.add("Entering_Edit_Mode", [this] { Entering_Edit_Mode(); });
    ops_.add("Exit_Edit_Mode", [this] { Exit_Edit_Mode(); });
    ops_.add("Home", [this] { Home(); });
    ops_.add("playGame", [this] { playGame(); });
    ops_.add("playGame1", [this] { playGame1(); });
    ops_.add("NetPanelActive", [this] { NetPanelActive(); });
}

std::vector<tb::Ref<tb::GameObject>>* CanvasController::lockArray(int category) {
    // Categories 0, 6, 11, 12, 14 and 15 have no lock list, so callers must test for null.
    // Otherwise the pointer is to the member itself, and changes through it are changes to the
    // controller.
    switch (category) {
        case 1:
            return &BottomsLock;
        case 2:
            return &TopsLock;
        case 3:
            return &ShoesLock;
        case 4:
            return &HairsLock;
        case 5:
            return &EyesLock;
        case 7:
            return &EyeBrowsLock;
        case 8:
            return &MouthLock;
        case 9:
            return &NoseLock;
        case 10:
            return &ShadesLock;
        case 13:
            return &NecklessLock;
        case 16:
            return &FullLengthLock;
        default:
            return nullptr;
    }
}

GameManager* CanvasController::gameManager() const {
    // The member GameManager hides the class of the same name here, hence the leading :: on the
    // type.
    return GameManager ? GameManager->getComponent<::GameManager>() : nullptr;
}

bool CanvasController::callOptional(std::string_view op, const std::any& arg) {
    if (!hasOp(op)) {
        tb::Log::infof("CanvasController.{} skipped: the lock part is not in this build", op);
        return false;
    }
    return call(op, arg);
}

void CanvasController::awake() {
    // Runs here and not in start, because start already asks hasOp for operations that these
    // installers add.
    for (auto& part : runtime().service<editor::EditorHooks>().controllerParts)
        if (part.second) part.second(*this);
}

void CanvasController::start() {
    tb::Runtime& rt = runtime();
    // The answer is dropped here; later readers look at IsNet instead.
    checkInternetConnection([](bool) {});
    // Each start of a controller puts the unlock prefs of all lockable categories back to 0,
    // before lockItems runs.
    for (int category : kit::lockableCategories()) editor::setPref(rt, kit::unlockKey(category), 0);
    GameManager = rt.findWithTag("GameManager");
    pressCount = false;
    sc = editor::find<editor::SoundCues>(rt);
    editor::playSound(rt, sc, "MenuMusicPlay");
    callOptional("lockItems");
    if (can) can->setRenderMode(tb::RenderMode::ScreenSpaceOverlay);
    trackAd = 1;
    if (hasOp("VideoAdCheck"))
        invokeRepeating("VideoAdCheck", 3, 5);
    else
        tb::Log::info("CanvasController.VideoAdCheck not scheduled: the lock part is not in this build");
    // That tall phone screen gets a smaller character, as the original art asked for; its value
    // (36 against the usual 40) was in another scene's units, so it is kept as a share of ours.
    if (rt.screen.resolutionHeight == 1792) {
        // Only the holders of characters 1 and 2 are scaled. A scale of 1 becomes 0.9 in width and
        // height, and depth is kept.
        for (int i = 0; i < 2; ++i)
            if (auto* holder = at(Chr, i)) {
                const tb::Vec3 s = holder->localScale();
                holder->setLocalScale(
                    {s.x * kTallScreenCharacterShare, s.y * kTallScreenCharacterShare, s.z});
            }
    }
}

void CanvasController::update() {
    // The pacing timer runs only while a character is being edited, and stops at the limit.
    if (Is_in_EditMode && AdTimeStamp < TimeInAdShowing) AdTimeStamp += runtime().time().deltaTime;
}

bool CanvasController::interstitialGate(tb::Runtime& rt) {
    // A refused call leaves the count alone, so the wait goes on from where it was. This method is
    // static, so AdTimeStamp is not tied to one controller.
    if (AdTimeStamp < TimeInAdShowing) return false;
    editor::callByType<editor::DelayedAdvert>(rt, "Show_Ad_In_Few_Seconds");
    AdTimeStamp = 0;
    return true;
}

tb::GameObject* CanvasController::plusParent() const {
    return plusbutton ? plusbutton->parent() : nullptr;
}

void CanvasController::setAnimationOn(tb::GameObject* target, bool on) {
    if (!target) return;
    // Switches every behaviour on the object itself, not just those that animate; its children are
    // not touched.
    for (auto* b : target->getComponents<tb::Behaviour>()) b->setEnabled(on);
}

void CanvasController::setCanvasMode(bool overlay) {
    if (can)
        can->setRenderMode(overlay ? tb::RenderMode::ScreenSpaceOverlay : tb::RenderMode::ScreenSpaceCamera);
}

void CanvasController::SelectedButton(int buton) {
    tb::Runtime& rt = runtime();
    auto* gm = gameManager();
    if (gm && gm->picker && gm->picker->activeSelf()) {
        show(gm->picker.get(), false);
        // The open picker had hidden the main buttons; without them the player could not
        // reach the drawer or finish the character until the picker button came back.
        show(gm->MainButtons.get(), true);
    }
    // Characters count from 1 and the list from 0.
    show(at(CharItems, character - 1), true);
    editor::playSound(rt, sc, "ButtonClickPlay2");
    for (auto& c : colorPalet) show(c.get(), false);

    const int count = static_cast<int>(UIButtons.size());
    // Button 0 is left as it is. Character 2 gets buttons 1 to 12 and loses the rest; the others
    // get all but 15.
    for (int i = 1; i < count; ++i) {
        if (character == 2)
            show(at(UIButtons, i), i <= 12);
        else
            show(at(UIButtons, i), i != 15);
    }

    tb::Log::infof("CurrentButton = {}", buton);
    tb::GameObject* parent = plusParent();
    // Off for every category first, then on again for the Animate ones, so going from scarf (11)
    // to hair (4) leaves the behaviours off.
    setAnimationOn(parent, false);

    const CategoryChoice choice = choiceFor(buton);
    if (parent && choice.plus == CategoryChoice::Shrink)
        parent->setLocalScale({0.55f, 0.55f, 1});  // a zero depth scale would make the button untappable
    if (choice.plus == CategoryChoice::Animate) setAnimationOn(parent, true);
    if (choice.colourControls)
        for (auto& c : colorPalet) show(c.get(), true);
    editor::logEvent(rt, choice.event);

    show(wsip.get(), buton == 1 || buton == 2);

    // All buttons are dimmed before the chosen one is tinted; the other way round the highlight
    // would be overwritten.
    for (auto& b : UIButtons) editor::tint(b.get(), editor::rgba(255, 255, 255, 100));
    editor::tint(at(UIButtons, buton), editor::rgba(241, 255, 0, 255));

    // Counting from 1, the fifth choice brings this to 6 and tries the gate. The count restarts
    // even if the gate refuses, so the next try comes five choices later.
    trackAd += 1;
    if (trackAd > 5) {
        // Tested before the gate runs, because the gate sets AdTimeStamp back to 0 when it lets
        // one through.
        if (AdTimeStamp >= TimeInAdShowing) tb::Log::info("Showing_Ad");
        interstitialGate(rt);
        trackAd = 1;
    }

    auto& bars = character == 2 ? ShowBar1 : ShowBar;
    // For character 3 no item bar is opened or closed. For 1 and 2 all bars are hidden first, so
    // at most the chosen one is open, and a category without a bar leaves none.
    if (character == 1 || character == 2) {
        for (auto& bar : bars) show(bar.get(), false);
        if (auto* bar = at(bars, buton)) {
            tb::GameObject* content = bar->child(0) ? bar->child(0)->child(0) : nullptr;
            if (content) {
                // Puts the content back to its horizontal start, so a bar does not reopen where it
                // was last scrolled to.
                tb::Vec3 p = content->localPosition();
                content->setLocalPosition({0, p.y, p.z});
            }
            bar->setActive(true);
            markWorn(*bar, buton);
        }
        if (character == 2) show(at(UIButtons, 14), false);
    }
    // Set last: until here SelectButon still holds the previous category, which is why markWorn is
    // given buton.
    SelectButon = buton;
}

void CanvasController::markWorn(tb::GameObject& bar, int category) {
    // The word class is needed because the member GameManager hides the type name.
    class GameManager* gm = gameManager();
    const int worn = gm ? gm->wornOption(category) : -1;
    tb::GameObject* ring = nullptr;
    tb::GameObject* wornThumb = nullptr;
    // Thumbnails sit in the bar's scroll content: bar / viewport / content / thumbnail.
    std::vector<tb::GameObject*> stack{&bar};
    // Walks the bar depth first and does not look below a thumbnail. The last child is visited
    // first, so if two sibling thumbnails share the worn number, the earlier one gets the ring.
    while (!stack.empty()) {
        tb::GameObject* o = stack.back();
        stack.pop_back();
        if (auto* thumb = o->getComponent<ActiveSelectionImage>()) {
            if (!ring && thumb->circle) ring = thumb->circle.get();
            // A worn number of -1 means nothing is worn; the second test keeps a thumbnail
            // numbered -1 from matching it.
            if (thumb->myNumber == worn && worn >= 0) wornThumb = o;
            continue;
        }
        for (tb::GameObject* c : o->children()) stack.push_back(c);
    }
    if (!ring) return;
    if (wornThumb) {
        if (ring->parent() != wornThumb) ring->setParent(wornThumb, false);
        // Position and scale are relative to the parent, so they are set again after the move to
        // centre the ring at its usual size.
        ring->setLocalPosition({0, 0, 0});
        ring->setLocalScale({0.4f, 0.4f, 0.4f});
    } else {
        // Nothing of this bar is worn: the ring goes out of sight, as taking an item off does.
        ring->setLocalPosition({-4000, 0, 0});
    }
}

void CanvasController::CharacterButtonActive(int chr1) {
    // Swaps 2 and 3: a chr1 of 2 selects character 3, and 3 selects character 2. Other values pass
    // unchanged.
    character = chr1 == 2 ? 3 : chr1 == 3 ? 2 : chr1;
    if (character == 1 || character == 2) {
        // Buttons 4 to 9 are not touched for any character. The next SelectedButton shows or hides
        // buttons from 1 up by its own rule, so this arrangement lasts until a category is chosen.
        for (int i : {0, 3, 10, 11, 12, 13}) show(at(UIButtons, i), false);
        for (int i : {1, 2}) show(at(UIButtons, i), true);
    } else {
        for (int i : {10, 13, 0, 1, 2, 3}) show(at(UIButtons, i), false);
        for (int i : {11, 12}) show(at(UIButtons, i), true);
        for (int i : {14, 15}) show(at(UIButtons, i), false);
    }
    SetPlayGround();
}

void CanvasController::SetPlayGround() {
    // Hides all five before showing one, so the previous character need not be known. A character
    // outside 1 to 5 leaves them all hidden.
    for (int i = 0; i < 5; ++i) {
        show(at(CharItems, i), false);
        show(at(Chr, i), false);
    }
    show(at(CharItems, character - 1), true);
    show(at(Chr, character - 1), true);
}

void CanvasController::plusButtonBress() {
    editor::playSound(runtime(), sc, "ButtonClickPlay");
    if (plusbutton) {
        tb::Vec3 e = plusbutton->localEulerAngles();
        // The turn adds up instead of going back: 45 degrees makes the plus a cross, and 90 makes
        // it look like a plus again.
        plusbutton->setLocalEulerAngles({e.x, e.y, e.z + 45});
    }
    if (pressCount) {
        show(drawobjects.get(), false);
        show(plusbutton2.get(), true);
        pressCount = false;
    } else {
        show(drawobjects.get(), true);
        show(plusbutton2.get(), false);
        pressCount = true;
    }
}

void CanvasController::Entering_Edit_Mode() {
    tb::Log::error("EnterEdit_Mode");
    Is_in_EditMode = true;
    // Editing starts with a full wait; time counted earlier does not bring an interstitial
    // forward.
    AdTimeStamp = 0;
}

void CanvasController::Exit_Edit_Mode() {
    tb::Log::error("ExitEdit_Mode");
    Is_in_EditMode = false;
    AdTimeStamp = 0;
    editor::callByType<editor::DelayedAdvert>(runtime(), "Quit_Coorutine");
}

void CanvasController::Home() {
    runtime().loadScene("Main");
}

void CanvasController::playGame() {
    setCanvasMode(true);
    // The track depends on the character at the time of the call, so the character has to be
    // chosen first.
    editor::playSound(runtime(), sc, character == 3 ? "BackGround2" : "BackGround");
    editor::playSound(runtime(), sc, "ButtonClickPlay");
}

void CanvasController::playGame1() {
    playGame();
}

void CanvasController::checkInternetConnection(std::function<void(bool)> callback) {
    // Without a probe the callback is never called, so no caller may depend on getting an answer.
    auto& probe = runtime().service<editor::EditorHooks>().connectivityProbe;
    if (probe)
        probe(*this, std::move(callback));
    else
        tb::Log::info("connectivity check skipped: no probe in this build");
}

void CanvasController::NetPanelActive() {
    checkInternetConnection([](bool) {});
    // Only an earlier probe's answer counts here; the ones started now answer later readers.
    if (IsNet)
        show(NetPanel.get(), false);
    else
        checkInternetConnection([](bool) {});
}

/*
 * Builds the gallery's object tree in code and wires it together: root behaviours first, then the
 * save and export panels over the editor, the big paged gallery, the small strip and the porting
 * objects. buildGalleryObjects runs the steps in order and hands most of them one GalleryBuild;
 * early steps fill pointers that later ones dereference unchecked, so the order matters. Buttons
 * hold a target behaviour and an operation's name, so a tap reaches its code through a string. The
 * small behaviours at the top work later, during play: closing a panel, copying one object's
 * active flag to another, and turning Return and Escape in the name prompt into save and cancel.
 */
#include "gallery/GalleryScene.h"

#include <utility>

#include "editor/CanvasController.h"
#include "editor/EditorLinks.h"
#include "editor/GameManager.h"
#include "gallery/CharacterLoadingManager.h"
#include "gallery/ClickPicture.h"
#include "gallery/ExportPanel.h"
#include "gallery/GalleryLayout.h"
#include "gallery/LoadGallery.h"
#include "gallery/PortingPanel.h"
#include "gallery/SavedRecord.h"
#include "gallery/ScreenShotTake.h"
#include "gallery/ScrollSnapRect.h"
#include "gallery/Test.h"
#include "kit/UiArt.h"
#include "kit/UiKit.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

using tb::GameObject;
using tb::Ref;
using tb::Vec2;

GalleryPanel::GalleryPanel() {
    // Registered by name so that a button, or NamePrompt through its closer, can call it; the
    // string has to match the "Close" the builders pass.
    ops_.add("Close", [this] { Close(); });
}

// Hides the object this behaviour sits on, so it belongs on the panel itself, not on a button or
// on the dialog box inside the panel.
void GalleryPanel::Close() {
    editor::playSound(runtime(), sc_, "ButtonClickPlay");
    gameObject().setActive(false);
}

// Polls rather than listens: a change of the leader shows on the follower at the next update.
void ShownWith::update() {
    if (!follower) return;
    // Reads the leader's own flag, not whether its parents are active too. A leader that is not
    // set counts as off, so the follower is hidden.
    const bool on = leader && leader->activeSelf();
    if (follower->activeSelf() != on) follower->setActive(on);
}

// Reached from onEnable as well as by itself, so hooked_ keeps the listener from being connected
// twice, which would run endEdit twice for one edit. Without a field nothing is marked, and a
// later call can still hook.
void NamePrompt::start() {
    if (hooked_ || !field) return;
    hooked_ = true;
    // The listener holds a Ref instead of `this` and asks it at each call, so an edit that ends
    // after the prompt is gone finds null and does nothing.
    Ref<NamePrompt> self(this);
    field->onEndEdit.connect([self](const std::string&) {
        if (NamePrompt* p = self.get()) p->endEdit();
    });
}

void NamePrompt::onEnable() {
    if (!hooked_) start();
    // Focus waits for the frame: the press that opened the prompt is still being handled.
    focusWanted_ = true;
}

// Notes what the player asked for and leaves the acting to update. A prompt that is no longer
// active notes nothing, so an edit cut off by hiding the prompt neither saves nor cancels.
void NamePrompt::endEdit() {
    // The edit ends inside the event system's pass over this frame's keys: which key ended it
    // is among them. Acting waits for update, once the field has let go of the selection.
    if (!gameObject().activeInHierarchy()) return;
    // The last matching key wins: Escape followed by Return within one frame leaves Save. When
    // neither key is in the frame, pending_ stays as it was, so merely leaving the field does not
    // save.
    for (const tb::InputEvent& e : tb::Input::of(runtime()).frameEvents()) {
        if (e.kind != tb::InputEvent::Kind::Key) continue;
        if (e.key == tb::Key::Return)
            pending_ = Pending::Save;
        else if (e.key == tb::Key::Escape)
            pending_ = Pending::Cancel;
    }
}

void NamePrompt::update() {
    // Emptied before the operation is called, so one key press acts once even if the operation
    // leads back into endEdit.
    const Pending pending = std::exchange(pending_, Pending::None);
    if (pending == Pending::Save && saver) {
        saver->call(saveOp);
        // A refused name keeps the prompt open: the field takes the keys again for the retry.
        if (gameObject().activeInHierarchy()) focusWanted_ = true;
    } else if (pending == Pending::Cancel && closer) {
        closer->call(cancelOp);
    }
    // The wish is dropped once the prompt is active, even when the field already has the focus;
    // while the prompt is inactive it is kept for a later frame.
    if (focusWanted_ && gameObject().activeInHierarchy()) {
        focusWanted_ = false;
        if (tb::InputField* f = field.get(); f && !f->isFocused()) f->activateInputField();
    }
}

namespace gallery {
namespace {

// The shared interface colours.
using namespace kit::palette;
using Builder = tb::ui::UiBuilder;

// The side of a small gallery entry, and the distance from one entry to the next: 136 - 128 leaves
// 8 units between them.
constexpr float kEntry = 128;
constexpr float kEntryStep = 136;
// Also handed to GalleryLayout, which divides by the width to find its scale on a tall screen, so
// the width must not be zero.
constexpr float kPageWidth = 560, kPageHeight = 330;

// The operation is named by a string and its argument travels in a std::any, so the type put in
// must be exactly the one the operation takes out: an int stays an int, and is not converted.
GameObject& textButton(Builder& b, const std::string& name, GameObject& parent, Vec2 pos,
                       const std::string& label, tb::Behaviour* target, std::string_view op,
                       std::any arg = {}) {
    GameObject& o = b.centred(name, parent, pos, {220, 72});
    b.image(o, kit::ui::kButton, kAccent);
    b.button(o, target, op, std::move(arg));
    GameObject& l = b.stretched("Label", o);
    b.text(l, label, 28, {1, 1, 1, 1});
    return o;
}

// The quieter choice beside a text button (cancel, keep): pale, with dark lettering.
GameObject& secondaryButton(Builder& b, const std::string& name, GameObject& parent, Vec2 pos,
                            const std::string& label, tb::Behaviour* target, std::string_view op) {
    // The same 220 x 72 as textButton, so a pair placed at x -130 and 130 stands level with 40
    // units between: 260 - 220.
    GameObject& o = b.centred(name, parent, pos, {220, 72});
    b.image(o, kit::ui::kButtonAlt, kPaper);
    b.button(o, target, op);
    GameObject& l = b.stretched("Label", o);
    b.text(l, label, 28, kInk);
    return o;
}

// A dimmed layer with a dialog box; the box is child 0.
GameObject& dialog(Builder& b, const std::string& name, GameObject& parent, const std::string& title,
                   Vec2 size, tb::ui::Fit fit = tb::ui::Fit::KeepAspect) {
    GameObject& panel = b.stretched(name, parent);
    b.plain(panel, kDim);
    // Must stay the first object made under the panel: notice, buildNamePrompt and
    // buildExportPanel fetch it with child(0).
    GameObject& box = b.centred("Dialog", panel, {0, 0}, size);
    b.image(box, kit::ui::kPanel, kPaper, fit);
    GameObject& t = b.rect("Title", box, {0.5f, 1}, {0.5f, 1}, {0, -30}, {size.x - 60, 56});
    b.text(t, title, 34, kInk);
    // Hidden from the start; callers go on filling the box while the panel is inactive, and
    // whoever holds the panel shows it later.
    panel.setActive(false);
    return panel;
}

// A notice with a message and one button.
// A wide one (`wide`) holds a long message, such as a reason with a folder's path in it.
GameObject& notice(Builder& b, const std::string& name, GameObject& parent, const std::string& message,
                   tb::Behaviour* target, std::string_view op, bool wide = false) {
    const Vec2 size = wide ? Vec2{760, 340} : Vec2{560, 260};
    GameObject& panel = dialog(b, name, parent, "", size, wide ? tb::ui::Fit::Fill : tb::ui::Fit::KeepAspect);
    GameObject& box = *panel.child(0);
    GameObject& m = b.centred("Text", box, {0, wide ? 40.0f : 30.0f}, wide ? Vec2{660, 170} : Vec2{500, 90});
    b.text(m, message, wide ? 26 : 28, kInk).setWrap(true);
    // With no target the notice looks after itself: it gets a GalleryPanel of its own, whose Close
    // hides this panel. An empty op also becomes "Close", so a target passed without an op needs
    // an operation of that name.
    if (!target) target = &panel.addComponent<GalleryPanel>();
    // Placed 60 units above the box's lower edge whatever the size: y is -70 in the box 260 high
    // and -110 in the one 340 high.
    textButton(b, "OK", box, {0, -size.y / 2 + 60}, "OK", target, op.empty() ? "Close" : op);
    return panel;
}

// An object the scene already has under this name, at whatever depth below the canvas, is used as
// it stands; a new one is stretched over the canvas only when the search finds nothing.
GameObject& findOrMake(Builder& b, GameObject& canvas, std::string_view name) {
    if (GameObject* o = canvas.findDescendant(name)) return *o;
    return b.stretched(std::string(name), canvas);
}

// What the parts of the gallery share while they are built.
struct GalleryBuild {
    // Nothing here is owned: the references and pointers lead to locals of buildGalleryObjects and
    // to scene objects, so a GalleryBuild must not be kept beyond that call.
    tb::Runtime& rt;
    Builder& b;
    // Null when the scene has no game manager; steps that reach into it check first, the others
    // just pass the pointer on.
    GameManager* gm;
    GameObject& gallery;  // the gallery panel
    GameObject* home;     // the home panel, where opening a picture goes back to
    GalleryObjects& out;
    // Null until buildGalleryBehaviours sets it. Pages and slots copy the pointer as they are
    // built, so building them earlier would leave them with null.
    GameObject* bigObject;  // the object of the big gallery's behaviour
};

// The behaviours on root objects: the character cache, saving, both galleries and sharing.
void buildGalleryBehaviours(GalleryBuild& g) {
    // Has to come before the other steps, which dereference out.shot, out.share, out.small and
    // out.big without checking.
    GameObject& cacheObject = g.rt.createObject("CharacterLoadingManager");
    auto& cache = cacheObject.addComponent<CharacterLoadingManager>();
    cache.gameManager = g.gm;
    // Linked both ways, so the manager and the cache can each reach the other.
    if (g.gm) g.gm->_CharacterLoadingManager = &cache;
    g.out.cache = &cache;

    GameObject& shotObject = g.rt.createObject("ScreenShotTake");
    g.out.shot = &shotObject.addComponent<ScreenShotTake>();
    GameObject& smallObject = g.rt.createObject("LoadGallery1");
    g.out.small = &smallObject.addComponent<LoadGallery1>();
    GameObject& bigObject = g.rt.createObject("LoadGallery");
    g.out.big = &bigObject.addComponent<LoadGallery>();
    g.bigObject = &bigObject;
    GameObject& shareObject = g.rt.createObject("Test");
    g.out.share = &shareObject.addComponent<Test>();
}

// The prompt for the picture's name, with its warning about a name already used.
GameObject& buildNamePrompt(GalleryBuild& g, GameObject& overlays) {
    Builder& b = g.b;
    ScreenShotTake& shot = *g.out.shot;
    GameObject& namePanel = dialog(b, "NamePanel", overlays, "Name your character", {640, 400});
    GameObject& box = *namePanel.child(0);
    // Room for a 20-character name; the white square is stretched to the box, not kept square.
    GameObject& input = b.centred("NameInput", box, {0, 40}, {540, 72});
    b.image(input, kit::ui::kWhite, {1, 1, 1, 1}, tb::ui::Fit::Fill);
    auto& field = input.addComponent<tb::InputField>();
    GameObject& label = b.stretched("Text", input);
    tb::RectTransform::of(label).stretch(16, 6, 16, 6);
    auto& labelText = b.text(label, "", 30, kInk);
    labelText.setWrap(false);
    GameObject& hint = b.stretched("Placeholder", input);
    // The same inset as the typed text, so the hint and the name start at the same place.
    tb::RectTransform::of(hint).stretch(16, 6, 16, 6);
    auto& hintText = b.text(hint, "Type a name", 30, {0.6f, 0.55f, 0.62f, 1});
    field.setTextComponent(&labelText);
    field.setPlaceholder(&hintText);
    // The saver is given the label that shows the typed text, not the input field.
    shot.name = &labelText;

    GameObject& warning = b.centred("ShowText", box, {0, -30}, {560, 44});
    GameObject& warningText = b.stretched("Text", warning);
    b.text(warningText, "That name is already used.", 24, kAccent);
    warning.setActive(false);
    shot.ShowText = &warning;

    textButton(b, "SaveName", box, {-130, -120}, "Save", &shot, "TakeScreenShotWithName");
    auto& closer = namePanel.addComponent<GalleryPanel>();
    secondaryButton(b, "CancelName", box, {130, -120}, "Cancel", &closer, "Close");
    // Gives the keys the same two ways out as the buttons: Return calls the operation of the Save
    // button, Escape the one of the Cancel button. Change an operation's name here and on its
    // button together.
    auto& prompt = namePanel.addComponent<NamePrompt>();
    prompt.field = &field;
    prompt.saver = &shot;
    prompt.saveOp = "TakeScreenShotWithName";
    prompt.closer = &closer;
    prompt.cancelOp = "Close";
    return namePanel;
}

// What saving and sharing show over the editor: the mark and flash of the picture being taken,
// the name prompt and the notices.
void buildSavePanels(GalleryBuild& g, GameObject& overlays, GameObject* editorRoot, CanvasController* cc) {
    Builder& b = g.b;
    ScreenShotTake& shot = *g.out.shot;
    Test& share = *g.out.share;
    GameObject& cam = b.stretched("cam", overlays);
    {
        // What the picture carries while it is taken: the game's name in a corner.
        GameObject& mark = b.rect("Mark", cam, {1, 0}, {1, 0}, {-24, 16}, {360, 40});
        b.text(mark, productName(g.rt), 26, kInk).setRaycastTarget(false);
        cam.setActive(false);
    }
    GameObject& flash = b.stretched("flash", overlays);
    // Spread over the whole overlay, so it must not be a raycast target: otherwise it would catch
    // the taps meant for what lies beneath while it shows.
    b.image(flash, kit::ui::kFlash, {1, 1, 1, 0.85f}).setRaycastTarget(false);
    flash.setActive(false);

    shot.NamePanel = &buildNamePrompt(g, overlays);
    // This notice and the next are dismissed through operations of the saver, so it takes part in
    // closing them; the two failure notices after them have no target and simply hide themselves.
    GameObject& saved = notice(b, "saved", overlays, "Saved to your gallery!", &shot, "DisableSaved");
    GameObject& noSave = notice(b, "NoSavePanel", overlays, "Nothing new to save: change something first.",
                                &shot, "DisableUnSaved");
    GameObject& failed =
        notice(b, "SaveFailed", overlays, "The picture could not be saved.", nullptr, {}, true);
    GameObject& storeProblem =
        notice(b, "StoreProblem", overlays, "Changes cannot be kept.", nullptr, {}, true);
    shot.StoreProblemPanel = &storeProblem;
    shot.saved = &saved;
    shot.NoSavePanel = &noSave;
    shot.SaveFailedPanel = &failed;
    shot.flash = &flash;
    shot.cam = &cam;
    // May be null, when the canvas has no "Editor" object and no game manager offers its main
    // buttons; it is passed on unchecked.
    shot.panel = editorRoot;
    share.panel = editorRoot;
    share.cam = &cam;
    // The lock part owns the save-limit notice; a build without it gets this one.
    if (cc && !cc->Limit_Panel && g.rt.service<editor::EditorHooks>().controllerParts.empty()) {
        // No target, so its OK button just hides it. A canvas without a CanvasController, or one
        // whose limit panel is already set, does not get here.
        GameObject& limit =
            notice(b, "Limit_Panel", overlays,
                   "Your gallery is full (50 characters). Delete one to save a new one.", nullptr, {});
        cc->Limit_Panel = &limit;
    }
}

// The editor's save and share buttons, and the gallery's button that clears shared pictures.
void bindSaveButtons(GalleryBuild& g) {
    Builder& b = g.b;
    ScreenShotTake& shot = *g.out.shot;
    Test& share = *g.out.share;
    if (GameManager* gm = g.gm) {
        // The manager's own save and share buttons already exist and are only bound here; one that
        // is not set, or has no Button component, is passed over. The icon buttons on the main bar
        // below are made new.
        if (GameObject* s = gm->SaveButton.get())
            if (auto* button = s->getComponent<tb::Button>()) button->bindOperation(shot, "TakeScreenShot");
        if (GameObject* s = gm->ShareButton.get())
            if (auto* button = s->getComponent<tb::Button>())
                button->bindOperation(share, "ShareScreenshotWithText",
                                      "My character from " + productName(g.rt));
        if (GameObject* bar = gm->MainButtons.get()) {
            // Both are placed from the bar's upper right corner: -276 and -382 are 106 apart,
            // which leaves 22 units between buttons 84 wide.
            b.iconButton("SaveCharacter", *bar, {1, 1}, {-276, -60}, 84, kit::ui::kSave, &shot,
                         "TakeScreenShot", {}, "Save");
            b.iconButton("ShareCharacter", *bar, {1, 1}, {-382, -60}, 84, kit::ui::kShare, &share,
                         "ShareCharacter", {}, "Share");
        }
    }
    // Outside the check for the manager, because it needs only the gallery panel and the sharing
    // behaviour, which both exist by now.
    b.iconButton("ClearShared", g.gallery, {1, 1}, {-64, -60}, 72, kit::ui::kDelete, &share,
                 "Clear_SavedScreenShots", {}, "Clear shared");
}

// A choice of the export panel: pale until chosen.
GameObject& exportChoice(Builder& b, const std::string& name, GameObject& box, Vec2 pos, Vec2 size,
                         const std::string& label, ExportPanel& exporter, std::string_view op, std::any arg = {}) {
    GameObject& o = b.centred(name, box, pos, size);
    // The same art as the exporter's plainSprite, so a button that was never chosen looks like one
    // that was switched off again; change the two together.
    b.image(o, kit::ui::kButtonAlt, kPaper);
    b.button(o, &exporter, op, std::move(arg));
    GameObject& l = b.stretched("Label", o);
    b.text(l, label, 28, kInk);
    return o;
}

// The export choices over the stage: the size, background or none, figure or portrait. Opened
// from the finished-character step and from each gallery entry.
void buildExportPanel(GalleryBuild& g, GameObject& overlays) {
    Builder& b = g.b;
    GameObject& panel = dialog(b, "ExportPanel", overlays, "Export a picture", {720, 440}, tb::ui::Fit::Fill);
    GameObject& box = *panel.child(0);
    auto& exporter = panel.addComponent<ExportPanel>();
    exporter.panel = &panel;
    exporter.chosenSprite = b.sprite(kit::ui::kButton);
    exporter.plainSprite = b.sprite(kit::ui::kButtonAlt);
    // The sizes go in as the ints 1, 2 and 4, the type ExportSize takes. Buttons 160 wide stand
    // 190 apart, leaving 30 between.
    exporter.size1 = &exportChoice(b, "ExportSize1", box, {-190, 70}, {160, 72}, "1x", exporter, "ExportSize", 1);
    exporter.size2 = &exportChoice(b, "ExportSize2", box, {0, 70}, {160, 72}, "2x", exporter, "ExportSize", 2);
    exporter.size4 = &exportChoice(b, "ExportSize4", box, {190, 70}, {160, 72}, "4x", exporter, "ExportSize", 4);
    exporter.transparentChoice = &exportChoice(b, "ExportTransparent", box, {-140, -30}, {260, 72},
                                               "No background", exporter, "ExportTransparent");
    exporter.portraitChoice =
        &exportChoice(b, "ExportPortrait", box, {140, -30}, {260, 72}, "Portrait", exporter, "ExportPortrait");
    textButton(b, "ExportGo", box, {-130, -140}, "Export", &exporter, "ExportGo");
    secondaryButton(b, "ExportCancel", box, {130, -140}, "Cancel", &exporter, "Close");
    // A sibling of the export panel rather than a child, so closing the panel does not take the
    // notice down with it.
    exporter.done = &notice(b, "ExportDone", overlays, "Saved to your pictures.", nullptr, {}, true);
    // Copied once, while building: setting the saver's folder afterwards does not reach the
    // exporter.
    if (ScreenShotTake* shot = g.out.shot) exporter.folder = shot->exportFolder;
    g.out.exporter = &exporter;

    // On the finished-character step, shown and hidden with its share button.
    if (GameManager* gm = g.gm)
        if (GameObject* share = gm->ShareButton.get(); share && share->parent()) {
            // Shares the share button's parent, so both vanish together when that parent is
            // hidden, and following the share button's own flag is enough.
            GameObject& button = b.iconButton("Export", *share->parent(), {0.5f, 0}, {-240, 90}, 110,
                                              kit::ui::kGallery, &exporter, "Open", {}, "Export");
            // Gives the button the right state at once instead of leaving it on until the first
            // update of ShownWith.
            button.setActive(share->activeSelf());
            // Put on an object of its own, since the button is the thing being switched off and
            // should not carry what has to switch it on again.
            auto& follow = g.rt.createObject("ExportFollowsShare").addComponent<ShownWith>();
            follow.leader = share;
            follow.follower = &button;
        }
}

// The big gallery's snapping view with its scroll bar; returns the pages' parent.
GameObject& buildPageView(GalleryBuild& g, GameObject& bigArea) {
    Builder& b = g.b;
    GameObject& view =
        b.rect("ScrollSnapRect", bigArea, {0.5f, 1}, {0.5f, 1}, {0, 0}, {kPageWidth, kPageHeight});
    // At an opacity of 0.01 this is practically invisible, yet it gives the view a graphic of its
    // own where a drag can begin.
    b.plain(view, {1, 1, 1, 0.01f});
    view.addComponent<tb::RectMask2D>();
    auto& snap = view.addComponent<ScrollSnapRect>();  // before the ScrollRect: it takes the drag first
    auto& scroll = view.addComponent<tb::ScrollRect>();
    scroll.vertical = false;
    scroll.movementType = tb::ScrollRect::MovementType::Elastic;
    GameObject& pages = g.rt.createObject("Content", &view);
    auto& pagesRect = tb::RectTransform::of(pages);
    // Fixed to the view's middle line across and stretched from bottom to top. With the size delta
    // {560, 0} below, the content starts out exactly one page large.
    pagesRect.setAnchors({0.5f, 0}, {0.5f, 1});
    pagesRect.setPivot({0.5f, 0.5f});
    pagesRect.setSizeDelta({kPageWidth, 0});
    scroll.setContent(&pagesRect);
    GameObject& barObject = b.rect("Scrollbar", view, {0.5f, 0}, {0.5f, 0}, {0, 2}, {kPageWidth - 40, 6});
    b.plain(barObject, {0, 0, 0, 0.08f});
    auto& bar = barObject.addComponent<tb::Scrollbar>();
    scroll.setHorizontalScrollbar(&bar);
    g.out.big->bar = &bar;
    // buildPageControls dereferences this, so the view has to be built before the arrows and dots.
    g.out.snap = &snap;
    if (g.gm) g.gm->scroll = &view;
    return pages;
}

// One page of the big gallery: the picture, its name, and the edit and export buttons.
void buildPage(GalleryBuild& g, GameObject& pages, int i) {
    Builder& b = g.b;
    LoadGallery& big = *g.out.big;
    // All pages are made at the same spot and hidden; they are not set side by side here.
    GameObject& page = b.centred("Page" + std::to_string(i), pages, {0, 0}, {kPageWidth, kPageHeight});
    b.image(page, kit::ui::kPanel, kPaper);
    GameObject& backing = b.rect("Backing", page, {0.5f, 1}, {0.5f, 1}, {0, -12}, {496, 282});
    b.plain(backing, kSlot);
    // Centred in the backing: 480 x 270 inside 496 x 282 leaves a border of 8 units at the sides
    // and 6 above and below.
    GameObject& picture = b.rect("Picture", page, {0.5f, 1}, {0.5f, 1}, {0, -18}, {480, 270});
    auto& pictureImage = picture.addComponent<tb::UiImage>();
    pictureImage.setPreserveAspect(true);
    // Made with neither target nor operation, as is the edit button below; each has a ClickPicture
    // on the same object.
    b.button(picture, nullptr, {});
    auto& open = picture.addComponent<ClickPicture>();
    GameObject& edit = b.iconButton("Edit", page, {1, 0}, {-44, 30}, 56, kit::ui::kEdit, nullptr, {});
    auto& openToo = edit.addComponent<ClickPicture>();
    GameObject& name = b.rect("Name", page, {0.5f, 0}, {0.5f, 0}, {0, 12}, {380, 36});
    b.text(name, "", 26, kInk);
    // Goes through the picture's ClickPicture, not the edit button's, so `open` is the one that
    // must know which character the page shows.
    b.iconButton("Export", page, {0, 0}, {44, 30}, 56, kit::ui::kShare, &open, "OpenExport");
    for (ClickPicture* c : {&open, &openToo}) {
        c->panel = g.home;
        c->Gallery = &g.gallery;
        c->LoadGaller = g.bigObject;
    }
    page.setActive(false);
    // The four lists grow together, so index i means the same page in each; adding to one alone
    // would put them out of step. imgObj and MainImg both hold the page object.
    big.imgObj.emplace_back(&page);
    big.MainImg.emplace_back(&page);
    big.imgMain.emplace_back(&pictureImage);
    big.MainEdit.emplace_back(&edit);
}

// The arrows either side of the pages and the row of page dots under them.
void buildPageControls(GalleryBuild& g, GameObject& bigArea) {
    Builder& b = g.b;
    ScrollSnapRect& snap = *g.out.snap;
    // The arrows stand 50 units outside the page, at x -330 and 330, and halfway down its height
    // at y -165.
    b.iconButton("PrevPage", bigArea, {0.5f, 1}, {-kPageWidth / 2 - 50, -kPageHeight / 2}, 72,
                 kit::ui::kArrowLeft, &snap, "PreviousScreen");
    b.iconButton("NextPage", bigArea, {0.5f, 1}, {kPageWidth / 2 + 50, -kPageHeight / 2}, 72,
                 kit::ui::kArrowRight, &snap, "NextScreen");
    // Found by the names given just above. buildGalleryObjects looks for the same names when it
    // fills the GalleryLayout, so a renamed arrow has to be renamed there too.
    snap.prevButton = bigArea.findDescendant("PrevPage");
    snap.nextButton = bigArea.findDescendant("NextPage");
    snap.selectedPage = b.sprite(kit::ui::kPageOn);
    snap.unselectedPage = b.sprite(kit::ui::kPageOff);
    GameObject& icons =
        b.rect("PageIcons", bigArea, {0.5f, 1}, {0.5f, 0.5f}, {0, -kPageHeight - 18}, {1000, 24});
    if (snap.selectedPage) {
        // Dots take their sprite's own size; the holder scales them to the row. The sprite's
        // rect, not its texture: the texels may not have loaded yet.
        const float w = static_cast<float>(std::max(1, snap.selectedPage->rect().w));
        // Brings a dot to 16 units across: a sprite 32 wide gives a scale of 0.5. The width is
        // held at 1 or more above, so an empty rect cannot cause a division by zero.
        const float s = 16.0f / w;
        icons.setLocalScale({s, s, 1});
    }
    for (int i = 0; i < kBigGalleryPages; ++i) {
        // Dots 18 units apart, centred on the row. Dividing by the holder's scale cancels it out:
        // with five pages the first dot belongs at -2 * 18 = -36, which at a scale of 0.5 is
        // written as -72.
        const float x =
            (static_cast<float>(i) - (kBigGalleryPages - 1) / 2.0f) * 18.0f / icons.localScale().x;
        GameObject& icon = b.centred("Icon" + std::to_string(i), icons, {x, 0}, {16, 16});
        icon.addComponent<tb::UiImage>().setRaycastTarget(false);
        icon.setActive(false);
    }
    snap.pageSelectionIcons = &icons;
}

// The big gallery: one page per saved character, snapping.
void buildBigGallery(GalleryBuild& g, GameObject& content) {
    Builder& b = g.b;
    LoadGallery& big = *g.out.big;
    GameObject& bigArea = b.rect("BigGallery", content, {0.5f, 1}, {0.5f, 1}, {0, 0}, {1100, 370});
    GameObject& pages = buildPageView(g, bigArea);
    for (int i = 0; i < kBigGalleryPages; ++i) buildPage(g, pages, i);
    buildPageControls(g, bigArea);
    // Centred on the middle of the page, 165 units below the area's top, where the empty notice
    // goes too. Both start hidden, and the big gallery's behaviour is given them to show.
    GameObject& bigLoad =
        b.rect("BigLoad", bigArea, {0.5f, 1}, {0.5f, 0.5f}, {0, -kPageHeight / 2}, {300, 40});
    b.text(bigLoad, "Loading...", 24, kInk);
    bigLoad.setActive(false);
    big.showLoad = &bigLoad;
    GameObject& empty =
        b.rect("EmptyGallery", bigArea, {0.5f, 1}, {0.5f, 0.5f}, {0, -kPageHeight / 2}, {900, 140});
    b.text(empty, "No saved characters yet.\nPick a character on the home screen, dress it and tap Save.", 28,
           kInk)
        .setWrap(true);
    empty.setActive(false);
    big.emptyNotice = &empty;
    big._GameManager = g.gm;
    big.Main = g.home;
}

// A yes/no question over an entry of the small gallery, hidden until asked.
GameObject& entryQuestion(Builder& b, GameObject& entry, const std::string& name, const std::string& question,
                          tb::Behaviour* target, std::string_view yesOp, std::any yesArg,
                          std::string_view noOp) {
    // Both callers make this after the entry's other children, so it lies over them while it is
    // shown.
    GameObject& prompt = b.stretched(name, entry);
    b.plain(prompt, kDim);
    GameObject& q = b.rect("Text", prompt, {0.5f, 1}, {0.5f, 1}, {0, -8}, {kEntry, 40});
    b.text(q, question, 20, {1, 1, 1, 1});
    b.iconButton("Yes", prompt, {0.5f, 0.5f}, {-30, -20}, 44, kit::ui::kDone, target, yesOp,
                 std::move(yesArg));
    b.iconButton("No", prompt, {0.5f, 0.5f}, {30, -20}, 44, kit::ui::kClose, target, noOp);
    prompt.setActive(false);
    return prompt;
}

// The default girl (num 1) or boy (2) at the head of the small gallery.
void buildDefaultEntry(GalleryBuild& g, GameObject& entry, int num) {
    Builder& b = g.b;
    b.image(entry, num == 1 ? kit::ui::kGirl : kit::ui::kBoy,
            num == 1 ? kAccent : tb::Color{0.45f, 0.62f, 0.86f, 1});
    auto& click = entry.addComponent<ClickDefault>();
    // The operation's name must be spelt exactly as it is registered. num goes along as an int,
    // here and in the question's "deleteDefault", so one behaviour can tell the girl (1) from the
    // boy (2).
    b.button(entry, &click, "defaltPic", num);
    GameObject& label = b.rect("Name", entry, {0.5f, 0}, {0.5f, 1}, {0, 18}, {kEntry, 22});
    b.text(label, num == 1 ? "Girl" : "Boy", 16, kInk);
    b.iconButton("Remove", entry, {1, 1}, {-16, -16}, 30, kit::ui::kClose, &click, "panelActive");
    click.panelDelete =
        &entryQuestion(b, entry, "panelDelete", "Remove?", &click, "deleteDefault", num, "panelDeactive");
    click.panel = g.home;
    click.Gallery = &g.gallery;
}

// A slot of the small gallery for one saved character.
void buildSlot(GalleryBuild& g, GameObject& slot) {
    Builder& b = g.b;
    b.plain(slot, kSlot);  // the slot's own backing takes the tap
    b.button(slot, nullptr, {});
    auto& click = slot.addComponent<ClickPicture>();
    GameObject& frame = b.stretched("Frame", slot);
    // Neither the frame nor the picture takes taps; they would otherwise cover the slot's own
    // button.
    b.image(frame, kit::ui::kThumbFrame, kPaper).setRaycastTarget(false);
    // Must remain the slot's second child, after Frame: buildGalleryObjects measures child(1) to
    // learn the size small pictures are shown at.
    GameObject& picture = b.stretched("Picture", slot);
    // Six units in from each edge, so an entry of 128 leaves the picture 116 x 116.
    tb::RectTransform::of(picture).stretch(6, 6, 6, 6);
    auto& pictureImage = picture.addComponent<tb::UiImage>();
    pictureImage.setPreserveAspect(true);
    pictureImage.setRaycastTarget(false);
    b.iconButton("Delete", slot, {1, 1}, {-16, -16}, 30, kit::ui::kDelete, &click, "ShowDeletePanel");
    GameObject& name = b.rect("Name", slot, {0.5f, 0}, {0.5f, 1}, {0, 18}, {kEntry, 22});
    b.text(name, "", 16, kInk);
    b.iconButton("Export", slot, {0, 1}, {16, -16}, 30, kit::ui::kShare, &click, "OpenExport");
    click.DeletePanel =
        &entryQuestion(b, slot, "DeletePanel", "Delete?", &click, "YesDelete", {}, "NoDelete");
    click.panel = g.home;
    click.Gallery = &g.gallery;
    click.LoadGaller = g.bigObject;
    slot.setActive(false);
    g.out.small->imgObj.emplace_back(&slot);
}

// The small gallery: the defaults and a slot per saved character, in a strip that scrolls.
void buildSmallGallery(GalleryBuild& g, GameObject& content) {
    Builder& b = g.b;
    LoadGallery1& small = *g.out.small;
    GameObject& strip = b.rect("SmallGallery", content, {0.5f, 0}, {0.5f, 0}, {0, 0}, {1100, 150});
    b.plain(strip, {1, 1, 1, 0.35f});
    GameObject& viewport = b.stretched("Viewport", strip);
    tb::RectTransform::of(viewport).stretch(8, 6, 8, 6);
    tb::ui::ScrollStrip row(b, viewport, 8, kEntryStep, {kEntry, kEntry});

    GameObject& defaultGirl = row.next("DefaultGirl");
    GameObject& defaultBoy = row.next("DefaultBoy");
    buildDefaultEntry(g, defaultGirl, 1);
    buildDefaultEntry(g, defaultBoy, 2);
    for (ClickDefault* c :
         {defaultGirl.getComponent<ClickDefault>(), defaultBoy.getComponent<ClickDefault>()}) {
        // Set once both entries exist: each default is given the girl's and the boy's object, not
        // just its own.
        c->picGirl = &defaultGirl;
        c->picBoy = &defaultBoy;
    }
    // The slots come after the two defaults, so Slot0 is the third entry of the strip. The row is
    // finished only after the last of them.
    for (int i = 0; i < kSmallGallerySlots; ++i) buildSlot(g, row.next("Slot" + std::to_string(i)));
    row.finish();
    GameObject& smallLoad = b.rect("showLoad", strip, {0.5f, 1}, {0.5f, 0}, {0, 4}, {300, 30});
    b.text(smallLoad, "Loading...", 20, kInk);
    smallLoad.setActive(false);
    small.showLoad = &smallLoad;
    small._GameManager = g.gm;
    small.Main = g.home;
}

}  // namespace

// Builds everything and returns pointers to the behaviours. A null gm is looked up by its tag; if
// that fails too, the error is logged and the tree is still built, with its links to the manager
// left null.
GalleryObjects buildGalleryObjects(tb::Runtime& rt, GameObject& canvas, GameManager* gm) {
    Builder b = kit::uiBuilder(rt);
    GalleryObjects out;
    if (!gm)
        if (GameObject* gmObject = rt.findWithTag("GameManager")) gm = gmObject->getComponent<GameManager>();
    CanvasController* cc = canvas.getComponent<CanvasController>();
    if (!gm) tb::Log::error("gallery: no GameManager in the scene; saving and galleries will not work");

    GameObject& overlays = findOrMake(b, canvas, "Overlays");
    GameObject* editorRoot = canvas.findDescendant("Editor");
    if (!editorRoot && gm) editorRoot = gm->MainButtons.get();
    // The manager's gallery comes first, then an object of that name on the canvas, then a new
    // one. The result is written back to a manager that had none, so both mean the same panel.
    GameObject& gallery = gm && gm->Gallery ? *gm->Gallery : findOrMake(b, canvas, "Gallery");
    if (gm && !gm->Gallery) gm->Gallery = &gallery;
    GameObject* content = gallery.findDescendant("GalleryContent");
    if (!content) content = &b.centred("GalleryContent", gallery, {0, -30}, {1100, 520});

    // Filled by position, so the order must follow the struct's fields. The last null is
    // bigObject, which buildGalleryBehaviours replaces.
    GalleryBuild g{rt, b, gm, gallery, gm ? gm->MainPanel.get() : nullptr, out, nullptr};
    buildGalleryBehaviours(g);
    buildSavePanels(g, overlays, editorRoot, cc);
    bindSaveButtons(g);
    buildExportPanel(g, overlays);
    buildBigGallery(g, *content);
    buildSmallGallery(g, *content);
    out.porter = &buildPortingObjects(rt, gallery, overlays, gm);
    if (!gallery.getComponent<GalleryLayout>()) {
        auto& layout = gallery.addComponent<GalleryLayout>();
        // The parts are found by name, so this has to follow the building of both galleries. Row
        // and strip heights keep GalleryLayout's defaults; its stripHeight of 150 matches the
        // strip built here and should change with it. A gallery that already has a layout keeps
        // the links it has.
        layout.content = content;
        layout.bigArea = content->findDescendant("BigGallery");
        layout.strip = content->findDescendant("SmallGallery");
        layout.prev = content->findDescendant("PrevPage");
        layout.next = content->findDescendant("NextPage");
        layout.empty = content->findDescendant("EmptyGallery");
        layout.pageWidth = kPageWidth;
        layout.pageHeight = kPageHeight;
    }

    // Both sizes a picture is shown at are known before the first is asked for, so one decode
    // of a picture cuts both.
    LoadGallery& big = *out.big;
    LoadGallery1& small = *out.small;
    // The first page and the first slot stand for the rest, since all pages are built alike and so
    // are all slots. An empty list gives null, which the loop skips.
    for (GameObject* shown : {big.imgMain.empty() ? nullptr : &big.imgMain.front()->gameObject(),
                              small.imgObj.empty() ? nullptr : small.imgObj.front()->child(1)})
        if (shown) {
            const auto [w, h] = gallery::shownSize(rt, *shown);
            // A size already known, or one with a side of zero or less, is ignored by addSize, so
            // equal sizes for page and slot do no harm.
            out.cache->pictures().addSize(w, h);
        }
    return out;
}

}  // namespace gallery

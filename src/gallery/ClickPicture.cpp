/*
 * Turns taps on gallery entries into editor actions. ClickPicture reopens, deletes or exports one
 * saved record, while ClickDefault builds one of two ready-made characters by replaying a fixed
 * table of steps. Both enter the editor through enterEditor, hide the gallery and end by clearing
 * the undo history. A deletion has two stages: forgetRecord commits the loss of the keys, and
 * removePicture follows only when it returned true.
 */
#include "gallery/ClickPicture.h"

#include "gallery/GalleryPictures.h"

#include "editor/CanvasController.h"
#include "editor/EditorLinks.h"
#include "editor/GameManager.h"
#include "gallery/CharacterLoadingManager.h"
#include "gallery/ExportPanel.h"
#include "gallery/LoadGallery.h"
#include "gallery/SavedRecord.h"
#include "gallery/ScreenShotTake.h"
#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Selectable.h"

using editor::show;

namespace {

// An index outside the list gives null instead of reading past either end, so callers may pass a
// computed slot such as -1.
tb::GameObject* at(const std::vector<tb::Ref<tb::GameObject>>& a, int i) {
    return i >= 0 && i < static_cast<int>(a.size()) ? a[static_cast<std::size_t>(i)].get() : nullptr;
}

void playEditorSounds(tb::Runtime& rt, tb::Ref<tb::Behaviour>& sc) {
    editor::playSound(rt, sc, "BackGround");
    editor::playSound(rt, sc, "ButtonClickPlay");
    editor::playSound(rt, sc, "ButtonClickPlay2");
}

// Replacement takes no arguments, so category and option must be in place before it runs. The
// colour follows the new part, and a null code leaves that step out.
void applyItem(CanvasController* cc, GameManager& gm, int category, int option, const char* code) {
    if (cc) cc->SelectButon = category;
    gm.OptionNum = option;
    gm.Replacement();
    if (code) gm.ColorChangeHairs(code);
}

struct DefaultStep {
    int category;
    int option;
    const char* code;
};

// Rows are replayed from top to bottom. The first one sets SelectButon to 2 and OptionNum to 14,
// calls Replacement, then hands its code to ColorChangeHairs; the rows from category 7 on carry no
// code and stop after Replacement.
constexpr DefaultStep kFemaleDefault[] = {
    {2, 14, "051205251"}, {4, 40, "252115009"}, {3, 25, "250196060"}, {5, 52, "032172228"},
    {7, 3, nullptr},      {8, 18, nullptr},     {9, 14, nullptr},     {10, 28, nullptr},
};
// The nose goes on twice, as it always has: the interstitial count depends on it.
constexpr DefaultStep kMaleDefault[] = {
    {1, 3, "062191255"}, {2, 1, "076245046"}, {4, 0, "052052052"}, {3, 4, "065255073"}, {5, 3, "048178252"},
    {7, 9, nullptr},     {8, 3, nullptr},     {9, 1, nullptr},     {9, 1, nullptr},
};

}  // namespace

namespace gallery {

void enterEditor(tb::Runtime& rt, CanvasController* cc) {
    (void)rt;
    if (!cc) return;
    cc->Entering_Edit_Mode();
    // The bar is reached as the parent of its first button. Only x goes back to 0, so its height
    // and depth stay as the scene set them.
    if (tb::GameObject* first = at(cc->UIButtons, 0))
        if (tb::GameObject* holder = first->parent()) {
            tb::Vec3 p = holder->localPosition();
            p.x = 0;
            holder->setLocalPosition(p);
        }
}

}  // namespace gallery

// ---- ClickPicture

ClickPicture::ClickPicture() {
    // Buttons reach these methods by name. awake binds the entry's own button to this first one,
    // so the two strings must stay the same.
    ops_.add("ButtonClickReadString", [this] { ButtonClickReadString(); });
    ops_.add("ShowDeletePanel", [this] { ShowDeletePanel(); });
    ops_.add("NoDelete", [this] { NoDelete(); });
    ops_.add("YesDelete", [this] { YesDelete(); });
    ops_.add("DeletePicture", [this] { DeletePicture(); });
    ops_.add("ExportPicture", [this] { ExportPicture(); });
    ops_.add("OpenExport", [this] { OpenExport(); });
}

void ClickPicture::awake() {
    // Bound as soon as the entry first shows, so its first tap already reopens.
    if (bound_) return;
    // bound_ is set only once a button was found, so a repeated awake cannot bind twice, yet an
    // entry without a button may try again.
    if (auto* button = gameObject().getComponent<tb::Button>()) {
        button->bindOperation(*this, "ButtonClickReadString");
        bound_ = true;
    }
}

void ClickPicture::start() {
    // The collaborators are found on first use: each lookup walks the whole scene, and a gallery
    // of fifty entries starting in one frame made that frame long.
}

// Only references that are still empty are looked up, so callers can run this before each use
// without walking the scene again for what is already known.
void ClickPicture::findCollaborators() {
    tb::Runtime& rt = runtime();
    if (!GameManager) GameManager = rt.findWithTag("GameManager");
    if (!CanvasControler) CanvasControler = rt.findWithTag("CanvasController");
    if (!sc) sc = editor::find<editor::SoundCues>(rt);
    if (!SST) SST = rt.findObjectOfType<ScreenShotTake>(true);
}

GameManager* ClickPicture::gameManager() {
    findCollaborators();
    // The member GameManager hides the class of the same name inside this class, so the type has
    // to be written with the word class.
    return GameManager ? GameManager->getComponent<class GameManager>() : nullptr;
}

CanvasController* ClickPicture::canvasController() {
    findCollaborators();
    return CanvasControler ? CanvasControler->getComponent<CanvasController>() : nullptr;
}

void ClickPicture::ButtonClickReadString() {
    tb::Runtime& rt = runtime();
    class GameManager* gm = gameManager();
    CanvasController* cc = canvasController();
    auto* prefs = rt.services().get<tb::PreferenceStore>();
    // Checked before anything on screen changes, so a refused tap leaves the gallery as it was. A
    // missing canvas controller is no reason to refuse: the steps that need it are skipped.
    if (!gm || !prefs || name.empty()) {
        tb::Log::error("ButtonClickReadString: no GameManager, preference store or record");
        return;
    }
    gallery::enterEditor(rt, cc);
    playEditorSounds(rt, sc);
    // The sex comes from the record tag alone: a tag without the girl tag in it counts as male.
    // forgetRecord decides the same way, so reopening and deleting address the same keys.
    const bool female = name.find(gallery::kGirlTag) != std::string::npos;
    if (cc) {
        // Characters count from 1 and the object lists from 0: female is character 1 in slot 0,
        // male is character 2 in slot 1. The stage is prepared this way before applyRecord puts
        // the saved parts on it.
        cc->character = female ? 1 : 2;
        show(at(cc->Chr, female ? 0 : 1), true);
        show(at(cc->CharItems, female ? 0 : 1), true);
        if (!female) show(at(cc->UIButtons, 14), false);
    }
    gallery::applyRecord(rt, *prefs, *gm, female, Number);
    show(panel.get(), false);
    show(Gallery.get(), false);
    if (cc) cc->SelectedButton(0);
    show(at(gm->colorPalet, 0), false);
    show(at(gm->colorPalet, 1), false);
    ScreenShotTake::checker = false;
    gm->mainReLoad = true;
    gm->clearHistory();  // the reopened character is where this visit's undo stops
}

void ClickPicture::ShowDeletePanel() {
    show(DeletePanel.get(), true);
}

void ClickPicture::NoDelete() {
    show(DeletePanel.get(), false);
}

void ClickPicture::YesDelete() {
    show(DeletePanel.get(), false);
    // When the store refused the deletion, cache, gallery and picture file stay untouched, and
    // forgetRecord has already told the player.
    if (!forgetRecord()) return;
    class GameManager* gm = gameManager();
    // The cache entry goes before Update_Gallery, so the picture is no longer cached when the
    // gallery refreshes.
    if (auto* cache = gallery::cacheOf(gm)) cache->DeleteImage(path);
    if (gm) gm->Update_Gallery();
    removePicture();
}

void ClickPicture::DeletePicture() {
    if (forgetRecord()) removePicture();
}

// True means the picture may go, which includes having no keys to erase: without a store, or with
// a number of 0 or less, there is no record to commit.
bool ClickPicture::forgetRecord() {
    tb::Runtime& rt = runtime();
    auto* prefs = rt.services().get<tb::PreferenceStore>();
    if (!prefs) return true;
    if (Number <= 0) {
        tb::Log::errorf("DeletePicture: no record number for {}", path);
        return true;
    }
    const bool female = name.find(gallery::kGirlTag) != std::string::npos;
    const std::string_view tag = female ? gallery::kGirlTag : gallery::kBoyTag;
    // The keys go first and are stored at once, the picture after: a crash in between leaves an
    // unlisted picture, never a listed record without one.
    gallery::eraseRecord(*prefs, female, Number);
    if (prefs->flush()) return true;
    // The erased keys are put back one by one, the path key first and then one key per record
    // field. For number 3 that is pathKey(tag, 3) and recordKey(tag, 3, suffix) for each suffix,
    // so a later flush does not carry out the refused deletion.
    prefs->revert(gallery::pathKey(tag, Number));
    for (const auto& f : gallery::recordFields()) prefs->revert(gallery::recordKey(tag, Number, f.suffix));
    tb::Log::errorf("delete of {} refused: the store could not keep it; record and picture kept", name);
    findCollaborators();
    if (ScreenShotTake* shot = SST.get())
        shot->tellFailure("Your character could not be deleted: " + prefs->problem() + ".");
    return false;
}

void ClickPicture::removePicture() {
    tb::Runtime& rt = runtime();
    if (!path.empty()) {
        // The path is a public field filled from outside, so it is checked against the data folder
        // before a file is removed. A path elsewhere is logged and its file kept, but the entry
        // still disappears from the gallery.
        if (gallery::liesIn(gallery::dataFolderPath(rt), path)) {
            tb::files::remove(path);
            gallery::GalleryPictures::removeSmallCopies(path);  // the gallery's small copies go with it
        } else {
            tb::Log::errorf("DeletePicture: {} is not in the data folder; not deleted", path);
        }
    }
    // The big gallery is updated after the file is gone, so it cannot pick the picture up again.
    if (tb::GameObject* holder = LoadGaller.get())
        if (auto* big = holder->getComponent<LoadGallery>()) big->updateGaler();
    gameObject().setActive(false);
    tb::Log::info("delete ends");
}

// Hands over the picture file as it was saved. OpenExport is the way to a newly drawn one with a
// choice of size.
void ClickPicture::ExportPicture() {
    findCollaborators();
    if (!SST || path.empty()) {
        tb::Log::info("ExportPicture: nothing to export");
        return;
    }
    SST->Save_Images_To_PhoneGallery(path, gallery::displayNameOf(path));
}

void ClickPicture::OpenExport() {
    // Drawn from the art, so the character must be on the stage: it is reopened as Edit would.
    ExportPanel* exporter = runtime().findObjectOfType<ExportPanel>(true);
    if (!exporter || name.empty()) {
        tb::Log::info("OpenExport: nothing to export");
        return;
    }
    // The character goes on the stage before the panel opens, because ExportGo draws whatever
    // stands there when it is pressed.
    ButtonClickReadString();
    exporter->OpenFor(gallery::displayNameOf(path));
}

// ---- ClickDefault

ClickDefault::ClickDefault() {
    ops_.addInt("defaltPic", [this](int n) { defaltPic(n); });
    ops_.add("panelActive", [this] { panelActive(); });
    ops_.add("panelDeactive", [this] { panelDeactive(); });
    ops_.addInt("deleteDefault", [this](int n) { deleteDefault(n); });
}

void ClickDefault::awake() {
    tb::Runtime& rt = runtime();
    tb::Log::info("Start");
    const int girl = editor::getPref(rt, gallery::kDeleteDefaultGirl);
    const int boy = editor::getPref(rt, gallery::kDeleteDefaultBoy);
    // The stored mark is the number of the default itself, 1 for the girl and 2 for the boy, as
    // deleteDefault writes it. That is why the two tests compare with different values.
    if (girl == 1)
        if (tb::GameObject* g = picGirl.get()) {
            g->setActive(false);
            rt.destroy(g);
        }
    if (boy == 2)
        if (tb::GameObject* b = picBoy.get()) {
            b->setActive(false);
            rt.destroy(b);
        }
    GameManager = rt.findWithTag("GameManager");
    CanvasControler = rt.findWithTag("CanvasController");
    sc = editor::find<editor::SoundCues>(rt);
    SST = rt.findObjectOfType<ScreenShotTake>(true);
}

GameManager* ClickDefault::gameManager() {
    if (!GameManager) GameManager = runtime().findWithTag("GameManager");
    return GameManager ? GameManager->getComponent<class GameManager>() : nullptr;
}

CanvasController* ClickDefault::canvasController() {
    if (!CanvasControler) CanvasControler = runtime().findWithTag("CanvasController");
    return CanvasControler ? CanvasControler->getComponent<CanvasController>() : nullptr;
}

void ClickDefault::defaltPic(int num) {
    tb::Runtime& rt = runtime();
    class GameManager* gm = gameManager();
    CanvasController* cc = canvasController();
    gallery::enterEditor(rt, cc);
    if (cc && !cc->IsNet) show(cc->NetPanel.get(), true);
    playEditorSounds(rt, sc);
    // Another number builds nothing, but the panels below still close and the slot of the current
    // character is shown.
    if (gm && (num == 1 || num == 2)) {
        show(panel.get(), false);
        show(Gallery.get(), false);
        show(DeletePanel.get(), false);
        editor::logEvent(rt, num == 1 ? "DefaultFemale_Selected" : "DefaultMale_Selected");
        if (num == 2 && cc) show(at(cc->UIButtons, 14), false);
        if (cc) {
            cc->character = num;
            cc->SelectButon = 0;
        }
        // The base colour is applied while SelectButon is still 0; the steps after it move the
        // selection from category to category.
        gm->BAseColorChange("250200175");
        if (num == 1)
            for (const auto& s : kFemaleDefault) applyItem(cc, *gm, s.category, s.option, s.code);
        else
            for (const auto& s : kMaleDefault) applyItem(cc, *gm, s.category, s.option, s.code);
    }
    show(panel.get(), false);
    show(Gallery.get(), false);
    show(DeletePanel.get(), false);
    if (cc) {
        // The last step left the selection on category 10 for the female default or 9 for the male
        // one, so the first button is selected again.
        cc->SelectedButton(0);
        // Character 1 gives slot 0 and character 2 gives slot 1. A character of 0 would give -1,
        // for which at returns null.
        const int slot = cc->character - 1;
        show(at(cc->CharItems, slot), true);
        show(at(cc->Chr, slot), true);
    }
    ScreenShotTake::checker = false;
    // Cleared after the steps have run, so undo cannot take the default character apart piece by
    // piece.
    if (gm) gm->clearHistory();
}

void ClickDefault::panelActive() {
    show(panelDelete.get(), true);
}

void ClickDefault::panelDeactive() {
    show(panelDelete.get(), false);
}

void ClickDefault::deleteDefault(int num) {
    // num is both the choice of key and the value kept: 1 goes under the girl's key and 2 under
    // the boy's. awake reads them at the next start and removes the matching picture.
    editor::setPref(runtime(), num == 1 ? gallery::kDeleteDefaultGirl : gallery::kDeleteDefaultBoy, num);
    show(panelDelete.get(), false);
    gameObject().setActive(false);
    runtime().destroy(&gameObject());
}

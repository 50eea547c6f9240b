#include "gallery/ScreenShotTake.h"

#include "editor/CanvasController.h"
#include "editor/EditorLinks.h"
#include "editor/GameManager.h"
#include "gallery/Import.h"
#include "gallery/Recipe.h"
#include "gallery/SavedRecord.h"
#include "gallery/ScreenCapture.h"
#include "platform/core/Log.h"
#include "platform/services/ShareSheet.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"

using editor::show;

namespace {

tb::GameObject* at(const std::vector<tb::Ref<tb::GameObject>>& a, int i) {
    return i >= 0 && i < static_cast<int>(a.size()) ? a[static_cast<std::size_t>(i)].get() : nullptr;
}

void setLabel(tb::GameObject* o, const std::string& text) {
    if (!o) return;
    tb::Text* t = o->getComponent<tb::Text>();
    if (!t)
        if (auto* child = o->findDescendant("Text")) t = child->getComponent<tb::Text>();
    if (t) t->setText(text);
}

// Far beyond any gallery's life (50 pictures at a time, one number per save), far below where the
// duplicate-name walk over every number would take noticeable time or overflow.
constexpr int kMaxRecordNumber = 100000;

}  // namespace

ScreenShotTake::ScreenShotTake() {
    ops_.add("TakeScreenShot", [this] { TakeScreenShot(); });
    ops_.add("TakeScreenShotWithName", [this] { TakeScreenShotWithName(); });
    ops_.add("DisableFlash", [this] { DisableFlash(); });
    ops_.add("DisableSaved", [this] { DisableSaved(); });
    ops_.add("DisableUnSaved", [this] { DisableUnSaved(); });
    ops_.add("SaveData", [this] { SaveData(); });
    ops_.addString("Save_Images_To_PhoneGallery", [this](std::string path) {
        Save_Images_To_PhoneGallery(path, gallery::displayNameOf(path));
    });
}

void ScreenShotTake::start() {
    tb::Runtime& rt = runtime();
    sc = editor::find<editor::SoundCues>(rt);
    CanvasControler = rt.findWithTag("CanvasController");
    GameManager = rt.findWithTag("GameManager");
    // The player hears it now, not after a save that cannot be kept.
    std::string problem;
    if (auto* folder = rt.services().get<tb::DataFolder>(); folder && !folder->writable())
        problem = folder->problem();
    else if (auto* prefs = rt.services().get<tb::PreferenceStore>(); prefs && !prefs->canKeepChanges())
        problem = prefs->problem();
    if (!problem.empty()) {
        tb::Log::errorf("changes cannot be kept this run: {}", problem);
        setLabel(StoreProblemPanel.get(), "Changes cannot be kept: " + problem + ".");
        show(StoreProblemPanel.get(), true);
    }
}

std::string ScreenShotTake::cannotSaveReason(tb::PreferenceStore& prefs, std::string_view tag) {
    if (auto* folder = runtime().services().get<tb::DataFolder>(); folder && !folder->writable())
        return "Nothing can be saved: " + folder->problem() + ".";
    // A file that only failed its last write may take this one (a freed disk): the save's own
    // commit tells. One that can only be read never will.
    if (!prefs.isPersistent() && !prefs.canKeepChanges())
        return "Nothing can be saved: " + prefs.problem() + ".";
    // A counter that is not a sane number would give out a number already in use (a text reads
    // as 0) or never finish the name check: refuse rather than overwrite anything.
    const std::string key = gallery::counterKey(tag);
    const auto type = prefs.typeOf(key);
    const int counter = prefs.getInt(key, 0);
    std::string bad;
    if (type == tb::PreferenceStore::Type::String)
        bad = "holds text";
    else if (counter < 0 || counter >= kMaxRecordNumber)
        bad = "holds " + std::to_string(counter);
    else if (prefs.hasKey(gallery::pathKey(tag, counter + 1)))
        bad = "is behind record " + std::to_string(counter + 1);
    if (bad.empty()) return {};
    tb::Log::errorf("record counter {} {}: saving refused, nothing overwritten", key, bad);
    return "Your gallery's records are damaged (" + key + " " + bad + "), so nothing new can be saved.";
}

GameManager* ScreenShotTake::gameManager() {
    if (!GameManager) GameManager = runtime().findWithTag("GameManager");
    return GameManager ? GameManager->getComponent<class GameManager>() : nullptr;
}

CanvasController* ScreenShotTake::canvasController() {
    if (!CanvasControler) CanvasControler = runtime().findWithTag("CanvasController");
    return CanvasControler ? CanvasControler->getComponent<CanvasController>() : nullptr;
}

std::string ScreenShotTake::typedName() const {
    tb::Text* label = name.get();
    if (!label) return {};
    // The field holds what was typed; the label only shows it.
    if (auto* parent = label->gameObject().parent())
        if (auto* field = parent->getComponent<tb::InputField>()) return field->text();
    return label->text();
}

void ScreenShotTake::warn(const std::string& why) {
    setLabel(ShowText.get(), why);
    show(ShowText.get(), true);
}

void ScreenShotTake::TakeScreenShot() {
    // Counters move under a save in progress, so a second one waits for the first.
    if (saving_) {
        tb::Log::info("TakeScreenShot ignored: a save is under way");
        return;
    }
    class GameManager* gm = gameManager();
    CanvasController* cc = canvasController();
    // The records in the store, not the pictures loaded so far: the galleries load one a frame,
    // so just after start they still count fewer.
    auto* store = runtime().services().get<tb::PreferenceStore>();
    const int records = store ? gallery::savedCount(*store) : gm ? gm->Current_SaveItems : 0;
    if (records >= gallery::kSaveLimit) {
        if (!cc || !cc->callOptional("Activate_Limit_Panel")) {
            if (cc) show(cc->Limit_Panel.get(), true);
        }
        return;
    }
    if (store && checker) {
        const std::string why = cannotSaveReason(*store, gallery::characterTag(cc ? cc->character : 1));
        if (!why.empty()) {
            saveFailed(why);
            return;
        }
    }
    // The drawer toggle is there to put an open drawer away; on a closed one it would open it
    // behind the name prompt.
    if (cc && cc->pressCount) cc->plusButtonBress();
    if (gm) {
        show(gm->picker.get(), false);
        show(at(gm->colorPalet, 0), false);
        show(at(gm->colorPalet, 1), false);
        show(gm->MainButtons.get(), true);
    }
    show(ShowText.get(), false);
    if (checker)
        show(NamePanel.get(), true);
    else
        show(NoSavePanel.get(), true);
}

void ScreenShotTake::TakeScreenShotWithName() {
    tb::Runtime& rt = runtime();
    editor::logEvent(rt, "Photo_Saved");
    if (saving_) {
        tb::Log::info("TakeScreenShotWithName ignored: a save is under way");
        return;
    }
    const std::string typed = typedName();
    if (typed.empty()) {
        warn("Please type a name.");
        return;
    }
    auto* prefs = rt.services().get<tb::PreferenceStore>();
    const std::string folder = gallery::dataFolderPath(rt);
    if (!prefs || folder.empty()) {
        tb::Log::error("TakeScreenShotWithName: no preference store or data folder");
        saveFailed("The picture could not be saved.");
        return;
    }
    CanvasController* cc = canvasController();
    const int character = cc ? cc->character : 1;
    const std::string_view tag = gallery::characterTag(character);
    const std::string product = gallery::productName(rt);
    if (std::string why = cannotSaveReason(*prefs, tag); !why.empty()) {
        show(NamePanel.get(), false);
        saveFailed(why);
        return;
    }
    const int counter = prefs->getInt(gallery::counterKey(tag), 0);

    // The name becomes part of a file name: anything that could leave the folder or break the
    // name is refused here, before a number is given out.
    const std::string fileName = gallery::pathValue(product, tag, counter + 1, typed);
    if (std::string why = gallery::unsafeNameReason(typed, fileName); !why.empty()) {
        tb::Log::infof("display name refused: {}", why);
        warn(why);
        return;
    }
    for (int i = 1; i <= counter; ++i) {
        const std::string full = tb::DataFolder::join(folder, prefs->getString(gallery::pathKey(tag, i)));
        if (full.find(product) == std::string::npos || full.find('?') == std::string::npos) continue;
        if (gallery::displayNameOf(full) == typed) {
            warn("That name is already used.");
            return;
        }
    }

    const int number = counter + 1;
    // The number is given out for good before the picture is taken, so a crash can only skip it.
    prefs->setInt(gallery::counterKey(tag), number);
    if (!prefs->flush()) {
        prefs->revert(gallery::counterKey(tag));
        tb::Log::errorf("save of {}{} refused: the record counter could not be stored", tag, number);
        show(NamePanel.get(), false);
        saveFailed("Your character could not be saved: " + prefs->problem() + ".");
        return;
    }
    show(NamePanel.get(), false);
    show(panel.get(), false);
    show(cam.get(), true);
    FILENAME_PREFIX = gallery::recordTag(tag, number) + "?" + typed;
    const std::string full = tb::DataFolder::join(folder, fileName);
    if (tb::files::exists(full)) tb::files::remove(full);

    saving_ = true;
    savingCharacter_ = character == 1 ? 1 : 2;
    savingNumber_ = number;
    auto capture = std::make_shared<Capture>();
    gallery::captureScreen(
        rt, folder, fileName,
        [capture](const std::filesystem::path&, bool ok) {
            capture->done = true;
            capture->ok = ok;
        },
        gallery::recipeTextsNow(rt, typed));
    startRoutine(delayedShare(std::string(tag), number, full, capture));
}

tb::Routine ScreenShotTake::delayedShare(std::string tag, int number, std::string fullPath,
                                         std::shared_ptr<Capture> capture) {
    co_await tb::WaitSeconds{1};
    // The picture is written off the main thread; the record waits for it, and a picture that
    // never arrived gets no record at all, so the gallery never lists what it cannot show.
    while (!capture->done) co_await tb::NextFrame{};
    tb::Runtime& rt = runtime();
    auto* prefs = rt.services().get<tb::PreferenceStore>();
    if (!capture->ok || !tb::files::exists(fullPath) || !prefs) {
        tb::Log::errorf("the picture {} could not be saved; record {}{} not written", fullPath, tag, number);
        saveFailed("The picture could not be saved.");
        co_return;
    }
    const int counter = prefs->getInt(gallery::counterKey(tag), 0);
    if (counter != number)
        tb::Log::errorf("record counter {} moved to {} during a save", gallery::counterKey(tag), counter);
    const std::string pathKey = gallery::pathKey(tag, number);
    prefs->setString(pathKey, gallery::productName(rt) + FILENAME_PREFIX);
    GameManager = rt.findWithTag("GameManager");
    class GameManager* gm = gameManager();
    if (gm) gallery::writeRecord(*prefs, *gm, savingCharacter_, number);
    // "Saved" only for a record that is in the file: the path key and the record in one transaction.
    if (!prefs->flush()) {
        prefs->revert(pathKey);
        for (const auto& f : gallery::recordFields())
            prefs->revert(gallery::recordKey(tag, number, f.suffix));
        tb::files::remove(fullPath);
        tb::Log::errorf("record {}{} could not be stored; its picture is removed", tag, number);
        saveFailed("Your character could not be saved: " + prefs->problem() + ".");
        co_return;
    }
    show(flash.get(), true);
    invoke("DisableFlash", 1);
    editor::playSound(rt, sc, "GameOver");
    checker = false;
    if (gm) {
        gm->Update_Gallery();
        gm->mainReLoad = true;
    } else {
        SaveData();  // logs that there is nothing to save into
    }
}

void ScreenShotTake::saveFailed(const std::string& why) {
    saving_ = false;
    show(cam.get(), false);
    show(panel.get(), true);
    tellFailure(why);
}

void ScreenShotTake::tellFailure(const std::string& why) {
    setLabel(SaveFailedPanel.get(), why);
    show(SaveFailedPanel.get(), true);
}

void ScreenShotTake::SaveData() {
    tb::Runtime& rt = runtime();
    auto* prefs = rt.services().get<tb::PreferenceStore>();
    class GameManager* gm = gameManager();
    CanvasController* cc = canvasController();
    if (!prefs || !gm) {
        tb::Log::error("SaveData: no preference store or GameManager");
        return;
    }
    // The record belongs to the picture: the character and number the save began with, even if
    // the editor moved on while the picture was being written.
    const int character = saving_ ? savingCharacter_ : (cc && cc->character == 1 ? 1 : 2);
    const int number =
        saving_ ? savingNumber_ : prefs->getInt(gallery::counterKey(gallery::characterTag(character)), 0);
    gallery::writeRecord(*prefs, *gm, character, number);
    gm->Update_Gallery();
    gm->mainReLoad = true;
}

void ScreenShotTake::DisableFlash() {
    tb::Runtime& rt = runtime();
    show(flash.get(), false);
    show(panel.get(), true);
    show(cam.get(), false);
    editor::logEvent(rt, "ShowPoints_Interstitial");
    tb::Behaviour* ads = editor::find<editor::Adverts>(rt);
    editor::callIfPresent<editor::Adverts>(ads, "ShowAd");
    editor::callIfPresent<editor::Adverts>(ads, "LoadAd");
    show(saved.get(), true);
    if (CanvasController* cc = canvasController()) show(at(cc->CharItems, cc->character - 1), true);
    if (class GameManager* gm = gameManager()) {
        gm->valuePicker = 1;
        gm->showColorPicker();
    }
    saving_ = false;
}

void ScreenShotTake::DisableSaved() {
    if (tb::Text* label = name.get()) {
        if (auto* parent = label->gameObject().parent())
            if (auto* field = parent->getComponent<tb::InputField>()) field->setText("");
        label->setText("");
    }
    show(saved.get(), false);
}

void ScreenShotTake::DisableUnSaved() {
    show(NoSavePanel.get(), false);
}

bool ScreenShotTake::Save_Images_To_PhoneGallery(const std::string& path, const std::string& fileName) {
    const std::filesystem::path folder =
        exportFolder.empty() ? tb::DesktopShareSheet::defaultFolder() : exportFolder;
    const std::string base = fileName.empty() ? std::string("character") : fileName;
    if (std::string why = gallery::unsafeNameReason(base, base + ".png"); !why.empty()) {
        tb::Log::errorf("export of {} refused: {}", path, why);
        return false;
    }
    auto bytes = tb::files::readAll(path);
    if (!bytes) {
        tb::Log::errorf("export of {} failed: the picture cannot be read", path);
        return false;
    }
    // A picture saved before pictures carried their recipe gets it from its record on the way out.
    if (auto* prefs = runtime().services().get<tb::PreferenceStore>())
        if (const auto parts = gallery::parsePath(path, gallery::productName(runtime())); parts && parts->number > 0)
            if (const auto recipe = gallery::recipeOfRecord(*prefs, parts->female, parts->number))
                if (auto withRecipe = tb::withPngTexts(*bytes, gallery::recipeTexts(*recipe)); !withRecipe.empty())
                    *bytes = std::move(withRecipe);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Never replace a picture already in the user's folder: number the new one instead.
    std::filesystem::path target = folder / (base + ".png");
    for (int n = 2; tb::files::exists(target) && n < 1000; ++n)
        target = folder / (base + " " + std::to_string(n) + ".png");
    if (tb::files::exists(target) || !tb::files::writeAll(target, *bytes)) {
        tb::Log::errorf("export of {} to {} failed", path, target.string());
        return false;
    }
    lastExport_ = target.string();
    tb::Log::infof("exported {} to {}", path, lastExport_);
    return true;
}

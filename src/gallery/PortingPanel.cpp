/*
 * Builds the gallery's dialogs for bringing characters in and saving them out, and runs what their
 * buttons ask for. buildPortingObjects wires each button to an operation by name, and the
 * CharacterPorter constructor registers those names. OpenImport and OpenRestore set mode_ and hand
 * showList the files; Choose turns a row number back into a path and imports or restores it.
 * Backup needs no list. Results go through tell, which replaces the list with the notice, and
 * galleryChanged follows when characters were added.
 */
#include "gallery/PortingPanel.h"

#include <ctime>

#include "editor/EditorLinks.h"
#include "editor/GameManager.h"
#include "gallery/Backup.h"
#include "gallery/Import.h"
#include "gallery/LostAndFound.h"
#include "gallery/SavedRecord.h"
#include "kit/UiArt.h"
#include "kit/UiKit.h"
#include "platform/core/Log.h"
#include "platform/services/ShareSheet.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Graphic.h"

namespace gallery {

namespace {

namespace fs = std::filesystem;
using tb::GameObject;
using tb::Vec2;
using namespace kit::palette;

// Tries the object itself, then a descendant named "Text", then one named "Label", so one helper
// serves the title, the notice and the buttons that button() makes. A null object or one without a
// text is passed over.
void setText(GameObject* o, const std::string& text) {
    if (!o) return;
    tb::Text* t = o->getComponent<tb::Text>();
    if (!t)
        if (GameObject* child = o->findDescendant("Text")) t = child->getComponent<tb::Text>();
    if (!t)
        if (GameObject* child = o->findDescendant("Label")) t = child->getComponent<tb::Text>();
    if (t) t->setText(text);
}

// A missing or unreadable folder sets ec and gives an empty list, not an exception. The extension
// must be exactly ".zip", so "A.ZIP" is passed over.
std::vector<fs::path> archivesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".zip" && it->is_regular_file(ec)) out.push_back(it->path());
    // Directory order is unspecified. Sorting keeps the rows stable and puts one product's backups
    // in time order, because the stamp in their names runs from year down to second.
    std::sort(out.begin(), out.end());
    return out;
}

// op must match a name registered in CharacterPorter's constructor. The caption sits in a child
// named "Label", where setText finds it later.
GameObject& button(tb::ui::UiBuilder& b, const std::string& name, GameObject& parent, Vec2 pos, Vec2 size,
                   const std::string& label, tb::Behaviour* target, std::string_view op, std::any arg = {}) {
    GameObject& o = b.centred(name, parent, pos, size);
    b.image(o, kit::ui::kButton, kAccent, tb::ui::Fit::Fill);
    b.button(o, target, op, std::move(arg));
    GameObject& l = b.stretched("Label", o);
    b.text(l, label, 24, {1, 1, 1, 1});
    return o;
}

}  // namespace

// These strings link the buttons to the methods: renaming one here means renaming it in
// buildPortingObjects too. Choose needs the row number, hence addInt.
CharacterPorter::CharacterPorter() {
    ops_.add("OpenImport", [this] { OpenImport(); });
    ops_.add("OpenRestore", [this] { OpenRestore(); });
    ops_.add("Backup", [this] { Backup(); });
    ops_.addInt("Choose", [this](int i) { Choose(i); });
    ops_.add("ClosePorting", [this] { ClosePorting(); });
}

fs::path CharacterPorter::folder() const {
    return picturesFolder.empty() ? tb::DesktopShareSheet::defaultFolder() : picturesFolder;
}

// Hides the list before showing the notice, so the two overlays don't lie over each other.
void CharacterPorter::tell(const std::string& message) {
    lastNotice_ = message;
    tb::Log::infof("{}", message);
    editor::show(listPanel.get(), false);
    setText(noticePanel.get(), message);
    editor::show(noticePanel.get(), true);
}

void CharacterPorter::galleryChanged() {
    if (GameManager* gm = gameManager.get()) {
        gm->Update_Gallery();
        gm->mainReLoad = true;
    }
}

// files and labels run in parallel: row i shows labels[i] and Choose(i) opens listed_[i], so both
// need the same order and length. Entries beyond choices.size() would have no row.
void CharacterPorter::showList(const std::string& title, std::vector<fs::path> files,
                               std::vector<std::string> labels) {
    listed_ = std::move(files);
    if (GameObject* panel = listPanel.get()) setText(panel->findDescendant("Title"), title);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        GameObject* c = choices[i].get();
        if (!c) continue;
        // With 3 labels and 8 rows, rows 0 to 2 are shown and 3 to 7 hidden, which clears what a
        // longer list left behind.
        const bool shown = i < labels.size();
        editor::show(c, shown);
        if (shown) setText(c, labels[i]);
    }
    editor::show(noticePanel.get(), false);
    editor::show(listPanel.get(), true);
}

void CharacterPorter::OpenImport() {
    mode_ = Mode::Import;
    std::vector<fs::path> files;
    std::vector<std::string> labels;
    // The porter's own folder comes first, so its pictures get rows before those of the folder
    // above. The break leaves just the inner loop; the second folder then meets the same test at
    // its first picture.
    for (const fs::path& dir : {folder(), folder().parent_path()})
        for (const fs::path& p : picturesIn(dir)) {
            if (files.size() >= choices.size()) break;
            files.push_back(p);
            labels.push_back(p.filename().string());
        }
    // Pictures of saves cut short, when they carry a recipe, can become records again.
    const std::string data = dataFolderPath(runtime());
    std::error_code ec;
    // Each is read whole to find its recipe: a long lost+found is looked at only so far.
    int looked = 0;
    // These files take the rows the pictures left free. The scan ends after 4 * 8 = 32 regular
    // files; one without a recipe costs a look but no row.
    if (!data.empty())
        for (fs::directory_iterator it(fs::path(data) / std::string(kLostAndFound), ec), end;
             !ec && it != end && files.size() < choices.size() && looked < 4 * kPortingChoices;
             it.increment(ec)) {
            // This test may set ec, but the loop's increment overwrites it before the condition
            // looks, so one unreadable entry doesn't end the scan.
            if (!it->is_regular_file(ec)) continue;
            ++looked;
            const PictureRead read = readPicture(it->path());
            if (!read.recipe.recipe) continue;
            files.push_back(it->path());
            labels.push_back(displayNameOf(it->path().filename().string()) + " (found again)");
        }
    if (files.empty()) {
        tell("There are no pictures to import in " + folder().parent_path().string() + " or " +
             folder().string() + ".");
        return;
    }
    showList("Import a picture", std::move(files), std::move(labels));
}

void CharacterPorter::OpenRestore() {
    mode_ = Mode::Restore;
    std::vector<fs::path> files = archivesIn(folder());
    for (const fs::path& p : archivesIn(folder().parent_path())) files.push_back(p);
    // The parent folder's archives were appended last, so they are the first to go when there are
    // more files than rows.
    if (files.size() > choices.size()) files.resize(choices.size());
    if (files.empty()) {
        tell("There are no backups to restore in " + folder().parent_path().string() + " or " +
             folder().string() + ".");
        return;
    }
    std::vector<std::string> labels;
    for (const fs::path& p : files) labels.push_back(p.filename().string());
    showList("Restore a backup", std::move(files), std::move(labels));
}

void CharacterPorter::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(listed_.size())) return;
    const fs::path file = listed_[static_cast<std::size_t>(index)];
    // Mode::None would fall into the import branch, but listed_ stays empty until an Open call has
    // set the mode.
    if (mode_ == Mode::Restore)
        restoreFile(file);
    else
        importFile(file);
}

void CharacterPorter::ClosePorting() {
    editor::show(listPanel.get(), false);
    editor::show(noticePanel.get(), false);
}

// Reached from Choose and from importDropped, so it relies on neither mode_ nor listed_.
void CharacterPorter::importFile(const fs::path& file) {
    tb::Runtime& rt = runtime();
    auto* data = rt.services().get<tb::DataFolder>();
    auto* prefs = rt.services().get<tb::PreferenceStore>();
    if (!data || !prefs) {
        tell("Nothing can be imported: there is no data folder.");
        return;
    }
    const ImportOutcome out = importPicture({*data, *prefs, productName(rt)}, file);
    if (!out.added) {
        tell(file.filename().string() + " was not imported: " + out.notice + ".");
        return;
    }
    tell(out.notice + ".");
    galleryChanged();
}

void CharacterPorter::restoreFile(const fs::path& file) {
    tb::Runtime& rt = runtime();
    auto* data = rt.services().get<tb::DataFolder>();
    auto* prefs = rt.services().get<tb::PreferenceStore>();
    if (!data || !prefs) {
        tell("Nothing can be restored: there is no data folder.");
        return;
    }
    const RestoreOutcome out = restoreFrom({*data, *prefs, productName(rt)}, file);
    // "was not restored" is kept for an archive that gave nothing at all. With 0 added but 3
    // duplicates, or 2 added before a failure, the outcome's own notice stands alone.
    tell(out.added == 0 && !out.ok && out.duplicates == 0 && out.leftOut == 0
             ? file.filename().string() + " was not restored: " + out.notice + "."
             : out.notice + ".");
    // Tests the count and not ok, so the gallery is refreshed after a partly failed restore as
    // well.
    if (out.added > 0) galleryChanged();
}

void CharacterPorter::Backup() {
    tb::Runtime& rt = runtime();
    auto* data = rt.services().get<tb::DataFolder>();
    auto* prefs = rt.services().get<tb::PreferenceStore>();
    if (!data || !prefs) {
        tell("Nothing can be backed up: there is no data folder.");
        return;
    }
    std::error_code ec;
    fs::create_directories(folder(), ec);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp takes 19 characters and a terminator. Dots in the time keep the name valid on file
    // systems that refuse colons.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &local);
    fs::path target = folder() / (productName(rt) + " backup " + stamp + ".zip");
    // A second backup within the same second gets " 2" before the extension, a third " 3".
    // symlink_status looks at the link itself, so a link to a missing file also counts as a taken
    // name.
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)) && n < 100; ++n)
        target = folder() / (productName(rt) + " backup " + stamp + " " + std::to_string(n) + ".zip");
    const BackupOutcome out = backupTo(*data, *prefs, target);
    tell(out.ok ? out.notice + "." : "No backup was made: " + out.notice + ".");
}

// Object names matter here: showList looks up "Title", and setText looks up "Text" and "Label".
CharacterPorter& buildPortingObjects(tb::Runtime& rt, GameObject& gallery, GameObject& overlays, GameManager* gm) {
    tb::ui::UiBuilder b = kit::uiBuilder(rt);
    GameObject& root = rt.createObject("CharacterPorter");
    auto& porter = root.addComponent<CharacterPorter>();
    porter.gameManager = gm;

    GameObject& row = b.rect("PortingButtons", gallery, {1, 0}, {1, 0}, {-24, 14}, {480, 56});
    button(b, "Import", row, {-160, 0}, {150, 56}, "Import", &porter, "OpenImport");
    button(b, "Backup", row, {0, 0}, {150, 56}, "Backup", &porter, "Backup");
    button(b, "Restore", row, {160, 0}, {150, 56}, "Restore", &porter, "OpenRestore");

    GameObject& list = b.stretched("PortingPanel", overlays);
    b.plain(list, kDim);
    GameObject& box = b.centred("Dialog", list, {0, 0}, {720, 640});
    b.image(box, kit::ui::kPanel, kPaper, tb::ui::Fit::Fill);
    GameObject& title = b.rect("Title", box, {0.5f, 1}, {0.5f, 1}, {0, -24}, {640, 56});
    b.text(title, "", 32, kInk);
    // Row i carries i as its argument and lands at choices[i], so showList and Choose agree on it.
    // Rows are 48 high in steps of 56, from 200 down to 200 - 56 * 7 = -192, clear of the Cancel
    // button at -270.
    for (int i = 0; i < kPortingChoices; ++i) {
        GameObject& c = button(b, "PortingChoice" + std::to_string(i), box, {0, 200 - 56.0f * i}, {620, 48}, "",
                               &porter, "Choose", std::any(i));
        porter.choices.emplace_back(&c);
    }
    button(b, "PortingClose", box, {0, -270}, {220, 60}, "Cancel", &porter, "ClosePorting");
    list.setActive(false);
    porter.listPanel = &list;

    GameObject& notice = b.stretched("PortingNotice", overlays);
    b.plain(notice, kDim);
    GameObject& nbox = b.centred("Dialog", notice, {0, 0}, {760, 340});
    b.image(nbox, kit::ui::kPanel, kPaper, tb::ui::Fit::Fill);
    GameObject& text = b.centred("Text", nbox, {0, 40}, {660, 170});
    // A notice can name two whole folder paths, so it has to wrap.
    b.text(text, "", 26, kInk).setWrap(true);
    button(b, "OK", nbox, {0, -110}, {220, 72}, "OK", &porter, "ClosePorting");
    notice.setActive(false);
    porter.noticePanel = &notice;
    return porter;
}

// Without a porter in the scene the drop is logged and the file left alone.
void importDropped(tb::Runtime& rt, const std::string& file) {
    if (CharacterPorter* porter = rt.findFirst<CharacterPorter>()) {
        porter->importFile(file);
        return;
    }
    tb::Log::infof("{} was dropped on a screen that cannot import it", file);
}

}  // namespace gallery

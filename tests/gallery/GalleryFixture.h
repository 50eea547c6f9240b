#pragma once
// The editor scene of the editor tests with the gallery's objects built on it, a data folder in
// a fresh temporary folder, and a screen capture that writes a small picture at once (or fails
// when told to). Runs headless on the virtual clock.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "gallery/CharacterLoadingManager.h"
#include "gallery/ClickPicture.h"
#include "gallery/GalleryScene.h"
#include "gallery/LoadGallery.h"
#include "gallery/SavedRecord.h"
#include "gallery/ScreenCapture.h"
#include "gallery/ScreenShotTake.h"
#include "gallery/ScrollSnapRect.h"
#include "gallery/Test.h"
#include "platform/render/PngFileWriter.h"
#include "platform/services/AppInfo.h"
#include "platform/services/Clock.h"
#include "platform/services/ShareSheet.h"
#include "platform/store/DataFolder.h"
#include "platform/store/TempFolder.h"
#include "platform/ui/InputField.h"
#include "support/CallRecorder.h"

using tb::test::CallRecorder;

struct GalleryFixture : EditorFixture {
    std::optional<tb::test::TempFolder> ownFolder;
    std::filesystem::path root;
    std::optional<tb::DataFolder> folder;
    tb::AppInfo info;
    tb::RecordingShareSheet shares;
    tb::FakeClock clock;
    gallery::GalleryObjects g;
    CallRecorder* ads = nullptr;
    bool captureFails = false;
    int captures = 0;
    std::vector<std::pair<std::filesystem::path, gallery::CaptureDone>> pendingCaptures;

    // With a folder, the store is the file store in it, so a second fixture is the next run.
    explicit GalleryFixture(std::filesystem::path dataDir = {}) : EditorFixture(false) {
        if (dataDir.empty()) {
            ownFolder.emplace();
            root = ownFolder->path();
        } else {
            root = dataDir;
            prefs = tb::PreferenceStore::open(root / "prefs.sqlite");
        }
        folder = tb::DataFolder::open(root);
        rt.services().set<tb::DataFolder>(&*folder);
        rt.services().set<tb::AppInfo>(&info);
        rt.services().set<tb::IShareSheet>(&shares);
        rt.services().set<tb::IClock>(&clock);
        // Written at the frame's end, as the renderer's capture is (only without the worker thread).
        gallery::screenCaptureOverride(rt) = [this](tb::Runtime&, const std::filesystem::path& dir,
                                                    std::string_view name, gallery::CaptureDone done) {
            ++captures;
            pendingCaptures.push_back({dir / std::string(name), std::move(done)});
        };
        rt.addFrameHook(tb::FramePhase::EndOfFrame, [this] {
            auto list = std::move(pendingCaptures);
            pendingCaptures.clear();
            for (auto& [path, done] : list) {
                const bool ok = !captureFails && tb::savePng(tb::Image(8, 6, {200, 120, 90, 255}), path);
                if (done) done(path, ok);
            }
        });
        {
            tb::Runtime::BuildScope scope(rt);
            g = gallery::buildGalleryObjects(rt, *rt.findWithTag("CanvasController"));
            auto& adObject = rt.createObject("adManager");
            ads = &adObject.addComponent<tb::test::RoleRecorder<editor::Adverts>>(
                std::vector<std::string>{"ShowAd", "LoadAd"});
        }
        rt.step(1.0 / 60);
        settle();
    }

    // Lets loaders and timed calls run out.
    void settle(double seconds = 2.5) { rt.advance(seconds); }

    tb::InputField& nameField() {
        return *g.shot->name->gameObject().parent()->getComponent<tb::InputField>();
    }

    // The save action, typing `displayName` and confirming, then time for the whole save.
    void save(int character, const std::string& displayName, bool changed = true) {
        cc->character = character;
        if (changed) ScreenShotTake::checker = true;
        g.shot->TakeScreenShot();
        nameField().setText(displayName);
        g.shot->TakeScreenShotWithName();
        settle();
        if (g.shot->saved->activeSelf()) g.shot->DisableSaved();
    }
    // Dresses a little so there is something to save.
    void dress(int character) { choose(character, 2, 1); }

    bool eventLogged(std::string_view name) const {
        for (const auto& e : analytics.events)
            if (e == name) return true;
        return false;
    }
    int getInt(const std::string& key) { return prefs.getInt(key, 0); }
    std::string getString(const std::string& key) { return prefs.getString(key); }
    bool has(const std::string& key) { return prefs.hasKey(key); }

    // Record tags of the shown small-gallery slots, in slot order.
    std::vector<std::string> smallGallery() {
        std::vector<std::string> tags;
        for (auto& slot : g.small->imgObj)
            if (slot && slot->activeSelf()) tags.push_back(slot->getComponent<ClickPicture>()->name);
        return tags;
    }
    // Record tags of the shown big-gallery pages, in page order.
    std::vector<std::string> bigGallery() {
        std::vector<std::string> tags;
        for (std::size_t i = 0; i < g.big->MainImg.size(); ++i)
            if (g.big->MainImg[i]->activeSelf())
                tags.push_back(g.big->imgMain[i]->gameObject().getComponent<ClickPicture>()->name);
        return tags;
    }
    // The player scrolls the big gallery off its end and back onto it.
    void scrollToEnd() {
        g.big->bar->setValue(0.5f);
        rt.step(1.0 / 60);
        g.big->bar->setValue(1.0f);
        rt.step(1.0 / 60);
        settle(0.1);
    }
    ClickPicture* slot(int i) {
        return g.small->imgObj[static_cast<std::size_t>(i)]->getComponent<ClickPicture>();
    }
    std::string slotLabel(int i) {
        auto* label = g.small->imgObj[static_cast<std::size_t>(i)]->child(3);
        return label->getComponent<tb::Text>()->text();
    }
    std::string pictureOf(std::string_view tag, int number, const std::string& displayName) {
        return tb::DataFolder::join(root.string(),
                                    gallery::pathValue(info.productName, tag, number, displayName));
    }
};

#pragma once
// The real "Main" scene, built headless from the catalogue with plain placeholder pictures (no
// art, no renderer), on the virtual clock. Stand-ins for the adverts and gallery behaviours that
// other folders build count the calls the editor makes to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/FreshEditorValues.h"
#include "kit/Catalogue.h"
#include "scenes/MainScene.h"
#include "editor/CanvasController.h"
#include "editor/GameManager.h"
#include "editor/ResourceManager.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/services/Analytics.h"
#include "platform/services/StateProviders.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "support/CallRecorder.h"

using tb::test::CallRecorder;

struct MainSceneFixture {
    tb::LogCapture log;
    tb::Runtime rt;
    tb::PreferenceStore prefs = tb::PreferenceStore::inMemory();
    tb::RecordingAnalytics analytics;
    tb::StateProviders providers;
    GameManager* gm = nullptr;
    CanvasController* cc = nullptr;
    CallRecorder* delayedAd = nullptr;  // the countdown before an interstitial
    CallRecorder* bigGallery = nullptr;

    explicit MainSceneFixture(bool online = true) {
        resetEditorClassValues();
        rt.services().set<tb::PreferenceStore>(&prefs);
        rt.services().set<tb::IAnalytics>(&analytics);
        rt.services().set<tb::StateProviders>(&providers);
        rt.registerScene("Main", 1, [this](tb::SceneBuild& build) {
            scenes::buildMainScene(build);
            auto& helpers = build.runtime.createObject("Helpers");
            delayedAd = &helpers.addComponent<CallRecorder>(
                "Ads_withDelay", std::vector<std::string>{"Show_Ad_In_Few_Seconds", "Quit_Coorutine"});
            bigGallery = &helpers.addComponent<CallRecorder>("LoadGallery",
                                                              std::vector<std::string>{"MainCalling", "updateGaler"});
        });
        rt.loadScene("Main");
        // The scene installs the real probe; the tests answer at once instead.
        CanvasController::connectivityProbe = [online](CanvasController& c, std::function<void(bool)> done) {
            if (online) c.IsNet = true;
            done(online);
        };
        rt.step(1.0 / 60);
        gm = rt.findWithTag("GameManager")->getComponent<GameManager>();
        cc = rt.findWithTag("CanvasController")->getComponent<CanvasController>();
    }
    ~MainSceneFixture() { CanvasController::connectivityProbe = nullptr; }

    tb::GameObject* find(std::string_view name) {
        tb::GameObject* found = nullptr;
        rt.forEachObject([&](tb::GameObject& o) {
            if (!found && o.name() == name) found = &o;
        });
        return found;
    }
    bool shown(std::string_view name) {
        auto* o = find(name);
        return o && o->activeInHierarchy();
    }
    // What a player's tap on a button does.
    void press(std::string_view name) {
        auto* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        auto* b = o->getComponent<tb::Button>();
        ASSERT_NE(b, nullptr) << name;
        b->press();
    }
    static std::array<std::uint8_t, 4> tintOf(const tb::GameObject* o) {
        auto* g = o ? o->getComponent<tb::Graphic>() : nullptr;
        return g ? g->color().toBytes() : std::array<std::uint8_t, 4>{0, 0, 0, 0};
    }
    bool eventLogged(std::string_view name) const {
        for (const auto& e : analytics.events)
            if (e == name) return true;
        return false;
    }
};

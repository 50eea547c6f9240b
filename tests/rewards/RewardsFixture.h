#pragma once
// The real "Main" scene with the lock and reward objects and the advert objects, built headless
// from the catalogue with placeholder pictures, on the virtual clock, a scripted advert network
// and a fake wall clock.
#include <gtest/gtest.h>

#include <string>

#include "editor/FreshEditorValues.h"
#include "ads/AdsScene.h"
#include "ads/adManager.h"
#include "kit/Catalogue.h"
#include "scenes/MainScene.h"
#include "editor/CanvasController.h"
#include "editor/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/services/Analytics.h"
#include "platform/services/Clock.h"
#include "platform/services/ScriptedAdNetwork.h"
#include "platform/services/StateProviders.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "rewards/Dailyreward.h"
#include "rewards/Locks.h"

struct RewardsWorld {
    tb::LogCapture log;
    tb::Runtime rt;
    tb::PreferenceStore prefs = tb::PreferenceStore::inMemory();
    tb::RecordingAnalytics analytics;
    tb::StateProviders providers;
    tb::ScriptedAdNetwork net;
    tb::FakeClock clock{tb::LocalTime::fromFields(2024, 3, 14, 10, 50, 0)};
    GameManager* gm = nullptr;
    CanvasController* cc = nullptr;
    rewards::RewardObjects objects;

    RewardsWorld() {
        resetEditorClassValues();
        auto& s = rt.services();
        s.set<tb::PreferenceStore>(&prefs);
        s.set<tb::IAnalytics>(&analytics);
        s.set<tb::StateProviders>(&providers);
        s.set<tb::IAdNetwork>(&net);
        s.set<tb::IClock>(&clock);
        scenes::addMainSceneExtension("rewards-test", [this](scenes::MainSceneParts& parts) {
            objects = rewards::buildRewardObjects(parts.rt, parts.canvas);
            if (!parts.rt.findByName("adManager")) ads::buildAdsObjects(parts.rt, parts.canvas);
        });
        rt.registerScene("Main", 1, [](tb::SceneBuild& build) { scenes::buildMainScene(build); });
        CanvasController::connectivityProbe = [](CanvasController& c, std::function<void(bool)> done) {
            c.IsNet = true;
            done(true);
        };
    }
    ~RewardsWorld() {
        CanvasController::connectivityProbe = nullptr;
        scenes::mainSceneExtensions().clear();
    }

    void load() {
        rt.loadScene("Main");
        rt.step(1.0 / 60);
        gm = rt.findWithTag("GameManager")->getComponent<GameManager>();
        cc = rt.findWithTag("CanvasController")->getComponent<CanvasController>();
    }

    tb::GameObject* find(std::string_view name) {
        tb::GameObject* found = nullptr;
        rt.forEachObject([&](tb::GameObject& o) {
            if (!found && o.name() == name) found = &o;
        });
        return found;
    }
    adManager& ads() { return *adManager::Instance; }
    void press(tb::GameObject* o) {
        ASSERT_NE(o, nullptr);
        auto* b = o->getComponent<tb::Button>();
        ASSERT_NE(b, nullptr) << o->name();
        b->press();
    }
    // Index of the first log line containing `text`, or -1.
    int lineOf(std::string_view text) const {
        auto lines = log.lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    // Edits a new female character and opens `category` on the bar.
    void editFemale(int category) {
        gm->call("StartNewGame", 1);
        rt.step(1.0 / 60);
        cc->SelectedButton(category);
    }
    int markersShown(int category) {
        int n = 0;
        for (auto& m : *cc->lockArray(category)) n += m && m->activeSelf();
        return n;
    }
};

class RewardsTest : public testing::Test, public RewardsWorld {};

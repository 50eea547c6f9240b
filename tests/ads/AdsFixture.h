#pragma once
// A "Main"-like scene for the advert behaviours: the ad manager and the countdown panel as the
// scene builder makes them, a stand-in editor controller, and recording services. The network
// is scripted unless a test asks for the demonstration one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdsScene.h"
#include "ads/Ads_withDelay.h"
#include "ads/ControllerLink.h"
#include "ads/adManager.h"
#include "editor/EditorPorts.h"
#include "editor/FreshEditorValues.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/services/Analytics.h"
#include "platform/services/DemoAdNetwork.h"
#include "platform/services/ScriptedAdNetwork.h"
#include "platform/services/Settings.h"
#include "platform/services/StateProviders.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace tbtest {

// Offers what the ad manager uses of the editor controller: the flag and GiveReward.
class StandInController : public tb::Behaviour, public editor::InterstitialRewardFlag {
  public:
    StandInController() {
        ops_.add("GiveReward", [this] { ++rewards; });
    }
    std::string_view typeName() const override { return "CanvasController"; }
    bool interstitialReward() const override { return isInterstitialReward; }
    void setInterstitialReward(bool standsIn) override { isInterstitialReward = standsIn; }

    bool isInterstitialReward = false;
    int rewards = 0;
};

class AdsWorld {
  public:
    explicit AdsWorld(bool demoNetwork = false) {
        resetEditorClassValues();
        settings.ads.interstitialTest = "test-interstitial";
        settings.ads.rewardedTest = "test-rewarded";
        settings.ads.interstitialProduction = "prod-interstitial";
        settings.ads.rewardedProduction = "prod-rewarded";
        settings.ads.mediatorInterstitialTest = "test-mediator";
        settings.ads.mediatorInterstitialProduction = "prod-mediator";
        auto& s = rt.services();
        s.set<tb::Settings>(&settings);
        s.set<tb::IAnalytics>(&analytics);
        s.set<tb::IUrlOpener>(&opener);
        s.set<tb::StateProviders>(&state);
        if (demoNetwork) {
            demo = std::make_unique<tb::DemoAdNetwork>(rt, tb::DemoAdOptions{}, &opener);
            s.set<tb::IAdNetwork>(demo.get());
        } else {
            s.set<tb::IAdNetwork>(&net);
        }
    }

    // Builds the scene; `beforeStart` may set scene values (IsTestIds) before anything wakes.
    void build(const std::function<void(ads::AdsObjects&)>& beforeStart = {}) {
        {
            tb::Runtime::BuildScope scope(rt);
            canvas = &tb::Canvas::create(rt, "Canvas");
            controller = &rt.createObject("CanvasController").addComponent<StandInController>();
            objects = ads::buildAdsObjects(rt, canvas->gameObject());
            if (beforeStart) beforeStart(objects);
        }
        rt.step(1.0 / 60);  // start
    }

    adManager& manager() { return *objects.manager; }
    Ads_withDelay& countdown() { return *objects.countdown; }
    tb::Text& label() { return *countdown()._IntructionText; }

    tb::Runtime rt;
    tb::Settings settings;
    tb::RecordingAnalytics analytics;
    tb::RecordingUrlOpener opener;
    tb::StateProviders state;
    tb::ScriptedAdNetwork net;
    std::unique_ptr<tb::DemoAdNetwork> demo;
    tb::LogCapture log;
    tb::Canvas* canvas = nullptr;
    StandInController* controller = nullptr;
    ads::AdsObjects objects;
};

class AdsTest : public testing::Test, public AdsWorld {
  protected:
    explicit AdsTest(bool demoNetwork = false) : AdsWorld(demoNetwork) {}
};

}  // namespace tbtest

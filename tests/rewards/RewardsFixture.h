#pragma once
// The real "Main" scene with the lock and reward objects and the advert objects, built headless
// from the catalogue with placeholder pictures, on the virtual clock, a scripted advert network
// and a fake wall clock. Tests set preferences first and then load().
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsScene.h"
#include "ads/adManager.h"
#include "kit/Catalogue.h"
#include "platform/services/Clock.h"
#include "platform/services/ScriptedAdNetwork.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "rewards/Dailyreward.h"
#include "rewards/Locks.h"
#include "support/MainFixture.h"

struct RewardsWorld : tb::test::MainFixture {
    tb::ScriptedAdNetwork net;
    tb::FakeClock clock{tb::LocalTime::fromFields(2024, 3, 14, 10, 50, 0)};
    rewards::RewardObjects objects;

    RewardsWorld() : MainFixture(worldOptions(this)) {
        rt.services().set<tb::IAdNetwork>(&net);
        rt.services().set<tb::IClock>(&clock);
    }

    adManager& ads() { return *adManager::Instance; }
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

  private:
    static tb::test::MainOptions worldOptions(RewardsWorld* world) {
        tb::test::MainOptions o;
        o.parts = tb::test::MainOptions::Parts::Editor;
        o.extensions.push_back({"rewards-test", [world](scenes::MainSceneParts& parts) {
                                    world->objects = rewards::buildRewardObjects(parts.rt, parts.canvas);
                                    if (!parts.rt.findByName("adManager"))
                                        ads::buildAdsObjects(parts.rt, parts.canvas);
                                }});
        o.load = false;
        return o;
    }
};

class RewardsTest : public testing::Test, public RewardsWorld {};

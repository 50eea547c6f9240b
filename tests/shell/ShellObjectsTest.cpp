/*
 * Builds a "Main" scene from a canvas and the shell objects, then checks what a load leaves in the
 * runtime. The scene callback runs on each load and stores that load's display check in profile,
 * which the tests call after changing the screen size. The first test covers names, the review
 * panel and the check's two results. The second loads the scene three times and separates what
 * survives a load from what is built anew.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/UiQuery.h"
#include "shell/AppReview.h"
#include "shell/NotificationResponder.h"
#include "shell/ResolutionChecking.h"
#include "shell/ShellFixture.h"
#include "shell/ShellObjects.h"
#include "shell/SoundController.h"

namespace {

class ShellObjectsTest : public shelltest::ShellTest {
  protected:
    ShellObjectsTest() {
        settings.versionFileUrl = "";  // no request from these scenes
        settings.storePage = "https://store.example.org/tailorbird";
        rt.registerScene("Main", 1, [this](tb::SceneBuild& build) {
            // Runs during loadScene(), so profile is empty before the first load, and calling it
            // then would throw std::bad_function_call.
            auto& overlays = tb::Canvas::create(build.runtime, "Canvas").gameObject();
            auto parts = shell::addShellObjects(build.runtime, &overlays);
            profile = shell::displayProfileCheck(parts.resolution);
        });
    }
    void loadMain() {
        // A failed ASSERT leaves loadMain() but not the calling test, which goes on with the
        // failure recorded.
        ASSERT_TRUE(rt.loadScene("Main"));
        rt.step(1.0 / 60.0);
    }
    std::function<int()> profile;
};

TEST_F(ShellObjectsTest, MainGetsTheShellObjectsByTheirNames) {
    loadMain();
    // The first entry is a path from the canvas down and the rest are bare names. That path runs
    // through updatePanel, so the lookup has to find objects below an inactive parent.
    for (const char* name :
         {"Canvas/AppReview/updatePanel/Dialog/updatePanelTitle", "updatepanelMsg", "updateButton",
          "cancleUpdatePanelButton", "SoundController", "NotificationResponder", "ResolutionChecking"})
        EXPECT_NE(tb::ui::findPath(rt, name), nullptr) << name;
    auto* review = rt.findObjectOfType<AppReview>();
    ASSERT_NE(review, nullptr);
    EXPECT_FALSE(review->updatePanel->activeSelf()) << "hidden until an update is announced";
    EXPECT_EQ(review->andridAppLink, "https://store.example.org/tailorbird");
    EXPECT_NE(review->gameObject().getComponent<iOSReviewRequest>(), nullptr);
    EXPECT_TRUE(review->gameObject().getComponent<iOSReviewRequest>()->call("Request"));

    auto* sc = rt.findObjectOfType<SoundController>();
    ASSERT_NE(sc, nullptr);
    EXPECT_NE(sc->audioLoop, nullptr);
    EXPECT_NE(sc->menuMusic, nullptr);

    rt.screen.resolutionWidth = 2732;
    rt.screen.resolutionHeight = 2048;
    EXPECT_EQ(profile(), 0);
    rt.screen.resolutionWidth = 1920;
    rt.screen.resolutionHeight = 1080;
    EXPECT_EQ(profile(), 1);
}

TEST_F(ShellObjectsTest, ReloadingMainKeepsOneSoundControllerAndOneReceiver) {
    loadMain();
    auto* sc = rt.findObjectOfType<SoundController>();
    auto* responder = rt.findObjectOfType<NotificationResponder>();
    // Copied now, because the next load overwrites profile.
    const auto firstProfile = profile;
    for (int i = 0; i < 2; ++i) loadMain();
    rt.step(1.0 / 60.0);
    // Comparing with the pointer from the first load shows that the original survived, not merely
    // that one is left.
    EXPECT_EQ(rt.findObjectsOfType<SoundController>(true), std::vector<SoundController*>{sc});
    EXPECT_EQ(rt.findObjectsOfType<NotificationResponder>(true),
              std::vector<NotificationResponder*>{responder});
    EXPECT_EQ(rt.findObjectsOfType<AppReview>(true).size(), 1u) << "the panel belongs to each load";
    rt.screen.resolutionWidth = 2732;
    rt.screen.resolutionHeight = 2048;
    EXPECT_EQ(profile(), 0) << "the latest load's check";
    // The first load's check has lost its object: the phone layout, with a log line.
    EXPECT_EQ(firstProfile(), 1);
    EXPECT_TRUE(log.contains("ResolutionChecking is gone"));
}

}  // namespace

/*
 * Drives the loading screen frame by frame while a second scene is built in the background, and
 * checks bar, label and the moment of the switch. The fixture registers both scenes, loads the
 * first and keeps pointers into it, which are of no use once Main has taken over. Timings follow
 * from a half-second wait, a bar that fills in three seconds and a build that takes one frame per
 * step. The last test uses the plainer MainMenu instead and registers its own scenes.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiQuery.h"
#include "scenes/LoadingScene.h"
#include "shell/HomeScreen.h"
#include "shell/MainMenu.h"
#include "shell/ShellFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(HomeScreenLabel, ShowsThePercentageRoundedToTenths) {
    const std::pair<float, const char*> cases[] = {
        {0.4567f, "Loading: 45.7 %"},
        {1.0f, "Loading: 100 %"},
        {0.0f, "Loading: 0 %"},
        {0.75f, "Loading: 75 %"},
        {0.3333f, "Loading: 33.3 %"},
        // Exact halves of a thousandth go to the even neighbour.
        {0.0625f, "Loading: 6.2 %"},
        {0.1875f, "Loading: 18.8 %"},
    };
    for (const auto& [fill, label] : cases) EXPECT_EQ(HomeScreen::labelFor(fill), label) << fill;
}

// The real loading scene in front of a stand-in "Main" whose build takes `buildSteps` frames.
class LoadingTest : public shelltest::ShellTest {
  protected:
    void setUpScenes(int buildSteps) {
        scenes::registerLoadingScene(rt);
        // The step count is copied because the builder runs after this function has returned. The
        // steps hold a reference to the build object, which therefore has to outlive them.
        rt.registerScene("Main", 1, [buildSteps](tb::SceneBuild& build) {
            for (int i = 0; i < buildSteps; ++i)
                build.step([&build, i] {
                    if (i == 0) build.runtime.createObject("MainMarker");
                });
        });
        ASSERT_TRUE(rt.loadScene(0));
        rt.step(kFrame);  // the loading screen starts
        home = rt.findObjectOfType<HomeScreen>();
        ASSERT_NE(home, nullptr);
        bar = home->Loading_Progress_Bar.get();
        label = home->Loading_Progress_Value.get();
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(label, nullptr);
    }
    bool mainActive() { return rt.activeScene().name() == "Main"; }
    // Frames until "Main" takes over; -1 if it does not within the limit.
    double secondsUntilMain(double limit) {
        // Adds up game time, not frames, and looks before stepping, so the result is 0 when Main
        // is already active.
        double t = 0;
        while (t < limit) {
            if (mainActive()) return t;
            rt.step(kFrame);
            t += kFrame;
        }
        return -1;
    }

    HomeScreen* home = nullptr;
    tb::UiImage* bar = nullptr;
    tb::Text* label = nullptr;
};

TEST_F(LoadingTest, TheLoadingSceneHoldsNamedBarAndLabel) {
    setUpScenes(1);
    EXPECT_EQ(rt.activeScene().buildIndex(), scenes::kLoadingSceneIndex);
    EXPECT_EQ(tb::ui::findPath(rt, scenes::kLoadingBarName), &bar->gameObject());
    EXPECT_EQ(tb::ui::findPath(rt, scenes::kLoadingLabelName), &label->gameObject());
    EXPECT_EQ(bar->type(), tb::UiImage::Type::Filled);
    EXPECT_EQ(label->text(), "Loading: 0 %");
}

TEST_F(LoadingTest, AQuickLoadStillRunsTheBarToFullBeforeMainTakesOver) {
    setUpScenes(1);
    rt.advance(0.45);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f) << "nothing moves in the first half second";
    EXPECT_FALSE(log.contains("HomeScreen: loading Main"));
    // 1.95 s have now passed; less the half second of waiting, that leaves 1.45 s of growth, a
    // fill of about 0.48.
    rt.advance(1.5);
    // The load was ready at once, so the bar grows a third per second from 0.5 s on.
    EXPECT_NEAR(bar->fillAmount(), 1.45f / 3.0f, 0.02f);
    EXPECT_EQ(label->text(), HomeScreen::labelFor(bar->fillAmount()));
    EXPECT_FALSE(mainActive());
    const double more = secondsUntilMain(5);
    ASSERT_GE(more, 0) << "Main never took over";
    // 0.5 s wait + 3 s of filling in all.
    EXPECT_NEAR(1.95 + more, 3.5, 0.1);
    EXPECT_NE(rt.findByName("MainMarker"), nullptr);
    EXPECT_EQ(rt.findObjectOfType<HomeScreen>(), nullptr) << "the loading screen is gone";
}

TEST_F(LoadingTest, ASlowLoadKeepsTheBarAtThreeQuartersUntilReady) {
    setUpScenes(600);  // ten seconds of building at 60 frames a second
    rt.advance(5);
    // The last step before the wait may carry it a hair past three quarters.
    const float waiting = bar->fillAmount();
    // The bar gets here after 0.5 + 2.25 = 2.75 s. The tolerance is one frame of growth, a third
    // divided by 60.
    EXPECT_NEAR(waiting, 0.75f, 1.0f / 180.0f);
    EXPECT_EQ(label->text(), "Loading: 75 %");
    rt.advance(3);
    // Compared exactly, because the bar must not be written at all while the load is pending.
    EXPECT_EQ(bar->fillAmount(), waiting);
    EXPECT_FALSE(mainActive());
    const double more = secondsUntilMain(10);
    ASSERT_GE(more, 0);
    // The build ends near 10.5 s; then the last quarter takes 0.75 s.
    EXPECT_NEAR(8 + more, 10.5 + 0.75, 0.15);
}

TEST_F(LoadingTest, ABarAlreadyPastThreeQuartersIsLeftAloneWhileLoading) {
    setUpScenes(300);
    bar->setFillAmount(0.8f);
    label->setText("untouched");
    // The build starts at 0.5 s and takes 300 frames, so it runs until about 5.5 s and is still
    // going here. Neither bar nor label may have been touched by then.
    rt.advance(3);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.8f);
    EXPECT_EQ(label->text(), "untouched");
    ASSERT_GE(secondsUntilMain(10), 0);
}

TEST_F(LoadingTest, ASecondPlayPressDoesNotStartASecondLoad) {
    setUpScenes(120);
    // One second in, the load is under way: it began at 0.5 s and needs two seconds for its 120
    // steps.
    rt.advance(1);
    const auto routines = rt.routineCount();
    home->onPlayBtnClick();
    // The same press made by operation name, which must meet the same guard; hence the two log
    // lines below.
    home->call("onPlayBtnClick");
    EXPECT_EQ(rt.routineCount(), routines);
    EXPECT_EQ(log.count("HomeScreen: already loading"), 2);
    EXPECT_FALSE(log.containsError("already loading in the background"));
    ASSERT_GE(secondsUntilMain(10), 0);
}

TEST_F(LoadingTest, MainMenuShowsRawProgressAndActivatesAtNineTenths) {
    rt.registerScene("Menu", 0, [](tb::SceneBuild& build) {
        auto& bar = build.runtime.createObject("bar");
        build.runtime.createObject("MainMenu").addComponent<MainMenu>().bar = &bar;
    });
    rt.registerScene("Main", 1, [](tb::SceneBuild& build) {
        for (int i = 0; i < 4; ++i) build.step([] {});
    });
    ASSERT_TRUE(rt.loadScene("Menu"));
    rt.step(kFrame);
    auto* menu = rt.findObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    tb::GameObject* bar = menu->bar.get();
    menu->PlayBtnClick();
    EXPECT_FLOAT_EQ(bar->localScale().x, 0.0f);
    rt.step(kFrame);
    rt.step(kFrame);
    // Two of four steps are built and progress tops out at 0.9 until activation, so the bar stands
    // at 0.45, without smoothing.
    EXPECT_FLOAT_EQ(bar->localScale().x, 0.9f * 2 / 4);
    EXPECT_FLOAT_EQ(bar->localScale().y, 1.0f);
    // Two steps remain, and the spare frames leave room for the switch itself.
    for (int i = 0; i < 5 && rt.activeScene().name() != "Main"; ++i) rt.step(kFrame);
    EXPECT_EQ(rt.activeScene().name(), "Main");
}

}  // namespace

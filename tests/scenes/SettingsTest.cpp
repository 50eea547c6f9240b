// The settings panel in the real "Main": each switch does what it says at once, and what is stored
// comes back at the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/PlayerSettings.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/services/DisplayMode.h"
#include "platform/store/TempFolder.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/InterfaceScale.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "shell/SettingsPanel.h"
#include "support/MainFixture.h"

namespace {

using tb::AudioEventKind;
using tb::GameObject;
namespace set = kit::settings;

// A display without a window: it answers from memory and keeps each request in order, so a test
// can tell one switch to fullscreen from a repeated one.
struct RecordingDisplay : tb::DisplayMode {
    bool on = false;
    std::vector<bool> calls;
    bool fullscreen() const override { return on; }
    void setFullscreen(bool value) override {
        on = value;
        calls.push_back(value);
    }
};

// "Main" with a recording sound backend (one short clip for every sound) on a data folder.
struct Game : tb::test::MainFixture {
    // The base is told not to load, because the sound backend, the clips and the display have to
    // be registered before the scene is built. Only then does the body call load() itself. A null
    // display registers nothing, which is how a test plays the case without a window.
    explicit Game(const std::filesystem::path& dir, RecordingDisplay* display = nullptr)
        : MainFixture({.parts = tb::test::MainOptions::Parts::Linked, .dataDir = dir, .load = false, .settle = 4}) {
        // Each clip is 80 samples at 8000 a second, so it lasts a hundredth of a second. The tests
        // tell clips apart by name, not by content.
        for (const char* name : {"menuMusic", "inGame", "hit", "btnClickSound", "btnClickSound2", "backGround",
                                 "levelComplete", "menuStart", "jump", "gameOver", "logoSound", "playButtonSound"})
            clips.add(tb::AudioClip::fromSamples(name, 8000, 1, std::vector<std::int16_t>(80, 100)));
        rt.services().set<tb::AudioBackend>(&audio);
        rt.services().set<tb::ClipLibrary>(&clips);
        if (display) rt.services().set<tb::DisplayMode>(display);
        load();
    }
    SettingsPanel& panel() { return *find("SettingsPanel")->getComponent<SettingsPanel>(); }
    // A tap on a switch.
    void flip(const char* name) {
        // The switch is turned to the opposite of its present state, so a second flip undoes the
        // first. A failed ASSERT here ends only flip(), and the calling test goes on.
        auto* t = find(name)->getComponent<tb::Toggle>();
        ASSERT_NE(t, nullptr) << name;
        t->setIsOn(!t->isOn());
        rt.advance(0.1);
    }
    bool isOn(const char* name) { return find(name)->getComponent<tb::Toggle>()->isOn(); }
    // Counts one-shot sounds since the recording was last cleared, so a test clears it before the
    // stretch it wants to measure.
    std::size_t cues() const { return audio.eventsOf(AudioEventKind::OneShot).size(); }

    tb::RecordingAudioBackend audio;
    tb::ClipLibrary clips;
};

TEST(Settings, MusicAndSoundSwitchesSilenceThemAtOnceAndAfterwards) {
    tb::test::TempFolder dir;
    Game g(dir.path());
    // Music has to be playing to begin with, or its silence after the switch would show nothing.
    ASSERT_TRUE(g.audio.isMusicPlaying()) << "the home screen's music";
    g.press("Settings");
    EXPECT_TRUE(g.shown("SettingsPanel"));
    EXPECT_TRUE(g.isOn("MusicToggle"));
    EXPECT_TRUE(g.isOn("SoundToggle"));

    g.flip("MusicToggle");
    EXPECT_FALSE(g.audio.isMusicPlaying());
    // The stored value is the reverse of the switch: 1 means silenced and 0 means on, as the end
    // of this test confirms for both keys.
    EXPECT_EQ(g.prefs.getInt(set::kMusicKey), 1);
    g.flip("SoundToggle");
    EXPECT_EQ(g.prefs.getInt(set::kSoundKey), 1);
    // Forgets the sounds made up to here, so the counts below cover only what happens with both
    // switches off.
    g.audio.clear();
    g.press("SettingsClose");
    g.press("Female");  // starts the editor's music and clicks
    g.rt.advance(0.5);
    g.press("TatorialClose");
    g.press("Category2");
    EXPECT_FALSE(g.audio.isMusicPlaying());
    // The check above sees only this moment. The event count also catches music that was started
    // and stopped again in between.
    EXPECT_EQ(g.audio.eventsOf(AudioEventKind::PlayMusic).size(), 0u) << "no music started";
    EXPECT_EQ(g.cues(), 0u) << "no cue played";

    // Back on: both come back, the music at once.
    g.press("Home");
    // Home only opens a question while editing, and Leave is the answer that goes back to the home
    // screen.
    g.press("Leave");
    g.press("Settings");
    g.flip("SoundToggle");
    EXPECT_GE(g.cues(), 1u) << "the switch's own click is heard once sounds are on";
    g.flip("MusicToggle");
    EXPECT_TRUE(g.audio.isMusicPlaying());
    // The music that returns is the home screen's, since Leave went back there.
    EXPECT_EQ(g.audio.musicClip(), "menuMusic");
    EXPECT_EQ(g.prefs.getInt(set::kMusicKey), 0);
    EXPECT_EQ(g.prefs.getInt(set::kSoundKey), 0);
}

TEST(Settings, ReduceMotionStopsTheDecorationsAndFadesRewardsIn) {
    tb::test::TempFolder dir;
    Game g(dir.path());
    // An unlock prompt's watch button pulses.
    auto openPrompt = [&g] {
        g.press("Female");
        g.rt.advance(0.5);
        g.press("TatorialClose");
        g.press("Category4");
        g.press(g.find("Bar1_4")->findDescendant("Lock0"));
        g.rt.advance(0.5);
        GameObject* watch = nullptr;
        // The name Watch alone may not single out the button, so the search takes the first one
        // that is active in the scene.
        g.rt.forEachObject([&](GameObject& o) {
            if (!watch && o.name() == "Watch" && o.activeInHierarchy()) watch = &o;
        });
        return watch;
    };
    GameObject* watch = openPrompt();
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(tb::Tweener::of(g.rt).isAnimating(*watch));
    // The scale is sampled twice, 0.2 seconds apart, to show that the button really changes size
    // and is not just listed as animating.
    const float pulsing = watch->localScale().x;
    g.rt.advance(0.2);
    EXPECT_NE(watch->localScale().x, pulsing);

    // Turned on with the prompt still open: it stops where it started.
    g.panel().setReduceMotion(true);
    EXPECT_EQ(g.prefs.getInt(set::kReduceMotionKey), 1);
    EXPECT_TRUE(tb::Tweener::of(g.rt).reducedMotion());
    EXPECT_FALSE(tb::Tweener::of(g.rt).isAnimating(*watch));
    EXPECT_FLOAT_EQ(watch->localScale().x, 1);
    // Time passes once more to show that the pulse does not start again by itself.
    g.rt.advance(0.4);
    EXPECT_FLOAT_EQ(watch->localScale().x, 1);

    // What pops up lands at its size and fades in instead.
    GameObject& pop = g.rt.createObject("Pop", g.find("Overlays"));
    auto& image = pop.addComponent<tb::UiImage>();
    image.setColor({1, 1, 1, 1});
    pop.setLocalScale({0, 0, 1});
    tb::TweenOptions o;
    o.time = 0.5;
    // With reduced motion on, this scale tween sets the final size on its first step and spends
    // its 0.5 seconds raising the alpha instead.
    tb::Tweener::of(g.rt).scaleTo(pop, {1, 1, 1}, o);
    g.rt.step(1.0 / 60);
    EXPECT_FLOAT_EQ(pop.localScale().x, 1);
    EXPECT_LT(image.color().a, 0.2f);
    g.rt.advance(0.25);
    // About 0.27 of the 0.5 seconds have passed, so an even fade would be near 0.53. The wide
    // bounds leave room for easing.
    EXPECT_GT(image.color().a, 0.3f);
    EXPECT_LT(image.color().a, 0.8f);
    g.rt.advance(0.4);
    EXPECT_FLOAT_EQ(image.color().a, 1);
}

// Three starts share one data folder, each in its own block so that one game is gone before the
// next reads what it stored. The first has a window, the other two have none.
TEST(Settings, EverySettingIsKeptForTheNextStart) {
    tb::test::TempFolder dir;
    float homeWidth = 0;
    {
        // Declared before the game, so it is destroyed after it: the game holds a pointer to this
        // display.
        RecordingDisplay display;
        Game g(dir.path(), &display);
        homeWidth = tb::RectTransform::of(*g.find("GalleryButton")).screenRect().width;
        g.press("Settings");
        EXPECT_FALSE(g.isOn("FullscreenToggle"));
        g.flip("MusicToggle");
        g.flip("SoundToggle");
        g.flip("ReduceMotionToggle");
        g.flip("FullscreenToggle");
        EXPECT_EQ(display.calls, std::vector<bool>{true}) << "the window goes fullscreen at once";
        g.press(g.find("InterfaceSize")->findDescendant("Size125"));
        g.rt.advance(0.1);
        EXPECT_FLOAT_EQ(tb::interfaceScale(g.rt), 1.25f);
        // The size is a percentage, so 125 scales the interface by 1.25: a button 200 wide at
        // first should now measure 250, within half a pixel.
        EXPECT_NEAR(tb::RectTransform::of(*g.find("GalleryButton")).screenRect().width, homeWidth * 1.25f, 0.5f);
        // An interface size the game does not offer is refused and changes nothing.
        g.panel().setInterfaceSize(110);
        EXPECT_TRUE(g.log.contains("no interface size of 110"));
        EXPECT_EQ(g.prefs.getInt(set::kInterfaceSizeKey), 125);
        g.rt.advance(0.1);
    }
    {
        // Without a window the stored choice is the answer.
        Game g(dir.path());
        EXPECT_EQ(g.prefs.getInt(set::kFullscreenKey), 0) << "the recording window kept it, not the store";
        EXPECT_TRUE(tb::Tweener::of(g.rt).reducedMotion());
        EXPECT_FLOAT_EQ(tb::interfaceScale(g.rt), 1.25f);
        EXPECT_NEAR(tb::RectTransform::of(*g.find("GalleryButton")).screenRect().width, homeWidth * 1.25f, 0.5f);
        g.press("Settings");
        EXPECT_FALSE(g.isOn("MusicToggle"));
        EXPECT_FALSE(g.isOn("SoundToggle"));
        EXPECT_TRUE(g.isOn("ReduceMotionToggle"));
        // No display is registered in this start, so the switch writes its choice to the store,
        // where the third start finds it.
        g.flip("FullscreenToggle");
        EXPECT_EQ(g.prefs.getInt(set::kFullscreenKey), 1);
        // Going back to 100 lets the third start show that a return to the normal size is kept
        // too, and not overridden by the earlier 125.
        g.press(g.find("InterfaceSize")->findDescendant("Size100"));
        g.rt.advance(0.1);
    }
    {
        Game g(dir.path());
        EXPECT_FLOAT_EQ(tb::interfaceScale(g.rt), 1.0f);
        g.press("Settings");
        EXPECT_TRUE(g.isOn("FullscreenToggle"));
    }
}

}  // namespace

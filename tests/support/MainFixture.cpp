/*
 * Assembles a runtime with recording services, registers the "Main" scene as the options ask and
 * loads it. The constructor does the set-up in order: preferences and services, sprites, the
 * chosen way of capturing, the scene with its extensions, then load(). load() replaces the
 * connectivity probe, runs the settle time and looks up the two controllers. The remaining methods
 * let a test find objects by name, press buttons and inspect tints, analytics events and log
 * lines.
 */
#include "support/MainFixture.h"

#include <gtest/gtest.h>

#include "editor/FreshEditorValues.h"
#include "platform/render/PngFileWriter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "scenes/Scenes.h"
#ifdef TB_TEST_WITH_GALLERY
#include "gallery/ScreenCapture.h"
#endif

namespace tb::test {

namespace {

tb::PreferenceStore openPrefs(const MainOptions& options) {
    if (options.dataDir.empty()) return tb::PreferenceStore::inMemory();
    return tb::PreferenceStore::open(options.dataDir / "prefs.sqlite");
}

}  // namespace

// prefs is opened from the stored options, which works because options is declared before prefs
// and so is initialised first.
MainFixture::MainFixture(MainOptions opts) : options(std::move(opts)), prefs(openPrefs(options)) {
    resetEditorClassValues();
    auto& s = rt.services();
    s.set<tb::PreferenceStore>(&prefs);
    if (!options.dataDir.empty()) {
        folder = tb::DataFolder::open(options.dataDir);
        // If the folder could not be opened, no DataFolder service is registered and the fixture
        // carries on without one.
        if (folder) s.set<tb::DataFolder>(&*folder);
        rt.addFrameHook(tb::FramePhase::PostFrame, [this] {
            if (prefs.hasPendingChanges()) prefs.flush();
        });
    }
    s.set<tb::AppInfo>(&info);
    s.set<tb::IAnalytics>(&analytics);
    s.set<tb::IShareSheet>(&shares);
    s.set<tb::StateProviders>(&providers);
    if (!options.assets.empty()) {
        sprites.emplace(rt);
        sprites->setRoot(options.assets);
    }
    if (options.capture == MainOptions::Capture::Renderer)
        renderer = std::make_unique<tb::SoftwareRenderer>(rt, 1280, 720);
#ifdef TB_TEST_WITH_GALLERY
    // Writes the small picture and reports back within the same call, so a test need not run
    // frames for a capture to finish.
    if (options.capture == MainOptions::Capture::StandIn)
        gallery::screenCaptureOverride(rt) = [](tb::Runtime&, const std::filesystem::path& d,
                                                std::string_view name, gallery::CaptureDone done) {
            const auto path = d / std::string(name);
            const bool ok = tb::savePng(tb::Image(16, 9, {90, 140, 200, 255}), path);
            if (done) done(path, ok);
        };
#endif

    if (options.parts == MainOptions::Parts::Linked) {
        scenes::registerScenes(rt);
    } else {
        rt.registerScene(scenes::kMainSceneName, scenes::kMainSceneIndex, [this](tb::SceneBuild& build) {
            scenes::buildMainScene(build);
            // Parts::Editor ends here with the plain scene; the recorders below are added for
            // Parts::Recorders.
            if (options.parts != MainOptions::Parts::Recorders) return;
            auto& helpers = build.runtime.createObject("Helpers");
            // The strings are the operations the recorder answers to. The scene owns the object,
            // and each load points delayedAd and bigGallery at newly made ones.
            delayedAd = &helpers.addComponent<RoleRecorder<editor::DelayedAdvert>>(
                std::vector<std::string>{"Show_Ad_In_Few_Seconds", "Quit_Coorutine"});
            bigGallery = &helpers.addComponent<RoleRecorder<editor::BigGallery>>(
                std::vector<std::string>{"MainCalling", "updateGaler"});
        });
    }
    // Registered before load(), so that the first load already runs them.
    for (const auto& extension : options.extensions)
        scenes::addMainSceneExtension(rt, extension.name, extension.build);
    if (options.load) load();
}

void MainFixture::load() {
    rt.loadScene(scenes::kMainSceneName);
    // The scene installs the real probe; the fixture answers at once instead.
    auto& hooks = rt.service<editor::EditorHooks>();
    // The result is stored in the controller before done() runs, so code called from there sees
    // the new value. The cast to a reference throws std::bad_cast if another kind of behaviour
    // asks.
    hooks.connectivityProbe = [online = options.online](tb::Behaviour& c, std::function<void(bool)> done) {
        dynamic_cast<CanvasController&>(c).setConnectivityResult(online);
        done(online);
    };
    // Time runs after the probe is replaced, so checks started in these frames get the fixture's
    // answer.
    rt.advance(options.settle);
    // gm and cc are null until this point, which matters to tests that set load to false.
    gm = rt.findWithTag("GameManager")->getComponent<GameManager>();
    cc = rt.findWithTag("CanvasController")->getComponent<CanvasController>();
}

// The walk cannot be ended early, so the test on found keeps the first of several objects with the
// same name.
tb::GameObject* MainFixture::find(std::string_view name) {
    tb::GameObject* found = nullptr;
    rt.forEachObject([&](tb::GameObject& o) {
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

// A missing object counts as not shown, so a misspelt name also gives false.
bool MainFixture::shown(std::string_view name) {
    auto* o = find(name);
    return o && o->activeInHierarchy();
}

// A missing object or button records a fatal failure, but it returns just from press(); the
// calling test goes on.
void MainFixture::press(std::string_view name) {
    auto* o = find(name);
    ASSERT_NE(o, nullptr) << name;
    press(o);
}

void MainFixture::press(tb::GameObject* o) {
    ASSERT_NE(o, nullptr);
    auto* b = o->getComponent<tb::Button>();
    ASSERT_NE(b, nullptr) << o->name();
    b->press();
}

// Four zeros stand for a null object or one without a graphic, the same bytes as fully transparent
// black.
std::array<std::uint8_t, 4> MainFixture::tintOf(const tb::GameObject* o) {
    auto* g = o ? o->getComponent<tb::Graphic>() : nullptr;
    return g ? g->color().toBytes() : std::array<std::uint8_t, 4>{0, 0, 0, 0};
}

bool MainFixture::eventLogged(std::string_view name) const {
    for (const auto& e : analytics.events)
        if (e == name) return true;
    return false;
}

// Comparing two results tells which message came first; check for -1 before that, since it sorts
// ahead of every real index.
int MainFixture::lineOf(std::string_view text) const {
    auto lines = log.lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

}  // namespace tb::test

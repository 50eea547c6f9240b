// What a frame of the editor costs on the offscreen renderer at 1280 x 720: the real "Main" scene
// with the generated art, a new female character in her default outfit. A full redraw is what
// the window pays after any visible change; an unchanged frame should cost next to nothing; and
// a script run advances many frames without reading one, so it should not draw at all.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "kit/Catalogue.h"
#include "platform/render/Png.h"
#include "platform/render/SpriteRenderer.h"
#include "support/MainFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// The editor as a player sees it after choosing the girl and closing the tutorial.
struct DressedEditor : tb::test::MainFixture {
    DressedEditor()
        : MainFixture({.parts = tb::test::MainOptions::Parts::Linked,
                       .capture = tb::test::MainOptions::Capture::Renderer,
                       .assets = TB_BENCH_ASSET_DIR,
                       .settle = 0.5}) {
        gm->StartNewGame(1);
        rt.advance(0.5);
        gm->DeactivateTot();
        CanvasController* cc = gm->canvasController();
        for (const auto& step : kit::defaultOutfit(1)) {
            cc->SelectButon = step.category;
            gm->OptionNum = step.option;
            gm->Replacement();
            if (!step.colour.empty()) gm->ColorChangeHairs(step.colour);
        }
        cc->SelectedButton(0);
        // Let every tween and delayed call settle before anything is timed.
        rt.advance(3.0);
        renderer->draw();
        // TB_BENCH_FRAME=file.png keeps the frame being timed, to look at or compare.
        if (const char* file = std::getenv("TB_BENCH_FRAME")) {
            const auto png = tb::encodePng(renderer->readScreen());
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    }
};

// Building the scene takes a while; every benchmark shares one.
DressedEditor& editorScene() {
    static auto* scene = new DressedEditor();
    return *scene;
}

void BM_DressedRedraw(benchmark::State& state) {
    auto& e = editorScene();
    for (auto _ : state) e.renderer->draw();
    state.counters["frames_drawn"] = static_cast<double>(e.renderer->drawCount());
}
BENCHMARK(BM_DressedRedraw)->Unit(benchmark::kMillisecond);

// A colour drag on the hair: each frame the hair (and its second layer) takes a new tint, so
// its tinted copies are made again before the frame is drawn.
void BM_RecolourRedraw(benchmark::State& state) {
    auto& e = editorScene();
    CanvasController* cc = e.gm->canvasController();
    cc->SelectButon = kit::Hair;
    e.gm->OptionNum = 40;  // the default outfit's hair
    int red = 0;
    for (auto _ : state) {
        red = (red + 7) % 256;
        char code[16];
        std::snprintf(code, sizeof code, "%03d115009", red);
        e.gm->ColorChangeHairs(code);
        e.renderer->draw();
    }
    cc->SelectedButton(0);
}
BENCHMARK(BM_RecolourRedraw)->Unit(benchmark::kMillisecond);

// The character drawn at a new size every frame (a zoom or a bounce): no kept copy fits, so
// each frame makes its scaled copies afresh.
void BM_RescaledRedraw(benchmark::State& state) {
    auto& e = editorScene();
    tb::GameObject* stage = e.gm->BaseFemale.get();
    while (stage && stage->parent() && stage->parent()->getComponent<tb::SpriteRenderer>() == nullptr &&
           stage->parent()->parent())
        stage = stage->parent();
    const tb::Vec3 scale = stage->localScale();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 50;
        const float k = 1.0f + 0.004f * static_cast<float>(step);
        stage->setLocalScale({scale.x * k, scale.y * k, scale.z});
        e.renderer->draw();
    }
    stage->setLocalScale(scale);
    state.SetLabel(stage->name());
}
BENCHMARK(BM_RescaledRedraw)->Unit(benchmark::kMillisecond);

// Pixels redrawn so far, where the renderer counts them (-1 where it does not).
template <typename R>
double pixelsRedrawn(R& renderer) {
    if constexpr (requires { renderer.drawStats().pixels; })
        return static_cast<double>(renderer.drawStats().pixels);
    else
        return -1;
}

// Steps and draws what changed, as each window frame does, and counts what was drawn.
template <typename Scene>
void idleFrames(benchmark::State& state, Scene& e) {
    e.renderer->drawIfNeeded();
    const auto draws = e.renderer->drawCount();
    const double pixels = pixelsRedrawn(*e.renderer);
    for (auto _ : state) {
        e.rt.step(kFrame);
        e.renderer->drawIfNeeded();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["draws_per_frame"] = static_cast<double>(e.renderer->drawCount() - draws) / n;
    if (pixels >= 0) state.counters["pixels_per_frame"] = (pixelsRedrawn(*e.renderer) - pixels) / n;
}

// The dressed editor left alone: only its decorative motion (the reward chest) changes.
void BM_AnimatedIdleFrame(benchmark::State& state) {
    idleFrames(state, editorScene());
}
BENCHMARK(BM_AnimatedIdleFrame)->Unit(benchmark::kMicrosecond);

// The home screen left alone, once the loading screen has gone.
struct HomeScreen : tb::test::MainFixture {
    HomeScreen()
        : MainFixture({.parts = tb::test::MainOptions::Parts::Linked,
                       .capture = tb::test::MainOptions::Capture::Renderer,
                       .assets = TB_BENCH_ASSET_DIR,
                       .settle = 12.0}) {
        renderer->draw();
        if (const char* file = std::getenv("TB_BENCH_HOME")) {
            const auto png = tb::encodePng(renderer->readScreen());
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    }
};

void BM_HomeIdleFrame(benchmark::State& state) {
    static auto* home = new HomeScreen();
    idleFrames(state, *home);
}
BENCHMARK(BM_HomeIdleFrame)->Unit(benchmark::kMicrosecond);

// One window frame with nothing changing: the game steps and the renderer finds nothing to draw.
void BM_UnchangedFrame(benchmark::State& state) {
    auto& e = editorScene();
    e.renderer->drawIfNeeded();
    std::int64_t drawn = 0;
    for (auto _ : state) {
        e.rt.step(kFrame);
        drawn += e.renderer->drawIfNeeded() ? 1 : 0;
    }
    // Above zero means something on screen changes on its own every frame.
    state.counters["draws_per_frame"] =
        benchmark::Counter(static_cast<double>(drawn) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

// Ten seconds of game time headless, as a script's `wait 10` runs it: no frame is read.
void BM_Script600Frames(benchmark::State& state) {
    auto& e = editorScene();
    const auto before = e.renderer->drawCount();
    for (auto _ : state)
        for (int i = 0; i < 600; ++i) e.rt.step(kFrame);
    state.counters["frames_drawn"] = static_cast<double>(e.renderer->drawCount() - before);
}
BENCHMARK(BM_Script600Frames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

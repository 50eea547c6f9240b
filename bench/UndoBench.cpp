// What the editor's history costs: every change takes a picture of each item object before and
// after, so a colour drag pays it at every move. Measured on the real "Main" scene (no art: the
// objects, not their pictures, are what is walked).
#include <benchmark/benchmark.h>

#include "kit/Catalogue.h"
#include "support/MainFixture.h"

namespace {

struct Editor : tb::test::MainFixture {
    Editor() : MainFixture({.parts = tb::test::MainOptions::Parts::Linked}) {
        gm->seedDice(1);
        gm->StartNewGame(kit::kFemale);
        gm->Randomise();
        cc->SelectButon = kit::Hair;
        gm->OptionNum = gm->wornOption(kit::Hair);
    }
};

// One picture of every item object.
void BM_CaptureOutfit(benchmark::State& state) {
    Editor e;
    for (auto _ : state) benchmark::DoNotOptimize(e.gm->history().capture());
    state.counters["objects"] = static_cast<double>(e.gm->history().capture().objects.size());
}
BENCHMARK(BM_CaptureOutfit)->Unit(benchmark::kMicrosecond);

// One move of a picker drag: the colour applied and recorded (joined to one step per press).
void BM_RecordedColourChange(benchmark::State& state) {
    Editor e;
    int i = 0;
    for (auto _ : state) {
        e.gm->ColorChangeHairs((i++ & 1) ? "120060030255" : "030060120255");
        if (e.gm->history().length() > 150) e.gm->clearHistory();
    }
}
BENCHMARK(BM_RecordedColourChange)->Unit(benchmark::kMicrosecond);

// A randomise (one step) and its undo.
void BM_RandomiseAndUndo(benchmark::State& state) {
    Editor e;
    for (auto _ : state) {
        e.gm->Randomise();
        e.gm->Undo();
    }
}
BENCHMARK(BM_RandomiseAndUndo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The picker's field is rebuilt on every slider step. Regenerating it (and copying it into its
// run-time texture) is measured against a plain copy of the same 256 KiB in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "colorpicker/ColorField.h"
#include "colorpicker/ColorPickerPanel.h"
#include "colorpicker/ColorPickerSlider.h"
#include "colorpicker/ColorPickerTexturizer.h"
#include "colorpicker/ColorViewMode.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/ui/Canvas.h"

namespace {

constexpr std::size_t kFieldBytes = tb::ColorFieldTexels::kByteCount;

void fieldRegenerate(benchmark::State& state, tb::ColorViewMode mode) {
    tb::Log::setEchoToStderr(false);
    tb::Runtime rt;
    auto& field = rt.createObject("ColorField").addComponent<ColorPickerTexturizer>();
    // Values walk as a slider drag would, so no two generations in a row are the same.
    float value = 0.0f;
    const float top = mode == tb::ColorViewMode::Hue ? 360.0f : 1.0f;
    for (auto _ : state) {
        field.GenerateTexture(mode, value);
        benchmark::DoNotOptimize(field.colorPickerTexture->pixels().data());
        value += top / 97.0f;
        if (value > top) value -= top;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kFieldBytes));
}

// The generation alone, without the texture: how the regeneration figure splits.
void fieldFill(benchmark::State& state, tb::ColorViewMode mode) {
    tb::ColorFieldTexels field;
    float value = 0.0f;
    const float top = mode == tb::ColorViewMode::Hue ? 360.0f : 1.0f;
    for (auto _ : state) {
        tb::generateField(mode, value, field);
        benchmark::DoNotOptimize(field.data());
        benchmark::ClobberMemory();
        value += top / 97.0f;
        if (value > top) value -= top;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kFieldBytes));
}

void BM_Memcpy256KiB(benchmark::State& state) {
    // Two blocks of this size from the allocator start at the same offset within a page, and
    // a copy between such blocks runs many times slower on some processors; the destination is
    // moved 64 bytes on so the figure is the fast copy the target is meant to be measured by.
    std::vector<std::uint8_t> from(kFieldBytes, 0x5a), to(kFieldBytes + 64);
    for (auto _ : state) {
        std::memcpy(to.data() + 64, from.data(), kFieldBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kFieldBytes));
}
BENCHMARK(BM_Memcpy256KiB);

// One frame of a slider drag as the player sees it: the slider moves, the field and strip are
// rebuilt, the colour under the cursor is taken, and the offscreen renderer draws the frame
// (uploading both new textures).
void BM_SliderStepFrame(benchmark::State& state) {
    tb::Log::setEchoToStderr(false);
    tb::Runtime rt;
    tb::SoftwareRenderer renderer(rt, 1280, 720);
    auto& canvas = tb::Canvas::create(rt, "Canvas");
    canvas.gameObject().addComponent<tb::CanvasScaler>();
    buildColourPicker(rt, canvas.gameObject());
    tb::GameObject* picker = canvas.gameObject().findDescendant("picker");
    picker->setActive(true);
    rt.step(1.0 / 60);
    auto* slider = picker->findDescendant("ComponentSlider")->getComponent<ColorPickerSlider>();
    float value = 0.0f;
    for (auto _ : state) {
        value += 1.0f / 97.0f;
        if (value > 1.0f) value -= 1.0f;
        slider->sliderColorPicker->setValue(value);
        renderer.draw();
    }
}
BENCHMARK(BM_SliderStepFrame)->Unit(benchmark::kMicrosecond);

const int registered = [] {
    for (auto mode : {tb::ColorViewMode::Hue, tb::ColorViewMode::Saturation, tb::ColorViewMode::Lightness,
                      tb::ColorViewMode::Red, tb::ColorViewMode::Green, tb::ColorViewMode::Blue}) {
        benchmark::RegisterBenchmark(
            (std::string("BM_FieldRegenerate/") + tb::colorViewModeName(mode)).c_str(), fieldRegenerate,
            mode);
    }
    for (auto mode : {tb::ColorViewMode::Hue, tb::ColorViewMode::Saturation, tb::ColorViewMode::Red})
        benchmark::RegisterBenchmark((std::string("BM_FieldFill/") + tb::colorViewModeName(mode)).c_str(),
                                     fieldFill, mode);
    return 0;
}();

}  // namespace

BENCHMARK_MAIN();

/*
 * Builds the loading screen in code: a backdrop, a bar track with its fill as a child, and a
 * label, all on one canvas. The fill and label are then handed to a HomeScreen behaviour on an
 * object of its own. Registering only passes the builder to the runtime under the scene's name and
 * index.
 */
#include "scenes/LoadingScene.h"

#include <string>

#include "kit/UiKit.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiBuilder.h"
#include "shell/HomeScreen.h"

namespace scenes {

// The catalogue and the kit are this folder's vocabulary.
using namespace kit;
namespace {

// Without the generated art the shapes still read as a backdrop and a bar.
tb::UiImage& backing(tb::ui::UiBuilder& b, tb::GameObject& o, std::string_view art, tb::Color fallback) {
    auto& img = b.image(o, art, fallback, tb::ui::Fit::Fill);
    img.setRaycastTarget(false);
    return img;
}

}  // namespace

void buildLoadingScene(tb::SceneBuild& build) {
    tb::Runtime& rt = build.runtime;
    tb::ui::UiBuilder b(rt, kit::uiArtLookup(rt));
    auto& canvas = tb::Canvas::create(rt, "LoadingCanvas");
    canvas.gameObject().addComponent<tb::CanvasScaler>();
    tb::GameObject& root = canvas.gameObject();

    backing(b, b.child("Backdrop", root), ui::kLoading, {0.98f, 0.86f, 0.9f, 1}).rectTransform().stretch();

    auto& track = backing(b, b.child("Loading_Bar_Track", root), ui::kLoadingBar, {0.55f, 0.45f, 0.6f, 1});
    // The main scene's loading cover repeats this position and size, so change both together or
    // the bar jumps at the hand-over.
    track.rectTransform().place({0.5f, 0}, {0.5f, 0.5f}, {0, 150}, {720, 48});

    auto& fill = backing(b, b.child(std::string(kLoadingBarName), track.gameObject()), ui::kLoadingFill,
                         {1.0f, 0.55f, 0.7f, 1});
    // Stretched over its parent, so the fill follows the track when that is moved or resized.
    fill.rectTransform().stretch();
    fill.setType(tb::UiImage::Type::Filled);
    fill.setFillMethod(tb::FillMethod::Horizontal);
    // Starts empty to agree with the label, which is built for progress 0.
    fill.setFillAmount(0);

    auto& labelObject =
        b.rect(std::string(kLoadingLabelName), root, {0.5f, 0}, {0.5f, 0.5f}, {0, 95}, {720, 48});
    auto& label = b.text(labelObject, HomeScreen::labelFor(0), 28, {0.3f, 0.2f, 0.35f, 1});

    auto& home = rt.createObject("HomeScreen").addComponent<HomeScreen>();
    home.Loading_Progress_Bar = &fill;
    home.Loading_Progress_Value = &label;
}

void registerLoadingScene(tb::Runtime& rt) {
    rt.registerScene(std::string(kLoadingSceneName), kLoadingSceneIndex, buildLoadingScene);
}

}  // namespace scenes

/*
 * Builds the loading scene: a canvas with a backdrop, a progress bar and a label, and a HomeScreen
 * that is handed the bar's fill and the label. The pictures go through one helper that falls back
 * to a plain colour when their art cannot be loaded. Registration only gives the runtime the
 * builder, under the scene's name and index.
 */
#include "content/LoadingScene.h"

#include <string>

#include "content/UiArt.h"
#include "platform/core/Runtime.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "shell/HomeScreen.h"

namespace content {
namespace {

// A missing sprite library gives null just as the caller expects for missing art, so the scene can
// be built without one.
tb::SpritePtr uiSprite(tb::Runtime& rt, std::string_view name) {
    auto* library = rt.services().get<tb::SpriteLibrary>();
    return library ? library->load(uiFile(name)) : nullptr;
}

tb::UiImage& image(tb::Runtime& rt, tb::GameObject& parent, std::string name, std::string_view art,
                   tb::Color fallback) {
    auto& o = rt.createObject(std::move(name), &parent);
    auto& img = o.addComponent<tb::UiImage>();
    img.setSprite(uiSprite(rt, art));
    // Without the generated art the shapes still read as a backdrop and a bar.
    if (!img.sprite()) img.setColor(fallback);
    img.setRaycastTarget(false);
    return img;
}

}  // namespace

void buildLoadingScene(tb::SceneBuild& build) {
    tb::Runtime& rt = build.runtime;
    auto& canvas = tb::Canvas::create(rt, "LoadingCanvas");
    canvas.gameObject().addComponent<tb::CanvasScaler>();
    tb::GameObject& root = canvas.gameObject();

    auto& backdrop = image(rt, root, "Backdrop", ui::kLoading, {0.98f, 0.86f, 0.9f, 1});
    backdrop.rectTransform().stretch();

    auto& track = image(rt, root, "Loading_Bar_Track", ui::kLoadingBar, {0.55f, 0.45f, 0.6f, 1});
    track.rectTransform().place({0.5f, 0}, {0.5f, 0.5f}, {0, 150}, {720, 48});

    // The fill is a child of the track and stretched over it, so moving or resizing the track is
    // enough to keep the two aligned.
    auto& fill = image(rt, track.gameObject(), std::string(kLoadingBarName), ui::kLoadingFill,
                       {1.0f, 0.55f, 0.7f, 1});
    fill.rectTransform().stretch();
    fill.setType(tb::UiImage::Type::Filled);
    fill.setFillMethod(tb::FillMethod::Horizontal);
    // Starts empty, in step with the label, which is set for progress 0 below.
    fill.setFillAmount(0);

    auto& labelObject = rt.createObject(std::string(kLoadingLabelName), &root);
    // Sits 55 units below the centre of the track; both are 48 high, which leaves a gap of 7.
    tb::RectTransform::of(labelObject).place({0.5f, 0}, {0.5f, 0.5f}, {0, 95}, {720, 48});
    auto& label = labelObject.addComponent<tb::Text>();
    label.setFontSize(28);
    label.setAlignment(tb::TextAnchor::MiddleCenter);
    label.setColor({0.3f, 0.2f, 0.35f, 1});
    label.setText(HomeScreen::labelFor(0));

    auto& home = rt.createObject("HomeScreen").addComponent<HomeScreen>();
    home.Loading_Progress_Bar = &fill;
    home.Loading_Progress_Value = &label;
}

void registerLoadingScene(tb::Runtime& rt) {
    rt.registerScene(std::string(kLoadingSceneName), kLoadingSceneIndex, buildLoadingScene);
}

}  // namespace content

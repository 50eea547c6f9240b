/*
 * Gives the gallery two ways to paint the stage: one returns the image at once, the other hands it
 * to a callback later and reports progress. Both frame the shot through the same viewFor, so
 * position and contents agree between them. Only the later one chooses between drawing sizes of
 * the art. Without TB_WITH_GALLERY the function does nothing.
 */
#include "scenes/StagePictures.h"

#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldPicture.h"
#include "scenes/StageLayout.h"
#ifdef TB_WITH_GALLERY
#include "gallery/ScreenCapture.h"
#endif

namespace scenes {

void offerStagePictures([[maybe_unused]] tb::Runtime& rt, [[maybe_unused]] const CharacterStage& stage,
                        [[maybe_unused]] tb::GameObject& backdrop) {
#ifdef TB_WITH_GALLERY
    // The painters run long after this call, so they copy handles and never keep the stage
    // reference itself.
    tb::Ref<StageLayout> layout(stage.layout);
    tb::Ref<tb::GameObject> root(stage.root), figure(stage.figure), pedestal(stage.pedestal),
        room(&backdrop);
    // The stage and the room behind it; on nothing, the character alone.
    auto viewFor = [=](const gallery::StageShot& shot) {
        tb::WorldView view = layout->view(shot.width, shot.height, shot.portrait);
        view.transparent = shot.transparent;
        // True leaves an object out. Among objects without a parent only root stays, plus the room
        // when the shot is opaque. A transparent shot also drops the root's children other than
        // the figure, and the pedestal.
        view.skip = [=, transparent = shot.transparent](const tb::GameObject& o) {
            if (!o.parent()) return &o != root.get() && (transparent || &o != room.get());
            if (!transparent) return false;
            if (o.parent() == root.get()) return &o != figure.get();
            return &o == pedestal.get();
        };
        return view;
    };
    gallery::stagePainter(rt) = [=](tb::Runtime& runtime, const gallery::StageShot& shot) -> tb::Image {
        if (!layout || !root) return {};
        return tb::renderWorldPicture(runtime, viewFor(shot));
    };
    std::shared_ptr<StageArtLevels> levels = stage.levels;
    gallery::stagePainterLater(rt) = [=](tb::Runtime& runtime, const gallery::StageShot& shot,
                                         std::function<void(tb::Image)> done, std::function<void(float)> progress) {
        // The caller still gets its callback, with an empty image, so it isn't left waiting. This
        // test must come before viewFor, which uses layout unchecked.
        if (!layout || !root || !figure) {
            if (done) done({});
            return;
        }
        tb::WorldView view = viewFor(shot);
        // Picture pixels per texel of the usual drawing: past about 1.2 the twice-size drawing is
        // shrunk less than it would be stretched, so it is the one nearer one texel a pixel.
        float scale = figure->lossyScale().y;
        for (const auto& base : layout->bases)
            if (base && base->activeInHierarchy()) scale = base->lossyScale().y;
        // If the view's pixels per unit times the scale come to 1.5 times kStagePixelsPerUnit,
        // texel is 1.5 and level 2 is chosen; at 1 it stays level 1.
        const float texel = view.pixelsPerUnit * scale / kStagePixelsPerUnit;
        const int level = texel > 1.2f ? 2 : 1;
        // The lambda shares ownership of levels but holds library as a bare pointer, so that
        // service has to outlive the picture being painted.
        if (auto* library = runtime.services().get<tb::SpriteLibrary>(); library && levels)
            view.art = [library, levels, level](const tb::SpriteRenderer& r) -> tb::SpritePtr {
                return r.sprite() ? levels->at(*library, *r.sprite(), level) : nullptr;
            };
        tb::renderWorldPictureLater(runtime, view, std::move(done), std::move(progress));
    };
#endif
}

}  // namespace scenes

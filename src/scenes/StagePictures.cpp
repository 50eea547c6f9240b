#include "scenes/StagePictures.h"

#include "platform/render/WorldPicture.h"
#include "scenes/StageLayout.h"
#ifdef TB_WITH_GALLERY
#include "gallery/ScreenCapture.h"
#endif

namespace scenes {

void offerStagePictures([[maybe_unused]] tb::Runtime& rt, [[maybe_unused]] const CharacterStage& stage,
                        [[maybe_unused]] tb::GameObject& backdrop) {
#ifdef TB_WITH_GALLERY
    tb::Ref<StageLayout> layout(stage.layout);
    tb::Ref<tb::GameObject> root(stage.root), figure(stage.figure), pedestal(stage.pedestal),
        room(&backdrop);
    gallery::stagePainter(rt) = [=](tb::Runtime& runtime, const gallery::StageShot& shot) -> tb::Image {
        if (!layout || !root) return {};
        tb::WorldView view = layout->view(shot.width, shot.height, shot.portrait);
        // The stage and the room behind it; on nothing, the character alone.
        view.transparent = shot.transparent;
        view.skip = [&](const tb::GameObject& o) {
            if (!o.parent()) return &o != root.get() && (shot.transparent || &o != room.get());
            if (!shot.transparent) return false;
            if (o.parent() == root.get()) return &o != figure.get();
            return &o == pedestal.get();
        };
        return tb::renderWorldPicture(runtime, view);
    };
#endif
}

}  // namespace scenes

#pragma once
// Pictures of the stage for saving, sharing and export: the character framed by the stage's own
// layout and drawn from its art at the size asked, with no interface over it.
#include "platform/core/Runtime.h"
#include "scenes/CharacterStage.h"

namespace scenes {

// Offers the stage's pictures to the gallery (its saves, shares and exports), when the build has one.
void offerStagePictures(tb::Runtime& rt, const CharacterStage& stage, tb::GameObject& backdrop);

}  // namespace scenes

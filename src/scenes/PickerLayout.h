#pragma once
// Where the colour picker opens in "Main": beside the character being coloured, above the
// category bar, measured from the scene as it is drawn when the picker opens.
#include "colorpicker/ColorPickerPanel.h"
#include "scenes/MainScene.h"

namespace scenes {

PickerLayout pickerLayout(MainSceneParts& parts);

}  // namespace scenes

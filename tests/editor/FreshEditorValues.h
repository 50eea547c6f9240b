#pragma once
// The editor's class-wide values outlive a scene; a test that builds one starts from the values
// a fresh process has.
#include "editor/EditorShared.h"

inline void resetEditorClassValues() {
    GameManagerShared::trackAdTop = 0;
    CanvasControllerShared::AdTimeStamp = 0;
    CanvasControllerShared::Is_in_EditMode = false;
    CanvasControllerShared::trackAd = 0;
    ScreenShotTakeShared::checker = false;
}

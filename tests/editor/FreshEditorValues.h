#pragma once
// The class-wide values the game names outlive a scene (and a runtime); a test that builds one
// starts from the values a fresh process has. Everything else a runtime uses is its own.
#include "ads/Ads_Mediator.h"
#include "editor/EditorShared.h"
#include "gallery/Test.h"

inline void resetEditorClassValues() {
    GameManagerShared::trackAdTop = 0;
    CanvasControllerShared::AdTimeStamp = 0;
    CanvasControllerShared::TimeInAdShowing = 60;
    CanvasControllerShared::Is_in_EditMode = false;
    CanvasControllerShared::trackAd = 0;
    ScreenShotTakeShared::checker = false;
    Test::ss = 0;
    Ads_Mediator::instantiated = false;
    Ads_Mediator::IsPersistent = true;
}

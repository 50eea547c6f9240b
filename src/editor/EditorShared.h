#pragma once
// The editor's class-wide values that other subsystems (adverts, rewards, gallery) read and write.
// CanvasController and GameManager inherit these, so `CanvasController::Is_in_EditMode` and
// `GameManager::trackAdTop` name the same variables everywhere, and code that only needs the
// values includes this header, not the behaviours.

struct CanvasControllerShared {
    static inline bool Is_in_EditMode = false;  // the editor is open on a character
    static inline float AdTimeStamp = 0;        // edit-mode seconds since the last interstitial
    static inline float TimeInAdShowing = 60;   // minimum edit-mode seconds between interstitials
    static inline int trackAd = 0;              // category choices since the last check
};

struct GameManagerShared {
    static inline int trackAdTop = 0;  // item replacements since the last interstitial check
};

// The unsaved-changes flag: the saving behaviour (ScreenShotTake) inherits this, so
// `ScreenShotTake::checker` is the same value the editor sets on every change.
struct ScreenShotTakeShared {
    static inline bool checker = false;
};

#pragma once
// The player's settings in the preference store, as the settings panel writes them and the parts
// that obey them read them. Header-only, like the rest of the kit's vocabulary.
#include <array>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/store/PreferenceStore.h"

namespace kit::settings {

// The sound switches the sound controller reads: 0 (or no key) is on, anything else off.
inline constexpr const char* kMusicKey = "IsMusicOn";
inline constexpr const char* kSoundKey = "IsSoundOn";
// 1: the decorative motion stands still and reward effects fade in instead of popping.
inline constexpr const char* kReduceMotionKey = "ReduceMotion";
// The interface size in percent, one of kInterfaceSizes; anything else reads as 100.
inline constexpr const char* kInterfaceSizeKey = "InterfaceSize";
inline constexpr std::array<int, 3> kInterfaceSizes{100, 125, 150};
// 1: the window covers the screen (the window reads it at start; F11 writes it too).
inline constexpr const char* kFullscreenKey = "Fullscreen";

inline int storedInt(tb::Runtime& rt, const char* key) {
    auto* prefs = rt.services().get<tb::PreferenceStore>();
    return prefs ? prefs->getInt(key) : 0;
}

inline void storeInt(tb::Runtime& rt, const char* key, int value) {
    if (auto* prefs = rt.services().get<tb::PreferenceStore>()) prefs->setInt(key, value);
}

inline bool musicOn(tb::Runtime& rt) {
    return storedInt(rt, kMusicKey) == 0;
}
inline bool soundOn(tb::Runtime& rt) {
    return storedInt(rt, kSoundKey) == 0;
}
inline bool reduceMotion(tb::Runtime& rt) {
    return storedInt(rt, kReduceMotionKey) == 1;
}
inline int interfaceSize(tb::Runtime& rt) {
    const int v = storedInt(rt, kInterfaceSizeKey);
    for (int size : kInterfaceSizes)
        if (v == size) return v;
    return 100;
}

}  // namespace kit::settings

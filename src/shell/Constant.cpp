#include "shell/Constant.h"

#include "platform/core/Runtime.h"
#include "platform/store/PreferenceStore.h"

namespace {

bool switchOn(const tb::Runtime& rt, const char* key) {
    // No store reads like an empty one: everything on.
    auto* prefs = const_cast<tb::Runtime&>(rt).services().get<tb::PreferenceStore>();
    return !prefs || prefs->getInt(key, 0) == 0;
}

}  // namespace

bool Constant::IsSoundOn(const tb::Runtime& rt) {
    return switchOn(rt, kSoundKey);
}
bool Constant::IsMusicOn(const tb::Runtime& rt) {
    return switchOn(rt, kMusicKey);
}

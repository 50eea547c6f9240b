#pragma once
// The two sound switches in the preference store. 0 (or no key) means on; they are read afresh
// on every call, so a change applies to the next sound.
namespace tb {
class Runtime;
}

class Constant {
  public:
    static constexpr const char* kSoundKey = "IsSoundOn";
    static constexpr const char* kMusicKey = "IsMusicOn";

    static bool IsSoundOn(const tb::Runtime& rt);
    static bool IsMusicOn(const tb::Runtime& rt);
};

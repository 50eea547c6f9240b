#pragma once
// The player's settings: the gear "Settings" on the home screen opens "SettingsPanel", with
// switches for music, sounds, less motion and fullscreen and a choice of interface size. A change
// is stored and takes effect at once; what is stored is applied again at the next start.
#include <array>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace tb {
class GameObject;
class Runtime;
class Toggle;
}  // namespace tb

class SettingsPanel : public tb::Behaviour {
  public:
    SettingsPanel();

    tb::Ref<tb::Toggle> MusicToggle, SoundToggle, ReduceMotionToggle, FullscreenToggle;
    std::array<tb::Ref<tb::GameObject>, 3> sizeChoices;  // 100, 125, 150 %

    // Shows the panel with the switches as stored.
    void Open();
    void Close();
    void setMusic(bool on);
    void setSound(bool on);
    void setReduceMotion(bool on);
    void setFullscreen(bool on);
    // 100, 125 or 150; anything else is refused with a log line.
    void setInterfaceSize(int percent);

    std::string_view typeName() const override { return "SettingsPanel"; }

  private:
    void refresh();
    void click();
};

namespace shell {

// Applies what the store holds: less motion and the interface size (the sound switches are read
// by the sound controller at each sound, fullscreen by the window at start).
void applyStoredSettings(tb::Runtime& rt);

// Marks what grows with the interface size below `canvas`: the dialogs and the main buttons of
// each screen. Runs once the scene's parts are all built.
void markInterfaceScaled(tb::GameObject& canvas);

// The gear "Settings" on the home panel and "SettingsPanel" (hidden, carrying the behaviour)
// under `overlays`. Applies the stored settings.
SettingsPanel& addSettings(tb::Runtime& rt, tb::GameObject& home, tb::GameObject& overlays);

}  // namespace shell

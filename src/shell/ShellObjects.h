#pragma once
// The shell's objects in the main scene: the update panel, the sound controller and the
// notification receiver. The main scene's builder calls these while it builds.
#include <functional>

namespace tb {
class GameObject;
class Runtime;
}  // namespace tb
class AppReview;
class NotificationResponder;
class ResolutionChecking;
class SoundController;

namespace shell {

// "AppReview", holding the hidden "updatePanel" with its "updatePanelTitle", "updatepanelMsg",
// "updateButton" and "cancleUpdatePanelButton", plus the review request. Under `overlayParent`
// (an interface object covering the screen, drawn over the game) when given, else a canvas root
// of its own drawn over everything. The addresses come from the settings: versionFileUrl and
// storePage.
AppReview& addUpdatePanel(tb::Runtime& rt, tb::GameObject* overlayParent = nullptr);

// "SoundController" with both sources on the audio backend (looping music) and the clips from
// the clip library; either service may be missing, which leaves it silent.
SoundController& addSoundController(tb::Runtime& rt);

// "NotificationResponder".
NotificationResponder& addNotificationResponder(tb::Runtime& rt);

// "ResolutionChecking", the display profile.
ResolutionChecking& addResolutionChecking(tb::Runtime& rt);
// The display check as the editor's resource loader asks for it: 0 tablet, 1 phone. Once the
// object is gone it answers phone, with a log line.
std::function<int()> displayProfileCheck(ResolutionChecking& check);

// sound may be a later duplicate that is already removing itself (a reload of the scene); the
// live controller is the one found by type.
struct ShellParts {
    AppReview& review;
    SoundController& sound;
    NotificationResponder& notifications;
    ResolutionChecking& resolution;
};

// All four objects, and the editor's connectivity probe. The main scene's builder hands
// displayProfileCheck(parts.resolution) to its ResourceManager.
ShellParts addShellObjects(tb::Runtime& rt, tb::GameObject* overlayParent = nullptr);

}  // namespace shell

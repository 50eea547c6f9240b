#pragma once
// Messages from the notification service to a scene object, addressed by object name and
// operation name with a text argument. On the desktop the text comes from the command line
// (--notification TEXT) and is held until the main scene runs, as when a notification opens the app.
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class Runtime;

// Where the game's notification receiver listens.
inline constexpr std::string_view kNotificationReceiver = "NotificationResponder";
inline constexpr std::string_view kLocalNotificationOperation = "OnLocalNotification";

class Notifications {
  public:
    explicit Notifications(Runtime& rt);
    ~Notifications();
    Notifications(const Notifications&) = delete;
    Notifications& operator=(const Notifications&) = delete;

    // Calls `operation` with `text` on the active object named `objectName` now. False (and a log
    // line) when there is no such object or it has no such operation.
    bool deliver(std::string_view objectName, std::string_view operation, const std::string& text);

    // Holds the message until the scene named `sceneName` has run a whole frame (its behaviours
    // have woken and started), then delivers it once.
    void deliverWhenSceneRuns(std::string sceneName, std::string objectName, std::string operation,
                              std::string text);
    // Messages still waiting for their scene.
    std::size_t pending() const { return pending_.size(); }

  private:
    struct Pending {
        std::string scene, object, operation, text;
        bool seen = false;  // the scene was active at the end of an earlier frame
    };
    void afterFrame();

    Runtime& rt_;
    int hook_ = 0;
    std::vector<Pending> pending_;
};

}  // namespace tb

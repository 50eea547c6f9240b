#pragma once
// Where a notification that opened the app arrives: an object named "NotificationResponder" that
// lives across scene loads.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace tb {
class Text;
}

class NotificationResponder : public tb::Behaviour {
  public:
    NotificationResponder();

    bool PushBtnclick = false;  // a notification message has arrived
    tb::Ref<tb::Text> t;

    void awake() override;

    // A reminder's user info is a few short pairs; a longer text is logged by its size and ignored.
    static constexpr std::size_t kMaxUserInfoBytes = 4096;
    void OnLocalNotification(const std::string& userInfo);
    static std::optional<std::map<std::string, std::string>> ParseUserInfoString(std::string_view text);
    void Check(const std::string&) {}
    // Focus changes need nothing here.
    void OnApplicationFocus(bool) {}

    std::string_view typeName() const override { return "NotificationResponder"; }
};

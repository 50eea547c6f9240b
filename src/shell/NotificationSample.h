#pragma once
// The notification side of the app: the user-info parser, and the registration operations,
// which have nothing to do here because the game schedules no notification itself.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

// "a=1&b=2" -> {a: 1, b: 2}. Nothing for an empty text. A pair that does not split into exactly
// a key and a value is logged as an error and skipped; a key seen before keeps its first value.
std::optional<std::map<std::string, std::string>> ParseUserInfoString(std::string_view text);

class NotificationSample : public tb::Behaviour {
  public:
    NotificationSample();

    void RegisterNotificationSettings() {}
    void CheckNotificationRegistered() {}
    void SetNotification() {}
    void OpenApplicationSettings() {}
    void OnApplicationPause(bool) {}

    std::string_view typeName() const override { return "NotificationSample"; }
};

/*
 * Keeps one receiver alive across scene loads and passes the text of an arriving notification to
 * the shared parser. awake decides which instance stays, and the operations registered in the
 * constructor are how messages reach it.
 */
#include "shell/NotificationResponder.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/services/Notifications.h"
#include "shell/NotificationSample.h"

NotificationResponder::NotificationResponder() {
    ops_.addString(tb::kLocalNotificationOperation, [this](std::string text) { OnLocalNotification(text); });
    ops_.addString("Check", [this](std::string id) { Check(id); });
    ops_.addBool("OnApplicationFocus", [this](bool focused) { OnApplicationFocus(focused); });
}

void NotificationResponder::awake() {
    // Every load of "Main" brings a new receiver; the one already kept stays the only one, so
    // messages keep one address and the kept objects do not pile up.
    for (auto* other : runtime().findObjectsOfType<NotificationResponder>(true)) {
        // Only an instance already in the kept scene counts as the earlier one. This object then
        // goes before it is kept or renamed.
        if (other != this && other->gameObject().scene() == &runtime().keptScene()) {
            runtime().destroy(&gameObject());
            return;
        }
    }
    runtime().keepAcrossLoads(&gameObject());
    gameObject().setName(std::string(tb::kNotificationReceiver));
}

void NotificationResponder::OnLocalNotification(const std::string& userInfo) {
    // Set before the size check, so an oversized text still counts as an arrived message.
    PushBtnclick = true;
    if (userInfo.size() > kMaxUserInfoBytes) {
        tb::Log::errorf("ParseUserInfo: a text of {} bytes, more than {}, ignored", userInfo.size(),
                        kMaxUserInfoBytes);
        return;
    }
    tb::Log::info("ParseUserInfo: " + userInfo);
    ParseUserInfoString(userInfo);
}

std::optional<std::map<std::string, std::string>> NotificationResponder::ParseUserInfoString(
    std::string_view text) {
    // The leading :: picks the free function; without it the method would call itself.
    return ::ParseUserInfoString(text);
}

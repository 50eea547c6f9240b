/*
 * Parses the "key=value" pairs of a notification's user info with one splitter used twice, first
 * on '&' and then on '='. A bad pair costs only itself, and the rest are still read.
 */
#include "shell/NotificationSample.h"

#include <vector>

#include "platform/core/Log.h"

namespace {

// Every piece between separators, empty ones included ("a&&b" is three pieces).
std::vector<std::string_view> splitAll(std::string_view text, char separator) {
    // The pieces are views into the given text, which must outlive them. An empty text yields one
    // empty piece.
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t at = text.find(separator, begin);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(begin));
            return parts;
        }
        parts.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
}

}  // namespace

std::optional<std::map<std::string, std::string>> ParseUserInfoString(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::map<std::string, std::string> result;
    for (std::string_view pair : splitAll(text, '&')) {
        const auto parts = splitAll(pair, '=');
        // "a=" passes with an empty value, while "a" gives one part and "a=1=2" gives three. A
        // trailing '&' leaves an empty last pair, which is logged and skipped too.
        if (parts.size() != 2) {
            tb::Log::errorf("Error parsing string, incorrect key value count {}, with string \"{}\"",
                            parts.size(), pair);
            continue;
        }
        std::string key(parts[0]);
        if (result.count(key) != 0) {
            tb::Log::errorf("ParseUserInfoString: key {} given again, keeping the first value {}", key,
                            result[key]);
            continue;
        }
        tb::Log::infof("ParseUserInfoString: {} = {}", parts[0], parts[1]);
        result.emplace(std::move(key), std::string(parts[1]));
    }
    // When no pair was usable this is an empty map, not nullopt, which stands for an empty text
    // alone.
    return result;
}

NotificationSample::NotificationSample() {
    ops_.add("RegisterNotificationSettings", [this] { RegisterNotificationSettings(); });
    ops_.add("CheckNotificationRegistered", [this] { CheckNotificationRegistered(); });
    ops_.add("SetNotification", [this] { SetNotification(); });
    ops_.add("OpenApplicationSettings", [this] { OpenApplicationSettings(); });
    ops_.addBool("OnApplicationPause", [this](bool paused) { OnApplicationPause(paused); });
}

#pragma once
// The version file the update check reads: members by name, missing ones keep these defaults.
#include <optional>
#include <string>
#include <string_view>

struct AppData {
    int id = 0;
    std::optional<std::string> title;
    std::optional<std::string> msg;
    std::optional<std::string> title_Ios;
    std::optional<std::string> msg_ios;
    std::string android_version_code;
    std::string ios_version_code;
    int android_enabled = 0;
    int ios_enabled = 0;

    // Nothing when text is not a JSON object (logged). A member of the wrong type keeps its
    // default, with a log line naming it.
    static std::optional<AppData> fromJson(std::string_view text);
};

// A plain decimal number such as "1.4" or " 2 "; nothing for "1.2.3", "", "abc" or infinities.
// Versions compare as numbers: "1.10" is 1.1.
std::optional<float> parseVersionNumber(std::string_view text);

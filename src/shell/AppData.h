#pragma once
// The version file the update check reads: members by name, missing ones keep these defaults.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct AppData {
    // The panel holds a line of title and a few lines of message: longer texts are cut to these
    // many characters when read, at a character boundary.
    static constexpr std::size_t kMaxTitleChars = 120;
    static constexpr std::size_t kMaxMessageChars = 1000;
    // Version codes are a few digits; a longer one is read as empty (no prompt).
    static constexpr std::size_t kMaxVersionChars = 32;
    // The whole version file.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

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

// text cut to at most maxChars UTF-8 characters, never inside one.
std::string cutToChars(std::string_view text, std::size_t maxChars);

// A plain decimal number such as "1.4" or " 2 "; nothing for "1.2.3", "", "abc" or infinities.
// Versions compare as numbers: "1.10" is 1.1.
std::optional<float> parseVersionNumber(std::string_view text);

/*
 * Turns the text of the version file into an AppData, and a version string into a number that can
 * be compared. fromJson reads each member on its own, so one bad member doesn't lose the rest;
 * only text that fails to parse gives nothing. Size limits are applied here, before the values
 * reach the panel or the comparison.
 */
#include "shell/AppData.h"

#include <charconv>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/net/JsonReader.h"

namespace {

// A member that can't be read leaves out untouched, so an absent text (no value) stays distinct
// from one that is present but empty.
void readOptional(const tb::JsonObjectReader& json, std::string_view member, std::optional<std::string>& out,
                  std::size_t maxChars) {
    std::string value;
    if (!json.read(member, value)) return;
    std::string cut = cutToChars(value, maxChars);
    if (cut.size() != value.size())
        tb::Log::infof("AppReview: {} of {} bytes cut to {} characters", member, value.size(), maxChars);
    out = std::move(cut);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::optional<AppData> AppData::fromJson(std::string_view text) {
    tb::JsonObjectReader json;
    if (!json.parse(text, "version file")) {
        tb::Log::infof("AppReview: {}", json.error());
        return std::nullopt;
    }
    AppData d;
    json.read("id", d.id);
    readOptional(json, "title", d.title, kMaxTitleChars);
    readOptional(json, "msg", d.msg, kMaxMessageChars);
    readOptional(json, "title_Ios", d.title_Ios, kMaxTitleChars);
    readOptional(json, "msg_ios", d.msg_ios, kMaxMessageChars);
    json.read("android_version_code", d.android_version_code);
    json.read("ios_version_code", d.ios_version_code);
    // An overlong code is cleared, not cut, because its first 32 characters could read as a
    // different, valid number. Empty makes parseVersionNumber return nothing.
    for (std::string* code : {&d.android_version_code, &d.ios_version_code}) {
        if (code->size() <= kMaxVersionChars) continue;
        tb::Log::infof("AppReview: a version code of {} bytes is not a version", code->size());
        code->clear();
    }
    json.read("android_enabled", d.android_enabled);
    json.read("ios_enabled", d.ios_enabled);
    return d;
}

std::string cutToChars(std::string_view text, std::size_t maxChars) {
    std::size_t chars = 0;
    // The count is tested before it grows, so the cut falls at the first byte of character
    // maxChars + 1. For "aéb" and 2, 'a' and 'é' take the count to 2, and 'b' at byte 3 returns
    // the first three bytes, "aé".
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Every byte but a continuation byte (10xxxxxx) starts a character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == maxChars)
            return std::string(text.substr(0, i));
    }
    return std::string(text);
}

std::optional<float> parseVersionNumber(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // Digits, one point and a sign only: from_chars alone would also take "inf", "nan" and hex.
    for (char c : text)
        if (!(c >= '0' && c <= '9') && c != '.' && c != '-') return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use and still reports success: "1.2.3"
    // reads 1.2 with end on the second point, so end must be checked too.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

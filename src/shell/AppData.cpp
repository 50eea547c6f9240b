#include "shell/AppData.h"

#include <charconv>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/net/JsonReader.h"

namespace {

void readOptional(const tb::JsonObjectReader& json, std::string_view member, std::optional<std::string>& out) {
    std::string value;
    if (json.read(member, value)) out = std::move(value);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::optional<AppData> AppData::fromJson(std::string_view text) {
    tb::JsonObjectReader json;
    if (!json.parse(text, "version file")) {
        tb::Log::infof("AppReview: {}", json.error());
        return std::nullopt;
    }
    AppData d;
    json.read("id", d.id);
    readOptional(json, "title", d.title);
    readOptional(json, "msg", d.msg);
    readOptional(json, "title_Ios", d.title_Ios);
    readOptional(json, "msg_ios", d.msg_ios);
    json.read("android_version_code", d.android_version_code);
    json.read("ios_version_code", d.ios_version_code);
    json.read("android_enabled", d.android_enabled);
    json.read("ios_enabled", d.ios_enabled);
    return d;
}

std::optional<float> parseVersionNumber(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // Digits, one point and a sign only: from_chars alone would also take "inf", "nan" and hex.
    for (char c : text)
        if (!(c >= '0' && c <= '9') && c != '.' && c != '-') return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

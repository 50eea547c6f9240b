#include "platform/services/Settings.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string_view>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/net/JsonReader.h"

namespace fs = std::filesystem;

namespace tb {
namespace {

void reportUnknown(const JsonObjectReader& r, const std::string& where,
                   std::initializer_list<std::string_view> known) {
    for (const auto& name : r.memberNames()) {
        bool found = false;
        for (auto k : known) found = found || name == k;
        if (!found) Log::errorf("{}: unknown member \"{}\" ignored", where, name);
    }
}

}  // namespace

fs::path Settings::defaultPath() {
    // Relative XDG paths are invalid and ignored.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "tailorbird" / "settings.json";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return fs::path(home) / ".config" / "tailorbird" / "settings.json";
    return {};
}

Settings Settings::load(const fs::path& file) {
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) return Settings{};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || fs::is_directory(file, ec)) {
        Log::errorf("settings: cannot read {}; using the built-in defaults", file.string());
        return Settings{};
    }
    return parse(text.str(), file.string());
}

Settings Settings::parse(const std::string& text, const std::string& source) {
    Settings s;
    JsonObjectReader r;
    if (!r.parse(text, source)) {
        Log::errorf("{}: {}; using the built-in defaults", source, r.error());
        return s;
    }
    reportUnknown(r, source,
                  {"ads", "versionFileUrl", "storePage", "connectivityProbeUrl", "promotedAppPage"});
    r.read("versionFileUrl", s.versionFileUrl);
    r.read("storePage", s.storePage);
    r.read("connectivityProbeUrl", s.connectivityProbeUrl);
    r.read("promotedAppPage", s.promotedAppPage);

    JsonObjectReader ads;
    if (r.read("ads", ads)) {
        const std::string where = source + ".ads";
        reportUnknown(ads, where,
                      {"useTestIds", "latencySeconds", "fillRate", "seed", "interstitialTest",
                       "interstitialProduction", "rewardedTest", "rewardedProduction",
                       "mediatorInterstitialTest", "mediatorInterstitialProduction"});
        AdSettings& a = s.ads;
        ads.read("useTestIds", a.useTestIds);
        double latency = a.latencySeconds;
        if (ads.read("latencySeconds", latency)) {
            if (latency >= 0 && std::isfinite(latency))
                a.latencySeconds = latency;
            else
                Log::errorf("{}: latencySeconds {} is negative; keeping {}", where, latency,
                            a.latencySeconds);
        }
        double fill = a.fillRate;
        if (ads.read("fillRate", fill)) {
            if (fill >= 0 && fill <= 1)
                a.fillRate = fill;
            else
                Log::errorf("{}: fillRate {} is not between 0 and 1; keeping {}", where, fill,
                            a.fillRate);
        }
        ads.read("seed", a.seed);
        ads.read("interstitialTest", a.interstitialTest);
        ads.read("interstitialProduction", a.interstitialProduction);
        ads.read("rewardedTest", a.rewardedTest);
        ads.read("rewardedProduction", a.rewardedProduction);
        ads.read("mediatorInterstitialTest", a.mediatorInterstitialTest);
        ads.read("mediatorInterstitialProduction", a.mediatorInterstitialProduction);
    }
    return s;
}

}  // namespace tb

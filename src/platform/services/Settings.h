#pragma once
// Configuration values kept out of the code: advert unit identifiers, the demonstration
// advert network's behaviour and the addresses the game visits. All optional, with defaults.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tb {

struct AdSettings {
    bool useTestIds = true;
    double latencySeconds = 1.0;
    double fillRate = 1.0;  // 0 to 1
    std::int64_t seed = 0;
    std::string interstitialTest = "demo-interstitial-test";
    std::string interstitialProduction;
    std::string rewardedTest = "demo-rewarded-test";
    std::string rewardedProduction;
    std::string mediatorInterstitialTest = "demo-mediator-interstitial-test";
    std::string mediatorInterstitialProduction;

    // The identifiers in use, by useTestIds.
    const std::string& interstitialId() const {
        return useTestIds ? interstitialTest : interstitialProduction;
    }
    const std::string& rewardedId() const { return useTestIds ? rewardedTest : rewardedProduction; }
    const std::string& mediatorInterstitialId() const {
        return useTestIds ? mediatorInterstitialTest : mediatorInterstitialProduction;
    }
};

struct Settings {
    AdSettings ads;
    std::string versionFileUrl;  // empty: no update check
    std::string storePage;
    std::string connectivityProbeUrl = "https://example.com/";  // a page kept up for exactly this
    std::string promotedAppPage;

    // A settings file is a few hundred bytes; anything past this is not one.
    static constexpr std::size_t kMaxFileBytes = 256 * 1024;

    // $XDG_CONFIG_HOME/tailorbird/settings.json, or ~/.config/tailorbird/settings.json;
    // empty when neither can be found.
    static std::filesystem::path defaultPath();
    // A missing file gives the defaults silently. A malformed one, one that is not a regular
    // file or one larger than kMaxFileBytes is reported and gives the defaults; unknown
    // members and wrong types are reported and skipped.
    static Settings load(const std::filesystem::path& file);
    // From text; source names it in log lines.
    static Settings parse(const std::string& text, const std::string& source = "settings");
};

}  // namespace tb

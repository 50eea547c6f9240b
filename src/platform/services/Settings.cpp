/*
 * Builds a Settings value from a JSON file and falls back to built-in defaults for what cannot be
 * used. load reads the file within a size cap and hands the text to parse, which starts from a
 * default Settings and overwrites the members it finds. A failure to open, read or parse gives up
 * the whole file, while a number out of range loses just that member. Problems go to the log and
 * the caller still gets a complete value.
 */
#include "platform/services/Settings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/net/JsonReader.h"

namespace fs = std::filesystem;

namespace tb {
namespace {

// Logs members outside the known list, which shows up a misspelled name that would otherwise leave
// a default in place unnoticed. The lists passed in are separate from the reads in parse, so a new
// setting has to be added to both.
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
    if (file.empty()) return Settings{};
    // Without blocking: a named pipe put where the file should be must not hold up the start.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Having no settings file is an ordinary case and stays silent; other errors, such as
        // missing permission, are logged.
        if (errno != ENOENT)
            Log::errorf("settings: cannot read {}: {}; using the built-in defaults", file.string(),
                        std::strerror(errno));
        return Settings{};
    }
    std::string text;
    std::string problem;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        problem = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        problem = "not a regular file";
    else if (st.st_size > static_cast<off_t>(kMaxFileBytes))
        problem =
            fmt::format("{} bytes, more than the {} a settings file may have", st.st_size, kMaxFileBytes);
    else {
        // One byte more than the cap, so a file that grew since fstat is caught as well.
        text.resize(kMaxFileBytes + 1);
        std::size_t got = 0;
        // A single read may return fewer bytes than asked for, so reading goes on until end of
        // file (0) or a full buffer. A call interrupted by a signal is simply repeated.
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
        // The cap is 262144 bytes and the buffer holds 262145. A file of exactly 262144 bytes
        // passes, while a completely filled buffer means there was at least one byte too many.
        if (problem.empty() && got > kMaxFileBytes)
            problem = fmt::format("more than the {} bytes a settings file may have", kMaxFileBytes);
    }
    ::close(fd);
    if (!problem.empty()) {
        Log::errorf("settings: cannot read {}: {}; using the built-in defaults", file.string(), problem);
        return Settings{};
    }
    return parse(text, file.string());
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
    // Without an "ads" object the block is skipped and s.ads keeps its defaults.
    if (r.read("ads", ads)) {
        const std::string where = source + ".ads";
        reportUnknown(ads, where,
                      {"useTestIds", "latencySeconds", "fillRate", "seed", "interstitialTest",
                       "interstitialProduction", "rewardedTest", "rewardedProduction",
                       "mediatorInterstitialTest", "mediatorInterstitialProduction"});
        AdSettings& a = s.ads;
        ads.read("useTestIds", a.useTestIds);
        // Read into a local first, so that a rejected number does not overwrite the default that
        // the log line reports as kept.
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
            // Written as a test for what is accepted, so NaN, which fails both comparisons, is
            // turned down too. A fillRate of 1.5 leaves the default 1.0 in place.
            if (fill >= 0 && fill <= 1)
                a.fillRate = fill;
            else
                Log::errorf("{}: fillRate {} is not between 0 and 1; keeping {}", where, fill, a.fillRate);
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

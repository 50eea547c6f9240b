/*
 * Decides which addresses may be opened and hands accepted ones to an external program. Both
 * openers pass through refuse, while openWebPage applies the narrower web test first, so a file:
 * address is turned down there. DesktopUrlOpener does not wait for the program it starts; it keeps
 * the process id in children_ until a later open or the destructor finds it finished.
 */
#include "platform/services/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

extern char** environ;

namespace tb {
namespace {

// Only s is folded to lower case, so prefix must already be lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool refuse(const std::string& url) {
    if (isOpenableUrl(url)) return false;
    Log::errorf("Refused to open \"{}\": only http, https and file addresses are opened", url);
    return true;
}

}  // namespace

bool isWebUrl(std::string_view url) {
    // Unsigned, because a signed char would make UTF-8 bytes above 0x7F negative and have them
    // rejected as control characters.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    for (std::string_view scheme : {"http://", "https://"})
        if (startsWithNoCase(url, scheme)) return url.size() > scheme.size();
    return false;
}

bool isOpenableUrl(std::string_view url) {
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return isWebUrl(url) || startsWithNoCase(url, "file:/");
}

bool openWebPage(IUrlOpener& opener, const std::string& url, std::string_view what) {
    if (!isWebUrl(url)) {
        Log::errorf("Refused to open {} \"{}\": only http and https pages are opened", what, url);
        return false;
    }
    return opener.open(url);
}

DesktopUrlOpener::DesktopUrlOpener(std::string program) : program_(std::move(program)) {}

DesktopUrlOpener::~DesktopUrlOpener() {
    // Openers still running are left to finish on their own; only finished ones are reaped.
    reapFinished();
}

void DesktopUrlOpener::reapFinished() {
    std::erase_if(children_, [this](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // 0 means still running, so the id is kept. An error result also drops the id, as there is
        // nothing left to wait for.
        if (r == 0) return false;
        if (r == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            Log::errorf("{} exited with status {}", program_, WEXITSTATUS(status));
        return true;
    });
}

bool DesktopUrlOpener::open(const std::string& url) {
    reapFinished();
    if (refuse(url)) return false;
    // The address is one argument whatever it holds: no shell ever sees it.
    std::vector<char*> argv{const_cast<char*>(program_.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so rc rather than errno goes to strerror.
    if (rc != 0) {
        Log::errorf("Could not open \"{}\": starting {} failed: {}", url, program_, std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    Log::infof("Opening {}", url);
    return true;
}

bool RecordingUrlOpener::open(const std::string& url) {
    if (refuse(url)) {
        refused.push_back(url);
        return false;
    }
    opened.push_back(url);
    return true;
}

}  // namespace tb

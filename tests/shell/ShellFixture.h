#pragma once
// A headless runtime with the services the shell reaches for: an in-memory preference store,
// a recording audio backend with one short clip per sound field, a recording URL opener, the
// app's version and settings. Network tests add an HTTP client of their choice.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/services/AppInfo.h"
#include "platform/services/Settings.h"
#include "platform/services/UrlOpener.h"
#include "platform/store/PreferenceStore.h"

namespace shelltest {

inline const std::vector<std::string>& soundFieldNames() {
    static const std::vector<std::string> names{
        "menuMusic", "inGame", "hit",      "btnClickSound", "btnClickSound2",  "backGround", "levelComplete",
        "menuStart", "jump",   "gameOver", "logoSound",     "playButtonSound", "enmeySound", "PickUp"};
    return names;
}

class ShellTest : public testing::Test {
  protected:
    ShellTest() {
        auto& s = rt.services();
        s.set<tb::PreferenceStore>(&prefs);
        s.set<tb::AudioBackend>(&audio);
        s.set<tb::ClipLibrary>(&clips);
        s.set<tb::IUrlOpener>(&opener);
        s.set<tb::AppInfo>(&appInfo);
        s.set<tb::Settings>(&settings);
        for (const auto& name : soundFieldNames())
            clips.add(tb::AudioClip::fromSamples(name, 8000, 1, std::vector<std::int16_t>(80, 100)));
    }

    void useHttp(tb::IHttpClient& http) { rt.services().set<tb::IHttpClient>(&http); }

    // Runs frames until done() holds. Network answers come from real sockets, so this also
    // gives the worker thread the processor; the limit only guards against a hung test.
    bool runUntil(const std::function<bool()>& done, double realLimitSeconds = 20.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realLimitSeconds);
        while (std::chrono::steady_clock::now() < end) {
            rt.step(1.0 / 60.0);
            if (done()) return true;
            std::this_thread::yield();
        }
        return false;
    }

    tb::LogCapture log;
    tb::Runtime rt;
    tb::PreferenceStore prefs = tb::PreferenceStore::inMemory();
    tb::RecordingAudioBackend audio;
    tb::ClipLibrary clips;
    tb::RecordingUrlOpener opener;
    tb::AppInfo appInfo;
    tb::Settings settings;
};

// Loopback requests must not go through a proxy the environment names.
inline void bypassProxies() {
    setenv("no_proxy", "127.0.0.1,localhost", 1);
}

}  // namespace shelltest

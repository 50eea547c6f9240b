/*
 * Checks the connectivity probe by itself: a component owns it, a request goes out, and a callback
 * receives yes or no. The fixture keeps that answer in an optional, so "not answered yet" stays
 * distinct from "not reachable". Time matters in two ways, since the server delays replies in real
 * seconds while the runtime advances game time.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/net/CurlHttpClient.h"
#include "shell/Connectivity.h"
#include "shell/ShellFixture.h"
#include "support/LoopbackHttpServer.h"

namespace {

using tb::test::LoopbackHttpServer;
using tb::test::LoopbackRoute;

// Has no behaviour of its own; it gives the probe a component whose lifetime a test can end.
struct ProbeOwner : tb::Behaviour {};

class ConnectivityTest : public shelltest::ShellTest {
  protected:
    ConnectivityTest() {
        shelltest::bypassProxies();
        useHttp(http);
        owner = &rt.createObject("Owner").addComponent<ProbeOwner>();
    }
    void probe(const std::string& url) {
        // Without the reset, waitAnswer would return at once with the answer of the previous
        // probe.
        answer.reset();
        shell::startConnectivityProbe(*owner, url, [this](bool reached) { answer = reached; });
    }
    bool waitAnswer() {
        return runUntil([this] { return answer.has_value(); });
    }

    LoopbackHttpServer server;
    tb::CurlHttpClient http{rt.mainThread()};
    ProbeOwner* owner = nullptr;
    std::optional<bool> answer;
};

TEST_F(ConnectivityTest, OnlyAFinishedRequestWithoutErrorCountsAsReachable) {
    server.setRoute("/probe", {200, "<html>hello</html>"});
    server.setRoute("/gone", {404, "gone"});
    server.setRoute("/moved", {302, "", 0.0, "text/plain", false, "/probe"});  // the probe follows none
    const std::pair<std::string, bool> cases[] = {
        {server.url("/probe"), true},
        {server.url("/gone"), false},
        {server.url("/moved"), false},
        {"http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/", false},
        {"", false},
    };
    for (const auto& [url, reachable] : cases) {
        probe(url);
        ASSERT_TRUE(waitAnswer()) << url;
        EXPECT_EQ(*answer, reachable) << url;
    }
    // Four of the five cases fail, and each failure writes its own line, the empty address
    // included.
    EXPECT_EQ(log.count("connectivity probe: not reachable"), 4);
    // The closed port and the empty address never reach this server. A followed redirect would
    // show up as a second /probe, and its 200 would turn the answer to yes.
    EXPECT_EQ(server.requestedPaths(), (std::vector<std::string>{"/probe", "/gone", "/moved"}));
}

TEST_F(ConnectivityTest, ASlowProbeAnswersOnlyWhenItsRequestEnds) {
    server.setRoute("/slow", {200, "late", 1.0});
    probe(server.url("/slow"));
    rt.advance(3.5);  // game time runs far ahead of the real second the server waits
    EXPECT_FALSE(answer.has_value());
    ASSERT_TRUE(waitAnswer());
    EXPECT_TRUE(*answer);
}

TEST_F(ConnectivityTest, AProbeWhoseOwnerIsGoneNeverCallsBack) {
    server.setRoute("/slow", {200, "late", 0.3});
    bool goneOwnerCalled = false;
    shell::startConnectivityProbe(*owner, server.url("/slow"), [&](bool) { goneOwnerCalled = true; });
    rt.destroy(&owner->gameObject());
    rt.step(1.0 / 60.0);
    // Destroying the owner ends the probe's routine as well, although the server has not replied
    // yet.
    EXPECT_EQ(rt.routineCount(), 0u);
    // A second probe, started later on the same slow page, answers after the first one's reply.
    owner = &rt.createObject("Owner2").addComponent<ProbeOwner>();
    probe(server.url("/slow"));
    ASSERT_TRUE(waitAnswer());
    EXPECT_FALSE(goneOwnerCalled);
}

TEST_F(ConnectivityTest, WithoutAnHttpClientTheAnswerIsNoAtOnce) {
    rt.services().set<tb::IHttpClient>(nullptr);
    probe("http://example.invalid/");
    // No frame is run in between: the callback comes from inside the start call itself, so callers
    // must be ready for that.
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(*answer);
    EXPECT_TRUE(log.contains("no HTTP client"));
}

TEST_F(ConnectivityTest, TheProbeAddressComesFromTheSettings) {
    settings.connectivityProbeUrl = "https://probe.example.org/";
    EXPECT_EQ(shell::connectivityProbeUrl(rt), "https://probe.example.org/");
    rt.services().set<tb::Settings>(nullptr);
    EXPECT_EQ(shell::connectivityProbeUrl(rt), "");
}

}  // namespace

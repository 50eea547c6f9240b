/*
 * Follows the network flag of the editor's controller from the probe it launches at its start to
 * the notice that depends on it. The probe address must be in the settings before the controller
 * starts, and the replies come from a loopback server through a real HTTP client.
 */
#include <gtest/gtest.h>

#include <string>

#include "editor/CanvasController.h"
#include "platform/net/CurlHttpClient.h"
#include "shell/Connectivity.h"
#include "shell/ShellFixture.h"
#include "support/LoopbackHttpServer.h"

namespace {

using tb::test::LoopbackHttpServer;

// The probe as the editor runs it: CanvasController starts one when it starts, and IsNet follows.
class EditorConnectivityTest : public shelltest::ShellTest {
  protected:
    EditorConnectivityTest() {
        shelltest::bypassProxies();
        useHttp(http);
        shell::installConnectivityCheck(rt);
    }

    CanvasController& startEditor(const std::string& probeUrl) {
        settings.connectivityProbeUrl = probeUrl;
        tb::Runtime::BuildScope scope(rt);
        auto& panel = rt.createObject("NetPanel");
        auto& cc = rt.createObject("CanvasController").addComponent<CanvasController>();
        cc.NetPanel = &panel;
        return cc;
    }

    LoopbackHttpServer server;
    tb::CurlHttpClient http{rt.mainThread()};
};

TEST_F(EditorConnectivityTest, AnAnsweringPageSetsTheFlag) {
    server.setRoute("/probe", {200, "ok"});
    auto& cc = startEditor(server.url("/probe"));
    // No frame has run since the controller was built, so the flag still has its initial value.
    EXPECT_FALSE(cc.IsNet);
    ASSERT_TRUE(runUntil([&] { return cc.IsNet; }));
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(EditorConnectivityTest, AFailedProbeLeavesTheFlagDown) {
    auto& cc = startEditor("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/");
    ASSERT_TRUE(runUntil([&] { return log.contains("connectivity probe: not reachable"); }));
    EXPECT_FALSE(cc.IsNet);
}

TEST_F(EditorConnectivityTest, ASlowProbeLeavesTheNoticeUntilARecheckAfterItsAnswer) {
    server.setRoute("/probe", {200, "late", 1.0});
    auto& cc = startEditor(server.url("/probe"));
    // The server holds its reply for a real second, while these 3.5 seconds of game time pass much
    // faster.
    rt.advance(3.5);
    EXPECT_FALSE(cc.IsNet) << "readers at 3 s still see no network";
    cc.NetPanel->setActive(true);
    cc.NetPanelActive();  // flag still down: two more probes, the notice stays
    EXPECT_TRUE(cc.NetPanel->activeSelf());
    // One probe from the start and two from the recheck make three requests. The flag is up by
    // then, so the next call hides the notice.
    ASSERT_TRUE(runUntil([&] { return cc.IsNet && server.requestCount() == 3; }));
    cc.NetPanelActive();
    EXPECT_FALSE(cc.NetPanel->activeSelf());
}

}  // namespace

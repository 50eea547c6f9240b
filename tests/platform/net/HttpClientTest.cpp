/*
 * Runs the libcurl client against a real HTTP server on the loopback interface, covering success,
 * error statuses, timeouts, size caps, redirects, cancelling and shutdown. Results cross from the
 * transfer side to the test through a main-thread queue, so a request changes state only while
 * that queue is drained, apart from an empty address or a cancel, which end it at once. The tests
 * therefore start a request, pump the queue until it is done and only then look at the outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/net/CurlHttpClient.h"
#include "support/LoopbackHttpServer.h"

using namespace tb;
using tb::test::LoopbackHttpServer;
using tb::test::LoopbackRoute;

namespace {

class CurlHttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A proxy in the environment must not swallow loopback requests.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        // A fatal failure here makes the framework skip the test body, so no test goes on to
        // contact a server that never started.
        ASSERT_TRUE(server.started());
    }

    // Drains the queue like the frame loop until the request is done; the limit is
    // generous because it guards a real socket, not game timing.
    bool waitDone(const HttpRequest& r, double limitSeconds = 30.0) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        while (std::chrono::steady_clock::now() < end) {
            queue.drain();
            if (r.isDone()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // The order matters: members are destroyed in reverse, so the client goes first, while the
    // queue it posts to and the server it talks to still exist.
    LoopbackHttpServer server;
    MainThreadQueue queue;
    CurlHttpClient client{queue};
};

}  // namespace

TEST_F(CurlHttpClientTest, SuccessArrivesOnTheMainThreadThroughTheQueue) {
    server.setRoute("/version.json", {200, R"({"id": 3})"});
    auto mainThread = std::this_thread::get_id();
    // A default thread id matches no running thread, so the comparison below also fails if the
    // callback never ran.
    std::thread::id calledOn;
    int calls = 0;
    auto r = client.get(server.url("/version.json"));
    r->onDone([&](const HttpRequest& done) {
        calledOn = std::this_thread::get_id();
        ++calls;
        EXPECT_EQ(done.text(), R"({"id": 3})");
    });
    EXPECT_FALSE(r->isDone());  // nothing changes until the queue is drained
    ASSERT_TRUE(waitDone(*r));
    EXPECT_TRUE(r->ok());
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, mainThread);
    // A callback added after the end runs at once.
    r->onDone([&](const HttpRequest&) { ++calls; });
    EXPECT_EQ(calls, 2);
}

TEST_F(CurlHttpClientTest, ErrorStatusIsAFailureButKeepsTheBody) {
    // No route is set for this path, so the server's own 404 answer and its body are what come
    // back.
    auto r = client.get(server.url("/missing"));
    ASSERT_TRUE(waitDone(*r));
    EXPECT_FALSE(r->ok());
    EXPECT_EQ(r->status(), 404);
    EXPECT_EQ(r->error(), "HTTP 404");
    EXPECT_EQ(r->text(), "not found");
}

TEST_F(CurlHttpClientTest, SlowServerTimesOut) {
    // The answer is held back for 20 seconds while the request allows 0.3, so the timeout has to
    // end it long before the body could arrive.
    server.setRoute("/slow", {200, "late", 20.0});
    auto r = client.get(server.url("/slow"), {.timeoutSeconds = 0.3});
    ASSERT_TRUE(waitDone(*r));
    EXPECT_FALSE(r->ok());
    EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
}

TEST_F(CurlHttpClientTest, ClosedPortIsRefused) {
    auto r = client.get("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/");
    ASSERT_TRUE(waitDone(*r));
    EXPECT_FALSE(r->ok());
    // No response was received, so there is no HTTP status and only the error text tells what
    // happened.
    EXPECT_EQ(r->status(), 0);
    EXPECT_FALSE(r->error().empty());
}

TEST_F(CurlHttpClientTest, BodyOverTheCapIsRefusedWithOrWithoutALength) {
    // With a length libcurl refuses up front; without one the write callback cuts it off.
    for (bool omitLength : {false, true}) {
        // 3 MiB is over the cap that applies when the caller gives no options.
        LoopbackRoute huge{200, std::string(3 * 1024 * 1024, 'x')};
        huge.omitLength = omitLength;
        server.setRoute("/huge", huge);
        auto r = client.get(server.url("/huge"));
        ASSERT_TRUE(waitDone(*r));
        EXPECT_FALSE(r->ok());
        EXPECT_EQ(r->error(), "response too large") << "omitLength " << omitLength;
        // Without a length, part of the body may have arrived before the cut; none of it may be
        // handed out.
        EXPECT_TRUE(r->text().empty());
    }
    // Exactly at the cap is fine.
    server.setRoute("/fits", {200, std::string(1000, 'y')});
    auto r = client.get(server.url("/fits"), {.maxBytes = 1000});
    ASSERT_TRUE(waitDone(*r));
    EXPECT_TRUE(r->ok()) << r->error();
    EXPECT_EQ(r->text().size(), 1000u);
}

TEST_F(CurlHttpClientTest, RedirectsAreFollowedOnlyToTheSameHostAndScheme) {
    LoopbackHttpServer elsewhere;
    ASSERT_TRUE(elsewhere.started());
    elsewhere.setRoute("/b", {200, "elsewhere"});
    // Same address but another port, which counts as another host for redirects.
    const std::string otherPort = elsewhere.url("/b");
    // The name localhost reaches the same server on the same port, but it is spelled differently
    // from 127.0.0.1. The comparison is on the text of the host, not on where it leads.
    const std::string otherHost = "http://localhost:" + std::to_string(server.port()) + "/b";
    server.setRoute("/b", {200, "here"});
    server.setRoute("/same", {302, "", 0.0, "text/plain", false, "/b"});
    server.setRoute("/port", {302, "", 0.0, "text/plain", false, otherPort});
    server.setRoute("/host", {301, "", 0.0, "text/plain", false, otherHost});
    server.setRoute("/file", {302, "", 0.0, "text/plain", false, "file:///etc/passwd"});
    server.setRoute("/loop", {307, "", 0.0, "text/plain", false, "/loop"});

    auto same = client.get(server.url("/same"));
    ASSERT_TRUE(waitDone(*same));
    EXPECT_TRUE(same->ok()) << same->error();
    EXPECT_EQ(same->text(), "here");

    HttpOptions probe;
    // With no redirects allowed, even the same-host one that succeeded above must end as a
    // failure.
    probe.maxRedirects = 0;
    struct Case {
        std::string path;
        HttpOptions options;
        std::string error;
    };
    const Case refused[] = {{"/port", {}, "another host"},
                            {"/host", {}, "another host"},
                            {"/file", {}, "another host"},
                            {"/loop", {}, "too many redirects"},
                            {"/same", probe, "not followed"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        auto r = client.get(server.url(c.path), c.options);
        ASSERT_TRUE(waitDone(*r));
        EXPECT_FALSE(r->ok());
        EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
        EXPECT_EQ(r->text(), "");
    }
    // The error alone would not prove that nothing was sent; the other server must not have seen a
    // request at all.
    EXPECT_EQ(elsewhere.requestCount(), 0);
    const auto paths = server.requestedPaths();
    // A followed /host redirect would have landed on this server's /b as well and raised the count
    // to 2.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/b"), 1) << "only the same-host redirect went on";
    // The first request plus five followed redirects; the sixth redirect answer is refused.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/loop"), 6);

    // Scheme and host compare without regard to case, and a missing port equals the scheme's
    // default, here 443.
    EXPECT_TRUE(sameOrigin("https://a.test/x", "HTTPS://A.test:443/y"));
    EXPECT_FALSE(sameOrigin("http://a.test/x", "https://a.test/x"));
    EXPECT_FALSE(sameOrigin("http://a.test/x", "http://b.test/x"));
    EXPECT_FALSE(sameOrigin("http://a.test/x", "http://a.test:8080/x"));
    EXPECT_FALSE(sameOrigin("http://a.test/x", "not an address"));
}

TEST_F(CurlHttpClientTest, EmptyAddressAndForeignSchemesFail) {
    LogCapture cap;
    auto empty = client.get("");
    EXPECT_TRUE(empty->isDone());  // at once, no request made
    EXPECT_FALSE(empty->ok());
    EXPECT_TRUE(cap.containsError("empty address"));

    auto file = client.get("file:///etc/passwd");
    ASSERT_TRUE(waitDone(*file));
    EXPECT_FALSE(file->ok());
    EXPECT_TRUE(file->text().empty());
    // Neither the empty address nor the file scheme may turn into a request to the server.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(CurlHttpClientTest, CancelStopsARequestAndItsCallbacks) {
    server.setRoute("/slow", {200, "late", 20.0});
    server.setRoute("/fast", {200, "soon"});
    auto slow = client.get(server.url("/slow"));
    bool called = false;
    slow->onDone([&](const HttpRequest&) { called = true; });
    // The fast one overtakes the slow one: one blocked request does not hold up the rest.
    auto fast = client.get(server.url("/fast"));
    ASSERT_TRUE(waitDone(*fast));
    EXPECT_TRUE(fast->ok());
    EXPECT_FALSE(slow->isDone());

    slow->cancel();
    EXPECT_TRUE(slow->isDone());
    EXPECT_EQ(slow->error(), "cancelled");
    // Anything already queued for the cancelled request gets its chance to run here, so the check
    // below covers late deliveries too.
    queue.drain();
    EXPECT_FALSE(called);
}

TEST(CurlHttpClientShutdown, DestructorStopsTheWorkerAndReportsUnfinishedRequests) {
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    LoopbackHttpServer server;
    server.setRoute("/slow", {200, "late", 20.0});
    // The queue and the request handle are declared outside the inner block so that both outlive
    // the client.
    MainThreadQueue queue;
    std::shared_ptr<HttpRequest> r;
    {
        CurlHttpClient client(queue);
        r = client.get(server.url("/slow"));
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Waits until the server has seen the request, so the client is destroyed with a transfer
        // in progress and not before it began.
        while (server.requestCount() == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The destructor leaves the final result in the queue, and this drain delivers it after the
    // client is gone.
    queue.drain();
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "HTTP client stopped");
    r->cancel();  // harmless after the client is gone
}

/*
 * Checks that a scripted HTTP client hands out its canned results only when the main-thread queue
 * is drained, so callers meet the same asynchronous order as with real traffic.
 */
#include <gtest/gtest.h>

#include "platform/core/MainThreadQueue.h"
#include "platform/net/FakeHttpClient.h"

using namespace tb;

TEST(FakeHttpClient, ScriptedResultsArriveOnTheNextDrain) {
    MainThreadQueue queue;
    FakeHttpClient http(queue);
    http.setResponse("http://v.test/ok", 200, "body");
    http.setResponse("http://v.test/gone", 404, "nope");
    http.setError("http://v.test/down", "Connection refused");

    auto ok = http.get("http://v.test/ok");
    auto gone = http.get("http://v.test/gone");
    auto down = http.get("http://v.test/down");
    auto unknown = http.get("http://v.test/unknown");
    // Four body bytes against a cap of 2: the address that succeeds above fails here.
    auto big = http.get("http://v.test/ok", {.maxBytes = 2});
    EXPECT_FALSE(ok->isDone());
    queue.drain();

    EXPECT_TRUE(ok->ok());
    EXPECT_EQ(ok->text(), "body");
    EXPECT_EQ(gone->error(), "HTTP 404");
    EXPECT_EQ(down->error(), "Connection refused");
    EXPECT_FALSE(unknown->ok());
    EXPECT_EQ(big->error(), "response too large");
    // Both the plain and the capped request count, whatever their outcome.
    EXPECT_EQ(http.requestCount("http://v.test/ok"), 2);
}

TEST(FakeHttpClient, HeldRequestsWaitForRelease) {
    MainThreadQueue queue;
    FakeHttpClient http(queue);
    http.setResponse("http://probe.test/", 200, "");
    http.hold("http://probe.test/");
    int done = 0;
    auto a = http.get("http://probe.test/");
    a->onDone([&](const HttpRequest&) { ++done; });
    // A drain alone must not finish a held request; the answer is checked for only after release
    // and another drain.
    queue.drain();
    EXPECT_FALSE(a->isDone());

    http.release("http://probe.test/");
    queue.drain();
    EXPECT_TRUE(a->ok());
    EXPECT_EQ(done, 1);
}

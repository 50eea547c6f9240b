/*
 * Checks that log captures nest and that a MainThreadQueue holds posted work until someone drains
 * it. Ending the inner capture hands logging back to the outer one, which never sees the inner
 * lines.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"

using namespace tb;

TEST(Log, CaptureSeesLevelsAndRestoresPreviousSink) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::info("hello");
        Log::errorf("bad {}", 42);
        EXPECT_TRUE(inner.contains("hello"));
        EXPECT_TRUE(inner.containsError("bad 42"));
        EXPECT_EQ(inner.errorCount(), 1);
    }
    Log::info("after");
    EXPECT_TRUE(outer.contains("after"));
    EXPECT_FALSE(outer.contains("hello"));
}

TEST(MainThreadQueue, RunsWorkPostedFromOtherThreadsInOrderOnDrain) {
    MainThreadQueue q;
    std::vector<int> seen;
    std::thread t([&] {
        for (int i = 0; i < 3; ++i) q.post([&seen, i] { seen.push_back(i); });
    });
    // Joining first means all three posts are finished. The tasks then run inside drain on this
    // thread, so seen needs no lock.
    t.join();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(q.drain(), 3);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(q.empty());
}

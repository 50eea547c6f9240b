/*
 * Checks that a folder can be locked by one holder at a time, both within a process and between
 * processes. Ownership follows the lock object: it passes on with a move and ends with the
 * destructor or the death of the process. Child processes are needed for the last two tests, and a
 * pipe tells the parent when the child holds the lock.
 */
#include "platform/store/InstanceLock.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/store/ForkHelpers.h"
#include "platform/store/TempFolder.h"

namespace tb {
namespace {

using test::TempFolder;

TEST(InstanceLock, OneHolderPerFolderInThisProcess) {
    TempFolder a, b;
    auto first = InstanceLock::acquire(a.path());
    ASSERT_TRUE(first);
    {
        LogCapture cap;
        EXPECT_FALSE(InstanceLock::acquire(a.path()));
        EXPECT_TRUE(cap.containsError("is in use"));
        EXPECT_TRUE(cap.containsError(a.path().string()));
    }
    EXPECT_TRUE(InstanceLock::acquire(b.path()));  // another folder is free

    InstanceLock moved = std::move(*first);
    // Destroys the moved-from object while moved still owns the folder, so the next acquire has to
    // fail.
    first.reset();  // the moved-from lock releases nothing
    LogCapture quiet;
    EXPECT_FALSE(InstanceLock::acquire(a.path()));
    { InstanceLock gone = std::move(moved); }
    EXPECT_TRUE(InstanceLock::acquire(a.path()));
}

TEST(InstanceLock, ChildCannotTakeTheParentsFolder) {
    TempFolder tmp;
    auto held = InstanceLock::acquire(tmp.path());
    ASSERT_TRUE(held);
    LogCapture quiet;
    // The child reports a refusal as 7, which cannot be confused with success or with the -1 that
    // runInChild returns for an abnormal end.
    EXPECT_EQ(test::runInChild([&] { return InstanceLock::acquire(tmp.path()) ? 0 : 7; }), 7);
    held.reset();
    EXPECT_EQ(test::runInChild([&] { return InstanceLock::acquire(tmp.path()) ? 0 : 7; }), 0);
}

TEST(InstanceLock, KilledHolderReleasesTheFolder) {
    TempFolder tmp;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(ready[0]);
        auto lock = InstanceLock::acquire(tmp.path());
        if (!lock) ::_exit(1);
        if (::write(ready[1], "r", 1) != 1) ::_exit(1);
        // The child sleeps until it is killed, so no destructor runs and only the end of the
        // process can free the folder.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    // Without this wait the parent could try the folder before the child has locked it. If the
    // child exits early, its end of the pipe closes and the wait returns false at once.
    bool childReady = test::waitForByte(ready[0]);
    ::close(ready[0]);
    if (!childReady) {
        test::killAndReap(pid);
        FAIL() << "the child never took the lock";
    }
    {
        LogCapture cap;
        EXPECT_FALSE(InstanceLock::acquire(tmp.path()));
        EXPECT_TRUE(cap.containsError("is in use"));
    }
    // Reaping waits until the child is really gone, so its lock is released before the next
    // acquire.
    test::killAndReap(pid);
    EXPECT_TRUE(InstanceLock::acquire(tmp.path()));
}

}  // namespace
}  // namespace tb

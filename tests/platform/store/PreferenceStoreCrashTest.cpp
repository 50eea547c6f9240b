// A game killed in the middle of writing keeps every frame's preference writes all or nothing.
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/store/ForkHelpers.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/TempFolder.h"

namespace tb {
namespace {

// Many keys per frame give a kill more chances to land between two writes of the same frame.
constexpr int kKeysPerFrame = 50;

std::string key(int i) {
    return fmt::format("a{}", i);
}

// The child: frame after frame, set every key to the frame number and flush, until killed.
[[noreturn]] void writeBursts(const std::filesystem::path& file, int readyFd) {
    PreferenceStore store = PreferenceStore::open(file);
    // Continues from the last frame on disk, so numbers keep rising from one killed child to the
    // next.
    int frame = store.getInt("frame");
    for (bool first = true;; first = false) {
        ++frame;
        for (int i = 0; i < kKeysPerFrame; ++i) store.setInt(key(i), frame);
        store.setString("s", std::to_string(frame));
        // Deletions have to be as atomic as writes: frame 6 leaves no "odd" key, while frame 7
        // stores 7 in it.
        if (frame % 3 == 0)
            store.deleteKey("odd");
        else
            store.setInt("odd", frame);
        store.setInt("frame", frame);
        if (!store.flush()) ::_exit(3);
        // Reports only after the first flush has succeeded, so the parent knows that at least one
        // new frame is stored before it kills.
        if (first && ::write(readyFd, "r", 1) != 1) ::_exit(4);
    }
}

TEST(PreferenceStoreCrash, KilledWriterLeavesWholeFrames) {
    test::TempFolder tmp;
    const auto file = tmp / "prefs.db";
    const unsigned seed = std::random_device{}();
    // A failure message then includes the seed, from which the same sequence of delays can be
    // produced again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 15000);

    int lastFrame = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool started = test::killMidway([&](int readyFd) { writeBursts(file, readyFd); },
                                              std::chrono::microseconds(delayUs(rng)));
        ASSERT_TRUE(started) << "the writer never finished its first frame";

        LogCapture cap;
        PreferenceStore store = PreferenceStore::open(file);
        // Opening the store after a kill must be routine, with no error logged.
        EXPECT_EQ(cap.errorCount(), 0);
        const int frame = store.getInt("frame");
        // Strictly greater, because each child flushes at least one frame before it is killed: if
        // the last round ended at 40, this one must show 41 or more.
        EXPECT_GT(frame, lastFrame) << "a flushed frame was lost";
        // Every key must carry the same number as "frame"; a single older or newer value would
        // mean that a frame was stored in part.
        for (int i = 0; i < kKeysPerFrame; ++i) ASSERT_EQ(store.getInt(key(i)), frame) << key(i);
        EXPECT_EQ(store.getString("s"), std::to_string(frame));
        EXPECT_EQ(store.hasKey("odd"), frame % 3 != 0);
        if (frame % 3 != 0) {
            EXPECT_EQ(store.getInt("odd"), frame);
        }
        lastFrame = frame;
    }
}

}  // namespace
}  // namespace tb

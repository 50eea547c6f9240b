/*
 * Checks that pictures written in the background appear under their final name only when complete,
 * and that failures leave nothing behind. A write is handed to a worker, which builds the file
 * under a temporary name and renames it; the result then waits in the main thread queue until the
 * test drains it. The queue is declared before the writer in each test, so it outlives the writer
 * that posts to it. Each test works in its own temporary folder and lists it afterwards to find
 * leftovers.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/render/Png.h"
#include "platform/render/PngFileWriter.h"
#include "platform/render/PngTestUtil.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class PngFileWriterTest : public testing::Test {
  protected:
    void SetUp() override {
        char dirTemplate[] = "/tmp/tb_png_writer_XXXXXX";
        ASSERT_NE(mkdtemp(dirTemplate), nullptr);
        dir = dirTemplate;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Returns bare file names in whatever order the system lists them, so callers compare only
    // folders with at most one entry.
    std::vector<fs::path> entries() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        return out;
    }

    // Drains the queue until done is set; a generous limit guards a stuck worker.
    bool drainUntil(tb::MainThreadQueue& queue, const bool& done) {
        const auto limit = std::chrono::steady_clock::now() + 60s;
        while (!done && std::chrono::steady_clock::now() < limit) queue.drain();
        // False means the limit passed first. The flag is taken by reference, because the callback
        // that drain() runs changes it in the caller.
        return done;
    }

    fs::path dir;
};

std::vector<std::uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(PngFileWriterTest, PollingReaderSeesNoFileOrACompletePicture) {
    // A large picture keeps the worker busy for longer, which gives the polling loop more chances
    // to catch a half-written file.
    const tb::Image capture = tbtest::patternImage(1280, 720);
    const fs::path target = dir / "Girl1.png";
    tb::MainThreadQueue queue;
    bool done = false, ok = false;
    int absent = 0, complete = 0;
    {
        tb::PngFileWriter writer(queue);
        writer.write(capture, target, [&](const fs::path& p, bool result) {
            EXPECT_EQ(p, target);
            ok = result;
            done = true;
        });
        const auto limit = std::chrono::steady_clock::now() + 60s;
        while (!done && std::chrono::steady_clock::now() < limit) {
            if (fs::exists(target)) {
                const auto bytes = readAll(target);
                const auto seen = tb::decodePng(bytes);
                ASSERT_TRUE(seen) << "saw a partial file of " << bytes.size() << " bytes";
                EXPECT_EQ(seen->width(), 1280);
                ++complete;
            } else {
                // How often the file is absent or complete depends on timing, so both counts are
                // only recorded as properties and not checked.
                ++absent;
            }
            queue.drain();
        }
    }
    ASSERT_TRUE(done);
    EXPECT_TRUE(ok);
    const auto final = tb::loadPng(target);
    ASSERT_TRUE(final);
    EXPECT_EQ(*final, capture);
    EXPECT_EQ(entries(), std::vector<fs::path>{"Girl1.png"});  // no temporary left over
    RecordProperty("polls_absent", absent);
    RecordProperty("polls_complete", complete);
}

TEST_F(PngFileWriterTest, MissingFolderFailsWithALogLineAndLeavesNothing) {
    tb::LogCapture cap;
    tb::MainThreadQueue queue;
    tb::PngFileWriter writer(queue);
    // ok starts as true, so the later false can only have come from the callback.
    bool done = false, ok = true;
    const fs::path target = dir / "no" / "such" / "Boy1.png";
    writer.write(tbtest::patternImage(8, 8), target, [&](const fs::path&, bool result) {
        ok = result;
        done = true;
    });
    ASSERT_TRUE(drainUntil(queue, done));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(cap.containsError("Boy1.png"));
    // The writer does not create missing parent folders, not even the first of them.
    EXPECT_FALSE(fs::exists(dir / "no"));
    EXPECT_TRUE(entries().empty());
}

TEST_F(PngFileWriterTest, FailedRenameRemovesTheTemporary) {
    // The target name is taken by a folder, so only the final rename fails.
    fs::create_directory(dir / "taken.png");
    tb::LogCapture cap;
    tb::MainThreadQueue queue;
    tb::PngFileWriter writer(queue);
    bool done = false, ok = true;
    writer.write(tbtest::patternImage(8, 8), dir / "taken.png", [&](const fs::path&, bool r) {
        ok = r;
        done = true;
    });
    ASSERT_TRUE(drainUntil(queue, done));
    EXPECT_FALSE(ok);
    // One failed write gives one error line, not one for each stage.
    EXPECT_EQ(cap.errorCount(), 1);
    EXPECT_EQ(entries(), std::vector<fs::path>{"taken.png"});
    EXPECT_TRUE(fs::is_directory(dir / "taken.png"));
}

TEST_F(PngFileWriterTest, CompletionsArriveInOrderOnlyWhenDrainedAndQueuedWritesFinish) {
    tb::MainThreadQueue queue;
    std::vector<std::string> order;
    {
        tb::PngFileWriter writer(queue);
        // The widths 16, 17 and 18 tell the files apart, so a mixed-up image would show when they
        // are loaded.
        for (int i = 0; i < 3; ++i)
            writer.write(tbtest::patternImage(16 + i, 16), dir / ("p" + std::to_string(i) + ".png"),
                         [&](const fs::path& p, bool ok) {
                             EXPECT_TRUE(ok);
                             order.push_back(p.filename().string());
                         });
        // Having no callback, this write adds nothing to the order; only its file shows that it
        // finished.
        writer.write(tbtest::patternImage(4, 4), dir / "no-callback.png");
    }                            // the destructor finishes every queued write
    EXPECT_TRUE(order.empty());  // nothing runs off the main thread
    // A single drain delivers all three results, in the order the writes were queued.
    queue.drain();
    EXPECT_EQ(order, (std::vector<std::string>{"p0.png", "p1.png", "p2.png"}));
    for (int i = 0; i < 3; ++i) {
        const auto img = tb::loadPng(dir / ("p" + std::to_string(i) + ".png"));
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width(), 16 + i);
    }
    EXPECT_TRUE(fs::exists(dir / "no-callback.png"));
}

TEST_F(PngFileWriterTest, EmptyImageIsAFailedWriteWithNoFile) {
    tb::LogCapture cap;
    // savePng() writes directly on this thread, so there is no queue to drain before looking at
    // the folder.
    EXPECT_FALSE(tb::savePng(tb::Image{}, dir / "empty.png"));
    EXPECT_TRUE(cap.containsError("empty.png"));
    EXPECT_TRUE(entries().empty());
}

}  // namespace

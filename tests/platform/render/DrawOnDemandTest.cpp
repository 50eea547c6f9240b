/*
 * Checks that a headless renderer draws a frame only when someone reads one and something visible
 * has changed, then covers screenshots and the sprite cache on the same fixture. Reads through
 * px() or readScreen() pull a frame, and drawCount() tells whether that read had to draw or reused
 * the last one. Captures take a longer path: the request waits for the end of a frame, a worker
 * writes the file, and the callback runs when the main thread queue is drained. Tests that touch
 * files use a temporary folder made and removed around each of them.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Png.h"
#include "platform/render/PngFileWriter.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/SpriteLibrary.h"

using namespace tb;
using namespace tbtest;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

TEST_F(RenderTest, HeadlessDrawsOnlyWhenAFrameIsReadAndSomethingChanged) {
    auto& sr = addSprite("s", solidSprite(20, 20, rgb(255, 0, 0)));
    rt.advance(600);  // ten minutes of frames, nobody looks
    EXPECT_EQ(renderer.drawCount(), 0u);
    // This read draws the first frame. The two reads after it find nothing changed and reuse that
    // frame, so the count stops at 1.
    EXPECT_EQ(px(100, 50), rgb(255, 0, 0));
    EXPECT_EQ(px(0, 0), kBackground);
    renderer.readScreen();
    EXPECT_EQ(renderer.drawCount(), 1u);
    rt.advance(1);
    px(1, 1);
    EXPECT_EQ(renderer.drawCount(), 1u);

    // Each kind of visible change causes exactly one more frame.
    sr.setColor({0, 1, 0, 1});
    // The first read draws the new colour and the second reuses that frame, so the pair adds one.
    px(1, 1);
    px(1, 1);
    EXPECT_EQ(renderer.drawCount(), 2u);
    // apply() counts as a change even though no texel was set since the last frame.
    sr.sprite()->texture()->apply();
    px(1, 1);
    EXPECT_EQ(renderer.drawCount(), 3u);
    // The callback draws nothing, yet adding it and later removing it each cost one frame: the
    // renderer can't know in advance what a callback would draw.
    const int id = renderer.addDrawCallback({}, [](DrawContext&) {});
    px(1, 1);
    EXPECT_EQ(renderer.drawCount(), 4u);
    renderer.removeDrawCallback(id);
    px(1, 1);
    EXPECT_EQ(renderer.drawCount(), 5u);
    sr.setColor({0, 1, 0, 1});  // the same colour: nothing to redraw
    px(1, 1);
    EXPECT_EQ(renderer.drawCount(), 5u);
}

TEST_F(RenderTest, OnlyThePicturesAFrameDrewWakeItsRenderer) {
    auto& sr = addSprite("s", solidSprite(20, 20, rgb(255, 0, 0)));
    // A picture still loading: clear texels for now.
    auto later = Texture::fromImage(Image(20, 20, {0, 0, 0, 0}));
    // At 10 pixels per unit, x = 2 puts the centre at 100 + 2 * 10 = 120, which is the pixel read
    // once the texels arrive.
    auto& pending = addSprite("pending", Sprite::create(later, {0, 0, 20, 20}, {0.5f, 0.5f}, 10.0f), {2, 0, 0});
    (void)pending;
    // Draws both sprites once, so that the count taken next is a baseline with no change
    // outstanding.
    px(1, 1);
    const auto drawn = renderer.drawCount();
    // Another runtime's pictures change: this renderer has nothing to redraw.
    {
        Runtime other;
        auto elsewhere = Texture::create(4, 4);
        elsewhere->apply();
        auto material = std::make_shared<Material>("elsewhere");
        material->setColor({0, 0, 1, 1});
    }
    px(1, 1);
    EXPECT_EQ(renderer.drawCount(), drawn);
    // Its own picture's texels arrive: one redraw, and the picture shows.
    later->setImage(Image(20, 20, {0, 255, 0, 255}));
    EXPECT_EQ(px(120, 50), rgb(0, 255, 0));
    EXPECT_EQ(renderer.drawCount(), drawn + 1);
    // The first sprite's texture must still wake the renderer after a redraw that the other
    // picture caused.
    sr.sprite()->texture()->apply();
    px(1, 1);
    EXPECT_EQ(renderer.drawCount(), drawn + 2);
}

TEST_F(RenderTest, TintedCopiesAreCachedUntilTheTintChanges) {
    // The cache is invisible in pixels, so check that the tinted result follows each change
    // and an old tint does not come back.
    auto& sr = addSprite("s", solidSprite(20, 20, rgb(255, 255, 255)));
    // Going back to 0.2 after 0.6 would show a result left over from the step before. The texels
    // are white, so the green byte is the tint itself, about 51 for 0.2.
    for (float g : {0.2f, 0.6f, 0.2f, 1.0f}) {
        sr.setColor({1, g, 0, 1});
        EXPECT_NEAR(px(100, 50).g, Color::channelToByte(g), 1) << g;
    }
    rt.unloadUnusedAssets();  // drops the caches; the next frame builds them again
    // Draws outright, so the check doesn't depend on whether dropping the caches counts as a
    // change.
    renderer.draw();
    EXPECT_EQ(px(100, 50), rgb(255, 255, 0));
}

class CaptureTest : public RenderTest {
  protected:
    void SetUp() override {
        // mkdtemp() writes the chosen name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char t[] = "/tmp/tb_capture_XXXXXX";
        ASSERT_NE(mkdtemp(t), nullptr);
        dir = t;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(CaptureTest, FullSizeCaptureAppearsOnlyAsACompletePng) {
    ASSERT_TRUE(renderer.resize(1280, 720));
    EXPECT_EQ(rt.screen.width, 1280);
    addSprite("s", solidSprite(20, 10, rgb(255, 0, 0)), {1, 1, 0});
    bool done = false, ok = false;
    // The callback writes to locals by reference. It runs inside drain() on this thread, so plain
    // bools are enough.
    renderer.captureScreenshot(dir, "Girl1.png", [&](const fs::path&, bool result) {
        done = true;
        ok = result;
    });
    EXPECT_EQ(renderer.pendingCaptures(), 1);
    EXPECT_FALSE(fs::exists(dir / "Girl1.png"));  // not before the frame's end
    rt.step(1.0 / 60);

    // Poll while the worker writes: never a partial file, and no other name shows up but the
    // writer's own temporary.
    int complete = 0;
    // The limit turns a stuck worker into a failed ASSERT_TRUE(done) instead of a test that hangs.
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (!done && std::chrono::steady_clock::now() < limit) {
        // Without draining here the callback would not run and done would stay false.
        rt.mainThread().drain();
        if (fs::exists(dir / "Girl1.png")) {
            std::ifstream in(dir / "Girl1.png", std::ios::binary);
            std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            auto img = decodePng(bytes);
            ASSERT_TRUE(img.has_value()) << "a reader saw a partial capture";
            ++complete;
        }
    }
    ASSERT_TRUE(done);
    EXPECT_TRUE(ok);
    auto img = loadPng(dir / "Girl1.png");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 1280);
    EXPECT_EQ(img->height(), 720);
    // 720 / 10 = 72 px per unit: the sprite's centre sits at (640 + 72, 360 - 72).
    EXPECT_EQ(img->pixel(712, 288), rgb(255, 0, 0));
    EXPECT_EQ(img->pixel(10, 10), kBackground);
    EXPECT_EQ(renderer.pendingCaptures(), 0);
    // Listing the folder after completion shows that the temporary was renamed or removed, not
    // left beside the capture.
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<fs::path>{"Girl1.png"});
}

TEST_F(CaptureTest, BadNamesAndMissingFoldersFailAndLeaveNothing) {
    LogCapture cap;
    struct Case {
        fs::path folder;
        std::string name;
    };
    // The first three names are refused for a path part or for being empty. The last name is fine,
    // but its folder does not exist, so it fails for another reason. All four must still report
    // through the callback.
    const Case cases[] = {{dir, "../escape.png"}, {dir, ""}, {dir, "a/b.png"}, {dir / "missing", "x.png"}};
    int failures = 0;
    for (const auto& c : cases)
        renderer.captureScreenshot(c.folder, c.name,
                                   [&](const fs::path&, bool ok) { failures += ok ? 0 : 1; });
    rt.step(1.0 / 60);
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (failures < 4 && std::chrono::steady_clock::now() < limit) rt.mainThread().drain();
    EXPECT_EQ(failures, 4);
    EXPECT_TRUE(cap.containsError("bad file name"));
    EXPECT_TRUE(fs::is_empty(dir));
    // This is where "../escape.png" would have landed.
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.png"));
}

TEST_F(CaptureTest, ScreenReadsIntoATexture) {
    addSprite("s", solidSprite(20, 20, rgb(0, 0, 255)));
    // No frame was drawn beforehand, so the read itself has to bring the new sprite onto the
    // screen.
    auto tex = renderer.readScreenTexture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 200);
    EXPECT_EQ(tex->getPixel32(100, 50), rgb(0, 0, 255));
}

TEST_F(CaptureTest, LibraryLoadsCachesTrimsAndUnloadsSprites) {
    Image art(50, 40);
    // The white block covers x 30 to 34 and y 10 to 19, so trimming leaves 5 x 10 texels with an
    // offset of 30 from the left, while the full width stays 50.
    for (int y = 10; y < 20; ++y)
        for (int x = 30; x < 35; ++x) art.setPixel(x, y, {255, 255, 255, 255});
    ASSERT_TRUE(savePng(art, dir / "Hat_3.png"));
    SpriteLibrary lib(rt);
    EXPECT_EQ(rt.services().get<SpriteLibrary>(), &lib);
    lib.setRoot(dir);
    auto s = lib.load("Hat_3.png", {0.5f, 0.5f}, 10);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name(), "Hat_3");
    EXPECT_EQ(s->fullWidth(), 50);
    EXPECT_EQ(s->rect(), (IntRect{0, 0, 5, 10}));
    EXPECT_EQ(s->trimX(), 30);
    // A name relative to the root and the full path lead to the same cache entry; the comparison
    // is of pointers, not of content.
    EXPECT_EQ(lib.load(dir / "Hat_3.png", {0.5f, 0.5f}, 10), s);

    // The null entry is kept, so positions in a folder list do not shift when a sprite is absent.
    lib.registerFolder("Hats", {s, nullptr});
    EXPECT_EQ(lib.folder("Hats").size(), 2u);
    {
        LogCapture cap;
        EXPECT_TRUE(lib.folder("Shoes").empty());
        EXPECT_TRUE(cap.containsError("Shoes"));
        EXPECT_EQ(lib.load("nope.png"), nullptr);
        EXPECT_TRUE(cap.containsError("nope.png"));
    }

    // A weak pointer watches the texture's lifetime without prolonging it.
    std::weak_ptr<Texture> tex = s->texture();
    s.reset();
    rt.unloadUnusedAssets();
    EXPECT_EQ(lib.cachedCount(), 1u);  // the folder still holds it
    // Registering the same name again replaces the old list, which releases the last reference
    // outside the cache.
    lib.registerFolder("Hats", {});
    rt.unloadUnusedAssets();
    EXPECT_EQ(lib.cachedCount(), 0u);
    EXPECT_TRUE(tex.expired());
}

}  // namespace

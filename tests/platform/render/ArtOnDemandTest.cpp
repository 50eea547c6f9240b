// Pictures of the art pack: placed at once, decoded when first shown, let go when unseen.
#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/render/ArtPack.h"
#include "platform/render/Png.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/SpriteLibrary.h"

using namespace tb;
using namespace tbtest;

namespace {

TEST(ArtPackTest, KeepsGoodEntriesAndSkipsBadOnesWithALine) {
    LogCapture log;
    ArtPack pack;
    pack.parse(
        "art/a.png\t400\t640\t10\t20\t30\t40\n"
        "art/empty.png\t400\t640\t0\t0\t0\t0\n"
        "art/short.png\t400\t640\t10\n"
        "art/outside.png\t400\t640\t390\t0\t30\t40\n"
        "art/negative.png\t400\t640\t-1\t0\t3\t4\n"
        "art/junk.png\t400x\t640\t0\t0\t1\t1\n"
        "../../etc/x.png\t4\t4\t0\t0\t1\t1\n"
        "/abs.png\t4\t4\t0\t0\t1\t1\n",
        "test index");
    EXPECT_EQ(pack.size(), 2u);
    ASSERT_TRUE(pack.find("art/a.png"));
    EXPECT_EQ(*pack.find("art/a.png"), (PackedPicture{400, 640, {10, 20, 30, 40}}));
    EXPECT_TRUE(pack.find("art/empty.png")->visible.empty());
    EXPECT_EQ(log.errorCount(), 6);
    EXPECT_TRUE(log.containsError("test index line 3"));
    // What line() writes, parse() reads back.
    ArtPack again;
    again.parse(ArtPack::line("art/a.png", *pack.find("art/a.png")), "again");
    EXPECT_EQ(*again.find("art/a.png"), *pack.find("art/a.png"));
}

// A root holding one packed picture: 4 x 3 visible texels at (5, 6) of a 20 x 10 picture.
class ArtOnDemand : public RenderTest {
  protected:
    ArtOnDemand() {
        root = std::filesystem::temp_directory_path() /
               ("tb-art-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "packed/art");
        picture = Image(4, 3, {200, 10, 10, 255});
        writePacked("art/red.png", picture);
        std::ofstream(root / ArtPack::kIndex) << ArtPack::line("art/red.png", {20, 10, {5, 6, 4, 3}})
                                              << ArtPack::line("art/none.png", {8, 8, {}});
        library.setRoot(root);
    }
    ~ArtOnDemand() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void writePacked(const std::string& rel, const Image& image) {
        const auto bytes = encodePng(image, 6);
        std::ofstream f(ArtPack::packedFile(root, rel), std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path root;
    Image picture;
    SpriteLibrary library{rt};
};

TEST_F(ArtOnDemand, PlacedAtOnceDecodedWhenFirstShown) {
    EXPECT_TRUE(library.exists("art/red.png"));
    EXPECT_TRUE(library.exists("art/none.png"));
    auto s = library.load("art/red.png", {0.5f, 0.5f}, 10);
    ASSERT_TRUE(s);
    // The placement a trimmed load of the whole picture gives, with no texel read yet.
    EXPECT_EQ(s->name(), "red");
    EXPECT_EQ(s->fullWidth(), 20);
    EXPECT_EQ(s->fullHeight(), 10);
    EXPECT_EQ(s->trimX(), 5);
    EXPECT_EQ(s->trimY(), 6);
    EXPECT_EQ(s->rect(), (IntRect{0, 0, 4, 3}));
    EXPECT_EQ(s->texture()->width(), 0);
    EXPECT_EQ(library.load("art/red.png", {0.5f, 0.5f}, 10), s);  // cached

    auto& hidden = rt.createObject("hidden");
    hidden.setActive(false);
    auto& r = addSprite("red", s, {}, &hidden);
    EXPECT_EQ(s->texture()->width(), 0);  // not shown, not loaded
    hidden.setActive(true);
    EXPECT_EQ(s->texture()->image(), picture);
    EXPECT_EQ(library.residentBytes(), picture.pixels().size());
    // Drawn where the whole 20 x 10 picture would put its visible part: the sprite (2 x 1 units,
    // centred) covers pixels 90..109 x 45..54, its texels 5..8 x 6..8 land at 95..98 x 51..53.
    EXPECT_EQ(px(95, 51), rgb(200, 10, 10));
    EXPECT_EQ(px(98, 53), rgb(200, 10, 10));
    EXPECT_EQ(px(94, 51), kBackground);
    EXPECT_EQ(px(99, 51), kBackground);
    (void)r;

    // Nothing visible: an empty sprite of the right size, and no file needed.
    auto none = library.load("art/none.png", {0.5f, 0.5f}, 10);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->rect().empty());
    EXPECT_EQ(none->fullWidth(), 8);
}

TEST_F(ArtOnDemand, WorkersHandPicturesOverOnceEach) {
    library.setWorkers(2);
    auto s = library.load("art/red.png", {0.5f, 0.5f}, 10);
    auto s2 = library.load("art/red.png", {0, 0}, 10);  // another pivot, another sprite
    addSprite("red", s);
    addSprite("red2", s2);
    // Shown, asked for; the texels arrive later.
    EXPECT_EQ(library.pendingLoads(), 2u);
    library.finishLoads();
    EXPECT_EQ(library.pendingLoads(), 0u);
    EXPECT_EQ(s->texture()->image(), picture);
    EXPECT_EQ(s2->texture()->image(), picture);
    // The hand-offs still in the main-thread queue find nothing left to do.
    rt.step(1.0 / 60);
    EXPECT_EQ(library.residentBytes(), 2 * picture.pixels().size());
    EXPECT_EQ(library.residentPictures(), 2u);
}

TEST_F(ArtOnDemand, UnseenPicturesGoWhenOverBudgetAndComeBackWhenShown) {
    library.setMemoryBudget(1, 5.0);
    auto s = library.load("art/red.png", {0.5f, 0.5f}, 10);
    auto& holder = rt.createObject("holder");
    addSprite("red", s, {}, &holder);
    ASSERT_EQ(s->texture()->width(), 4);
    // Over budget, but shown: kept.
    rt.advance(10);
    EXPECT_EQ(s->texture()->width(), 4);
    // Hidden, kept until it has been unseen for five seconds.
    holder.setActive(false);
    rt.advance(3);
    EXPECT_EQ(s->texture()->width(), 4);
    rt.advance(4);
    EXPECT_EQ(s->texture()->width(), 0);
    EXPECT_EQ(library.residentBytes(), 0u);
    holder.setActive(true);
    EXPECT_EQ(s->texture()->image(), picture);
    EXPECT_EQ(px(95, 51), rgb(200, 10, 10));
}

TEST_F(ArtOnDemand, APackedFileOfTheWrongSizeIsLoggedAndNotShown) {
    writePacked("art/red.png", Image(5, 3, {1, 2, 3, 255}));
    LogCapture log;
    auto s = library.load("art/red.png", {0.5f, 0.5f}, 10);
    addSprite("red", s);
    EXPECT_EQ(s->texture()->width(), 0);
    EXPECT_TRUE(log.containsError("its index says 4 x 3"));
    EXPECT_EQ(px(95, 51), kBackground);
}

TEST_F(ArtOnDemand, ASpriteOnTwoComponentsStaysWhileEitherShowsIt) {
    library.setMemoryBudget(1, 0.0);
    auto s = library.load("art/red.png", {0.5f, 0.5f}, 10);
    auto& a = rt.createObject("a");
    auto& b = rt.createObject("b");
    addSprite("ra", s, {}, &a);
    auto& rb = addSprite("rb", s, {}, &b);
    a.setActive(false);
    rt.advance(2);
    EXPECT_EQ(s->texture()->width(), 4);  // b still shows it
    // Taking the sprite off the last component is the same as hiding it.
    rb.setSprite(nullptr);
    rt.advance(2);
    EXPECT_EQ(s->texture()->width(), 0);
}

}  // namespace

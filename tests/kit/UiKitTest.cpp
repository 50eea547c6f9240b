// The shared lookup of the generated interface art and the builder made over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "kit/UiKit.h"
#include "platform/core/Log.h"
#include "platform/render/Png.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own holding one white 4 by 4 "home.png", and deletes it
// afterwards. The process id and test name in the folder name keep tests running side by side
// apart.
class UiKitTest : public testing::Test {
  protected:
    UiKitTest() {
        root = fs::temp_directory_path() / ("tb-uikit-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same name may have left, so that stray art
        // cannot satisfy a lookup.
        fs::remove_all(root);
        fs::create_directories(root / "ui");
        const auto png = tb::encodePng(tb::Image(4, 4, tb::Rgba8{255, 255, 255, 255}));
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a test reads it.
        std::ofstream(root / "ui" / "home.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    ~UiKitTest() override { fs::remove_all(root); }

    fs::path root;
    tb::Runtime rt;
};

TEST_F(UiKitTest, FindsGeneratedArtAndQuietlyGivesNothingForTheRest) {
    tb::SpriteLibrary library(rt);
    library.setRoot(root);
    auto lookup = kit::uiArtLookup(rt);
    tb::LogCapture log;
    EXPECT_NE(lookup(kit::ui::kHome), nullptr);
    EXPECT_EQ(lookup(kit::ui::kShare), nullptr);
    EXPECT_EQ(kit::uiArtSprite(rt, ""), nullptr);
    EXPECT_EQ(log.lines().size(), 0u) << "missing art is expected in builds without it";

    // The same lookup object is used again after the picture was found once: it has to follow the
    // library's current root and not keep the earlier result.
    library.setRoot({});
    EXPECT_EQ(lookup(kit::ui::kHome), nullptr) << "no assets folder: nothing";
}

// Every texel its own opaque colour, so a drawn pixel tells which texel it came from.
tb::Image numbered(int side, std::uint8_t level) {
    tb::Image img(side, side, tb::Rgba8{0, 0, 0, 255});
    // Red and green give the column and row, blue tells which picture was drawn. The steps of 20
    // fit a byte up to a side of 13; the largest used here is 8, giving 140.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            img.setPixel(x, y,
                         {static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 20), level, 255});
    return img;
}

void writePng(const fs::path& file, const tb::Image& img) {
    fs::create_directories(file.parent_path());
    const auto png = tb::encodePng(img);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

TEST_F(UiKitTest, LargeWindowsDrawTheTwiceSizePictureTexelForPixel) {
    const tb::Image once = numbered(4, 100), twice = numbered(8, 200);
    // Replaces the white picture from the fixture. The two differ in blue, 100 against 200, and
    // neither value is the 0 expected of the empty screen.
    writePng(root / "ui" / "home.png", once);
    writePng(root / "ui2x" / "home.png", twice);
    struct Case {
        int w, h;
        const tb::Image* drawn;  // nullptr: scaled, not 1:1
        int side;                // pixels the picture covers
    };
    // The picture is placed 4 units wide, and the canvas scales by 1, 2 and 1.5 for these windows,
    // giving 4, 8 and 6 pixels. Six matches neither picture's side, so no texel comparison is
    // possible there.
    for (const Case& c :
         {Case{1280, 720, &once, 4}, Case{2560, 1440, &twice, 8}, Case{1920, 1080, nullptr, 6}}) {
        // A fresh runtime, renderer and library for each size keeps the choice of picture from
        // carrying over.
        tb::Runtime rt2;
        tb::SoftwareRenderer renderer(rt2, c.w, c.h);
        tb::SpriteLibrary library(rt2);
        library.setRoot(root);
        tb::Canvas& canvas = tb::Canvas::create(rt2, "Canvas");
        canvas.gameObject().addComponent<tb::CanvasScaler>();
        auto sprite = kit::uiArtSprite(rt2, kit::uiFile(kit::ui::kHome));
        ASSERT_NE(sprite, nullptr);
        auto& o = rt2.createObject("Home", &canvas.gameObject());
        // Both levels take the same room in the world.
        EXPECT_FLOAT_EQ(sprite->size().x, 0.04f) << c.w;
        tb::RectTransform::of(o).place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {4, 4});
        o.addComponent<tb::UiImage>().setSprite(sprite);
        rt2.step(1.0 / 60);
        // Centres the square on the window: at 1280 by 720 with side 4 it starts at 638, 358.
        const int x0 = c.w / 2 - c.side / 2, y0 = c.h / 2 - c.side / 2;
        // The picture covers exactly its pixels and nothing past them.
        EXPECT_EQ(renderer.readPixel(x0 - 1, y0 + 1).b, 0) << c.w;
        EXPECT_EQ(renderer.readPixel(x0 + c.side, y0 + 1).b, 0) << c.w;
        EXPECT_NE(renderer.readPixel(x0, y0).b, 0) << c.w;
        EXPECT_NE(renderer.readPixel(x0 + c.side - 1, y0 + c.side - 1).b, 0) << c.w;
        if (c.drawn) {
            for (int y = 0; y < c.side; ++y)
                for (int x = 0; x < c.side; ++x)
                    ASSERT_EQ(renderer.readPixel(x0 + x, y0 + y), c.drawn->pixel(x, y))
                        << c.w << " at " << x << "," << y;
        } else {
            // Blue is the same all over each picture, so scaling leaves it at 200, which shows
            // that the larger file was the source.
            EXPECT_EQ(renderer.readPixel(x0, y0).b, 200) << "between the levels the finer one is scaled down";
        }
    }
}

TEST_F(UiKitTest, WithoutASpriteLibraryTheBuilderFallsBackToThePalette) {
    // The fixture's own runtime has no sprite library, so the icon's art cannot be found. The
    // button must then show the accent colour and carry a caption in the ink colour to remain
    // readable.
    tb::ui::UiBuilder b = kit::uiBuilder(rt);
    tb::GameObject& parent = rt.createObject("Root");
    tb::GameObject& icon =
        b.iconButton("Home", parent, {0.5f, 0.5f}, {0, 0}, 84, kit::ui::kHome, nullptr, {}, {}, "Home");
    EXPECT_EQ(icon.getComponent<tb::UiImage>()->color(), kit::palette::kAccent);
    tb::GameObject* caption = icon.findDescendant("Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getComponent<tb::Text>()->color(), kit::palette::kInk);
}

}  // namespace

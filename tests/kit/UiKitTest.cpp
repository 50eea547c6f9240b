// The shared lookup of the generated interface art and the builder made over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "kit/UiKit.h"
#include "platform/core/Log.h"
#include "platform/render/Png.h"

namespace {

namespace fs = std::filesystem;

class UiKitTest : public testing::Test {
  protected:
    UiKitTest() {
        root = fs::temp_directory_path() / ("tb-uikit-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "ui");
        const auto png = tb::encodePng(tb::Image(4, 4, tb::Rgba8{255, 255, 255, 255}));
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

    library.setRoot({});
    EXPECT_EQ(lookup(kit::ui::kHome), nullptr) << "no assets folder: nothing";
}

TEST_F(UiKitTest, WithoutASpriteLibraryTheBuilderFallsBackToThePalette) {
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

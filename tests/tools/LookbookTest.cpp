/*
 * Each test runs a lookbook writer inside a temporary folder of its own and checks what comes out.
 * Flat-coloured PNGs are written first, then a source listing shelves, default outfits and
 * interface files is handed to the writer, or two folders of sheets are handed to the
 * before-and-after writer. The checks read the returned result, the captured log and pixels loaded
 * back from the written sheets. A log capture has to exist before the writer is called, or it
 * would miss the errors the test looks for.
 */
#include "lookbook/Lookbook.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/render/Png.h"

using namespace kit;
using namespace lookbook;
namespace fs = std::filesystem;

namespace {

// Hands back cairo's and fontconfig's process-wide font caches once every test has drawn.
class FontCaches : public ::testing::Environment {
  public:
    void TearDown() override { releaseFontCaches(); }
};
// Registering during static initialisation puts the environment in place before the tests start.
// GoogleTest takes ownership of it, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const fontCaches =
    ::testing::AddGlobalTestEnvironment(new FontCaches);

class LookbookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("tb-lookbook-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed can be the same from one run to the next, so a run that died before TearDown
        // may have left this very folder behind. Old sheets in it could make a test pass on stale
        // files.
        fs::remove_all(root_);
        // Neither folder is created here: picture() makes the asset folders it needs, and the
        // sheets folder is left for the writer to make.
        assets_ = root_ / "assets";
        out_ = root_ / "sheets";
    }
    void TearDown() override { fs::remove_all(root_); }

    // A small opaque square standing in for a generated picture.
    void picture(const std::string& rel, tb::Rgba8 colour, int w = 40, int h = 64) {
        const auto bytes = tb::encodePng(tb::Image(w, h, colour));
        // An output stream does not create folders, and rel may name several levels. The temporary
        // stream below closes at the end of its statement, so the file is complete before a writer
        // reads it.
        fs::create_directories((assets_ / rel).parent_path());
        std::ofstream(assets_ / rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Sets the flags by hand, so a test decides which layers an item has whatever the catalogue
    // says about that option.
    static Item item(int option, bool colourable, bool child) {
        Item i;
        i.option = option;
        i.name = "test-" + std::to_string(option);
        i.colourable = colourable;
        i.hasChild = child;
        return i;
    }

    fs::path root_, assets_, out_;
};

}  // namespace

TEST_F(LookbookTest, WritesOneSheetPerShelfPlusDefaultsAndInterface) {
    picture(baseFile(kFemale), {250, 220, 200, 255});
    picture(baseFile(kMale), {250, 220, 200, 255});
    // artFile() names real catalogue items, so the tiny shelves use real option numbers.
    // Larger than the hair square, so the worn top shows round it on the default sheet.
    picture(artFile(kFemale, Tops, 0, Layer::Main), {255, 255, 255, 255}, 80, 120);
    picture(artFile(kFemale, Tops, 1, Layer::Main), {200, 50, 50, 255});
    picture(artFile(kFemale, Hair, 30, Layer::Main), {255, 255, 255, 255});
    picture(artFile(kFemale, Hair, 30, Layer::Child), {255, 255, 255, 255});
    picture(artFile(kMale, Eyes, 0, Layer::Main), {255, 255, 255, 255});
    picture(artFile(kMale, Eyes, 0, Layer::Child), {255, 255, 255, 255});
    picture("ui/home.png", {80, 200, 210, 255}, 32, 32);

    LookbookSource src;
    src.shelves = {{kFemale, Tops, {item(0, true, false), item(1, false, false)}},
                   {kFemale, Hair, {item(30, true, true)}},
                   {kMale, Eyes, {item(0, true, true)}},
                   {kMale, Wings, {}}};  // an empty shelf makes no sheet
    // A colour is nine digits, three per channel: "051205251" is red 51, green 205, blue 251. The
    // top's picture is pure white, so tinting it gives exactly that colour, which the pixel search
    // below relies on.
    src.femaleDefault = {{Tops, 0, "051205251"}, {Hair, 30, "252115009"}};
    src.maleDefault = {{Eyes, 0, "048178252"}, {Tops, 99, ""}};  // an unknown item is skipped
    src.interfaceFiles = {"ui/home.png"};

    tb::LogCapture log;
    const auto result = writeLookbook(out_, assets_, src);
    const std::vector<std::string> want = {"female_tops.png", "female_hair.png", "male_eyes.png",
                                           "defaults.png", "interface.png"};
    // Has to stop the test on a mismatch, because the loop indexes result.sheets by the length of
    // want. The order counts too: shelves as listed, then defaults, then interface.
    ASSERT_EQ(result.sheets.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(result.sheets[i].filename().string(), want[i]);
        const auto sheet = tb::loadPng(result.sheets[i]);
        ASSERT_TRUE(sheet.has_value()) << want[i];
        EXPECT_GT(sheet->width(), 40);
    }
    // Neither the empty Wings shelf nor the unknown option 99 may count as missing art or log an
    // error.
    EXPECT_EQ(result.missing, 0);
    EXPECT_EQ(log.errorCount(), 0);

    // The default sheet wears the tinted top: its blue-green (51, 205, 251) appears somewhere.
    const auto defaults = tb::loadPng(out_ / "defaults.png");
    ASSERT_TRUE(defaults.has_value());
    bool tinted = false;
    for (int y = 0; y < defaults->height() && !tinted; ++y)
        for (int x = 0; x < defaults->width() && !tinted; ++x) {
            const auto p = defaults->pixel(x, y);
            tinted = p.r == 51 && p.g == 205 && p.b == 251;
        }
    EXPECT_TRUE(tinted);
}

TEST_F(LookbookTest, MissingArtIsCountedAndLoggedButTheSheetStillLands) {
    picture(baseFile(kFemale), {250, 220, 200, 255});
    LookbookSource src;
    src.shelves = {{kFemale, Tops, {item(0, true, false), item(1, true, false)}}};
    src.interfaceFiles = {"ui/nothing.png"};
    tb::LogCapture log;
    const auto result = writeLookbook(out_, assets_, src);
    EXPECT_EQ(result.sheets.size(), 2u);
    // The two tops and ui/nothing.png make three; the base body was written, so it is not among
    // them. Both default outfits are empty, which leaves two sheets: the shelf and the interface.
    EXPECT_EQ(result.missing, 3);
    EXPECT_TRUE(log.containsError("Lookbook: cannot read"));
}

TEST_F(LookbookTest, AnOutputPathThatIsAFileWritesNothing) {
    fs::create_directories(root_);
    std::ofstream(root_ / "taken") << "x";
    tb::LogCapture log;
    const auto result = writeLookbook(root_ / "taken", assets_, catalogueLookbook());
    EXPECT_TRUE(result.sheets.empty());
    EXPECT_TRUE(log.containsError("Lookbook: cannot make folder"));
}

TEST_F(LookbookTest, BeforeAfterSheetsShowOnlyWhatChanged) {
    const auto sheet = [](const fs::path& file, tb::Rgba8 colour, int w = 30, int h = 20) {
        fs::create_directories(file.parent_path());
        const auto bytes = tb::encodePng(tb::Image(w, h, colour));
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    const fs::path before = root_ / "before", after = root_ / "after";
    sheet(before / "female_hair.png", {200, 100, 50, 255});
    // Only blue differs, 50 against 60, which is enough to count as a change and also tells the
    // old sheet from the new one in the pixel checks below.
    sheet(after / "female_hair.png", {200, 100, 60, 255});
    sheet(before / "female_tops.png", {10, 20, 30, 255});
    sheet(after / "female_tops.png", {10, 20, 30, 255});
    sheet(before / "male_eyes.png", {10, 20, 30, 255}, 30, 20);
    sheet(after / "male_eyes.png", {10, 20, 30, 255}, 40, 20);  // a sheet that grew has changed too
    sheet(after / "male_wings.png", {10, 20, 30, 255});         // new: nothing to compare with

    const auto changed = writeBeforeAfter(out_, before, after);
    // The identical tops and the wings that exist only in the after folder are both left out.
    EXPECT_EQ(changed, (std::vector<std::string>{"female_hair.png", "male_eyes.png"}));
    const auto pair = tb::loadPng(out_ / "female_hair.png");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->width(), 30);
    EXPECT_GT(pair->height(), 40);  // both sheets, one above the other, with their labels
    // The old sheet sits above the new one.
    EXPECT_EQ(pair->pixel(5, pair->height() / 2 - 10).b, 50);
    // Five rows up from the bottom lies within the lower 20-row sheet, so this must be the new
    // blue.
    EXPECT_EQ(pair->pixel(5, pair->height() - 5).b, 60);
    EXPECT_FALSE(fs::exists(out_ / "female_tops.png"));
}

// Pictures of the stage in the real "Main" scene: what a save writes is the character, large and
// centred, with no notice over it; exports write each size asked for and never replace a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "editor/GameManager.h"
#include "gallery/ClickPicture.h"
#include "gallery/ExportPanel.h"
#include "gallery/GalleryPictures.h"
#include "gallery/Recipe.h"
#include "gallery/ScreenCapture.h"
#include "platform/render/Png.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/store/DataFolder.h"
#include "platform/store/TempFolder.h"
#include "platform/ui/InputField.h"
#include "support/MainFixture.h"

namespace {

namespace fs = std::filesystem;

struct StageRun : tb::test::MainFixture {
    explicit StageRun(const fs::path& dir, fs::path assets = {})
        : MainFixture({.parts = tb::test::MainOptions::Parts::Linked,
                       .dataDir = dir,
                       .online = false,  // the no-connection notice is up over the editor
                       .capture = tb::test::MainOptions::Capture::Renderer,
                       .assets = std::move(assets),
                       .settle = 4}) {}

    // Polls while the writer's thread puts `file` in place and its completion comes back (the
    // file can be in place a moment before the completion reaches the main thread).
    testing::AssertionResult waitFor(const fs::path& file, const bool* completed = nullptr) {
        rt.advance(1.0 / 60);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < limit) {
            rt.mainThread().drain();
            if (renderer->pendingCaptures() == 0 && tb::files::exists(file) && (!completed || *completed))
                return testing::AssertionSuccess();
        }
        std::string errors;
        for (const auto& line : log.lines())
            if (line.level == tb::LogLevel::Error) errors += line.text + "\n";
        return testing::AssertionFailure() << file << " never written; errors:\n" << errors;
    }
};

bool alike(tb::Rgba8 a, tb::Rgba8 b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

TEST(StagePicture, TheSavedPictureIsTheCharacterCentredWithNoNoticeOverIt) {
    tb::test::TempFolder dir;
    StageRun run(dir.path());
    run.press("Female");
    run.rt.advance(0.5);
    ASSERT_TRUE(run.shown("NetPanel"));  // on the screen, top left
    const fs::path folder = dir.path();
    bool ok = false;
    gallery::captureScreen(run.rt, folder, "shot.png", [&](const fs::path&, bool done) { ok = done; });
    ASSERT_TRUE(run.waitFor(folder / "shot.png", &ok));
    const auto shot = tb::loadPng(folder / "shot.png");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 1280);
    ASSERT_EQ(shot->height(), 720);
    // The stage is the same on both sides of its middle: anything standing on one side only
    // (the notice, the home button) is not in the picture.
    int mismatched = 0;
    for (int y = 4; y < 720; y += 7)
        for (int x = 0; x < 640; x += 5)
            if (!alike(shot->pixel(x, y), shot->pixel(1279 - x, y))) ++mismatched;
    EXPECT_EQ(mismatched, 0);
    // The character stands out from the backdrop in the middle, most of the picture's height.
    const auto body = gallery::GalleryPictures::characterBounds(*shot);
    ASSERT_TRUE(body);
    EXPECT_NEAR(body->x + body->w / 2.0, 640, 2);
    EXPECT_GE(body->h, 720 * 0.75);
    // The screen itself still shows the notice.
    EXPECT_TRUE(run.shown("NetPanel"));
}

TEST(StagePicture, ExportWritesEverySizeAskedForAndNeverReplacesAPicture) {
    tb::test::TempFolder dir;
    StageRun run(dir.path());
    run.press("Female");
    run.rt.advance(0.5);
    auto* exporter = run.rt.findObjectOfType<ExportPanel>(true);
    ASSERT_NE(exporter, nullptr);
    exporter->folder = dir.path() / "pictures";
    // The finished-character step shows its buttons, the export among them.
    run.gm->call("NextChar");
    run.rt.advance(6);
    tb::GameObject* onStep = run.find("DoneStep")->findDescendant("Export");
    ASSERT_NE(onStep, nullptr);
    EXPECT_TRUE(onStep->activeInHierarchy());
    run.press(onStep);
    EXPECT_TRUE(run.shown("ExportPanel"));

    struct Case {
        const char* size;
        bool portrait, transparent;
        int w, h;
        const char* file;
    };
    const Case cases[] = {
        {"ExportSize1", false, false, 1280, 720, "character 1x.png"},
        {"ExportSize2", true, false, 1152, 1440, "character 2x portrait.png"},
        {"ExportSize4", false, true, 5120, 2880, "character 4x transparent.png"},
        {"ExportSize1", false, false, 1280, 720, "character 1x 2.png"},  // the first one is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        run.press(onStep);
        run.press(c.size);
        if (exporter->portrait != c.portrait) run.press("ExportPortrait");
        if (exporter->transparent != c.transparent) run.press("ExportTransparent");
        run.press("ExportGo");
        const fs::path file = dir.path() / "pictures" / c.file;
        ASSERT_TRUE(run.waitFor(file));
        // The completion comes back through the main thread's queue after the file is in place.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (exporter->lastExport() != file.string() && std::chrono::steady_clock::now() < limit)
            run.rt.mainThread().drain();
        EXPECT_EQ(exporter->lastExport(), file.string());
        // Like every picture the game writes, it carries the character.
        std::vector<tb::PngText> texts;
        const auto bytes = tb::files::readAll(file);
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(tb::decodePng(*bytes, {}, &texts));
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [](const tb::PngText& t) { return t.keyword == gallery::kRecipeKeyword; }));
        const auto size = gallery::GalleryPictures::pngSize(file);
        ASSERT_TRUE(size);
        EXPECT_EQ(*size, (std::pair<int, int>{c.w, c.h}));
        if (c.transparent) {
            const auto picture = tb::loadPng(file);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->pixel(4, 4).a, 0);                          // nothing behind her
            EXPECT_GT(picture->pixel(c.w / 2, c.h / 2).a, 0);              // she is there
        }
    }
    const auto first = tb::files::readAll(dir.path() / "pictures" / "character 1x.png");
    const auto again = tb::files::readAll(dir.path() / "pictures" / "character 1x 2.png");
    ASSERT_TRUE(first && again);
    EXPECT_EQ(*first, *again);  // the same stage, written beside it rather than over it
}

// How much fine detail a picture holds inside a box: the summed size of each pixel's difference
// from its neighbours' mean, per pixel.
double detail(const tb::Image& im, tb::IntRect box) {
    double sum = 0;
    int n = 0;
    for (int y = std::max(1, box.y); y < std::min(im.height() - 1, box.y + box.h); ++y)
        for (int x = std::max(1, box.x); x < std::min(im.width() - 1, box.x + box.w); ++x) {
            auto lum = [&](int u, int v) {
                const tb::Rgba8 c = im.pixel(u, v);
                return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
            };
            sum += std::abs(4 * lum(x, y) - lum(x - 1, y) - lum(x + 1, y) - lum(x, y - 1) - lum(x, y + 1));
            ++n;
        }
    return n ? sum / n : 0;
}

#ifdef TB_TEST_ASSET_DIR
TEST(StagePicture, LargeExportsAreDrawnFromTheTwiceSizeArtNotStretched) {
    tb::test::TempFolder dir;
    StageRun run(dir.path(), TB_TEST_ASSET_DIR);
    run.press("Female");
    run.rt.advance(0.5);
    run.cc->SelectButon = 4;  // hair, which has the finest lines on her
    run.gm->OptionNum = 5;
    run.gm->Replacement();
    run.rt.advance(0.5);
    auto* exporter = run.rt.findObjectOfType<ExportPanel>(true);
    exporter->folder = dir.path() / "pictures";
    // The screen is 720 high: the stage itself shows the usual drawing, and keeps showing it.
    auto* library = run.rt.services().get<tb::SpriteLibrary>();
    ASSERT_NE(library, nullptr);
    const std::size_t residentBefore = library->residentPictures();
    exporter->Open();
    run.press("ExportSize2");
    run.press("ExportGo");
    const fs::path file = dir.path() / "pictures" / "character 2x.png";
    ASSERT_TRUE(run.waitFor(file));
    const auto sharp = tb::loadPng(file);
    ASSERT_TRUE(sharp);
    ASSERT_EQ(sharp->width(), 2560);
    ASSERT_EQ(sharp->height(), 1440);
    // What the same export gave when it stretched the pictures the screen shows.
    const tb::Image stretched = gallery::stagePainter(run.rt)(run.rt, {2560, 1440, false, false});
    ASSERT_EQ(stretched.width(), 2560);
    // The same framing: halved, the two agree nearly everywhere.
    int apart = 0, seen = 0;
    for (int y = 1; y < 1440; y += 14)
        for (int x = 1; x < 2560; x += 14, ++seen)
            if (!alike(sharp->pixel(x, y), stretched.pixel(x, y), 60)) ++apart;
    EXPECT_LT(apart, seen / 20);
    // And clearly more fine detail on the character than the stretched one.
    const auto body = gallery::GalleryPictures::characterBounds(*sharp);
    ASSERT_TRUE(body);
    const double fine = detail(*sharp, *body), soft = detail(stretched, *body);
    EXPECT_GT(fine, soft * 1.3) << "detail " << fine << " against " << soft << " stretched";
    // The twice-size pictures were only shown to the export: let go like any unseen art.
    library->setMemoryBudget(1, 0);
    run.rt.advance(2);
    EXPECT_LE(library->residentPictures(), residentBefore);
}
#endif

TEST(StagePicture, ExportFromAGalleryEntryPutsThatCharacterOnTheStageAndNamesThePictureAfterIt) {
    tb::test::TempFolder dir;
    StageRun run(dir.path());
    run.press("Female");
    run.cc->SelectButon = 4;
    run.gm->OptionNum = 5;
    run.gm->Replacement();
    run.press("SaveCharacter");
    run.find("NameInput")->getComponent<tb::InputField>()->setText("Anna");
    run.press("SaveName");
    ASSERT_TRUE(run.waitFor(dir.path() / "TailorbirdGirl1?Anna"));
    run.rt.advance(3);
    // Home (which empties the stage), the gallery, and the saved one exported from its slot.
    run.gm->call("Home");
    run.rt.advance(0.5);
    EXPECT_EQ(run.gm->OptionNumHairs, -1);
    run.press("GalleryButton");
    run.rt.advance(1);
    tb::GameObject* slot = run.find("Slot0");
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->activeInHierarchy());
    run.press(slot->findDescendant("Export"));
    EXPECT_EQ(run.gm->OptionNumHairs, 5);  // on the stage, as Edit would put it
    EXPECT_TRUE(run.shown("ExportPanel"));
    auto* exporter = run.rt.findObjectOfType<ExportPanel>(true);
    exporter->folder = dir.path() / "pictures";
    run.press("ExportGo");
    EXPECT_TRUE(run.waitFor(dir.path() / "pictures" / "Anna 1x.png"));
}

}  // namespace

/*
 * Shares pictures of the screen and deletes the files that sharing leaves in the data folder. Both
 * capture paths finish later: a method starts the capture or the PNG write, then a routine polls
 * until the file exists and hands it to the share sheet, or gives up after shareTimeout.
 * ShareScreenshotWithText and ShareCharacter swap panel for cam during the capture, and the
 * waiting routine swaps them back on either exit. Clearing goes by file name alone, so the names
 * built here and isSharedPictureName have to change together.
 */
#include "gallery/Test.h"

#include "editor/EditorLinks.h"
#include "gallery/Recipe.h"
#include "gallery/SavedRecord.h"
#include "gallery/ScreenCapture.h"
#include "platform/core/Log.h"
#include "platform/render/PngFileWriter.h"
#include "platform/render/Renderer.h"
#include "platform/services/Clock.h"
#include "platform/services/ShareSheet.h"
#include "platform/store/DataFolder.h"

using editor::show;

namespace {
// Seconds between two looks at the file: with a shareTimeout of 10, at most about 200 looks.
constexpr double kPoll = 0.05;
constexpr std::string_view kShareBase = "screenshot.png";
constexpr std::string_view kCharacterShare = "shareImage.png";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

tb::LocalTime now(tb::Runtime& rt) {
    if (auto* clock = rt.services().get<tb::IClock>()) return clock->now();
    return tb::SystemClock().now();
}
}  // namespace

bool isSharedPictureName(std::string_view name) {
    if (name == kCharacterShare) return true;
    constexpr std::string_view kStamp = "00-00-0000_00:00:00_";
    // Strictly longer, so the loop stays inside name and something is left behind the stamp.
    if (name.size() > kStamp.size()) {
        bool stamped = true;
        for (std::size_t i = 0; i < kStamp.size() && stamped; ++i)
            stamped = kStamp[i] == '0' ? isDigit(name[i]) : name[i] == kStamp[i];
        // The stamp goes before the counter digits: in "01-02-2024_10:11:12_10screenshot.png"
        // stripping digits alone would stop at the first '-'.
        if (stamped) name.remove_prefix(kStamp.size());
    }
    while (!name.empty() && isDigit(name.front())) name.remove_prefix(1);
    return name == kShareBase;
}

Test::Test() {
    ops_.addString("ShareScreenshotWithText",
                   [this](std::string t) { ShareScreenshotWithText(std::move(t)); });
    ops_.add("Screenshot", [this] { Screenshot(); });
    ops_.add("Clear_SavedScreenShots", [this] { Clear_SavedScreenShots(); });
    ops_.add("ShareCharacter", [this] { ShareCharacter(); });
}

// Defined here because deleting writer_ needs the complete PngFileWriter, which the header only
// declares.
Test::~Test() = default;

std::string Test::folder() {
    return gallery::dataFolderPath(runtime());
}

void Test::ShareScreenshotWithText(std::string text) {
    tb::Runtime& rt = runtime();
    editor::logEvent(rt, "Share_Photo");
    show(panel.get(), false);
    show(cam.get(), true);
    // The counter goes in front of a name that may already carry one: a single object's first
    // shares are "0screenshot.png", "10screenshot.png" and "210screenshot.png".
    ScreenshotName = std::to_string(ss) + ScreenshotName;
    ++ss;
    const std::string dir = folder();
    const std::string target = dir + "/" + ScreenshotName;
    // delayedShare takes the file's existence as the sign that the capture is done, so an older
    // file would end its wait at once.
    if (tb::files::exists(target)) tb::files::remove(target);
    tb::Log::infof("datetet{}", now(rt).format("dd-MM-yyyy HH:mm:ss"));
    gallery::captureScreen(rt, dir, ScreenshotName, {}, gallery::recipeTextsNow(rt, {}));
    startRoutine(delayedShare(target, std::move(text)));
}

// Both strings are taken by value because the routine outlives the call that started it.
tb::Routine Test::delayedShare(std::string path, std::string text) {
    const double started = runtime().time().time;
    while (!tb::files::exists(path)) {
        // A capture that never lands must not leave the interface hidden for good.
        if (runtime().time().time - started >= shareTimeout) {
            giveUp(path);
            co_return;
        }
        co_await tb::WaitSeconds{kPoll};
    }
    // The interface comes back before the share, so it is restored even when share() finds no
    // sheet.
    show(panel.get(), true);
    show(cam.get(), false);
    share(path, text, "", "");
}

void Test::giveUp(const std::string& path) {
    show(panel.get(), true);
    show(cam.get(), false);
    tb::Log::errorf("share of {} given up: the picture never appeared", path);
}

void Test::share(const std::string& path, const std::string& body, const std::string& subject,
                 const std::string& chooserTitle) {
    auto* sheet = runtime().services().get<tb::IShareSheet>();
    if (!sheet) {
        tb::Log::errorf("no share sheet: {} not shared", path);
        return;
    }
    tb::ShareRequest r;
    r.filePath = path;
    r.body = body;
    r.subject = subject;
    r.link = "";
    r.mimeType = "image/png";
    r.showChooser = true;
    r.chooserTitle = chooserTitle;
    sheet->share(r);
}

void Test::Screenshot() {
    startRoutine(GetScreenshot());
}

tb::Routine Test::GetScreenshot() {
    // Waits for the frame to be drawn before the screen is read back.
    co_await tb::EndOfFrame{};
    tb::Runtime& rt = runtime();
    tb::TexturePtr texture;
    if (auto* renderer = rt.services().get<tb::Renderer>()) texture = renderer->readScreenTexture();
    if (!texture) {
        tb::Log::error("Screenshot: the screen could not be read");
        co_return;
    }
    texture->apply();
    Save_Screenshot(texture);
}

void Test::Save_Screenshot(tb::TexturePtr texture) {
    tb::Runtime& rt = runtime();
    if (!texture) return;
    const std::string path = folder() + "/" + now(rt).format("dd-MM-yyyy_HH:mm:ss") + "_" + ScreenshotName;
    if (!writer_) writer_ = std::make_unique<tb::PngFileWriter>(rt.mainThread());
    // The callback only logs. DelayedShare_Image learns of success from the file itself and of a
    // failed write from its timeout.
    writer_->write(
        texture->image(), path,
        [](const std::filesystem::path& p, bool ok) {
            if (!ok) tb::Log::errorf("Save_Screenshot: {} not written", p.string());
        },
        gallery::recipeTextsNow(rt, {}));
    startRoutine(DelayedShare_Image(path));
}

tb::Routine Test::DelayedShare_Image(std::string path) {
    const double started = runtime().time().time;
    while (!tb::files::exists(path)) {
        if (runtime().time().time - started >= shareTimeout) {
            giveUp(path);
            co_return;
        }
        co_await tb::WaitSeconds{kPoll};
    }
    share(path, "Test text", "Test subject.", "Select sharing app");
}

void Test::Clear_SavedScreenShots() {
    auto* data = runtime().services().get<tb::DataFolder>();
    if (!data) {
        tb::Log::error("Clear_SavedScreenShots: no data folder");
        return;
    }
    // Only what sharing wrote: a saved character named "me.png" ends in ".png" as well.
    for (const auto& file : data->list("*.png"))
        if (isSharedPictureName(std::filesystem::path(file).filename().string())) tb::files::remove(file);
}

void Test::ShareCharacter() {
    tb::Runtime& rt = runtime();
    editor::logEvent(rt, "Share_Photo");
    show(panel.get(), false);
    show(cam.get(), true);
    const std::string dir = folder();
    // The same name as kCharacterShare, by which clearing finds it. It is the same for each share,
    // so the previous picture has to go first.
    const std::string target = dir + "/shareImage.png";
    if (tb::files::exists(target)) tb::files::remove(target);
    gallery::captureScreen(rt, dir, "shareImage.png", {}, gallery::recipeTextsNow(rt, {}));
    startRoutine(delayedShare(target, "My character from " + gallery::productName(rt)));
}

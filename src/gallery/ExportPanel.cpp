/*
 * Draws the character on the stage at a chosen size and writes it as a PNG into the pictures
 * folder. The choices live in fields that refresh shows on the buttons and ExportGo reads.
 * ExportGo claims a free file name, then hands over to callbacks: drawn receives the picture and
 * passes it on for writing, finished gives the name back and tells the player. These may run after
 * ExportGo has returned, so they reach the panel through a reference that they test first.
 */
#include "gallery/ExportPanel.h"

#include <utility>

#include "editor/EditorLinks.h"
#include "gallery/Recipe.h"
#include "gallery/SavedRecord.h"
#include "gallery/ScreenCapture.h"
#include "kit/UiKit.h"
#include "platform/core/Log.h"
#include "platform/render/PngFileWriter.h"
#include "platform/render/Renderer.h"
#include "platform/services/ShareSheet.h"
#include "platform/store/DataFolder.h"
#include "platform/ui/Graphic.h"

using editor::show;

namespace {

void mark(tb::GameObject* button, bool on, const tb::SpritePtr& chosen, const tb::SpritePtr& plain) {
    if (!button) return;
    // The sprite changes only when one is set and it differs from the current one. Without sprites
    // the colours alone show the choice.
    if (auto* img = button->getComponent<tb::UiImage>()) {
        // The chosen one looks like the main button; the others like the quieter ones.
        if (const tb::SpritePtr& s = on ? chosen : plain; s && img->sprite() != s) img->setSprite(s);
        img->setColor(on ? kit::palette::kAccent : kit::palette::kPaper);
    }
    if (tb::GameObject* label = button->findDescendant("Label"))
        if (auto* t = label->getComponent<tb::Text>()) t->setColor(on ? kit::palette::kWhite : kit::palette::kInk);
}

void say(tb::GameObject* notice, const std::string& text) {
    if (!notice) return;
    if (tb::GameObject* label = notice->findDescendant("Text"))
        if (auto* t = label->getComponent<tb::Text>()) t->setText(text);
    show(notice, true);
}

}  // namespace

ExportPanel::ExportPanel() {
    ops_.add("Open", [this] { Open(); });
    ops_.add("Close", [this] { Close(); });
    ops_.addInt("ExportSize", [this](int k) { ExportSize(k); });
    ops_.add("ExportTransparent", [this] { ExportTransparent(); });
    ops_.add("ExportPortrait", [this] { ExportPortrait(); });
    ops_.add("ExportGo", [this] { ExportGo(); });
}

// The factor scales both sides, so the proportions stay the same at 1, 2 and 4. Portrait changes
// the width only: at 2 it gives twice kPortraitW by twice kStageH.
std::pair<int, int> ExportPanel::pictureSize(int k, bool portrait) {
    return {(portrait ? kPortraitW : kStageW) * k, kStageH * k};
}

void ExportPanel::Open() {
    OpenFor({});
}

void ExportPanel::OpenFor(std::string displayName) {
    // savedName_ stays empty for an unsaved character, while the file name falls back to
    // "character". The name is copied here because the next line moves it away.
    savedName_ = displayName;
    baseName = displayName.empty() ? std::string("character") : std::move(displayName);
    refresh();
    show(panel.get(), true);
}

void ExportPanel::Close() {
    show(panel.get(), false);
}

void ExportPanel::ExportSize(int k) {
    // A refused size leaves the former choice in force, so the name and the picture size are built
    // from 1, 2 or 4.
    if (k != 1 && k != 2 && k != 4) {
        tb::Log::errorf("export size {} refused: 1, 2 or 4", k);
        return;
    }
    scale = k;
    refresh();
}

void ExportPanel::ExportTransparent() {
    transparent = !transparent;
    refresh();
}

void ExportPanel::ExportPortrait() {
    portrait = !portrait;
    refresh();
}

void ExportPanel::refresh() {
    mark(size1.get(), scale == 1, chosenSprite, plainSprite);
    mark(size2.get(), scale == 2, chosenSprite, plainSprite);
    mark(size4.get(), scale == 4, chosenSprite, plainSprite);
    mark(transparentChoice.get(), transparent, chosenSprite, plainSprite);
    mark(portraitChoice.get(), portrait, chosenSprite, plainSprite);
}

std::filesystem::path ExportPanel::targetFolder() const {
    return folder.empty() ? tb::DesktopShareSheet::defaultFolder() : folder;
}

// The choices are part of the name: "character" at 2 with transparency becomes "character 2x
// transparent.png", and if that is taken, "character 2x transparent 2.png", up to 999. Names in
// writing_ count as taken although their files may not exist yet.
std::filesystem::path ExportPanel::nextTarget() const {
    std::string stem = baseName + " " + std::to_string(scale) + "x";
    if (portrait) stem += " portrait";
    if (transparent) stem += " transparent";
    const std::filesystem::path dir = targetFolder();
    std::filesystem::path target = dir / (stem + ".png");
    for (int n = 2; (tb::files::exists(target) || writing_.count(target)) && n < 1000; ++n)
        target = dir / (stem + " " + std::to_string(n) + ".png");
    // The loop also ends when the numbers run out, so its last candidate is tested once more. An
    // empty path tells ExportGo that no name was free.
    if (tb::files::exists(target) || writing_.count(target)) return {};
    return target;
}

void ExportPanel::ExportGo() {
    tb::Runtime& rt = runtime();
    // The name becomes a file name in the user's folder: the save's rules for names apply.
    if (std::string why = gallery::unsafeNameReason(baseName, baseName + ".png"); !why.empty()) {
        tb::Log::errorf("export refused: {}", why);
        say(done.get(), "This picture could not be exported: " + why);
        return;
    }
    auto& later = gallery::stagePainterLater(rt);
    auto& paint = gallery::stagePainter(rt);
    // One of the two painters is enough. This is settled before a folder is made or a name
    // claimed, so there is nothing to undo on this way out.
    if (!later && !paint) {
        tb::Log::errorf("export failed: there is no stage to draw");
        say(done.get(), "The picture could not be made.");
        return;
    }
    std::error_code ec;
    // With the error code this call does not throw. A folder that could not be made shows up later
    // as a failed write, which finished reports.
    std::filesystem::create_directories(targetFolder(), ec);
    const std::filesystem::path target = nextTarget();
    if (target.empty()) {
        tb::Log::errorf("export refused: no free name for {} in {}", baseName, targetFolder().string());
        say(done.get(), "The picture could not be exported: too many with that name.");
        return;
    }
    show(panel.get(), false);
    // Taken now, so a second export while this one is drawn gets the next name.
    writing_.insert(target);
    // Plain names, not a structured binding: the browser build's compiler cannot capture those.
    const auto size = pictureSize(scale, portrait);
    const int w = size.first, h = size.second;
    tb::Ref<ExportPanel> self(this);
    auto finished = [self, target, w, h](const std::filesystem::path&, bool ok) {
        ExportPanel* p = self.get();
        // The claim ends on success and on failure alike. After a success the file itself keeps
        // the name taken; after a failure the name is free for the next try.
        if (p) p->writing_.erase(target);
        if (!ok) {
            tb::Log::errorf("export to {} failed", target.string());
            if (p) say(p->done.get(), "The picture could not be written.");
            return;
        }
        tb::Log::infof("exported {}x{} to {}", w, h, target.string());
        if (!p) return;
        p->lastExport_ = target.string();
        say(p->done.get(), "Saved to your pictures as \"" + target.filename().string() + "\".");
    };
    // The picture carries the character as it is now, as every picture the game writes does.
    std::vector<tb::PngText> texts = gallery::recipeTextsNow(rt, savedName_);
    // Mutable, because the callback moves finished and texts out of itself into the writer; it can
    // therefore serve one picture only.
    auto drawn = [self, target, w, h, finished, texts = std::move(texts)](tb::Image picture) mutable {
        if (picture.empty()) {
            tb::Log::errorf("export of {}x{} failed: the stage could not be drawn", w, h);
            if (ExportPanel* p = self.get()) {
                // finished is not called on this path, so the claimed name is given back here.
                p->writing_.erase(target);
                say(p->done.get(), "The picture could not be made.");
            }
            return;
        }
        ExportPanel* p = self.get();
        if (!p) {
            tb::Log::errorf("export to {} dropped: the game left the stage while it was drawn", target.string());
            return;
        }
        say(p->done.get(), "Writing the picture...");
        // Encoded on the picture writer's thread, not the game's.
        if (auto* renderer = p->runtime().services().get<tb::Renderer>()) {
            renderer->writePicture(std::move(picture), target.parent_path(), target.filename().string(),
                                   std::move(finished), std::move(texts));
        } else {
            // Without a renderer the file is written right here, and its result goes through the
            // same finished, so both ways release the name and report alike.
            finished(target, tb::savePng(picture, target, 1, texts));
        }
    };
    const gallery::StageShot shot{w, h, transparent, portrait};
    // The later painter is preferred when both exist. Without it, the picture is drawn and passed
    // to drawn before ExportGo returns.
    if (!later) {
        drawn(paint(rt, shot));
        return;
    }
    say(done.get(), "Drawing the picture...");
    // The notice counts up while the picture is drawn, a step of ten at a time.
    auto shownStep = std::make_shared<int>(-1);
    auto progress = [self, shownStep](float share) {
        ExportPanel* p = self.get();
        // The fraction is cut off: a share of 0.37 gives step 3 and shows 30 %. The text is set
        // only when the step changes, and starting from -1 lets step 0 show as well.
        const int step = static_cast<int>(share * 10);
        if (!p || step == *shownStep) return;
        *shownStep = step;
        say(p->done.get(), "Drawing the picture... " + std::to_string(step * 10) + " %");
    };
    later(rt, shot, std::move(drawn), std::move(progress));
}

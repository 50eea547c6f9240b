#pragma once
// The gallery's objects in the "Main" scene: the saving, cache, gallery and sharing behaviours
// on their own root objects (they keep working while the gallery panel is hidden), the two
// galleries inside the gallery panel, and the name prompt and notices over everything.
#include <string>
#include <string_view>

#include "platform/core/Runtime.h"

class ScreenShotTake;
class CharacterLoadingManager;
class LoadGallery1;
class LoadGallery;
class ScrollSnapRect;
class Test;
class GameManager;
namespace gallery {
class CharacterPorter;
}
class ExportPanel;

// Hides its own object: the close button of a notice that has no operation of its own.
class GalleryPanel : public tb::Behaviour {
  public:
    GalleryPanel();
    void Close();
    std::string_view typeName() const override { return "GalleryPanel"; }

  private:
    tb::Ref<tb::Behaviour> sc_;
};

// Shows `follower` exactly while `leader` is shown: a button added beside buttons that another
// behaviour shows and hides. Lives on an object that stays shown.
class ShownWith : public tb::Behaviour {
  public:
    tb::Ref<tb::GameObject> leader, follower;
    void update() override;
    std::string_view typeName() const override { return "ShownWith"; }
};

namespace tb {
class InputField;
}

// On the name prompt: the name field takes focus whenever the prompt opens, and Return in the
// field saves as the Save button does, Escape cancels as the Cancel button does.
class NamePrompt : public tb::Behaviour {
  public:
    tb::Ref<tb::InputField> field;
    tb::Ref<tb::Behaviour> saver;  // whose `saveOp` the Save button calls
    std::string saveOp;
    tb::Ref<tb::Behaviour> closer;  // whose `cancelOp` the Cancel button calls
    std::string cancelOp;

    void start() override;
    void onEnable() override;
    void update() override;
    std::string_view typeName() const override { return "NamePrompt"; }

  private:
    enum class Pending { None, Save, Cancel };
    void endEdit();
    bool hooked_ = false;
    bool focusWanted_ = false;
    Pending pending_ = Pending::None;
};

namespace gallery {

inline constexpr int kSmallGallerySlots = 50;
inline constexpr int kBigGalleryPages = 54;

struct GalleryObjects {
    ScreenShotTake* shot = nullptr;
    CharacterLoadingManager* cache = nullptr;
    LoadGallery1* small = nullptr;
    LoadGallery* big = nullptr;
    ScrollSnapRect* snap = nullptr;
    Test* share = nullptr;
    gallery::CharacterPorter* porter = nullptr;
    ExportPanel* exporter = nullptr;
};

// Builds everything on `canvas`, the editor canvas tagged "CanvasController" with its
// CanvasController, after the editor exists. `gm` is the scene's GameManager; without one the
// object tagged "GameManager" is looked up (which a scene still being built does not show).
// Uses the scene's "Gallery", "Overlays" and "Editor" objects when present and makes plain ones
// when not.
GalleryObjects buildGalleryObjects(tb::Runtime& rt, tb::GameObject& canvas, GameManager* gm = nullptr);

}  // namespace gallery

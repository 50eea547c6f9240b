#pragma once
// Exporting the character on the stage as a picture: 1, 2 or 4 times the stage's size, drawn
// from the art at that size (never a screen shot scaled up), on its background or on nothing,
// the whole figure or head and shoulders. Written into the user's pictures folder beside the
// shared pictures, under a name no picture there has yet.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Runtime.h"
#include "platform/render/Sprite.h"

class ExportPanel : public tb::Behaviour {
  public:
    ExportPanel();

    // The stage's size at 1x; a portrait is 4:5, as tall as the full figure's picture.
    static constexpr int kStageW = 1280, kStageH = 720, kPortraitW = 576;
    static std::pair<int, int> pictureSize(int scale, bool portrait);

    // ---- set in the scene
    tb::Ref<tb::GameObject> panel;                           // "ExportPanel", shown while choosing
    tb::Ref<tb::GameObject> size1, size2, size4, transparentChoice, portraitChoice;  // buttons
    tb::Ref<tb::GameObject> done;                            // told where the picture went
    tb::SpritePtr chosenSprite, plainSprite;                 // a choice's button, on and off
    // Where pictures go; the share sheet's pictures folder when empty.
    std::filesystem::path folder;

    // ---- the choice
    int scale = 1;
    bool transparent = false;
    bool portrait = false;
    std::string baseName = "character";  // the picture's name before its size

    std::string_view typeName() const override { return "ExportPanel"; }

    // ---- interface operations
    void Open();  // for the character on the stage now
    void OpenFor(std::string displayName);  // for a saved character, put on the stage
    void Close();
    void ExportSize(int k);
    void ExportTransparent();
    void ExportPortrait();
    void ExportGo();

    // The name the next picture gets in `folder`: "<base> <k>x[ portrait][ transparent].png",
    // numbered when that is taken (on disk or by an export still being written).
    std::filesystem::path nextTarget() const;
    const std::string& lastExport() const { return lastExport_; }

  private:
    void refresh();
    std::filesystem::path targetFolder() const;
    std::set<std::filesystem::path> writing_;
    std::string savedName_;  // the gallery entry's display name, empty for the character on the stage
    std::string lastExport_;
};

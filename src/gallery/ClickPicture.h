#pragma once
// A filled gallery entry: a click reopens its saved character in the editor; its delete prompt
// removes the record and the picture for good.
#include <string>
#include <string_view>

#include "platform/core/Runtime.h"

class GameManager;
class CanvasController;
class ScreenShotTake;

class ClickPicture : public tb::Behaviour {
  public:
    ClickPicture();

    // ---- set by the gallery loader
    std::string name;  // record tag
    std::string path;  // full path of the picture
    int Number = 0;

    // ---- set in the scene
    tb::Ref<tb::GameObject> panel, Gallery, DeletePanel, LoadGaller;

    // ---- found on first use
    tb::Ref<tb::GameObject> GameManager, CanvasControler;
    tb::Ref<tb::Behaviour> sc;
    tb::Ref<ScreenShotTake> SST;

    void awake() override;
    void start() override;
    std::string_view typeName() const override { return "ClickPicture"; }

    void ButtonClickReadString();
    void ShowDeletePanel();
    void NoDelete();
    void YesDelete();
    void DeletePicture();
    // Copies this entry's picture to the user's pictures folder.
    void ExportPicture();
    // Puts this entry's character on the stage and opens the export choices over it.
    void OpenExport();

  private:
    void findCollaborators();
    class GameManager* gameManager();
    CanvasController* canvasController();
    // Erases the record and commits it; on a failed commit puts it back, tells the player and
    // returns false, so the picture stays with its record.
    bool forgetRecord();
    void removePicture();
    bool bound_ = false;
};

// The two default characters offered next to the saved ones.
class ClickDefault : public tb::Behaviour {
  public:
    ClickDefault();

    tb::Ref<tb::GameObject> panelDelete, picGirl, picBoy, panel, Gallery, DeletePanel;
    tb::Ref<tb::GameObject> GameManager, CanvasControler;
    tb::Ref<tb::Behaviour> sc;
    tb::Ref<ScreenShotTake> SST;

    void awake() override;
    std::string_view typeName() const override { return "ClickDefault"; }

    void defaltPic(int num);
    void panelActive();
    void panelDeactive();
    void deleteDefault(int num);

  private:
    class GameManager* gameManager();
    CanvasController* canvasController();
};

namespace gallery {
// Puts the editor into edit mode with the category bar scrolled back to its start.
void enterEditor(tb::Runtime& rt, CanvasController* cc);
}  // namespace gallery

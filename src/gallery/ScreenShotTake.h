#pragma once
// Saving the character on screen: the save action, the name prompt, the capture into a picture
// file, the record written one second later, and the notices after it. One per main scene.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "editor/EditorPorts.h"
#include "editor/EditorShared.h"
#include "platform/core/Runtime.h"

namespace tb {
class PreferenceStore;
class Text;
}  // namespace tb
class GameManager;
class CanvasController;

class ScreenShotTake : public tb::Behaviour, public ScreenShotTakeShared, public editor::PictureSaver {
  public:
    ScreenShotTake();

    // ---- set in the scene
    tb::Ref<tb::GameObject> ShowText;  // the name prompt's warning (its child "Text" says why)
    tb::Ref<tb::GameObject> flash, panel, cam, saved, NoSavePanel, NamePanel;
    tb::Ref<tb::Text> name;  // the display-name input's label
    // Told when the picture of a save could not be written (nothing is stored then).
    tb::Ref<tb::GameObject> SaveFailedPanel;
    // Told at start when nothing this run changes can be kept (a read-only folder, a store that
    // could only be read); its child "Text" says why.
    tb::Ref<tb::GameObject> StoreProblemPanel;
    // Where exported pictures go; the share sheet's desktop folder when empty.
    std::filesystem::path exportFolder;

    // ---- found at start
    tb::Ref<tb::GameObject> GameManager, CanvasControler;
    tb::Ref<tb::Behaviour> sc;

    std::string FILENAME_PREFIX;  // record tag + "?" + display name of the save under way

    void start() override;
    std::string_view typeName() const override { return "ScreenShotTake"; }

    // ---- interface operations
    void TakeScreenShot();
    void TakeScreenShotWithName();
    void DisableFlash();
    void DisableSaved();
    void DisableUnSaved();
    void SaveData();
    // Copies a saved character's picture to the user's pictures folder as "<fileName>.png".
    // True when the copy is there.
    bool Save_Images_To_PhoneGallery(const std::string& path, const std::string& fileName);

    // Shows the failed-save notice saying `why`; the gallery's delete tells its failures here too.
    void tellFailure(const std::string& why);

    // A save is between its capture and its finished notice.
    bool saving() const { return saving_; }
    // The last path exported (empty when none succeeded).
    const std::string& lastExport() const { return lastExport_; }

  private:
    struct Capture {
        bool done = false;
        bool ok = false;
    };
    tb::Routine delayedShare(std::string tag, int number, std::string fileName,
                             std::shared_ptr<Capture> capture);
    class GameManager* gameManager();
    CanvasController* canvasController();
    void warn(const std::string& why);
    void saveFailed(const std::string& why);
    // Why no save can be kept now (the folder, the store or the character's record counter), or
    // empty when one can.
    std::string cannotSaveReason(tb::PreferenceStore& prefs, std::string_view tag);
    std::string typedName() const;

    bool saving_ = false;
    int savingCharacter_ = 0;  // what the save under way was started for
    int savingNumber_ = 0;
    std::string lastExport_;
};

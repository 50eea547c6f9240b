#pragma once
// The gallery's Import, Backup and Restore buttons, the list of files to choose from, and the
// notice telling how it went. A file dropped on the window is imported the same way.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Runtime.h"

class GameManager;

namespace gallery {

inline constexpr int kPortingChoices = 8;

class CharacterPorter : public tb::Behaviour {
  public:
    CharacterPorter();
    std::string_view typeName() const override { return "CharacterPorter"; }

    // ---- set in the scene
    tb::Ref<tb::GameObject> listPanel;  // "PortingPanel": its child "Dialog/Title" and the choices
    std::vector<tb::Ref<tb::GameObject>> choices;
    tb::Ref<tb::GameObject> noticePanel;  // "PortingNotice", its child "Text" says what happened
    tb::Ref<GameManager> gameManager;
    // Where backups go, the game's own folder in the desktop's pictures folder when empty.
    // Pictures and backups are listed from it and from the folder it is in.
    std::filesystem::path picturesFolder;

    // ---- interface operations
    void OpenImport();
    void OpenRestore();
    void Backup();
    void Choose(int index);
    void ClosePorting();

    // Adds a picture file as a saved character and says how it went.
    void importFile(const std::filesystem::path& file);
    void restoreFile(const std::filesystem::path& file);
    const std::string& lastNotice() const { return lastNotice_; }

  private:
    enum class Mode { None, Import, Restore };
    std::filesystem::path folder() const;
    void showList(const std::string& title, std::vector<std::filesystem::path> files,
                  std::vector<std::string> labels);
    void tell(const std::string& message);
    void galleryChanged();

    Mode mode_ = Mode::None;
    std::vector<std::filesystem::path> listed_;
    std::string lastNotice_;
};

// The buttons in `gallery`, the list and the notice in `overlays`.
CharacterPorter& buildPortingObjects(tb::Runtime& rt, tb::GameObject& gallery, tb::GameObject& overlays,
                                     GameManager* gm);

// A file dropped on the window: imported through the scene's porter, when there is one.
void importDropped(tb::Runtime& rt, const std::string& file);

}  // namespace gallery

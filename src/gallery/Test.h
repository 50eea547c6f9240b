#pragma once
// Sharing pictures of the screen through the share sheet, and clearing what sharing left behind.
// Shared pictures are plain PNG files in the data folder; they never become saved characters.
#include <memory>
#include <string>
#include <string_view>

#include "editor/EditorPorts.h"
#include "platform/core/Runtime.h"
#include "platform/render/Texture.h"

namespace tb {
class PngFileWriter;
}

// True for the names sharing writes: "<digits>screenshot.png", the same behind a
// "dd-MM-yyyy_HH:mm:ss_" time stamp, and "shareImage.png". No saved character's picture matches.
bool isSharedPictureName(std::string_view name);

class Test : public tb::Behaviour, public editor::Sharing {
  public:
    Test();
    ~Test() override;

    std::string ScreenshotName = "screenshot.png";
    static inline int ss = 0;  // shares this run
    tb::Ref<tb::GameObject> panel, cam;
    // A share whose file never appears stops waiting after this long.
    double shareTimeout = 10;

    std::string_view typeName() const override { return "Test"; }

    void ShareScreenshotWithText(std::string text);
    void Screenshot();
    void Clear_SavedScreenShots();
    void Save_Screenshot(tb::TexturePtr texture);
    // The current character's picture, captured now and shared.
    void ShareCharacter();

  private:
    tb::Routine delayedShare(std::string path, std::string text);
    tb::Routine GetScreenshot();
    tb::Routine DelayedShare_Image(std::string path);
    void share(const std::string& path, const std::string& body, const std::string& subject,
               const std::string& chooserTitle);
    void giveUp(const std::string& path);
    std::string folder();

    std::unique_ptr<tb::PngFileWriter> writer_;  // time-stamped pictures, encoded off the main thread
};

#pragma once
// The script host of the running game: pointer and keys go to the input layer as a player's
// would, captures to the renderer, texts are read from labels and input fields.
//
// Reference coordinates (`@X,Y`, drag distances) are pixels of a 1280 x 720 picture, origin at the
// top-left, y down, the way a capture of the reference size shows them; the window scales them to
// fit with the aspect kept.
#include <filesystem>

#include "app/ScriptRunner.h"

namespace tb {

class Renderer;

class GameScriptHost : public ScriptHost {
  public:
    explicit GameScriptHost(Runtime& runtime) : rt_(runtime) {}
    std::optional<Vec2> touchPoint(GameObject& target, std::string& why) override;
    Vec2 referenceToScreen(Vec2 reference) override;
    void pointerDown(Vec2 screen) override;
    void pointerMove(Vec2 screen) override;
    void pointerUp(Vec2 screen) override;
    void typeText(const std::string& text) override;
    bool key(const std::string& name) override;
    bool capture(const std::string& path, std::string& why) override;
    bool finishCaptures(std::string& why) override;
    void settleBackgroundWork() override;
    std::optional<std::string> textOf(GameObject& target) override;
    bool writeState(const std::string& path, std::string& why) override;

    // A script path: relative ones are taken from the current directory.
    static std::filesystem::path absolute(const std::string& path);

  private:
    // The centre of what a player sees of the object, scrolled into view first.
    std::optional<Vec2> rectPoint(GameObject& target, std::string& why);

    Runtime& rt_;
    struct CaptureWait {
        std::filesystem::path path;
        bool finished = false;
        bool ok = false;
    };
    std::vector<std::shared_ptr<CaptureWait>> captures_;
};

// "Canvas/Panel/Button": the names from the root down, for messages.
std::string objectPath(const GameObject& object);

}  // namespace tb

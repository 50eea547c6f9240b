#pragma once
// The script host of the running game: pointer and keys go to the input layer, captures to the
// renderer, texts are read from labels.
#include "app/ScriptRunner.h"

namespace tb {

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
    std::optional<std::string> textOf(GameObject& target) override;
    bool writeState(const std::string& path, std::string& why) override;

private:
    Runtime& rt_;
};

}  // namespace tb

#pragma once
// Runs a parsed script against a running game. The pointer, text, capture and label parts go
// through a ScriptHost so the runner itself needs only the runtime.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Script.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"

namespace tb {

class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    // Where a player would touch the object, in screen pixels; empty with `why` when it is hidden,
    // has no on-screen shape, or another interactable element covers that point.
    virtual std::optional<Vec2> touchPoint(GameObject& target, std::string& why) = 0;
    virtual Vec2 referenceToScreen(Vec2 reference) = 0;
    virtual void pointerDown(Vec2 screen) = 0;
    virtual void pointerMove(Vec2 screen) = 0;
    virtual void pointerUp(Vec2 screen) = 0;
    virtual void typeText(const std::string& text) = 0;
    // False when the key name is unknown.
    virtual bool key(const std::string& name) = 0;
    // Queues a capture at the end of the next frame; false with `why` when it cannot.
    virtual bool capture(const std::string& path, std::string& why) = 0;
    // After that frame: waits until the queued captures are written; false with `why` when one
    // failed.
    virtual bool finishCaptures(std::string& /*why*/) { return true; }
    // Before each frame of a script: waits for pictures still being written on other threads, so
    // game time cannot run ahead of them however fast the frames are.
    virtual void settleBackgroundWork() {}
    // The text a label or input field on the object shows, if it has one.
    virtual std::optional<std::string> textOf(GameObject& target) = 0;
    // Game state dump for the `state` command; false with `why` when the scene has none.
    virtual bool writeState(const std::string& path, std::string& why) = 0;
};

class ScriptRunner {
  public:
    ScriptRunner(Runtime& runtime, ScriptHost& host, double frameSeconds);

    // Runs one frame of frameSeconds; false when the game is closing (the window was closed, the
    // process was asked to stop).
    // Without one the runner steps the runtime on the virtual clock.
    using FrameStepper = std::function<bool()>;
    void setFrameStepper(FrameStepper stepper) { stepper_ = std::move(stepper); }

    // Runs every command; returns the exit code (0, 2 script error, 3 failed expectation, 1 when
    // the game closed before the end).
    int run(const std::vector<ScriptCommand>& commands);
    const std::string& failure() const { return failure_; }

    // The object a target path names: names separated by '/', each found anywhere below the one
    // before it, active objects first.
    static GameObject* resolve(Runtime& runtime, const std::string& path);

  private:
    int runOne(const ScriptCommand& c);
    int fail(const ScriptCommand& c, int code, const std::string& why);
    bool targetPoint(const ScriptCommand& c, const std::string& target, Vec2& out, int& code);
    void frames(long long n);

    Runtime& rt_;
    ScriptHost& host_;
    double frame_;
    FrameStepper stepper_;
    std::unique_ptr<LogCapture> log_;
    std::size_t logSeen_ = 0;
    std::string failure_;
    bool quit_ = false;
    bool interrupted_ = false;  // the stepper said the game is closing
};

}  // namespace tb

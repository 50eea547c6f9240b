/*
 * Plays script commands in order against a running game. run hands each command to runOne, which
 * feeds input through the host and then advances the game with frames so it can react; the expect
 * commands run no frames and judge the state as it stands. Failures go through fail, which records
 * the message and gives back the exit code that ends the run. The quit flags and the log position
 * carry over between commands.
 */
#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "platform/ui/Focus.h"
#include "platform/ui/UiQuery.h"

namespace tb {
namespace {

bool parseNumber(const std::string& s, double& out) {
    const auto v = parseScriptNumber(s);
    if (v) out = *v;
    return v.has_value();
}

}  // namespace

ScriptRunner::ScriptRunner(Runtime& runtime, ScriptHost& host, double frameSeconds)
    : rt_(runtime), host_(host), frame_(frameSeconds), log_(std::make_unique<LogCapture>(true)) {}

GameObject* ScriptRunner::resolve(Runtime& runtime, const std::string& path) {
    return ui::findPath(runtime, path);
}

// Ends early once quit_ is set. A closing game sets interrupted_ as well, which is how run tells
// it from the quit command.
void ScriptRunner::frames(long long n) {
    for (long long i = 0; i < n && !quit_; ++i) {
        host_.settleBackgroundWork();
        if (!stepper_)
            rt_.step(frame_);
        else if (!stepper_())
            quit_ = interrupted_ = true;
    }
}

int ScriptRunner::fail(const ScriptCommand& c, int code, const std::string& why) {
    failure_ = fmt::format("script line {} ({}): {}", c.line, c.name, why);
    // The captured log is echoed as it goes; the failure line must reach stderr too.
    std::fprintf(stderr, "%s\n", failure_.c_str());
    return code;
}

// On false, code holds the exit code and the failure is already recorded, so callers just return
// it. A target starting with '@' is taken as a point and not looked up as a name.
bool ScriptRunner::targetPoint(const ScriptCommand& c, const std::string& target, Vec2& out, int& code) {
    if (!target.empty() && target[0] == '@') {
        const auto point = parseScriptPoint(target);
        if (!point) {
            code = fail(c, 2, fmt::format("'{}' is not a point @X,Y", target));
            return false;
        }
        out = host_.referenceToScreen({point->x, point->y});
        return true;
    }
    GameObject* o = resolve(rt_, target);
    if (!o) {
        code = fail(c, 2, fmt::format("no object '{}'", target));
        return false;
    }
    std::string why;
    auto p = host_.touchPoint(*o, why);
    if (!p) {
        code = fail(c, 2, fmt::format("cannot touch '{}': {}", target, why));
        return false;
    }
    out = *p;
    return true;
}

int ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    for (const auto& c : commands) {
        const int code = runOne(c);
        if (code != 0) return code;
        // Checked before quit_, because frames sets both when the game closes; the other order
        // would return 0.
        if (interrupted_) return fail(c, 1, "the game was closed before the script ended");
        if (quit_) break;
    }
    return 0;
}

// Relies on parseScript for the argument counts. A name without a branch here falls through to 0,
// so a new entry in commandTable needs one.
int ScriptRunner::runOne(const ScriptCommand& c) {
    const auto& a = c.args;
    if (c.name == "wait") {
        double s = 0;
        const auto n = parseNumber(a[0], s) ? scriptFrameCount(s / frame_, true) : std::nullopt;
        if (!n) return fail(c, 2, "wait needs seconds");
        frames(*n);
    } else if (c.name == "frames") {
        double count = 0;
        const auto n = parseNumber(a[0], count) ? scriptFrameCount(count, false) : std::nullopt;
        if (!n) return fail(c, 2, "frames needs a count");
        frames(*n);
    } else if (c.name == "click" || c.name == "press" || c.name == "release") {
        Vec2 p;
        int code = 0;
        if (!targetPoint(c, a[0], p, code)) return code;
        host_.pointerMove(p);
        if (c.name != "release") {
            host_.pointerDown(p);
            // The press gets a frame of its own before the release, so a click is spread over two
            // frames.
            frames(1);
        }
        if (c.name != "press") {
            host_.pointerUp(p);
            frames(1);
        }
    } else if (c.name == "drag") {
        Vec2 p;
        int code = 0;
        if (!targetPoint(c, a[0], p, code)) return code;
        double dx = 0, dy = 0, s = 0.3;
        if (!parseNumber(a[1], dx) || !parseNumber(a[2], dy) || (a.size() > 3 && !parseNumber(a[3], s)))
            return fail(c, 2, "drag needs DX DY [S]");
        // DX, DY are reference units, in the same orientation as @X,Y: convert through the host.
        const Vec2 origin = host_.referenceToScreen({0, 0});
        // Subtracting the mapped origin removes the picture's offset in the window and leaves the
        // scale: at scale 2 and 40 pixels down, a DY of 10 maps to 60, and 60 - 40 gives 20.
        const Vec2 delta = host_.referenceToScreen({static_cast<float>(dx), static_cast<float>(dy)}) - origin;
        const auto frameCount = scriptFrameCount(std::max(0.0, s / frame_), true);
        if (!frameCount) return fail(c, 2, "drag needs DX DY [S]");
        // 0.3 s at 1/60 s a frame makes 18 steps; a zero or negative time still makes 2, halfway
        // and the end.
        const long long steps = std::max<long long>(2, *frameCount);
        host_.pointerMove(p);
        host_.pointerDown(p);
        frames(1);
        for (long long i = 1; i <= steps; ++i) {
            const float k = static_cast<float>(i) / static_cast<float>(steps);
            host_.pointerMove(p + delta * k);
            frames(1);
        }
        host_.pointerUp(p + delta);
        frames(1);
    } else if (c.name == "type") {
        host_.typeText(c.rest);
        frames(1);
    } else if (c.name == "key") {
        if (!host_.key(a[0])) return fail(c, 2, fmt::format("unknown key '{}'", a[0]));
        frames(1);
    } else if (c.name == "call") {
        GameObject* o = resolve(rt_, a[0]);
        if (!o) return fail(c, 2, fmt::format("no object '{}'", a[0]));
        std::any arg;
        if (a.size() > 2) arg = a[2];
        bool called = false;
        // The first behaviour that has the operation decides; when its call returns false, later
        // ones are not tried.
        for (auto* b : o->getComponents<Behaviour>())
            if (b->hasOp(a[1])) {
                called = b->call(a[1], arg);
                break;
            }
        if (!called)
            return fail(c, 2, fmt::format("'{}' has no operation '{}' taking that argument", a[0], a[1]));
        frames(1);
    } else if (c.name == "capture") {
        std::string why;
        if (!host_.capture(a[0], why)) return fail(c, 2, why);
        frames(1);
        // The frame has to run between the two calls, as the capture is taken at its end. If the
        // game closed in that frame, the wait is skipped and run reports the closing.
        if (!quit_ && !host_.finishCaptures(why)) return fail(c, 2, why);
    } else if (c.name == "state") {
        std::string why;
        if (!host_.writeState(a[0], why)) return fail(c, 2, why);
    } else if (c.name == "expect-log") {
        const auto lines = log_->lines();
        bool found = false;
        for (std::size_t i = logSeen_; i < lines.size(); ++i)
            if (lines[i].text.find(c.rest) != std::string::npos) found = true;
        // Moves past every line searched, matched or not, so the next expect-log sees only newer
        // lines.
        logSeen_ = lines.size();
        if (!found) return fail(c, 3, fmt::format("the log did not show '{}'", c.rest));
    } else if (c.name == "expect-shown" || c.name == "expect-hidden") {
        GameObject* o = resolve(rt_, a[0]);
        if (!o) return fail(c, 2, fmt::format("no object '{}'", a[0]));
        const bool want = c.name == "expect-shown";
        if (o->activeInHierarchy() != want)
            return fail(c, 3, fmt::format("'{}' is {}", a[0], want ? "hidden" : "shown"));
    } else if (c.name == "expect-text") {
        GameObject* o = resolve(rt_, a[0]);
        if (!o) return fail(c, 2, fmt::format("no object '{}'", a[0]));
        // rest starts with the path, so the path and one separator are cut: for 'Title Hi'
        // substr(6) gives 'Hi'. A path alone expects an empty text.
        const std::string want = c.rest.size() > a[0].size() ? c.rest.substr(a[0].size() + 1) : "";
        auto text = host_.textOf(*o);
        if (!text) return fail(c, 2, fmt::format("'{}' has no text", a[0]));
        if (*text != want) return fail(c, 3, fmt::format("'{}' shows '{}', not '{}'", a[0], *text, want));
    } else if (c.name == "expect-focus") {
        GameObject* o = resolve(rt_, a[0]);
        if (!o) return fail(c, 2, fmt::format("no object '{}'", a[0]));
        FocusManager& focus = FocusManager::of(rt_);
        // Focus counts only while its ring is shown; a focused object without the ring fails like
        // no focus at all.
        GameObject* has = focus.ringShown() ? focus.focused() : nullptr;
        if (has != o)
            return fail(c, 3,
                        fmt::format("the focus ring is {}, not on '{}'",
                                    has ? fmt::format("on '{}'", has->name()) : std::string("not shown"), a[0]));
    } else if (c.name == "quit") {
        // run leaves its loop after this command and returns 0, with the remaining commands not
        // run.
        quit_ = true;
    }
    return 0;
}

}  // namespace tb

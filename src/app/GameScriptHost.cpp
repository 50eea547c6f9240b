#include "app/GameScriptHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include <fmt/format.h>
#include <fmt/std.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/services/StateProviders.h"
#include "platform/store/DataFolder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiQuery.h"

namespace tb {

std::string objectPath(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

std::filesystem::path GameScriptHost::absolute(const std::string& path) {
    std::error_code ec;
    auto abs = std::filesystem::absolute(std::filesystem::path(path), ec);
    return ec ? std::filesystem::path(path) : abs.lexically_normal();
}

// ---- where a player would touch

std::optional<Vec2> GameScriptHost::rectPoint(GameObject& target, std::string& why) {
    if (ui::scrollIntoView(target))
        if (auto* es = rt_.services().get<EventSystem>()) es->layoutAll();
    const auto box = ui::screenRectOf(target);
    if (!box) {
        why = "it has no rect, sprite or collision box to touch";
        return std::nullopt;
    }
    const Vec2 p = box->center();
    // Still clipped away (a masked area that does not scroll, or content shorter than the view).
    for (GameObject* o = &target; o; o = o->parent()) {
        auto* rect = o->getComponent<RectTransform>();
        if (!rect || !rect->mask() || !rect->mask()->isActiveAndEnabled()) continue;
        if (!rect->containsScreenPoint(p)) {
            why = fmt::format("it is outside the visible part of '{}'", objectPath(*o));
            return std::nullopt;
        }
    }
    return p;
}

std::optional<Vec2> GameScriptHost::touchPoint(GameObject& target, std::string& why) {
    if (!target.activeInHierarchy()) {
        why = "it is hidden";
        return std::nullopt;
    }
    auto* es = rt_.services().get<EventSystem>();
    if (es) es->layoutAll();  // the scene may have changed since the last frame's layout

    const auto p = rectPoint(target, why);
    if (!p) return std::nullopt;
    if (!std::isfinite(p->x) || !std::isfinite(p->y) || p->x < 0 || p->y < 0 ||
        p->x >= static_cast<float>(rt_.screen.width) || p->y >= static_cast<float>(rt_.screen.height)) {
        why = fmt::format("it is off the screen (at {:.0f},{:.0f})", p->x, p->y);
        return std::nullopt;
    }
    if (!es) return p;

    // What a tap there lands on. The target, a part of it, or whatever takes its presses is
    // fine; so is nothing at all, or a plain backdrop it sits on (a label on a panel). Anything
    // else is in the way.
    PointerTarget found;
    if (es->reaches(target, *p, &found) || !found.hit) return p;
    if (!found.handler && target.isDescendantOf(found.hit)) return p;
    GameObject* cover = found.handler ? found.handler : found.hit;
    why = fmt::format("it is covered by '{}'", objectPath(*cover));
    return std::nullopt;
}

Vec2 GameScriptHost::referenceToScreen(Vec2 reference) {
    return ui::referenceToScreen(rt_, reference);
}

// ---- input

void GameScriptHost::pointerDown(Vec2 p) {
    Input::of(rt_).feedPointerDown(p);
}
void GameScriptHost::pointerMove(Vec2 p) {
    Input::of(rt_).feedPointerMove(p);
}
void GameScriptHost::pointerUp(Vec2 p) {
    Input::of(rt_).feedPointerUp(p);
}
void GameScriptHost::typeText(const std::string& text) {
    Input::of(rt_).feedText(text);
}

bool GameScriptHost::key(const std::string& name) {
    Key k = Key::Other;
    unsigned mods = kModNone;
    if (!parseKeyChord(name, k, mods)) return false;
    Input::of(rt_).feedKey(k, mods);
    return true;
}

// ---- captures

bool GameScriptHost::capture(const std::string& path, std::string& why) {
    auto* renderer = rt_.services().get<Renderer>();
    if (!renderer || !renderer->ok()) {
        why = "there is no renderer to capture from";
        return false;
    }
    const auto abs = absolute(path);
    std::string ext = abs.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != ".png") {
        why = fmt::format("a capture is written as a .png file, not '{}'", path);
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(abs.parent_path(), ec)) {
        why = fmt::format("the folder {} does not exist", abs.parent_path());
        return false;
    }
    // A capture shows what a player would see once the art asked for so far is in place.
    if (auto* sprites = rt_.services().get<SpriteLibrary>()) sprites->finishLoads();
    auto wait = std::make_shared<CaptureWait>();
    wait->path = abs;
    renderer->captureScreenshot(abs.parent_path(), abs.filename().string(),
                                [wait](const std::filesystem::path&, bool ok) {
                                    wait->finished = true;
                                    wait->ok = ok;
                                });
    if (wait->finished && !wait->ok) {
        why = fmt::format("cannot capture to '{}'", path);
        return false;
    }
    captures_.push_back(std::move(wait));
    return true;
}

void GameScriptHost::settleBackgroundWork() {
    // Art asked for in one frame is in place by the next, as fast as the workers go: a script
    // sees the same pictures however busy the machine is.
    if (auto* sprites = rt_.services().get<SpriteLibrary>()) sprites->finishLoads();
    // Every picture writer of the game (captures, shares) counts its work on the main-thread
    // queue; completions reach the game through it, which the frame drains first.
    if (rt_.mainThread().outstandingWork() == 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (rt_.mainThread().outstandingWork() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool GameScriptHost::finishCaptures(std::string& why) {
    if (captures_.empty()) return true;
    auto* renderer = rt_.services().get<Renderer>();
    // The encoder runs on its own thread: wait for the files themselves, not for game time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (renderer && renderer->pendingCaptures() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Completions arrive through the main-thread queue, which the next frame would drain first.
    rt_.mainThread().drain();
    auto waits = std::move(captures_);
    captures_.clear();
    for (const auto& w : waits) {
        if (!w->finished) {
            why = fmt::format("the capture {} did not finish", w->path);
            return false;
        }
        if (!w->ok) {
            why = fmt::format("the capture {} failed (see the log)", w->path);
            return false;
        }
    }
    return true;
}

// ---- reading the game

std::optional<std::string> GameScriptHost::textOf(GameObject& target) {
    if (auto* field = target.getComponent<InputField>()) return field->text();
    if (auto* t = target.getComponent<Text>()) return t->text();
    return std::nullopt;
}

bool GameScriptHost::writeState(const std::string& path, std::string& why) {
    nlohmann::json state = nlohmann::json::object();
    if (auto* providers = rt_.services().get<StateProviders>()) state = providers->collect();
    if (state.empty()) Log::info("state: no part of the game has registered any state");
    const auto abs = absolute(path);
    if (!files::writeAll(abs, state.dump(2) + "\n")) {
        why = fmt::format("cannot write {}", abs);
        return false;
    }
    return true;
}

}  // namespace tb

#pragma once
// The scene "Main": the home panel, the gallery panel, the editor (character stage, category bar,
// item bars, editor buttons), the tutorial overlay, the leave-without-saving question and the
// no-connection notice, all on one 1280 x 720 reference canvas built from the catalogue.
//
// Other folders add their own objects (adverts, gallery, locks, colour picker, sound, update
// panel) through builder callbacks that run once the editor is in place; each gets the handles
// below and may fill fields the editor left empty (the picker panel, button bindings, ...).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/Sprite.h"

namespace tb {
class Canvas;
class Button;
}  // namespace tb
class GameManager;
class CanvasController;
class ResourceManager;

namespace scenes {

// What a builder callback gets: the main objects of the scene as built so far.
struct MainSceneParts {
    tb::Runtime& rt;
    tb::GameObject& canvas;  // the editor canvas, tagged "CanvasController"
    GameManager& gm;
    CanvasController& cc;
    ResourceManager& resources;
    tb::GameObject& editor;    // parent of the editor's interface ("ManuPanel" and the buttons)
    tb::GameObject& drawer;    // the plus button's drawer, for more editor buttons
    tb::GameObject& home;      // the home panel "MainPanel"
    tb::GameObject& gallery;   // the gallery panel "Gallery"
    tb::GameObject& overlays;  // top layer for panels shown over everything (prompts, notices)
    // The thumbnail "Item<option>" of an item bar, or null.
    tb::GameObject* thumbnail(int character, int category, int option) const;
};

using MainSceneBuilder = std::function<void(MainSceneParts&)>;

// The callbacks every "Main" build of a runtime runs, in the order they were added.
struct MainSceneExtension {
    std::string name;  // for log lines: "ads", "gallery", ...
    MainSceneBuilder build;
};
std::vector<MainSceneExtension>& mainSceneExtensions(tb::Runtime& rt);
// Adds a callback to `rt`'s builds; one with the same name replaces the earlier one.
void addMainSceneExtension(tb::Runtime& rt, std::string name, MainSceneBuilder build);

// The builder registered as "Main".
void buildMainScene(tb::SceneBuild& build);

// Loads a sprite from the assets, or a plain placeholder when the file is missing (tests and
// builds without art).
tb::SpritePtr spriteOrPlaceholder(tb::Runtime& rt, const std::string& relativePath);

}  // namespace scenes

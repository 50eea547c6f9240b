#include "app/WebPage.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "app/GameScriptHost.h"
#include "platform/core/Runtime.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiQuery.h"

namespace tb::webpage {
namespace {

Runtime* page = nullptr;
std::function<void(const std::string&)> landed;
std::string answer;

}  // namespace

void attach(Runtime& runtime, std::function<void(const std::string&)> packLanded) {
    page = &runtime;
    landed = std::move(packLanded);
    EM_ASM({
        if (Module.tbGameStarted) Module.tbGameStarted();
    });
}

}  // namespace tb::webpage

extern "C" {

// The page: a pack of files is in place under /assets.
EMSCRIPTEN_KEEPALIVE void tb_pack_landed(const char* folder) {
    if (tb::webpage::landed) tb::webpage::landed(folder);
}

// A browser test: the object at a path of names (as scripts name them), whether it is shown,
// the point a tap on it lands at (pixels of the drawing surface) or why there is none, its
// text, and how many pictures are still on their way. The answer is JSON, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tb_probe(const char* path) {
    nlohmann::json out = nlohmann::json::object();
    tb::Runtime* rt = tb::webpage::page;
    out["found"] = false;
    if (rt) {
        out["screen"] = {rt->screen.width, rt->screen.height};
        if (auto* sprites = rt->services().get<tb::SpriteLibrary>()) out["pendingArt"] = sprites->pendingLoads();
        if (tb::GameObject* o = tb::ui::findPath(*rt, path)) {
            tb::GameScriptHost host(*rt);
            out["found"] = true;
            out["shown"] = o->activeInHierarchy();
            std::string why;
            if (const auto p = host.touchPoint(*o, why))
                out["tap"] = {p->x, p->y};
            else
                out["why"] = why;
            if (const auto text = host.textOf(*o)) out["text"] = *text;
        }
    }
    tb::webpage::answer = out.dump();
    return tb::webpage::answer.c_str();
}

// Phones type through the page's own hidden text box (a canvas brings up no keyboard): the page
// asks after each touch whether a text field has focus, and hands over what is typed.
EMSCRIPTEN_KEEPALIVE int tb_editing_text() {
    tb::Runtime* rt = tb::webpage::page;
    auto* es = rt ? rt->services().get<tb::EventSystem>() : nullptr;
    tb::GameObject* selected = es ? es->selected() : nullptr;
    auto* field = selected ? selected->getComponent<tb::InputField>() : nullptr;
    return field && field->isFocused() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void tb_type(const char* utf8) {
    if (tb::webpage::page) tb::Input::of(*tb::webpage::page).feedText(utf8);
}

// A key by the script mode's name ("BackSpace", "Return").
EMSCRIPTEN_KEEPALIVE void tb_key(const char* name) {
    if (!tb::webpage::page) return;
    if (const auto key = tb::keyFromName(name)) tb::Input::of(*tb::webpage::page).feedKey(*key);
}
}

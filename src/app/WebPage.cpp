#include "app/WebPage.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "app/GameScriptHost.h"
#include "platform/core/Runtime.h"
#include "platform/render/SpriteLibrary.h"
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
}

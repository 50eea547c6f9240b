/*
 * Remembers the colours of an object's graphics and those below it, scales their alpha up from the
 * start of the fade, and puts the exact colours back when time runs out or the component is
 * disabled.
 */
#include "platform/ui/Fade.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Graphic.h"

namespace tb {

namespace {
void collect(GameObject& o, std::vector<std::pair<Ref<Graphic>, Color>>& out) {
    for (Graphic* g : o.getComponents<Graphic>()) out.emplace_back(Ref<Graphic>(g), g->color());
    for (GameObject* c : o.children()) collect(*c, out);
}
}  // namespace

void FadeIn::begin(double seconds) {
    // A fade begun during a fade ends at the same colours, not at the half-faded ones.
    if (graphics_.empty()) collect(gameObject(), graphics_);
    seconds_ = seconds;
    elapsed_ = 0;
    // Applied at once, so the graphics do not stay at full colour until the next update.
    update();
}

void FadeIn::update() {
    if (graphics_.empty()) return;
    elapsed_ += runtime().time().deltaTime;
    const float k = seconds_ > 0 ? static_cast<float>(std::min(1.0, elapsed_ / seconds_)) : 1.0f;
    if (k >= 1) {
        finish();
        return;
    }
    // Scales the remembered alpha, not the current one: 0.1 s into 0.5 s, an alpha of 0.8 shows as
    // 0.16.
    for (auto& [g, c] : graphics_)
        if (Graphic* graphic = g.get()) graphic->setColor({c.r, c.g, c.b, c.a * k});
}

void FadeIn::onDisable() {
    finish();
}

void FadeIn::finish() {
    for (auto& [g, c] : graphics_)
        if (Graphic* graphic = g.get()) graphic->setColor(c);
    graphics_.clear();
}

void fadeIn(GameObject& object, double seconds) {
    if (!(seconds > 0)) return;
    auto* fade = object.getComponent<FadeIn>();
    if (!fade) fade = &object.addComponent<FadeIn>();
    fade->begin(seconds);
}

}  // namespace tb

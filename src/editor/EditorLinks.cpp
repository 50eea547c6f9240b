/*
 * Carries calls from the editor to behaviours, services and scene objects that may be absent,
 * turning a missing one into a log line, a zero or no effect. playSound goes through
 * callIfPresent, which checks the target and then the operation name before calling. The
 * preference functions ask the runtime for the store on each call and keep nothing in between.
 */
#include "editor/EditorLinks.h"

#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Analytics.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Graphic.h"

namespace editor {

bool callIfPresent(tb::Behaviour* target, std::string_view typeName, std::string_view op,
                   const std::any& arg) {
    if (!target) {
        tb::Log::infof("{}.{} skipped: no {} in this scene", typeName, op, typeName);
        return false;
    }
    if (!target->hasOp(op)) {
        tb::Log::infof("{}.{} skipped: {} has no such operation", typeName, op, typeName);
        return false;
    }
    return target->call(op, arg);
}

void playSound(tb::Runtime& rt, tb::Ref<tb::Behaviour>& sc, std::string_view op) {
    // The sound component keeps itself across scene loads, so look again when the one held is gone.
    if (!sc) sc = find<SoundCues>(rt);
    callIfPresent<SoundCues>(sc.get(), op);
}

void logEvent(tb::Runtime& rt, std::string_view name) {
    if (auto* a = rt.services().get<tb::IAnalytics>()) a->logEvent(name);
}

void setPref(tb::Runtime& rt, std::string_view key, int value) {
    if (auto* p = rt.services().get<tb::PreferenceStore>())
        p->setInt(key, value);
    else
        tb::Log::infof("preference {} not written: no preference store", key);
}

// A missing store reads as 0, the same as the default passed for a key, so a caller cannot tell
// the two apart.
int getPref(tb::Runtime& rt, std::string_view key) {
    auto* p = rt.services().get<tb::PreferenceStore>();
    return p ? p->getInt(key, 0) : 0;
}

void show(tb::GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}

void tint(tb::GameObject* object, const tb::Color& colour) {
    if (!object) return;
    // The Graphic is tried first, so an object carrying both components has only that one tinted;
    // lookOf in EditHistory reads the colour in the same order.
    if (auto* g = object->getComponent<tb::Graphic>())
        g->setColor(colour);
    else if (auto* s = object->getComponent<tb::SpriteRenderer>())
        s->setColor(colour);
}

tb::Color rgba(int r, int g, int b, int a) {
    return tb::Color::fromBytes(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a));
}

}  // namespace editor

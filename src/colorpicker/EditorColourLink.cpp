#include "colorpicker/EditorColourLink.h"

#include <fmt/format.h>

#include "kit/ColourCodeReceiver.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

std::string pickerColourCode(const tb::Color& colour) {
    const auto bytes = colour.toBytes();
    return fmt::format("{:03}{:03}{:03}255", bytes[0], bytes[1], bytes[2]);
}

namespace {

tb::Behaviour* colourReceiverOn(tb::GameObject& object, tb::OpId op) {
    for (const auto& c : object.components())
        if (auto* b = dynamic_cast<tb::Behaviour*>(c.get()); b && b->ops().find(op)) return b;
    return nullptr;
}

}  // namespace

bool EditorColourLink::find(tb::Runtime& rt) {
    op_ = tb::opId("ColorChangeHairs");
    tb::Behaviour* found = nullptr;
    for (tb::GameObject* o : rt.findAllWithTag("GameManager"))
        if ((found = colourReceiverOn(*o, op_))) break;
    if (!found) {
        rt.forEachObject([&](tb::GameObject& o) {
            if (found || !o.activeInHierarchy()) return;
            for (const auto& c : o.components())
                if (auto* b = dynamic_cast<tb::Behaviour*>(c.get());
                    b && dynamic_cast<ColourCodeReceiver*>(b) && b->ops().find(op_)) {
                    found = b;
                    return;
                }
        });
    }
    target_ = found;
    if (found) {
        reportedMissing_ = false;
    } else if (!reportedMissing_) {
        reportedMissing_ = true;
        tb::Log::info("Colour picker: no GameManager in the scene; colours stay in the picker");
    }
    return found != nullptr;
}

void EditorColourLink::send(tb::Runtime& rt, const std::string& code) {
    if (!target_ && !find(rt)) return;
    if (const tb::Operation* op = target_->ops().find(op_)) op->call(std::any(code));
}

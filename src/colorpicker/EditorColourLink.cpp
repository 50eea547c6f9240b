/*
 * Turns a colour into the editor's digit code and delivers it to whichever behaviour in the scene
 * offers the "ColorChangeHairs" operation. The link keeps the behaviour it found and searches
 * again only when it holds none, so sending and asking for the current colour work without an
 * earlier call to find. With no editor, both do nothing beyond the search and its log line.
 */
#include "colorpicker/EditorColourLink.h"

#include <fmt/format.h>

#include "kit/ColourCodeReceiver.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

// Zero padding keeps each channel three digits wide, which channelsOfCode relies on: (1, 0.5, 0)
// becomes "255128000255".
std::string pickerColourCode(const tb::Color& colour) {
    const auto bytes = colour.toBytes();
    return fmt::format("{:03}{:03}{:03}255", bytes[0], bytes[1], bytes[2]);
}

std::optional<std::array<std::uint8_t, 3>> channelsOfCode(std::string_view code) {
    if (code.size() < 9) return std::nullopt;
    std::array<std::uint8_t, 3> out{};
    for (std::size_t g = 0; g < 3; ++g) {
        int v = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            const char c = code[g * 3 + i];
            if (c < '0' || c > '9') return std::nullopt;
            v = v * 10 + (c - '0');
        }
        // Three digits reach 999, more than a byte holds, so the group wraps: "300" gives 44.
        out[g] = static_cast<std::uint8_t>(v % 256);
    }
    return out;
}

namespace {

// Takes the first behaviour that offers the operation, whatever its class; a receiver found by tag
// need not be a ColourCodeReceiver.
tb::Behaviour* colourReceiverOn(tb::GameObject& object, tb::OpId op) {
    for (const auto& c : object.components())
        if (auto* b = dynamic_cast<tb::Behaviour*>(c.get()); b && b->ops().find(op)) return b;
    return nullptr;
}

}  // namespace

// Tagged objects come first. The fallback walks the scene's active objects and asks for both the
// ColourCodeReceiver interface and the operation. The result replaces the old target even when
// nothing was found.
bool EditorColourLink::find(tb::Runtime& rt) {
    op_ = tb::opId("ColorChangeHairs");
    tb::Behaviour* found = nullptr;
    for (tb::GameObject* o : rt.findAllWithTag("GameManager"))
        if ((found = colourReceiverOn(*o, op_))) break;
    if (!found) {
        rt.forEachObject([&](tb::GameObject& o) {
            // The walk goes on after a match, so later objects are skipped here and the first
            // match stands.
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
        // A success re-arms the log line, so losing the editor later is reported once more.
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

std::string EditorColourLink::colourBeingColoured(tb::Runtime& rt) {
    if (!target_ && !find(rt)) return {};
    auto* receiver = dynamic_cast<ColourCodeReceiver*>(target_.get());
    // A target found by its tag may lack the interface; the answer is then empty, as it is without
    // an editor.
    return receiver ? receiver->colourCodeBeingColoured() : std::string();
}

#pragma once
// How both pickers hand a colour to the editor: a twelve-character code passed to the editor's
// "ColorChangeHairs". The editor is found by its tag (or as the ColourCodeReceiver it implements)
// and called by operation, so the picker needs nothing of the editor's code and works in scenes
// without one.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Ops.h"

namespace tb {
class Runtime;
}

// Red, green and blue of a 0..1 colour as three-digit groups (halves to even), then "255":
// alpha never travels to the editor.
std::string pickerColourCode(const tb::Color& colour);

// The channels of a code's first nine characters (each group modulo 256), as the editor reads
// it; nothing when they are not nine digits.
std::optional<std::array<std::uint8_t, 3>> channelsOfCode(std::string_view code);

class EditorColourLink {
  public:
    // Looks the editor up now; false (and one log line) when there is none yet.
    bool find(tb::Runtime& rt);
    // Passes the code on; looks the editor up again when it is missing, and does nothing else
    // (with one log line per miss streak) when there still is none.
    void send(tb::Runtime& rt, const std::string& code);
    // The code the editor says a colour would replace now; empty without an editor or an answer.
    std::string colourBeingColoured(tb::Runtime& rt);
    bool connected() const { return static_cast<bool>(target_); }

  private:
    tb::Ref<tb::Behaviour> target_;
    tb::OpId op_ = 0;
    bool reportedMissing_ = false;
};

// The text field's filter, caret and selection: typed text and editing keys (with Shift and Ctrl)
// in any order, with any limit. The text never holds a control character nor exceeds the limit,
// caret and selection stay within it, and valid UTF-8 typed in stays valid UTF-8.
#include <fmt/format.h>
#include <algorithm>

#include "fuzz/FuzzTarget.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"

namespace {

bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

std::string check(std::string_view input) {
    static tb::Runtime rt;
    static tb::InputField& field = rt.createObject("Field").addComponent<tb::InputField>();
    if (input.empty()) return {};
    field.deactivateInputField();
    field.setCharacterLimit(static_cast<unsigned char>(input[0]) % 40);
    field.setText("");
    tb::Clipboard::of(rt).setText("");  // an earlier input's cut must not reach this one
    field.activateInputField();
    if (!field.isFocused()) return "the field does not take focus";
    input.remove_prefix(1);

    // A byte 0xF8..0xFF (never part of UTF-8) is a key, and the byte after it says which table
    // and which modifiers (bit 0 Shift, bit 1 Ctrl); any other run up to the next is typed text.
    static constexpr tb::Key kKeys[2][8] = {
        {tb::Key::BackSpace, tb::Key::Delete, tb::Key::Left, tb::Key::Right, tb::Key::Home, tb::Key::End,
         tb::Key::A, tb::Key::V},
        {tb::Key::Escape, tb::Key::X, tb::Key::C, tb::Key::Up, tb::Key::Down, tb::Key::Tab, tb::Key::Space,
         tb::Key::Other}};
    std::vector<tb::InputEvent> events;
    bool typedValid = true;
    while (!input.empty()) {
        const auto b = static_cast<unsigned char>(input[0]);
        tb::InputEvent e;
        if (b >= 0xF8) {
            const auto how = input.size() > 1 ? static_cast<unsigned char>(input[1]) : 0u;
            e.kind = tb::InputEvent::Kind::Key;
            e.key = kKeys[(how >> 2) & 1][b - 0xF8];
            e.mods = ((how & 1) ? tb::kModShift : 0u) | ((how & 2) ? tb::kModCtrl : 0u);
            input.remove_prefix(std::min<std::size_t>(2, input.size()));
        } else {
            std::size_t n = 1;
            while (n < input.size() && static_cast<unsigned char>(input[n]) < 0xF8) ++n;
            e.kind = tb::InputEvent::Kind::Text;
            e.text = std::string(input.substr(0, n));
            typedValid = typedValid && validUtf8(e.text);
            input.remove_prefix(n);
        }
        events.push_back(std::move(e));
    }
    field.onUpdateSelected(events);

    const std::string& text = field.text();
    const std::size_t count = tb::InputField::characterCount(text);
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return fmt::format("control character kept in '{}'", tbfuzz::escaped(text));
    const std::size_t limit = field.characterLimit() > 0 ? static_cast<std::size_t>(field.characterLimit())
                                                         : tb::InputField::kMaxCharacters;
    if (count > limit) return fmt::format("{} characters past the limit {}", count, limit);
    if (field.caretPosition() > count)
        return fmt::format("caret {} past {} characters", field.caretPosition(), count);
    if (field.selectionStart() > field.selectionEnd() || field.selectionEnd() > count)
        return fmt::format("selection {}..{} outside {} characters", field.selectionStart(),
                           field.selectionEnd(), count);
    if (typedValid && !validUtf8(text)) return fmt::format("valid input became '{}'", tbfuzz::escaped(text));
    return {};
}

}  // namespace

TB_FUZZ_TARGET(textfield, check);

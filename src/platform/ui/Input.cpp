/*
 * Queues pointer, key, text and scroll input as it is fed and turns it into per-frame state,
 * beside lookups between keys and their names. Feeding changes nothing a reader of the current
 * frame sees. The hook registered for FramePhase::Input runs beginFrame, which takes over the
 * queues and replays the events in order to rebuild that state. Pointer position and the held flag
 * carry over between frames, while the press and release flags, keys, text and scroll start
 * afresh.
 */
#include "platform/ui/Input.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "platform/core/Runtime.h"

namespace tb {

namespace {
// Searched in both directions. The size must equal the number of entries: a spare one would be
// filled with Key::Return and an empty name, and an empty string would then name Return.
constexpr std::array<std::pair<Key, std::string_view>, 14> kKeyNames{{
    {Key::Return, "Return"},
    {Key::Escape, "Escape"},
    {Key::BackSpace, "BackSpace"},
    {Key::Tab, "Tab"},
    {Key::Delete, "Delete"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Home, "Home"},
    {Key::End, "End"},
    {Key::Space, "Space"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Slash, "Slash"},
    {Key::Question, "Question"},
}};
// A letter's index here is its distance from Key::A, so this order and the enum's must agree;
// kDigits relies on Num0 in the same way.
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}
InputEvent eventOf(InputEvent::Kind kind, Vec2 position) {
    InputEvent e;
    e.kind = kind;
    e.position = position;
    return e;
}
}  // namespace

// Table names must match in exact case, while single letters may be in either: "B" is lowered,
// found at index 1 and becomes Key::A + 1, which is Key::B.
std::optional<Key> keyFromName(std::string_view name) {
    for (const auto& [k, n] : kKeyNames)
        if (n == name) return k;
    if (name == "/") return Key::Slash;
    if (name == "?") return Key::Question;
    if (name.size() == 1) {
        if (auto i = kLetters.find(lower(name[0])); i != std::string_view::npos)
            return static_cast<Key>(static_cast<int>(Key::A) + static_cast<int>(i));
        if (auto i = kDigits.find(name[0]); i != std::string_view::npos)
            return static_cast<Key>(static_cast<int>(Key::Num0) + static_cast<int>(i));
    }
    return std::nullopt;
}

// The views point into constants, so they stay valid after the call.
std::string_view keyName(Key key) {
    for (const auto& [k, n] : kKeyNames)
        if (k == key) return n;
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z))
        return kLetters.substr(static_cast<std::size_t>(k - static_cast<int>(Key::A)), 1);
    if (k >= static_cast<int>(Key::Num0) && k <= static_cast<int>(Key::Num9))
        return kDigits.substr(static_cast<std::size_t>(k - static_cast<int>(Key::Num0)), 1);
    return "Other";
}

// Peels modifiers off the front: "ctrl+shift+z" sets both bits and leaves "z" for keyFromName. On
// failure key is untouched, but mods may already hold the bits read so far.
bool parseKeyChord(std::string_view chord, Key& key, unsigned& mods) {
    mods = kModNone;
    for (;;) {
        const auto plus = chord.find('+');
        // A lone "+" or a trailing one names no key.
        if (plus == std::string_view::npos || plus + 1 == chord.size()) break;
        const std::string_view mod = chord.substr(0, plus);
        if (equalNoCase(mod, "ctrl"))
            mods |= kModCtrl;
        else if (equalNoCase(mod, "shift"))
            mods |= kModShift;
        else
            return false;
        chord.remove_prefix(plus + 1);
    }
    const auto k = keyFromName(chord);
    if (!k) return false;
    key = *k;
    return true;
}

InputState::InputState(Runtime& rt) : rt_(rt) {
    // The hook captures this, so the destructor has to remove it.
    hook_ = rt_.addFrameHook(FramePhase::Input, [this] { beginFrame(); });
}

InputState::~InputState() {
    rt_.removeFrameHook(hook_);
}

bool InputState::keyWentDown(Key key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

void InputState::feedPointerMove(Vec2 p) {
    pending_.push_back(eventOf(InputEvent::Kind::PointerMove, p));
    // Follows the newest fed point, not the frame's, so a key or an argument-free press fed right
    // after a move gets the new position.
    lastFed_ = p;
}

void InputState::feedPointerDown(Vec2 p) {
    pending_.push_back(eventOf(InputEvent::Kind::PointerDown, p));
    lastFed_ = p;
}

void InputState::feedPointerUp(Vec2 p) {
    pending_.push_back(eventOf(InputEvent::Kind::PointerUp, p));
    lastFed_ = p;
}

void InputState::feedSecondaryPress(Vec2 p) {
    pendingSecondary_.push_back(p);
}

void InputState::feedKey(Key key, unsigned mods) {
    InputEvent e = eventOf(InputEvent::Kind::Key, lastFed_);
    e.key = key;
    e.mods = mods;
    pending_.push_back(std::move(e));
}

void InputState::feedText(std::string utf8) {
    if (utf8.empty()) return;
    InputEvent e = eventOf(InputEvent::Kind::Text, lastFed_);
    e.text = std::move(utf8);
    pending_.push_back(std::move(e));
}

void InputState::feedScroll(Vec2 steps) {
    InputEvent e = eventOf(InputEvent::Kind::Scroll, lastFed_);
    e.scroll = steps;
    pending_.push_back(std::move(e));
}

void InputState::feedTap(Vec2 p) {
    feedPointerDown(p);
    feedPointerUp(p);
}

void InputState::setTextInputWanted(bool on) {
    if (textWanted_ == on) return;
    textWanted_ = on;
    onTextInputWanted.emit(on);
}

void InputState::beginFrame() {
    frame_ = std::move(pending_);
    // A moved-from vector has unspecified contents, so it is cleared before it collects input for
    // the next frame.
    pending_.clear();
    secondary_ = std::move(pendingSecondary_);
    pendingSecondary_.clear();
    // Kept from before the replay for pointerDelta: moves from x 10 to 14 and then 20 in one frame
    // give 10.
    framePosition_ = position_;
    // held_ is left out because a press can last many frames. A tap within one frame ends with
    // both edge flags set and held_ false.
    wentDown_ = wentUp_ = false;
    keys_.clear();
    text_.clear();
    scroll_ = {};
    for (const InputEvent& e : frame_) {
        switch (e.kind) {
            case InputEvent::Kind::PointerMove:
                position_ = e.position;
                break;
            case InputEvent::Kind::PointerDown:
                position_ = e.position;
                wentDown_ = true;
                held_ = true;
                break;
            case InputEvent::Kind::PointerUp:
                position_ = e.position;
                wentUp_ = true;
                held_ = false;
                break;
            case InputEvent::Kind::Key:
                keys_.push_back(e.key);
                break;
            case InputEvent::Kind::Text:
                text_ += e.text;
                break;
            case InputEvent::Kind::Scroll:
                scroll_ = scroll_ + e.scroll;
                break;
        }
    }
}

InputState& Input::of(Runtime& rt) {
    if (auto* s = rt.services().get<InputState>()) return *s;
    auto state = std::make_shared<InputState>(rt);
    // The service entry is a raw pointer and the local shared_ptr ends on return, so the share
    // given to adopt is what the returned reference depends on.
    rt.services().set<InputState>(state.get());
    rt.adopt(state);
    return *state;
}

}  // namespace tb

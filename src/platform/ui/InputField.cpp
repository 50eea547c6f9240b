/*
 * Edits, focuses and draws a one-line UTF-8 field. The caret and the selection anchor count
 * characters while the text is stored as bytes, so edits convert positions through byteOffset.
 * Selection by the event system leads to focus(), the frame's events then reach insert and
 * handleKey, and endEdit closes the edit. Text edits finish in changed(), which refreshes the
 * label, selection and caret before listeners are told. A dirty flag marks when the caret and
 * highlight must be measured again.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Input.h"

namespace tb {

namespace {
// Bytes of the form 10xxxxxx continue a UTF-8 character; counting the others counts code points,
// so the two bytes C3 A9 make one.
bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Typed text without control characters (a one-line field keeps no line breaks or tabs).
std::string printable(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    for (char ch : typed) {
        const auto b = static_cast<unsigned char>(ch);
        // Bytes of multi-byte characters are 0x80 or above, so this test never splits one.
        if (b < 0x20 || b == 0x7F) continue;
        out += ch;
    }
    return out;
}
}  // namespace

namespace {
// Where a label lays out its one line: the x of its first character and the line's centre y and
// height, in the label's rect, as its alignment places the whole text.
struct LineBox {
    float start, y, height;
};
LineBox lineBox(const Text& label, std::string_view text) {
    const Rect r = label.rectTransform().rect();
    const float full = label.measure(text).x;
    const float height = static_cast<float>(label.fontSize()) * 1.2f;
    // The alignment value is read as a three by three grid: the remainder picks left, centre or
    // right, the quotient top, middle or bottom. Value 5 gives h 2 and v 1, so the line ends at
    // xMax and sits at the centre height.
    const int a = static_cast<int>(label.alignment());
    const int h = a % 3, v = a / 3;
    const float start = h == 0 ? r.xMin() : h == 1 ? r.center().x - full / 2 : r.xMax() - full;
    const float y = v == 0 ? r.yMax() - height / 2 : v == 1 ? r.center().y : r.yMin() + height / 2;
    return {start, y, height};
}
}  // namespace

std::size_t InputField::characterCount(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return !isContinuation(static_cast<unsigned char>(c)); }));
}

// Finds the byte where a character starts: in "aéb", character 2 starts at byte 3 because é takes
// two. An index at or past the end gives the size, so callers can use the result as an end offset.
std::size_t InputField::byteOffset(std::string_view s, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (isContinuation(static_cast<unsigned char>(s[i]))) continue;
        if (seen == characters) return i;
        ++seen;
    }
    return s.size();
}

InputField::~InputField() {
    if (hookRuntime_ && blinkHook_) hookRuntime_->removeFrameHook(blinkHook_);
}

// Text is cleaned and cut before the comparison, so input that differs only in dropped characters
// counts as no change. The cut falls on a character boundary: "héllo" with a limit of 3 keeps 4
// bytes, "hél".
void InputField::setText(std::string text) {
    text = printable(text);
    if (characterCount(text) > capacity()) text.resize(byteOffset(text, capacity()));
    if (text == text_) return;
    text_ = std::move(text);
    caret_ = std::min(caret_, characterCount(text_));
    anchor_ = caret_;
    changed(true);
}

// Refreshes the label even when the text is the same, but never emits onValueChanged.
void InputField::setTextWithoutNotify(std::string text) {
    text = printable(text);
    if (characterCount(text) > capacity()) text.resize(byteOffset(text, capacity()));
    text_ = std::move(text);
    caret_ = std::min(caret_, characterCount(text_));
    anchor_ = caret_;
    changed(false);
}

std::size_t InputField::capacity() const {
    return limit_ > 0 ? static_cast<std::size_t>(limit_) : kMaxCharacters;
}

void InputField::setCharacterLimit(int limit) {
    limit_ = std::max(0, limit);
    // Runs the present text through the new limit; listeners hear of it only if something was cut.
    setText(text_);
}

void InputField::setTextComponent(Text* text) {
    textComponent_ = text;
    refreshLabel();
}

void InputField::setPlaceholder(Graphic* g) {
    placeholder_ = g;
    refreshLabel();
}

void InputField::setCaretPosition(std::size_t pos) {
    moveCaret(pos, false);
}

// With extend the anchor stays behind and the span up to the caret becomes the selection; without
// it the selection collapses. Positions past the end are clamped, so callers may pass caret_ + 1.
// Restarting the blink shows a focused caret at once after a move.
void InputField::moveCaret(std::size_t to, bool extend) {
    caret_ = std::min(to, characterCount(text_));
    if (!extend) anchor_ = caret_;
    caretDirty_ = true;
    blinkStart_ = gameObject().runtime().time().unscaledTime;
    refreshCaret();
}

void InputField::selectAll() {
    anchor_ = 0;
    moveCaret(characterCount(text_), true);
}

bool InputField::caretVisible() const {
    if (!focused_) return false;
    // Written as a negation so that NaN also means a steady caret, and so that zero is never
    // divided by below.
    if (!(caretBlinkRate > 0)) return true;
    // On for the first half of each blink period, starting at the last edit.
    const double period = 1.0 / caretBlinkRate;
    const double t = gameObject().runtime().time().unscaledTime - blinkStart_;
    return std::fmod(std::max(0.0, t), period) < period / 2;
}

void InputField::activateInputField() {
    if (!isInteractive()) return;
    // An object that is already selected is focused directly; otherwise selecting it leads to
    // focus() through onSelect.
    EventSystem& es = EventSystem::of(gameObject().runtime());
    if (es.selected() == &gameObject())
        focus();
    else
        es.setSelected(&gameObject());
}

void InputField::deactivateInputField() {
    if (!focused_) return;
    EventSystem& es = EventSystem::of(gameObject().runtime());
    if (es.selected() == &gameObject()) es.setSelected(nullptr);  // comes back through onDeselect
    // If onDeselect has already ended the edit, focused_ is false here and onEndEdit is not
    // emitted twice. This call covers a field that was focused without being the selected object.
    if (focused_) endEdit();
}

void InputField::onSelect() {
    if (isInteractive()) focus();
}

void InputField::onDeselect() {
    if (focused_) endEdit();
}

void InputField::focus() {
    if (focused_) return;
    focused_ = true;
    // Escape restores this copy, so it is taken once per edit, before any event is handled.
    textAtFocus_ = text_;
    caret_ = anchor_ = characterCount(text_);
    caretDirty_ = true;
    Runtime& rt = gameObject().runtime();
    blinkStart_ = rt.time().unscaledTime;
    Input::of(rt).setTextInputWanted(true);
    // Zero stands for no hook, so a field holds at most one. The callback goes through a Ref and
    // checks it before refreshing the caret.
    if (!blinkHook_) {
        hookRuntime_ = &rt;
        Ref<InputField> self(this);
        blinkHook_ = rt.addFrameHook(FramePhase::Animate, [self] {
            if (InputField* f = self.get()) f->refreshCaret();
        });
    }
    refreshCaret();
}

// The focus flag is cleared first, so a call back into deactivateInputField finds the edit over.
// The signal comes last, when the field's state is settled, and carries a copy so that a listener
// may change the text meanwhile.
void InputField::endEdit() {
    focused_ = false;
    anchor_ = caret_;
    caretDirty_ = true;
    stopBlinkHook();
    Input::of(gameObject().runtime()).setTextInputWanted(false);
    refreshCaret();
    const std::string ended = text_;
    onEndEdit.emit(ended);
}

void InputField::stopBlinkHook() {
    if (hookRuntime_ && blinkHook_) hookRuntime_->removeFrameHook(blinkHook_);
    blinkHook_ = 0;
}

void InputField::onUpdateSelected(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        // Checked before each event, since an earlier one, or a listener it woke, may have ended
        // the edit. The rest of the frame's events are then ignored.
        if (!focused_ || !isInteractive()) return;
        if (e.kind == InputEvent::Kind::Text)
            insert(e.text);
        else if (e.kind == InputEvent::Kind::Key)
            handleKey(e);
    }
}

void InputField::handleKey(const InputEvent& e) {
    const std::size_t count = characterCount(text_);
    const bool shift = (e.mods & kModShift) != 0;
    // With Ctrl held only the four shortcuts act; other keys, arrows included, are swallowed by
    // the return below.
    if (e.mods & kModCtrl) {
        Clipboard& clipboard = Clipboard::of(gameObject().runtime());
        const auto selected = [&] {
            const std::size_t from = byteOffset(text_, selectionStart());
            return text_.substr(from, byteOffset(text_, selectionEnd()) - from);
        };
        switch (e.key) {
            case Key::A:
                selectAll();
                break;
            case Key::C:
                if (hasSelection()) clipboard.setText(selected());
                break;
            case Key::X:
                if (hasSelection()) {
                    // Copied first, because erasing collapses the selection that selected() reads.
                    clipboard.setText(selected());
                    eraseSelection();
                }
                break;
            case Key::V:
                insert(clipboard.text());
                break;
            default:
                break;
        }
        return;
    }
    switch (e.key) {
        case Key::BackSpace:
            if (hasSelection())
                eraseSelection();
            else if (caret_ > 0) {
                // The caret steps back first and then names the character to erase: in "abcd" with
                // the caret at 3 it becomes 2 and "c" goes. The anchor moves along so that no
                // selection appears.
                anchor_ = --caret_;
                eraseAt(caret_);
            }
            break;
        case Key::Delete:
            if (hasSelection())
                eraseSelection();
            else if (caret_ < count)
                eraseAt(caret_);
            break;
        // Without Shift an arrow first collapses a selection to the side it points to.
        case Key::Left:
            // With characters 2 to 5 selected, plain Left goes to 2 and plain Right to 5; with
            // Shift the caret moves one step and the anchor stays.
            moveCaret(!shift && hasSelection() ? selectionStart() : caret_ > 0 ? caret_ - 1 : 0, shift);
            break;
        case Key::Right:
            moveCaret(!shift && hasSelection() ? selectionEnd() : caret_ + 1, shift);
            break;
        case Key::Home:
            moveCaret(0, shift);
            break;
        case Key::End:
            moveCaret(count, shift);
            break;
        case Key::Return:
            deactivateInputField();
            break;
        case Key::Escape:
            if (text_ != textAtFocus_) {
                // The old text is put back before the edit ends, so onEndEdit carries the restored
                // text. Listeners of onValueChanged hear of it only if it differs.
                text_ = textAtFocus_;
                caret_ = anchor_ = characterCount(text_);
                changed(true);
            }
            deactivateInputField();
            break;
        default:
            break;
    }
}

void InputField::eraseSelection() {
    // Both byte offsets are taken before the caret and anchor meet; afterwards start and end would
    // be the same.
    const std::size_t from = byteOffset(text_, selectionStart());
    const std::size_t to = byteOffset(text_, selectionEnd());
    caret_ = anchor_ = selectionStart();
    text_.erase(from, to - from);
    changed(true);
}

// With limit 5, text "abcd" and "bc" selected, typing "xyz" first leaves "ad", which has room for
// 3, and ends as "axyzd" with the caret at 4. Listeners hear of the erasure and the insertion
// separately.
void InputField::insert(std::string_view typed) {
    // This copy is made before eraseSelection can run listeners, so the insertion no longer
    // depends on the caller's view.
    std::string add = printable(typed);
    if (add.empty()) return;
    // What is typed replaces the selection, so the selection's room counts.
    if (hasSelection()) eraseSelection();
    const std::size_t have = characterCount(text_);
    {
        const std::size_t room = have >= capacity() ? 0 : capacity() - have;
        if (characterCount(add) > room) add.resize(byteOffset(add, room));
        if (add.empty()) return;
    }
    text_.insert(byteOffset(text_, caret_), add);
    caret_ += characterCount(add);
    anchor_ = caret_;
    changed(true);
}

void InputField::eraseAt(std::size_t character) {
    const std::size_t from = byteOffset(text_, character);
    const std::size_t to = byteOffset(text_, character + 1);
    text_.erase(from, to - from);
    changed(true);
}

// The caret is marked dirty before the refresh so that it is measured against the new text.
// Listeners run last and get a copy, since they may set the text again.
void InputField::changed(bool notify) {
    caretDirty_ = true;
    blinkStart_ = gameObject().runtime().time().unscaledTime;
    refreshLabel();
    if (notify) {
        const std::string now = text_;
        onValueChanged.emit(now);
    }
}

void InputField::refreshLabel() {
    if (Text* t = textComponent_.get()) t->setText(text_);
    // Depends on the text alone, so the placeholder stays visible in a focused field until
    // something is entered.
    if (Graphic* p = placeholder_.get()) p->gameObject().setActive(text_.empty());
    refreshCaret();
}

void InputField::refreshSelection() {
    Text* label = textComponent_.get();
    if (!label) return;
    const bool show = focused_ && hasSelection();
    UiImage* img = selectionImage_.get();
    if (!img) {
        // The highlight object is made on first need, as a child of the label, and afterwards only
        // switched on and off.
        if (!show) return;
        GameObject& o = gameObject().runtime().createObject("Selection", &label->gameObject());
        RectTransform::of(o);
        img = &o.addComponent<UiImage>();
        img->setRaycastTarget(false);
        selectionImage_ = img;
    }
    GameObject& o = img->gameObject();
    if (o.activeSelf() != show) o.setActive(show);
    if (!show) return;
    // A translucent band of the text's own colour over the selected characters.
    Color band = label->color();
    band.a = 0.3f;
    img->setColor(band);
    const Rect r = label->rectTransform().rect();
    const LineBox line = lineBox(*label, text_);
    const float from = label->measure(std::string_view(text_.data(), byteOffset(text_, selectionStart()))).x;
    const float to = label->measure(std::string_view(text_.data(), byteOffset(text_, selectionEnd()))).x;
    // The band is placed by its middle, relative to the centre of the label's rect. With that
    // centre at x 0, a line starting at -50 and a selection measured from 10 to 30, it sits at -30
    // and is 20 wide.
    const Vec2 at{line.start + (from + to) / 2 - r.center().x, line.y - r.center().y};
    const Vec2 size{to - from, line.height};
    RectTransform& srt = RectTransform::of(o);
    if (srt.anchoredPosition() == at && srt.sizeDelta() == size) return;
    srt.place({0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
}

void InputField::refreshCaret() {
    Text* label = textComponent_.get();
    if (!label) return;
    // Comes before the visibility test, so that the highlight also goes away when an edit ends and
    // the caret is no longer shown.
    if (caretDirty_) refreshSelection();
    const bool show = caretVisible();
    UiImage* img = caretImage_.get();
    if (!img) {
        if (!show) return;
        GameObject& o = gameObject().runtime().createObject("Caret", &label->gameObject());
        RectTransform::of(o);
        img = &o.addComponent<UiImage>();
        img->setRaycastTarget(false);
        caretImage_ = img;
    }
    GameObject& o = img->gameObject();
    if (o.activeSelf() != show) o.setActive(show);
    if (!show) return;
    img->setColor(label->color());
    // Measuring text is not free: only when the text, the caret or the label's rect changed.
    const Rect labelRect = label->rectTransform().rect();
    if (!caretDirty_ && labelRect == caretLabelRect_) return;
    // Cleared only past the early returns: a change made while the caret is blinked off stays
    // marked and is measured when it next shows.
    caretDirty_ = false;
    caretLabelRect_ = labelRect;
    // Place it after the characters before the caret, as the label aligns its line.
    const Rect r = label->rectTransform().rect();
    const LineBox line = lineBox(*label, text_);
    const float part = label->measure(std::string_view(text_.data(), byteOffset(text_, caret_))).x;
    RectTransform& crt = RectTransform::of(o);
    // The label's pivot is its own origin; the caret hangs off the centre of the label's rect.
    // Placed only when it moves, so a steady caret costs no redraw.
    const Vec2 at{line.start + part - r.center().x, line.y - r.center().y};
    const Vec2 size{caretWidth, line.height};
    if (crt.anchorMin() == Vec2{0.5f, 0.5f} && crt.anchorMax() == Vec2{0.5f, 0.5f} &&
        crt.anchoredPosition() == at && crt.sizeDelta() == size)
        return;
    crt.place({0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
}

void InputField::onActivated() {
    // The base class goes first; the refresh then brings the label and placeholder in line with
    // text set while the object was inactive.
    Selectable::onActivated();
    refreshLabel();
}

void InputField::onDeactivated() {
    // Hidden while editing: the edit ends as if focus were lost.
    EventSystem* es = gameObject().runtime().services().get<EventSystem>();
    if (es && es->selected() == &gameObject()) es->setSelected(nullptr);
    // Does nothing if the deselection above already ended the edit, and still ends it when there
    // is no event system or another object is selected.
    if (focused_) endEdit();
}

void InputField::onRemoved() {
    // Removal ends an open edit in the same way; after an earlier deactivation focused_ is already
    // false, so onEndEdit is not repeated.
    onDeactivated();
}

}  // namespace tb

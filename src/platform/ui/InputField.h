#pragma once
// A one-line text field. Pressing it gives it focus (the event system selects it); while focused
// it takes the frame's typed text and keys: text is inserted at the caret up to the character
// limit, BackSpace and Delete remove a character, Left/Right/Home/End move the caret (with Shift
// they select), Ctrl+A selects all, Ctrl+C/X/V copy, cut and paste through the clipboard, and
// typing replaces a selection. Return ends the edit, Escape puts back the text it had when focus
// came and ends the edit. Losing
// focus (a press elsewhere, the object hidden) ends the edit too; each edit ends exactly once.
// Its Text label shows the text; the placeholder shows while the text is empty.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Signal.h"

namespace tb {

struct InputEvent;
class Runtime;
class UiImage;

class InputField : public Selectable,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IUpdateSelectedHandler {
  public:
    ~InputField() override;

    const std::string& text() const { return text_; }
    // Cut to the character limit; value-changed listeners hear of a change.
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);
    // In characters (not bytes); 0 means no limit but kMaxCharacters. Lowering it cuts the text.
    int characterLimit() const { return limit_; }
    // A one-line field never needs more; without it, select-all, copy and paste twice doubles
    // the text each round until memory runs out.
    static constexpr std::size_t kMaxCharacters = 4096;
    void setCharacterLimit(int limit);

    Text* textComponent() const { return textComponent_.get(); }
    void setTextComponent(Text* text);
    Graphic* placeholder() const { return placeholder_.get(); }
    void setPlaceholder(Graphic* g);

    bool isFocused() const { return focused_; }
    // Gives the field focus (as a press on it would) / takes it away, ending the edit.
    void activateInputField();
    void deactivateInputField();

    // In characters from the start.
    std::size_t caretPosition() const { return caret_; }
    void setCaretPosition(std::size_t pos);  // and clears the selection
    // The selected characters, [start, end) in characters; empty when start == end.
    std::size_t selectionStart() const { return std::min(anchor_, caret_); }
    std::size_t selectionEnd() const { return std::max(anchor_, caret_); }
    bool hasSelection() const { return anchor_ != caret_; }
    void selectAll();
    // Null until something is first selected.
    UiImage* selectionHighlight() const { return selectionImage_.get(); }
    // Blinks per second while focused; 0 keeps the caret steady.
    float caretBlinkRate = 0.85f;
    float caretWidth = 2.0f;  // canvas units
    // Whether the caret shows this frame.
    bool caretVisible() const;
    // Null until the field first takes focus.
    UiImage* caret() const { return caretImage_.get(); }

    // Every change of the text, with the new text.
    Signal<const std::string&> onValueChanged;
    // The edit ended (Return, Escape or focus lost), with the final text.
    Signal<const std::string&> onEndEdit;

    void onSelect() override;
    void onDeselect() override;
    void onUpdateSelected(const std::vector<InputEvent>& frameEvents) override;
    bool takesKeys() const override { return focused_ && isInteractive(); }

    // Characters (code points) of UTF-8 text, and the byte offset of a character index.
    static std::size_t characterCount(std::string_view utf8);
    static std::size_t byteOffset(std::string_view utf8, std::size_t characters);

  protected:
    void onActivated() override;
    void onDeactivated() override;
    void onRemoved() override;

  private:
    std::size_t capacity() const;  // the limit, or kMaxCharacters without one
    void focus();
    void endEdit();
    void insert(std::string_view typed);
    void eraseAt(std::size_t character);
    void eraseSelection();
    void moveCaret(std::size_t to, bool extend);
    void handleKey(const InputEvent& e);
    void refreshSelection();
    void changed(bool notify);
    void refreshLabel();
    void refreshCaret();
    void stopBlinkHook();

    std::string text_;
    std::string textAtFocus_;
    int limit_ = 0;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;  // the other end of the selection; equal to caret_ when none
    bool focused_ = false;
    bool caretDirty_ = true;
    Rect caretLabelRect_;
    double blinkStart_ = 0;
    int blinkHook_ = 0;
    Runtime* hookRuntime_ = nullptr;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    Ref<UiImage> caretImage_;
    Ref<UiImage> selectionImage_;
};

}  // namespace tb

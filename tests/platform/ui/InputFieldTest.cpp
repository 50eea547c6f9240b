/*
 * Checks a text field from the outside: taps, fed text and fed keys go in, and the field's text,
 * caret, selection and event logs are read back. The fixture builds one field with a limit of five
 * characters and logs ended edits and changes of text. Later tests raise or lift that limit to
 * cover the clipboard and the largest length a field may hold. A separate test checks how key
 * names with modifiers are parsed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Clipboard.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiFixture.h"

using namespace tb;
using namespace tbtest;

namespace {

// A name field centred at (640, 200), 300 x 50, with its label and placeholder, limit 5.
class InputFieldTest : public UiTest {
  protected:
    // Label and placeholder are inset 10 at the sides, so for a field at x 640 they start at 640 -
    // 150 + 10 = 500, which the caret and pixel checks rely on. End events are logged with the
    // field's name, changes with the text alone.
    InputField& makeField(const std::string& name, Vec2 at) {
        auto& box = imageAt(name, at, {300, 50}, rgb(40, 40, 40));
        auto& f = box.gameObject().addComponent<InputField>();
        auto& place = rectAt("Placeholder", {0, 0}, {0, 0}, &box.gameObject());
        place.stretch(10, 5, 10, 5);
        auto& hint = place.gameObject().addComponent<Text>();
        hint.setText("Enter name...");
        auto& label = rectAt("Text", {0, 0}, {0, 0}, &box.gameObject());
        label.stretch(10, 5, 10, 5);
        auto& text = label.gameObject().addComponent<Text>();
        text.setFontSize(24);
        text.setAlignment(TextAnchor::MiddleLeft);
        f.setTextComponent(&text);
        f.setPlaceholder(&hint);
        f.onEndEdit.connect([this, name](const std::string& t) { ended.push_back(name + ":" + t); });
        f.onValueChanged.connect([this](const std::string& t) { changes.push_back(t); });
        return f;
    }
    // field is declared before ended and changes, so makeField runs before those two lists exist
    // and must not set off the handlers it connects. The limit is set in the body, once all
    // members are built.
    InputFieldTest() : field(makeField("Name", {640, 200})) { field.setCharacterLimit(5); }

    void type(std::string s) {
        input.feedText(std::move(s));
        frame();
    }
    void key(Key k, unsigned mods = kModNone) {
        input.feedKey(k, mods);
        frame();
    }
    Text& label() { return *field.textComponent(); }

    InputField& field;
    std::vector<std::string> ended;
    std::vector<std::string> changes;
};

TEST_F(InputFieldTest, TypingKeepsToTheLimitAndReturnEndsTheEditOnce) {
    type("ignored");  // not focused yet
    EXPECT_EQ(field.text(), "");
    tap({640, 200});
    EXPECT_TRUE(field.isFocused());
    EXPECT_TRUE(input.textInputWanted());

    type("Hello World");
    EXPECT_EQ(field.text(), "Hello");
    EXPECT_EQ(label().text(), "Hello");
    type("!");
    EXPECT_EQ(field.text(), "Hello");
    key(Key::BackSpace);
    EXPECT_EQ(field.text(), "Hell");
    type("o!");
    EXPECT_EQ(field.text(), "Hello");
    EXPECT_EQ(changes, (std::vector<std::string>{"Hello", "Hell", "Hello"}));
    EXPECT_TRUE(ended.empty());

    key(Key::Return);
    EXPECT_EQ(ended, (std::vector<std::string>{"Name:Hello"}));
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(input.textInputWanted());
    // Done editing: a later press elsewhere, more typing or Return end nothing again.
    tap({100, 600});
    type("zz");
    key(Key::Return);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(field.text(), "Hello");
}

TEST_F(InputFieldTest, LosingFocusEndsTheEditExactlyOnce) {
    InputField& other = makeField("Other", {640, 400});
    struct Case {
        const char* what;
        std::function<void()> loseFocus;
    };
    const Case cases[] = {
        {"a press elsewhere",
         [&] {
             tap({100, 600});
         }},
        {"a press on another field",
         [&] {
             tap({640, 400});
         }},
        {"the field hidden",
         [&] {
             field.gameObject().setActive(false);
             frame();
         }},
        {"taken away by code", [&] { field.deactivateInputField(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the last case left behind: the field may be hidden or the other one focused.
        // Ending the other field's edit logs an entry too, so the list is cleared after that.
        field.gameObject().setActive(true);
        other.deactivateInputField();
        field.setText("");
        ended.clear();
        tap({640, 200});
        ASSERT_TRUE(field.isFocused());
        type("Ada");
        c.loseFocus();
        // The case that ends the edit from code runs no frame, so the end event has to fire inside
        // that call.
        EXPECT_EQ(ended, (std::vector<std::string>{"Name:Ada"}));
        EXPECT_FALSE(field.isFocused());
        frame();
        EXPECT_EQ(ended.size(), 1u);
    }
    // other was last deactivated at the start of the final case, so neither field should still
    // want text input.
    EXPECT_TRUE(input.textInputWanted() == other.isFocused());
}

TEST_F(InputFieldTest, CharactersAreCountedNotBytesAndTheCaretMoves) {
    field.activateInputField();
    // Six characters but eleven bytes in UTF-8: the limit of five drops the ç, where a limit in
    // bytes would cut the ş in half.
    type("ğüşiöç");
    EXPECT_EQ(field.text(), "ğüşiö");
    EXPECT_EQ(field.caretPosition(), 5u);
    key(Key::BackSpace);
    EXPECT_EQ(field.text(), "ğüşi");
    // All three inputs go into one frame and must be handled in the order fed: the caret goes from
    // 4 to 2, then X lands there.
    input.feedKey(Key::Left);
    input.feedKey(Key::Left);
    input.feedText("X");
    frame();
    EXPECT_EQ(field.text(), "ğüXşi");
    input.feedKey(Key::Home);
    input.feedKey(Key::Delete);
    input.feedKey(Key::End);
    input.feedText("Y");
    frame();
    EXPECT_EQ(field.text(), "üXşiY");
    // Line breaks, tabs and other control characters never get in.
    field.setCharacterLimit(0);
    type("a\nb\tc\x7f");
    EXPECT_EQ(field.text(), "üXşiYabc");
    // Escape puts back what the field held when focus came.
    key(Key::Escape);
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(ended, (std::vector<std::string>{"Name:"}));
}

TEST_F(InputFieldTest, CodeCanSetTheTextWithinTheLimit) {
    field.setText("Grace Hopper");
    EXPECT_EQ(field.text(), "Grace");
    EXPECT_EQ(label().text(), "Grace");
    // Lowering the limit cuts the text already there and reports it as a change, hence Gra in the
    // list; Bo is set silently and is absent.
    field.setCharacterLimit(3);
    EXPECT_EQ(field.text(), "Gra");
    field.setTextWithoutNotify("Bo");
    EXPECT_EQ(changes, (std::vector<std::string>{"Grace", "Gra"}));
    field.setInteractable(false);
    tap({640, 200});
    EXPECT_FALSE(field.isFocused());
}

TEST_F(InputFieldTest, PlaceholderShowsWhileEmptyAndTheCaretBlinksAfterTheText) {
    GameObject& hint = field.placeholder()->gameObject();
    EXPECT_TRUE(hint.activeSelf());
    tap({640, 200});
    ASSERT_NE(field.caret(), nullptr);
    EXPECT_TRUE(field.caretVisible());
    const float emptyX = field.caret()->rectTransform().screenRect().center().x;
    EXPECT_NEAR(emptyX, 500, 2);  // the label's left edge (490 + 10)
    type("Lin");
    EXPECT_FALSE(hint.activeSelf());
    const float afterX = field.caret()->rectTransform().screenRect().center().x;
    EXPECT_GT(afterX, emptyX + 20);

    // On for the first half of each period, off for the second; typing shows it again.
    const double period = 1.0 / field.caretBlinkRate;
    // Counted from the last typing, 0.75 of a period is in the off half, and 0.75 + 0.5 = 1.25 is
    // in the on half of the next.
    rt.advance(period * 0.75);
    EXPECT_FALSE(field.caretVisible());
    EXPECT_FALSE(field.caret()->gameObject().activeSelf());
    rt.advance(period * 0.5);
    EXPECT_TRUE(field.caret()->gameObject().activeSelf());
    // At 1.65 periods the caret would be off, so finding it on after the typed letter shows that
    // typing restarts the blink.
    rt.advance(period * 0.4);
    type("a");
    EXPECT_TRUE(field.caret()->gameObject().activeSelf());

    key(Key::Return);
    EXPECT_FALSE(field.caret()->gameObject().activeSelf());
    field.setText("");
    EXPECT_TRUE(hint.activeSelf());
    // The label draws what was typed.
    field.setText("Mmmmm");
    int lit = 0;
    const Image img = renderer.readScreen();
    // The caret and placeholder are hidden by now and the box has a red value of 40, so pixels
    // above 150 come from the label's glyphs.
    for (int x = 500; x < 780; ++x)
        for (int y = 185; y < 215; ++y)
            if (img.pixel(x, y).r > 150) ++lit;
    EXPECT_GT(lit, 50);
}

}  // namespace

TEST_F(InputFieldTest, SelectingReplacesCopiesCutsAndPastes) {
    field.setCharacterLimit(8);
    tap({640, 200});
    type("33135AF2");
    // A full field: after Ctrl+A a typed code replaces all of it instead of being cut off.
    key(Key::A, kModCtrl);
    EXPECT_EQ(field.selectionStart(), 0u);
    EXPECT_EQ(field.selectionEnd(), 8u);
    ASSERT_NE(field.selectionHighlight(), nullptr);
    EXPECT_TRUE(field.selectionHighlight()->gameObject().activeSelf());
    // The selection is removed before the limit is counted, which frees all eight places for the
    // new text.
    type("FF00FFFF");
    EXPECT_EQ(field.text(), "FF00FFFF");
    EXPECT_FALSE(field.hasSelection());
    EXPECT_FALSE(field.selectionHighlight()->gameObject().activeSelf());

    // Shift+arrows select from the caret; copy leaves the text, cut takes it to the clipboard.
    key(Key::Left, kModShift);
    key(Key::Left, kModShift);
    EXPECT_EQ(field.selectionStart(), 6u);
    key(Key::C, kModCtrl);
    EXPECT_EQ(Clipboard::of(rt).text(), "FF");
    EXPECT_EQ(field.text(), "FF00FFFF");
    key(Key::Left);  // collapses to the selection's start
    // The caret is at 6, so this selects 0 to 6 and the cut takes FF00FF, leaving the last FF.
    key(Key::Home, kModShift);
    key(Key::X, kModCtrl);
    EXPECT_EQ(Clipboard::of(rt).text(), "FF00FF");
    EXPECT_EQ(field.text(), "FF");
    // Paste goes in at the caret, up to the limit, without control characters.
    key(Key::End);
    Clipboard::of(rt).setText("12\n3456789");
    // Two of eight places are taken. The line break is dropped before the limit is counted, so
    // 123456 fits and 789 is lost; were it counted, only five digits would get in.
    key(Key::V, kModCtrl);
    EXPECT_EQ(field.text(), "FF123456");
    // BackSpace removes a selection; an arrow without Shift collapses it to its side.
    key(Key::Left, kModShift);
    key(Key::Left, kModShift);
    key(Key::BackSpace);
    EXPECT_EQ(field.text(), "FF1234");
    key(Key::Home, kModShift);
    // The selection is 0 to 6 with the caret at 0. Right goes to the far side, 6, and not one step
    // on from the caret.
    key(Key::Right);
    EXPECT_FALSE(field.hasSelection());
    EXPECT_EQ(field.caretPosition(), 6u);
    // A letter without Ctrl is typing, not a command.
    key(Key::A);
    EXPECT_EQ(field.text(), "FF1234");
}

TEST(KeyChord, ScriptKeysTakeModifiers) {
    struct Case {
        const char* chord;
        bool ok;
        Key key;
        unsigned mods;
    };
    // The key comes last, after its modifiers, whose names may start with a capital or not. An
    // unknown modifier or key, or an empty part, refuses the whole chord.
    for (const Case& c :
         {Case{"ctrl+a", true, Key::A, kModCtrl}, Case{"shift+Tab", true, Key::Tab, kModShift},
          Case{"Ctrl+Shift+Z", true, Key::Z, kModCtrl | kModShift}, Case{"Return", true, Key::Return, 0},
          Case{"7", true, Key::Num7, 0}, Case{"alt+a", false, Key::Other, 0},
          Case{"ctrl+", false, Key::Other, 0}, Case{"+", false, Key::Other, 0},
          Case{"ctrl+Nope", false, Key::Other, 0}}) {
        Key k = Key::Other;
        unsigned mods = 0;
        EXPECT_EQ(parseKeyChord(c.chord, k, mods), c.ok) << c.chord;
        if (c.ok) {
            EXPECT_EQ(k, c.key) << c.chord;
            EXPECT_EQ(mods, c.mods) << c.chord;
        }
    }
    EXPECT_EQ(keyName(Key::Q), "q");
    EXPECT_EQ(keyFromName("Q"), Key::Q);
}

TEST_F(InputFieldTest, AFieldWithoutALimitStillStopsAtItsMaximum) {
    field.setCharacterLimit(0);
    tap({640, 200});
    type("abcdefgh");
    // Select all, copy, paste twice: each round doubles the text, and twenty would reach millions.
    for (int round = 0; round < 20; ++round) {
        key(Key::A, kModCtrl);
        key(Key::C, kModCtrl);
        key(Key::V, kModCtrl);
        key(Key::V, kModCtrl);
    }
    // Exactly the maximum: a paste that is too long fills the room left and is not refused as a
    // whole.
    EXPECT_EQ(InputField::characterCount(field.text()), InputField::kMaxCharacters);
    field.setText(std::string(InputField::kMaxCharacters + 10, 'x'));
    EXPECT_EQ(field.text().size(), InputField::kMaxCharacters);
}

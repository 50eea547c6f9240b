// The picker's colour memory, copy and paste, and eyedropper, on the panel alone.
#include <gtest/gtest.h>

#include "PickerFixture.h"
#include "colorpicker/ColourMemory.h"
#include "colorpicker/ColourTools.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/UiBuilder.h"

#include <fmt/format.h>
#include <tuple>

using colourmemory::ColourMemory;
using colourmemory::Rgb;
using tbtest::PickerTest;

namespace {

// Adds to the panel fixture what the tools need: whether a part is visible, the notice text, a
// cell's colour and a way to use a colour.
struct ToolsTest : PickerTest {
    ColourTools& tools() { return *picker->getComponent<ColourTools>(); }
    // False both for an object that does not exist and for one that is hidden, itself or through a
    // parent, so a test can ask about any cell by name.
    bool shownNow(const std::string& name) {
        tb::GameObject* o = picker->findDescendant(name);
        return o && o->activeInHierarchy();
    }
    // Reads the text only while the notice is on screen. A text left in a hidden notice comes back
    // as empty and cannot pass for a new one.
    std::string notice() {
        return shownNow("PickerNotice") ? picker->findDescendant("PickerNotice")
                                              ->findDescendant("Text")
                                              ->getComponent<tb::Text>()
                                              ->text()
                                        : std::string();
    }
    // Expects the cell to exist and does not check for it; ask shownNow() first where that is in
    // doubt.
    tb::Color cellColour(const std::string& name) {
        return picker->findDescendant(name)->getComponent<tb::UiImage>()->color();
    }
    // A colour typed in the hexadecimal field: one colour used.
    void use(const std::string& hex) {
        // The hexadecimal field wants four pairs, so six digits are completed with an opaque
        // alpha. The frame gives the tools their turn before a test looks at what they remember.
        type("HexInput", hex + "FF");
        frame();
    }
};

}  // namespace

TEST(ColourMemoryText, ReadsTheUsualHexFormsOnly) {
    // Three digits are doubled one by one, so #36c is 33, 66, CC, and with eight digits the alpha
    // pair is dropped. Blanks are accepted around the text but not inside it, unlike in the
    // picker's own hexadecimal field. Five or seven digits are refused.
    const struct {
        const char* text;
        std::optional<Rgb> want;
    } cases[] = {
        {"#3366CC", Rgb{0x33, 0x66, 0xCC}},
        {"3366cc", Rgb{0x33, 0x66, 0xCC}},
        {" #36c\n", Rgb{0x33, 0x66, 0xCC}},
        {"3366CC80", Rgb{0x33, 0x66, 0xCC}},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#3366C", std::nullopt},
        {"#3366CCF", std::nullopt},
        {"33 66 CC", std::nullopt},
        {"red", std::nullopt},
        {"##3366CC", std::nullopt},
        {"0x3366CC", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(colourmemory::parseHex(c.text), c.want);
    }
}

TEST(ColourMemoryText, StoredListsSkipWhatIsNotAColourAndKeepTheirLimits) {
    int skipped = 0;
    // Of the seven pieces three are kept. The empty piece, nothex, the second 3366CC and #123 do
    // not come through, yet only two are counted as skipped. The short form #123 fails here
    // although parseHex takes it.
    const auto colours = ColourMemory::split("3366CC,,nothex,FF8000, 00ff00 ,3366CC,#123", 10, &skipped);
    EXPECT_EQ(colours, (std::vector<Rgb>{{0x33, 0x66, 0xCC}, {0xFF, 0x80, 0x00}, {0, 0xFF, 0}}));
    EXPECT_EQ(skipped, 2);
    EXPECT_EQ(ColourMemory::join(colours), "3366CC,FF8000,00FF00");
    EXPECT_EQ(ColourMemory::split("000001,000002,000003", 2).size(), 2u);

    ColourMemory m;
    // Twelve different reds fill the list with the newest, 11, in front. Using 3 again puts it
    // first and moves 11 to second place.
    for (int i = 0; i < 12; ++i) m.used({static_cast<std::uint8_t>(i), 0, 0});
    m.used({3, 0, 0});
    ASSERT_EQ(m.recent().size(), colourmemory::kRecentCount);
    EXPECT_EQ(m.recent().front(), (Rgb{3, 0, 0})) << "used again, it comes first, once";
    EXPECT_EQ(m.recent()[1], (Rgb{11, 0, 0}));
}

TEST_F(ToolsTest, ColoursUsedAreRememberedNewestFirstAndATapAppliesOne) {
    open();
    EXPECT_FALSE(shownNow("Recent0")) << "nothing used yet: the start colour does not count";
    use("FF8000");
    use("3366CC");
    ASSERT_TRUE(shownNow("Recent0"));
    ASSERT_TRUE(shownNow("Recent1"));
    EXPECT_FALSE(shownNow("Recent2"));
    EXPECT_EQ(cellColour("Recent0").toBytes(), (std::array<std::uint8_t, 4>{0x33, 0x66, 0xCC, 255}));
    // The list is stored as soon as it changes, newest first, as six digits without # or alpha.
    EXPECT_EQ(prefs.getString(colourmemory::kRecentKey), "3366CC,FF8000");

    // A drag over the field is one colour, taken when the finger comes up.
    input.feedPointerDown(screenPointOfTexel(200, 200));
    frame();
    input.feedPointerMove(screenPointOfTexel(100, 150));
    frame();
    // The drag has already changed the picker's colour, but the stored list must stay as it was
    // until the release.
    EXPECT_EQ(prefs.getString(colourmemory::kRecentKey), "3366CC,FF8000");
    input.feedPointerUp();
    frame();
    EXPECT_EQ(tools().memory().recent().size(), 3u);

    // The drag's colour now leads the list, followed by 3366CC and FF8000, so the orange has moved
    // to the third cell.
    tap("Recent2");  // the orange, through the picker's own colour operation
    EXPECT_EQ(lastCode(), "255128000255");
    EXPECT_EQ(text("HexInput"), "FF8000FF");
    EXPECT_EQ(text("InputGreen"), "128");
    // Applying a remembered colour counts as using it and brings it to the front. Six characters
    // are one stored colour.
    EXPECT_EQ(prefs.getString(colourmemory::kRecentKey).substr(0, 6), "FF8000");
}

TEST_F(ToolsTest, SwatchesAreAddedAppliedAndRemovedWithALongPress) {
    open();
    use("3366CC");
    tap("AddSwatch");
    use("FF8000");
    tap("AddSwatch");
    // The colour has not changed since the tap before, so this one is refused and the stored list
    // holds FF8000 once.
    tap("AddSwatch");
    EXPECT_NE(notice().find("saved already"), std::string::npos);
    // Swatches keep the order in which they were added, while the recent colours put the newest
    // first.
    EXPECT_EQ(prefs.getString(colourmemory::kSwatchKey), "3366CC,FF8000");
    ASSERT_TRUE(shownNow("Swatch1"));

    tap("Swatch0");
    EXPECT_EQ(lastCode(), "051102204255");

    // Held: removed, and the release does not apply it.
    const std::size_t codes = editor->codes.size();
    const tb::Rect r = tb::RectTransform::of(*picker->findDescendant("Swatch0")).screenRect();
    input.feedPointerDown({r.x + r.width / 2, r.y + r.height / 2});
    // Fifty frames of 1/60 s hold the finger down for about 0.83 s, long enough to count as a long
    // press.
    for (int i = 0; i < 50; ++i) frame();
    input.feedPointerUp();
    frame();
    EXPECT_EQ(editor->codes.size(), codes);
    EXPECT_EQ(prefs.getString(colourmemory::kSwatchKey), "FF8000");
    // The swatch that is left moves up into the first cell, so the second one is hidden.
    EXPECT_FALSE(shownNow("Swatch1"));

    // Twenty at most.
    for (int i = 0; i < 25; ++i) {
        // Gives 25 different colours, 000000 to 000018. FF8000 is still saved, so the first 19
        // fill the places and the last six are refused.
        use(fmt::format("0000{:02X}", i));
        tap("AddSwatch");
    }
    EXPECT_EQ(tools().memory().swatches().size(), colourmemory::kSwatchCount);
    EXPECT_NE(notice().find("20 colours saved"), std::string::npos);
    EXPECT_TRUE(shownNow("Swatch19"));
}

TEST_F(ToolsTest, CopyAndPasteGoThroughTheClipboardAsHex) {
    open();
    use("3366CC");
    tap("CopyColour");
    tb::Clipboard& clipboard = tb::Clipboard::of(rt);
    EXPECT_EQ(clipboard.text(), "#3366CC");
    clipboard.setText("  #ff8000\n");
    tap("PasteColour");
    // Blanks, the line end and small letters in the clipboard do not stand in the way of a paste.
    EXPECT_EQ(lastCode(), "255128000255");
    // The keys do the same while the picker is open and no field has them.
    input.feedKey(tb::Key::C, tb::kModCtrl);
    frame();
    EXPECT_EQ(clipboard.text(), "#FF8000");
    clipboard.setText("0C0");
    input.feedKey(tb::Key::V, tb::kModCtrl);
    frame();
    // 0C0 is the short form of 00CC00, and CC is 204.
    EXPECT_EQ(lastCode(), "000204000255");

    // In the hexadecimal field the keys are the field's: it copies its selection and pastes
    // into itself.
    tap("HexInput");
    ASSERT_TRUE(field("HexInput").isFocused());
    input.feedKey(tb::Key::A, tb::kModCtrl);
    input.feedKey(tb::Key::C, tb::kModCtrl);
    frame();
    // The text shows who answered the keys: the field copies its own eight digits, while the
    // picker would have put #00CC00 there.
    EXPECT_EQ(clipboard.text(), "00CC00FF");
    const std::size_t codes = editor->codes.size();
    clipboard.setText("#123456");
    input.feedKey(tb::Key::V, tb::kModCtrl);
    frame();
    // Pasting into the field only replaces its selected text. No colour is handed on, because the
    // edit has not ended.
    EXPECT_EQ(editor->codes.size(), codes);
    EXPECT_EQ(text("HexInput"), "#123456");
}

TEST_F(ToolsTest, PastingTextThatIsNotAColourIsRefusedWithANoticeAndChangesNothing) {
    open();
    use("3366CC");
    tb::Clipboard& clipboard = tb::Clipboard::of(rt);
    // Covers an empty clipboard, wrong digit counts (five and nine), letters that are no digits,
    // another colour notation and a text too long for the notice.
    for (const char* bad :
         {"", "#3366C", "zzzzzz", "rgb(1,2,3)", "#3366CCFFF", "a very long sentence of text"}) {
        SCOPED_TRACE(bad);
        const std::size_t codes = editor->codes.size();
        clipboard.setText(bad);
        tap("PasteColour");
        EXPECT_EQ(editor->codes.size(), codes);
        EXPECT_EQ(text("HexInput"), "3366CCFF");
        EXPECT_EQ(colour().R, 0x33);
        EXPECT_FALSE(notice().empty());
        // An empty clipboard has a notice of its own that begins with "Nothing"; the other texts
        // are told they are not a colour.
        EXPECT_TRUE(notice().find("not a colour") != std::string::npos || notice().find("Nothing") == 0);
        EXPECT_LE(notice().size(), 60u) << "long text is cut in the notice";
    }
    rt.advance(4);
    EXPECT_FALSE(shownNow("PickerNotice")) << "the notice goes after a while";
}

TEST_F(ToolsTest, TheEyedropperTakesTheColourOfThePixelTapped) {
    // Two known colours on the canvas beside the panel, under the eyedropper's catcher.
    tb::ui::UiBuilder b(rt);
    // The x values are offsets from the middle of the canvas. In the 1280-wide window that puts
    // the squares' centres at 140 and 290, which are the points tapped below.
    for (auto [name, x, c] : {std::tuple{"Green", -500.f, tb::Color::fromBytes(10, 200, 30)},
                              std::tuple{"Violet", -350.f, tb::Color::fromBytes(120, 40, 220)}}) {
        auto& o = b.rect(name, canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {100, 100});
        // The squares take no part in pointer hits, so the colour can come only from the pixel
        // drawn there.
        b.plain(o, c).setRaycastTarget(false);
    }
    open();
    tap("Eyedropper");
    ASSERT_TRUE(rt.findByName("EyedropperCatcher"));
    EXPECT_TRUE(shownNow("PickerNotice"));
    input.feedTap({640 - 350, 360});
    frame();
    EXPECT_EQ(lastCode(), "120040220255");
    EXPECT_EQ(text("HexInput"), "7828DCFF");
    EXPECT_FALSE(rt.findByName("EyedropperCatcher")) << "one tap, then the eyedropper is put away";

    // Armed again, then put away with Escape: the next tap is an ordinary one.
    tap("Eyedropper");
    input.feedKey(tb::Key::Escape);
    frame();
    EXPECT_FALSE(rt.findByName("EyedropperCatcher"));
    // Putting the eyedropper away with Escape must not stop it from being armed again; this time
    // it takes the green square.
    tap("Eyedropper");
    input.feedTap({640 - 500, 360});
    frame();
    EXPECT_EQ(lastCode(), "010200030255");
}

TEST(PickerPlacement, ThePanelOpensBesideTheCharacterAboveTheBar) {
    // In the second row the character ends at 1100 of 1280, which leaves 180 pixels on its right,
    // and the panel is expected on its left. In the other rows it belongs on the right.
    const struct {
        const char* what;
        tb::Vec2 screen;
        tb::Rect subject;  // the character's box on screen
        bool panelLeftOfSubject;
    } cases[] = {
        {"wide, character in the middle", {1280, 720}, {540, 40, 200, 560}, false},
        {"wide, character on the right", {1280, 720}, {900, 40, 200, 560}, true},
        {"full HD", {1920, 1080}, {810, 60, 300, 840}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tb::Runtime rt;
        tb::SoftwareRenderer renderer(rt, int(c.screen.x), int(c.screen.y));
        tb::Canvas& canvas = tb::Canvas::create(rt, "Canvas");
        canvas.gameObject().addComponent<tb::CanvasScaler>();
        // The bar takes the lowest 12% of the window: at a height of 720 it begins at 633.6.
        const float barTop = c.screen.y * 0.88f;
        PickerLayout layout;
        // Both callbacks refer to locals of this round of the loop, so c and barTop must be alive
        // whenever the panel asks for its limits.
        layout.keepInView = [&] { return std::optional<tb::Rect>(c.subject); };
        layout.keepBelow = [&] {
            return std::optional<tb::Rect>(tb::Rect{0, barTop, c.screen.x, c.screen.y - barTop});
        };
        buildColourPicker(rt, canvas.gameObject(), layout);
        rt.step(1.0 / 60);
        tb::GameObject* picker = canvas.gameObject().findDescendant("picker");
        picker->setActive(true);
        rt.step(1.0 / 60);
        rt.step(1.0 / 60);
        const tb::Rect box = tb::RectTransform::of(*picker).screenRect();
        // Screen y grows downwards, so the panel's lower edge is y + height and must not pass the
        // top of the bar.
        EXPECT_LE(box.y + box.height, barTop) << "above the bar";
        EXPECT_GE(box.y, 0);
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.x + box.width, c.screen.x);
        if (c.panelLeftOfSubject)
            EXPECT_LE(box.x + box.width, c.subject.x);
        else
            EXPECT_GE(box.x, c.subject.x + c.subject.width);
    }
}

/*
 * Drives the whole picker panel through its text fields, sliders, mode toggles and pointer input,
 * and checks that one colour shows up alike in the codes the editor records, the field texts, the
 * cursor and the texels. A code is twelve digits, three decimal digits each for red, green, blue
 * and alpha. The fixture tests call open() before they use the panel, because that frame starts it
 * and already hands codes over. An edit made with type() takes effect at once, while fed pointer
 * input needs a frame() before anything is checked.
 */
#include <gtest/gtest.h>

#include "PickerFixture.h"
#include "colorpicker/ColorConverter.h"
#include "colorpicker/EditorColourLink.h"
#include "colorpicker/FieldPicking.h"
#include "platform/core/Log.h"

using tb::ColorViewMode;
using tb::Vec2;
using tbtest::PickerTest;

namespace {

// Keeps the four channels alone, so two colours compare equal even where their stored hue,
// saturation or lightness differ by a rounding.
tb::Texel texelOf(const RGBHSL& c) {
    return {c.R, c.G, c.B, c.A};
}

}  // namespace

TEST_F(PickerTest, StartingHandsTheEditorTheColourUnderTheCursor) {
    frame();
    EXPECT_TRUE(editor->codes.empty()) << "nothing before the panel is first shown";
    open();
    ASSERT_FALSE(editor->codes.empty());
    // Starting may hand over more than one code, so the loop checks them all and not just the
    // last.
    for (const auto& code : editor->codes) EXPECT_EQ(code, "255255255255");
    // In the hue field x is saturation and y is lightness. The cursor at (0, 255) therefore means
    // saturation 0 at full lightness, which is white and gives the texts 0, 0 and 100 below.
    EXPECT_EQ(texturizer->cursorPosition(), (Vec2{0, 255}));
    EXPECT_EQ(text("HexInput"), "FFFFFFFF");
    EXPECT_EQ(text("InputRed"), "255");
    EXPECT_EQ(text("InputHue"), "0");
    EXPECT_EQ(text("InputSaturation"), "0");
    EXPECT_EQ(text("InputLightness"), "100");
    EXPECT_EQ(text("InputAlpha"), "255");
    ASSERT_TRUE(texturizer->colorPickerTexture);
    EXPECT_EQ(texturizer->colorPickerTexture->width(), 256);
    EXPECT_EQ(slider->currentMode, ColorViewMode::Hue);
    // The hue-0 field is on screen: upper-right pure red, lower row black.
    EXPECT_EQ(renderer->readPixel(int(screenPointOfTexel(250, 250).x), int(screenPointOfTexel(250, 250).y)),
              (tb::Rgba8{250, 5, 5, 255}));
    // Row 0 is lightness 0, so it is black in whatever column is read. At texel (250, 250),
    // checked above, saturation and lightness are both 250/255: red is 250, and green and blue are
    // 250 * 5 / 255 = 4.9, shown as 5.
    const Vec2 low = screenPointOfTexel(128, 0);
    EXPECT_EQ(renderer->readPixel(int(low.x), int(low.y)), (tb::Rgba8{0, 0, 0, 255}));
}

TEST_F(PickerTest, HexTextIsReadOnlyWhenItHasEveryPair) {
    open();
    // Counted after open(), which has handed over codes of its own. A refused text must add none
    // and must put the old text back.
    const std::size_t before = editor->codes.size();
    // With alpha in use, six digits are not enough.
    for (const char* bad : {"FF8000", "", "FF80", "GG8000FF", "FF8000F"}) {
        SCOPED_TRACE(bad);
        type("HexInput", bad);
        EXPECT_EQ(text("HexInput"), "FFFFFFFF");
        EXPECT_EQ(editor->codes.size(), before);
    }
    type("HexInput", "FF8000FF");
    // The pairs FF, 80, 00 and FF are 255, 128, 0 and 255, each padded to three digits in the
    // code.
    EXPECT_EQ(lastCode(), "255128000255");
    EXPECT_EQ(texelOf(colour()), (tb::Texel{255, 128, 0, 255}));
    EXPECT_EQ(text("HexInput"), "FF8000FF");
    EXPECT_EQ(text("InputAlpha"), "255");
    // A rejected text now falls back to the accepted one.
    type("HexInput", "nothex!!");
    EXPECT_EQ(text("HexInput"), "FF8000FF");
    // Blanks around a pair are allowed.
    type("HexInput", "FF80 0FF");
    // The text splits into FF, 80, " 0" and FF. The blank in the third pair is passed over and
    // leaves 0, so the colour is the same as before.
    EXPECT_EQ(lastCode(), "255128000255");
}

TEST(HexSanitizer, ParsesPairsWithAndWithoutAlpha) {
    // Text is read two characters at a time. In " F0A0B" the pairs are " F", "0A" and "0B", giving
    // 15, 10 and 11, while "+1" is refused because a sign is no hexadecimal digit. The alpha flag
    // decides whether a fourth pair is required; without it alpha is 255.
    const struct {
        const char* text;
        bool alpha;
        bool ok;
        tb::Texel want;
    } cases[] = {
        {"FF8000", false, true, {255, 128, 0, 255}},
        {"ff8000", false, true, {255, 128, 0, 255}},
        {"FF8000", true, false, {}},
        {"FF800080", true, true, {255, 128, 0, 128}},
        {"FF800080", false, true, {255, 128, 0, 255}},  // the alpha pair is not looked at
        {" F0A0B", false, true, {15, 10, 11, 255}},
        {"FF80", false, false, {}},
        {"FF80+1", false, false, {}},
        {"  8000", false, false, {}},  // a blank pair is not a number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = HexSanitizer::parse(c.text, c.alpha);
        ASSERT_EQ(got.has_value(), c.ok);
        if (got) {
            EXPECT_EQ(texelOf(*got), c.want);
        }
    }
}

TEST_F(PickerTest, NumericFieldOutOfRangeIsLoggedAndSetToItsMinimum) {
    open();
    type("HexInput", "FF8000FF");
    // The rows share one panel, so each starts from the red that the row before left. A refused
    // text changes the colour as well as the field: 300 puts 0 in both, and the code begins with
    // 000. Blanks around a number are accepted and stay in the field, as " 7 " shows.
    const struct {
        const char* typed;
        const char* error;  // empty: accepted
        const char* fieldAfter;
        const char* code;
    } cases[] = {
        {"300", "User input was wrong, must be between 0 and 255", "0", "000128000255"},
        {"-1", "User input was wrong, must be between 0 and 255", "0", "000128000255"},
        {"12x", "is not a whole number", "0", "000128000255"},
        {" 7 ", "", " 7 ", "007128000255"},
        {"255", "", "255", "255128000255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Made anew for each row, so an error logged for one text cannot satisfy or spoil the
        // check of the next.
        tb::LogCapture log;
        type("InputRed", c.typed);
        if (*c.error)
            EXPECT_TRUE(log.containsError(c.error));
        else
            EXPECT_EQ(log.errorCount(), 0);
        EXPECT_EQ(text("InputRed"), c.fieldAfter);
        EXPECT_EQ(lastCode(), c.code);
    }
    type("InputRed", "0");
    // With red at 0 the colour is (0, 128, 0), a pure green, hence hue 120.
    EXPECT_EQ(text("InputHue"), "120");
    EXPECT_EQ(text("HexInput"), "008000FF");
    // The hue field stops at 359: a full turn is refused and starts again at 0.
    tb::LogCapture log;
    type("InputHue", "360");
    EXPECT_TRUE(log.containsError("User input was wrong, must be between 0 and 359"));
    EXPECT_EQ(text("InputHue"), "0");
}

TEST_F(PickerTest, ComponentFieldsMakeTheColour) {
    open();
    type("InputRed", "10");
    type("InputGreen", "20");
    type("InputBlue", "30");
    EXPECT_EQ(lastCode(), "010020030255");
    // Lightness here is the largest channel: 30 / 255 is 11.8%, shown as 12. Saturation is (30 -
    // 10) / 30, shown as 67, and the hue is 240 - 60 * 10 / 20 = 210.
    EXPECT_EQ(text("InputHue"), "210");
    EXPECT_EQ(text("InputSaturation"), "67");
    EXPECT_EQ(text("InputLightness"), "12");
    EXPECT_EQ(text("HexInput"), "0A141EFF");

    // Lightness 50% makes the largest channel 127.5 and saturation 50% makes the smallest half of
    // that, 63.75. Hue 30 lies midway between red and yellow, so green is the middle value, 95.6.
    // Rounded, these are 128, 64 and 96.
    type("InputHue", "30");
    type("InputSaturation", "50");
    type("InputLightness", "50");
    EXPECT_EQ(texelOf(colour()), (tb::Texel{128, 96, 64, 255}));  // 127.5 goes to 128
    EXPECT_EQ(lastCode(), "128096064255");
    EXPECT_EQ(text("InputRed"), "128");
    EXPECT_EQ(text("InputGreen"), "96");
    EXPECT_EQ(text("InputBlue"), "64");
    EXPECT_EQ(text("HexInput"), "806040FF");
}

TEST_F(PickerTest, ChoosingAModeMovesTheCursorButNotTheColour) {
    open();
    type("HexInput", "FF8000FF");
    // The hue of (255, 128, 0) is 60 * 128 / 255 = 30.117647. The hue axis runs from 0 to 359 over
    // 255 steps, which puts the cursor at x = 21.39.
    const float hueX = 30.117647f / 359.0f * 255.0f;
    // Each mode gives its own component to the slider and the other two to the cursor: red mode
    // has (green, blue), green mode (blue, red) and blue mode (red, green). The panel opens in hue
    // mode, so the hue row stands last, when another mode is on and choosing hue is a real change.
    const struct {
        const char* field;
        ColorViewMode mode;
        Vec2 cursor;
        float sliderValue;
        bool exactUnderCursor;  // hue columns are quantised, so the hue-based fields come close only
    } cases[] = {
        {"InputRed", ColorViewMode::Red, {128, 0}, 1.0f, true},
        {"InputGreen", ColorViewMode::Green, {0, 255}, 128 / 255.0f, true},
        {"InputBlue", ColorViewMode::Blue, {255, 128}, 0.0f, true},
        {"InputSaturation", ColorViewMode::Saturation, {hueX, 255}, 1.0f, false},
        {"InputLightness", ColorViewMode::Lightness, {hueX, 255}, 1.0f, false},
        {"InputHue", ColorViewMode::Hue, {255, 255}, 30.117647f / 359.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const std::size_t codes = editor->codes.size();
        // The mode toggle, as a tap on it does.
        auto& toggle = *property(c.field).radioButton;
        toggle.setIsOn(!toggle.isOn());
        EXPECT_EQ(system->CurrentMode, c.mode);
        EXPECT_NEAR(texturizer->cursorPosition().x, c.cursor.x, 1e-3);
        EXPECT_NEAR(texturizer->cursorPosition().y, c.cursor.y, 1e-3);
        EXPECT_NEAR(componentSlider().value(), c.sliderValue, 1e-5);
        EXPECT_EQ(texelOf(colour()), (tb::Texel{255, 128, 0, 255}));
        EXPECT_EQ(editor->codes.size(), codes) << "a mode change hands the editor nothing";
        EXPECT_EQ(slider->currentMode, c.mode);
        for (const char* other :
             {"InputRed", "InputGreen", "InputBlue", "InputHue", "InputSaturation", "InputLightness"})
            EXPECT_EQ(property(other).radioButton->isOn(), std::string(other) == c.field) << other;
        // The new field holds the colour where the cursor now is.
        const RGBHSL under =
            tb::colorUnderCursor(texturizer->texturePixelsArray(), texturizer->cursorPosition());
        // One hue column is 359 / 255 = 1.41 degrees, about 6 steps of green in this part of the
        // circle. Reading the nearest whole column can be off by half of that, hence the tolerance
        // of 3.
        if (c.exactUnderCursor)
            EXPECT_EQ(texelOf(under), (tb::Texel{255, 128, 0, 255}));
        else
            EXPECT_NEAR(under.G, 128, 3);
    }
}

TEST_F(PickerTest, StripTextureRunsFromTheBottom) {
    open();
    type("HexInput", "FF8000FF");
    property("InputRed").SelectThisMode();
    const auto& strip = slider->colorPickerSliderTexture;
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->width(), 1);
    // The strip varies red alone and takes green 128 and blue 0 from the current colour. Texture
    // rows count from the top, so row 255 is the bottom one, where the slider's value is 0.
    EXPECT_EQ(strip->getPixel32(0, 255), (tb::Rgba8{0, 128, 0, 255}));  // bottom row: red 0
    EXPECT_EQ(strip->getPixel32(0, 0), (tb::Rgba8{255, 128, 0, 255}));
}

TEST_F(PickerTest, SliderMovementRecoloursUnderTheCursor) {
    open();
    // The start colour is white, which looks the same at every hue. The tap moves to full
    // saturation and lightness, so that the slider has something to recolour.
    input.feedTap(screenPointOfTexel(255, 255));
    frame();
    EXPECT_EQ(lastCode(), "255000000255");
    componentSlider().setValue(1.0f / 3.0f);  // hue 120
    EXPECT_EQ(lastCode(), "000255000255");
    EXPECT_EQ(texturizer->cursorPosition(), (Vec2{255, 255})) << "the cursor stays";
    property("InputRed").SelectThisMode();  // cursor to (G, B) = (255, 0)
    // Half of 255 is 127.5, which goes to 128. Green and blue stay what the cursor marks, 255 and
    // 0.
    componentSlider().setValue(0.5f);
    EXPECT_EQ(lastCode(), "128255000255");
    EXPECT_EQ(text("InputRed"), "128");
}

TEST_F(PickerTest, AlphaChangesTheSwatchButNotTheCode) {
    open();
    type("HexInput", "FF8000FF");
    auto* swatch = picker->findDescendant("Swatch")->getComponent<tb::UiImage>();
    // This slider counts in channel steps from 0 to 255, unlike the component slider, which runs
    // from 0 to 1.
    alphaSlider().setValue(128);
    EXPECT_EQ(colour().A, 128);
    EXPECT_FLOAT_EQ(swatch->color().a, 128 / 255.0f);
    // Green stays 128 / 255 at half alpha: the swatch's channels are not multiplied by its alpha.
    EXPECT_FLOAT_EQ(swatch->color().g, 128 / 255.0f);
    EXPECT_EQ(lastCode(), "255128000255");
    EXPECT_EQ(text("InputAlpha"), "128");
    EXPECT_EQ(text("HexInput"), "FF800080");

    type("InputAlpha", "64");
    EXPECT_EQ(alphaSlider().value(), 64);
    EXPECT_FLOAT_EQ(swatch->color().a, 64 / 255.0f);
    EXPECT_EQ(lastCode(), "255128000255");
    // Picking on the field keeps the player's alpha.
    input.feedTap(screenPointOfTexel(10, 10));
    frame();
    EXPECT_EQ(colour().A, 64);
}

TEST_F(PickerTest, TouchesPickTheTexelUnderTheFingerAndStopAtTheEdges) {
    open();
    auto& fieldRect = tb::RectTransform::of(texturizer->gameObject());
    // The field's position as the pointer sees it: pixels, y up.
    const tb::Vec3 pivot = fieldRect.localToScreen().transformPoint({0, 0, 0});
    // The transform gives y downwards from the top of the 720-pixel window; subtracting from 720
    // turns it upwards.
    const Vec2 rectPosition{pivot.x, 720 - pivot.y};
    const tb::Rect box = fieldRect.screenRect();
    // Each touch starts on the field and, where it says so, slides off it.
    const struct {
        const char* what;
        Vec2 screen;
        Vec2 cursor;
    } cases[] = {
        {"inside", screenPointOfTexel(200, 100), {200.5f, 100.5f}},
        {"left and below", {box.x - 40, box.y + box.height + 40}, {0, 0}},
        {"right and above", {box.x + box.width + 40, box.y - 40}, {255, 255}},
        {"left only", {box.x - 5, box.y + box.height - 30.5f}, {0, 30.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t codes = editor->codes.size();
        // Press, slide and release each get a frame, so the press at (128, 128) hands over its own
        // code before the slide hands over a second. The release adds none.
        input.feedPointerDown(screenPointOfTexel(128, 128));
        frame();
        input.feedPointerMove(c.screen);
        frame();
        input.feedPointerUp();
        frame();
        EXPECT_EQ(texturizer->cursorPosition(), c.cursor);
        EXPECT_EQ(editor->codes.size(), codes + 2) << "the press and the slide each hand on a colour";
        // At the reference resolution this is the pointer plus 120 less the field's position.
        const Vec2 formula = tb::convertToRectPosition(Vec2{c.screen.x, 720 - c.screen.y} + Vec2{120, 120},
                                                       rectPosition, {256, 256});
        // In the first row the pointer is 80.5 to the right of the field's position, and 80.5 +
        // 120 = 200.5 is the cursor's x. This reaches the cursor by another way than screenRect(),
        // so the two must agree.
        EXPECT_NEAR(formula.x, c.cursor.x, 1e-3);
        EXPECT_NEAR(formula.y, c.cursor.y, 1e-3);
        // A touch takes the texel it lies in, so (200.5, 100.5) reads texel (200, 100).
        const RGBHSL want = tb::colorAtFieldPosition(texturizer->texturePixelsArray(), c.cursor);
        EXPECT_EQ(texelOf(colour()), texelOf(want));
        EXPECT_EQ(lastCode(), pickerColourCode(ColorConverter::ConvertRGBHSL(want)));
    }
}

TEST(PickerWindowSizes, TheTexelUnderTheFingerIsPickedAtAnySize) {
    // Lets the window size be chosen inside a loop, which TEST_F cannot do. TestBody is pure
    // virtual in testing::Test, so it needs a body before an object can be made by hand.
    struct Sized : PickerTest {
        Sized(int w, int h) : PickerTest(w, h) {}
        void TestBody() override {}
    };
    for (const auto& size : {Vec2{640, 360}, Vec2{1920, 1080}, Vec2{1000, 800}}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        Sized t(int(size.x), int(size.y));
        t.open();
        t.input.feedTap(t.screenPointOfTexel(37, 211));
        t.frame();
        // Away from the reference size a screen pixel is not one texel; at 640 x 360 it spans
        // about two. The fraction can therefore vary, and only the whole texel is compared.
        EXPECT_EQ(std::floor(t.texturizer->cursorPosition().x), 37);
        EXPECT_EQ(std::floor(t.texturizer->cursorPosition().y), 211);
    }
}

TEST_F(PickerTest, EachGenerationReplacesItsTexture) {
    open();
    // Weak pointers see the textures without owning them. A shared pointer here would keep the old
    // ones alive and expired() could not turn true.
    std::weak_ptr<tb::Texture> field = texturizer->colorPickerTexture;
    std::weak_ptr<tb::Texture> strip = slider->colorPickerSliderTexture;
    componentSlider().setValue(0.25f);
    frame();
    EXPECT_TRUE(field.expired());
    EXPECT_TRUE(strip.expired());
    EXPECT_TRUE(texturizer->colorPickerTexture);
}

// The script mode against a real interface on the offscreen renderer: targets are touched where a
// player would touch them, and what is in the way is named.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameScriptHost.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "platform/core/Runtime.h"
#include "platform/render/Png.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/services/StateProviders.h"
#include "platform/store/DataFolder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

using namespace tb;

namespace {

// Holds a canvas drawn offscreen at 1280 x 720 and runs script text against it. Tests place boxes
// and buttons, call run(), then read its exit code, the names in clicks and the reason in failure.
// At this size a reference point is also a pixel of the picture.
class ScriptHostTest : public testing::Test {
  protected:
    ScriptHostTest() {
        canvas = &Canvas::create(rt, "Canvas");
        canvas->gameObject().addComponent<CanvasScaler>();
    }

    // A block of colour centred at a reference point (top-left origin, y down) of the canvas, or
    // at a canvas-unit offset from the centre of `parent`.
    UiImage& box(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
        auto& o = rt.createObject(name, parent ? parent : &canvas->gameObject());
        // Canvas offsets start at the centre with y up, while reference points start at the top
        // left with y down. The point (100, 650) becomes (-540, -290). An offset within a parent
        // is already in canvas units and is used as it is.
        RectTransform::of(o).place({0.5f, 0.5f}, {0.5f, 0.5f}, parent ? at : Vec2{at.x - 640, 360 - at.y},
                                   size);
        auto& img = o.addComponent<UiImage>();
        img.setColor({0.2f, 0.4f, 0.6f, 1});
        return img;
    }
    Button& button(const std::string& name, Vec2 at, Vec2 size = {200, 80}, GameObject* parent = nullptr) {
        auto& img = box(name, at, size, parent);
        auto& b = img.gameObject().addComponent<Button>();
        // The name is captured by value because the parameter is a reference that may be gone by
        // the time of the click.
        b.onClick.connect([this, name] { clicks.push_back(name); });
        return b;
    }

    // Returns 0 for success, 2 for a script that does not parse or a command that cannot be
    // carried out, and 3 for an expectation that does not hold. A parse error returns before a
    // single command has run, so nothing is touched.
    int run(const std::string& script) {
        auto parsed = parseScript(script);
        if (!parsed.error.empty()) {
            failure = parsed.error;
            return 2;
        }
        ScriptRunner runner(rt, host, 1.0 / 60);
        const int code = runner.run(parsed.commands);
        failure = runner.failure();
        return code;
    }

    // Declared before the renderer and the host, which are built on it: members are made in this
    // order and destroyed in reverse.
    Runtime rt;
    SoftwareRenderer renderer{rt, 1280, 720};
    Canvas* canvas = nullptr;
    GameScriptHost host{rt};
    std::vector<std::string> clicks;
    std::string failure;
};

TEST_F(ScriptHostTest, ClicksLandOnTheTargetUnlessSomethingCoversOrHidesIt) {
    auto& play = button("Play", {640, 600});
    auto& label = rt.createObject("Label", &play.gameObject());
    RectTransform::of(label).stretch();
    label.addComponent<Text>().setText("Play");
    rt.step(1.0 / 60);

    // Five commands make four clicks, since press and release together are one. The tap on the
    // label counts for the button that contains it, and (640, 600) is the button's centre.
    EXPECT_EQ(run("click Play\nclick Play/Label\npress Play\nrelease Play\nclick @640,600\n"), 0) << failure;
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Play", "Play", "Play"}));

    // A panel over the button takes the tap; the script says which one.
    auto& popup = box("Popup", {640, 560}, {600, 300});
    clicks.clear();
    // The popup reaches from y 410 to 710 and so lies over the button's centre at 600. The script
    // fails instead of clicking what is on top.
    EXPECT_EQ(run("click Play\n"), 2);
    EXPECT_NE(failure.find("covered by 'Canvas/Popup'"), std::string::npos) << failure;
    EXPECT_NE(failure.find("line 1"), std::string::npos) << failure;
    // A button on the popup is what covers it when there is one.
    button("Close", {0, -40}, {500, 200}, &popup.gameObject());
    // An offset of -40 is 40 units lower on the screen, which puts Close at y 600, exactly over
    // Play. The message names the button and not the panel behind it.
    EXPECT_EQ(run("click Play\n"), 2);
    EXPECT_NE(failure.find("covered by 'Canvas/Popup/Close'"), std::string::npos) << failure;
    EXPECT_TRUE(clicks.empty());

    // The popup goes too, so that the failure can come only from Play being inactive.
    popup.gameObject().setActive(false);
    play.gameObject().setActive(false);
    EXPECT_EQ(run("click Play\n"), 2);
    EXPECT_NE(failure.find("hidden"), std::string::npos) << failure;
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScriptHostTest, ReferencePointsFollowTheScaledFrameOnAnyScreenShape) {
    button("Corner", {100, 650}, {120, 60});
    // The sizes cover the reference shape, the same shape enlarged, and a squarer and a wider one.
    // At 1920 x 1080 the scale is 1.5, so the point (100, 650) is touched at pixel (150, 975).
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}, {800, 800}, {2000, 600}}) {
        ASSERT_TRUE(renderer.resize(w, h));
        clicks.clear();
        EXPECT_EQ(run("click @100,650\nclick Corner\n"), 0) << w << "x" << h << ": " << failure;
        // One click came from the point and one from the name, so both ways of aiming must agree
        // on where the button is.
        EXPECT_EQ(clicks.size(), 2u) << w << "x" << h;
    }
}

TEST_F(ScriptHostTest, TargetsInAScrollAreaAreScrolledIntoViewAndDragsScrollIt) {
    // A 400 x 300 viewport over a column of twelve 100-unit rows, each a button.
    auto& view = box("Viewport", {640, 360}, {400, 300});
    view.gameObject().addComponent<RectMask2D>();
    auto& area = view.gameObject().addComponent<ScrollRect>();
    area.horizontal = false;
    // Without inertia the content stays where the drag leaves it, and clamping keeps it within its
    // ends, so its position can be compared with a number.
    area.inertia = false;
    area.movementType = ScrollRect::MovementType::Clamped;
    auto& contentObj = rt.createObject("Content", &view.gameObject());
    auto& content = RectTransform::of(contentObj);
    // Anchored and pivoted at the top edge, the content has y 0 when scrolled to the top, and y
    // grows as it moves up to show lower rows.
    content.setAnchors({0, 1}, {1, 1});
    content.setPivot({0.5f, 1});
    content.setSizeDelta({0, 1200});
    content.setAnchoredPosition({0, 0});
    area.setContent(&content);
    for (int i = 0; i < 12; ++i) {
        auto& row = button("Row" + std::to_string(i), {0, 0}, {400, 100}, &contentObj);
        // Replaces the placement button() gave, so that row i starts 100 * i units below the
        // content's top.
        RectTransform::of(row.gameObject()).place({0.5f, 1}, {0.5f, 1}, {0, -100.0f * i}, {400, 100});
    }
    rt.step(1.0 / 60);

    EXPECT_EQ(run("click Viewport/Row10\n"), 0) << failure;
    EXPECT_EQ(clicks, std::vector<std::string>{"Row10"});
    // Row 10 starts 1000 units down and the viewport is 300 high, so it begins to show once y
    // passes 700. The furthest scroll is 1200 - 300 = 900.
    EXPECT_GT(content.anchoredPosition().y, 700) << "the content moved up to show row 10";

    // Dragging up by 200 reference units (y down) pulls the content back down by as much.
    area.setVerticalNormalizedPosition(1);
    rt.step(1.0 / 60);
    clicks.clear();
    EXPECT_EQ(run("drag Viewport 0 -200 0.3\n"), 0) << failure;
    EXPECT_NEAR(content.anchoredPosition().y, 200, 6);
    EXPECT_TRUE(clicks.empty()) << "a drag is not a click";
}

TEST_F(ScriptHostTest, TypingGoesToTheFocusedFieldAndExpectTextReadsIt) {
    auto& fieldBox = box("Name", {640, 200}, {300, 50});
    auto& field = fieldBox.gameObject().addComponent<InputField>();
    auto& labelObj = rt.createObject("Text", &fieldBox.gameObject());
    RectTransform::of(labelObj).stretch(10, 5, 10, 5);
    auto& label = labelObj.addComponent<Text>();
    field.setTextComponent(&label);
    // The limit cuts the typing short: of \"Anna Bell!\" the first eight characters stay, \"Anna
    // Bel\", and BackSpace leaves \"Anna Be\".
    field.setCharacterLimit(8);
    std::vector<std::string> ended;
    field.onEndEdit.connect([&](const std::string& t) { ended.push_back(t); });
    rt.step(1.0 / 60);

    EXPECT_EQ(run("click Name\ntype Anna Bell!\nkey BackSpace\nkey Return\n"
                  "expect-text Name Anna Be\nexpect-text Name/Text Anna Be\n"),
              0)
        << failure;
    // Return ends the edit once, with the shortened text. The script read the same text both from
    // the field and from the label that draws it.
    EXPECT_EQ(ended, std::vector<std::string>{"Anna Be"});
    // A text that differs gives 3, which sets a failed expectation apart from a command that could
    // not be carried out.
    EXPECT_EQ(run("expect-text Name Anna Bell\n"), 3);
}

TEST_F(ScriptHostTest, CaptureWritesAWholePictureRelativeToTheCurrentDirectory) {
    box("Block", {300, 300}, {200, 200});
    const auto dir =
        std::filesystem::temp_directory_path() / ("tb-script-capture-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "shots");
    // The current directory belongs to the whole process, so it is remembered here and put back
    // before the folder is removed; later tests would otherwise run inside a deleted folder.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir);

    EXPECT_EQ(run("capture shots/one.png\n"), 0) << failure;
    auto bytes = files::readAll(dir / "shots" / "one.png");
    ASSERT_TRUE(bytes);
    auto image = decodePng(*bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 1280);
    EXPECT_EQ(image->height(), 720);
    // The block covers 200 to 400 both ways, so the first pixel is its centre and the second is
    // well outside it.
    EXPECT_NE(image->pixel(300, 300), image->pixel(1000, 600)) << "the block shows";

    struct Case {
        const char* script;
        const char* why;
    } cases[] = {
        {"capture nowhere/one.png\n", "does not exist"},
        {"capture shots/one.jpg\n", ".png"},
    };
    // A missing folder is reported and not created, and a name with another extension is turned
    // down. Both count as failed commands, not failed expectations.
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.script), 2) << c.script;
        EXPECT_NE(failure.find(c.why), std::string::npos) << failure;
    }
    std::filesystem::current_path(before);
    std::filesystem::remove_all(dir);
}

TEST_F(ScriptHostTest, StateWritesEveryRegisteredProvider) {
    StateProviders providers;
    rt.services().set<StateProviders>(&providers);
    // A provider fills an object of its own, which the file holds under the name it was added
    // with.
    providers.add("editor", [](nlohmann::json& j) { j["character"] = 2; });
    providers.add("gallery", [](nlohmann::json& j) { j["pictures"] = nlohmann::json::array({"Girl1.png"}); });
    const auto file =
        std::filesystem::temp_directory_path() / ("tb-script-state-" + std::to_string(::getpid()) + ".json");

    EXPECT_EQ(run("state " + file.string() + "\n"), 0) << failure;
    auto bytes = files::readAll(file);
    ASSERT_TRUE(bytes);
    const auto state = nlohmann::json::parse(std::string(bytes->begin(), bytes->end()));
    // Compares parsed values, so spacing and the order of keys in the file do not matter.
    EXPECT_EQ(state, nlohmann::json::parse(
                         R"({"editor": {"character": 2}, "gallery": {"pictures": ["Girl1.png"]}})"));
    std::filesystem::remove(file);
}

// A picture the game takes is written on another thread; however fast headless frames run, the
// game sees it finished by the frame after it was taken, as it would with frames in real time.
TEST_F(ScriptHostTest, FramesWaitForPicturesTheGameIsWriting) {
    box("Block", {300, 300}, {200, 200});
    const auto dir =
        std::filesystem::temp_directory_path() / ("tb-script-settle-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    int finished = 0;
    bool ok = false;
    // The callback writes to locals by reference, so it has to be delivered while this test is
    // still running; the script's second frame does that. Counting the calls also shows that it
    // comes once.
    renderer.captureScreenshot(dir, "game.png", [&](const std::filesystem::path&, bool written) {
        ++finished;
        ok = written;
    });
    // The first frame takes the picture; the second starts once it is written and delivers it.
    EXPECT_EQ(run("frames 2\n"), 0) << failure;
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(std::filesystem::exists(dir / "game.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace

/*
 * Feeds small text scripts through the parser and the runner, with a real runtime and a fake host
 * that records pointer and typing events as strings. The parser turns text into numbered commands,
 * and the runner carries them out while advancing frames and ends with an exit code. The tests pin
 * those codes, the lookup of objects by path, the frames a script takes and the order of the
 * events it sends.
 */
#include <gtest/gtest.h>

#include "app/Script.h"
#include "app/ScriptRunner.h"

using namespace tb;

namespace {

struct FakeHost : ScriptHost {
    std::vector<std::string> events;
    // A visible object is touched at (10, 20) wherever it is, which is why "click Label" is
    // recorded as "down 10,20" and "up 10,20". A hidden one gives no point and a reason.
    std::optional<Vec2> touchPoint(GameObject& t, std::string& why) override {
        if (!t.activeInHierarchy()) {
            why = "it is hidden";
            return std::nullopt;
        }
        return Vec2{10, 20};
    }
    // Passes the point through unscaled, so "click @100,200" reaches the pointer calls with the
    // same numbers.
    Vec2 referenceToScreen(Vec2 r) override { return r; }
    void pointerDown(Vec2 p) override { events.push_back(fmt::format("down {},{}", p.x, p.y)); }
    void pointerMove(Vec2) override {}
    void pointerUp(Vec2 p) override { events.push_back(fmt::format("up {},{}", p.x, p.y)); }
    void typeText(const std::string& t) override { events.push_back("type " + t); }
    // Refuses every key but Return, which lets "key F13" stand for a failing key.
    bool key(const std::string& k) override { return k == "Return"; }
    bool capture(const std::string&, std::string&) override { return true; }
    std::optional<std::string> textOf(GameObject& t) override {
        if (t.name() == "Label") return std::string("Hello there");
        return std::nullopt;
    }
    bool writeState(const std::string&, std::string&) override { return true; }
};

struct Counter : Behaviour {
    int n = 0;
    Counter() {
        ops_.addInt("Add", [this](int v) {
            n += v;
            // This log line is what "expect-log added 5" looks for.
            Log::infof("added {}", v);
        });
    }
};

// A parse error gives 2, the code also expected for commands that cannot be carried out, so
// callers cannot tell the two apart. Each call makes a new runner but keeps the caller's runtime
// and host, so clock, objects and recorded events carry over.
int runText(Runtime& rt, FakeHost& host, const std::string& text) {
    auto parsed = parseScript(text);
    if (!parsed.error.empty()) return 2;
    ScriptRunner runner(rt, host, 1.0 / 60);
    return runner.run(parsed.commands);
}

}  // namespace

TEST(Script, ParsingRejectsUnknownCommandsAndWrongArgumentCounts) {
    auto ok = parseScript("# a comment\n\nwait 1\nclick Bar1_2/Item40\ntype Anna 2\n");
    ASSERT_TRUE(ok.error.empty());
    ASSERT_EQ(ok.commands.size(), 3u);
    EXPECT_EQ(ok.commands[1].line, 4);
    EXPECT_EQ(ok.commands[2].rest, "Anna 2");
    EXPECT_NE(parseScript("jump 3\n").error.find("line 1"), std::string::npos);
    EXPECT_NE(parseScript("wait\n").error.find("wrong number"), std::string::npos);
}

TEST(Script, PathsResolveBelowEachOtherActiveFirst) {
    Runtime rt;
    auto& barA = rt.createObject("Bar1_2");
    auto& deep = rt.createObject("Row", &barA);
    auto& item = rt.createObject("Item40", &deep);
    auto& other = rt.createObject("Item40");
    other.setActive(false);
    // Row sits between the two names, so a path step matches any depth below, not just direct
    // children.
    EXPECT_EQ(ScriptRunner::resolve(rt, "Bar1_2/Item40"), &item);
    EXPECT_EQ(ScriptRunner::resolve(rt, "Item40"), &item) << "active objects first";
    item.setActive(false);
    EXPECT_EQ(ScriptRunner::resolve(rt, "Bar1_2/Item40"), &item) << "hidden ones are still found";
    EXPECT_EQ(ScriptRunner::resolve(rt, "Bar1_2/Nope"), nullptr);
}

TEST(Script, CommandsDriveTheGameAndExpectationsFailWithCode3) {
    Runtime rt;
    FakeHost host;
    auto& c = rt.createObject("GameManager").addComponent<Counter>();
    rt.createObject("Label");
    auto& hidden = rt.createObject("Hidden");
    hidden.setActive(false);

    EXPECT_EQ(runText(rt, host,
                      "call GameManager Add 5\nexpect-log added 5\nexpect-shown Label\n"
                      "expect-hidden Hidden\nexpect-text Label Hello there\nclick Label\n"
                      "click @100,200\nwait 0.5\nkey Return\nquit\nwait 100\n"),
              0);
    EXPECT_EQ(c.n, 5);
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"down 10,20", "up 10,20", "down 100,200", "up 100,200"}));
    // The half-second wait plus six more frames of 1/60 s makes 0.6 s; running the last wait would
    // add 100 s.
    EXPECT_NEAR(rt.time().time, 0.5 + 6.0 / 60, 1e-6) << "quit stops the script";

    // Code 3 is an expectation that did not hold; code 2 is a script that cannot be parsed or
    // carried out.
    struct Case {
        const char* script;
        int code;
    } cases[] = {
        {"expect-log never written\n", 3},
        {"expect-shown Hidden\n", 3},
        {"expect-text Label Goodbye\n", 3},
        {"click Hidden\n", 2},
        {"click Nobody\n", 2},
        {"call GameManager Missing\n", 2},
        {"key F13\n", 2},
        {"click @1\n", 2},
        // Counts no run could mean, and points no float holds, are script errors, not overflows.
        {"frames 1e300\n", 2},
        {"wait 1e300\n", 2},
        {"frames -1\n", 2},
        {"click @1e39,0\n", 2},
        {"drag Label 1e39 0\n", 2},
        {"drag Label 1 0 1e300\n", 2},
    };
    for (const auto& k : cases) EXPECT_EQ(runText(rt, host, k.script), k.code) << k.script;
}

TEST(Script, ClosingTheGameMidScriptIsNotASuccess) {
    Runtime rt;
    FakeHost host;
    auto parsed = parseScript("wait 1\nclick @1,1\n");
    ASSERT_TRUE(parsed.error.empty());
    ScriptRunner runner(rt, host, 1.0 / 60);
    int frames = 0;
    runner.setFrameStepper([&] {
        if (frames == 10) return false;  // the player closes the window
        ++frames;
        rt.step(1.0 / 60);
        return true;
    });
    EXPECT_EQ(runner.run(parsed.commands), 1);
    EXPECT_EQ(frames, 10);
    EXPECT_NE(runner.failure().find("line 1"), std::string::npos) << runner.failure();
    EXPECT_TRUE(host.events.empty()) << "nothing after the close runs";
}

/*
 * Runs the update prompt against a real HTTP client and a loopback server. A test publishes a
 * version file, lets the check run to its end, then looks at the panel, its texts, the pages
 * handed to the opener and the log. The installed version and the file's address go into shared
 * fixture state before the panel is built, because the check starts on the next frame without
 * further input. The remaining tests call the text cutting and version parsing directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/net/CurlHttpClient.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiQuery.h"
#include "shell/AppData.h"
#include "shell/AppReview.h"
#include "shell/ShellFixture.h"
#include "shell/ShellObjects.h"
#include "support/LoopbackHttpServer.h"

namespace {

using tb::test::LoopbackHttpServer;
using tb::test::LoopbackRoute;

constexpr const char* kStore = "https://store.example.org/tailorbird";

// Title and message are pasted into the JSON unescaped, so they must hold no quotes or
// backslashes. The iOS fields carry different values, among them version 9.9 with its prompt
// enabled, so a check that read those by mistake would show the panel where a test expects none.
std::string versionFile(const std::string& version, int enabled, const std::string& title = "New looks",
                        const std::string& msg = "Fresh outfits are waiting") {
    return R"({"id": 7, "title": ")" + title + R"(", "msg": ")" + msg +
           R"(", "title_Ios": "x", "msg_ios": "y",)" + R"( "android_version_code": ")" + version +
           R"(", "ios_version_code": "9.9",)" + R"( "android_enabled": )" + std::to_string(enabled) +
           R"(, "ios_enabled": 1})";
}

class AppReviewTest : public shelltest::ShellTest {
  protected:
    AppReviewTest() {
        shelltest::bypassProxies();
        useHttp(http);
        settings.storePage = kStore;
    }

    // Builds the panel (it starts on the next frame) and runs until its check has ended.
    AppReview& runCheck(const std::string& installed, const std::string& path) {
        appInfo.version = installed;
        // An empty path stays an empty address instead of becoming the server's root, which would
        // cause a request.
        settings.versionFileUrl = path.empty() ? std::string() : server.url(path);
        auto& review = shell::addUpdatePanel(rt);
        // Both conditions are needed: before the first frame no routine runs yet, so a count of
        // zero alone would end the wait at once. The count covers the whole runtime, so another
        // running routine would hold this wait up too.
        EXPECT_TRUE(runUntil([&] { return review.started() && rt.routineCount() == 0; }));
        return review;
    }
    // A panel that was never built counts as not shown, so this may be called before runCheck.
    bool panelShown() {
        auto* panel = tb::ui::findPath(rt, "AppReview/updatePanel");
        return panel && panel->activeSelf();
    }

    LoopbackHttpServer server;
    // Declared after the server and so destroyed before it: the client is gone by the time the
    // server shuts down.
    tb::CurlHttpClient http{rt.mainThread()};
};

TEST_F(AppReviewTest, ANewerEnabledVersionShowsThePanelWithTheFilesTexts) {
    server.setRoute("/version.json", {200, versionFile("1.4", 1)});
    EXPECT_FALSE(panelShown());
    runCheck("1.3", "/version.json");
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(tb::ui::findComponent<tb::Text>(rt, "updatePanelTitle")->text(), "New looks");
    EXPECT_EQ(tb::ui::findComponent<tb::Text>(rt, "updatepanelMsg")->text(), "Fresh outfits are waiting");

    tb::ui::findComponent<tb::Button>(rt, "updateButton")->press();
    EXPECT_EQ(opener.opened, std::vector<std::string>{kStore});
    EXPECT_TRUE(panelShown()) << "opening the store leaves the prompt up";
    tb::ui::findComponent<tb::Button>(rt, "cancleUpdatePanelButton")->press();
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(opener.opened.size(), 1u);
    // Still one request after both presses: neither opening the store nor closing the panel
    // fetches the file again.
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(AppReviewTest, OverlongTextsAreCutAtACharacterAndOverlongFilesRefused) {
    // 200 two-byte characters of title and 3000 characters of message.
    std::string title;
    // Each of these characters takes two bytes in UTF-8, so the title is 400 bytes long. A limit
    // counted in bytes would keep half as many characters as the expected text below, which is
    // built from kMaxTitleChars whole pairs.
    for (int i = 0; i < 200; ++i) title += "\u00e9";
    server.setRoute("/version.json", {200, versionFile("1.4", 1, title, std::string(3000, 'm'))});
    runCheck("1.3", "/version.json");
    ASSERT_TRUE(panelShown());
    std::string shownTitle;
    for (std::size_t i = 0; i < AppData::kMaxTitleChars; ++i) shownTitle += "\xc3\xa9";
    EXPECT_EQ(tb::ui::findComponent<tb::Text>(rt, "updatePanelTitle")->text(), shownTitle);
    EXPECT_EQ(tb::ui::findComponent<tb::Text>(rt, "updatepanelMsg")->text(),
              std::string(AppData::kMaxMessageChars, 'm'));

    // The literal is split because c and d are hex digits and would otherwise be read as part of
    // the \xa9 escape. Three characters are four bytes here, so the cut must count characters and
    // keep the pair whole.
    EXPECT_EQ(cutToChars("ab\xc3\xa9"
                         "cd",
                         3),
              "ab\xc3\xa9");
    EXPECT_EQ(cutToChars("ab", 3), "ab");
    // A version of 40 digits does not spoil the file: the rest still parses and the version alone
    // comes out empty.
    const auto longVersion =
        AppData::fromJson(R"({"android_version_code": ")" + std::string(40, '9') + "\"}");
    ASSERT_TRUE(longVersion);
    EXPECT_EQ(longVersion->android_version_code, "");
}

TEST_F(AppReviewTest, AStorePageThatIsNotAWebPageIsNeverOpened) {
    settings.storePage = "file:///etc/passwd";
    server.setRoute("/version.json", {200, versionFile("1.4", 1)});
    runCheck("1.3", "/version.json");
    ASSERT_TRUE(panelShown());
    // The address is judged at the press, not when the panel appears, so the prompt is up and the
    // refusal leaves an error line.
    tb::ui::findComponent<tb::Button>(rt, "updateButton")->press();
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(log.containsError("Refused to open the store page \"file:///etc/passwd\""));
}

TEST_F(AppReviewTest, AVersionFileLargerThanOneIsNotRead) {
    // Spaces after the closing brace are valid JSON, and the same file without them brings the
    // panel up, so its size is the sole reason for the refusal.
    server.setRoute("/version.json", {200, versionFile("1.4", 1) + std::string(AppData::kMaxFileBytes, ' ')});
    runCheck("1.3", "/version.json");
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(log.contains("ERROR: "));
}

TEST_F(AppReviewTest, NoPanelUnlessTheFileAnnouncesANewerEnabledVersion) {
    struct Case {
        const char* what;
        const char* installed;
        LoopbackRoute route;
        const char* logged;  // a line the check must have written, or ""
    };
    const std::string tenMegabytes(10 * 1024 * 1024, ' ');
    // Where 1.4 is published to an installed 1.3, the versions alone would bring the panel up, so
    // the one odd field in that row must be what keeps it down.
    const Case cases[] = {
        {"same version", "1.4", {200, versionFile("1.4", 1)}, "AppReview: published version"},
        {"1.10 reads as 1.1, below 1.9", "1.9", {200, versionFile("1.10", 1)}, "reads 1.1 (parsed)"},
        {"prompt switched off", "1.3", {200, versionFile("1.4", 0)}, "AppReview: published version"},
        {"prompt value other than 1", "1.3", {200, versionFile("1.4", 2)}, "AppReview: published version"},
        {"empty title", "1.3", {200, versionFile("1.4", 1, "")}, "AppReview: published version"},
        {"dotted version", "1.3", {200, versionFile("1.4.1", 1)}, "(not a number)"},
        {"installed version not a number", "beta", {200, versionFile("1.4", 1)}, "(not a number)"},
        {"error status", "1.3", {500, "oops"}, "ERROR: HTTP 500"},
        {"not a JSON object", "1.3", {200, "[1, 2, 3]"}, "not a JSON object"},
        {"not JSON at all", "1.3", {200, "<html>"}, "not a JSON object"},
        {"version of the wrong type",
         "1.3",
         {200, R"({"title": "t", "msg": "m", "android_version_code": 1.4, "android_enabled": 1})"},
         "android_version_code"},
        {"enabled of the wrong type",
         "1.3",
         {200, R"({"title": "t", "msg": "m", "android_version_code": "1.4", "android_enabled": "1"})"},
         "android_enabled"},
        {"ten megabytes", "1.3", {200, "{\"title\": \"" + tenMegabytes + "\"}"}, "ERROR: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.setRoute("/version.json", c.route);
        // Cleared for each row, or a line logged by an earlier one could satisfy this row's
        // expectation.
        log.clear();
        auto& review = runCheck(c.installed, "/version.json");
        EXPECT_FALSE(panelShown());
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        // The old panel must be gone before the next round, since panelShown looks it up by path
        // and could otherwise find this one.
        rt.destroy(&review.gameObject());
        rt.step(1.0 / 60.0);
    }
}

TEST_F(AppReviewTest, AnUnreachableServerEndsWithOneErrorLine) {
    appInfo.version = "1.3";
    settings.versionFileUrl =
        "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/v.json";
    auto& review = shell::addUpdatePanel(rt);
    ASSERT_TRUE(runUntil([&] { return review.started() && rt.routineCount() == 0; }));
    EXPECT_EQ(log.count("ERROR: "), 1);
    EXPECT_FALSE(panelShown());
}

TEST_F(AppReviewTest, AnEmptyAddressMakesNoRequest) {
    runCheck("1.3", "");
    // The check has already ended by itself; the extra second shows that no request follows later.
    rt.advance(1);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(panelShown());
}

// The whole text must be one plain decimal, with blanks around it allowed. Forms that C's strtof
// accepts, such as inf, nan and 0x1p3, give no value, and neither does a number with a tail. Since
// the result is a float, 1.10 equals 1.1 and its last zero is lost.
TEST(VersionNumber, ParsesPlainDecimalsOnly) {
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"1.4", 1.4f}, {"1.10", 1.1f}, {" 2 ", 2.0f}, {"0.9", 0.9f}, {"1.2.3", {}},   {"", {}},
        {"abc", {}},   {"inf", {}},    {"nan", {}},   {"0x1p3", {}}, {"1.4beta", {}}, {"1,4", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseVersionNumber(text), expected) << '"' << text << '"';
}

}  // namespace

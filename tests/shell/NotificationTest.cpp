/*
 * Follows a notification's text from delivery by object name to the key and value pairs parsed
 * from it. The parser is tried first by itself, then through the receiver, which logs what it
 * finds and raises a flag. The receiver lives in the kept scene, so it outlasts scene loads and
 * must stay single.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/services/Notifications.h"
#include "shell/NotificationResponder.h"
#include "shell/NotificationSample.h"
#include "shell/ShellFixture.h"
#include "shell/ShellObjects.h"

namespace {

using Map = std::map<std::string, std::string>;

// The text is split at each ampersand and a piece counts as a pair when splitting it at the equals
// signs gives exactly two parts, either of which may be empty. A bad piece is logged and skipped
// without stopping the rest, so "a=b=c" yields an empty map, whereas an empty text yields no map
// at all.
TEST(ParseUserInfo, SplitsPairsAndLogsWhatItSkips) {
    struct Case {
        const char* text;
        std::optional<Map> expected;
        int parserLines;  // lines beginning "ParseUserInfoString: "
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"a=1&b=2", Map{{"a", "1"}, {"b", "2"}}, 2, {}},
        {"a=1&&b=2",
         Map{{"a", "1"}, {"b", "2"}},
         2,
         {"Error parsing string, incorrect key value count 1, with string \"\""}},
        {"a=b=c", Map{}, 0, {"Error parsing string, incorrect key value count 3, with string \"a=b=c\""}},
        {"", std::nullopt, 0, {}},
        {"a=1&a=2",
         Map{{"a", "1"}},
         2,
         {"ParseUserInfoString: key a given again, keeping the first value 1"}},
        {"=&k=", Map{{"", ""}, {"k", ""}}, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh capture for each row, so that the counts below start from zero.
        tb::LogCapture log;
        EXPECT_EQ(ParseUserInfoString(c.text), c.expected);
        EXPECT_EQ(log.count("ParseUserInfoString: "), c.parserLines);
        EXPECT_EQ(log.errorCount(), static_cast<int>(c.errors.size()));
        for (const auto& e : c.errors) EXPECT_TRUE(log.containsError(e)) << e;
    }
    EXPECT_EQ(ParseUserInfoString("a=1&b=2"), NotificationResponder::ParseUserInfoString("a=1&b=2"));
}

class NotificationTest : public shelltest::ShellTest {};

TEST_F(NotificationTest, TheReceiverTakesItsNameAndHearsTheNotification) {
    auto& other = rt.createObject("SomethingElse");
    auto& responder = other.addComponent<NotificationResponder>();
    // Adding the component renames its object. Notifications are addressed by object name, so this
    // is what makes the receiver reachable whatever the object was called before.
    EXPECT_EQ(other.name(), "NotificationResponder");
    EXPECT_EQ(other.scene(), &rt.keptScene());
    EXPECT_FALSE(responder.PushBtnclick);

    tb::Notifications notifications(rt);
    ASSERT_TRUE(
        notifications.deliver(tb::kNotificationReceiver, tb::kLocalNotificationOperation, "reward=1&day=2"));
    EXPECT_TRUE(responder.PushBtnclick);
    EXPECT_TRUE(log.contains("ParseUserInfo: reward=1&day=2"));
    EXPECT_TRUE(log.contains("ParseUserInfoString: day = 2"));

    log.clear();
    // An empty text is still logged as received, but no pair is parsed from it.
    ASSERT_TRUE(rt.callOperation("NotificationResponder", "OnLocalNotification", std::string()));
    EXPECT_TRUE(log.contains("ParseUserInfo: "));
    EXPECT_FALSE(log.contains("ParseUserInfoString"));
}

TEST_F(NotificationTest, AnOverlongTextIsIgnoredWithItsSize) {
    auto& responder = rt.createObject("R").addComponent<NotificationResponder>();
    std::string text = "reward=1&day=2&";
    // The 15 bytes already there and 4096 more make the 4111 that the error line reports. The flag
    // is raised even so, since a notification did arrive.
    text += std::string(NotificationResponder::kMaxUserInfoBytes, 'x');
    responder.OnLocalNotification(text);
    EXPECT_TRUE(responder.PushBtnclick);
    EXPECT_TRUE(log.containsError("ParseUserInfo: a text of 4111 bytes, more than 4096, ignored"));
    EXPECT_FALSE(log.contains("ParseUserInfoString"));
    log.clear();
    // Exactly 4096 bytes are still accepted. The cut falls inside the run of x, so both pairs at
    // the front stay intact.
    responder.OnLocalNotification(text.substr(0, NotificationResponder::kMaxUserInfoBytes));
    EXPECT_TRUE(log.contains("ParseUserInfoString: day = 2"));
}

TEST_F(NotificationTest, ReloadingMainKeepsOneReceiver) {
    rt.registerScene("Main", 1,
                     [](tb::SceneBuild& build) { shell::addNotificationResponder(build.runtime); });
    ASSERT_TRUE(rt.loadScene("Main"));
    rt.step(1.0 / 60.0);
    auto* first = rt.findObjectOfType<NotificationResponder>();
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(rt.loadScene("Main"));
        rt.step(1.0 / 60.0);
        // The second frame gives a surplus receiver time to disappear before the count.
        rt.step(1.0 / 60.0);
    }
    const auto all = rt.findObjectsOfType<NotificationResponder>(true);
    ASSERT_EQ(all.size(), 1u);
    // It must be the very first one that survives, not a replacement made by a later load.
    EXPECT_EQ(all[0], first);
    EXPECT_NE(first->gameObject().getComponent<NotificationSample>(), nullptr);
}

}  // namespace

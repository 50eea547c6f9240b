/*
 * Holds a text message for a named object until a chosen scene is running, and checks what happens
 * when the object or the operation is missing. A small behaviour stores every text it is handed,
 * so the tests can compare what arrived with what was sent. Messages find their target by the
 * object's current name.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/services/Notifications.h"

using namespace tb;

namespace {

// Renames its object when it wakes, as the game's receiver does.
struct Receiver : Behaviour {
    std::vector<std::string> texts;
    Receiver() {
        ops_.addString("OnLocalNotification", [this](std::string t) { texts.push_back(std::move(t)); });
    }
    void awake() override { gameObject().setName("NotificationResponder"); }
};

}  // namespace

TEST(Notifications, TheTextReachesTheReceiverOnceTheMainSceneRuns) {
    Runtime rt;
    Notifications notes(rt);
    Receiver* receiver = nullptr;
    int framesInMain = 0;
    rt.registerScene("loading", 0, [](SceneBuild& b) { b.runtime.createObject("Cover"); });
    rt.registerScene("Main", 1, [&](SceneBuild& b) {
        receiver = &b.runtime.createObject("Receiver object").addComponent<Receiver>();
    });
    // The comparison adds 1 or 0, so this counts the frames whose input phase ran with Main
    // active.
    rt.addFrameHook(FramePhase::Input, [&] { framesInMain += rt.activeScene().name() == "Main"; });

    notes.deliverWhenSceneRuns("Main", "NotificationResponder", "OnLocalNotification", "a=1&b=2");
    ASSERT_TRUE(rt.loadScene(0));
    rt.advance(1);
    EXPECT_EQ(notes.pending(), 1u) << "still waiting in the loading scene";

    ASSERT_TRUE(rt.loadScene("Main"));
    ASSERT_NE(receiver, nullptr);
    // Loading the scene alone hands nothing over; the frames advanced below do.
    EXPECT_TRUE(receiver->texts.empty());
    rt.advance(0.5);
    EXPECT_EQ(receiver->texts, std::vector<std::string>{"a=1&b=2"});
    EXPECT_GE(framesInMain, 1) << "delivered after the scene ran a frame";
    EXPECT_EQ(notes.pending(), 0u);
}

TEST(Notifications, AMissingReceiverIsLoggedAndNothingElseHappens) {
    Runtime rt;
    Notifications notes(rt);
    // Created as "Other", but renamed on waking, so the last delivery must use the new name.
    auto& r = rt.createObject("Other").addComponent<Receiver>();
    LogCapture log;
    EXPECT_FALSE(notes.deliver("Nobody", "OnLocalNotification", "x=1"));
    EXPECT_TRUE(log.containsError("Nobody"));
    EXPECT_FALSE(notes.deliver("NotificationResponder", "NoSuchOperation", "x=1"));
    EXPECT_TRUE(log.containsError("NoSuchOperation"));
    EXPECT_TRUE(r.texts.empty());
    // An empty text still counts as a delivery and is stored as one empty entry.
    EXPECT_TRUE(notes.deliver("NotificationResponder", "OnLocalNotification", ""));
    EXPECT_EQ(r.texts, std::vector<std::string>{""});
}

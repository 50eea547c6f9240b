/*
 * Exercises the game-object runtime: lifecycle callbacks, transforms, timed calls, named
 * operations, routines, messages, scene loading, lookup and per-runtime services. Each test builds
 * its own Runtime and moves time only through step or advance, so results do not depend on the
 * real clock. Small behaviours declared here record what reaches them, and a LogCapture counts the
 * error lines where failure is expected.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

using namespace tb;

namespace {

// Records every callback it receives, in order, into a shared journal.
struct Probe : Behaviour {
    // Not owned, and null means nothing is recorded. The vector must still exist when the last
    // callback fires.
    std::vector<std::string>* journal = nullptr;
    std::string id = "p";
    int updates = 0, fixed = 0;
    void note(const std::string& what) {
        if (journal) journal->push_back(id + ":" + what);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    // Only the first update is noted, so later frames do not bury the entries that the tests read
    // from the end of the journal.
    void update() override {
        ++updates;
        if (updates == 1) note("update");
    }
    void fixedUpdate() override { ++fixed; }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

}  // namespace

TEST(Lifecycle, OrderAcrossFramesAndFixedStepsPerElapsedTime) {
    Runtime rt;
    std::vector<std::string> j;
    Probe* p;
    {
        Runtime::BuildScope scope(rt);
        auto& o = rt.createObject("A");
        p = &o.addComponent<Probe>();
        p->journal = &j;  // set after add, before wake: the scope delays the wake
    }
    EXPECT_EQ(j, (std::vector<std::string>{"p:awake", "p:enable"}));
    rt.step(0.05);  // two whole fixed steps of 0.02
    // Fixed steps come before start within a step, so the two that fall due here pass the probe
    // by. The remaining 0.01 s is carried over.
    EXPECT_EQ(p->fixed, 0) << "fixed steps only run for started behaviours";
    EXPECT_EQ(j.back(), "p:update");
    EXPECT_EQ(j[2], "p:start");
    rt.step(0.05);  // 0.01 carried + 0.05 = three steps
    EXPECT_EQ(p->fixed, 3);

    GameObject& o = p->gameObject();
    // Outside a frame the callback runs at once, before setActive returns.
    o.setActive(false);
    EXPECT_EQ(j.back(), "p:disable");
    const int u = p->updates;
    rt.step(0.016);
    EXPECT_EQ(p->updates, u);
    // Enabling again repeats onEnable but not awake, which runs once in a behaviour's life.
    o.setActive(true);
    EXPECT_EQ(j.back(), "p:enable");
    EXPECT_EQ(std::count(j.begin(), j.end(), "p:awake"), 1);

    // A Ref turns false once its target is gone, so it can be tested after the destroy, when p and
    // o must no longer be touched.
    Ref<Probe> ref(p);
    Ref<GameObject> obj(&o);
    rt.step(0.016);
    // destroy inside a frame waits for the frame's end
    struct Killer : Behaviour {
        GameObject* victim;
        bool seenAliveAfter = false;
        void update() override {
            if (!victim) return;
            runtime().destroy(victim);
            // Finding the probe straight after destroy shows that the removal is deferred.
            seenAliveAfter = victim->getComponent<Probe>() != nullptr;
            // Cleared so that the next update neither destroys the object twice nor follows a
            // dangling pointer.
            victim = nullptr;
        }
    };
    auto& k = rt.createObject("K").addComponent<Killer>();
    k.victim = &o;
    rt.step(0.016);
    rt.step(0.016);
    EXPECT_TRUE(k.seenAliveAfter);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(obj);
    // An active behaviour is disabled before it is destroyed, so these are the last two entries.
    EXPECT_EQ(j[j.size() - 2], "p:disable");
    EXPECT_EQ(j.back(), "p:destroy");
}

TEST(Lifecycle, ChildrenGoWithTheirParentAndInactiveParentsHideChildren) {
    Runtime rt;
    auto& parent = rt.createObject("Parent");
    auto& child = rt.createObject("Child", &parent);
    auto& grand = rt.createObject("Grand", &child);
    std::vector<std::string> j;
    auto& p = grand.addComponent<Probe>();
    p.journal = &j;
    parent.setActive(false);
    // The grandchild's own flag stays true; only its effective state follows the ancestor. It
    // still gets onDisable, as the journal shows.
    EXPECT_FALSE(grand.activeInHierarchy());
    EXPECT_TRUE(grand.activeSelf());
    EXPECT_EQ(j.back(), "p:disable");
    EXPECT_EQ(rt.findByName("Grand"), nullptr) << "find skips inactive objects";
    parent.setActive(true);
    // Grand sits under Child, so a path may skip levels between the names it gives.
    EXPECT_EQ(rt.findByName("Parent/Grand"), &grand);
    Ref<GameObject> g(&grand);
    // Outside a frame the destroy takes effect at once, here two levels down.
    rt.destroy(&parent);
    EXPECT_FALSE(g);
    EXPECT_EQ(j.back(), "p:destroy");
}

TEST(Transform, WorldPositionComposesAndReparentingKeepsOrResets) {
    Runtime rt;
    auto& a = rt.createObject("A");
    a.setLocalPosition({10, 0, 0});
    a.setLocalScale({2, 2, 1});
    a.setLocalEulerAngles({0, 0, 90});
    auto& b = rt.createObject("B", &a);
    b.setLocalPosition({1, 0, 0});
    // A child point is scaled, then rotated, then moved: (1,0) doubles to (2,0), turns 90 degrees
    // to (0,2) and shifts by 10 to (10,2).
    Vec3 w = b.worldPosition();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);

    auto& c = rt.createObject("C");
    c.setLocalPosition({5, 5, 0});
    // With true the world pose is kept and the local values are recomputed. The position becomes
    // (10,2) - (5,5) = (5,-3), and the scale of 2 once inherited from A moves into B itself.
    b.setParent(&c, true);
    w = b.worldPosition();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    EXPECT_NEAR(b.localScale().x, 2, 1e-4);
    // With false the local numbers (5,-3) stay as they are and are simply read relative to A.
    b.setParent(&a, false);
    EXPECT_NEAR(b.localPosition().x, 5, 1e-4);
    EXPECT_NEAR(b.localPosition().y, -3, 1e-4);
    // The setter has to undo A's move, rotation and scale. World (0,0) is (-10,0) from A, turns
    // back to (0,10) and halves to a local (0,5).
    b.setWorldPosition({0, 0, 0});
    EXPECT_NEAR(b.worldPosition().x, 0, 1e-4);
    EXPECT_NEAR(b.worldPosition().y, 0, 1e-4);
}

namespace {
// Registers its operations by name in the constructor, so invoke and call can find them from a
// string. Ping also stores the clock time of each call.
struct Timed : Behaviour {
    int pings = 0, pongs = 0;
    std::vector<double> at;
    Timed() {
        ops_.add("Ping", [this] {
            ++pings;
            at.push_back(runtime().time().time);
        });
        ops_.add("Pong", [this] { ++pongs; });
    }
    std::string_view typeName() const override { return "Timed"; }
};
}  // namespace

TEST(TimedCalls, OnceRepeatingCancelAndUnknownName) {
    Runtime rt;
    auto& t = rt.createObject("T").addComponent<Timed>();
    t.invoke("Pong", 0.5);
    t.invokeRepeating("Ping", 1.0, 0.25);
    EXPECT_TRUE(t.isInvoking("Ping"));
    // The clock is now at 0.45, just short of the 0.5 delay; the next advance takes it to 0.55.
    rt.advance(0.45, 100);
    EXPECT_EQ(t.pongs, 0);
    rt.advance(0.1, 100);
    EXPECT_EQ(t.pongs, 1);
    rt.advance(1.0, 100);  // now 1.55 s: pings at 1.0, 1.25, 1.5
    EXPECT_EQ(t.pings, 3);
    // The tolerance allows for calls that fire on a frame and not at their exact due time.
    EXPECT_NEAR(t.at[1] - t.at[0], 0.25, 0.011);
    t.cancelInvoke("Ping");
    EXPECT_FALSE(t.isInvoking("Ping"));
    rt.advance(1.0, 100);
    EXPECT_EQ(t.pings, 3);
    EXPECT_EQ(t.pongs, 1);

    LogCapture cap;
    t.invoke("Nope", 0);
    rt.step(0.01);
    EXPECT_TRUE(cap.containsError("Timed.Nope"));
    EXPECT_FALSE(t.call("Nope"));
    // The delayed call and the direct call account for these two errors.
    EXPECT_EQ(cap.errorCount(), 2);

    // Destroying the owner cancels its calls.
    t.invoke("Pong", 0.1);
    // From here t refers to a destroyed object, so the check can only use the log. A call that
    // outlived its owner must not show up there.
    rt.destroy(&t.gameObject());
    rt.advance(0.5, 100);
    EXPECT_EQ(cap.errorCount(), 2);
}

TEST(Ops, ArgumentsFromValuesAndTexts) {
    Runtime rt;
    struct B : Behaviour {
        int n = -1;
        std::string s;
        bool f = false;
        B() {
            ops_.addInt("SetN", [this](int v) { n = v; });
            ops_.addString("SetS", [this](std::string v) { s = std::move(v); });
            ops_.addBool("SetF", [this](bool v) { f = v; });
        }
    };
    auto& b = rt.createObject("B").addComponent<B>();
    // Text is converted to the type the operation was registered with, so "42" arrives as 42. An
    // int, as in the next call, is passed on as it is.
    EXPECT_TRUE(rt.callOperation("B", "SetN", std::string("42")));
    EXPECT_EQ(b.n, 42);
    EXPECT_TRUE(b.call("SetN", 7));
    EXPECT_EQ(b.n, 7);
    EXPECT_TRUE(b.call("SetS", std::string("hi")));
    EXPECT_EQ(b.s, "hi");
    EXPECT_TRUE(b.call("SetF", std::string("true")));
    EXPECT_TRUE(b.f);
    LogCapture cap;
    // Text that is not a number makes the call return false and log one error; the unknown object
    // below logs the other.
    EXPECT_FALSE(b.call("SetN", std::string("x1")));
    EXPECT_FALSE(rt.callOperation("Nobody", "SetN"));
    EXPECT_EQ(cap.errorCount(), 2);
}

namespace {
struct Walker : Behaviour {
    std::vector<std::string> steps;
    Routine child() {
        steps.push_back("child-begin");
        co_await NextFrame{};
        steps.push_back("child-end");
    }
    // Passes through each kind of wait in turn and adds a label after it, so the last label tells
    // how far the routine has come.
    Routine walk() {
        steps.push_back("begin");
        co_await NextFrame{};
        steps.push_back("next");
        co_await WaitSeconds{1.0};
        steps.push_back("second");
        // The child starts at once, so "child-begin" is added in the same frame as "second". This
        // routine goes on when the child ends.
        co_await child();
        steps.push_back("after-child");
        co_await EndOfFrame{};
        steps.push_back("eof");
        bool flag = false;
        // The list never nears 100 entries here, so the poll count decides and the third poll ends
        // the wait. Capturing flag by reference works because it lives in the coroutine frame,
        // which stays allocated while suspended.
        co_await WaitUntil{[&flag, this] { return flag = steps.size() > 100 || ++polls >= 3; }};
        steps.push_back("until");
    }
    int polls = 0;
};

// Counts its live instances, copies included. Kept as a local in a coroutine, it shows whether the
// coroutine's frame has been freed.
struct Holder {
    static int alive;
    Holder() { ++alive; }
    Holder(const Holder&) { ++alive; }
    ~Holder() { --alive; }
};
int Holder::alive = 0;

struct Sleeper : Behaviour {
    int woke = 0;
    Routine sleep(double s) {
        Holder h;
        co_await WaitSeconds{s};
        ++woke;
    }
};
}  // namespace

TEST(Routines, EveryWaitKindOnTheVirtualClock) {
    Runtime rt;
    auto& w = rt.createObject("W").addComponent<Walker>();
    w.startRoutine(w.walk());
    EXPECT_EQ(w.steps, (std::vector<std::string>{"begin"})) << "runs to its first wait at once";
    rt.step(0.1);
    EXPECT_EQ(w.steps.back(), "next");
    // The one-second wait began at 0.1 and is due at 1.1. This advance reaches 0.9, and the next
    // one gets there.
    rt.advance(0.8, 10);
    EXPECT_EQ(w.steps.back(), "next");
    rt.advance(0.2, 10);
    EXPECT_EQ(w.steps.back(), "child-begin");
    // A single step finishes the child, resumes the parent and passes the end-of-frame wait, which
    // explains three new labels.
    rt.step(0.1);
    EXPECT_EQ(w.steps[w.steps.size() - 3], "child-end");
    EXPECT_EQ(w.steps[w.steps.size() - 2], "after-child");
    EXPECT_EQ(w.steps.back(), "eof") << "end-of-frame waits resume in the same frame";
    rt.advance(0.3, 10);
    EXPECT_EQ(w.steps.back(), "until");
    EXPECT_EQ(rt.routineCount(), 0u);
}

TEST(Routines, StopByHandleOnDeactivateAndOnDestroyFreesTheFrame) {
    Runtime rt;
    auto& s = rt.createObject("S").addComponent<Sleeper>();
    auto h1 = s.startRoutine(s.sleep(1));
    s.startRoutine(s.sleep(2));
    // Both routines run to their first wait inside startRoutine, so both holders already exist.
    EXPECT_EQ(Holder::alive, 2);
    s.stopRoutine(h1);
    EXPECT_EQ(Holder::alive, 1);
    // At 1.5 s the stopped routine's deadline has passed while the other's, at 2 s, has not. A
    // count of zero therefore proves that the stop worked.
    rt.advance(1.5, 10);
    EXPECT_EQ(s.woke, 0);
    s.gameObject().setActive(false);
    EXPECT_EQ(Holder::alive, 0);
    // This goes beyond the 2 s deadline, so deactivating must have ended the routine and not
    // merely paused it.
    rt.advance(1.0, 10);
    EXPECT_EQ(s.woke, 0);

    s.gameObject().setActive(true);
    s.startRoutine(s.sleep(0.5));
    EXPECT_EQ(Holder::alive, 1);
    rt.destroy(&s.gameObject());
    EXPECT_EQ(Holder::alive, 0);

    LogCapture cap;
    auto& off = rt.createObject("Off");
    off.setActive(false);
    auto& s2 = off.addComponent<Sleeper>();
    // A routine cannot start on an inactive object: the returned handle tests false and an error
    // is logged.
    EXPECT_FALSE(s2.startRoutine(s2.sleep(1)));
    EXPECT_TRUE(cap.containsError("inactive"));
}

namespace {
struct Poller : Behaviour {
    bool resumed = false;
    Routine poll(std::shared_ptr<int> ready) {
        auto isReady = [ready] { return *ready > 0; };  // owns its capture, so it is named
        co_await WaitUntil{isReady};
        resumed = true;
    }
};
}  // namespace

TEST(Routines, AWaitUntilConditionThatOwnsItsCaptureIsReleasedOnce) {
    Runtime rt;
    auto& p = rt.createObject("P").addComponent<Poller>();
    auto ready = std::make_shared<int>(0);
    p.startRoutine(p.poll(ready));
    rt.advance(0.1, 10);
    EXPECT_FALSE(p.resumed);
    // The test's own pointer is the fourth owner.
    EXPECT_EQ(ready.use_count(), 4) << "the parameter, the named lambda and the condition";
    *ready = 1;
    rt.step(0.1);
    EXPECT_TRUE(p.resumed);
    // Only the test's pointer remains. A leaked copy would leave the count higher, and a double
    // release would bring it lower.
    EXPECT_EQ(ready.use_count(), 1) << "all released, once each";
}

TEST(Messages, SendVersusBroadcastAndRequiredReceiver) {
    Runtime rt;
    struct Ear : Behaviour {
        std::vector<int> heard;
        Ear() {
            // The argument arrives unconverted, and any_cast throws if it is not exactly an int,
            // so senders must pass an int.
            ops_.addAny("Hear", [this](const std::any& a) { heard.push_back(std::any_cast<int>(a)); });
        }
    };
    auto& root = rt.createObject("Root");
    auto& kid = rt.createObject("Kid", &root);
    auto& hidden = rt.createObject("Hidden", &root);
    auto& e1 = root.addComponent<Ear>();
    auto& e2 = kid.addComponent<Ear>();
    auto& e3 = hidden.addComponent<Ear>();
    hidden.setActive(false);

    // A send reaches the components of the named object only. A broadcast also goes down to its
    // children but skips inactive ones.
    rt.sendMessage(root, "Hear", 1);
    EXPECT_EQ(e1.heard.size(), 1u);
    EXPECT_TRUE(e2.heard.empty());
    rt.broadcastMessage(root, "Hear", 2);
    EXPECT_EQ(e1.heard.back(), 2);
    EXPECT_EQ(e2.heard, std::vector<int>{2});
    EXPECT_TRUE(e3.heard.empty());

    LogCapture cap;
    // The last argument says whether a receiver is required. Without one the result is false
    // either way, but only true logs an error.
    EXPECT_FALSE(rt.sendMessage(kid, "Shout", 3, false));
    EXPECT_EQ(cap.errorCount(), 0);
    EXPECT_FALSE(rt.sendMessage(kid, "Shout", 3, true));
    EXPECT_TRUE(cap.containsError("Shout"));
}

// A loading screen waits for progress to reach 0.9 before it lets the scene in; whatever the
// number of build steps, a held load that has run them all says exactly that (0.9f * 6 / 6 does
// not, in floats).
TEST(Scenes, HeldLoadReportsNinetyPercentOnceEveryStepRan) {
    for (int steps = 1; steps <= 24; ++steps) {
        Runtime rt;
        rt.registerScene("Main", 0, [steps](SceneBuild& b) {
            for (int i = 0; i < steps; ++i) b.step([] {});
        });
        auto op = rt.loadSceneAsync("Main");
        ASSERT_TRUE(op);
        // Cleared before the first step so that the load cannot activate in the meantime.
        op->allowSceneActivation = false;
        // One frame more than there are build steps, so a load that runs one step per frame has
        // finished them all.
        for (int i = 0; i <= steps; ++i) rt.step(0.016);
        EXPECT_GE(op->progress(), 0.9f) << steps << " steps";
        EXPECT_FALSE(op->isDone());
    }
}

TEST(Scenes, KeptObjectsSurviveAndBackgroundLoadHoldsActivation) {
    Runtime rt;
    int built = 0;
    rt.registerScene("Loading", 0, [](SceneBuild& b) { b.runtime.createObject("Cover"); });
    rt.registerScene("Main", 1, [&](SceneBuild& b) {
        // The steps run in later frames, after this function has returned. They therefore copy i,
        // and b has to stay alive until the load is over.
        for (int i = 0; i < 4; ++i)
            b.step([&b, &built, i] {
                auto& o = b.runtime.createObject("Part" + std::to_string(i));
                o.addComponent<Probe>();
                ++built;
            });
    });
    ASSERT_TRUE(rt.loadScene("Loading"));
    auto& keeper = rt.createObject("Keeper");
    rt.keepAcrossLoads(&keeper);
    ASSERT_NE(rt.findByName("Cover"), nullptr);

    // The number is the index given to registerScene, so 1 selects "Main".
    auto op = rt.loadSceneAsync(1);
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    float last = -1;
    // Ten frames are more than the four build steps need, so the load ends up waiting on the flag
    // alone. Progress may pause but must not go back.
    for (int i = 0; i < 10; ++i) {
        rt.step(0.016);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(built, 4);
    // All four parts are built by now, yet lookups must not return them before activation.
    EXPECT_EQ(rt.findByName("Part0"), nullptr) << "a held scene is not live yet";
    ASSERT_NE(rt.findByName("Cover"), nullptr);
    op->allowSceneActivation = true;
    // One step makes the swap: the old scene's Cover goes, the new parts become visible, and
    // Keeper stays because it was marked to survive loads.
    rt.step(0.016);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(rt.findByName("Cover"), nullptr);
    EXPECT_NE(rt.findByName("Part3"), nullptr);
    EXPECT_NE(rt.findByName("Keeper"), nullptr);
    EXPECT_EQ(rt.activeScene().name(), "Main");
    rt.step(0.016);
    EXPECT_TRUE(rt.findByName("Part0")->getComponent<Probe>()->started());

    LogCapture cap;
    EXPECT_FALSE(rt.loadScene("Missing"));
    EXPECT_EQ(rt.instantiate("NoSuchTemplate"), nullptr);
    EXPECT_EQ(cap.errorCount(), 2);
}

TEST(Find, ByTagNameAndType) {
    Runtime rt;
    auto& a = rt.createObject("A");
    a.setTag("GameManager");
    auto& b = rt.createObject("B");
    b.addComponent<Probe>();
    auto& c = rt.createObject("C", &b);
    auto& pc = c.addComponent<Probe>();
    EXPECT_EQ(rt.findWithTag("GameManager"), &a);
    EXPECT_EQ(rt.findObjectsOfType<Probe>().size(), 2u);
    b.setActive(false);
    // Both probes are hidden: B is inactive itself, and C is inactive through its parent.
    EXPECT_EQ(rt.findObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(rt.findObjectOfType<Probe>(true), b.getComponent<Probe>());
    EXPECT_EQ(b.getComponentInChildren<Probe>(true), b.getComponent<Probe>());
    EXPECT_EQ(b.child(0), &c);
    // The upward search begins at the object itself, so C's own probe is found before B's.
    EXPECT_EQ(c.getComponentInParent<Probe>(), &pc);
    // A template is a function that builds the object under the given parent and returns its root,
    // which instantiate then hands back.
    rt.registerTemplate("Thing", [](Runtime& r, GameObject* parent) {
        auto& o = r.createObject("Thing", parent);
        o.addComponent<Probe>();
        return &o;
    });
    GameObject* t = rt.instantiate("Thing");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(rt.findByName("Thing"), t);
}

// ---- what each runtime keeps for itself

namespace {
struct Tally {
    int n = 0;
};
// Not a Behaviour, so findFirst has to match components by an interface they also implement.
struct Flagged {
    virtual ~Flagged() = default;
};
struct FlaggedProbe : Behaviour, Flagged {};

// A free function with no owner of its own; it belongs to whichever behaviour starts it.
Routine oneFrame() {
    co_await NextFrame{};
}

struct ClockSleeper : Behaviour {
    // Stays at -1 until the routine wakes, so a routine that never woke can be told apart.
    double wokeAt = -1;
    Routine sleep(Behaviour* otherOwner) {
        co_await NextFrame{};
        // Starting another game's routine in the middle of this one must not lend it that
        // game's clock.
        otherOwner->startRoutine(oneFrame());
        co_await WaitSeconds{1.0};
        wokeAt = runtime().time().time;
    }
};
}  // namespace

TEST(RuntimeServiceTest, EachRuntimeHasItsOwnInstanceMadeOnFirstUse) {
    Runtime a, b;
    a.service<Tally>().n = 3;
    EXPECT_EQ(&a.service<Tally>(), &a.service<Tally>());
    EXPECT_EQ(a.service<Tally>().n, 3);
    // The change made in a must not show in b, whose instance is created here with its default of
    // 0.
    EXPECT_EQ(b.service<Tally>().n, 0);
}

TEST(RuntimeServiceTest, FindFirstSeesInterfacesOnInactiveObjectsButNotOnesOnTheirWayOut) {
    Runtime rt;
    auto& hidden = rt.createObject("hidden");
    auto& probe = hidden.addComponent<FlaggedProbe>();
    hidden.setActive(false);
    EXPECT_EQ(rt.findFirst<Flagged>(), static_cast<Flagged*>(&probe));
    rt.step(1.0 / 60);
    rt.destroy(&hidden);
    EXPECT_EQ(rt.findFirst<Flagged>(), nullptr);
}

TEST(RuntimeServiceTest, RoutineWaitsCountOnTheirOwnRuntimesClock) {
    Runtime a, b;
    auto& helper = b.createObject("helper").addComponent<Probe>();
    // Puts b's clock 100 s ahead. A wait measured on that clock would be due after about 101 s,
    // far beyond the 2 s that a runs.
    b.advance(100);  // the other game has run for a while
    auto& sleeper = a.createObject("sleeper").addComponent<ClockSleeper>();
    a.step(1.0 / 60);
    sleeper.startRoutine(sleeper.sleep(&helper));
    a.advance(2);
    EXPECT_GT(sleeper.wokeAt, 0);
    // The wait starts within the first few frames of a, so waking comes shortly after 1 s on its
    // clock.
    EXPECT_LT(sleeper.wokeAt, 1.2);
}

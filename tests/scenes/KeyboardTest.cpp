// The game without a mouse: on every screen, Tab reaches every button a tap could reach, and Enter
// on each presses it. Each press is made on a fresh game brought to that screen, so what one
// button does (leave the screen, open a panel) does not hide the next one.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/GameManager.h"
#include "editor/Thumbnails.h"
#include "platform/store/TempFolder.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "support/MainFixture.h"

namespace {

using tb::GameObject;

struct Game : tb::test::MainFixture {
    explicit Game(const std::filesystem::path& dir)
        : MainFixture({.parts = tb::test::MainOptions::Parts::Linked,
                       .dataDir = dir,
                       .capture = tb::test::MainOptions::Capture::StandIn,
                       .settle = 4}) {}
    void frame() { rt.step(1.0 / 60); }
    void key(tb::Key k, unsigned mods = tb::kModNone) {
        tb::Input::of(rt).feedKey(k, mods);
        frame();
    }
    // Enter, and the frame its tap lands in, and a moment for the answer.
    void enter() {
        key(tb::Key::Return);
        rt.advance(0.3);
    }
    tb::FocusManager& focus() { return tb::FocusManager::of(rt); }
    GameObject* ring() { return focus().ringShown() ? focus().focused() : nullptr; }
    // Tab until the ring is on `target`; false when a whole round of stops never came to it.
    bool tabTo(GameObject* target) {
        const std::size_t round = focus().targets().size() + 1;
        for (std::size_t i = 0; i < round; ++i) {
            if (ring() == target) return true;
            key(tb::Key::Tab);
        }
        return ring() == target;
    }
    void wearHair() {
        key(tb::Key::Num5);  // hair, the fifth place on the bar
        key(tb::Key::Right);
        key(tb::Key::Right);  // the first item after the remove button
        enter();
    }
};

// Where an object sits in the scene, by names and places among siblings: the same object of
// another run of the game.
std::string pathOf(const GameObject& o) {
    std::string p = o.name();
    for (const GameObject* c = &o; c->parent(); c = c->parent())
        p = c->parent()->name() + "/" + std::to_string(c->siblingIndex()) + ":" + p;
    return p;
}

GameObject* byPath(tb::Runtime& rt, const std::string& path) {
    GameObject* found = nullptr;
    rt.forEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy() && pathOf(o) == path) found = &o;
    });
    return found;
}

// Everything a tap could press under the screen's roots: shown, switched on, taking clicks.
std::vector<GameObject*> pressables(tb::test::MainFixture& f, const std::vector<std::string>& roots) {
    std::vector<GameObject*> out;
    for (const auto& name : roots) {
        GameObject* root = f.find(name);
        if (!root || !root->activeInHierarchy()) continue;
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            bool takes = false;
            for (const auto& c : o.components()) {
                if (!c->isActiveAndEnabled()) continue;
                if (auto* s = dynamic_cast<tb::Selectable*>(c.get()))
                    takes = takes || (s->interactable() && !dynamic_cast<tb::Slider*>(s) &&
                                      !dynamic_cast<tb::Scrollbar*>(s));
                else if (dynamic_cast<tb::IPointerClickHandler*>(c.get()))
                    takes = true;
            }
            if (takes) out.push_back(&o);
            for (GameObject* child : o.children()) walk(*child);
        };
        walk(*root);
    }
    return out;
}

struct Screen {
    const char* name;
    std::function<void(Game&)> open;
    std::vector<std::string> roots;  // every pressable shown under these is a stop
};

// A locked item's thumbnail wears its lock marker, which takes the tap (and is the stop).
bool underItsLock(const GameObject& o) {
    for (const GameObject* c : o.children())
        if (c->activeInHierarchy() && c->name().rfind("Lock", 0) == 0) return true;
    return false;
}

void openEditor(Game& g) {
    g.key(tb::Key::Tab);  // the gear, first in reading order
    g.key(tb::Key::Tab);  // the female character
    g.enter();
    g.enter();  // the tutorial's "Got it", where the ring went when it opened
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> list = {
        {"home", [](Game&) {}, {"MainPanel"}},
        {"settings",
         [](Game& g) {
             g.key(tb::Key::Tab);
             g.enter();
         },
         {"SettingsPanel"}},
        {"editor",
         [](Game& g) {
             openEditor(g);
             g.wearHair();
         },
         {"Editor"}},
        {"picker",
         [](Game& g) {
             openEditor(g);
             g.wearHair();
             g.press("pickerButon");
             g.rt.advance(0.3);
         },
         {"picker"}},
        {"name prompt",
         [](Game& g) {
             openEditor(g);
             g.wearHair();
             g.press("SaveCharacter");
             g.rt.advance(0.3);
         },
         {"NamePanel"}},
        {"galleries",
         [](Game& g) {
             openEditor(g);
             g.wearHair();
             g.press("SaveCharacter");
             g.rt.advance(0.3);
             g.find("NameInput")->getComponent<tb::InputField>()->setText("Ann");
             g.press("SaveName");
             g.rt.advance(2.5);
             g.press(g.find("saved")->findDescendant("OK"));
             g.press("Home");
             g.rt.advance(0.5);
             g.press("GalleryButton");
             g.rt.advance(1);
             // The advert shown after a save.
             for (int i = 0; i < 3 && g.shown("DemoAdvert"); ++i) {
                 g.press(g.find("DemoAdvert")->findDescendant("CloseButton"));
                 g.rt.advance(0.5);
             }
         },
         {"Gallery"}},
    };
    return list;
}

TEST(Keyboard, TabReachesEveryButtonOfEveryScreenAndEnterPressesIt) {
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        std::vector<std::string> stops;
        {
            tb::test::TempFolder dir;
            Game g(dir.path());
            screen.open(g);
            // A whole round of Tab, and one more to see it come back to the start.
            const auto targets = g.focus().targets();
            ASSERT_FALSE(targets.empty());
            std::map<GameObject*, int> visits;
            for (std::size_t i = 0; i <= targets.size(); ++i) {
                g.key(tb::Key::Tab);
                if (GameObject* r = g.ring()) ++visits[r];
            }
            for (GameObject* o : pressables(g, screen.roots)) {
                if (underItsLock(*o)) {
                    EXPECT_EQ(visits.count(o), 0u) << pathOf(*o) << " is covered, so no stop";
                    continue;
                }
                EXPECT_GE(visits[o], 1) << pathOf(*o) << " was never reached by Tab";
            }
            for (auto& [o, n] : visits) {
                EXPECT_LE(n, 2) << pathOf(*o);
                bool under = false;
                for (const auto& name : screen.roots)
                    if (GameObject* root = g.find(name); root && (o == root || o->isDescendantOf(root))) under = true;
                // The editor's chrome shows beside the picker; elsewhere nothing under a panel.
                if (std::string(screen.name) == "picker" && o->isDescendantOf(g.find("Editor"))) under = true;
                if (!under) stops.push_back("!" + pathOf(*o));
                else
                    stops.push_back(pathOf(*o));
            }
        }
        for (const auto& stop : stops) {
            if (stop[0] == '!') {
                ADD_FAILURE() << stop.substr(1) << " is a stop but not part of the screen";
                continue;
            }
            SCOPED_TRACE(stop);
            tb::test::TempFolder dir;
            Game g(dir.path());
            screen.open(g);
            GameObject* target = byPath(g.rt, stop);
            ASSERT_NE(target, nullptr);
            int clicks = 0;
            bool toggled = false;
            if (auto* b = target->getComponent<tb::Button>()) b->onClick.connect([&] { ++clicks; });
            if (auto* t = target->getComponent<tb::Toggle>()) t->onValueChanged.connect([&](bool) { toggled = true; });
            // A field that has the caret keeps Enter for itself: leave it first.
            if (tb::EventSystem::of(g.rt).keysWentToSelected() || g.focus().typing()) g.key(tb::Key::Tab);
            if (auto* field = target->getComponent<tb::InputField>(); field && field->isFocused())
                g.key(tb::Key::Tab);
            ASSERT_TRUE(g.tabTo(target));
            g.enter();
            const GameObject* pressed = tb::EventSystem::of(g.rt).pointer().pressed.get();
            EXPECT_EQ(pressed, target) << "the tap went to " << (pressed ? pathOf(*pressed) : "nothing");
            if (target->getComponent<tb::Button>()) {
                EXPECT_EQ(clicks, 1);
            }
            if (target->getComponent<tb::Toggle>()) {
                EXPECT_TRUE(toggled);
            }
            if (auto* field = target->getComponent<tb::InputField>()) {
                EXPECT_TRUE(field->isFocused());
            }
        }
    }
}

// Escape goes back from each screen the way its back button would.
TEST(Keyboard, EscapeGoesBack) {
    struct Case {
        const char* from;
        std::function<void(Game&)> open;
        const char* gone;   // hidden once Escape is pressed
        const char* shown;  // and this shows
    };
    const Case cases[] = {
        {"the settings", [](Game& g) { g.press("Settings"); }, "SettingsPanel", "MainPanel"},
        {"the shortcuts", [](Game& g) { g.key(tb::Key::Question); }, "Shortcuts", "MainPanel"},
        {"the gallery",
         [](Game& g) {
             g.press("GalleryButton");
             g.rt.advance(1);
         },
         "none", "MainPanel"},  // the gallery stays behind the home panel
        {"the tutorial", [](Game& g) { g.press("Female"); }, "Tatorial", "MainButtons"},
        {"the editor (asks first, as Home does)",
         [](Game& g) {
             openEditor(g);
             g.wearHair();
         },
         "none", "panelHome"},
        {"the question", [](Game& g) {
             openEditor(g);
             g.wearHair();
             g.key(tb::Key::Escape);
         },
         "panelHome", "MainButtons"},
        {"the picker",
         [](Game& g) {
             openEditor(g);
             g.wearHair();
             g.press("pickerButon");
         },
         "picker", "MainButtons"},
        {"the name prompt",
         [](Game& g) {
             openEditor(g);
             g.wearHair();
             g.press("SaveCharacter");
             g.rt.advance(0.3);
             g.key(tb::Key::Tab);  // out of the field: the field's own Escape would cancel too
         },
         "NamePanel", "MainButtons"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        tb::test::TempFolder dir;
        Game g(dir.path());
        c.open(g);
        g.rt.advance(0.3);
        g.key(tb::Key::Escape);
        g.rt.advance(0.5);
        if (std::string(c.gone) != "none") {
            EXPECT_FALSE(g.shown(c.gone));
        }
        EXPECT_TRUE(g.shown(c.shown));
    }
}

TEST(Keyboard, DigitsChooseCategoriesAndLeftRightGoAlongTheItemBar) {
    tb::test::TempFolder dir;
    Game g(dir.path());
    openEditor(g);
    const struct {
        tb::Key key;
        int category;
    } digits[] = {{tb::Key::Num1, 0}, {tb::Key::Num3, 2}, {tb::Key::Num9, 8}, {tb::Key::Num0, 9}};
    for (const auto& d : digits) {
        g.key(d.key);
        EXPECT_EQ(g.cc->SelectButon, d.category) << tb::keyName(d.key);
    }
    g.key(tb::Key::Num5);
    g.key(tb::Key::Right);
    ASSERT_NE(g.ring(), nullptr);
    EXPECT_EQ(g.ring()->name(), "Remove") << "onto the bar at its start";
    g.key(tb::Key::Right);
    g.key(tb::Key::Right);
    EXPECT_EQ(g.ring()->name(), "Item1");
    g.key(tb::Key::Left);
    EXPECT_EQ(g.ring()->name(), "Item0");
    g.enter();
    EXPECT_EQ(g.gm->OptionNumHairs, 0) << "Enter put it on";
    // Far along the bar, past its view: the strip scrolls with the ring.
    for (int i = 0; i < 20; ++i) g.key(tb::Key::Right);
    GameObject* far = g.ring();
    ASSERT_NE(far, nullptr);
    const auto r = tb::RectTransform::of(*far).screenRect();
    EXPECT_LE(r.x + r.width, 1280.5f);
    EXPECT_GE(r.x, -0.5f);
}

}  // namespace

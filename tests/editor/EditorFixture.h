/*
 * Builds a small editor scene in its constructor and gives tests short ways to drive it and read
 * it back. The constructor registers the services, creates GameManager and CanvasController, and
 * hands both managers the objects they share, such as the holders and colour palettes. Tests then
 * act through choose and colour, which set the selection fields and call GameManager, and check
 * the result with the static helpers. Those helpers accept a missing object and return a plain
 * "nothing" value, so a failed lookup shows up as a failed expectation.
 */
#pragma once
// A small editor scene for behaviour tests: the GameManager with the real character stage built
// from the catalogue (placeholder pictures), the CanvasController with its panels and category
// buttons, and the panels GameManager drives. Runs headless on the virtual clock.
#include <array>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "editor/CanvasController.h"
#include "editor/FreshEditorValues.h"
#include "editor/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/services/Analytics.h"
#include "platform/services/StateProviders.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Graphic.h"
#include "scenes/CharacterStage.h"

struct EditorFixture {
    tb::LogCapture log;
    tb::Runtime rt;
    tb::PreferenceStore prefs = tb::PreferenceStore::inMemory();
    tb::RecordingAnalytics analytics;
    tb::StateProviders providers;
    GameManager* gm = nullptr;
    CanvasController* cc = nullptr;
    scenes::CharacterStage stage;
    tb::GameObject* picker = nullptr;
    tb::GameObject* pickerButon = nullptr;
    tb::GameObject* mainButtons = nullptr;
    tb::GameObject* gallery = nullptr;
    tb::GameObject* loading = nullptr;
    // Made before the constructor body runs, because the same pointer goes to both the picker
    // button's image and gm->colorpicker.
    tb::SpritePtr pickerIcon = sprite("picker_icon");

    // With startNow false no frame is run, so a test can still change the wired scene before
    // taking the first step itself.
    explicit EditorFixture(bool startNow = true) {
        // Class-wide values outlive a fixture, so the reset comes before anything is built; state
        // from an earlier test must not reach this one.
        resetEditorClassValues();
        // The runtime receives pointers to members of this struct, so the fixture has to stay
        // where it was constructed. Registering comes before the components are added.
        rt.services().set<tb::PreferenceStore>(&prefs);
        rt.services().set<tb::IAnalytics>(&analytics);
        rt.services().set<tb::StateProviders>(&providers);
        {
            // The braces close this scope before the step below, so the first frame meets a fully
            // wired scene.
            tb::Runtime::BuildScope scope(rt);
            tb::GameObject& canvas = rt.createObject("CanvasController");
            canvas.setTag("CanvasController");
            cc = &canvas.addComponent<CanvasController>();
            for (int i = 0; i < 5; ++i)
                cc->CharItems.emplace_back(&rt.createObject("CharItems" + std::to_string(i), &canvas));
            // Name, picture and place in UIButtons share the index i, so UIButtons[4] is
            // "Category4" with sprite "category4".
            for (int i = 0; i < 17; ++i) {
                auto& b = rt.createObject("Category" + std::to_string(i), &canvas);
                b.addComponent<tb::UiImage>().setSprite(sprite("category" + std::to_string(i)));
                cc->UIButtons.emplace_back(&b);
            }

            tb::GameObject& gmObject = rt.createObject("GameManager");
            gmObject.setTag("GameManager");
            gm = &gmObject.addComponent<GameManager>();
            // Needs gm to exist already. The holders it returns become cc->Chr, in the same order.
            stage = scenes::buildCharacterStage(rt, *gm);
            for (auto* h : stage.holders) cc->Chr.emplace_back(h);
            for (int i = 0; i < 2; ++i) {
                auto& c = rt.createObject("colorPalet" + std::to_string(i), &canvas);
                c.setActive(false);
                // Both managers get the same two objects, so a change made through one is seen
                // through the other. They start inactive.
                gm->colorPalet.emplace_back(&c);
                cc->colorPalet.emplace_back(&c);
            }
            // Starts at 1, so this loop fills slots 1 and 2 and leaves slot 0 alone.
            for (int i = 1; i < 3; ++i) {
                auto& b = rt.createObject("BackColor" + std::to_string(i), &canvas);
                b.addComponent<tb::UiImage>();
                gm->BackColor[static_cast<std::size_t>(i)] = &b;
            }
            picker = &rt.createObject("picker", &canvas);
            picker->setActive(false);
            pickerButon = &rt.createObject("pickerButon", &canvas);
            pickerButon->addComponent<tb::UiImage>().setSprite(pickerIcon);
            mainButtons = &rt.createObject("MainButtons", &canvas);
            gallery = &rt.createObject("Gallery", &canvas);
            loading = &rt.createObject("loading", &canvas);
            gm->picker = picker;
            gm->pickerButon = pickerButon;
            gm->colorpicker = pickerIcon;
            gm->MainButtons = mainButtons;
            gm->Gallery = gallery;
            gm->loading = loading;
        }
        if (startNow) rt.step(1.0 / 60);
    }

    static tb::SpritePtr sprite(std::string name) {
        return tb::Sprite::create(tb::Texture::create(2, 2), {0.5f, 0.5f}, 100.0f, std::move(name));
    }

    // The item selection protocol, as a thumbnail or a loader runs it.
    void choose(int character, int category, int option) {
        // Replacement takes no arguments, so the character, category and option must be in place
        // before the call.
        cc->character = character;
        cc->SelectButon = category;
        gm->OptionNum = option;
        gm->Replacement();
    }
    void colour(int character, int category, int option, const std::string& code) {
        cc->character = character;
        cc->SelectButon = category;
        gm->OptionNum = option;
        gm->ColorChangeHairs(code);
    }

    // Gives null for an option outside the array, so -1 for "nothing worn" can be passed as it is.
    // With five items, 4 gives the last one, while 5 and -1 give null. The cast comes after the
    // range check, since -1 would turn into a huge index.
    static tb::GameObject* item(const ItemArray& a, int option) {
        return option >= 0 && option < static_cast<int>(a.size()) ? a[static_cast<std::size_t>(option)].get()
                                                                  : nullptr;
    }
    // Looks at the item's own active flag, so an item under a hidden holder still counts as shown.
    static bool shown(const ItemArray& a, int option) {
        auto* o = item(a, option);
        return o && o->activeSelf();
    }
    static int shownCount(const ItemArray& a) {
        int n = 0;
        for (const auto& o : a) n += o && o->activeSelf();
        return n;
    }
    // Stage items carry a SpriteRenderer and interface objects a Graphic, so both are tried. With
    // neither, the result is fully transparent black, which cannot be mistaken for kWhite.
    static std::array<std::uint8_t, 4> tintOf(const tb::GameObject* o) {
        if (!o) return {0, 0, 0, 0};
        if (auto* r = o->getComponent<tb::SpriteRenderer>()) return r->color().toBytes();
        if (auto* g = o->getComponent<tb::Graphic>()) return g->color().toBytes();
        return {0, 0, 0, 0};
    }
    static std::string layerOf(const tb::GameObject* o) {
        auto* r = o ? o->getComponent<tb::SpriteRenderer>() : nullptr;
        return r ? r->sortingLayerName() : std::string();
    }
    // Not the opposite of controlsHidden: with one palette on and the other off both return false,
    // so a half-switched state fails either check.
    bool controlsShown() const { return gm->colorPalet[0]->activeSelf() && gm->colorPalet[1]->activeSelf(); }
    bool controlsHidden() const {
        return !gm->colorPalet[0]->activeSelf() && !gm->colorPalet[1]->activeSelf();
    }
};

using Rgba = std::array<std::uint8_t, 4>;
inline constexpr Rgba kWhite{255, 255, 255, 255};

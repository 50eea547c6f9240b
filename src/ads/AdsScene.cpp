/*
 * Builds the advert objects and wires them to each other, without requesting or showing an advert.
 * buildAdsObjects() makes the manager and the hidden countdown at once, while the mediator is only
 * registered as a template, and buildMediator() runs when that template is instantiated. Settings
 * supply the unit-identifier choice and the promoted page, with defaults when the service is
 * absent. Panels start inactive, and buttons reach components through operation names, so those
 * strings must match the names the components register.
 */
#include "ads/AdsScene.h"

#include "ads/Ads_Mediator.h"
#include "ads/Ads_withDelay.h"
#include "ads/Inhouse_Ads.h"
#include "ads/adManager.h"
#include "platform/services/DemoAdNetwork.h"
#include "platform/services/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiBuilder.h"

namespace ads {

namespace {

constexpr tb::Color kPanel{0.1f, 0.08f, 0.14f, 0.82f};
constexpr tb::Color kWhite{1, 1, 1, 1};
constexpr tb::Color kCard{0.99f, 0.95f, 0.88f, 1};
constexpr tb::Color kInk{0.16f, 0.12f, 0.2f, 1};
constexpr tb::Color kButton{0.93f, 0.45f, 0.38f, 1};

// Returns a copy, so callers need not care whether the service exists; without one they get a
// default-made AdSettings.
tb::AdSettings adSettings(tb::Runtime& rt) {
    const auto* s = rt.services().get<tb::Settings>();
    return s ? s->ads : tb::AdSettings{};
}

tb::Text& addLabel(tb::ui::UiBuilder& b, tb::GameObject& parent, const char* name, const char* text, int size,
                   tb::Color colour) {
    return b.text(b.stretched(name, parent), text, size, colour);
}

// Gives the button no action of its own; the caller binds operations or connects to onClick
// afterwards.
tb::Button& addButton(tb::ui::UiBuilder& b, tb::GameObject& parent, const char* name, const char* text,
                      tb::Vec2 position) {
    auto& o = b.centred(name, parent, position, {220, 64});
    b.plain(o, kButton);
    auto& button = b.button(o, nullptr, {});
    addLabel(b, o, "Text", text, 28, kWhite);
    return button;
}

// A stretched, tinted backdrop that starts inactive, so whoever wants it seen must activate it.
tb::GameObject& addPanel(tb::ui::UiBuilder& b, tb::GameObject& parent, const char* name) {
    auto& o = b.stretched(name, parent);
    b.plain(o, kPanel);
    o.setActive(false);
    return o;
}

tb::GameObject* buildMediator(tb::Runtime& rt, tb::GameObject* parent) {
    auto& root = rt.createObject("Ads_Mediator", parent);
    auto& mediator = root.addComponent<Ads_Mediator>();
    // Must be set before the mediator's start(), which reads it once to choose the unit
    // identifier.
    mediator.IsTestIds = adSettings(rt).useTestIds;

    tb::Canvas& prompts = tb::Canvas::create(rt, "Canvas_Prompts", &root);
    // A high order, meant to put the prompts above canvases with lower ones.
    prompts.setSortingOrder(100);
    prompts.gameObject().addComponent<tb::CanvasScaler>();
    mediator.Canvas_Prompts = &prompts.gameObject();
    tb::ui::UiBuilder b(rt);
    mediator.No_Internet_Panel = &addPanel(b, prompts.gameObject(), "No_Internet_Panel");
    mediator.Review_Panel = &addPanel(b, prompts.gameObject(), "Review_Panel");
    mediator.Fading_Panel = &addPanel(b, prompts.gameObject(), "Fading_Panel");

    // Nothing in the game shows the in-house advert; its buttons are what a scene that does
    // would want: visiting the promoted app and closing, each with its event.
    auto& inHouse = addPanel(b, prompts.gameObject(), "In_House_Ad_Panel");
    mediator.In_House_Ad_Panel = &inHouse;
    auto& ad = inHouse.addComponent<Inhouse_Ads>();
    const auto* settings = rt.services().get<tb::Settings>();
    // An empty page in the settings counts as unset and gives the default, just as a missing
    // service does.
    ad.AND_URL = settings && !settings->promotedAppPage.empty() ? settings->promotedAppPage
                                                                : tb::kDefaultPromotedAppPage;
    auto& card = b.centred("Card", inHouse, {0, 0}, {640, 380});
    b.plain(card, kCard);
    auto& title = b.rect("Title", card, {0.5f, 1}, {0.5f, 1}, {0, -30}, {600, 120});
    addLabel(b, title, "Text", "Try Tailorbird Threads", 44, kInk);
    auto& visit = addButton(b, card, "Visit", "Visit", {-130, -110});
    // Visit carries two bindings: one opens the page through the advert component, the other
    // reports the click through the mediator.
    visit.bindOperation(ad, "Goto_URL");
    visit.bindOperation(mediator, "Show_InHouse_Ad_OnClick_Event");
    auto& close = addButton(b, card, "Close", "Close", {130, -110});
    close.bindOperation(mediator, "Show_InHouse_Ad_OnClose_Event");
    // Captured as a Ref rather than a raw pointer, so a click arriving after the panel is
    // destroyed finds null and does nothing.
    tb::Ref<tb::GameObject> panel(&inHouse);
    close.onClick.connect([panel] {
        if (auto* p = panel.get()) p->setActive(false);
    });
    return &root;
}

}  // namespace

void registerAdsTemplates(tb::Runtime& rt) {
    // The first builder registered under this name stays; later calls leave it in place.
    if (!rt.hasTemplate("Ads_Mediator")) rt.registerTemplate("Ads_Mediator", buildMediator);
}

AdsObjects buildAdsObjects(tb::Runtime& rt, tb::GameObject& canvas) {
    // Done first so that Ads_Mediator::Instance() can build the full mediator from the template
    // instead of falling back to a plain one.
    registerAdsTemplates(rt);
    AdsObjects out;

    auto& managerObject = rt.createObject("adManager");
    out.manager = &managerObject.addComponent<adManager>();
    out.manager->IsTestIds = adSettings(rt).useTestIds;

    // The countdown: a strip on the free left side below the top buttons (and below the
    // connection notice), clear of every button; it takes no touches, so editing goes on.
    tb::ui::UiBuilder b(rt);
    auto& panel = b.rect("Ads_withDelay", canvas, {0, 1}, {0, 1}, {22, -250}, {460, 64});
    b.plain(panel, kPanel).setRaycastTarget(false);
    out.countdown = &panel.addComponent<Ads_withDelay>();
    auto& label = addLabel(b, panel, "_IntructionText", "", 22, kWhite);
    out.countdown->_IntructionText = &label;
    // Label and panel are switched off separately, so both must be activated before the text can
    // appear.
    label.gameObject().setActive(false);
    panel.setActive(false);

    // The manager reaches the countdown only through this link, which is why both are built here
    // together.
    out.manager->_Ads_withDelay = out.countdown;
    return out;
}

}  // namespace ads

/*
 * Builds the shell's objects for the main scene: each add function creates an object, attaches its
 * behaviours and returns the main one. Audio, clips and addresses come from services looked up on
 * the runtime, and a missing service leaves the matching fields unset instead of stopping the
 * build. addShellObjects installs the connectivity check and then runs the four builders.
 * displayProfileCheck turns the resolution behaviour into a callback that can outlive it.
 */
#include "shell/ShellObjects.h"

#include <string>

#include "kit/UiKit.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/services/Notifications.h"
#include "platform/services/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiBuilder.h"
#include "shell/AppReview.h"
#include "shell/Connectivity.h"
#include "shell/NotificationResponder.h"
#include "shell/NotificationSample.h"
#include "shell/ResolutionChecking.h"
#include "shell/SoundController.h"

namespace shell {
namespace {

constexpr int kPanelSortingOrder = 100;  // above the editor and the gallery
const tb::Color kInk{0.2f, 0.16f, 0.28f, 1};

// The text starts empty. button() fills its caption in straight away, while the dialog's title and
// message are left blank here.
tb::Text& label(tb::ui::UiBuilder& b, tb::GameObject& parent, const char* name, tb::Vec2 position,
                tb::Vec2 size, int fontSize) {
    return b.text(b.centred(name, parent, position, size), "", fontSize, kInk);
}

// No click action is attached here, so the returned button has to reach a field whose owner
// connects it. The caption's 220 by 60 area leaves 10 units free at each side of the 240 by 72
// button and 6 above and below.
tb::Button& button(tb::ui::UiBuilder& b, tb::GameObject& parent, const char* name, std::string_view sprite,
                   const char* caption, tb::Vec2 position) {
    auto& o = b.centred(name, parent, position, {240, 72});
    b.image(o, sprite, {0.85f, 0.82f, 0.95f, 1}, tb::ui::Fit::Fill);
    auto& click = b.button(o, nullptr, {});
    label(b, o, "Text", {0, 0}, {220, 60}, 26).setText(caption);
    return click;
}

}  // namespace

AppReview& addUpdatePanel(tb::Runtime& rt, tb::GameObject* overlayParent) {
    // Wakes come once the fields are set, as in a loaded scene, so the clicks get connected.
    tb::Runtime::BuildScope scope(rt);
    tb::GameObject* rootObject = nullptr;
    if (overlayParent) {
        rootObject = &rt.createObject("AppReview", overlayParent);
        // The dim layer and the dialog are laid out against this root, so it has to fill the
        // parent first.
        tb::RectTransform::of(*rootObject).stretch();
    } else {
        auto& canvas = tb::Canvas::create(rt, "AppReview");
        canvas.setSortingOrder(kPanelSortingOrder);
        canvas.gameObject().addComponent<tb::CanvasScaler>();
        rootObject = &canvas.gameObject();
    }
    tb::GameObject& root = *rootObject;

    tb::ui::UiBuilder b(rt, kit::uiArtLookup(rt));
    auto& panel = b.stretched("updatePanel", root);
    // A dim layer over the whole screen, so a tap beside the dialog does not reach the game.
    b.plain(panel, {0, 0, 0, 0.55f});

    // The parts are placed from the dialog's centre. The buttons at x -135 and 135 are 240 wide,
    // so they span -255 to -15 and 15 to 255: a gap of 30, well inside the half width of 320.
    auto& box = b.centred("Dialog", panel, {0, 0}, {640, 400});
    b.image(box, kit::ui::kPanel, {1, 1, 1, 1}, tb::ui::Fit::Fill);

    // The behaviour sits on the root and not on the panel, so hiding the panel does not switch it
    // off.
    auto& review = root.addComponent<AppReview>();
    review.updatePanelTitle = &label(b, box, "updatePanelTitle", {0, 130}, {560, 60}, 34);
    review.updatepanelMsg = &label(b, box, "updatepanelMsg", {0, 20}, {560, 150}, 24);
    review.updateButton = &button(b, box, "updateButton", kit::ui::kButton, "Update", {-135, -125});
    review.cancleUpdatePanelButton =
        &button(b, box, "cancleUpdatePanelButton", kit::ui::kButtonAlt, "Later", {135, -125});
    review.updatePanel = &panel;
    if (auto* settings = rt.services().get<tb::Settings>()) {
        review.jsonFileUrl = settings->versionFileUrl;
        review.andridAppLink = settings->storePage;
    }
    root.addComponent<iOSReviewRequest>();
    panel.setActive(false);
    return review;
}

SoundController& addSoundController(tb::Runtime& rt) {
    // The scope holds back awake until the sources and clips below are set. Awake prepares two
    // music clips and skips that step when it finds no music source.
    tb::Runtime::BuildScope scope(rt);
    auto& o = rt.createObject("SoundController");
    auto& sc = o.addComponent<SoundController>();
    if (auto* backend = rt.services().get<tb::AudioBackend>()) {
        sc.audioLoop = std::make_unique<tb::MusicSource>(*backend);
        sc.audioLoop->setLoop(true);
        sc.audioPlayOneShoot = std::make_unique<tb::OneShotSource>(*backend);
    } else {
        tb::Log::info("SoundController: no audio backend; the game stays silent");
    }
    if (auto* clips = rt.services().get<tb::ClipLibrary>())
        sc.setClipsFrom(*clips);
    else
        tb::Log::info("SoundController: no clip library; the game stays silent");
    return sc;
}

NotificationResponder& addNotificationResponder(tb::Runtime& rt) {
    tb::Runtime::BuildScope scope(rt);
    // The receiver's name comes from the platform's constant, and both behaviours share this one
    // object.
    auto& o = rt.createObject(std::string(tb::kNotificationReceiver));
    o.addComponent<NotificationSample>();
    return o.addComponent<NotificationResponder>();
}

ResolutionChecking& addResolutionChecking(tb::Runtime& rt) {
    tb::Runtime::BuildScope scope(rt);
    return rt.createObject("ResolutionChecking").addComponent<ResolutionChecking>();
}

std::function<int()> displayProfileCheck(ResolutionChecking& check) {
    // The callback holds a Ref, which tests false once the object is destroyed; a plain pointer
    // would dangle. Set() runs again on each call, so the answer is not remembered from an earlier
    // one.
    return [target = tb::Ref<ResolutionChecking>(&check)] {
        if (!target) {
            tb::Log::info("ResolutionChecking is gone; using the phone layout");
            return static_cast<int>(Device_Type::Phone);
        }
        return static_cast<int>(target->Set());
    };
}

ShellParts addShellObjects(tb::Runtime& rt, tb::GameObject* overlayParent) {
    installConnectivityCheck(rt);
    // A braced list is evaluated from left to right, so the objects are created in the order
    // written here.
    return {addUpdatePanel(rt, overlayParent), addSoundController(rt), addNotificationResponder(rt),
            addResolutionChecking(rt)};
}

}  // namespace shell

// The scene objects of the unlocks and rewards, built in code from the catalogue.
#include <filesystem>
#include <string>

#include "editor/CanvasController.h"
#include "effects/MotionEffects.h"
#include "kit/Catalogue.h"
#include "kit/UiArt.h"
#include "kit/UiKit.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/services/StateProviders.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "rewards/Dailyreward.h"
#include "rewards/Locks.h"
#include "rewards/RewardedVideo.h"

namespace rewards {
namespace {

// What the prompt offers, in words for the item: an advert unlock lasts until the player goes home.
std::string unlockCaption(int category) {
    // Stays in use for a category without a case below, so the caption still reads as a whole
    // sentence.
    const char* what = "this item";
    switch (category) {
        case kit::Tops:
            what = "this top";
            break;
        case kit::Bottoms:
            what = "these bottoms";
            break;
        case kit::Shoes:
            what = "these shoes";
            break;
        case kit::Hair:
            what = "this hairstyle";
            break;
        case kit::Eyes:
            what = "these eyes";
            break;
        case kit::Eyebrows:
            what = "these eyebrows";
            break;
        case kit::Mouth:
            what = "this mouth";
            break;
        case kit::Nose:
            what = "this nose";
            break;
        case kit::Glasses:
            what = "these glasses";
            break;
        case kit::Accessories:
            what = "this accessory";
            break;
        case kit::FullLength:
            what = "this outfit";
            break;
        default:
            break;
    }
    // For kit::Shoes the result is "Watch a short video to wear these shoes until you next go
    // home".
    return std::string("Watch a short video to wear ") + what + " until you next go home";
}

using tb::GameObject;
using tb::Vec2;

// The shared interface colours.
using namespace kit::palette;
using Builder = tb::ui::UiBuilder;

// A sprite from the assets, or a small plain one named after the file, so a build without art
// still tells its icons apart.
tb::SpritePtr spriteFor(tb::Runtime& rt, const std::string& relativePath) {
    if (auto s = kit::uiArtSprite(rt, relativePath)) return s;
    const std::string name = std::filesystem::path(relativePath).stem().string();
    auto texture = tb::Texture::fromImage(tb::Image(4, 4, tb::Rgba8{255, 255, 255, 255}), name);
    return tb::Sprite::create(texture, {0.5f, 0.5f}, 100.0f, name);
}

// Every icon here is tinted, and a missing one still gets its named stand-in.
Builder rewardBuilder(tb::Runtime& rt) {
    // The lambda turns an icon name into its file through kit::uiFile. It holds the runtime by
    // reference, so the builder must not outlive `rt`.
    return Builder(rt, [&rt](std::string_view name) { return spriteFor(rt, kit::uiFile(name)); });
}

// Makes a tinted button that runs the operation called `op` on `target`, with a label stretched
// over it. The label is no raycast target, so a tap on the words reaches the button beneath.
GameObject& textButton(Builder& b, const std::string& name, GameObject& parent, Vec2 pos,
                       const std::string& label, tb::Behaviour* target, std::string_view op,
                       tb::Color colour = kAccent) {
    GameObject& o = b.centred(name, parent, pos, {240, 76});
    b.tinted(o, kit::ui::kButton, colour);
    b.button(o, target, op);
    GameObject& l = b.stretched("Label", o);
    b.text(l, label, 28, kWhite).setRaycastTarget(false);
    return o;
}

// The words the four prompt operations of a category are named with.
struct PromptWords {
    const char* panel;
    const char* video;
};
// The first word completes "ShowInAppPanel<panel>" and "ShowInAppPanel<panel>Deactivate", the
// second "showVideoAd<video>". They differ just for Hair and Eyes: Hair gives ShowInAppPanelHair
// but showVideoAdHairs. The spellings are parts of operation names, so changing one here, even
// "Neckless", would break the binding unless the operation is renamed too.
PromptWords promptWords(int category) {
    switch (category) {
        case kit::Bottoms:
            return {"Bottoms", "Bottoms"};
        case kit::Tops:
            return {"Tops", "Tops"};
        case kit::Shoes:
            return {"Shoes", "Shoes"};
        case kit::Hair:
            return {"Hair", "Hairs"};
        case kit::Eyes:
            return {"Eye", "Eyes"};
        case kit::Eyebrows:
            return {"EyeBrows", "EyeBrows"};
        case kit::Mouth:
            return {"Mouth", "Mouth"};
        case kit::Nose:
            return {"Nose", "Nose"};
        case kit::Glasses:
            return {"Shades", "Shades"};
        case kit::Accessories:
            return {"Neckless", "Neckless"};
        // Serves FullLength, and would also catch a category that has no case of its own.
        default:
            return {"FullLength", "FullLength"};
    }
}

// Picks the item bar by character and category, then searches it by name: option 7 is the
// descendant "Item7". A category out of range, a bar not built or a missing item gives null, which
// both callers log and skip.
GameObject* thumbnailOf(CanvasController& cc, int character, int category, int option) {
    auto& bars = character == kit::kFemale ? cc.ShowBar : cc.ShowBar1;
    if (category < 0 || category >= static_cast<int>(bars.size()) ||
        !bars[static_cast<std::size_t>(category)])
        return nullptr;
    return bars[static_cast<std::size_t>(category)]->findDescendant("Item" + std::to_string(option));
}

// Prompt layout: child 0 the dialog; its child 0's child 0 the text; its child 1 the close
// button; its child 2 the watch button.
GameObject& buildPrompt(Builder& b, CanvasController& cc, GameObject& overlays, int category) {
    // Builds one category's unlock prompt, hidden, and binds its buttons to the controller by
    // operation names put together from the prompt words. The caller stores the result in the
    // controller.
    const PromptWords w = promptWords(category);
    GameObject& prompt = b.stretched(std::string(kit::unlockPromptName(category)), overlays);
    b.plain(prompt, kDim);
    GameObject& dialog = b.centred("Dialog", prompt, {0, 0}, {560, 400});
    b.tinted(dialog, kit::ui::kPanel, kPaper);
    // Creation order sets the child indices given above, so Message, Close and Watch must be made
    // in this order. Caption and Arrow come after them, where they shift nothing.
    GameObject& holder = b.centred("Message", dialog, {0, 100}, {480, 90});
    GameObject& label = b.stretched("Text", holder);
    b.text(label, "Unlock this item for free", 30, kInk).setRaycastTarget(false);
    // Anchored to the dialog's top right corner by its own centre: 20 in from each edge and 64
    // wide, it stands out 32 - 20 = 12 units past the corner.
    GameObject& close = b.rect("Close", dialog, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {64, 64});
    b.tinted(close, kit::ui::kClose, kAccent);
    // For Shoes this binds "ShowInAppPanelShoesDeactivate", and the watch button below binds
    // "showVideoAdShoes".
    b.button(close, &cc, std::string("ShowInAppPanel") + w.panel + "Deactivate");
    GameObject& watch = b.centred("Watch", dialog, {0, -20}, {150, 150});
    b.tinted(watch, kit::ui::kVideo, kWhite);
    b.button(watch, &cc, std::string("showVideoAd") + w.video);
    watch.addComponent<PlayButtonTween>();  // the one thing to press here
    GameObject& caption = b.centred("Caption", dialog, {0, -132}, {460, 56});
    b.text(caption, unlockCaption(category), 20, kInk).setRaycastTarget(false);
    // The arrow spans x 102 to 158 and the watch button ends at 75, so the left-pointing arrow
    // stands beside the button and aims at it without covering it.
    GameObject& arrow = b.centred("Arrow", dialog, {130, -20}, {56, 56});
    b.tinted(arrow, kit::ui::kArrowLeft, kAccent).setRaycastTarget(false);
    arrow.addComponent<LeftArrowEffect>();
    arrow.addComponent<ArrowEffect>();
    prompt.setActive(false);
    return prompt;
}

// A dimmed full-size panel with a wrapped message and one OK button that runs `closeOp` on the
// controller. It starts hidden, and the caller keeps the reference so that it can be shown later.
GameObject& buildNotice(Builder& b, GameObject& overlays, const std::string& name, const std::string& message,
                        CanvasController& cc, std::string_view closeOp) {
    GameObject& panel = b.stretched(name, overlays);
    b.plain(panel, kDim);
    GameObject& dialog = b.centred("Dialog", panel, {0, 0}, {560, 300});
    b.tinted(dialog, kit::ui::kPanel, kPaper);
    GameObject& m = b.centred("Text", dialog, {0, 40}, {480, 120});
    b.text(m, message, 30, kInk).setWrap(true);
    textButton(b, "Close", dialog, {0, -90}, "OK", &cc, closeOp);
    panel.setActive(false);
    return panel;
}

}  // namespace

void buildLockObjects(tb::Runtime& rt, CanvasController& cc, tb::GameObject& overlays) {
    // The first call covers controllers that wake later; `cc` already exists, so it gets the
    // operations directly on the next line.
    enableLockOperations(rt);
    CanvasController::installLockOperations(cc);  // before the buttons bind to them
    Builder b = rewardBuilder(rt);

    // Going through spriteFor means the controller holds a sprite for both icons even in a build
    // without art.
    cc.video = spriteFor(rt, kit::uiFile(kit::ui::kVideo));
    cc.retry = spriteFor(rt, kit::uiFile(kit::ui::kRetry));

    for (int category = 0; category < kit::kCategoryCount; ++category) {
        if (!kit::isLockable(category)) continue;
        auto* locks = cc.lockArray(category);
        if (!locks) continue;
        // Resets the array to one empty slot per lock index. A negative count is raised to 0
        // first, because casting -1 to size_t would ask for an enormous array. Slots that get no
        // marker below stay null, so readers must test them.
        locks->assign(static_cast<std::size_t>(std::max(0, kit::lockCount(category))), nullptr);
        const std::string open = std::string("ShowInAppPanel") + promptWords(category).panel;
        // Both characters file into the same array for a category, so their lock indices must not
        // overlap: with a repeated index the later marker would replace the earlier one in the
        // array, though both would still be on screen.
        for (int character : {kit::kFemale, kit::kMale}) {
            for (const kit::Item& item : kit::items(character, category)) {
                // The upper bound protects the write into the array below: with 12 slots, an item
                // with lock index 12 is skipped.
                if (!item.locked() || item.lockIndex >= static_cast<int>(locks->size())) continue;
                GameObject* thumb = thumbnailOf(cc, character, category, item.option);
                // A missing thumbnail costs only this marker. Its slot stays null and the
                // remaining items are still built.
                if (!thumb) {
                    tb::Log::infof("lock {} of category {}: no thumbnail for item {}", item.lockIndex,
                                   category, item.option);
                    continue;
                }
                // The marker covers the whole thumbnail, so a locked item cannot be tapped on.
                GameObject& marker = b.stretched("Lock" + std::to_string(item.lockIndex), *thumb);
                b.plain(marker, kVeil);
                // The markers of a category share one operation and pass their own lock index,
                // which is how the operation can tell which item was tapped.
                b.button(marker, &cc, open, item.lockIndex);
                // Anchor and pivot are both the top right corner, so the 48-unit icon sits 6 units
                // inside the thumbnail. It lets taps through to the marker.
                GameObject& icon = b.rect("Icon", marker, {1, 1}, {1, 1}, {-6, -6}, {48, 48});
                b.tinted(icon, kit::ui::kLock, kWhite).setRaycastTarget(false);
                (*locks)[static_cast<std::size_t>(item.lockIndex)] = &marker;
            }
        }
        // unlockPrompt gives the address of the controller's field for this category, or null when
        // there is none; the new prompt is written through it.
        if (auto* prompt = cc.unlockPrompt(category)) *prompt = &buildPrompt(b, cc, overlays, category);
    }

    // The reward panel: the unlocked item's confirmation, closed by DeactivePanel.
    GameObject& reward = b.stretched("RewardPanel", overlays);
    b.plain(reward, kDim);
    GameObject& rewardBox = b.centred("Dialog", reward, {0, 0}, {520, 300});
    b.tinted(rewardBox, kit::ui::kPanel, kPaper);
    // The rays share the star's centre and are created first, so they draw behind it. At 200
    // against 110 they show 45 units on each side.
    GameObject& rays = b.centred("Rays", rewardBox, {0, 60}, {200, 200});
    b.tinted(rays, kit::ui::kGlow, kGold).setRaycastTarget(false);
    rays.addComponent<Rotation>();
    GameObject& star = b.centred("Star", rewardBox, {0, 60}, {110, 110});
    b.tinted(star, kit::ui::kStar, kGold).setRaycastTarget(false);
    star.addComponent<ButtonEffect>();
    textButton(b, "Close", rewardBox, {0, -90}, "Great!", &cc, "DeactivePanel");
    reward.setActive(false);
    cc.RewardPanel = &reward;

    cc.Limit_Panel = &buildNotice(b, overlays, "Limit_Panel",
                                  "Your gallery is full.\nDelete a character to save a new one.", cc,
                                  "DeActivate_Limit_Panel");
}

namespace {

// The reward buttons, each covering its thumbnail: 0 the progress bar, 1 the chest, 2 the label.
void buildRewardButtons(Builder& b, CanvasController& cc, DailyRewardBase& dr, int character) {
    // Each character has a single reward category. Its items with a reward number from 0 up to
    // kRewardButtons get a button; the others are passed over.
    const int category = kit::rewardCategory(character);
    // The index is the reward number, not the item's place in the catalogue. A reward without a
    // thumbnail leaves its slot null, so code that walks this list must check each entry.
    dr.Rewardbtn.assign(kit::kRewardButtons, nullptr);
    for (const kit::Item& item : kit::items(character, category)) {
        if (item.reward < 0 || item.reward >= kit::kRewardButtons) continue;
        GameObject* thumb = thumbnailOf(cc, character, category, item.option);
        if (!thumb) {
            tb::Log::infof("daily reward {}: no thumbnail for item {}", item.reward, item.option);
            continue;
        }
        // The name given here doubles as the claim's preference key, so changing what
        // rewardButtonName returns would cut existing claims off from their buttons.
        GameObject& button = b.stretched(kit::rewardButtonName(character, item.reward), *thumb);
        b.plain(button, kVeil);
        b.button(button, &dr, "OnrewardBtnClick", item.reward);
        // Progress, Chest and Timer must be created in this order, since their child indices 0, 1
        // and 2 are relied upon. None of them takes raycasts, so a tap anywhere on the thumbnail
        // lands on the button.
        GameObject& progress = b.rect("Progress", button, {0.5f, 0}, {0.5f, 0}, {0, 6}, {96, 12});
        auto& fill = b.tinted(progress, kit::ui::kWhite, kGold);
        fill.setType(tb::UiImage::Type::Filled);
        fill.setFillMethod(tb::FillMethod::Horizontal);
        fill.setFillAmount(0);
        fill.setRaycastTarget(false);
        GameObject& chest = b.centred("Chest", button, {0, -14}, {100, 100});
        // Drawn at 100 units and scaled by 0.45, the chest shows at 45, leaving room for the bar
        // below and the timer above.
        chest.setLocalScale({0.45f, 0.45f, 1});
        b.tinted(chest, kit::ui::kChest, kWhite).setRaycastTarget(false);
        GameObject& label = b.centred("Timer", button, {0, 30}, {110, 24});
        b.text(label, "", 16, kInk).setRaycastTarget(false);
        // Hidden and empty at first; the countdown has to fill it and switch it on.
        label.setActive(false);
        dr.Rewardbtn[static_cast<std::size_t>(item.reward)] = &button;
    }
}

// The enlarged countdown view's backdrop; a tap on it closes the view.
void buildCountdownBackdrop(Builder& b, DailyRewardBase& dr, GameObject& root) {
    // Covers the whole root, so a tap outside the enlarged chest lands here. The amount text
    // ignores raycasts and leaves such taps to the backdrop.
    GameObject& bg = b.stretched("DailyrewardBgPannel", root);
    b.plain(bg, kDim);
    GameObject& amount = b.centred("Amount", bg, {0, -250}, {300, 60});
    b.text(amount, "0", 40, kWhite).setRaycastTarget(false);
    b.button(bg, &dr, "closeLargeTimmer");
    bg.setActive(false);
    dr.DailyrewardBgPannel = &bg;
}

// The large chest: drawn big and shown small, so the enlarged view is sharp.
void buildLargeChest(Builder& b, DailyRewardBase& dr, GameObject& root) {
    // At rest it shows at 480 * 0.176615, about 85 units. Anchor and pivot are the bottom right
    // corner, so scaling keeps that corner in place, 16 units in from the edge and 240 up.
    GameObject& big = b.rect("Rewardbtn2", root, {1, 0}, {1, 0}, {-16, 240}, {480, 480});
    big.setLocalScale({0.176615f, 0.176615f, 1});
    b.tinted(big, kit::ui::kTimer, kWhite);
    b.button(big, &dr, "OnLargeChestClick");
    GameObject& bigProgress = b.rect("Progress", big, {0.5f, 0}, {0.5f, 0}, {0, 20}, {400, 48});
    auto& bigFill = b.tinted(bigProgress, kit::ui::kWhite, kGold);
    bigFill.setType(tb::UiImage::Type::Filled);
    bigFill.setFillMethod(tb::FillMethod::Horizontal);
    bigFill.setRaycastTarget(false);
    GameObject& bigChest = b.centred("Chest", big, {0, 30}, {400, 400});
    // The two scales multiply: 400 * 0.45 = 180 units inside the button, which is about 32 on the
    // canvas while the button is small.
    bigChest.setLocalScale({0.45f, 0.45f, 1});
    b.tinted(bigChest, kit::ui::kChest, kWhite).setRaycastTarget(false);
    // The time left reads beside the chest, clear of the button, in the small and the large view.
    GameObject& bigLabel = b.rect("Timer", big, {0, 0.5f}, {1, 0.5f}, {-20, 0}, {460, 110});
    // The label's pivot is its right edge, 20 units left of the button. Right alignment keeps the
    // digits next to the chest, and a longer text grows away from it. Size 90 reads as about 16 at
    // the small scale.
    auto& timerText = b.text(bigLabel, "", 90, kInk);
    timerText.setAlignment(tb::TextAnchor::MiddleRight);
    timerText.setRaycastTarget(false);
    dr.Rewardbtn2 = &big;
}

// The reward panel: 0 plate, 1 spare, 2 claim button, 3 chest, 4 light (glow inside), 5 amount.
void buildClaimPanel(Builder& b, DailyRewardBase& dr, GameObject& root) {
    // Children are found by index, so the objects made directly under the panel must keep this
    // order. A new one belongs at the end, or inside an existing child.
    GameObject& panel = b.stretched("Rewardpanel", root);
    b.plain(panel, kDim);
    GameObject& plate = b.centred("Plate", panel, {0, 0}, {1400, 1000});
    b.tinted(plate, kit::ui::kPanel, kPaper).setRaycastTarget(false);
    // A child of the plate rather than of the panel, so it does not shift the panel's indices.
    // Both resting places are relative to the plate's centre: with a height of 140 the title spans
    // 330 to 470 above or below it, inside the plate's 500.
    GameObject& title = b.centred("Title", plate, {0, 400}, {1000, 140});
    b.text(title, "Your daily reward!", 96, kInk).setRaycastTarget(false);
    dr.title = &title;
    dr.titleAtTop = {0, 400};
    dr.titleBelowCharacter = {0, -400};  // where the claim button was, clear of the feet
    // An empty object that holds index 1, so the claim button stays at 2, the chest at 3 and the
    // light at 4. Removing it would shift them all.
    b.centred("Spare", panel, {0, 0}, {10, 10});
    GameObject& claim = b.centred("Claim", panel, {0, -135}, {600, 190});
    b.tinted(claim, kit::ui::kButton, kAccent);
    // No target is given, so the button has no operation of its own here; its click handler has to
    // be connected separately.
    b.button(claim, nullptr, "");
    GameObject& claimLabel = b.stretched("Label", claim);
    b.text(claimLabel, "Claim", 80, kWhite).setRaycastTarget(false);
    GameObject& chest = b.centred("Chest", panel, {0, 30}, {500, 500});
    b.tinted(chest, kit::ui::kChestOpen, kWhite).setRaycastTarget(false);
    GameObject& light = b.centred("Light", panel, {0, 30}, {700, 700});
    GameObject& glow = b.stretched("Glow", light);
    // The glow starts with alpha 0 inside an inactive parent. Showing it takes both steps:
    // activating the light and raising the glow's alpha.
    b.tinted(glow, kit::ui::kGlow, {1, 0.95f, 0.7f, 0}).setRaycastTarget(false);
    glow.addComponent<rotateImage>();  // the light turns behind the prize
    light.setActive(false);
    GameObject& amountLabel = b.centred("Amount", panel, {0, -60}, {300, 70});
    b.text(amountLabel, "0", 48, kWhite).setRaycastTarget(false);
    panel.setActive(false);
    dr.Rewardpanel = &panel;
}

// The prize's picture beside the character, which shows in front of the panel while the canvas is
// in camera space, and the sparkles around it.
void buildPopupAndSparkles(Builder& b, DailyRewardBase& dr, GameObject& root) {
    // The holder carries the position, so the popup rests at local (0, 0) and can be moved or
    // scaled without knowing where on the canvas it stands.
    GameObject& popupPlace = b.centred("PopupPlace", root, {330, 40}, {500, 500});
    GameObject& popup = b.centred("Popup", popupPlace, {0, 0}, {500, 500});
    b.plain(popup, kWhite).setRaycastTarget(false);
    popup.setActive(false);
    dr.Popup = &popup;

    GameObject& sparkles = b.stretched("ParticleSystem", root);
    for (int i = 0; i < 6; ++i) {
        // Two rows of three: i % 3 - 1 gives columns -260, 0 and 260. For i = 5 that is x = 260
        // and y = -160.
        const float x = static_cast<float>((i % 3) - 1) * 260;
        // The middle one below sits higher, off the title under the character's feet.
        const float y = i < 3 ? 180.0f : i == 4 ? -70.0f : -160.0f;
        GameObject& s = b.centred("Sparkle" + std::to_string(i), sparkles, {x, y}, {70, 70});
        b.tinted(s, kit::ui::kParticle, kGold).setRaycastTarget(false);
        s.addComponent<Rotator>();
    }
    sparkles.setActive(false);
    dr.ParticleSystem = &sparkles;
}

// Builds one character's daily reward. T brings the preference keys and the type name, while
// `character` picks the object name, items and pictures, so the caller must pair them: Dailyreward
// with kFemale, Dailyreward1 with kMale.
template <typename T>
T& buildDailyReward(Builder& b, CanvasController& cc, tb::GameObject& canvas, tb::GameObject& parent,
                    int character) {
    tb::Runtime& rt = b.runtime();
    GameObject& root = b.stretched(character == kit::kFemale ? "Dailyreward" : "Dailyreward1", parent);
    // The component is added before the parts are built, because the functions below bind buttons
    // to it and store their objects in its fields.
    T& dr = root.addComponent<T>();
    dr.canvas = canvas.getComponent<tb::Canvas>();
    dr.isNotify = false;
    dr.fullScale = 0.7f;
    // Character numbers start at 1 and the list at 0, so character 1 takes CharItems[0]. A number
    // outside the list leaves itemPanel empty.
    if (character >= 1 && character <= static_cast<int>(cc.CharItems.size()))
        dr.itemPanel = cc.CharItems[static_cast<std::size_t>(character - 1)];
    // A name not found under the canvas is left out, so toggleItems holds no null entries and may
    // be shorter than this list.
    for (const char* name : {"CategoryBar", "MainButtons", "Home"})
        if (GameObject* o = canvas.findDescendant(name)) dr.toggleItems.push_back(o);

    buildRewardButtons(b, cc, dr, character);
    dr.popUpSprite.assign(kit::kRewardButtons, nullptr);
    for (int i = 0; i < kit::kRewardButtons; ++i)
        dr.popUpSprite[static_cast<std::size_t>(i)] = spriteFor(rt, kit::rewardPictureFile(character, i));
    // Later siblings draw on top. The large chest therefore comes after the backdrop, which would
    // otherwise cover it in the enlarged view, then the claim panel over both, and the popup and
    // sparkles last.
    buildCountdownBackdrop(b, dr, root);
    buildLargeChest(b, dr, root);
    buildClaimPanel(b, dr, root);
    buildPopupAndSparkles(b, dr, root);
    return dr;
}

// Builds the rewarded-video panel, hidden, and hands its parts to the component: the bar, its
// stops, the prize icons and their particles.
RewardedVideo& buildRewardedVideo(Builder& b, tb::GameObject& canvas, tb::GameObject& overlays) {
    GameObject& root = b.stretched("RewardedVideo", overlays);
    b.plain(root, kDim);
    auto& rv = root.addComponent<RewardedVideo>();
    rv.canvas = canvas.getComponent<tb::Canvas>();
    GameObject& box = b.centred("Dialog", root, {0, 0}, {900, 420});
    b.tinted(box, kit::ui::kPanel, kPaper);
    GameObject& title = b.centred("Title", box, {0, 150}, {800, 60});
    b.text(title, "Watch videos, win prizes", 36, kInk);
    GameObject& track = b.centred("Track", box, {0, 40}, {760, 28});
    b.plain(track, {0.9f, 0.85f, 0.9f, 1});
    GameObject& bar = b.stretched("Bar", track);
    auto& fill = b.tinted(bar, kit::ui::kWhite, kGold);
    fill.setType(tb::UiImage::Type::Filled);
    fill.setFillMethod(tb::FillMethod::Horizontal);
    fill.setFillAmount(0);
    rv.barFill = &bar;
    // One stop per prize, so the length must match the loop below. On the 760-wide track the first
    // stop ends at -380 + 0.16 * 760, about -258, just past the first icon's right edge at -315 +
    // 45 = -270.
    rv.RewardVideoFill = {0.16f, 0.33f, 0.5f, 0.66f, 0.83f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        // Six places 126 apart, centred on the dialog: from -315 to -315 + 5 * 126 = 315. Entry i
        // of Rewards, particles and RewardVideoFill belongs to the same prize.
        const float x = -315 + 126 * static_cast<float>(i);
        GameObject& icon = b.centred("Reward" + std::to_string(i), box, {x, -70}, {90, 90});
        b.tinted(icon, kit::ui::kGift, kWhite);
        rv.Rewards.emplace_back(&icon);
        // Larger than the icon and created after it, so it draws around and over the prize once
        // switched on. It takes no raycasts, which leaves the icon reachable.
        GameObject& p = b.centred("Particle" + std::to_string(i), box, {x, -70}, {130, 130});
        b.tinted(p, kit::ui::kParticle, kGold).setRaycastTarget(false);
        p.setActive(false);
        rv.particles.emplace_back(&p);
    }
    GameObject& hint = b.centred("Arrow", box, {-315, 10}, {48, 48});
    b.tinted(hint, kit::ui::kArrowLeft, kAccent).setRaycastTarget(false);
    // A quarter turn makes the left arrow point down. It starts above the first prize, at the same
    // x of -315.
    hint.setLocalEulerAngles({0, 0, 90});
    hint.addComponent<DownArrowEffect>();  // points at the next prize
    GameObject& wheel = b.centred("Wheel", box, {360, 150}, {70, 70});
    b.tinted(wheel, kit::ui::kStar, kGold).setRaycastTarget(false);
    wheel.addComponent<rotate_wheel>();
    GameObject& sparkles = b.stretched("Particles", box);
    sparkles.setActive(false);
    rv.Particles = &sparkles;
    GameObject& back = b.rect("Backbtn", box, {0, 1}, {0.5f, 0.5f}, {30, -30}, {64, 64});
    b.tinted(back, kit::ui::kClose, kAccent);
    auto& backButton = back.addComponent<tb::Button>();
    // The click handler copies this handle instead of keeping a reference to the local `root`, and
    // tests it before use, so a click after the panel is gone does nothing.
    tb::Ref<GameObject> panel = &root;
    backButton.onClick.connect([panel] {
        if (panel) panel->setActive(false);
    });
    rv.Backbtn = &back;
    root.setActive(false);
    return rv;
}

}  // namespace

// Needs a canvas with a CanvasController. Without one it logs an error and returns three null
// pointers, so callers must check before using them.
RewardObjects buildRewardObjects(tb::Runtime& rt, tb::GameObject& canvas) {
    RewardObjects out;
    auto* cc = canvas.getComponent<CanvasController>();
    if (!cc) {
        tb::Log::error("reward objects not built: the canvas has no CanvasController");
        return out;
    }
    GameObject* overlays = canvas.findDescendant("Overlays");
    // Without an "Overlays" object the panels go directly under the canvas.
    if (!overlays) overlays = &canvas;
    // The hair prompt serves as the mark that the lock objects exist. Building them a second time
    // would stack new markers on the thumbnails and replace the ones filed in the lock arrays.
    if (!cc->InAppPanelHair) buildLockObjects(rt, *cc, *overlays);

    Builder b = rewardBuilder(rt);
    // Over the editor and under the home and gallery panels: rewards are for the editor only.
    GameObject* editorRoot = canvas.findDescendant("Editor");
    // Falls back to the canvas itself when there is no "Editor" object.
    GameObject& parent = editorRoot ? *editorRoot : canvas;
    out.female = &buildDailyReward<Dailyreward>(b, *cc, canvas, parent, kit::kFemale);
    out.male = &buildDailyReward<Dailyreward1>(b, *cc, canvas, parent, kit::kMale);
    out.rewardedVideo = &buildRewardedVideo(b, canvas, *overlays);

    // What the script mode's state dump shows: the markers unlocked in this run and each daily
    // reward's state. Held by handle, so a provider left by an earlier "Main" writes nothing.
    if (auto* providers = rt.services().get<tb::StateProviders>()) {
        tb::Ref<CanvasController> controller(cc);
        tb::Ref<DailyRewardBase> female(out.female), male(out.male);
        providers->add("rewards", [controller, female, male](nlohmann::json& j) {
            if (CanvasController* c = controller.get()) {
                j["numberUnlock"] = c->numberUnlock;
                nlohmann::json unlocked = nlohmann::json::object();
                for (int category = 0; category < kit::kCategoryCount; ++category) {
                    auto* locks = c->lockArray(category);
                    if (!locks) continue;
                    nlohmann::json hidden = nlohmann::json::array();
                    // An inactive marker counts as unlocked and is listed by its lock index, so
                    // markers 0 and 3 hidden gives [0, 3]. Empty slots are skipped, not reported
                    // as unlocked.
                    for (std::size_t i = 0; i < locks->size(); ++i)
                        if ((*locks)[i] && !(*locks)[i]->activeSelf()) hidden.push_back(i);
                    unlocked[std::string(kit::lockArrayName(category))] = hidden;
                }
                j["unlockedMarkers"] = unlocked;
            }
            for (const auto* daily : {&female, &male}) {
                DailyRewardBase* d = daily->get();
                if (!d) continue;
                nlohmann::json dj;
                dj["available"] = d->rewardAvailable();
                // One hour after a claim this is 10800 - 3600 = 7200 seconds, two hours left. With
                // no claim secondsSinceClaim is 0, so the full three hours are passed although
                // "available" is true. More than three hours after a claim the argument is
                // negative.
                dj["countdown"] =
                    DailyRewardBase::countdownText(DailyRewardBase::kWaitSeconds - d->secondsSinceClaim());
                nlohmann::json hidden = nlohmann::json::array();
                // Lists inactive buttons by object name, which is also their claim key; null slots
                // are passed over.
                for (auto& button : d->Rewardbtn)
                    if (button && !button->activeSelf()) hidden.push_back(button->name());
                dj["hiddenButtons"] = hidden;
                // The type name keeps the two rewards apart, as "Dailyreward" and "Dailyreward1".
                j[std::string(d->typeName())] = dj;
            }
        });
    }
    return out;
}

}  // namespace rewards

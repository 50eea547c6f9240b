#pragma once
// Names and relative paths (under the assets dir) of the generated interface sprites, so the
// scene builders and the art generator agree on them. Everything here is a plain name table:
// a scene that asks for a sprite the generator did not write gets the loader's placeholder.

#include <array>
#include <string>
#include <string_view>

#include "kit/Catalogue.h"

namespace kit {

// Sprite names; uiFile(name) gives "ui/<name>.png".
namespace ui {
// Buttons and icons (square, drawn on a round badge unless noted).
inline constexpr std::string_view kPicker = "picker";             // opens the colour picker
inline constexpr std::string_view kPickerClose = "picker_close";  // closes it again
inline constexpr std::string_view kTab = "tab";                   // category button backing
inline constexpr std::string_view kPlus = "plus";                 // drawer / plus button
inline constexpr std::string_view kSwap = "swap";                 // exchanges tops and bottoms layers
inline constexpr std::string_view kHome = "home";
inline constexpr std::string_view kSave = "save";
inline constexpr std::string_view kShare = "share";
inline constexpr std::string_view kEdit = "edit";
inline constexpr std::string_view kDone = "done";
inline constexpr std::string_view kNext = "next";
inline constexpr std::string_view kClose = "close";
inline constexpr std::string_view kDelete = "delete";
inline constexpr std::string_view kGallery = "gallery";
inline constexpr std::string_view kRemove = "remove";         // takes the worn item off
inline constexpr std::string_view kArrowLeft = "arrow_left";  // gallery pages
inline constexpr std::string_view kArrowRight = "arrow_right";
inline constexpr std::string_view kPageOn = "page_on";  // page selection dots
inline constexpr std::string_view kPageOff = "page_off";
inline constexpr std::string_view kSoundOn = "sound_on";
inline constexpr std::string_view kSoundOff = "sound_off";
inline constexpr std::string_view kGirl = "girl";  // character choice on the home panel
inline constexpr std::string_view kBoy = "boy";
// Unlocks and rewards.
inline constexpr std::string_view kLock = "lock";    // marker over a locked thumbnail
inline constexpr std::string_view kChest = "chest";  // daily reward, closed
inline constexpr std::string_view kChestOpen = "chest_open";
inline constexpr std::string_view kGift = "gift";          // daily reward button badge
inline constexpr std::string_view kGlow = "glow";          // soft radial light, additive look
inline constexpr std::string_view kParticle = "particle";  // small sparkle
inline constexpr std::string_view kStar = "star";
inline constexpr std::string_view kVideo = "video";  // watch button, video ready
inline constexpr std::string_view kRetry = "retry";  // watch button after "Ad not available"
inline constexpr std::string_view kTimer = "timer";  // countdown badge
// Overlays and frames.
inline constexpr std::string_view kHand = "hand";                 // hand hint, fingertip at the top left
inline constexpr std::string_view kTutorial = "tutorial";         // full-screen dimmed overlay, 1280 x 720
inline constexpr std::string_view kFlash = "flash";               // white screen flash, 1280 x 720
inline constexpr std::string_view kCameraFrame = "camera_frame";  // viewfinder corners, 1280 x 720
inline constexpr std::string_view kRing = "ring";                 // selection ring over a thumbnail
inline constexpr std::string_view kThumbFrame = "thumb_frame";    // empty item-bar slot
inline constexpr std::string_view kWhite = "white";               // plain white square for tinted fills
// Panels (9-slice friendly: corners of kPanelCorner pixels).
inline constexpr std::string_view kPanel = "panel";           // dialog body, 640 x 400
inline constexpr std::string_view kPickerPanel = "picker_panel";  // the colour picker's body, below
inline constexpr std::string_view kNotice = "notice";         // small banner, 560 x 160
inline constexpr std::string_view kButton = "button";         // wide text button, 320 x 96
inline constexpr std::string_view kButtonAlt = "button_alt";  // secondary text button
inline constexpr std::string_view kBar = "bar";               // category / item bar backing, 1280 x 140
inline constexpr std::string_view kNoNet = "no_net";          // icon for the no-connection notice
inline constexpr std::string_view kHouseAd = "house_ad";      // in-house advert picture, 960 x 540
// Loading screen.
inline constexpr std::string_view kLoading = "loading";           // 1280 x 720 backdrop with title
inline constexpr std::string_view kLoadingBar = "loading_bar";    // bar track, 720 x 48
inline constexpr std::string_view kLoadingFill = "loading_fill";  // bar fill, same size
inline constexpr std::string_view kLogo = "logo";
inline constexpr std::string_view kStage = "stage";  // soft oval a character choice stands on
// Creative tools.
inline constexpr std::string_view kUndo = "undo";        // curved arrow back
inline constexpr std::string_view kRedo = "redo";        // curved arrow forward
inline constexpr std::string_view kDice = "dice";        // randomise the outfit
inline constexpr std::string_view kPadlock = "padlock";  // small padlock on a kept category, no badge
// Settings.
inline constexpr std::string_view kGear = "gear";               // opens the settings panel
inline constexpr std::string_view kSwitchOn = "switch_on";      // an on/off switch, on, 160 x 80
inline constexpr std::string_view kSwitchOff = "switch_off";    // the same switch, off
}  // namespace ui

inline constexpr int kPanelCorner = 40;
inline constexpr int kPickerPanelWidth = 440, kPickerPanelHeight = 584;
inline constexpr int kIconSize = 128;  // every square icon and badge

// Every plain interface sprite the generator writes under ui/ (category icons and the
// display-profile sets are listed separately below).
inline constexpr std::array<std::string_view, 60> kUiSprites = {
    ui::kPicker,     ui::kPlus,        ui::kSwap,       ui::kHome,    ui::kSave,        ui::kShare,
    ui::kEdit,       ui::kDone,        ui::kNext,       ui::kClose,   ui::kDelete,      ui::kGallery,
    ui::kRemove,     ui::kArrowLeft,   ui::kArrowRight, ui::kPageOn,  ui::kPageOff,     ui::kSoundOn,
    ui::kSoundOff,   ui::kGirl,        ui::kBoy,        ui::kLock,    ui::kChest,       ui::kChestOpen,
    ui::kGift,       ui::kGlow,        ui::kParticle,   ui::kStar,    ui::kVideo,       ui::kRetry,
    ui::kTimer,      ui::kHand,        ui::kTutorial,   ui::kFlash,   ui::kCameraFrame, ui::kRing,
    ui::kThumbFrame, ui::kWhite,       ui::kPanel,      ui::kNotice,  ui::kButton,      ui::kButtonAlt,
    ui::kBar,        ui::kNoNet,       ui::kHouseAd,    ui::kLoading, ui::kLoadingBar,  ui::kLoadingFill,
    ui::kLogo,       ui::kPickerClose, ui::kTab,        ui::kStage,
    ui::kUndo,       ui::kRedo,        ui::kDice,       ui::kPadlock,
    ui::kPickerPanel, ui::kGear,       ui::kSwitchOn,   ui::kSwitchOff,
};

// "ui/home.png".
inline std::string uiFile(std::string_view name) {
    return "ui/" + std::string(name) + ".png";
}

// The same interface picture drawn at twice the size: "ui/home.png" -> "ui2x/home.png"; empty
// for a file not under "ui/". The generator leaves out the flat and full-screen ones.
inline std::string sharpUiFile(std::string_view file) {
    if (file.substr(0, 3) != "ui/") return {};
    return "ui2x/" + std::string(file.substr(3));
}

// The category bar's button icon: "ui/category/hair.png"; empty for an unknown category.
inline std::string categoryIconFile(int category) {
    std::string_view slug = categorySlug(category);
    return slug.empty() ? std::string() : "ui/category/" + std::string(slug) + ".png";
}

// Display-profile sprite sets: the resource folders "iPhone" (16:9 layout) and "iPad" (4:3
// layout) hold the same pictures under the same names. The runtime pairs them with the
// profile's renderers index for index in listing order, so the names sort in that order.
inline constexpr std::string_view kPhoneFolder = "iPhone";
inline constexpr std::string_view kPadFolder = "iPad";
inline constexpr std::array<std::string_view, 5> kProfileSprites = {
    "00_home",     // home panel backdrop with the title
    "01_editor",   // editor backdrop behind the character and bars
    "02_gallery",  // gallery backdrop
    "03_frame",    // decorative border round the character stage
    "04_banner",   // title banner
};
inline constexpr int kPhoneWidth = 1280, kPhoneHeight = 720;  // 16:9
inline constexpr int kPadWidth = 1024, kPadHeight = 768;      // 4:3

// "ui/iPhone" or "ui/iPad": the folder a resource loader lists.
inline std::string profileFolder(bool phone) {
    return "ui/" + std::string(phone ? kPhoneFolder : kPadFolder);
}
// "ui/iPad/01_editor.png"; empty when index is out of range.
inline std::string profileFile(bool phone, int index) {
    if (index < 0 || index >= static_cast<int>(kProfileSprites.size())) return {};
    return profileFolder(phone) + "/" + std::string(kProfileSprites[static_cast<size_t>(index)]) + ".png";
}

// The picture shown when daily reward `rewardIndex` (0..9) of a character is claimed:
// "ui/reward/female_3.png"; empty when out of range or for an unknown character.
inline std::string rewardPictureFile(int character, int rewardIndex) {
    std::string_view folder = characterFolder(character);
    if (folder.empty() || rewardIndex < 0 || rewardIndex >= kRewardButtons) return {};
    return "ui/reward/" + std::string(folder) + "_" + std::to_string(rewardIndex) + ".png";
}

}  // namespace kit

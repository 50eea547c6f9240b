#pragma once
// The editor's centre: the outfit state (what each character wears and in which colour), the
// item objects that draw the two characters, and the panels and buttons the editor drives.
// Other behaviours find it by the tag "GameManager" and hand it item numbers through OptionNum.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor/EditHistory.h"
#include "editor/EditorPorts.h"
#include "editor/EditorShared.h"
#include "kit/ColourCodeReceiver.h"
#include "platform/core/Color.h"
#include "platform/core/Runtime.h"
#include "platform/render/Sprite.h"

namespace tb {
class Canvas;
}
class CanvasController;
class ResourceManager;

using ItemArray = std::vector<tb::Ref<tb::GameObject>>;

class GameManager : public tb::Behaviour, public GameManagerShared, public ColourCodeReceiver {
  public:
    GameManager();
    ~GameManager() override;

    // ---- outfit state
    int OptionNum = -1;  // item handed in before Replacement / ColorChangeHairs / SwipLayer
    int OptionNumBody = -1, OptionNumPent = -1, OptionNumShirt = -1, OptionNumShoes = -1, OptionNumHairs = -1,
        OptionNumEyes = -1, OptionNumBack = -1, OptionNumBrows = -1, OptionNumMouth = -1, OptionNumNose = -1,
        OptionNumGlasses = -1, OptionNumScarf = -1, OptionNumWings = -1, OptionNumAccess = -1,
        OptionNumGloves = -1, OptionNumFullCloth = -1;
    // Colour codes; start-up makes them white before anything reads them.
    std::string OptionNumPentC = "000000000", OptionNumShirtC = "000000000", OptionNumShoesC = "000000000",
                OptionNumHairsC = "000000000", OptionNumEyesC = "000000000", OptionNumGlassesC = "000000000",
                OptionNumScarfC = "000000000", OptionNumWingsC = "000000000", OptionNumAccessC = "000000000",
                OptionNumGlovesC = "000000000", OptionNumFullClothC = "000000000";
    std::string BackGroundColor = "000000000";
    std::string BaseColor = "000000000";
    int Current_SaveItems = 0;  // saved pictures; saving stops at 50
    int valuePicker = 0;        // 1 while the colour picker is open
    bool mainReLoad = false;    // the saved gallery changed since the last visit home

    // ---- item arrays, index = option number (female arrays end in 1, male in 2)
    ItemArray BodyChar1, PentsChar1, ShirtsChar1, ShoesChar1, HairsChar1, EyesChar1, EyesBrowsChar1,
        MouthChar1, NoseChar1, GlassesChar1, ScarfChar1, WingsChar1, AccessChar1, GlovesChar1, StickerChar1,
        FullCloths1;
    ItemArray BodyChar2, PentsChar2, ShirtsChar2, ShoesChar2, HairsChar2, EyesChar2, EyesBrowsChar2,
        MouthChar2, NoseChar2, GlassesChar2, ScarfChar2, WingsChar2, AccessChar2, GlovesChar2;
    ItemArray BGs;  // shared by both characters

    // ---- editor references (set by the scene)
    tb::Ref<tb::GameObject> BaseFemale, BaseMale;
    ItemArray BackColor;                  // 0: sprite behind the character, 1 and 2: interface images
    ItemArray colorPalet;                 // the two colour controls
    tb::Ref<tb::GameObject> picker;       // the colour picker panel
    tb::Ref<tb::GameObject> pickerButon;  // opens and closes the picker
    tb::SpritePtr colorpicker;            // the picker button's own icon
    tb::Ref<tb::GameObject> MainButtons, panelHome, Gallery, MainPanel, loading, Tatorial;
    tb::Ref<tb::GameObject> editButton, ShareButton, SaveButton, ManuPanel;
    ItemArray DoneButtons, NextButtons;
    tb::Ref<tb::Canvas> can;
    tb::Ref<tb::Component> FadingPanel;  // the gallery's fade animation
    tb::Ref<tb::GameObject> scroll;      // the big gallery's paged scroll view
    tb::Ref<ResourceManager> _ResourceManager;
    tb::Ref<tb::Behaviour> _CharacterLoadingManager;

    // ---- found at start
    tb::Ref<tb::GameObject> CanvasControler;  // tagged "CanvasController"
    tb::Ref<tb::Behaviour> sc;                // SoundController
    tb::Ref<tb::Behaviour> CAS, SST;          // ScreenShotTake, found twice
    tb::Ref<tb::Behaviour> rr;                // iOSReviewRequest
    tb::Ref<tb::Behaviour> LG, LG2;           // LoadGallery1 (small), LoadGallery (big)

    // ---- lifecycle
    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "GameManager"; }

    // ---- start-up and reset
    void Update_Gallery();
    void Ini_Empty(int num);
    void ResetValue();
    void PanelDisable();

    // ---- putting items on and taking them off
    void Replacement();
    void RemovePent(int = 0);
    void RemoveShirt(int = 0);
    void RemoveFullCloth(int = 0);
    void RemoveHair(int = 0);
    void RemoveShoes(int = 0);
    void RemoveMouth(int = 0);
    void RemoveEye(int = 0);
    void RemoveEyeBrows(int = 0);
    void RemoveNose(int = 0);
    void Removeglass(int = 0);
    void RemoveScarf(int = 0);
    void RemoveWings(int = 0);
    void RemoveAccess(int = 0);
    void RemoveGloves(int = 0);
    void Removepatern(int = 0);
    void SwipLayer();

    // ---- colouring
    void ColorChangeHairs(std::string color);
    void BAseColorChange(std::string color);
    void showColorPicker();
    // The code ColorChangeHairs would replace for the current character, category and OptionNum.
    std::string colourCodeBeingColoured() override;
    // Shares a picture of the character on screen (the sharing behaviour does the work).
    void Share();

    // ---- helpers other editor parts use
    // The array of a category for a character (BGs for both); null when there is none.
    ItemArray* itemArray(int character, int category);
    ItemArray* itemArray(std::string_view name);
    // The controller on the object tagged "CanvasController" (looked up again when gone).
    CanvasController* canvasController();
    int currentCharacter();
    int currentCategory();
    // The option worn in `category` (-1 for nothing, or for a category the state does not keep).
    int wornOption(int category) const;
    // Shows or hides the interface images of the background colour (entries 1 and 2).
    void showBackgroundColourMarks(bool on);
    // The unsaved-changes flag.
    static void setChecker(bool on) { ScreenShotTakeShared::checker = on; }
    // Everything the script mode's `state` command reports.
    nlohmann::json stateJson();

    // ---- Editor flow and screens (built in GameManagerFlow.cpp)
    void StartNewGame(int chr);
    void checkerTotorial();
    void DeactivateTot();
    void PanelShowOff();
    void ShowGallery();
    void HideGallery();
    void HomePanelShow();
    void Home();
    void HomePanelShowOff();
    void NextChar();
    void NextStageOpen();
    void startNextStage();
    void edit();
    void SetBack();
    // Registers the operations above by name; called from the constructor.
    void registerFlowOps();
    // ---- end of editor flow and screens

    // ---- Undo, redo and randomise (GameManagerTools.cpp)
    void Undo();
    void Redo();
    void Randomise();
    void ToggleCategoryLock(int category);
    bool categoryLocked(int category) const;
    EditHistory& history() { return *history_; }
    // A new editing visit: a new or reopened character, or home.
    void clearHistory() { history_->clear(); }
    // Whether the item's lock marker is showing (it cannot be worn without unlocking it).
    bool itemLockedNow(int character, int category, int option);
    OutfitFields outfitFields();
    void setOutfitFields(const OutfitFields& fields);
    // Puts on, takes off and colours what differs from `target`, as taps would.
    void replayOutfit(const OutfitFields& target);
    // Seeds the dice; without a seed they are seeded from the system.
    void seedDice(std::optional<std::uint32_t> seed);
    void registerToolOps();

  private:
    std::unique_ptr<EditHistory> history_;
    std::array<bool, kit::kCategoryCount> categoryLocks_{};
    std::mt19937 dice_;
    // The outfit fields of a category (null where it keeps none).
    int* optionField(int category);
    std::string* codeField(int category);
    void randomiseCategory(int chr, int category, std::vector<int>& worn);
    // Moves the selection ring of the item bar on screen to what is now worn there.
    void markWornOnShownBar();
    // Tells an open colour picker to show the colour an undo or redo left.
    void pickerFollows();

    // Replacement in its steps: the part every call runs (false when nothing is to be worn),
    // the background, and any other item.
    bool prepareReplacement();
    void wearBackground(int chr);
    void wearItem(int chr, int cat, ItemArray& items);
    // Takes a category's item off both characters (the removal operations and Replacement).
    void removeCategory(int category);
    // Returning home, one category of one character.
    void resetItems(int character, int category);
    void setColourControls(bool shown);
    void startDelayedInterstitial();
    bool isPhone();
    void sound(std::string_view op);
};

// ---- colour codes ("RRRGGGBBB", optionally followed by more groups)
// The opaque colour of a code's first nine characters; false when they are not nine digits.
bool parseColourCode(std::string_view code, tb::Color& out);
// "RRRGGGBBB255" from channels 0..1, halves rounded to even.
std::string colourCode(const tb::Color& colour);

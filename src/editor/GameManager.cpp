/*
 * Dresses and colours the two characters and keeps the record of what they wear. An operation
 * called by name reads the selected character and category from CanvasController and the chosen
 * number from OptionNum, finds the matching item array, changes the scene objects, then updates
 * the option number and colour code. One set of these fields serves both characters. Operations
 * that alter the outfit hold an EditHistory::Change, so a nested call joins the outer undo step.
 * start has to run before the operations, because it fills the fields and finds the collaborators.
 */
#include "editor/GameManager.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "editor/CanvasController.h"
#include "editor/EditorLinks.h"
#include "editor/ResourceManager.h"
#include "kit/Catalogue.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/StateProviders.h"
#include "platform/ui/Graphic.h"

using editor::show;

namespace {

// Three decimal digits per channel, red first. Nine digits are enough for parseColourCode, while
// colourCode writes twelve, so one colour can be stored in two spellings and a plain string
// comparison may call them different.
constexpr const char* kWhiteCode = "255255255";
constexpr const char* kBodyCode = "229172154";

tb::Color white() {
    return tb::Color{1, 1, 1, 1};
}

// The outfit fields of each category: its option number and its colour code, null where it has
// none (the background's colour is BackGroundColor, which removing the background keeps).
struct CategoryFields {
    // Pointers to members rather than to values: the table is shared between instances, and a
    // field is reached as this->*field. Test for null first, since reading through a null member
    // pointer is undefined.
    int GameManager::*option;
    std::string GameManager::*code;
};

// The row number is the category number, in the order itemArray's switches use: row 1 is bottoms,
// row 6 the background, row 16 full-length clothes. A row added or moved in the middle would make
// later categories read and write each other's fields.
const std::array<CategoryFields, kit::kCategoryCount> kFields = {{
    {&GameManager::OptionNumBody, nullptr},
    {&GameManager::OptionNumPent, &GameManager::OptionNumPentC},
    {&GameManager::OptionNumShirt, &GameManager::OptionNumShirtC},
    {&GameManager::OptionNumShoes, &GameManager::OptionNumShoesC},
    {&GameManager::OptionNumHairs, &GameManager::OptionNumHairsC},
    {&GameManager::OptionNumEyes, &GameManager::OptionNumEyesC},
    {&GameManager::OptionNumBack, nullptr},
    {&GameManager::OptionNumBrows, nullptr},
    {&GameManager::OptionNumMouth, nullptr},
    {&GameManager::OptionNumNose, nullptr},
    {&GameManager::OptionNumGlasses, &GameManager::OptionNumGlassesC},
    {&GameManager::OptionNumScarf, &GameManager::OptionNumScarfC},
    {&GameManager::OptionNumWings, &GameManager::OptionNumWingsC},
    {&GameManager::OptionNumAccess, &GameManager::OptionNumAccessC},
    {&GameManager::OptionNumGloves, &GameManager::OptionNumGlovesC},
    {nullptr, nullptr},  // stickers are shown but not recorded
    {&GameManager::OptionNumFullCloth, &GameManager::OptionNumFullClothC},
}};

const CategoryFields& fieldsOf(int category) {
    return kFields[static_cast<std::size_t>(category)];
}

int length(const ItemArray& a) {
    return static_cast<int>(a.size());
}

// Null covers an index outside the array as well as an entry whose object is gone. show, tint and
// firstChild accept null, so callers can pass an OptionNum of -1 straight through.
tb::GameObject* at(const ItemArray& a, int index) {
    if (index < 0 || index >= length(a)) return nullptr;
    return a[static_cast<std::size_t>(index)].get();
}

tb::GameObject* firstChild(tb::GameObject* o) {
    return o ? o->child(0) : nullptr;
}

void hideAll(const ItemArray& a, bool whiten = false) {
    for (const auto& item : a) {
        show(item.get(), false);
        if (whiten) editor::tint(item.get(), white());
    }
}

void whitenFirstChildren(const ItemArray& a) {
    for (const auto& item : a) editor::tint(firstChild(item.get()), white());
}

void setLayer(tb::GameObject* o, const std::string& layer) {
    if (!o) return;
    if (auto* r = o->getComponent<tb::SpriteRenderer>()) r->setSortingLayerName(layer);
    // A second tone drawn as a child stays with its item.
    for (auto* ch : o->children())
        if (auto* r = ch->getComponent<tb::SpriteRenderer>()) r->setSortingLayerName(layer);
}

void setLayerAll(const ItemArray& a, const std::string& layer) {
    for (const auto& item : a) setLayer(item.get(), layer);
}

std::string layerOf(tb::GameObject* o) {
    if (!o) return {};
    auto* r = o->getComponent<tb::SpriteRenderer>();
    return r ? r->sortingLayerName() : std::string();
}

// Shows `option` of the array after hiding the rest; false (and a log line) when the array has
// no such item, in which case the caller keeps its option field.
bool showOnly(const ItemArray& a, int option, bool whiten, std::string_view arrayName) {
    // With whiten set the whole array turns white, the item about to appear included, so it starts
    // in its own colours and agrees with the white code that wearItem stores when the rule resets
    // it.
    hideAll(a, whiten);
    tb::GameObject* item = at(a, option);
    if (!item) {
        tb::Log::infof("{} has no item {}", arrayName, option);
        return false;
    }
    item->setActive(true);
    return true;
}

}  // namespace

// ---- colour codes

bool parseColourCode(std::string_view code, tb::Color& out) {
    // Only the first nine characters count: "229172154255" gives 229, 172 and 154, and the tail is
    // ignored. On failure out is left untouched, so callers must check the result before using it.
    if (code.size() < 9) return false;
    int channel[3];
    for (int g = 0; g < 3; ++g) {
        int v = 0;
        for (int i = 0; i < 3; ++i) {
            const char c = code[static_cast<std::size_t>(g * 3 + i)];
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            v = v * 10 + (c - '0');
        }
        channel[g] = v % 256;  // "300" reads as 44
    }
    out = editor::rgba(channel[0], channel[1], channel[2], 255);
    return true;
}

std::string colourCode(const tb::Color& colour) {
    auto byte = [](float v) { return static_cast<int>(tb::Color::channelToByte(v)); };
    char buf[16];
    // Zero padding keeps each channel at a fixed position, which parseColourCode relies on: bytes
    // 7, 80 and 255 give "007080255255". The twelve digits and the terminator take 13 of the 16
    // bytes.
    std::snprintf(buf, sizeof buf, "%03d%03d%03d255", byte(colour.r), byte(colour.g), byte(colour.b));
    return buf;
}

// ---- construction and start-up

GameManager::GameManager() {
    ops_.add("Update_Gallery", [this] { Update_Gallery(); });
    ops_.add("Share", [this] { Share(); });
    ops_.addInt("Ini_Empty", [this](int n) { Ini_Empty(n); });
    ops_.add("ResetValue", [this] { ResetValue(); });
    ops_.add("PanelDisable", [this] { PanelDisable(); });
    ops_.add("Replacement", [this] { Replacement(); });
    ops_.addInt("RemovePent", [this](int n) { RemovePent(n); });
    ops_.addInt("RemoveShirt", [this](int n) { RemoveShirt(n); });
    ops_.addInt("RemoveFullCloth", [this](int n) { RemoveFullCloth(n); });
    ops_.addInt("RemoveHair", [this](int n) { RemoveHair(n); });
    ops_.addInt("RemoveShoes", [this](int n) { RemoveShoes(n); });
    ops_.addInt("RemoveMouth", [this](int n) { RemoveMouth(n); });
    ops_.addInt("RemoveEye", [this](int n) { RemoveEye(n); });
    ops_.addInt("RemoveEyeBrows", [this](int n) { RemoveEyeBrows(n); });
    ops_.addInt("RemoveNose", [this](int n) { RemoveNose(n); });
    ops_.addInt("Removeglass", [this](int n) { Removeglass(n); });
    ops_.addInt("RemoveScarf", [this](int n) { RemoveScarf(n); });
    ops_.addInt("RemoveWings", [this](int n) { RemoveWings(n); });
    ops_.addInt("RemoveAccess", [this](int n) { RemoveAccess(n); });
    ops_.addInt("RemoveGloves", [this](int n) { RemoveGloves(n); });
    ops_.addInt("Removepatern", [this](int n) { Removepatern(n); });
    ops_.add("SwipLayer", [this] { SwipLayer(); });
    ops_.addString("ColorChangeHairs", [this](std::string c) { ColorChangeHairs(std::move(c)); });
    ops_.addString("BAseColorChange", [this](std::string c) { BAseColorChange(std::move(c)); });
    ops_.add("showColorPicker", [this] { showColorPicker(); });
    registerFlowOps();
    // The item, layer and colour operations dereference history_, so it must exist before any of
    // them runs. It keeps a reference to this object, which therefore has to outlive it.
    history_ = std::make_unique<EditHistory>(*this);
    registerToolOps();
}

GameManager::~GameManager() = default;

// Gives a pointer to the live field, so writing through it changes what is recorded as worn. Null
// means a category out of range or, for stickers, one that records nothing.
int* GameManager::optionField(int category) {
    if (category < 0 || category >= kit::kCategoryCount) return nullptr;
    auto field = fieldsOf(category).option;
    return field ? &(this->*field) : nullptr;
}

std::string* GameManager::codeField(int category) {
    if (category < 0 || category >= kit::kCategoryCount) return nullptr;
    auto field = fieldsOf(category).code;
    return field ? &(this->*field) : nullptr;
}

void GameManager::start() {
    tb::Runtime& rt = runtime();
    OptionNumBody = OptionNumPent = OptionNumShirt = OptionNumShoes = OptionNumHairs = OptionNumEyes =
        OptionNumBack = OptionNumBrows = OptionNumMouth = OptionNumNose = OptionNumGlasses = OptionNumScarf =
            OptionNumWings = OptionNumAccess = OptionNumGloves = -1;
    for (std::string* c : {&OptionNumPentC, &OptionNumShirtC, &OptionNumShoesC, &OptionNumHairsC,
                           &OptionNumEyesC, &OptionNumGlassesC, &OptionNumScarfC, &OptionNumWingsC,
                           &OptionNumAccessC, &OptionNumGlovesC, &OptionNumFullClothC, &BackGroundColor})
        *c = kWhiteCode;
    BaseColor = kBodyCode;

    CanvasControler = rt.findWithTag("CanvasController");
    sc = editor::find<editor::SoundCues>(rt);
    CAS = editor::find<editor::PictureSaver>(rt);
    rr = editor::find<editor::ReviewPrompt>(rt);
    invoke("PanelDisable", 3);

    tb::Behaviour* ads = editor::find<editor::Adverts>(rt);
    editor::callIfPresent<editor::Adverts>(ads, "LoadAd");
    editor::callIfPresent<editor::Adverts>(ads, "LoadRewardBasedVideoAd");

    SST = editor::find<editor::PictureSaver>(rt);
    LG = editor::find<editor::SmallGallery>(rt);
    LG2 = editor::find<editor::BigGallery>(rt);

    // Starting order of the two garment layers. SwipLayer reads the layer name from an item to
    // decide which way to switch, so these names must match the ones it compares and sets.
    setLayerAll(PentsChar1, "pent");
    setLayerAll(PentsChar2, "pent");
    setLayerAll(ShirtsChar1, "shirt");
    setLayerAll(ShirtsChar2, "shirt");

    // Has to follow the lookups above: it calls the galleries through LG and LG2, and an empty
    // handle would only log a skip.
    Update_Gallery();

    if (auto* providers = rt.services().get<tb::StateProviders>()) {
        // Held by handle: the registry may outlive the scene, and a reloaded "Main" brings a new
        // GameManager whose registration the old one must not undo.
        tb::Ref<GameManager> self(this);
        providers->add("GameManager", [self](nlohmann::json& out) {
            if (self) out = self->stateJson();
        });
        rt.service<editor::EditorHooks>().stateOwner = this;
        providers->add("undo", [self](nlohmann::json& out) {
            if (self)
                out = {{"length", self->history_->length()}, {"position", self->history_->position()}};
        });
    }
    seedDice(rt.service<editor::EditorHooks>().randomSeed);
}

void GameManager::onDestroy() {
    auto& owner = runtime().service<editor::EditorHooks>().stateOwner;
    // After a scene reload the new GameManager may already be the owner. The providers are removed
    // by name, so going on would take away the new object's registrations; only the current owner
    // may clean up.
    if (owner != this) return;
    owner = nullptr;
    if (auto* providers = runtime().services().get<tb::StateProviders>()) {
        providers->remove("GameManager");
        providers->remove("undo");
    }
}

void GameManager::Update_Gallery() {
    editor::callIfPresent<editor::SmallGallery>(LG.get(), "MainCalling");
    editor::callIfPresent<editor::BigGallery>(LG2.get(), "MainCalling");
    editor::callIfPresent(_ResourceManager.get(), "ResourceManager", "Load_Resources");
    if (FadingPanel) FadingPanel->setEnabled(true);
    tb::Log::info("Update_Gallery");
}

void GameManager::PanelDisable() {
    show(loading.get(), false);
}

void GameManager::Ini_Empty(int num) {
    if (num != 1 && num != 2) return;
    tb::Log::infof("Ini_Empty {}", num);
    // The character and category are set first because BAseColorChange picks the body to tint from
    // the current character: with num 2 it tints BaseMale.
    if (auto* cc = canvasController()) {
        cc->character = num;
        cc->SelectButon = 0;
    }
    BAseColorChange(kBodyCode);
}

void GameManager::ResetValue() {
    tb::Runtime& rt = runtime();
    clearHistory();  // going home ends the editing visit
    sound("MenuMusicPlay");
    // The unlock preferences drop to 0 before lockItems is sent, so whatever answers it reads the
    // cleared values.
    for (int category : kit::lockableCategories()) editor::setPref(rt, kit::unlockKey(category), 0);
    if (!CanvasControler || !rt.sendMessage(*CanvasControler, "lockItems"))
        tb::Log::info("GameManager.ResetValue: no lockItems to show the lock markers");

    OptionNumBody = OptionNumPent = OptionNumShirt = OptionNumShoes = OptionNumHairs = OptionNumEyes =
        OptionNumBack = OptionNumBrows = OptionNumMouth = OptionNumNose = OptionNumGlasses = OptionNumScarf =
            OptionNumWings = OptionNumAccess = OptionNumGloves = OptionNumFullCloth = -1;
    // The garment's code goes back to white with the rest, so the next character starts clean.
    for (std::string* c : {&OptionNumPentC, &OptionNumShirtC, &OptionNumShoesC, &OptionNumHairsC,
                           &OptionNumEyesC, &OptionNumGlassesC, &OptionNumScarfC, &OptionNumWingsC,
                           &OptionNumAccessC, &OptionNumGlovesC, &OptionNumFullClothC, &BackGroundColor})
        *c = kWhiteCode;
    BaseColor = kBodyCode;

    setColourControls(false);
    // Every colour layer follows BackGroundColor back to white, the swatch (entry 2) included.
    for (const auto& b : BackColor) editor::tint(b.get(), white());
    // A new character has no background, so nothing shows a background colour.
    showBackgroundColourMarks(false);

    if (auto* cc = canvasController()) {
        for (const auto& o : cc->Chr) show(o.get(), false);
        for (const auto& o : cc->CharItems) show(o.get(), false);
    }

    // Garments and every shoe are whitened too, and every second tone with them: what is shown
    // must match the cleared state.
    for (int chr : {kit::kFemale, kit::kMale})
        for (int category = 0; category < kit::kCategoryCount; ++category) resetItems(chr, category);
}

void GameManager::resetItems(int character, int category) {
    // Looked up by name because itemArray(character, category) gives null for the male gloves,
    // while the name lookup knows GlovesChar2. An empty or unknown name gives null and the
    // category is skipped.
    ItemArray* items = itemArray(kit::arrayName(character, category));
    if (!items) return;
    // Untouched and BodyTone return at once; the two hiding rules break out to the loop below,
    // which whitens the second tones. hideAll does not tint children, so without the loop an old
    // second-tone colour would come back with the item.
    switch (kit::resetRule(character, category)) {
        case kit::Reset::Untouched:
            return;
        case kit::Reset::BodyTone:
            for (const auto& b : *items) editor::tint(b.get(), editor::rgba(253, 235, 229));
            return;
        case kit::Reset::Hide:
            hideAll(*items);
            break;
        case kit::Reset::HideAndWhiten:
            hideAll(*items, true);
            break;
    }
    const int len = length(*items);
    for (int i = 0; i < len; ++i)
        if (kit::inRange(kit::Range::SecondTone, character, category, i, len))
            editor::tint(firstChild(at(*items, i)), white());
}

// ---- putting items on

void GameManager::Replacement() {
    // Opened first so the picture before the change is taken ahead of any edit; its destructor
    // records on each way out, and a call that altered nothing adds no step. Clothes taken off
    // through removeCategory open a nested Change, so one undo reverses the swap as a whole.
    EditHistory::Change change(*history_, EditHistory::Kind::Item);
    if (!prepareReplacement()) return;
    const int chr = currentCharacter();
    const int cat = currentCategory();
    if (cat == kit::Background) {
        wearBackground(chr);
        return;
    }
    ItemArray* items = itemArray(chr, cat);
    if (!items) return;  // the male character has nothing from gloves on
    wearItem(chr, cat, *items);
}

// Does the bookkeeping of a choice whether or not an item follows, and returns whether there is
// one to wear: a character of 1 or 2 and an OptionNum other than -1.
bool GameManager::prepareReplacement() {
    CanvasController* cc = canvasController();
    if (cc) cc->isInterstitialReward = false;

    tb::Log::infof("this is it{}", trackAdTop);
    // Counts replacements and calls the interstitial gate on the 11th. Restarting at 1 rather than
    // 0 makes later gates come every 10: from 1, the tenth further call reaches 11. The counter is
    // shared, so other code may move it.
    trackAdTop += 1;
    if (trackAdTop > 10) {
        CanvasController::interstitialGate(runtime());
        trackAdTop = 1;
    }

    show(Gallery.get(), false);
    setChecker(true);
    // Hidden by default; wearItem and wearBackground show the controls again only when the chosen
    // item lies in the ColourControls range.
    setColourControls(false);
    const int chr = currentCharacter();
    // Characters count from 1 and CharItems from 0: character 2 uses entry 1. Without a character,
    // 0 - 1 gives -1, which at() turns into null.
    if (cc) show(at(cc->CharItems, chr - 1), true);
    show(picker.get(), false);
    if (pickerButon) pickerButon->setLocalScale({0.5f, 0.5f, 0.5f});
    return (chr == 1 || chr == 2) && OptionNum != -1;
}

void GameManager::wearBackground(int chr) {
    tb::Log::infof("background {}", OptionNum);
    if (kit::inRange(kit::Range::ColourControls, chr, kit::Background, OptionNum, length(BGs))) {
        showBackgroundColourMarks(true);
        setColourControls(true);
    } else {
        showBackgroundColourMarks(false);
    }
    hideAll(BGs);
    BackGroundColor = kWhiteCode;
    int entry = OptionNum;
    // From kPlainBackgrounds on, a background has a second entry for the phone layout,
    // kPhoneBackgroundShift further along. The first such choice shows entry kPlainBackgrounds on
    // a tablet and kPlainBackgrounds + kPhoneBackgroundShift on a phone; the male character uses
    // the shifted entry on both.
    if (OptionNum >= kit::kPlainBackgrounds) {
        if (chr == kit::kFemale) {
            const bool phone = isPhone();
            tb::Log::infof("background for the {} layout", phone ? "phone" : "tablet");
            if (phone) entry = OptionNum + kit::kPhoneBackgroundShift;
        } else {
            tb::Log::info("background for the phone layout");
            entry = OptionNum + kit::kPhoneBackgroundShift;
        }
    }
    if (auto* bg = at(BGs, entry)) {
        bg->setActive(true);
        // Records the chosen number, not the array index shown. Storing entry would apply the
        // shift twice if the number were chosen again from the field, and would make the record
        // depend on the layout.
        OptionNumBack = OptionNum;
    } else {
        tb::Log::infof("BGs has no entry {}", entry);
    }
}

void GameManager::wearItem(int chr, int cat, ItemArray& items) {
    const kit::ChoiceRule& rule = kit::choiceRule(chr, cat);
    // Comes before the colour controls are shown, because removeCategory hides them. Negative
    // entries in the list are skipped. A category named here must have an option field, as its
    // member pointer is read without a null test. The test for -1 spares a category with nothing
    // on the click sound and the reset.
    for (int other : rule.takesOff)
        if (other >= 0 && this->*fieldsOf(other).option != -1) removeCategory(other);
    if (!rule.event.empty()) editor::logEvent(runtime(), rule.event);

    const int n = OptionNum;
    const int len = length(items);
    // Covering the bottoms wins over the colour controls: the branches exclude each other, and
    // ColorChangeHairs ignores a colour for tops in this range.
    if (kit::inRange(kit::Range::CoversBottoms, chr, cat, n, len)) {
        if (ItemArray* bottoms = itemArray(chr, kit::Bottoms)) hideAll(*bottoms);
    } else if (kit::inRange(kit::Range::ColourControls, chr, cat, n, len)) {
        setColourControls(true);
    }
    if (rule.whiten == kit::Whiten::SecondTones) whitenFirstChildren(items);

    const CategoryFields& fields = fieldsOf(cat);
    const bool worn = showOnly(items, n, rule.whiten == kit::Whiten::Items, kit::arrayName(chr, cat));
    if (rule.resetsCode && fields.code) this->*fields.code = kWhiteCode;
    // The option number is written only once the item has been switched on, so a number outside
    // the array is not recorded as worn.
    if (!worn) return;
    if (fields.option) this->*fields.option = n;

    // The hood is worn over the head: it and the hair take each other off.
    const int hood = kit::hoodScarf(chr);
    // A negative hood means the character has none. The code below names the female arrays
    // directly, so hoodScarf must stay negative for the male character.
    if (hood < 0) return;
    if (cat == kit::Hair) show(at(ScarfChar1, hood), false);
    if (cat == kit::Scarf && n == hood) {
        hideAll(HairsChar1);
        OptionNumHairs = -1;
    }
}

// ---- taking items off

void GameManager::removeCategory(int category) {
    // Clears the category on both characters, since they share one option number and code: leaving
    // the other's item showing would disagree with the -1 stored here. Called from wearItem, this
    // Change joins the outer one.
    EditHistory::Change change(*history_, EditHistory::Kind::Item);
    sound("ButtonClickPlay");
    const CategoryFields& fields = fieldsOf(category);
    if (fields.code) this->*fields.code = kWhiteCode;
    setColourControls(false);
    ItemArray* female = itemArray(kit::arrayName(kit::kFemale, category));
    ItemArray* male = itemArray(kit::arrayName(kit::kMale, category));
    if (female) hideAll(*female);
    if (male && male != female) hideAll(*male);  // the backgrounds are one array
    if (fields.option) this->*fields.option = -1;
    if (category == kit::Background) showBackgroundColourMarks(false);
}

void GameManager::showBackgroundColourMarks(bool on) {
    // The swatch beside the picker button and the dot on the background category's button.
    show(at(BackColor, 1), on);
    show(at(BackColor, 2), on);
}

// The number is required by the addInt registration and ignored: a removal empties the whole
// category whichever item is on. The methods that follow do the same for their categories.
void GameManager::RemovePent(int) {
    removeCategory(kit::Bottoms);
}
void GameManager::RemoveShirt(int) {
    removeCategory(kit::Tops);
}
void GameManager::RemoveFullCloth(int) {
    removeCategory(kit::FullLength);
}
void GameManager::RemoveHair(int) {
    removeCategory(kit::Hair);
}
void GameManager::RemoveShoes(int) {
    removeCategory(kit::Shoes);
}
void GameManager::RemoveMouth(int) {
    removeCategory(kit::Mouth);
}
void GameManager::RemoveEye(int) {
    removeCategory(kit::Eyes);
}
void GameManager::RemoveEyeBrows(int) {
    removeCategory(kit::Eyebrows);
}
void GameManager::RemoveNose(int) {
    removeCategory(kit::Nose);
}
void GameManager::Removeglass(int) {
    removeCategory(kit::Glasses);
}
void GameManager::RemoveScarf(int) {
    removeCategory(kit::Scarf);
}
void GameManager::RemoveWings(int) {
    removeCategory(kit::Wings);
}
void GameManager::RemoveAccess(int) {
    removeCategory(kit::Accessories);
}
void GameManager::RemoveGloves(int) {
    removeCategory(kit::Gloves);
}
void GameManager::Removepatern(int) {
    removeCategory(kit::Background);
}

void GameManager::SwipLayer() {
    EditHistory::Change change(*history_, EditHistory::Kind::Layer);
    sound("ButtonClickPlay");
    const int chr = currentCharacter();
    // Sets both arrays to fixed layers instead of exchanging names, so items whose layers differed
    // agree again, and a garment put on later follows the chosen order.
    auto swap = [](ItemArray& front, ItemArray& back, bool topsBehind) {
        // front = tops, back = bottoms
        setLayerAll(front, topsBehind ? "pent" : "shirt");
        setLayerAll(back, topsBehind ? "shirt" : "pent");
    };
    if (chr == 2) {
        tb::GameObject* top = at(ShirtsChar2, OptionNum);
        if (!top) {
            tb::Log::infof("SwipLayer: ShirtsChar2 has no item {}", OptionNum);
            return;
        }
        // A top on "shirt" gives true and goes to "pent"; the next call finds "pent", gives false
        // and brings it back.
        swap(ShirtsChar2, PentsChar2, layerOf(top) != "pent");
    } else if (chr == 1) {
        const bool onTops = currentCategory() == 2;
        tb::GameObject* probe = at(onTops ? ShirtsChar1 : PentsChar1, OptionNum);
        if (!probe) {
            tb::Log::infof("SwipLayer: {} has no item {}", onTops ? "ShirtsChar1" : "PentsChar1", OptionNum);
            return;
        }
        const std::string layer = layerOf(probe);
        tb::Log::infof("sorting is {}", layer);
        // The probe is a top in one case and a bottom in the other, so the test is mirrored.
        // Bottoms on "pent" mean the tops are on "shirt": topsBehind is true, bottoms move to
        // "shirt" and tops to "pent".
        if (onTops)
            swap(ShirtsChar1, PentsChar1, layer != "pent");
        else
            swap(ShirtsChar1, PentsChar1, layer == "pent");
    }
}

// ---- colouring

void GameManager::BAseColorChange(std::string color) {
    tb::Log::infof("BAseColorChange {}", color);
    EditHistory::Change change(*history_, EditHistory::Kind::Colour);
    setChecker(true);
    tb::Color c;
    // A rejected code leaves the tint and BaseColor as they were, so the two still agree.
    if (!parseColourCode(color, c)) {
        tb::Log::errorf("colour code \"{}\" rejected: it must start with nine digits", color);
        return;
    }
    editor::tint(currentCharacter() == 1 ? BaseFemale.get() : BaseMale.get(), c);
    BaseColor = std::move(color);
}

void GameManager::ColorChangeHairs(std::string color) {
    // Colours whatever category is selected, not only hair. The routing goes by category and
    // range: an item takes the tint itself, or on its first child, and categories with no colour
    // of their own pass it to the skin through BAseColorChange.
    EditHistory::Change change(*history_, EditHistory::Kind::Colour);
    tb::Color c;
    if (!parseColourCode(color, c)) {
        tb::Log::errorf("colour code \"{}\" rejected: it must start with nine digits", color);
        return;
    }
    const int chr = currentCharacter();
    const int cat = currentCategory();
    tb::Log::infof("Character= {}", chr);
    tb::Log::infof("P= {}", cat);
    if (chr != 1 && chr != 2) return;
    const bool female = chr == 1;
    const int n = OptionNum;

    // Tints the worn item (or its second tone) and records the code; nothing when the array
    // has no such item, so the field never names a colour that is not on screen.
    auto apply = [&](tb::GameObject* target, std::string& field) {
        if (!target) {
            tb::Log::infof("no item {} to colour in category {}", n, cat);
            return;
        }
        editor::tint(target, c);
        field = color;
    };
    // His gloves take a colour although he never wears them.
    ItemArray* items = (!female && cat == 14) ? &GlovesChar2 : itemArray(chr, cat);
    tb::GameObject* item = items ? at(*items, n) : nullptr;
    const int len = items ? length(*items) : 0;
    auto in = [&](kit::Range range) { return kit::inRange(range, chr, cat, n, len); };

    switch (cat) {
        case 1:
            apply(item, OptionNumPentC);
            return;
        case 2:
            if (in(kit::Range::CoversBottoms)) return;  // long tops keep their own print
            apply(item, OptionNumShirtC);
            return;
        case 3:
            if (in(kit::Range::BodyColour)) {
                BAseColorChange(color);  // these are bare-foot styles: the colour is the skin
                return;
            }
            apply(item, OptionNumShoesC);
            return;
        case 4:
            if (!female) {
                tb::Log::info("called 2");
                apply(item, OptionNumHairsC);
                return;
            }
            // Hair with a second tone gets the colour on both the child and the item; one code
            // records both.
            if (in(kit::Range::SecondTone) && item) editor::tint(firstChild(item), c);
            apply(item, OptionNumHairsC);
            return;
        case 5:
            if (!in(kit::Range::SecondTone)) return;  // these eyes carry their own colours
            // Only the child is tinted, so the eye item itself keeps its colours. An eye without a
            // child gives null, and the code stays unchanged.
            apply(item ? firstChild(item) : nullptr, OptionNumEyesC);
            return;
        case 6:
            if (female && n >= length(BGs)) return;
            // The three layers are tinted together, so the marks shown by
            // showBackgroundColourMarks agree with BackGroundColor. The background items in BGs
            // are not tinted, and an entry that is not there is ignored.
            editor::tint(at(BackColor, 0), c);
            editor::tint(at(BackColor, 1), c);
            editor::tint(at(BackColor, 2), c);
            BackGroundColor = color;
            return;
        case 10:
            // Glasses with a second tone take the colour on the child alone, unlike hair, where
            // both are tinted.
            apply(in(kit::Range::SecondTone) ? firstChild(item) : item, OptionNumGlassesC);
            return;
        case 11:
            apply(item, OptionNumScarfC);
            return;
        case 12:
            apply(item, OptionNumWingsC);
            return;
        case 13:
            apply(item, OptionNumAccessC);
            return;
        case 14:
            apply(item, OptionNumGlovesC);
            return;
        case 16:
            if (female) {
                apply(item, OptionNumFullClothC);
                return;
            }
            break;
        default:
            break;
    }
    // Reached by the body, eyebrows, mouth, nose and stickers, and by full-length clothes for the
    // male character, who has none: the colour goes to the skin. BAseColorChange parses the code
    // again and opens a nested Change.
    if (!female) tb::Log::info("called 3");
    BAseColorChange(color);
}

// A category or range routed differently in ColorChangeHairs has to be changed here as well.
// Without a character the result is an empty string, which parseColourCode rejects.
std::string GameManager::colourCodeBeingColoured() {
    const int chr = currentCharacter();
    const int cat = currentCategory();
    if (chr != 1 && chr != 2) return {};
    const bool female = chr == 1;
    // Follows ColorChangeHairs' routing, so what the picker opens at is what a colour replaces.
    ItemArray* items = (!female && cat == 14) ? &GlovesChar2 : itemArray(chr, cat);
    const int len = items ? length(*items) : 0;
    switch (cat) {
        case 1:
            return OptionNumPentC;
        case 2:
            return OptionNumShirtC;
        case 3:
            return kit::inRange(kit::Range::BodyColour, chr, cat, OptionNum, len) ? BaseColor
                                                                                  : OptionNumShoesC;
        case 4:
            return OptionNumHairsC;
        case 5:
            return OptionNumEyesC;
        case 6:
            return BackGroundColor;
        case 10:
            return OptionNumGlassesC;
        case 11:
            return OptionNumScarfC;
        case 12:
            return OptionNumWingsC;
        case 13:
            return OptionNumAccessC;
        case 14:
            return OptionNumGlovesC;
        case 16:
            return female ? OptionNumFullClothC : BaseColor;
        default:
            return BaseColor;
    }
}

// Works as a toggle on valuePicker: 0 opens the picker and raises it to 1, and the next call
// closes it and sets 0. Opening hides the character's item panel and the main buttons; closing
// brings them back.
void GameManager::showColorPicker() {
    tb::Runtime& rt = runtime();
    sound("ButtonClickPlay");
    tb::Log::infof("valuePicker={}", valuePicker);
    CanvasController* cc = canvasController();
    const int chr = currentCharacter();
    const int cat = currentCategory();
    tb::GameObject* panel = cc ? at(cc->CharItems, chr - 1) : nullptr;
    auto* image = pickerButon ? pickerButon->getComponent<tb::UiImage>() : nullptr;

    if (valuePicker <= 0) {
        show(panel, false);
        if (image && cc)
            if (auto* button = at(cc->UIButtons, cat))
                if (auto* src = button->getComponent<tb::UiImage>()) image->setSprite(src->sprite());
        show(picker.get(), true);
        show(MainButtons.get(), false);
        if (pickerButon) pickerButon->setLocalScale({0.6f, 0.6f, 0.6f});
        valuePicker += 1;
        // Indexed by category, with null for eyebrows, mouth and nose. Fifteen entries end at
        // gloves (14), so stickers and full-length clothes fail the size test below, and the -1 of
        // a missing controller fails the lower bound.
        static const std::array<const char*, 15> kEvents = {"ColorPicker_SelectedBody",
                                                            "ColorPicker_SelectedBottoms",
                                                            "ColorPicker_SelectedShirt",
                                                            "ColorPicker_SelectedShoes",
                                                            "ColorPicker_SelectedHairs",
                                                            "ColorPicker_SelectedEyes",
                                                            "ColorPicker_SelectedBackground",
                                                            nullptr,
                                                            nullptr,
                                                            nullptr,
                                                            "ColorPicker_SelectedGlasses",
                                                            "ColorPicker_SelectedScarf",
                                                            "ColorPicker_SelectedWings",
                                                            "ColorPicker_SelectedAccessaries",
                                                            "ColorPicker_SelectedGloves"};
        if (cat >= 0 && cat < static_cast<int>(kEvents.size()) && kEvents[static_cast<std::size_t>(cat)])
            editor::logEvent(rt, kEvents[static_cast<std::size_t>(cat)]);
    } else {
        show(panel, true);
        if (image) image->setSprite(colorpicker);
        show(picker.get(), false);
        show(MainButtons.get(), true);
        if (pickerButon) pickerButon->setLocalScale({0.5f, 0.5f, 0.5f});
        valuePicker = 0;
    }
}

// ---- helpers

void GameManager::setColourControls(bool shown) {
    for (const auto& c : colorPalet) show(c.get(), shown);
}

bool GameManager::isPhone() {
    // The display question is a callable that may not be set, so it is tested before the call; an
    // answer of 1 means a phone.
    if (_ResourceManager && _ResourceManager->_ResolutionChecking)
        return _ResourceManager->_ResolutionChecking() == 1;
    tb::Log::info("no display profile to ask: using the phone layout");
    return true;
}

void GameManager::sound(std::string_view op) {
    editor::playSound(runtime(), sc, op);
}

CanvasController* GameManager::canvasController() {
    // Searches again whenever the handle is empty, such as before start has run or after the
    // object has gone. The result can still be null if the tagged object lacks the component.
    if (!CanvasControler) CanvasControler = runtime().findWithTag("CanvasController");
    return CanvasControler ? CanvasControler->getComponent<CanvasController>() : nullptr;
}

int GameManager::currentCharacter() {
    auto* cc = canvasController();
    return cc ? cc->character : 0;
}

int GameManager::currentCategory() {
    auto* cc = canvasController();
    // -1 rather than 0, because 0 is the body category.
    return cc ? cc->SelectButon : -1;
}

ItemArray* GameManager::itemArray(int character, int category) {
    // Checked before the character, since both share the backgrounds; it answers even for
    // character 0. Elsewhere an unknown character or category gives null.
    if (category == 6) return &BGs;
    if (character == 1) {
        switch (category) {
            case 0:
                return &BodyChar1;
            case 1:
                return &PentsChar1;
            case 2:
                return &ShirtsChar1;
            case 3:
                return &ShoesChar1;
            case 4:
                return &HairsChar1;
            case 5:
                return &EyesChar1;
            case 7:
                return &EyesBrowsChar1;
            case 8:
                return &MouthChar1;
            case 9:
                return &NoseChar1;
            case 10:
                return &GlassesChar1;
            case 11:
                return &ScarfChar1;
            case 12:
                return &WingsChar1;
            case 13:
                return &AccessChar1;
            case 14:
                return &GlovesChar1;
            case 15:
                return &StickerChar1;
            case 16:
                return &FullCloths1;
            default:
                return nullptr;
        }
    }
    if (character == 2) {
        switch (category) {
            case 0:
                return &BodyChar2;
            case 1:
                return &PentsChar2;
            case 2:
                return &ShirtsChar2;
            case 3:
                return &ShoesChar2;
            case 4:
                return &HairsChar2;
            case 5:
                return &EyesChar2;
            case 7:
                return &EyesBrowsChar2;
            case 8:
                return &MouthChar2;
            case 9:
                return &NoseChar2;
            case 10:
                return &GlassesChar2;
            case 11:
                return &ScarfChar2;
            case 12:
                return &WingsChar2;
            case 13:
                return &AccessChar2;
            default:
                return nullptr;  // gloves are never selected for him
        }
    }
    return nullptr;
}

ItemArray* GameManager::itemArray(std::string_view name) {
    if (name.empty()) return nullptr;
    if (name == "BGs") return &BGs;
    // Needed before the loop: a match there would end in itemArray(2, 14), which is null.
    if (name == "GlovesChar2") return &GlovesChar2;
    for (int chr : {1, 2})
        for (int cat = 0; cat < kit::kCategoryCount; ++cat)
            if (kit::arrayName(chr, cat) == name) return itemArray(chr, cat);
    return nullptr;
}

// -1 stands for nothing worn, a category out of range and stickers alike. EditHistory::apply
// changes OptionNum only when this is 0 or more.
int GameManager::wornOption(int category) const {
    if (category < 0 || category >= kit::kCategoryCount) return -1;
    const CategoryFields& fields = fieldsOf(category);
    return fields.option ? this->*fields.option : -1;
}

// Gives the recorded fields and, under "shown", which scene objects are switched on, so a reader
// can compare the two. The keys are separate strings that repeat the member names, so renaming a
// member does not change what a reader looks up.
nlohmann::json GameManager::stateJson() {
    nlohmann::json j;
    j["OptionNum"] = OptionNum;
    const std::pair<const char*, int*> options[] = {
        {"OptionNumBody", &OptionNumBody},       {"OptionNumPent", &OptionNumPent},
        {"OptionNumShirt", &OptionNumShirt},     {"OptionNumShoes", &OptionNumShoes},
        {"OptionNumHairs", &OptionNumHairs},     {"OptionNumEyes", &OptionNumEyes},
        {"OptionNumBack", &OptionNumBack},       {"OptionNumBrows", &OptionNumBrows},
        {"OptionNumMouth", &OptionNumMouth},     {"OptionNumNose", &OptionNumNose},
        {"OptionNumGlasses", &OptionNumGlasses}, {"OptionNumScarf", &OptionNumScarf},
        {"OptionNumWings", &OptionNumWings},     {"OptionNumAccess", &OptionNumAccess},
        {"OptionNumGloves", &OptionNumGloves},   {"OptionNumFullCloth", &OptionNumFullCloth}};
    for (const auto& [k, v] : options) j[k] = *v;
    const std::pair<const char*, std::string*> codes[] = {{"OptionNumPentC", &OptionNumPentC},
                                                          {"OptionNumShirtC", &OptionNumShirtC},
                                                          {"OptionNumShoesC", &OptionNumShoesC},
                                                          {"OptionNumHairsC", &OptionNumHairsC},
                                                          {"OptionNumEyesC", &OptionNumEyesC},
                                                          {"OptionNumGlassesC", &OptionNumGlassesC},
                                                          {"OptionNumScarfC", &OptionNumScarfC},
                                                          {"OptionNumWingsC", &OptionNumWingsC},
                                                          {"OptionNumAccessC", &OptionNumAccessC},
                                                          {"OptionNumGlovesC", &OptionNumGlovesC},
                                                          {"OptionNumFullClothC", &OptionNumFullClothC},
                                                          {"BackGroundColor", &BackGroundColor},
                                                          {"BaseColor", &BaseColor}};
    for (const auto& [k, v] : codes) j[k] = *v;
    j["SelectButon"] = currentCategory();
    j["character"] = currentCharacter();
    j["Is_in_EditMode"] = CanvasControllerShared::Is_in_EditMode;
    j["AdTimeStamp"] = CanvasControllerShared::AdTimeStamp;
    j["trackAd"] = CanvasControllerShared::trackAd;
    j["trackAdTop"] = trackAdTop;
    j["checker"] = ScreenShotTakeShared::checker;
    j["valuePicker"] = valuePicker;
    j["mainReLoad"] = mainReLoad;

    nlohmann::json shown = nlohmann::json::object();
    auto add = [&](std::string_view name, const ItemArray& a) {
        nlohmann::json list = nlohmann::json::array();
        // activeSelf looks at the item's own switch, so an item under a hidden parent is still
        // listed. With three items and only the last on, the list is [2].
        for (int i = 0; i < length(a); ++i)
            if (auto* o = at(a, i); o && o->activeSelf()) list.push_back(i);
        shown[std::string(name)] = std::move(list);
    };
    for (int chr : {1, 2})
        for (int cat = 0; cat < kit::kCategoryCount; ++cat) {
            // BGs belongs to both characters and is added once after the loop, as is GlovesChar2,
            // which the number lookup cannot give.
            if (cat == kit::Background) continue;
            if (ItemArray* a = itemArray(chr, cat)) add(kit::arrayName(chr, cat), *a);
        }
    add("GlovesChar2", GlovesChar2);
    add("BGs", BGs);
    j["shown"] = std::move(shown);
    return j;
}

void GameManager::Share() {
    editor::callByType<editor::Sharing>(runtime(), "ShareCharacter");
}

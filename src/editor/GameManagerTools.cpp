// Undo, redo, randomise and the category locks. Everything here changes the characters through
// the operations a tap uses (Replacement, the removals, ColorChangeHairs, BAseColorChange), so
// the lock markers, the interstitial counters, the events and the unsaved-changes flag see the
// same calls they would from a player's fingers.
#include <algorithm>
#include <cmath>

#include "editor/CanvasController.h"
#include "editor/GameManager.h"
#include "kit/Catalogue.h"
#include "platform/core/Log.h"

namespace {

using Dice = std::mt19937;

float uniform(Dice& dice, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(dice);
}

// Gives an index from 0 to count - 1. A count of zero or less gives 0 without a draw, since the
// distribution needs its upper bound to be no lower than its lower one; callers must rule out an
// empty list before using the result as an index.
int pick(Dice& dice, int count) {
    return count <= 0 ? 0 : std::uniform_int_distribution<int>(0, count - 1)(dice);
}

// A p of 0.3 comes true about three times in ten, and a p of 0 does not come true.
bool chance(Dice& dice, float p) {
    return uniform(dice, 0, 1) < p;
}

// Hue in degrees, saturation and lightness 0..1.
tb::Color hsl(float h, float s, float l) {
    // Adding 360 between the two remainders brings negative hues into range: -30 becomes 330, and
    // 480 becomes 120.
    h = std::fmod(std::fmod(h, 360.0f) + 360.0f, 360.0f);
    // c is the spread between the strongest and weakest channel, x the middle channel's share, and
    // m lifts all three to the wanted lightness. Hue 120 with s 1 and l 0.5 gives c 1, x 0 and m
    // 0, which is pure green.
    const float c = (1 - std::fabs(2 * l - 1)) * s;
    const float x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1));
    const float m = l - c / 2;
    float r = 0, g = 0, b = 0;
    if (h < 60)
        r = c, g = x;
    else if (h < 120)
        r = x, g = c;
    else if (h < 180)
        g = c, b = x;
    else if (h < 240)
        g = x, b = c;
    else if (h < 300)
        r = x, b = c;
    else
        r = c, b = x;
    return tb::Color{r + m, g + m, b + m, 1};
}

// One colour scheme for a whole outfit: hues from a classic harmony (analogous, complementary,
// triadic or split complementary) and roles of set lightness, so garments never fight.
struct Palette {
    tb::Color main, dark, deep, accent, accentSoft, light, pale;
};

// One base hue and one scheme are drawn, then each role draws its own saturation and lightness
// within narrow bounds. The draws share the dice with Randomise, so adding one here shifts every
// later draw for a given seed.
Palette makePalette(Dice& dice) {
    const float h = uniform(dice, 0, 360);
    // Offsets in degrees from the base hue, one row per scheme. With base 300 and the second row,
    // main stays at 300, dark lands on 480, which hsl wraps to 120, and accent on 320.
    static const float kSchemes[4][3] = {{0, 30, -30}, {0, 180, 20}, {0, 120, 240}, {0, 150, 210}};
    const float* off = kSchemes[pick(dice, 4)];
    Palette p;
    p.main = hsl(h + off[0], uniform(dice, 0.55f, 0.8f), uniform(dice, 0.5f, 0.62f));
    p.dark = hsl(h + off[1], uniform(dice, 0.35f, 0.6f), uniform(dice, 0.26f, 0.38f));
    p.deep = hsl(h + off[0], uniform(dice, 0.2f, 0.45f), uniform(dice, 0.2f, 0.3f));
    p.accent = hsl(h + off[2], uniform(dice, 0.6f, 0.85f), uniform(dice, 0.52f, 0.64f));
    p.accentSoft = hsl(h + off[1], uniform(dice, 0.5f, 0.75f), uniform(dice, 0.62f, 0.72f));
    p.light = hsl(h + off[2], uniform(dice, 0.5f, 0.7f), uniform(dice, 0.78f, 0.86f));
    // Half the second offset puts the palest colour between the main and dark hues: an offset of
    // 180 gives 90, and 30 gives 15.
    p.pale = hsl(h + off[1] / 2, uniform(dice, 0.35f, 0.55f), uniform(dice, 0.86f, 0.92f));
    return p;
}

// People come in these: skin, hair and eye colours drawn from life, not from the scheme.
const char* const kSkins[] = {"255224196", "250200175", "234186150", "214160120",
                              "180122086", "141085054", "110066042"};
const char* const kHair[] = {"052052052", "090058040", "140090050", "196140072",
                             "230196120", "170070040", "220220210", "030030040"};
const char* const kEyes[] = {"070110160", "090140080", "110080050", "060060070", "032172228", "150110060"};

// The array is taken by reference so that N comes from the table itself; adding an entry needs no
// change to a count.
template <std::size_t N>
std::string fromList(Dice& dice, const char* const (&list)[N]) {
    return list[pick(dice, static_cast<int>(N))];
}

}  // namespace

void GameManager::registerToolOps() {
    ops_.add("Undo", [this] { Undo(); });
    ops_.add("Redo", [this] { Redo(); });
    ops_.add("Randomise", [this] { Randomise(); });
    ops_.addInt("ToggleCategoryLock", [this](int c) { ToggleCategoryLock(c); });
}

// A given seed makes the following draws repeatable; without one the dice start from the system's
// random device.
void GameManager::seedDice(std::optional<std::uint32_t> seed) {
    if (seed) {
        dice_.seed(*seed);
        return;
    }
    std::random_device device;
    dice_.seed(device());
}

// Copies the outfit out of the separate per-category members. A category with no option field is
// stored as -1, the same value as nothing worn, and one with no code field keeps the default code
// of OutfitFields.
OutfitFields GameManager::outfitFields() {
    OutfitFields f;
    for (int c = 0; c < kit::kCategoryCount; ++c) {
        const auto i = static_cast<std::size_t>(c);
        f.options[i] = optionField(c) ? *optionField(c) : -1;
        if (std::string* code = codeField(c)) f.codes[i] = *code;
    }
    f.background = BackGroundColor;
    f.base = BaseColor;
    f.optionNum = OptionNum;
    return f;
}

// The counterpart of outfitFields, and it writes the members only. Nothing is put on, removed or
// recoloured here; replayOutfit is the route that does that.
void GameManager::setOutfitFields(const OutfitFields& f) {
    for (int c = 0; c < kit::kCategoryCount; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (int* option = optionField(c)) *option = f.options[i];
        if (std::string* code = codeField(c)) *code = f.codes[i];
    }
    BackGroundColor = f.background;
    BaseColor = f.base;
    OptionNum = f.optionNum;
}

// An item counts as locked only while its marker in the scene is active, so one that the catalogue
// marks as locked becomes free when its marker is turned off. With no marker to look at, the
// answer is unlocked.
bool GameManager::itemLockedNow(int character, int category, int option) {
    const kit::Item* item = kit::findItem(character, category, option);
    if (!item || !item->locked()) return false;
    CanvasController* cc = canvasController();
    auto* markers = cc ? cc->lockArray(category) : nullptr;
    if (!markers || item->lockIndex >= static_cast<int>(markers->size())) return false;
    tb::GameObject* marker = (*markers)[static_cast<std::size_t>(item->lockIndex)].get();
    return marker && marker->activeSelf();
}

// This is the player's choice to keep a category through Randomise, separate from the item locks
// above. A number outside the categories counts as not kept.
bool GameManager::categoryLocked(int category) const {
    return category >= 0 && category < kit::kCategoryCount &&
           categoryLocks_[static_cast<std::size_t>(category)];
}

void GameManager::ToggleCategoryLock(int category) {
    if (category < 0 || category >= kit::kCategoryCount) {
        tb::Log::errorf("ToggleCategoryLock: no category {}", category);
        return;
    }
    sound("ButtonClickPlay2");
    bool& locked = categoryLocks_[static_cast<std::size_t>(category)];
    locked = !locked;
    tb::Log::infof("category {} {} for randomise", kit::categoryName(category), locked ? "kept" : "free");
}

// The bar and the picker are refreshed even when there was nothing to undo.
void GameManager::Undo() {
    sound("ButtonClickPlay");
    if (!history_->undo()) tb::Log::info("nothing to undo");
    markWornOnShownBar();
    pickerFollows();
}

void GameManager::Redo() {
    sound("ButtonClickPlay");
    if (!history_->redo()) tb::Log::info("nothing to redo");
    markWornOnShownBar();
    pickerFollows();
}

void GameManager::pickerFollows() {
    // An open picker would otherwise keep showing the colour the step took away.
    if (tb::GameObject* p = picker.get(); p && p->activeInHierarchy())
        runtime().broadcastMessage(*p, "FollowEditorColour");
}

void GameManager::markWornOnShownBar() {
    CanvasController* cc = canvasController();
    if (!cc || (cc->character != kit::kFemale && cc->character != kit::kMale)) return;
    auto& bars = cc->character == kit::kMale ? cc->ShowBar1 : cc->ShowBar;
    // A negative selection turns into a huge unsigned number here, so the size check below rejects
    // it too.
    const auto i = static_cast<std::size_t>(cc->SelectButon);
    if (i < bars.size() && bars[i] && bars[i]->activeSelf()) cc->markWorn(*bars[i], cc->SelectButon);
}

// Moves the character from what is worn to the target by doing only the steps that differ: items
// first, then their colours, then the background and base colours. Replacement and
// ColorChangeHairs take their category and option from SelectButon and OptionNum, so both are set
// before each call and the shown category is restored at the end.
void GameManager::replayOutfit(const OutfitFields& target) {
    CanvasController* cc = canvasController();
    if (!cc) return;
    const int chr = currentCharacter();
    const int shownCategory = cc->SelectButon;
    const OutfitFields now = outfitFields();
    // Garments before what goes over them, the hair before the hood that takes it off.
    static const int kOrder[] = {kit::FullLength,  kit::Bottoms, kit::Tops,       kit::Shoes,
                                 kit::Hair,        kit::Scarf,   kit::Eyes,       kit::Eyebrows,
                                 kit::Mouth,       kit::Nose,    kit::Glasses,    kit::Wings,
                                 kit::Accessories, kit::Gloves,  kit::Background, kit::Body};
    // Compared before anything changes, so a step that only alters colours leaves an open picker
    // open, and Undo and Redo can then have it follow the new colour.
    bool itemsDiffer = false;
    for (int c : kOrder)
        itemsDiffer |=
            now.options[static_cast<std::size_t>(c)] != target.options[static_cast<std::size_t>(c)];
    // Putting items on closes the picker, as a tap on the item bar would find it closed.
    if (itemsDiffer && valuePicker >= 1) showColorPicker();
    for (int c : kOrder) {
        int* field = optionField(c);
        const int want = target.options[static_cast<std::size_t>(c)];
        // The live field is read, not the copy in now, because an earlier step in this loop can
        // have changed this category.
        if (!field || *field == want) continue;
        if (want < 0) {
            removeCategory(c);
            continue;
        }
        cc->SelectButon = c;
        OptionNum = want;
        Replacement();
    }
    // Colours wait for a second pass because they go onto the item being worn. A category with
    // nothing on is skipped, even if its stored code differs.
    for (int c : kOrder) {
        std::string* code = codeField(c);
        const std::string& want = target.codes[static_cast<std::size_t>(c)];
        if (!code || *code == want || *optionField(c) < 0) continue;
        cc->SelectButon = c;
        OptionNum = *optionField(c);
        ColorChangeHairs(want);
    }
    // The background colour is kept apart from the per-category codes, so it needs its own step,
    // and only when a background is on.
    if (BackGroundColor != target.background && OptionNumBack >= 0) {
        cc->SelectButon = kit::Background;
        OptionNum = OptionNumBack;
        ColorChangeHairs(target.background);
    }
    if (BaseColor != target.base) BAseColorChange(target.base);
    cc->SelectButon = shownCategory;
    // The colour controls follow what is worn in the category on screen.
    ItemArray* items = itemArray(chr, shownCategory);
    const int worn = wornOption(shownCategory);
    setColourControls(shownCategory == kit::Body ||
                      (items && worn >= 0 &&
                       kit::inRange(kit::Range::ColourControls, chr, shownCategory, worn,
                                    static_cast<int>(items->size()))));
}

// Gathers the options that may be worn, draws one evenly and puts it on as a tap would. The
// category is added to worn only when that happens, which is how Randomise knows what to colour
// afterwards.
void GameManager::randomiseCategory(int chr, int category, std::vector<int>& worn) {
    ItemArray* items = itemArray(chr, category);
    if (!items) return;
    // The shorter of the scene's list and the catalogue wins, so an option is known to both.
    int len = std::min(static_cast<int>(items->size()), kit::itemCount(chr, category));
    // Backgrounds from the plain ones on come in a tablet and a phone variant, offered once.
    if (category == kit::Background && len > kit::kPlainBackgrounds)
        len = kit::kPlainBackgrounds + (len - kit::kPlainBackgrounds) / 2;
    std::vector<int> free;
    for (int o = 0; o < len; ++o) {
        if (itemLockedNow(chr, category, o)) continue;
        // Long tops hide every bottom: not over bottoms that are kept.
        if (category == kit::Tops && categoryLocked(kit::Bottoms) && OptionNumPent >= 0 &&
            kit::inRange(kit::Range::CoversBottoms, chr, category, o, len))
            continue;
        // The hood takes the hair off: not over hair that is kept.
        if (category == kit::Scarf && o == kit::hoodScarf(chr) && categoryLocked(kit::Hair) &&
            OptionNumHairs >= 0)
            continue;
        free.push_back(o);
    }
    // When every option is barred, the category keeps what it has on.
    if (free.empty()) return;
    CanvasController* cc = canvasController();
    if (!cc) return;
    cc->SelectButon = category;
    OptionNum = free[static_cast<std::size_t>(pick(dice_, static_cast<int>(free.size())))];
    Replacement();
    worn.push_back(category);
}

// Works in a fixed order: garments, shoes, hair, scarf, face and background, the optional extras,
// then colours and skin. Items must be settled before colours, since the colour pass looks at what
// is finally worn. Kept categories are passed over throughout.
void GameManager::Randomise() {
    CanvasController* cc = canvasController();
    const int chr = currentCharacter();
    if (!cc || (chr != kit::kFemale && chr != kit::kMale) || !CanvasControllerShared::Is_in_EditMode) {
        tb::Log::info("Randomise: no character is being edited");
        return;
    }
    sound("ButtonClickPlay");
    if (valuePicker >= 1) showColorPicker();
    // This object lives until the method returns, so it spans all the item and colour changes
    // below.
    EditHistory::Change change(*history_, EditHistory::Kind::Randomise);
    const int shownCategory = cc->SelectButon;
    // The last test relies on the numeric order of the categories: a new one numbered up to Wings
    // would also be offered to the male character.
    auto open = [&](int c) {
        if (categoryLocked(c)) return false;
        if (c == kit::Stickers) return false;
        return chr == kit::kFemale || c <= kit::Wings;  // the categories his bar offers
    };
    auto takeOff = [&](int c) {
        if (int* f = optionField(c); f && *f >= 0) removeCategory(c);
    };
    std::vector<int> worn;
    // An open category ends up either with a new item or bare: at 0.35 it is filled about 35 times
    // in 100 and otherwise emptied, even if something was on before. A kept one is not touched.
    auto maybe = [&](int c, float p) {
        if (!open(c)) return;
        if (chance(dice_, p))
            randomiseCategory(chr, c, worn);
        else
            takeOff(c);
    };

    // Garments: a full-length piece, or bottoms and a top; never over a kept category.
    const bool longTopKept = categoryLocked(kit::Tops) && OptionNumShirt >= 0 &&
                             kit::inRange(kit::Range::CoversBottoms, chr, kit::Tops, OptionNumShirt,
                                          static_cast<int>(ShirtsChar1.size()));
    const bool fullKept = chr == kit::kFemale && categoryLocked(kit::FullLength) && OptionNumFullCloth >= 0;
    // A kept category stands in the way only when something is worn in it. Bottoms kept while bare
    // still allow a full-length piece, and since they are passed over they stay bare.
    const bool fullAllowed = chr == kit::kFemale && open(kit::FullLength) &&
                             ((!categoryLocked(kit::Bottoms) || OptionNumPent < 0) &&
                              (!categoryLocked(kit::Tops) || OptionNumShirt < 0));
    if (fullAllowed && chance(dice_, 0.3f)) {
        randomiseCategory(chr, kit::FullLength, worn);
    } else if (!fullKept) {
        if (chr == kit::kFemale && open(kit::FullLength)) takeOff(kit::FullLength);
        if (open(kit::Bottoms) && !longTopKept) randomiseCategory(chr, kit::Bottoms, worn);
        if (open(kit::Tops)) randomiseCategory(chr, kit::Tops, worn);
    }
    if (open(kit::Shoes)) randomiseCategory(chr, kit::Shoes, worn);
    // Hair first: a hood chosen afterwards takes it off, as a tap would.
    const bool hoodKept =
        categoryLocked(kit::Scarf) && OptionNumScarf >= 0 && OptionNumScarf == kit::hoodScarf(chr);
    if (open(kit::Hair) && !hoodKept) randomiseCategory(chr, kit::Hair, worn);
    maybe(kit::Scarf, 0.35f);
    for (int c : {kit::Eyes, kit::Eyebrows, kit::Mouth, kit::Nose, kit::Background})
        if (open(c)) randomiseCategory(chr, c, worn);
    maybe(kit::Body, 0.3f);
    maybe(kit::Glasses, 0.35f);
    maybe(kit::Wings, 0.2f);
    maybe(kit::Accessories, 0.4f);
    maybe(kit::Gloves, 0.25f);

    // Colours from one scheme, each category in its role.
    const Palette p = makePalette(dice_);
    // Hair takes a natural colour three times in four and the accent otherwise, and eyes use their
    // own list. The default serves the face parts, glasses and accessories.
    auto codeFor = [&](int c) -> std::string {
        switch (c) {
            case kit::Hair:
                return chance(dice_, 0.75f) ? fromList(dice_, kHair) : colourCode(p.accent);
            case kit::Eyes:
                return fromList(dice_, kEyes);
            case kit::Bottoms:
                return colourCode(p.dark);
            case kit::Tops:
            case kit::FullLength:
                return colourCode(p.main);
            case kit::Shoes:
                return colourCode(p.deep);
            case kit::Scarf:
            case kit::Gloves:
                return colourCode(p.accent);
            case kit::Wings:
                return colourCode(p.light);
            case kit::Background:
                return colourCode(p.pale);
            default:
                return colourCode(p.accentSoft);
        }
    };
    // Only categories given a new item in this run are listed, so kept items keep their colours.
    // Body is passed over because the skin is set separately below.
    for (int c : worn) {
        if (c == kit::Body) continue;
        // Read again rather than remembered from the draw: a hood chosen after the hair leaves
        // Hair in the list with nothing worn.
        const int option = wornOption(c);
        const kit::Item* item = kit::findItem(chr, c, option);
        ItemArray* items = itemArray(chr, c);
        if (!item || !items || !(item->colourable || item->hasChild)) continue;
        if (kit::inRange(kit::Range::BodyColour, chr, c, option, static_cast<int>(items->size()))) continue;
        cc->SelectButon = c;
        OptionNum = option;
        ColorChangeHairs(codeFor(c));
    }
    // Keeping the Body category keeps the skin colour too.
    if (open(kit::Body)) BAseColorChange(fromList(dice_, kSkins));

    cc->SelectButon = shownCategory;
    markWornOnShownBar();
    // The loops above leave OptionNum on the last item they handled; this points it back at the
    // item worn in the category on screen.
    if (const int option = wornOption(shownCategory); option >= 0) OptionNum = option;
    ItemArray* items = itemArray(chr, shownCategory);
    const int option = wornOption(shownCategory);
    setColourControls(shownCategory == kit::Body ||
                      (items && option >= 0 &&
                       kit::inRange(kit::Range::ColourControls, chr, shownCategory, option,
                                    static_cast<int>(items->size()))));
}

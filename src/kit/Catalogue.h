#pragma once
// The wardrobe: every item of every category for both characters. The scenes, the lock
// markers, the daily reward buttons and the generated art are all built from this table,
// so the ranges that the editor treats specially live here and nowhere else.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

inline constexpr int kFemale = 1;
inline constexpr int kMale = 2;
inline constexpr int kCategoryCount = 17;

enum Category : int {
    Body = 0,
    Bottoms = 1,
    Tops = 2,
    Shoes = 3,
    Hair = 4,
    Eyes = 5,
    Background = 6,
    Eyebrows = 7,
    Mouth = 8,
    Nose = 9,
    Glasses = 10,
    Scarf = 11,
    Wings = 12,
    Accessories = 13,
    Gloves = 14,
    Stickers = 15,
    FullLength = 16,
};

struct Item {
    int option = 0;
    // Short name; its dash-separated words also tell the art generator what to draw
    // (first word: the kind of item, the rest: cut, pattern and details).
    std::string name;
    // Drawn light and neutral so a multiplied tint shows the chosen colour; otherwise the
    // art carries its own colours.
    bool colourable = false;
    // A second sprite as first child: two-tone hair, the iris of an eye, the lenses of glasses.
    bool hasChild = false;
    // Position in the category's lock array, -1 when the item is free.
    int lockIndex = -1;
    // Index 0..9 of the daily reward button on this item's thumbnail, -1 for none.
    int reward = -1;
    bool locked() const { return lockIndex >= 0; }
};

enum class Layer { Main, Child, Thumb };

// Items of one category for one character (1 female, 2 male), index = option number.
// Backgrounds are shared, so both characters get the same list. Empty when the
// character has no such category.
const std::vector<Item>& items(int character, int category);
int itemCount(int character, int category);
const Item* findItem(int character, int category, int option);

std::string_view categoryName(int category);              // "body", "bottoms", ... ; "" when out of range
std::string_view categorySlug(int category);              // folder name under art/<character>/
std::string_view arrayName(int character, int category);  // "ShirtsChar1", "BGs"; "" for none
std::string_view characterFolder(int character);          // "female", "male"

// Lock arrays are one per category and hold the markers of both characters: the female
// items first, then the male ones. Empty for categories without locks.
bool isLockable(int category);
std::string_view lockArrayName(int category);     // "HairsLock", ...
std::string_view unlockKey(int category);         // "Hlock", ...
std::string_view unlockPromptName(int category);  // "InAppPanelHair", ...
int lockCount(int category);
// The eleven lockable categories, in the order their unlock counters are read.
const std::array<int, 11>& lockableCategories();
// The categories whose markers come back when the editor re-locks, in that order; markers of
// glasses, accessories and full-length clothes stay as the player left them.
const std::array<int, 8>& relockedCategories();
// The word in the category's advert operations: "Hairs" in showVideoAdHairs; "" for none.
std::string_view videoAdWord(int category);

// ---- What the editor does with an item ------------------------------------------------
// Bounds that count back from an array's end are measured on the array the caller holds, so
// every range test takes the option number and that array's length.
enum class Range {
    ColourControls,  // choosing the item shows the colour controls
    CoversBottoms,   // a long top: choosing it hides every bottom, and it takes no colour
    BodyColour,      // a colour chosen for the item goes to the body instead
    SecondTone,      // the item's first child carries a second tinted sprite
};
bool inRange(Range range, int character, int category, int option, int length);

// Backgrounds below this number are shown at their own index; from it on each has a tablet
// variant at its own index and a phone variant kPhoneBackgroundShift places further on.
inline constexpr int kPlainBackgrounds = 10;
inline constexpr int kPhoneBackgroundShift = 6;

// The scarf worn over the head, -1 for none: it and the hair take each other off.
int hoodScarf(int character);

enum class Whiten { None, Items, SecondTones };
// What choosing an item does before it is worn, besides the ranges above.
struct ChoiceRule {
    std::array<int, 2> takesOff = {-1, -1};  // categories taken off first when worn, -1 for none
    std::string_view event;                  // analytics event, empty for none
    Whiten whiten = Whiten::None;            // tint of every item of the array
    bool resetsCode = false;                 // the category's colour code goes back to white
};
const ChoiceRule& choiceRule(int character, int category);

// What returning home does to a category's items. Hidden items get their second tones
// whitened in either case.
enum class Reset {
    Untouched,      // left as they are
    BodyTone,       // tinted the reset skin tone, left shown
    Hide,           // hidden, tint kept
    HideAndWhiten,  // hidden and whitened
};
Reset resetRule(int character, int category);

// Daily reward: the female buttons belong to `Dailyreward`, the male ones to `Dailyreward1`.
// All ten buttons of one character sit on thumbnails of one category, because a claim
// re-applies every claimed item to the current category.
inline constexpr int kRewardButtons = 10;
int rewardCategory(int character);
std::string rewardButtonName(int character, int rewardIndex);  // also the claim key

struct DefaultStep {
    int category;
    int option;
    std::string colour;  // empty: no colour is applied
};
inline constexpr std::string_view kDefaultBodyColour = "250200175";
const std::vector<DefaultStep>& defaultOutfit(int character);

// Back-to-front drawing order of the categories on the character (the background and
// its colour layer lie behind all of them; tops and bottoms may be swapped at run time).
const std::array<int, kCategoryCount>& layerOrder();

// Relative asset path, e.g. "art/female/tops/14.png", "art/female/hair/30_child.png",
// "art/female/tops/14_thumb.png", "art/backgrounds/12.png". Empty for an unknown item or a
// child layer the item does not have.
std::string artFile(int character, int category, int option, Layer layer);
std::string baseFile(int character);  // "art/female/base.png"
// The same character picture drawn at twice the size ("art2x/female/base.png"), for windows
// that show the character larger than its canvas; empty for anything but a file under "art/".
std::string doubleFile(const std::string& file);

// The whole catalogue as JSON: per character and category the count, the colourable
// items, the first-child items, the locked items with their lock index and the reward items.
std::string catalogueJson();

}  // namespace kit

/*
 * Builds the catalogue of what each character can wear from fixed tables, and answers for it: item
 * lists, art files, locks, rewards, colour rules, default outfits and a JSON dump. buildTable
 * joins the name lists with the rules once, on the first call to table(), and the item lookups
 * read the result. An item's option is its position in its name list, and ranges, defaults,
 * rewards, locks and art files all go by that number. Inserting, removing or moving a name
 * therefore renumbers what follows it, and the rules and pictures have to move along.
 */
#include "kit/Catalogue.h"

#include <cstdio>
#include <initializer_list>
#include <limits>

namespace kit {
namespace {

using Names = std::initializer_list<const char*>;

// ---- Female wardrobe -------------------------------------------------------------------
// Words after the kind name the cut and pattern; a colour word marks art with its own colours.

const Names kFemaleBody = {
    "blush-round", "blush-lines", "freckles-light",   "freckles-dense", "mole-cheek",   "heart-cheek",
    "stars-cheek", "tattoo-rose", "tattoo-butterfly", "glitter-cheek",  "bandage-knee", "whiskers-cheek",
};

// 0..26 take colour; 27..31 carry their own colours.
const Names kFemaleBottoms = {
    "skirt-mini-aline",     "skirt-mini-pleat",          "skirt-knee-aline",     "skirt-knee-pencil",
    "skirt-midi-flare",     "skirt-long-flare",          "skirt-mini-tutu",      "skirt-knee-tier",
    "skirt-mini-dots",      "skirt-knee-stripes",        "skirt-midi-buttons",   "shorts-short-plain",
    "shorts-short-cuffs",   "shorts-long-plain",         "shorts-short-dots",    "pants-skinny-plain",
    "pants-straight-plain", "pants-flare-plain",         "pants-wide-plain",     "pants-cargo-pockets",
    "pants-jogger-cuffs",   "pants-capri-plain",         "pants-skinny-stripes", "pants-legging-plain",
    "pants-wide-stripes",   "skirt-long-tier",           "shorts-short-hearts",  "pants-straight-denim",
    "skirt-mini-plaid-red", "pants-skinny-ripped-denim", "shorts-short-denim",   "skirt-knee-flowers-pink",
};

// kind-neckline-sleeves-pattern. 38..47 are long tops that cover the bottoms.
const Names kFemaleTops = {
    "tee-crew-short-plain",
    "tee-vneck-short-stripes",
    "tank-scoop-none-plain",
    "crop-crew-short-plain",
    "blouse-collar-puff-plain",
    "sweater-crew-long-ribs",
    "hoodie-hood-long-pocket",
    "shirt-collar-long-buttons",
    "cami-straps-none-lace",
    "tee-crew-short-heart",
    "offshoulder-bardot-puff-plain",
    "sweater-turtle-long-plain",
    "crop-square-puff-dots",
    "peplum-scoop-cap-plain",
    "dress-scoop-puff-bow",
    "tank-halter-none-stripes",
    "jacket-lapel-long-buttons",
    "cardigan-vneck-long-buttons",
    "tee-crew-long-star",
    "blouse-ruffle-bell-plain",
    "sweater-crew-long-hearts",
    "crop-halter-none-plain",
    "dress-vneck-short-plain",
    "tee-scoop-cap-dots",
    "shirt-collar-short-check",
    "hoodie-hood-long-stripes",
    "tank-scoop-none-flowers",
    "blouse-collar-long-bow",
    "cami-straps-none-dots",
    "dress-square-none-stripes",
    "jacket-collar-long-pockets",
    "sweater-turtle-long-stripes",
    "tee-vneck-short-pocket",
    "offshoulder-bardot-long-stripes",
    "crop-crew-long-stars",
    "peplum-square-puff-dots",
    "dress-crew-cap-flowers",
    "vest-vneck-none-buttons",
    "longtop-coat-long-camel",
    "longtop-sweater-long-rose",
    "longtop-tunic-short-teal-flowers",
    "longtop-shirt-short-blue-check",
    "longtop-hoodie-long-lilac",
    "longtop-kimono-bell-red-flowers",
    "longtop-dress-puff-yellow-dots",
    "longtop-cardigan-long-mint-stripes",
    "longtop-parka-long-olive",
    "longtop-dress-none-navy-stars",
};

// 0..32 take colour; 33..35 are bare-foot styles that leave the skin showing.
const Names kFemaleShoes = {
    "sneaker-low-laces",  "flat-ballet-bow",      "heel-pump-plain",         "boot-ankle-plain",
    "boot-knee-plain",    "sandal-strappy",       "mary-strap-plain",        "loafer-plain",
    "sneaker-high-laces", "heel-strap-plain",     "boot-ankle-laces",        "wedge-plain",
    "flat-ballet-dots",   "boot-knee-buttons",    "sneaker-low-stripes",     "sandal-flip",
    "heel-pump-bow",      "boot-mid-fur",         "mary-strap-dots",         "sneaker-slip-plain",
    "boot-rain-plain",    "heel-platform-plain",  "flat-pointed-plain",      "boot-cowboy-stars",
    "sandal-gladiator",   "mary-platform-bow",    "sneaker-high-stars",      "loafer-tassel",
    "boot-knee-laces",    "heel-pump-dots",       "slipper-bunny",           "wedge-strap",
    "boot-ankle-heart",   "barefoot-anklet-gold", "barefoot-toering-silver", "barefoot-henna-brown",
};

// length/updo-texture-fringe[-second tone]. 25..42 have a second sprite; 43..47 own colours.
const Names kFemaleHair = {
    "bob-straight-bangs",
    "long-straight-parted",
    "ponytail-straight-side",
    "pixie-straight-side",
    "long-wavy-bangs",
    "bun-straight-parted",
    "pigtails-straight-bangs",
    "shoulder-wavy-side",
    "braids-straight-parted",
    "puff-curly-none",
    "long-curly-parted",
    "spacebuns-straight-bangs",
    "bob-wavy-side",
    "lowtail-straight-bangs",
    "verylong-straight-bangs",
    "shoulder-straight-parted",
    "lowbun-straight-side",
    "hightails-straight-side",
    "sidebraid-straight-parted",
    "pixie-straight-bangs",
    "long-wavy-side",
    "short-curly-bangs",
    "bob-straight-side",
    "ponytail-straight-bangs",
    "verylong-wavy-parted",
    "long-straight-bangs-tips",
    "bob-straight-parted-streak",
    "ponytail-straight-side-tips",
    "long-wavy-parted-streak",
    "pigtails-straight-side-tips",
    "shoulder-wavy-bangs-streak",
    "bun-straight-bangs-tips",
    "verylong-straight-parted-tips",
    "braids-straight-bangs-tips",
    "puff-curly-none-tips",
    "spacebuns-straight-side-tips",
    "long-curly-bangs-streak",
    "pixie-straight-side-streak",
    "bob-wavy-bangs-tips",
    "lowtail-straight-side-streak",
    "long-wavy-bangs-tips",
    "hightails-straight-bangs-streak",
    "verylong-wavy-side-tips",
    "long-straight-bangs-rainbow",
    "bob-straight-bangs-black",
    "long-wavy-parted-pastel",
    "ponytail-straight-side-blonde",
    "puff-curly-none-purple",
};

// 0..52: shape-lashes-highlight with the iris as a second sprite; 53..62 own colours.
const char* const kEyeShapes[] = {"round", "almond", "cat", "wide", "big", "soft"};
// The lashes change after each run of six shapes and start over after 24 options: 0..5 are "full",
// 6..11 "light", 12..17 "flick", 18..23 "none", and 24..29 "full" again.
const char* const kEyeLashes[] = {"full", "light", "flick", "none"};
// One shine for each block of 24 options. Shapes, lashes and shines give 6 * 4 * 3 = 72
// combinations; femaleEyes uses the first 53, so "star" appears only on 48..52 and no generated
// name repeats.
const char* const kEyeShine[] = {"dot", "double", "star"};
const Names kFemaleEyesOwn = {
    "eye-closed-happy",   "eye-wink-lash", "eye-heart-pink", "eye-star-gold",  "eye-closed-lash",
    "eye-sparkle-violet", "eye-cat-green", "eye-teary-blue", "eye-doll-brown", "eye-sleepy-grey",
};

// No range row mentions eyebrows, so they are neither colourable nor split into two sprites.
// Option 4 is the one locked here and takes lock index 0.
const Names kFemaleBrows = {
    "brow-arch",  "brow-straight", "brow-thin",    "brow-soft",
    "brow-thick", "brow-angled",   "brow-worried", "brow-raised",
};

// Options 4, 9 and 14 are locked with indices 0..2. The last one, 18, belongs to her default
// outfit, so a mouth added at the end leaves that reference intact while one added earlier does
// not.
const Names kFemaleMouths = {
    "mouth-smile",      "mouth-grin",   "mouth-open", "mouth-lips-red",  "mouth-pout",
    "mouth-smirk",      "mouth-tongue", "mouth-oh",   "mouth-cat",       "mouth-kiss",
    "mouth-lips-gloss", "mouth-laugh",  "mouth-flat", "mouth-surprise",  "mouth-teeth",
    "mouth-lips-coral", "mouth-bite",   "mouth-wide", "mouth-lips-pink",
};

// Option 14 would be locked by its number but is part of her default outfit, which leaves 4 and 9
// as the locked ones.
const Names kFemaleNoses = {
    "nose-dot",   "nose-button", "nose-line", "nose-curve",    "nose-round",
    "nose-point", "nose-ell",    "nose-tiny", "nose-blush",    "nose-freckle",
    "nose-wide",  "nose-snub",   "nose-hook", "nose-nostrils", "nose-soft",
};

// 0..19: the frame takes colour; 20..28 own-coloured frames whose lenses take colour.
const Names kFemaleGlasses = {
    "glasses-round-thin",   "glasses-square-thick", "glasses-cateye",
    "glasses-aviator",      "glasses-heart",        "glasses-star",
    "glasses-oval",         "glasses-rect-thin",    "glasses-halfrim",
    "glasses-oversized",    "glasses-tiny",         "glasses-hexagon",
    "glasses-butterfly",    "glasses-cateye-gems",  "glasses-round-thick",
    "glasses-square-thin",  "glasses-visor",        "glasses-heart-thin",
    "glasses-goggles",      "glasses-oval-chain",   "sunnies-aviator-gold",
    "sunnies-round-black",  "sunnies-cateye-white", "sunnies-heart-red",
    "sunnies-star-gold",    "sunnies-square-black", "sunnies-oversized-tortoise",
    "sunnies-visor-silver", "sunnies-round-rose",
};

// Item 3 is the hood that covers the hair.
const Names kFemaleScarves = {
    "scarf-knit-wrap", "scarf-loop", "scarf-bandana",  "scarf-hood", "scarf-bow",  "scarf-shawl",
    "scarf-stripes",   "scarf-boa",  "scarf-kerchief", "scarf-tie",  "scarf-cowl", "scarf-dots",
};

// The colour range for wings has no bounds, so a pair added here is colourable at once and its art
// must be light and neutral.
const Names kFemaleWings = {
    "wings-angel", "wings-butterfly", "wings-fairy",  "wings-bat", "wings-heart",   "wings-feather",
    "wings-petal", "wings-moth",      "wings-dragon", "wings-bee", "wings-swallow", "wings-cloud",
};

// Unlike his accessories these have no colour range, so each picture keeps the colours it is drawn
// in.
const Names kFemaleAccessories = {
    "acc-pearls-white",  "acc-locket-gold",  "acc-hoops-gold",   "acc-studs-star",
    "acc-bow-pink",      "acc-headband-red", "acc-tiara-silver", "acc-flowers-crown",
    "acc-beret-red",     "acc-sunhat-straw", "acc-choker-black", "acc-bracelets-gold",
    "acc-catears-black", "acc-clips-star",   "acc-bag-pink",     "acc-beanie-mint",
};

// Drawn in their own colours: only his gloves have a row in kRanges.
const Names kFemaleGloves = {
    "glove-opera-white",   "glove-mitten-red",  "glove-fingerless-black", "glove-lace-white",
    "glove-short-pink",    "glove-winter-blue", "glove-bangles-gold",     "glove-ruffle-lilac",
    "glove-leather-brown", "glove-paw-orange",
};

// Stickers exist in her lists only; his entry in buildTable is null, so items(kMale, Stickers) is
// empty.
const Names kFemaleStickers = {
    "sticker-stars", "sticker-hearts",    "sticker-sparkles", "sticker-rainbow",
    "sticker-cloud", "sticker-butterfly", "sticker-flower",   "sticker-moon",
    "sticker-notes", "sticker-bubbles",   "sticker-bolt",     "sticker-cherries",
    "sticker-crown", "sticker-cat",       "sticker-balloon",  "sticker-sun",
};

// Garments from neck to ankle with their own colours; 14..23 carry the daily rewards.
const Names kFemaleFull = {
    "full-gown-rose",       "full-jumpsuit-navy", "full-overalls-denim", "full-sailor-white",
    "full-pajamas-mint",    "full-maxi-yellow",   "full-school-plaid",   "full-ballerina-lilac",
    "full-raincoat-yellow", "full-kimono-red",    "full-sundress-sky",   "full-witch-purple",
    "full-tracksuit-coral", "full-mermaid-teal",  "full-princess-gold",  "full-bride-white",
    "full-fairy-green",     "full-party-black",   "full-snowcoat-white", "full-cowgirl-tan",
    "full-disco-silver",    "full-boho-peach",    "full-velvet-wine",    "full-candy-pink",
};

// ---- Male wardrobe ---------------------------------------------------------------------

const Names kMaleBody = {
    "beard-full-brown", "beard-goatee-brown", "mustache-curly-brown", "mustache-thin-dark",
    "stubble-dark",     "beard-short-dark",   "sideburns-brown",      "freckles-light",
    "blush-round",      "scar-cheek",         "tattoo-anchor",        "bandage-cheek",
};

// All of these take colour, since his row for bottoms has no bounds. A pair with its own colours,
// like her options 27..31, would first need a bound on that row.
const Names kMaleBottoms = {
    "pants-straight-plain",   "pants-slim-plain",    "shorts-long-plain",    "pants-slim-seams",
    "pants-cargo-pockets",    "pants-jogger-cuffs",  "pants-wide-plain",     "shorts-short-plain",
    "pants-straight-stripes", "shorts-long-pockets", "pants-chino-cuffs",    "pants-capri-plain",
    "shorts-short-stripes",   "pants-slim-ripped",   "pants-jogger-stripes", "shorts-long-check",
    "pants-straight-check",   "pants-wide-pleat",    "shorts-short-cuffs",   "pants-cargo-patches",
};

// 20..29 carry the daily rewards.
const Names kMaleTops = {
    "tee-crew-short-plain",       "tee-crew-short-star",        "tee-vneck-short-stripes",
    "polo-collar-short-plain",    "shirt-collar-long-buttons",  "hoodie-hood-long-pocket",
    "sweater-crew-long-ribs",     "tank-scoop-none-plain",      "shirt-collar-short-check",
    "tee-crew-long-stripes",      "jacket-lapel-long-buttons",  "sweater-turtle-long-plain",
    "hoodie-hood-long-stripes",   "tee-crew-short-bolt",        "cardigan-vneck-long-buttons",
    "vest-vneck-none-buttons",    "tee-raglan-long-plain",      "shirt-collar-short-flowers",
    "polo-collar-short-stripes",  "sweater-crew-long-diamonds", "jacket-collar-long-pockets",
    "jacket-bomber-long-stripes", "jacket-varsity-long-star",   "coat-lapel-long-buttons",
    "hoodie-zip-long-pocket",     "jacket-denim-long-pockets",  "shirt-hawaii-short-flowers",
    "sweater-crew-long-heart",    "vest-puffer-none-plain",     "jacket-rain-long-pocket",
};

// Option 4 is in his default outfit and stays unlocked. Options 9 and 14 are locked and come after
// her seven locked shoes, with indices 7 and 8.
const Names kMaleShoes = {
    "sneaker-low-laces",  "loafer-plain",     "boot-ankle-laces",   "sneaker-low-stripes",
    "sneaker-high-laces", "boot-ankle-plain", "sandal-strappy",     "sneaker-slip-plain",
    "boot-work-laces",    "oxford-plain",     "sneaker-high-stars", "boot-rain-plain",
    "slipper-plain",      "sandal-flip",      "boot-cowboy-stars",  "sneaker-chunky-laces",
};

// 26..29 have a second sprite with its own colours (tips and streaks that stay as drawn).
const Names kMaleHair = {
    "side-straight",       "buzz-straight",        "spiky-straight",      "quiff-straight",
    "crop-curly",          "messy-straight",       "undercut-straight",   "mohawk-straight",
    "afro-curly",          "bowl-straight",        "manbun-straight",     "shaggy-wavy",
    "middle-straight",     "slick-straight",       "fringe-straight",     "wavy-wavy",
    "crew-straight",       "pompadour-straight",   "locs-curly",          "mullet-wavy",
    "curtains-straight",   "twists-curly",         "sidepart-wavy",       "ponytail-straight",
    "flattop-straight",    "faux-straight",        "spiky-straight-tips", "quiff-straight-streak",
    "messy-straight-tips", "side-straight-streak",
};

// The order differs from her shapes, so the same option can mean another shape: option 2 is
// "narrow" here and "cat" for her.
const char* const kMaleEyeShapes[] = {"round", "almond", "narrow", "wide", "soft", "big"};
// The first six eyes get "none" and the next six "light", so the 12 names made by maleEyes use up
// both arrays.
const char* const kMaleEyeLashes[] = {"none", "light"};

// Option 9 is in his default outfit, so only option 4 is locked. It takes index 1, after her
// single locked pair.
const Names kMaleBrows = {
    "brow-thick", "brow-straight", "brow-bushy",  "brow-angled", "brow-thin",
    "brow-arch",  "brow-worried",  "brow-raised", "brow-split",  "brow-soft",
};

// Option 4 is the only locked one and takes index 3, because her mouths use 0..2.
const Names kMaleMouths = {
    "mouth-smile", "mouth-grin", "mouth-open",  "mouth-teeth",
    "mouth-smirk", "mouth-flat", "mouth-laugh", "mouth-tongue",
};

// Option 4 is the only locked one and takes index 2, after her options 4 and 9.
const Names kMaleNoses = {
    "nose-line", "nose-ell", "nose-button", "nose-round", "nose-wide", "nose-point",
};

// The frames all take colour. Options 4 and 9 are locked with indices 5 and 6, behind her five.
const Names kMaleGlasses = {
    "glasses-round-thin", "glasses-square-thick", "glasses-rect-thin",  "glasses-aviator",
    "glasses-halfrim",    "glasses-oversized",    "glasses-tiny",       "glasses-hexagon",
    "glasses-visor",      "glasses-goggles",      "glasses-rect-thick", "glasses-browline",
};

// All of these take colour, and scarves are not among the lockable categories, so they carry no
// lock index.
const Names kMaleScarves = {
    "scarf-knit-wrap", "scarf-stripes", "scarf-bandana", "scarf-tie",
    "scarf-bowtie",    "scarf-loop",    "scarf-hood",    "scarf-cowl",
};

// The names overlap with her wings but the pictures do not: artFile puts the character's folder in
// the path, and the numbers differ as well, "wings-bat" being 1 here and 3 for her.
const Names kMaleWings = {
    "wings-angel",   "wings-bat",   "wings-dragon", "wings-feather",
    "wings-swallow", "wings-fairy", "wings-moth",   "wings-heart",
};

// These take colour while hers do not, so the art must be neutral. Option 4 would fall under the
// lock pattern, but lockRule turns his accessories away first.
const Names kMaleAccessories = {
    "acc-cap",   "acc-beanie", "acc-fedora", "acc-headphones",
    "acc-chain", "acc-watch",  "acc-crown",  "acc-bowler",
};

// Colourable through their own row in kRanges, although his choice rules have no row for gloves.
const Names kMaleGloves = {
    "glove-short",
    "glove-fingerless",
    "glove-winter",
    "glove-leather",
};

// ---- Backgrounds -----------------------------------------------------------------------
// 0..9 plain light overlays over the tinted colour layer; 10..15 patterns laid out for a
// tablet screen and 16..21 the same six for a phone screen.
const Names kBackgrounds = {
    "bg-plain-soft",     "bg-plain-rays",    "bg-plain-dots",   "bg-plain-stripes", "bg-plain-bokeh",
    "bg-plain-stars",    "bg-plain-hearts",  "bg-plain-grid",   "bg-plain-waves",   "bg-plain-stage",
    "bg-tablet-bedroom", "bg-tablet-park",   "bg-tablet-beach", "bg-tablet-night",  "bg-tablet-candy",
    "bg-tablet-runway",  "bg-phone-bedroom", "bg-phone-park",   "bg-phone-beach",   "bg-phone-night",
    "bg-phone-candy",    "bg-phone-runway",
};

// ---- Rules -----------------------------------------------------------------------------

struct CategoryFacts {
    // Written to the JSON as the category's name; it may contain spaces, so it does not serve as a
    // path.
    const char* name;
    // The folder name inside artFile's path. Changing it changes where the pictures are looked
    // for.
    const char* slug;
    // Array names are stored rather than composed, because their spelling follows no pattern that
    // the category name would give.
    const char* femaleArray;
    const char* maleArray;
    // Doubles as the lockable flag: isLockable looks at its first character, so it must never be a
    // null pointer.
    const char* lockArray;
    // Spelled differently from row to row ("Tlock", "EBlock", "N_lock"), so it has to be looked
    // up, not derived.
    const char* unlockKey;
    // The wording can differ from the category's name: glasses use "InAppPanelShades" and
    // accessories "InAppPanelNeckless".
    const char* prompt;
    const char* videoAd;  // showVideoAd<word>, showVideoAd<word>1
};

// Rows are found by category number, so their order must match the category constants, as must
// kFemaleReset, kMaleReset and the pointer arrays in buildTable. A field that does not apply is
// written as an empty string: leaving it out would make it null, and the lookups turn these
// pointers into string views.
const CategoryFacts kFacts[kCategoryCount] = {
    {"body", "body", "BodyChar1", "BodyChar2", "", "", "", ""},
    {"bottoms", "bottoms", "PentsChar1", "PentsChar2", "BottomsLock", "Block", "InAppPanelBottoms",
     "Bottoms"},
    {"tops", "tops", "ShirtsChar1", "ShirtsChar2", "TopsLock", "Tlock", "InAppPanelTops", "Tops"},
    {"shoes", "shoes", "ShoesChar1", "ShoesChar2", "ShoesLock", "Slock", "InAppPanelShoes", "Shoes"},
    {"hair", "hair", "HairsChar1", "HairsChar2", "HairsLock", "Hlock", "InAppPanelHair", "Hairs"},
    {"eyes", "eyes", "EyesChar1", "EyesChar2", "EyesLock", "Elock", "InAppPanelEye", "Eyes"},
    {"background", "backgrounds", "BGs", "BGs", "", "", "", ""},
    {"eyebrows", "eyebrows", "EyesBrowsChar1", "EyesBrowsChar2", "EyeBrowsLock", "EBlock",
     "InAppPanelEyeBrows", "EyeBrows"},
    {"mouth", "mouth", "MouthChar1", "MouthChar2", "MouthLock", "Mlock", "InAppPanelMouth", "Mouth"},
    {"nose", "nose", "NoseChar1", "NoseChar2", "NoseLock", "Nlock", "InAppPanelNose", "Nose"},
    {"glasses", "glasses", "GlassesChar1", "GlassesChar2", "ShadesLock", "SDlock", "InAppPanelShades",
     "Shades"},
    {"scarf", "scarf", "ScarfChar1", "ScarfChar2", "", "", "", ""},
    {"wings", "wings", "WingsChar1", "WingsChar2", "", "", "", ""},
    {"accessories", "accessories", "AccessChar1", "AccessChar2", "NecklessLock", "N_lock",
     "InAppPanelNeckless", "Neckless"},
    {"gloves", "gloves", "GlovesChar1", "GlovesChar2", "", "", "", ""},
    {"stickers", "stickers", "StickerChar1", "", "", "", "", ""},
    {"full-length clothes", "fulllength", "FullCloths1", "", "FullLengthLock", "FL_lock",
     "InAppPanelFullLength", "FullLength"},
};

// The lookups below call this before they index a table, so any int may be passed to them as a
// category.
bool validCategory(int category) {
    return category >= 0 && category < kCategoryCount;
}

// ---- Editor ranges -----------------------------------------------------------------------
// A range holds the options from `first` to `last`; with `belowEnd` > 0 only those below
// length - belowEnd. Several rows for one character and category add up.
constexpr int kLowest = std::numeric_limits<int>::min();
// Together with kLowest this stands for an open end, so a row that gives no bounds holds for the
// whole list, however long it grows.
constexpr int kHighest = std::numeric_limits<int>::max();

// The trailing defaults let a row state only what limits it: {ColourControls, kFemale, Glasses}
// covers all her glasses, while {CoversBottoms, kFemale, Tops, 38, 47} covers exactly ten tops.
struct RangeRow {
    Range range;
    int character;
    int category;
    int first = kLowest;
    // Inclusive, unlike the limit made by belowEnd: last = 26 still holds option 26.
    int last = kHighest;
    // Counts back from the end of the list, for lists whose special items stay at the end. With 63
    // eyes and belowEnd 10 the options below 53 match, and a colourable eye added before the last
    // ten is covered without touching the row.
    int belowEnd = 0;
};

// Some rows count from the start and others from the end, and both kinds can describe one list.
// Her shoes take colour up to the last three, while the bare-foot styles start at a fixed 33. With
// 36 shoes the two meet exactly; a shoe inserted before the bare-foot styles moves the first limit
// to 34, so the 33 has to be raised by hand. The fixed bounds for hair, tops and bottoms need the
// same care.
const RangeRow kRanges[] = {
    // She picks the body colour on the body details; his body details offer none.
    {Range::ColourControls, kFemale, Body},
    {Range::ColourControls, kFemale, Bottoms, kLowest, 26},
    {Range::ColourControls, kFemale, Tops, kLowest, 37},
    {Range::ColourControls, kFemale, Tops, 48},
    {Range::ColourControls, kFemale, Shoes, kLowest, kHighest, 3},
    {Range::ColourControls, kFemale, Hair, kLowest, kHighest, 5},
    {Range::ColourControls, kFemale, Eyes, kLowest, kHighest, 10},
    {Range::ColourControls, kFemale, Background, kLowest, kHighest, 12},
    {Range::ColourControls, kFemale, Glasses},
    {Range::ColourControls, kFemale, Scarf},
    {Range::ColourControls, kFemale, Wings},
    {Range::ColourControls, kMale, Bottoms},
    {Range::ColourControls, kMale, Tops},
    {Range::ColourControls, kMale, Shoes},
    {Range::ColourControls, kMale, Hair},
    {Range::ColourControls, kMale, Eyes},
    {Range::ColourControls, kMale, Background, kLowest, kHighest, 12},
    {Range::ColourControls, kMale, Glasses},
    {Range::ColourControls, kMale, Scarf},
    {Range::ColourControls, kMale, Wings},
    {Range::ColourControls, kMale, Accessories},
    // He never wears gloves, yet the picker colours them, so their art stays neutral.
    {Range::ColourControls, kMale, Gloves},
    {Range::CoversBottoms, kFemale, Tops, 38, 47},
    // The bare-foot styles: what takes colour there is the skin.
    {Range::BodyColour, kFemale, Shoes, 33},
    {Range::SecondTone, kFemale, Hair, 25, 42},
    {Range::SecondTone, kFemale, Eyes, kLowest, kHighest, 10},
    {Range::SecondTone, kFemale, Glasses, 20},
    {Range::SecondTone, kMale, Hair, 26},
    {Range::SecondTone, kMale, Eyes},
    {Range::SecondTone, kMale, Glasses, 20},
};

// Art drawn light and neutral so a multiplied tint shows the chosen colour. The body details
// keep their own colours: the body colour tints the base body.
bool colourRule(int character, int category, int option, int length) {
    // The last test matters where the two ranges overlap. If a 37th shoe were added at the end,
    // option 33 would fall inside the colour range, and only the body colour row would still keep
    // it from being marked colourable.
    return category != Body && inRange(Range::ColourControls, character, category, option, length) &&
           !inRange(Range::BodyColour, character, category, option, length);
}

// An item with a second tone has a second sprite, so this flag decides whether artFile gives a
// "_child" file for it.
bool childRule(int character, int category, int option, int length) {
    return inRange(Range::SecondTone, character, category, option, length);
}

// ---- Choosing and resetting ----------------------------------------------------------------

struct ChoiceRow {
    // Character and category together are the key. choiceRule takes the first row that matches, so
    // a second row for the same pair would have no effect.
    int character;
    int category;
    ChoiceRule rule;
};

// The two numbers in front are categories, with -1 for an unused place. They are kept mutual: her
// bottoms and tops each name FullLength, and FullLength names both of them. A change on one side
// needs the same change on the other. Pairs without a row, such as Body and Background or his
// Mouth, get the default-constructed rule.
const ChoiceRow kChoices[] = {
    {kFemale, Bottoms, {{FullLength, -1}, "Bottom_SelectedFromlist"}},
    {kFemale, Tops, {{FullLength, -1}, "Shirt_SelectedFromlist"}},
    {kFemale, Shoes, {{-1, -1}, "Shoes_SelectedFromlist"}},
    {kFemale, Hair, {{-1, -1}, "Hairs_SelectedFromlist"}},
    {kFemale, Eyes, {{-1, -1}, "Eyes_SelectedFromlist"}},
    {kFemale, Eyebrows, {{-1, -1}, "EyeBrows_SelectedFromlist"}},
    {kFemale, Mouth, {{-1, -1}, "Mouth_SelectedFromlist"}},
    {kFemale, Nose, {{-1, -1}, "Nose_SelectedFromlist", Whiten::Items}},
    {kFemale, Glasses, {{-1, -1}, "", Whiten::Items, true}},
    {kFemale, Scarf, {{-1, -1}, "", Whiten::Items, true}},
    {kFemale, Wings, {{-1, -1}, "", Whiten::Items, true}},
    {kFemale, Accessories, {{-1, -1}, "", Whiten::Items, true}},
    {kFemale, Gloves, {{-1, -1}, "", Whiten::Items, true}},
    {kFemale, Stickers, {{-1, -1}, "", Whiten::Items}},
    {kFemale, FullLength, {{Bottoms, Tops}, "FullCloths_SelectedFromlist"}},
    {kMale, Bottoms, {{-1, -1}, "", Whiten::Items, true}},
    {kMale, Tops, {{-1, -1}, "", Whiten::Items, true}},
    {kMale, Shoes, {{-1, -1}, "", Whiten::Items, true}},
    {kMale, Hair, {{-1, -1}, "", Whiten::Items, true}},
    {kMale, Eyes, {{-1, -1}, "", Whiten::SecondTones, true}},
    {kMale, Glasses, {{-1, -1}, "", Whiten::Items, true}},
    {kMale, Scarf, {{-1, -1}, "", Whiten::Items, true}},
    {kMale, Wings, {{-1, -1}, "", Whiten::Items, true}},
    {kMale, Accessories, {{-1, -1}, "", Whiten::Items, true}},
};

// Returning home: indexed by category, female then male.
const Reset kFemaleReset[kCategoryCount] = {
    Reset::BodyTone,      Reset::HideAndWhiten, Reset::HideAndWhiten, Reset::HideAndWhiten,
    Reset::HideAndWhiten, Reset::Hide,          Reset::Hide,          Reset::HideAndWhiten,
    Reset::HideAndWhiten, Reset::HideAndWhiten, Reset::HideAndWhiten, Reset::HideAndWhiten,
    Reset::HideAndWhiten, Reset::HideAndWhiten, Reset::HideAndWhiten, Reset::Untouched,
    Reset::HideAndWhiten,
};
// Differs from hers in two places: gloves and full-length clothes, which he does not wear, are
// left untouched. Both tables must have one entry for each category, in category order, because
// resetRule indexes them directly.
const Reset kMaleReset[kCategoryCount] = {
    Reset::BodyTone,      Reset::HideAndWhiten, Reset::HideAndWhiten, Reset::HideAndWhiten,
    Reset::HideAndWhiten, Reset::Hide,          Reset::Hide,          Reset::HideAndWhiten,
    Reset::HideAndWhiten, Reset::HideAndWhiten, Reset::HideAndWhiten, Reset::HideAndWhiten,
    Reset::HideAndWhiten, Reset::HideAndWhiten, Reset::Untouched,     Reset::Untouched,
    Reset::Untouched,
};

// Takes any character other than kFemale for the male one. Callers from outside go through
// rewardCategory, which checks the character first.
int rewardCategoryOf(int character) {
    return character == kFemale ? FullLength : Tops;
}
// The first reward sits on this option and the others follow without a gap, so the reward items
// must stay together in the name lists and in button order.
int firstRewardOption(int character) {
    return character == kFemale ? 14 : 20;
}

// Items listed here are never locked. That spares top 14 and nose 14, which the every-fifth
// pattern would otherwise catch. Changing a step can therefore renumber locks: if the top were 13
// instead, option 14 would take lock index 2 and all later tops of both characters would move up
// by one.
const std::vector<DefaultStep> kFemaleDefault = {
    {Tops, 14, "051205251"}, {Hair, 40, "252115009"}, {Shoes, 25, "250196060"}, {Eyes, 52, "032172228"},
    {Eyebrows, 3, ""},       {Mouth, 18, ""},         {Nose, 14, ""},           {Glasses, 28, ""},
};
// Keeps shoes 4 and eyebrows 9 free of locks; the other steps name options the lock pattern would
// not reach anyway.
const std::vector<DefaultStep> kMaleDefault = {
    {Bottoms, 3, "062191255"},
    {Tops, 1, "076245046"},
    {Hair, 0, "052052052"},
    {Shoes, 4, "065255073"},
    {Eyes, 3, "048178252"},
    {Eyebrows, 9, ""},
    {Mouth, 3, ""},
    {Nose, 1, ""},
    {Nose, 1, ""},
};

// Compares category and option only; the colour text of a step plays no part in whether the item
// counts as default.
bool inDefault(int character, int category, int option) {
    for (const auto& step : defaultOutfit(character))
        if (step.category == category && step.option == option) return true;
    return false;
}

// Every fifth item is locked, skipping the default outfits and the reward items; the male
// accessories are never offered on the bar, so they carry no markers.
bool lockRule(int character, int category, const Item& item) {
    // Needs item.reward to be set already, which is why buildTable runs the lock pass after
    // makeList has filled the lists.
    if (!isLockable(category) || item.reward >= 0) return false;
    if (character == kMale && category == Accessories) return false;
    if (inDefault(character, category, item.option)) return false;
    // Picks options 4, 9, 14 and so on. Of her 48 tops that is nine options, less the default 14,
    // which leaves eight locked.
    return item.option % 5 == 4;
}

// Holds the finished lists. After buildTable returns it is only read, so references and pointers
// into it stay valid for the rest of the program.
struct Table {
    std::vector<Item> female[kCategoryCount];
    std::vector<Item> male[kCategoryCount];
    // The shared list as first built; the two characters each get a copy, and those copies are
    // what items() returns.
    std::vector<Item> backgrounds;
    // Locked items of both characters together, which is also one past the highest lock index of
    // the category.
    int locks[kCategoryCount] = {};
};

// Gives each name its position as its option. findItem and the reward part of catalogueJson index
// the list by option and depend on this. Lock indices are not set here, because they run across
// both characters' lists.
std::vector<Item> makeList(int character, int category, const std::vector<std::string>& names) {
    std::vector<Item> list;
    const int length = static_cast<int>(names.size());
    for (int i = 0; i < length; ++i) {
        Item item;
        item.option = i;
        item.name = names[static_cast<size_t>(i)];
        item.colourable = colourRule(character, category, i, length);
        item.hasChild = childRule(character, category, i, length);
        if (category == rewardCategoryOf(character)) {
            // His top 20 gives 20 - 20 = 0, the first reward; his top 19 gives -1 and gets none.
            // For her full-length clothes, option 17 gives 17 - 14 = 3.
            const int r = i - firstRewardOption(character);
            if (r >= 0 && r < kRewardButtons) item.reward = r;
        }
        list.push_back(std::move(item));
    }
    return list;
}

// The braces choose the constructor that takes two iterators, since a pointer to const char* does
// not convert to std::string.
std::vector<std::string> toStrings(Names names) {
    return {names.begin(), names.end()};
}

// Composes the first 53 names and appends the ten with their own colours. Option 52 becomes shape
// 52 % 6 = 4, lashes (52 / 6) % 4 = 0 and shine 52 / 24 = 2, which is "eye-big-full-star". The
// own-coloured eyes must stay last and number ten, because the colour and second tone ranges leave
// out exactly the last ten.
std::vector<std::string> femaleEyes() {
    std::vector<std::string> out;
    for (int i = 0; i < 53; ++i)
        out.push_back(std::string("eye-") + kEyeShapes[i % 6] + "-" + kEyeLashes[(i / 6) % 4] + "-" +
                      kEyeShine[i / 24]);
    for (const char* n : kFemaleEyesOwn) out.emplace_back(n);
    return out;
}

// Option 7 becomes shape 7 % 6 = 1 and lashes 7 / 6 = 1, "eye-almond-light-dot". The loop cannot
// go past 12 without more lashes, as i / 6 would then run off the end of the array.
std::vector<std::string> maleEyes() {
    std::vector<std::string> out;
    for (int i = 0; i < 12; ++i)
        out.push_back(std::string("eye-") + kMaleEyeShapes[i % 6] + "-" + kMaleEyeLashes[i / 6] + "-dot");
    return out;
}

// Works in two passes: first the lists with colour, child and reward marks, then the locks, which
// depend on the reward marks and on the order of the lists.
Table buildTable() {
    Table t;
    // The position is the category number. The two null entries stand for eyes, whose names are
    // composed, and backgrounds, which both characters share.
    const Names* female[kCategoryCount] = {
        &kFemaleBody,     &kFemaleBottoms, &kFemaleTops,  &kFemaleShoes,       &kFemaleHair,
        nullptr,          nullptr,         &kFemaleBrows, &kFemaleMouths,      &kFemaleNoses,
        &kFemaleGlasses,  &kFemaleScarves, &kFemaleWings, &kFemaleAccessories, &kFemaleGloves,
        &kFemaleStickers, &kFemaleFull};
    // Stickers and full-length clothes are null as well, so those lists stay empty and
    // catalogueJson passes over them.
    const Names* male[kCategoryCount] = {
        &kMaleBody,  &kMaleBottoms,     &kMaleTops,   &kMaleShoes, &kMaleHair,    nullptr,
        nullptr,     &kMaleBrows,       &kMaleMouths, &kMaleNoses, &kMaleGlasses, &kMaleScarves,
        &kMaleWings, &kMaleAccessories, &kMaleGloves, nullptr,     nullptr};
    for (int c = 0; c < kCategoryCount; ++c) {
        // Filled once after the loop, as both characters use the same list.
        if (c == Background) continue;
        if (c == Eyes) {
            t.female[c] = makeList(kFemale, c, femaleEyes());
            t.male[c] = makeList(kMale, c, maleEyes());
            continue;
        }
        if (female[c]) t.female[c] = makeList(kFemale, c, toStrings(*female[c]));
        if (male[c]) t.male[c] = makeList(kMale, c, toStrings(*male[c]));
    }
    // Built with her rules for both characters. That holds as long as the background rows in
    // kRanges are the same for both; if they ever differ, he needs a list of his own.
    t.backgrounds = makeList(kFemale, Background, toStrings(kBackgrounds));
    t.female[Background] = t.backgrounds;
    t.male[Background] = t.backgrounds;
    // Lock indices run through the female items first, then the male ones.
    for (int c = 0; c < kCategoryCount; ++c) {
        // Starts again at 0 for each category, so a lock index means something only together with
        // its category.
        int next = 0;
        for (auto& item : t.female[c])
            if (lockRule(kFemale, c, item)) item.lockIndex = next++;
        // Continues from her count. Her tops use 0..7, so his options 4, 9, 14 and 19 get 8..11
        // and the category has 12 locks. One more locked item on her side moves all his indices
        // up.
        for (auto& item : t.male[c])
            if (lockRule(kMale, c, item)) item.lockIndex = next++;
        t.locks[c] = next;
    }
    return t;
}

// The static is built on first use, and the language guarantees that this happens once even with
// several threads. Building reads the default outfits, which are globals of their own, so the
// first call belongs after they have been constructed.
const Table& table() {
    static const Table t = buildTable();
    return t;
}

// Lets items() return a reference for an unknown character or category, so callers can loop over
// the result without a check.
const std::vector<Item> kNone;

// Writes a JSON array without spaces, "[25,26,27]"; no values give "[]".
void appendList(std::string& out, const std::vector<int>& values) {
    out += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(values[i]);
    }
    out += ']';
}

}  // namespace

// The category is checked before the table is touched, so bad input does not even cause it to be
// built. The reference stays valid for the rest of the program.
const std::vector<Item>& items(int character, int category) {
    if (!validCategory(category)) return kNone;
    if (character == kFemale) return table().female[category];
    if (character == kMale) return table().male[category];
    return kNone;
}

// 0 for an unknown character or category as well as for an empty list, so it does not tell them
// apart.
int itemCount(int character, int category) {
    return static_cast<int>(items(character, category).size());
}

// Returns null for an option outside the list, which includes the -1 that stands for none
// elsewhere. An unknown character or category ends up there too, because the list is then empty.
// The pointer stays valid and must not be freed.
const Item* findItem(int character, int category, int option) {
    const auto& list = items(character, category);
    if (option < 0 || option >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(option)];
}

std::string_view categoryName(int category) {
    return validCategory(category) ? kFacts[category].name : "";
}

std::string_view categorySlug(int category) {
    return validCategory(category) ? kFacts[category].slug : "";
}

// The array name can be empty for a valid category too, when that character has none, so an empty
// result alone does not mean bad input.
std::string_view arrayName(int character, int category) {
    if (!validCategory(category)) return "";
    if (character == kFemale) return kFacts[category].femaleArray;
    if (character == kMale) return kFacts[category].maleArray;
    return "";
}

// Serves both as the folder in art paths and as the character's name in the JSON; changing a word
// here changes both.
std::string_view characterFolder(int character) {
    if (character == kFemale) return "female";
    if (character == kMale) return "male";
    return "";
}

// The range check comes first because && then skips the table access for a bad category.
bool isLockable(int category) {
    return validCategory(category) && kFacts[category].lockArray[0] != '\0';
}
std::string_view lockArrayName(int category) {
    return validCategory(category) ? kFacts[category].lockArray : "";
}
std::string_view unlockKey(int category) {
    return validCategory(category) ? kFacts[category].unlockKey : "";
}
std::string_view unlockPromptName(int category) {
    return validCategory(category) ? kFacts[category].prompt : "";
}
// Covers both characters: 12 for tops, eight of hers and four of his. Valid lock indices run from
// 0 to one less than this.
int lockCount(int category) {
    return validCategory(category) ? table().locks[category] : 0;
}

// The same eleven categories that have a lock array in kFacts, in an order of their own. The size
// is part of the type, so making another category lockable means a new row entry, a new element
// here and a new size in the declaration.
const std::array<int, 11>& lockableCategories() {
    static const std::array<int, 11> order = {Hair, Eyes,    Mouth, Accessories, FullLength, Eyebrows,
                                              Tops, Bottoms, Shoes, Glasses,     Nose};
    return order;
}

// The lockable categories without Accessories, FullLength and Glasses, in the same relative order.
const std::array<int, 8>& relockedCategories() {
    static const std::array<int, 8> order = {Hair, Eyes, Mouth, Eyebrows, Tops, Bottoms, Shoes, Nose};
    return order;
}

std::string_view videoAdWord(int category) {
    return validCategory(category) ? kFacts[category].videoAd : "";
}

// True as soon as one row matches, so several rows for one category widen the range and cannot
// narrow it. The option is not compared with the list: a negative one matches rows that are open
// at the bottom, so an option that may be "none" has to be checked first.
bool inRange(Range range, int character, int category, int option, int length) {
    for (const RangeRow& row : kRanges) {
        if (row.range != range || row.character != character || row.category != category) continue;
        if (option < row.first || option > row.last) continue;
        // Only rows with belowEnd look at length. For the 22 backgrounds and belowEnd 12 the limit
        // is 10, so option 9 matches and 10 does not. A wrong length moves this limit, so it
        // should be the count of the list the option comes from.
        if (row.belowEnd > 0 && option >= length - row.belowEnd) continue;
        return true;
    }
    return false;
}

// Tied to the position of "scarf-hood" in kFemaleScarves. The -1 equals no real option, so a plain
// comparison with the worn scarf is enough.
int hoodScarf(int character) {
    return character == kFemale ? 3 : -1;
}

// Returns a reference to a table row or to the static default, so the result never dangles and is
// never missing.
const ChoiceRule& choiceRule(int character, int category) {
    static const ChoiceRule none;
    for (const ChoiceRow& row : kChoices)
        if (row.character == character && row.category == category) return row.rule;
    return none;
}

// Untouched is the answer for anything unknown, so a bad index changes nothing on the character.
Reset resetRule(int character, int category) {
    if (!validCategory(category)) return Reset::Untouched;
    if (character == kFemale) return kFemaleReset[category];
    if (character == kMale) return kMaleReset[category];
    return Reset::Untouched;
}

// Gives -1 for an unknown character, where the inner helper would answer Tops.
int rewardCategory(int character) {
    return character == kFemale || character == kMale ? rewardCategoryOf(character) : -1;
}

// Her full-length option 17 has reward 3 and so the button "GirlReward3"; his top 23 gives
// "BoyReward3". An index outside the buttons, such as the negative one of an item without a
// reward, gives an empty name.
std::string rewardButtonName(int character, int rewardIndex) {
    if (rewardIndex < 0 || rewardIndex >= kRewardButtons) return "";
    if (character == kFemale) return "GirlReward" + std::to_string(rewardIndex);
    if (character == kMale) return "BoyReward" + std::to_string(rewardIndex);
    return "";
}

// The steps come in a fixed order. The same lists feed the lock rule, so they decide more than
// what is worn at the start.
const std::vector<DefaultStep>& defaultOutfit(int character) {
    static const std::vector<DefaultStep> none;
    if (character == kFemale) return kFemaleDefault;
    if (character == kMale) return kMaleDefault;
    return none;
}

// Runs from back to front: Background first, the body before its clothes, Stickers last. Each
// category appears exactly once, so a new one needs a place here too. Full-length clothes come
// after bottoms and tops, and Hair comes after Scarf, so the order alone does not put the hood
// over the hair.
const std::array<int, kCategoryCount>& layerOrder() {
    static const std::array<int, kCategoryCount> order = {
        Background, Wings,    Body, Shoes, Bottoms, Tops,        FullLength, Gloves,  Scarf,
        Eyes,       Eyebrows, Nose, Mouth, Hair,    Accessories, Glasses,    Stickers};
    return order;
}

// The undressed figure has no item number, so its file lies directly in the character's folder, as
// in "art/female/base.png".
std::string baseFile(int character) {
    const auto folder = characterFolder(character);
    if (folder.empty()) return "";
    return "art/" + std::string(folder) + "/base.png";
}

// Turns "art/female/hair/05.png" into "art2x/female/hair/05.png". Backgrounds have no double-size
// file and give an empty string, as does a path outside "art/", including the empty one artFile
// returns for a missing item.
std::string doubleFile(const std::string& file) {
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    if (file.rfind("art/", 0) != 0 || file.rfind("art/backgrounds/", 0) == 0) return "";
    return "art2x/" + file.substr(4);
}

// Her hair 25 gives "art/female/hair/25.png", with "25_child" or "25_thumb" in place of the number
// for the other layers. An empty result means that there is no such picture.
std::string artFile(int character, int category, int option, Layer layer) {
    const Item* item = findItem(character, category, option);
    if (!item) return "";
    // Without this a path would come back for a second sprite that the item does not have.
    if (layer == Layer::Child && !item->hasChild) return "";
    char number[16];
    // Pads to two digits, so option 5 is "05"; from 100 on the number simply gets longer, and the
    // buffer has room for any int.
    std::snprintf(number, sizeof number, "%02d", option);
    std::string path = category == Background ? std::string("art/backgrounds/")
                                              : "art/" + std::string(characterFolder(character)) + "/" +
                                                    std::string(categorySlug(category)) + "/";
    path += number;
    if (layer == Layer::Child) path += "_child";
    if (layer == Layer::Thumb) path += "_thumb";
    return path + ".png";
}

// Writes the finished table as JSON by joining strings. Names go in without escaping, so the texts
// in kFacts must stay free of quotes and backslashes. The lists hold option numbers, and a
// category without items for the character is left out altogether.
std::string catalogueJson() {
    std::string out = "{\n  \"characters\": [\n";
    for (int character : {kFemale, kMale}) {
        out += "    {\"character\": " + std::to_string(character) + ", \"name\": \"" +
               std::string(characterFolder(character)) + "\", \"categories\": [\n";
        bool first = true;
        for (int c = 0; c < kCategoryCount; ++c) {
            const auto& list = items(character, c);
            if (list.empty()) continue;
            std::vector<int> colourable, child, rewards;
            std::string locked = "[";
            for (const auto& item : list) {
                if (item.colourable) colourable.push_back(item.option);
                if (item.hasChild) child.push_back(item.option);
                if (item.reward >= 0) rewards.push_back(item.option);
                if (item.locked()) {
                    // The string starts as "[", so a size above 1 means an entry is already there
                    // and a comma is due.
                    if (locked.size() > 1) locked += ',';
                    locked += "{\"option\":" + std::to_string(item.option) +
                              ",\"lockIndex\":" + std::to_string(item.lockIndex) + "}";
                }
            }
            locked += ']';
            // The comma goes in front of each category but the first written one. Skipped
            // categories make the loop index useless for this, hence the flag.
            out += first ? "" : ",\n";
            first = false;
            out += "      {\"index\": " + std::to_string(c) + ", \"category\": \"" +
                   std::string(categoryName(c)) + "\", \"array\": \"" + std::string(arrayName(character, c)) +
                   "\", \"count\": " + std::to_string(list.size()) + ",\n       \"colourable\": ";
            appendList(out, colourable);
            out += ",\n       \"firstChild\": ";
            appendList(out, child);
            out += ",\n       \"locked\": " + locked;
            if (isLockable(c))
                out += ", \"lockArray\": \"" + std::string(lockArrayName(c)) + "\", \"unlockKey\": \"" +
                       std::string(unlockKey(c)) + "\"";
            out += ",\n       \"rewards\": [";
            for (size_t i = 0; i < rewards.size(); ++i) {
                // rewards holds options, which can index the list because option and position are
                // the same.
                const Item& item = list[static_cast<size_t>(rewards[i])];
                if (i) out += ',';
                out += "{\"option\":" + std::to_string(item.option) + ",\"button\":\"" +
                       rewardButtonName(character, item.reward) + "\"}";
            }
            out += "]}";
        }
        out += "\n    ]}";
        // The comma follows her entry only, which is right because the loop runs her first and him
        // last; a third character would need another test.
        out += character == kFemale ? ",\n" : "\n";
    }
    out += "  ]\n}\n";
    return out;
}

}  // namespace kit

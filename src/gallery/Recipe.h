#pragma once
// A saved character written into its own picture: a small versioned JSON document in a PNG text
// chunk, holding the record's values under the record's own key suffixes, so a picture shared
// anywhere can come back as an editable character.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Png.h"

class GameManager;

namespace tb {
class PreferenceStore;
class Runtime;
}  // namespace tb

namespace gallery {

inline constexpr std::string_view kRecipeKeyword = "tailorbird-recipe";
inline constexpr int kRecipeFormat = 1;
// Far more than a record needs; a longer text is not ours.
inline constexpr std::size_t kRecipeMaxBytes = 16 * 1024;

struct Recipe {
    int format = kRecipeFormat;
    int character = 1;  // 1 female, 2 male
    std::string name;   // the display name, empty when the picture was not a save
    // Option numbers and colour codes by record key suffix ("P", "PC", "BaseColor", ...).
    std::map<std::string, int, std::less<>> options;
    std::map<std::string, std::string, std::less<>> colours;

    bool operator==(const Recipe&) const = default;
};

// The character on screen as its record would be written now.
Recipe recipeOf(const GameManager& gm, int character, std::string_view name);
// Record `number` of the store as it is kept; nothing when a key is missing or of the wrong type.
std::optional<Recipe> recipeOfRecord(const tb::PreferenceStore& prefs, bool female, int number);

std::string recipeJson(const Recipe& recipe);

// Why a colour code cannot be a record's (empty when it can): nine or twelve digits, each group
// of three at most 255, or empty for none.
std::string badColourCode(std::string_view code);

struct RecipeRead {
    std::optional<Recipe> recipe;
    std::string error;  // for the player: why the text is not a recipe this game can take
};
// Checks the document whole: its format version, the character, every key of the record with
// the right type, option numbers inside the catalogue's arrays, well-formed colour codes.
RecipeRead parseRecipe(std::string_view json);

// The recipe's text chunk, to be written into a picture.
std::vector<tb::PngText> recipeTexts(const Recipe& recipe);
// The character on screen of `rt`, named `name`; no chunk when the scene has no editor.
std::vector<tb::PngText> recipeTextsNow(tb::Runtime& rt, std::string_view name);

// Writes record `number` from a recipe into the store (not flushed), in the writer's order.
void writeRecipeRecord(tb::PreferenceStore& prefs, const Recipe& recipe, int number);

}  // namespace gallery

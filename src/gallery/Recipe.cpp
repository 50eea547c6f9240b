/*
 * Turns a character into a recipe, the recipe into JSON for a picture, and JSON back into a
 * checked recipe that can be stored. recipeOf takes it from the live editor and recipeOfRecord
 * from the store; recipeJson and recipeTexts pack it, parseRecipe unpacks it and writeRecipeRecord
 * puts it under a record number. They share the table from recordFields(), whose suffixes are both
 * JSON names and preference key endings, so changing that table changes the picture format too.
 */
#include "gallery/Recipe.h"

#include <nlohmann/json.hpp>

#include "editor/CanvasController.h"
#include "editor/GameManager.h"
#include "gallery/SavedRecord.h"
#include "kit/Catalogue.h"
#include "platform/core/Runtime.h"
#include "platform/store/PreferenceStore.h"

namespace gallery {

namespace {

// All 29 table entries apply to a female character and 27 to a male one, who has no "FL" or "FLC".
// Making, checking and storing a recipe use this one test, so they agree on which keys must exist.
bool fieldApplies(const RecordField& f, int character) {
    return !f.femaleOnly || character == kit::kFemale;
}

// The display name follows the save's rules; the file name it would make is checked on import.
constexpr std::size_t kNameMaxBytes = 200;

}  // namespace

Recipe recipeOf(const GameManager& gm, int character, std::string_view name) {
    Recipe r;
    r.character = character == kit::kFemale ? kit::kFemale : kit::kMale;
    r.name = std::string(name);
    for (const RecordField& f : recordFields()) {
        if (!fieldApplies(f, r.character)) continue;
        // An entry's unused member pointer is null, so f.colour has to choose between code and
        // option before either is followed.
        if (f.colour)
            r.colours[std::string(f.suffix)] = gm.*(f.code);
        else
            r.options[std::string(f.suffix)] = gm.*(f.option);
    }
    return r;
}

// One missing or mistyped key gives up the whole record. A record cleared by eraseRecord fails
// here too, as its item colour keys then hold the integer -1 where a string is required.
std::optional<Recipe> recipeOfRecord(const tb::PreferenceStore& prefs, bool female, int number) {
    Recipe r;
    r.character = female ? kit::kFemale : kit::kMale;
    const std::string_view tag = female ? kGirlTag : kBoyTag;
    r.name = displayNameOf(prefs.getString(pathKey(tag, number)));
    for (const RecordField& f : recordFields()) {
        if (!fieldApplies(f, r.character)) continue;
        const std::string key = recordKey(tag, number, f.suffix);
        const auto type = prefs.typeOf(key);
        if (f.colour) {
            if (type != tb::PreferenceStore::Type::String) return std::nullopt;
            r.colours[std::string(f.suffix)] = prefs.getString(key);
        } else {
            if (type != tb::PreferenceStore::Type::Int) return std::nullopt;
            r.options[std::string(f.suffix)] = prefs.getInt(key);
        }
    }
    return r;
}

// ordered_json keeps insertion order, so equal recipes give equal text. A value absent from the
// maps is left out, which keeps the two female entries out of a male recipe.
std::string recipeJson(const Recipe& recipe) {
    nlohmann::ordered_json j;
    j["format"] = recipe.format;
    j["character"] = recipe.character;
    j["name"] = recipe.name;
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    for (const RecordField& f : recordFields()) {
        const std::string key(f.suffix);
        if (f.colour) {
            if (auto it = recipe.colours.find(key); it != recipe.colours.end()) record[key] = it->second;
        } else if (auto it = recipe.options.find(key); it != recipe.options.end()) {
            record[key] = it->second;
        }
    }
    j["record"] = std::move(record);
    // Writes one compact line. Bytes that aren't valid UTF-8 are replaced, where the default
    // handler would throw over a malformed name.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The result is a phrase that parseRecipe puts after the key's name. "255000128" passes as 255, 0
// and 128; "256000000" fails at its first group.
std::string badColourCode(std::string_view code) {
    if (code.empty()) return {};
    if (code.size() != 9 && code.size() != 12) return "has " + std::to_string(code.size()) + " characters";
    // The length is 9 or 12 here, so a group of three can't run past the end.
    for (std::size_t g = 0; g < code.size(); g += 3) {
        int v = 0;
        for (std::size_t i = g; i < g + 3; ++i) {
            if (code[i] < '0' || code[i] > '9') return "is not all digits";
            v = v * 10 + (code[i] - '0');
        }
        if (v > 255) return "has a channel above 255";
    }
    return {};
}

// Each failure returns at once with its reason. r stays local until the last check has passed, so
// a refused document leaves out.recipe empty.
RecipeRead parseRecipe(std::string_view text) {
    RecipeRead out;
    auto fail = [&](std::string why) {
        out.error = std::move(why);
        return out;
    };
    if (text.size() > kRecipeMaxBytes) return fail("its recipe is too long");
    // With exceptions turned off, broken JSON comes back as a discarded value.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("its recipe is not readable");
    const auto format = j.find("format");
    if (format == j.end() || !format->is_number_integer()) return fail("its recipe has no format version");
    const auto version = format->get<long long>();
    // Judged before the contents, so a newer document is reported as newer and not as having
    // missing or unknown values.
    if (version > kRecipeFormat)
        return fail("it was made by a newer Tailorbird (recipe format " + std::to_string(version) + ")");
    if (version < 1) return fail("its recipe has an unknown format version");
    Recipe r;
    const auto character = j.find("character");
    // The character decides which keys are required and how many items a category has, so it is
    // settled before the record is read.
    if (character == j.end() || !character->is_number_integer() ||
        (character->get<long long>() != kit::kFemale && character->get<long long>() != kit::kMale))
        return fail("its recipe names no character");
    r.character = character->get<int>();
    // A missing name is accepted and leaves r.name empty.
    if (const auto name = j.find("name"); name != j.end()) {
        if (!name->is_string()) return fail("its recipe's name is not text");
        r.name = name->get<std::string>();
        if (r.name.size() > kNameMaxBytes) return fail("its recipe's name is too long");
    }
    const auto record = j.find("record");
    if (record == j.end() || !record->is_object()) return fail("its recipe has no record");
    std::size_t known = 0;
    for (const RecordField& f : recordFields()) {
        if (!fieldApplies(f, r.character)) continue;
        const std::string key(f.suffix);
        const auto v = record->find(key);
        if (v == record->end()) return fail("its recipe has no value for " + key);
        ++known;
        if (f.colour) {
            if (!v->is_string()) return fail("its recipe's " + key + " is not a colour code");
            const std::string code = v->get<std::string>();
            if (std::string why = badColourCode(code); !why.empty())
                return fail("its recipe's colour code " + key + " " + why);
            r.colours[key] = code;
            continue;
        }
        if (!v->is_number_integer()) return fail("its recipe's " + key + " is not a whole number");
        // Stays a long long until the range is checked, so a huge number can't be narrowed into a
        // valid option. -1 means none; with 12 items, -1 to 11 pass.
        const long long option = v->get<long long>();
        const int count = kit::itemCount(r.character, f.category);
        if (option < -1 || option >= count)
            return fail("its recipe's " + key + " is " + std::to_string(option) + ", outside the " +
                        std::to_string(count) + " items of " + std::string(kit::categoryName(f.category)));
        r.options[key] = static_cast<int>(option);
    }
    // Each required key was found by now, so a different size means extra ones. A male record that
    // also carries "FL" has 28 entries against 27 known and is refused.
    if (record->size() != known) return fail("its recipe has values this game does not know");
    out.recipe = std::move(r);
    return out;
}

std::vector<tb::PngText> recipeTexts(const Recipe& recipe) {
    return {tb::PngText{std::string(kRecipeKeyword), recipeJson(recipe)}};
}

std::vector<tb::PngText> recipeTextsNow(tb::Runtime& rt, std::string_view name) {
    tb::GameObject* gmObject = rt.findWithTag("GameManager");
    auto* gm = gmObject ? gmObject->getComponent<GameManager>() : nullptr;
    if (!gm) return {};
    tb::GameObject* ccObject = rt.findWithTag("CanvasController");
    auto* cc = ccObject ? ccObject->getComponent<CanvasController>() : nullptr;
    // Without a canvas controller, or with a character other than 2, the recipe is female.
    return recipeTexts(recipeOf(*gm, cc && cc->character == 2 ? kit::kMale : kit::kFemale, name));
}

// Values missing from the recipe become an empty colour or -1, so each key that applies exists
// with the right type and recipeOfRecord can read the record back. The path key and the counter
// are not written here.
void writeRecipeRecord(tb::PreferenceStore& prefs, const Recipe& recipe, int number) {
    const std::string_view tag = characterTag(recipe.character);
    for (const RecordField& f : recordFields()) {
        if (!fieldApplies(f, recipe.character)) continue;
        const std::string key = recordKey(tag, number, f.suffix);
        if (f.colour) {
            const auto it = recipe.colours.find(f.suffix);
            prefs.setString(key, it != recipe.colours.end() ? it->second : std::string());
        } else {
            const auto it = recipe.options.find(f.suffix);
            prefs.setInt(key, it != recipe.options.end() ? it->second : -1);
        }
    }
}

}  // namespace gallery

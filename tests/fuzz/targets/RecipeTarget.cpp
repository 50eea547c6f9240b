// A picture's recipe as an import reads it: any bytes (a PNG, or the recipe's text alone) are
// refused with a reason or give a recipe whose values lie in the catalogue, which writes out and
// reads back as the same recipe, and which a picture carries through a rewrite of its chunks.
#include <fmt/format.h>

#include "fuzz/FuzzTarget.h"
#include "gallery/Import.h"
#include "gallery/Recipe.h"
#include "gallery/SavedRecord.h"
#include "kit/Catalogue.h"

namespace {

std::string checkRecipe(const gallery::RecipeRead& read) {
    if (!read.recipe) return read.error.empty() ? "refused without a reason" : std::string();
    const gallery::Recipe& r = *read.recipe;
    for (const auto& f : gallery::recordFields()) {
        if (f.femaleOnly && r.character != kit::kFemale) continue;
        if (f.colour) {
            const auto it = r.colours.find(f.suffix);
            if (it == r.colours.end()) return fmt::format("accepted without {}", f.suffix);
            if (!gallery::badColourCode(it->second).empty()) return fmt::format("bad code for {}", f.suffix);
        } else {
            const auto it = r.options.find(f.suffix);
            if (it == r.options.end()) return fmt::format("accepted without {}", f.suffix);
            if (it->second < -1 || it->second >= kit::itemCount(r.character, f.category))
                return fmt::format("{} = {} accepted outside the catalogue", f.suffix, it->second);
        }
    }
    const gallery::RecipeRead again = gallery::parseRecipe(gallery::recipeJson(r));
    if (!again.recipe || !(*again.recipe == r)) return "a written recipe does not read back: " + again.error;
    return {};
}

std::string check(std::string_view input) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    if (!input.starts_with("\x89PNG")) return checkRecipe(gallery::parseRecipe(input));
    const gallery::RecipeRead read = gallery::readPictureBytes(bytes);
    if (std::string why = checkRecipe(read); !why.empty() || !read.recipe) return why;
    // What an import writes: the same picture with the recipe in its chunk.
    const auto rewritten = tb::withPngTexts(bytes, gallery::recipeTexts(*read.recipe));
    if (rewritten.empty()) return "an accepted picture could not be rewritten";
    const gallery::RecipeRead back = gallery::readPictureBytes(rewritten);
    if (!back.recipe || !(*back.recipe == *read.recipe)) return "the rewritten picture lost its recipe";
    return {};
}

}  // namespace

TB_FUZZ_TARGET(recipe, check);

// Backups as a restore reads them: any bytes are refused with a reason, or every record they
// give has a recipe inside the catalogue and a picture that decodes within the gallery's limits.
#include <fmt/format.h>

#include "fuzz/FuzzTarget.h"
#include "gallery/Backup.h"
#include "kit/Catalogue.h"
#include "platform/render/Png.h"

namespace {

std::string check(std::string_view input) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    const gallery::ArchiveRead read = gallery::readArchiveBytes(bytes);
    if (!read.error.empty()) return read.records.empty() ? std::string() : "refused but records kept";
    if (read.records.size() > gallery::kArchiveMaxEntries) return "more records than entries allowed";
    for (const auto& r : read.records) {
        const auto again = gallery::parseRecipe(gallery::recipeJson(r.recipe));
        if (!again.recipe || !(*again.recipe == r.recipe)) return "a record's recipe does not read back";
        if (!tb::decodePng(r.picture, {gallery::kPictureMaxSide, gallery::kPictureMaxPixels}))
            return "a record's picture does not decode";
    }
    return {};
}

}  // namespace

TB_FUZZ_TARGET(archive, check);

// Saved pictures as the gallery decodes them: any bytes decode within the gallery's limits to
// exactly the size the header states, or fail cleanly.
#include <fmt/format.h>

#include "fuzz/FuzzTarget.h"
#include "gallery/SavedRecord.h"
#include "platform/render/Png.h"

namespace {

std::string check(std::string_view input) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    const auto image = tb::decodePng(bytes, {gallery::kPictureMaxSide, gallery::kPictureMaxPixels});
    if (!image) return {};
    const auto header = tb::pngSize(bytes);
    if (!header || header->width != static_cast<std::uint32_t>(image->width()) ||
        header->height != static_cast<std::uint32_t>(image->height()))
        return fmt::format("decoded {} x {} disagrees with its header", image->width(), image->height());
    if (image->width() > gallery::kPictureMaxSide || image->height() > gallery::kPictureMaxSide ||
        static_cast<std::size_t>(image->width()) * static_cast<std::size_t>(image->height()) >
            gallery::kPictureMaxPixels)
        return fmt::format("{} x {} decoded beyond the gallery's limits", image->width(), image->height());
    if (image->pixels().size() != static_cast<std::size_t>(image->width()) * image->height() * 4)
        return "pixel buffer does not match the size";
    return {};
}

}  // namespace

TB_FUZZ_TARGET(gallerypicture, check);

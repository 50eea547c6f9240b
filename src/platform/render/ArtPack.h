#pragma once
// Art packed at build time for loading on demand: each picture cut to its visible texels and
// stored under "packed/" by its own relative path, plus one index giving every picture's full
// size and where its visible part sits. A scene can then place hundreds of pictures without
// opening, decoding or scanning any of them until one is shown.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Sprite.h"

namespace tb {

struct PackedPicture {
    int fullWidth = 0, fullHeight = 0;
    IntRect visible;  // empty when nothing in the picture is visible (no file is stored then)
    friend bool operator==(const PackedPicture&, const PackedPicture&) = default;
};

class ArtPack {
  public:
    // Both relative to the assets folder.
    static constexpr std::string_view kFolder = "packed";
    static constexpr std::string_view kIndex = "packed/index.tsv";

    // Reads an index; a missing file is an empty pack, a bad line is logged and skipped.
    bool load(const std::filesystem::path& indexFile);
    // From the index's text (one picture a line: path, full width and height, visible x, y, w, h).
    void parse(std::string_view text, std::string_view origin);
    static std::string line(const std::string& relative, const PackedPicture& p);

    const PackedPicture* find(std::string_view relative) const;
    std::size_t size() const { return pictures_.size(); }
    void add(std::string relative, PackedPicture p) { pictures_[std::move(relative)] = p; }

    // The packed file of a picture under the assets folder.
    static std::filesystem::path packedFile(const std::filesystem::path& root, std::string_view relative) {
        return root / kFolder / std::filesystem::path(relative);
    }

  private:
    std::map<std::string, PackedPicture, std::less<>> pictures_;
};

}  // namespace tb

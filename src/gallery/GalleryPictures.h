#pragma once
// Saved pictures at the size the galleries show them. A picture is decoded once per run, on a
// worker, and cut down to each size a gallery shows (a page, a slot); the small copies are kept
// on disk beside the picture, so later runs read those instead. A small copy's name carries the
// picture's size and time, so a changed picture is never shown from a stale copy.
//
// Small copies are named ".<picture>.<w>x<h>.<bytes>-<time>.small": the leading dot keeps them
// out of every record pattern and the ".small" out of the picture listings.
//
// A copy shows the character, not the whole screen: the character is found in the picture once
// per decode and the copy cut around it (head and shoulders for a slot, the figure for a page),
// with the box's shape. Copies cut that way carry "c" after their version, so copies made
// before are never taken for them.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"

namespace gallery {

class GalleryPictures {
  public:
    explicit GalleryPictures(tb::Runtime& rt) : rt_(rt) {}

    // The sizes (in pixels) pictures are shown at; a picture decoded for one is cut for all.
    void addSize(int width, int height);
    // The picture of fullPath fitted (aspect kept, never enlarged) into width x height. Its texels
    // arrive later; nullptr when the file is not a readable picture.
    tb::SpritePtr picture(const std::string& fullPath, int width, int height);
    // Forgets the picture and deletes its small copies (its record was deleted or replaced).
    void forget(const std::string& fullPath);

    // The small copies of a picture on disk.
    static std::vector<std::filesystem::path> smallCopiesOf(const std::filesystem::path& picture);
    static void removeSmallCopies(const std::filesystem::path& picture);
    // Box-filtered to width x height.
    static tb::Image downscale(const tb::Image& image, int width, int height);
    // Where the character stands in a picture: the one group of pixels that stand out from the
    // backdrop at the picture's left and right edges. Nothing when none does, or when what
    // stands out covers most of the picture (a busy background): then the whole picture shows.
    static std::optional<tb::IntRect> characterBounds(const tb::Image& image);
    // The part of a picture of width x height shown in a box of boxW x boxH: the box's shape,
    // around the character (head and shoulders when the box is not wide), inside the picture.
    static tb::IntRect cropFor(int width, int height, const std::optional<tb::IntRect>& character, int boxW,
                               int boxH);
    static tb::Image cut(const tb::Image& image, const tb::IntRect& rect);
    // Width and height from a PNG's header, without decoding it.
    static std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file);

  private:
    using Key = std::tuple<std::string, int, int>;
    void decode(const std::string& fullPath, int srcW, int srcH, std::vector<std::pair<int, int>> sizes);
    void place(const Key& key, tb::Image image);

    tb::Runtime& rt_;
    std::vector<std::pair<int, int>> sizes_;
    std::map<Key, tb::SpritePtr> sprites_;
    std::map<Key, tb::Image> ready_;  // cut before a gallery asked for that size
    // Per picture, the sizes cut (or on their way) this run.
    std::map<std::string, std::vector<std::pair<int, int>>, std::less<>> cut_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace gallery

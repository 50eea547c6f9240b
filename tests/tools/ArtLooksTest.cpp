// What the generated art looks like, measured on its pixels: hair that sits on the head and
// thumbnails a player can tell apart at the size the item bar shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/Catalogue.h"
#include "platform/render/Png.h"

using namespace kit;
namespace fs = std::filesystem;

namespace {

const fs::path kAssets = TB_TEST_ASSET_DIR;

// Thumbnails are compared at this side, about the size the item bar draws them at 1280 x 720.
constexpr int kCompareSide = 80;
// A pixel differing from the empty tile by more than this (CIE76 in Lab) shows the item.
constexpr double kContent = 4.0;
// Two thumbnails whose mean CIE76 difference over the pixels either one covers is below this
// read as the same item at a glance: about the just-noticeable difference (2.3) on average,
// which an item differing in one small detail (a cuff, a lace) does not reach.
constexpr double kMinMeanDeltaE = 2.0;

using Lab = std::array<double, 3>;

double linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Lab toLab(double r, double g, double b) {
    r = linear(r), g = linear(g), b = linear(b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The picture over white, box-averaged down to kCompareSide a side, in Lab.
std::vector<Lab> thumbLab(const tb::Image& img) {
    std::vector<Lab> out;
    const int n = kCompareSide;
    for (int ty = 0; ty < n; ++ty)
        for (int tx = 0; tx < n; ++tx) {
            const int x0 = tx * img.width() / n, x1 = (tx + 1) * img.width() / n;
            const int y0 = ty * img.height() / n, y1 = (ty + 1) * img.height() / n;
            double sum[3] = {0, 0, 0};
            int count = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x, ++count) {
                    const tb::Rgba8 p = img.pixel(x, y);
                    const double a = p.a / 255.0;
                    sum[0] += (p.r / 255.0) * a + (1 - a);
                    sum[1] += (p.g / 255.0) * a + (1 - a);
                    sum[2] += (p.b / 255.0) * a + (1 - a);
                }
            count = std::max(count, 1);
            out.push_back(toLab(sum[0] / count, sum[1] / count, sum[2] / count));
        }
    return out;
}

double deltaE(const Lab& a, const Lab& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// The empty tile of a category: per pixel the median over its thumbnails, which is the tile
// wherever most items leave it bare.
std::vector<Lab> medianTile(const std::vector<std::vector<Lab>>& labs) {
    std::vector<Lab> out(labs.front().size());
    std::vector<double> v(labs.size());
    for (std::size_t p = 0; p < out.size(); ++p)
        for (int k = 0; k < 3; ++k) {
            for (std::size_t i = 0; i < labs.size(); ++i) v[i] = labs[i][p][static_cast<std::size_t>(k)];
            std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
            out[p][static_cast<std::size_t>(k)] = v[v.size() / 2];
        }
    return out;
}

// Mean difference over the pixels where either item shows something, so a small item (a mole,
// a nose) counts as much as a large one.
double itemDistance(const std::vector<Lab>& a, const std::vector<Lab>& b, const std::vector<Lab>& blank) {
    double sum = 0;
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (deltaE(a[i], blank[i]) < kContent && deltaE(b[i], blank[i]) < kContent) continue;
        sum += deltaE(a[i], b[i]);
        ++count;
    }
    return count ? sum / count : 0;
}

// A tablet backdrop and its phone variant six places on are one picture at two shapes.
bool sameDesign(int category, int a, int b) {
    return category == Background && a >= 10 && b == a + 6;
}

// Opaque-enough pixels of the item's layers together.
std::vector<bool> hairMask(int character, const Item& item, int& w, int& h) {
    std::vector<bool> mask;
    for (Layer layer : {Layer::Main, Layer::Child}) {
        if (layer == Layer::Child && !item.hasChild) continue;
        const auto img = tb::loadPng(kAssets / artFile(character, Hair, item.option, layer));
        if (!img) continue;
        w = img->width(), h = img->height();
        mask.resize(static_cast<std::size_t>(w * h), false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (img->pixel(x, y).a >= 128) mask[static_cast<std::size_t>(y * w + x)] = true;
    }
    return mask;
}

// Sizes of the 8-connected pieces of a mask, and for each whether it meets `other`.
struct Piece {
    int pixels = 0;
    bool touches = false;
};
std::vector<Piece> pieces(const std::vector<bool>& mask, const std::vector<bool>& other, int w, int h) {
    std::vector<int> label(mask.size(), -1);
    std::vector<Piece> out;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (!mask[static_cast<std::size_t>(start)] || label[static_cast<std::size_t>(start)] >= 0) continue;
        Piece piece;
        const int id = static_cast<int>(out.size());
        stack.push_back(start);
        label[static_cast<std::size_t>(start)] = id;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++piece.pixels;
            const int px = p % w, py = p / w;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = px + dx, y = py + dy;
                    if (x < 0 || y < 0 || x >= w || y >= h) continue;
                    const auto q = static_cast<std::size_t>(y * w + x);
                    if (other[q]) piece.touches = true;
                    if (mask[q] && label[q] < 0) {
                        label[q] = id;
                        stack.push_back(static_cast<int>(q));
                    }
                }
        }
        out.push_back(piece);
    }
    return out;
}

}  // namespace

TEST(ArtLooks, EveryThumbnailOfACategoryIsTellApartFromTheOthers) {
    for (int character : {kFemale, kMale})
        for (int c = 0; c < kCategoryCount; ++c) {
            const auto& list = items(character == kMale && c == Background ? kFemale : character, c);
            if (character == kMale && c == Background) continue;
            std::vector<std::vector<Lab>> labs;
            for (const Item& item : list) {
                const auto img = tb::loadPng(kAssets / artFile(character, c, item.option, Layer::Thumb));
                ASSERT_TRUE(img) << artFile(character, c, item.option, Layer::Thumb);
                labs.push_back(thumbLab(*img));
            }
            if (labs.size() < 2) continue;
            const auto blank = medianTile(labs);
            for (std::size_t i = 0; i < labs.size(); ++i)
                for (std::size_t j = i + 1; j < labs.size(); ++j) {
                    if (sameDesign(c, list[i].option, list[j].option)) continue;
                    const double d = itemDistance(labs[i], labs[j], blank);
                    EXPECT_GE(d, kMinMeanDeltaE) << arrayName(character, c) << " " << list[i].option
                                                 << " and " << list[j].option << " differ by " << d;
                }
        }
}

TEST(ArtLooks, EveryHairIsOnePieceThatSitsOnTheHead) {
    for (int character : {kFemale, kMale}) {
        const auto base = tb::loadPng(kAssets / baseFile(character));
        ASSERT_TRUE(base);
        const int w = base->width(), h = base->height();
        // The head's silhouette: the base body above the neck (head and ears).
        std::vector<bool> head(static_cast<std::size_t>(w * h), false);
        for (int y = 0; y < h * 33 / 100; ++y)
            for (int x = 0; x < w; ++x)
                head[static_cast<std::size_t>(y * w + x)] = base->pixel(x, y).a >= 128;
        for (const Item& item : items(character, Hair)) {
            int iw = 0, ih = 0;
            const auto mask = hairMask(character, item, iw, ih);
            ASSERT_EQ(iw, w) << arrayName(character, Hair) << " " << item.option;
            ASSERT_EQ(ih, h);
            int big = 0;
            bool touches = true;
            std::string sizes;
            for (const Piece& p : pieces(mask, head, w, h)) {
                // Specks of a few pixels are edge smoothing, not a piece a player sees.
                if (p.pixels < 12) continue;
                ++big;
                touches = touches && p.touches;
                sizes += " " + std::to_string(p.pixels);
            }
            EXPECT_EQ(big, 1) << arrayName(character, Hair) << " " << item.option << " pieces:" << sizes;
            EXPECT_TRUE(touches) << arrayName(character, Hair) << " " << item.option
                                 << " has a piece off the head";
        }
    }
}

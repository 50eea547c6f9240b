#pragma once
// Item art: one drawing function per category, driven by the item's name words.

#include "Figure.h"
#include "kit/Catalogue.h"

namespace art {

struct ItemContext {
    const Figure& fig;
    const kit::Item& item;
    std::vector<std::string> w;  // the name's words
    bool child;                  // drawing the first-child layer
    int character;
};

// Draws the item's main layer, or its first-child layer, in place on the character canvas.
void drawItem(cairo_t* cr, int character, int category, const kit::Item& item, bool child);

// Per category (in the files that hold them).
void drawTop(cairo_t* cr, const ItemContext& c);
void drawBottom(cairo_t* cr, const ItemContext& c);
void drawFull(cairo_t* cr, const ItemContext& c);
void drawShoes(cairo_t* cr, const ItemContext& c);
void drawGloves(cairo_t* cr, const ItemContext& c);
void drawHair(cairo_t* cr, const ItemContext& c);
void drawEyes(cairo_t* cr, const ItemContext& c);
void drawBrows(cairo_t* cr, const ItemContext& c);
void drawMouth(cairo_t* cr, const ItemContext& c);
void drawNose(cairo_t* cr, const ItemContext& c);
void drawGlasses(cairo_t* cr, const ItemContext& c);
void drawBodyDetail(cairo_t* cr, const ItemContext& c);
void drawScarf(cairo_t* cr, const ItemContext& c);
void drawWings(cairo_t* cr, const ItemContext& c);
void drawAccessory(cairo_t* cr, const ItemContext& c);
void drawSticker(cairo_t* cr, const ItemContext& c);

// Thumbnail tiles are square, this many pixels a side.
inline constexpr int kThumbSize = 160;

// Backgrounds fill the screen: 1024 x 768 for the tablet variants, 1280 x 720 for the rest
// (plain ones are light and neutral so the background colour tints them).
void backgroundSize(const kit::Item& item, int& w, int& h);
void drawBackground(cairo_t* cr, const kit::Item& item, int w, int h);

// The look an item is drawn in: neutral when it takes a tint, else its own colour.
Look lookFor(const ItemContext& c, const Rgb& own, double neutralLightness = 0.97);
Rgb patternColour(const ItemContext& c, const Look& look);

}  // namespace art

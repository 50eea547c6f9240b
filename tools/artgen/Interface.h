#pragma once
// Interface art: icons, badges, panels, overlays, the loading screen and the two
// display-profile sets, all in one palette so the screens read as one game.

#include <cairo.h>

#include <string_view>

namespace art {

// Draws interface sprite `name` (a name from kit::kUiSprites) on a w x h canvas; false
// for an unknown name. uiSize gives the canvas size the generator uses for it.
bool drawUiSprite(cairo_t* cr, std::string_view name, int w, int h);
void uiSize(std::string_view name, int& w, int& h);

// The category bar's icon for category 0..16.
void drawCategoryIcon(cairo_t* cr, int category, int size);

// Display-profile picture `index` (see kit::kProfileSprites) for a w x h screen.
void drawProfileSprite(cairo_t* cr, int index, int w, int h, bool phone);
void profileSize(int index, bool phone, int& w, int& h);

// The game's title lettering, centred on (cx, cy), `size` pixels tall.
void drawTitle(cairo_t* cr, double cx, double cy, double size);

// The application icon: the logo's bird on a rounded tile, filling a size x size canvas.
void drawAppIcon(cairo_t* cr, double size);

}  // namespace art

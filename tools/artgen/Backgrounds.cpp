// Backgrounds: ten light, neutral ones that the background colour tints, and six scenes,
// each drawn once for a 4:3 tablet screen and once for a 16:9 phone screen. The scenes are
// laid out from the centre in units of the screen height, so the wider phone picture shows
// more at the sides instead of a stretched copy.

#include <cmath>

#include "Items.h"

namespace art {
namespace {

// Fills a full-width band from y0 to y1, with the gradient running over just that band. A negative
// y1 means down to h, the only use made of h. The gradient stays the current source afterwards, so
// a caller sets its own colour before the next fill.
void vertical(cairo_t* cr, double w, double h, const Rgb& top, const Rgb& bottom, double y0 = 0,
              double y1 = -1) {
    if (y1 < 0) y1 = h;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, 0, y0, w, y1 - y0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up only the local one.
    cairo_pattern_destroy(g);
}

// Darkens towards the edges with black that is fully clear within 0.2 h of a point just above the
// middle. Full strength would come at 0.75 w, beyond the corners: at 1024 x 768 a bottom corner is
// about 664 pixels out, between radii 154 and 768, so it gets about 0.83 of the strength.
void vignette(cairo_t* cr, double w, double h, double strength) {
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h * 0.45, h * 0.2, w / 2, h * 0.45, w * 0.75);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, strength);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A kind that matches no branch, such as the "soft" fallback of drawBackground, keeps the bare
// gradient and the vignette. Everything is painted in white and greys, so the tint supplies the
// only hue.
void plain(cairo_t* cr, const std::string& kind, double w, double h) {
    vertical(cr, w, h, hex(0xFFFFFF), hex(0xE6E6E6));
    const Rgb deco{0.86, 0.86, 0.86};
    setColour(cr, deco);
    if (kind == "rays") {
        // The circle is cut into 24 slices of 15 degrees and every second one is drawn: i = 0
        // covers 0 to 15 degrees, i = 2 covers 30 to 45. Rays are w long, which takes them past
        // the corners on both screen shapes.
        for (int i = 0; i < 24; i += 2) {
            const double a0 = i * M_PI / 12, a1 = (i + 1) * M_PI / 12;
            cairo_move_to(cr, w / 2, h * 0.45);
            cairo_line_to(cr, w / 2 + std::cos(a0) * w, h * 0.45 + std::sin(a0) * w);
            cairo_line_to(cr, w / 2 + std::cos(a1) * w, h * 0.45 + std::sin(a1) * w);
            cairo_close_path(cr);
        }
        setColour(cr, deco, 0.6);
        cairo_fill(cr);
    } else if (kind == "dots") {
        dots(cr, 0, 0, w, h, h / 12, h / 60);
    } else if (kind == "stripes") {
        setColour(cr, deco, 0.7);
        // The stripes are turned about the centre, so their box must outreach the screen's half
        // diagonal or bare corners would show: 1280 x 720 needs about 734 pixels and the box
        // reaches 1280 each way. The restore keeps the turn away from the vignette.
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, -0.5);
        stripes(cr, -w, -w, w, w, h / 9, h / 22, true);
        cairo_restore(cr);
    } else if (kind == "bokeh") {
        // Remainders of large multiples scatter the discs without a random generator, so every run
        // draws the same picture. At 1280 x 720, i = 5 gives x = 1685 mod 1280 = 405, y = 1095 mod
        // 720 = 375 and a radius of about 85.
        for (int i = 0; i < 40; ++i) {
            const double x = std::fmod(i * 337.0, w), y = std::fmod(i * 211.0 + 40, h);
            const double r = h * (0.05 + 0.08 * std::fmod(i * 0.37, 1.0));
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            setColour(cr, deco, 0.75);
            // Keeps the circle in the path so that the same outline can be stroked as a slightly
            // denser rim.
            cairo_fill_preserve(cr);
            setColour(cr, deco, 0.8);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
    } else if (kind == "stars") {
        setColour(cr, deco);
        stars(cr, 0, 0, w, h, h / 3, h / 8);
    } else if (kind == "hearts") {
        setColour(cr, deco);
        hearts(cr, 0, 0, w, h, h / 5, h / 14);
    } else if (kind == "grid") {
        setColour(cr, deco);
        cairo_set_line_width(cr, h / 70);
        // Starting at this remainder puts one line exactly through the centre: at 1280 x 720 the
        // step is 120, the first line is at 40 and the sixth at 640. All lines, both ways, are
        // stroked as one path below, so crossings are painted once.
        for (double x = std::fmod(w / 2, h / 6); x < w; x += h / 6) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, h);
        }
        for (double y = h / 12; y < h; y += h / 6) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
        }
        cairo_stroke(cr);
    } else if (kind == "waves") {
        setColour(cr, deco);
        cairo_set_line_width(cr, h / 60);
        for (double y = h / 16; y < h + 20; y += h / 8) {
            cairo_move_to(cr, 0, y);
            // The phase depends on x / h, so the wave keeps its proportions on both screens: at h
            // = 720 it swings 18 pixels either way and repeats about every 377.
            for (double x = 0; x <= w; x += 8) cairo_line_to(cr, x, y + std::sin(x / h * 12) * h / 40);
            cairo_stroke(cr);
        }
    } else if (kind == "stage") {
        // A spotlight on a floor.
        vertical(cr, w, h, hex(0xDADADA), hex(0xF2F2F2), h * 0.72, h);
        // The light fades to nothing at half the screen height from its centre on the floor, so
        // filling the whole canvas with it leaves everything further out unchanged.
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h * 0.82, 10, w / 2, h * 0.82, h * 0.5);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        cairo_scale(cr, 1, 1);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // One shape mirrored by the sign of side: the outer edge is the screen's edge and the
        // inner one ends 0.38 w from the centre, which leaves a curtain 0.12 w wide at the bottom.
        for (int side : {-1, 1}) {
            cairo_move_to(cr, w / 2 + side * w / 2, 0);
            cairo_curve_to(cr, w / 2 + side * w * 0.36, h * 0.3, w / 2 + side * w * 0.42, h * 0.6,
                           w / 2 + side * w * 0.38, h);
            cairo_line_to(cr, w / 2 + side * w / 2, h);
            cairo_close_path(cr);
            setColour(cr, hex(0xD0D0D0));
            cairo_fill(cr);
        }
    }
    vignette(cr, w, h, 0.06);
}

// Scene helpers, in pixels; `u` is one hundredth of the screen height.
void cloud(cairo_t* cr, double x, double y, double s) {
    // x, y is the centre of the left puff, not of the cloud, which reaches from x - s to x + 3.2
    // s. With s = 6 u that is 25.2 u wide, mostly to the right of x.
    setColour(cr, hex(0xFFFFFF), 0.95);
    cairo_arc(cr, x, y, s, 0, 2 * M_PI);
    cairo_arc(cr, x + s * 1.1, y - s * 0.4, s * 1.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, x + s * 2.3, y, s * 0.9, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_rectangle(cr, x, y, s * 2.3, s * 0.9);
    cairo_fill(cr);
}

// ground is the y of the trunk's foot; the crown rises 49 u above it and spreads 19 u to either
// side.
void tree(cairo_t* cr, double x, double ground, double u) {
    setColour(cr, hex(0x8A5A3C));
    cairo_rectangle(cr, x - 2.5 * u, ground - 28 * u, 5 * u, 28 * u);
    cairo_fill(cr);
    // Spelling out std::tuple in the first entry fixes the element type, which lets the others be
    // bare braces.
    for (auto [dx, dy, r] : {std::tuple{0.0, -36.0, 13.0}, {-9.0, -28.0, 10.0}, {9.0, -28.0, 10.0}}) {
        cairo_arc(cr, x + dx * u, ground + dy * u, r * u, 0, 2 * M_PI);
        setColour(cr, hex(0x5DB85D));
        cairo_fill(cr);
    }
    cairo_arc(cr, x - 4 * u, ground - 40 * u, 5 * u, 0, 2 * M_PI);
    setColour(cr, hex(0x7ED07E), 0.8);
    cairo_fill(cr);
}

// Furniture is placed sideways from the centre, and half the screen is 66.7 u at 4:3 but 88.9 u at
// 16:9. Whatever lies further out is cut off by the edge of the canvas.
void bedroom(cairo_t* cr, double w, double h, double u) {
    vertical(cr, w, h, hex(0xFBE3EC), hex(0xF6D3E0), 0, h * 0.74);
    setColour(cr, hex(0xF9EAF0));
    stripes(cr, 0, 0, w, h * 0.74, 9 * u, 4 * u, true);
    vertical(cr, w, h, hex(0xD9A77E), hex(0xC38C63), h * 0.74, h);
    setColour(cr, hex(0xB57E57));
    for (double x = 0; x < w; x += 18 * u) {
        cairo_rectangle(cr, x, h * 0.74, 0.6 * u, h * 0.26);
        cairo_fill(cr);
    }
    setColour(cr, hex(0xFFFFFF));
    // The skirting board spans 72 u to 74.5 u, so it has to come after both wall and floor to
    // cover the seam at 74 u.
    cairo_rectangle(cr, 0, h * 0.72, w, 2.5 * u);
    cairo_fill(cr);
    // Window with curtains, left of centre; bed on the right.
    const double cx = w / 2;
    const double wx = cx - 62 * u, wy = 14 * u, ww = 34 * u, wh = 36 * u;
    roundRectPath(cr, wx, wy, ww, wh, 2 * u);
    vertical(cr, w, h, hex(0x9FD8F5), hex(0xD8F0FB), wy, wy + wh);
    roundRectPath(cr, wx, wy, ww, wh, 2 * u);
    cairo_set_line_width(cr, 2 * u);
    setColour(cr, hex(0xFFFFFF));
    cairo_stroke(cr);
    cairo_move_to(cr, wx + ww / 2, wy);
    cairo_line_to(cr, wx + ww / 2, wy + wh);
    cairo_move_to(cr, wx, wy + wh / 2);
    cairo_line_to(cr, wx + ww, wy + wh / 2);
    cairo_stroke(cr);
    setColour(cr, hex(0xE98AAE));
    // Each curtain is 10 u wide, laps 4 u over the window and hangs 6 u outside it. The rail drawn
    // next sticks out another 2 u at either end.
    for (int side : {0, 1}) {
        const double x = side ? wx + ww - 4 * u : wx - 6 * u;
        cairo_rectangle(cr, x, wy - 4 * u, 10 * u, wh + 10 * u);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, wx - 8 * u, wy - 6 * u, ww + 16 * u, 3 * u);
    cairo_fill(cr);
    // Bed.
    const double bx = cx + 30 * u;
    // Painted back to front: the frame, the white bedding over it, then the pillow, which spans 55
    // u to 63 u and so laps over the bedding's top edge at 60 u.
    roundRectPath(cr, bx, 52 * u, 50 * u, 26 * u, 3 * u);
    setColour(cr, hex(0xA66E9C));
    cairo_fill(cr);
    roundRectPath(cr, bx - 4 * u, 60 * u, 58 * u, 16 * u, 4 * u);
    setColour(cr, hex(0xFFFFFF));
    cairo_fill(cr);
    roundRectPath(cr, bx + 4 * u, 55 * u, 16 * u, 8 * u, 3 * u);
    setColour(cr, hex(0xFCD5E4));
    cairo_fill(cr);
    // Shelf with plant on the far left, lamp far right: only the wide screen shows them fully.
    setColour(cr, hex(0xFFFFFF));
    // The shelf lies 74 u to 100 u left of the centre and the lamp starts 82 u to the right, so at
    // 4:3 neither shows at all. At 16:9 the picture ends at 88.9 u, which leaves the inner part of
    // each in view.
    cairo_rectangle(cr, cx - 100 * u, 40 * u, 26 * u, 2 * u);
    cairo_fill(cr);
    roundRectPath(cr, cx - 92 * u, 33 * u, 8 * u, 7 * u, 1.5 * u);
    setColour(cr, hex(0xE0866A));
    cairo_fill(cr);
    cairo_arc(cr, cx - 88 * u, 30 * u, 5 * u, 0, 2 * M_PI);
    setColour(cr, hex(0x6CC06C));
    cairo_fill(cr);
    setColour(cr, hex(0xFFE08A));
    cairo_move_to(cr, cx + 86 * u, 20 * u);
    cairo_line_to(cr, cx + 98 * u, 20 * u);
    cairo_line_to(cr, cx + 102 * u, 32 * u);
    cairo_line_to(cr, cx + 82 * u, 32 * u);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColour(cr, hex(0x8C6F8E));
    cairo_rectangle(cr, cx + 91 * u, 32 * u, 2 * u, 40 * u);
    cairo_fill(cr);
    // Rug.
    cairo_save(cr);
    // A circle drawn under a flattened scale gives an ellipse 60 u by 13.2 u. The path keeps its
    // shape once the scale is undone, and its top edge at 74.8 u stays just below the wall.
    cairo_translate(cr, cx, 88 * u);
    cairo_scale(cr, 1, 0.22);
    cairo_arc(cr, 0, 0, 60 * u, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, hex(0xF5B5CB));
    cairo_fill(cr);
}

void park(cairo_t* cr, double w, double h, double u) {
    vertical(cr, w, h, hex(0x7CC8F2), hex(0xCDEBFA), 0, h * 0.7);
    cloud(cr, w / 2 - 70 * u, 16 * u, 6 * u);
    cloud(cr, w / 2 + 40 * u, 10 * u, 5 * u);
    cloud(cr, w / 2 + 95 * u, 22 * u, 4 * u);
    setColour(cr, hex(0x9BD67A));
    // The hill's shape goes down to the bottom of the canvas and the lawn is then painted over it
    // from 0.7 h, so only the rise above that shows. Its curve is in fractions of w, so unlike the
    // trees it stretches with the screen.
    cairo_move_to(cr, 0, h * 0.62);
    cairo_curve_to(cr, w * 0.3, h * 0.52, w * 0.6, h * 0.66, w, h * 0.56);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_fill(cr);
    vertical(cr, w, h, hex(0x7CC65C), hex(0x5EAE45), h * 0.7, h);
    // The feet stand at 72 u, 2 u below the lawn's upper edge, so the trunks rise out of the
    // grass.
    for (double x : {-80.0, -45.0, 55.0, 92.0}) tree(cr, w / 2 + x * u, 72 * u, u);
    // Path.
    cairo_move_to(cr, w / 2 - 12 * u, h * 0.7);
    // Widening from 24 u at the lawn's edge to 80 u at the bottom makes the path seem to come
    // towards the viewer.
    cairo_line_to(cr, w / 2 + 12 * u, h * 0.7);
    cairo_line_to(cr, w / 2 + 40 * u, h);
    cairo_line_to(cr, w / 2 - 40 * u, h);
    setColour(cr, hex(0xEBD9B0));
    cairo_fill(cr);
    // Flowers in the grass.
    for (int i = 0; i < 40; ++i) {
        const double x = std::fmod(i * 97.0 * u / 10, w), y = h * 0.74 + std::fmod(i * 13.0, 24.0) * u;
        // Leaves the middle 60 u free of flowers, so fewer than 40 are drawn. As an example of the
        // scatter, i = 2 lands at x = 19.4 u and y = 74 u + 2 u = 76 u.
        if (std::fabs(x - w / 2) < 30 * u) continue;
        cairo_arc(cr, x, y, 1.2 * u, 0, 2 * M_PI);
        setColour(cr, i % 3 ? hex(0xFFFFFF) : hex(0xFF9EC4));
        cairo_fill(cr);
    }
}

void beach(cairo_t* cr, double w, double h, double u) {
    vertical(cr, w, h, hex(0x5EC2F0), hex(0xBDE9FB), 0, h * 0.55);
    cairo_arc(cr, w / 2 + 60 * u, 18 * u, 9 * u, 0, 2 * M_PI);
    setColour(cr, hex(0xFFE36E));
    cairo_fill(cr);
    cloud(cr, w / 2 - 80 * u, 14 * u, 5 * u);
    vertical(cr, w, h, hex(0x2EA3D6), hex(0x58C3E8), h * 0.55, h * 0.7);
    setColour(cr, hex(0xFFFFFF), 0.6);
    cairo_set_line_width(cr, 0.8 * u);
    for (double y = h * 0.58; y < h * 0.7; y += 4 * u) {
        cairo_move_to(cr, 0, y);
        // Each ripple rises and falls by 0.6 u and repeats about every 31 u, sampled every 6
        // pixels.
        for (double x = 0; x <= w; x += 6) cairo_line_to(cr, x, y + std::sin(x / (5 * u)) * 0.6 * u);
        cairo_stroke(cr);
    }
    vertical(cr, w, h, hex(0xF8E3B0), hex(0xEFCF8C), h * 0.7, h);
    // Palm on the left, parasol on the right.
    const double px = w / 2 - 75 * u;
    cairo_set_line_width(cr, 4 * u);
    setColour(cr, hex(0x9C6B43));
    cairo_move_to(cr, px, 92 * u);
    cairo_curve_to(cr, px + 2 * u, 70 * u, px + 8 * u, 50 * u, px + 14 * u, 34 * u);
    cairo_stroke(cr);
    setColour(cr, hex(0x4FAF5A));
    // Angles are in radians and negative ones point upwards, since y grows downwards: -2.6 leans
    // up to the left, 0.3 droops to the right.
    for (double a : {-2.6, -1.9, -1.2, -0.4, 0.3}) {
        cairo_save(cr);
        cairo_translate(cr, px + 14 * u, 34 * u);
        cairo_rotate(cr, a);
        cairo_scale(cr, 20 * u, 5 * u);
        // The unit circle is centred at 1, not 0, so its edge touches the origin, which is the
        // trunk's tip. Scaled, it becomes a leaf 40 u long and 10 u wide that grows out of the tip
        // whatever its angle; the scale must come after the rotation in this code, or the leaves
        // would be skewed.
        cairo_arc(cr, 1, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    const double ux = w / 2 + 70 * u;
    setColour(cr, hex(0xFFFFFF));
    cairo_rectangle(cr, ux - 0.8 * u, 52 * u, 1.6 * u, 40 * u);
    cairo_fill(cr);
    // The canopy covers the top of the pole. Its curve peaks at 44 u, so the white panel starting
    // at 46 u stays inside it.
    cairo_move_to(cr, ux - 22 * u, 56 * u);
    cairo_curve_to(cr, ux - 18 * u, 40 * u, ux + 18 * u, 40 * u, ux + 22 * u, 56 * u);
    cairo_close_path(cr);
    setColour(cr, hex(0xFF6F91));
    cairo_fill(cr);
    cairo_move_to(cr, ux - 7 * u, 46 * u);
    cairo_line_to(cr, ux + 7 * u, 46 * u);
    cairo_line_to(cr, ux + 8 * u, 56 * u);
    cairo_line_to(cr, ux - 8 * u, 56 * u);
    setColour(cr, hex(0xFFFFFF));
    cairo_fill(cr);
    // Shells.
    for (int i = 0; i < 12; ++i) {
        const double x = std::fmod(i * 211.0 * u / 10, w), y = 80 * u + std::fmod(i * 7.0, 16.0) * u;
        // From pi to 2 pi is the upper half of the circle, and the fill closes it with a flat
        // base.
        cairo_arc(cr, x, y, 1.5 * u, M_PI, 2 * M_PI);
        setColour(cr, i % 2 ? hex(0xF7A9A0) : hex(0xFFFFFF));
        cairo_fill(cr);
    }
}

void night(cairo_t* cr, double w, double h, double u) {
    vertical(cr, w, h, hex(0x1D1B4E), hex(0x4B3C8A), 0, h);
    setColour(cr, hex(0xFFFFFF));
    for (int i = 0; i < 90; ++i) {
        // Positions step in pixels rather than in u, so the two screen shapes get different skies.
        // The second remainder keeps stars in the upper 60 percent.
        const double x = std::fmod(i * 733.0, w), y = std::fmod(i * 389.0, h * 0.6);
        starPath(cr, x, y, 0.7 * u * (1 + i % 3), 0.3 * u * (1 + i % 3), 4);
        // The factor i % 3 also sets the size, so larger stars are brighter: opacity 0.5, 0.65 or
        // 0.8.
        setColour(cr, hex(0xFFFFFF), 0.5 + 0.15 * (i % 3));
        cairo_fill(cr);
    }
    cairo_arc(cr, w / 2 + 55 * u, 18 * u, 10 * u, 0, 2 * M_PI);
    setColour(cr, hex(0xFFF4C2));
    cairo_fill(cr);
    cairo_arc(cr, w / 2 + 59 * u, 15 * u, 9 * u, 0, 2 * M_PI);
    vertical(cr, w, h, hex(0x1D1B4E), hex(0x24205A), 5 * u, 24 * u);
    // City skyline with lit windows.
    for (int i = 0; i < 40; ++i) {
        // Widths run from 8 u to below 18 u against a spacing of 14 u, so some buildings overlap
        // and others leave gaps. For i = 3 the width is 13.9 u and the height 41 u, which puts the
        // roof at 39 u.
        const double bw = (8 + std::fmod(i * 5.3, 10.0)) * u;
        const double x = i * 14 * u - 10 * u;
        // The count of 40 is only a ceiling: 4:3 stops after i = 10 and 16:9 after i = 13.
        if (x > w) break;
        const double bh = (20 + std::fmod(i * 17.0, 30.0)) * u;
        cairo_rectangle(cr, x, 80 * u - bh, bw, bh + 20 * u);
        setColour(cr, hex(i % 2 ? 0x2B2563 : 0x342D70));
        cairo_fill(cr);
        setColour(cr, hex(0xFFD56B), 0.85);
        // Windows start 3 u below the roof and 2 u in from the side, and the limits keep each
        // whole window inside the wall and above the ground. Which ones are lit depends on
        // position alone, so the pattern is the same in every run.
        for (double wy = 80 * u - bh + 3 * u; wy < 78 * u; wy += 5 * u)
            for (double wx = x + 2 * u; wx < x + bw - 2 * u; wx += 4 * u)
                if (std::fmod(wx * 7 + wy * 3, 5.0 * u) < 3 * u) {
                    cairo_rectangle(cr, wx, wy, 1.6 * u, 2 * u);
                    cairo_fill(cr);
                }
    }
    // Comes last because the buildings run down to the bottom of the screen and this ground hides
    // their lower 20 u.
    vertical(cr, w, h, hex(0x2A2560), hex(0x1A1745), 80 * u, h);
}

void candy(cairo_t* cr, double w, double h, double u) {
    vertical(cr, w, h, hex(0xFFD6EC), hex(0xFFF1D6), 0, h);
    // Hills of cream, lollipops and sweets.
    for (auto [dx, r, c] : {std::tuple{-90.0, 40.0, 0xFFB3D9u},
                            {-20.0, 34.0, 0xC9F0FF},
                            {60.0, 44.0, 0xE2D1FF},
                            {120.0, 36.0, 0xFFE6A8}}) {
        // Centres lie on the bottom edge of the screen, so only upper halves are drawn; the radius
        // of 44 u peaks at 56 u. The u suffix in the first entry makes the colour unsigned for the
        // whole list.
        cairo_arc(cr, w / 2 + dx * u, 100 * u, r * u, M_PI, 2 * M_PI);
        setColour(cr, hex(c));
        cairo_fill(cr);
    }
    for (double dx : {-70.0, 40.0, 100.0, -115.0}) {
        const double x = w / 2 + dx * u;
        setColour(cr, hex(0xFFFFFF));
        cairo_rectangle(cr, x - 0.8 * u, 30 * u, 1.6 * u, 45 * u);
        cairo_fill(cr);
        cairo_arc(cr, x, 28 * u, 10 * u, 0, 2 * M_PI);
        setColour(cr, hex(0xFF6FA8));
        cairo_fill(cr);
        cairo_set_line_width(cr, 2 * u);
        setColour(cr, hex(0xFFFFFF));
        // The fill above emptied the path, so the first cairo_line_to acts as a move. The spiral
        // makes about two turns and ends 8.3 u out, which keeps its 2 u stroke inside the 10 u
        // disc.
        for (double a = 0; a < 6; a += 0.35) {
            const double r = a * 1.4 * u;
            cairo_line_to(cr, x + std::cos(a * 2.1) * r, 28 * u + std::sin(a * 2.1) * r);
        }
        cairo_stroke(cr);
    }
    for (int i = 0; i < 30; ++i) {
        const double x = std::fmod(i * 457.0, w), y = std::fmod(i * 151.0, h * 0.5);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // i is taken as radians, so neighbouring sprinkles tilt differently.
        cairo_rotate(cr, i);
        roundRectPath(cr, -1.6 * u, -0.5 * u, 3.2 * u, 1 * u, 0.5 * u);
        cairo_restore(cr);
        static const unsigned kSprinkle[] = {0xFF8FB8, 0x8FD3FF, 0xFFD86B, 0x9FE8A8};
        setColour(cr, hex(kSprinkle[i % 4]));
        cairo_fill(cr);
    }
}

void runway(cairo_t* cr, double w, double h, double u) {
    vertical(cr, w, h, hex(0x2C2238), hex(0x49385E), 0, h * 0.7);
    // Spotlights.
    for (double dx : {-60.0, 0.0, 60.0}) {
        // A beam widens from 6 u to 44 u, and the outer two lean inwards, from 60 u off centre at
        // the top to 24 u at the bottom. The opaque floor painted later hides them below 0.7 h.
        cairo_move_to(cr, w / 2 + dx * u - 3 * u, 0);
        cairo_line_to(cr, w / 2 + dx * u + 3 * u, 0);
        cairo_line_to(cr, w / 2 + dx * 0.4 * u + 22 * u, h);
        cairo_line_to(cr, w / 2 + dx * 0.4 * u - 22 * u, h);
        setColour(cr, hex(0xFFF3D6), 0.14);
        cairo_fill(cr);
    }
    // Audience dots and camera flashes at the sides.
    for (int i = 0; i < 60; ++i) {
        // Odd and even i take opposite sides, 40 u or more from the centre, which keeps the middle
        // clear. For i = 3 that is 79 u to the right at y = 69 u, in view only on the wide screen.
        const double side = i % 2 ? 1 : -1;
        const double x = w / 2 + side * (40 + std::fmod(i * 13.0, 100.0)) * u;
        const double y = 62 * u + std::fmod(i * 7.0, 14.0) * u;
        cairo_arc(cr, x, y, 3 * u, 0, 2 * M_PI);
        setColour(cr, hex(0x1E1728));
        cairo_fill(cr);
        if (i % 7 == 0) {
            starPath(cr, x, y - 5 * u, 4 * u, 1 * u, 4);
            setColour(cr, hex(0xFFFFFF), 0.9);
            cairo_fill(cr);
        }
    }
    // Painted after the audience so that the floor's edge cuts off the lower heads.
    vertical(cr, w, h, hex(0x3A2E4A), hex(0x2A2136), h * 0.7, h);
    cairo_move_to(cr, w / 2 - 18 * u, h * 0.7);
    cairo_line_to(cr, w / 2 + 18 * u, h * 0.7);
    cairo_line_to(cr, w / 2 + 45 * u, h);
    cairo_line_to(cr, w / 2 - 45 * u, h);
    setColour(cr, hex(0xE8E0F0));
    cairo_fill(cr);
    setColour(cr, hex(0xFF6F91));
    cairo_rectangle(cr, 0, h * 0.7 - 1.5 * u, w, 1.5 * u);
    cairo_fill(cr);
}

}  // namespace

void backgroundSize(const kit::Item& item, int& w, int& h) {
    // Any name without the word "tablet" gets the phone size.
    if (hasWord(words(item.name), "tablet")) {
        w = 1024, h = 768;
    } else {
        w = 1280, h = 720;
    }
}

void drawBackground(cairo_t* cr, const kit::Item& item, int w, int h) {
    const auto wd = words(item.name);
    // The third word of the name picks the drawing. A shorter name falls back to "soft", which is
    // the bare gradient for a plain background but ends up as the runway for a scene, as does any
    // scene word not listed below.
    const std::string kind = wd.size() > 2 ? wd[2] : "soft";
    const double u = h / 100.0;
    if (hasWord(wd, "plain")) {
        plain(cr, kind, w, h);
        // Returns here because plain() has already applied its own vignette, half as strong as the
        // one the scenes get at the end.
        return;
    }
    if (kind == "bedroom")
        bedroom(cr, w, h, u);
    else if (kind == "park")
        park(cr, w, h, u);
    else if (kind == "beach")
        beach(cr, w, h, u);
    else if (kind == "night")
        night(cr, w, h, u);
    else if (kind == "candy")
        candy(cr, w, h, u);
    else
        runway(cr, w, h, u);
    vignette(cr, w, h, 0.12);
}

}  // namespace art

// Interface art. Everything is drawn in a 100 x 100 unit box scaled to the sprite, with one
// palette: plum ink, candy pink, teal, sunny gold and cream panels.

#include "Interface.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "Generate.h"
#include "Items.h"
#include "Paint.h"
#include "kit/UiArt.h"

namespace art {
namespace {

// Ink serves twice: at full strength it draws outlines, and at an alpha between 0.18 and 0.35 it
// is the soft shadow under badges, tabs, panels and pills. Changing it retints both.
const Rgb kInk = hex(0x5A3E6B);
const Rgb kPink = hex(0xFF7BA5);
const Rgb kTeal = hex(0x4EC3D2);
const Rgb kGold = hex(0xFFC44D);
const Rgb kGreen = hex(0x69CF8C);
const Rgb kCoral = hex(0xFF7A6B);
const Rgb kLilac = hex(0xB28DEB);
const Rgb kCream = hex(0xFFF7EE);
const Rgb kWhite = hex(0xFFFFFF);

// Only sets the source; the caller fills afterwards. The gradient is fixed in the user space
// current at this call, so y0 and y1 are in the same units as the path being filled. Above y0 and
// below y1 the end colours simply continue, which is cairo's default for gradients.
void vgrad(cairo_t* cr, double y0, double y1, const Rgb& a, const Rgb& b, double alpha = 1) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, b.r, b.g, b.b, alpha);
    cairo_set_source(cr, g);
    // The context took its own reference in cairo_set_source, so dropping ours here frees nothing
    // that is still in use.
    cairo_pattern_destroy(g);
}

// A round badge: soft shadow, darker rim, shaded face, a gloss at the top.
void badge(cairo_t* cr, const Rgb& c) {
    // The path must be empty here, because cairo_arc joins itself by a line to any current point.
    // Throughout these helpers each shape ends in a fill or stroke that clears the path, and that
    // keeps the next arc clean. This first disc has the rim's radius but sits 3 units lower, so
    // just a crescent from 94 to 97 shows at the bottom.
    cairo_arc(cr, 50, 53, 44, 0, 2 * M_PI);
    setColour(cr, kInk, 0.25);
    cairo_fill(cr);
    cairo_arc(cr, 50, 50, 44, 0, 2 * M_PI);
    setColour(cr, c.scaled(0.78));
    cairo_fill(cr);
    // The face is smaller than the rim and 2 units higher: it spans 8 to 88 inside 6 to 94,
    // leaving 2 units of rim at the top and 6 at the bottom, which gives the badge its thickness.
    // The gradient ends on the next line repeat that 8 and 88, so move them together.
    cairo_arc(cr, 50, 48, 40, 0, 2 * M_PI);
    vgrad(cr, 8, 88, c.mix(kWhite, 0.35), c);
    cairo_fill(cr);
    // A unit circle under a scale of 28 by 12 becomes the gloss ellipse, x 22 to 78 and y 14 to
    // 38. The path keeps its shape through cairo_restore, since it is not part of the saved state,
    // so the fill happens back in plain box units.
    cairo_save(cr);
    cairo_translate(cr, 50, 26);
    cairo_scale(cr, 28, 12);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, kWhite, 0.28);
    cairo_fill(cr);
}

// A rounded-square tab, the backing of the category buttons.
void tab(cairo_t* cr, const Rgb& c) {
    // Three stacked squares as in badge: the shadow ends at 97, the rim at 94 and the face at 90,
    // so 4 units of rim show below the face and 2 above it.
    roundRectPath(cr, 6, 9, 88, 88, 22);
    setColour(cr, kInk, 0.22);
    cairo_fill(cr);
    roundRectPath(cr, 6, 6, 88, 88, 22);
    setColour(cr, c.scaled(0.85));
    cairo_fill(cr);
    roundRectPath(cr, 9, 8, 82, 82, 19);
    vgrad(cr, 8, 90, c.mix(kWhite, 0.55), c.mix(kWhite, 0.15));
    cairo_fill(cr);
}

// Glyphs are white with a faint ink shadow so they read on any badge colour.
void glyphFill(cairo_t* cr, const Rgb& c = kWhite) {
    cairo_save(cr);
    cairo_translate(cr, 0, 2.2);
    setColour(cr, kInk, 0.22);
    // The path has to survive this pass because the last fill paints the same shape in c. That
    // last fill clears it, so a caller hands over its path and can start the next shape at once.
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    setColour(cr, c);
    cairo_fill(cr);
}
// Strokes the caller's path and clears it. Cap, join and width are set before the save, so they
// stay on the context after the call; a later stroke that wants other values has to set them
// itself.
void glyphStroke(cairo_t* cr, double w, const Rgb& c = kWhite) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, w);
    cairo_save(cr);
    cairo_translate(cr, 0, 2.2);
    setColour(cr, kInk, 0.22);
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
    setColour(cr, c);
    cairo_stroke(cr);
}
// Fill first, outline second: the stroke is centred on the edge, so half of w lies over the fill
// and half outside it. The width is in current user units and grows with any scale in force. A
// fill closes an open path by itself but a stroke does not, so callers bring the path back to its
// start. The line cap is left as it was.
void inked(cairo_t* cr, const Rgb& fill, double w = 3) {
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, w);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, kInk);
    cairo_stroke(cr);
}

// Both bars go into one path and one stroke, so the translucent pass inside glyphStroke covers
// their crossing once instead of darkening it. With the round caps the plus reaches from 22.5 to
// 77.5.
void plusGlyph(cairo_t* cr) {
    cairo_move_to(cr, 50, 28);
    cairo_line_to(cr, 50, 72);
    cairo_move_to(cr, 28, 50);
    cairo_line_to(cr, 72, 50);
    glyphStroke(cr, 11);
}
// s is half the width of the cross, measured to the line ends before the round caps: the default
// 16 gives ends at 34 and 66.
void crossGlyph(cairo_t* cr, double s = 16) {
    cairo_move_to(cr, 50 - s, 50 - s);
    cairo_line_to(cr, 50 + s, 50 + s);
    cairo_move_to(cr, 50 + s, 50 - s);
    cairo_line_to(cr, 50 - s, 50 + s);
    glyphStroke(cr, 10);
}
void checkGlyph(cairo_t* cr) {
    cairo_move_to(cr, 30, 51);
    cairo_line_to(cr, 44, 65);
    cairo_line_to(cr, 71, 36);
    glyphStroke(cr, 11);
}
// dir must be 1 or -1 and mirrors the shape about x = 50: 1 runs 41, 62, 41 and points right, -1
// runs 59, 38, 59 and points left. Zero would flatten it to a vertical line.
void chevron(cairo_t* cr, int dir) {
    cairo_move_to(cr, 50 - dir * 9, 29);
    cairo_line_to(cr, 50 + dir * 12, 50);
    cairo_line_to(cr, 50 - dir * 9, 71);
    glyphStroke(cr, 11);
}
// (x, y) is the centre of the head, not its tip. The three corners lie on a circle of radius s,
// the tip at angle a and the back corners 2.3 radians to either side. Angles grow clockwise
// because y points down, so M_PI / 2 means down: at (50, 80) with s = 8 the tip is at (50, 88) and
// the back corners are near (44, 74.7) and (56, 74.7).
void arrowHead(cairo_t* cr, double x, double y, double a, double s) {
    cairo_move_to(cr, x + std::cos(a) * s, y + std::sin(a) * s);
    cairo_line_to(cr, x + std::cos(a + 2.3) * s, y + std::sin(a + 2.3) * s);
    cairo_line_to(cr, x + std::cos(a - 2.3) * s, y + std::sin(a - 2.3) * s);
    cairo_close_path(cr);
    glyphFill(cr);
}
// The doorway is a notch in the single outline, between x 44 and 56 and up to y 58, so the badge
// colour shows through without a second path or a fill rule.
void homeGlyph(cairo_t* cr) {
    cairo_move_to(cr, 50, 24);
    cairo_line_to(cr, 76, 48);
    cairo_line_to(cr, 69, 48);
    cairo_line_to(cr, 69, 72);
    cairo_line_to(cr, 56, 72);
    cairo_line_to(cr, 56, 58);
    cairo_line_to(cr, 44, 58);
    cairo_line_to(cr, 44, 72);
    cairo_line_to(cr, 31, 72);
    cairo_line_to(cr, 31, 48);
    cairo_line_to(cr, 24, 48);
    cairo_close_path(cr);
    glyphFill(cr);
}
void saveGlyph(cairo_t* cr) {
    // A picture with a heart: saving keeps the look.
    roundRectPath(cr, 27, 28, 46, 42, 6);
    glyphFill(cr);
    heartPath(cr, 50, 48, 13);
    setColour(cr, kPink);
    cairo_fill(cr);
    // The stem begins inside the card, whose bottom edge is at 70, and ends at 78 behind the arrow
    // head's back edge near 74.7, so the white pieces join without a gap.
    cairo_move_to(cr, 50, 62);
    cairo_line_to(cr, 50, 78);
    glyphStroke(cr, 7);
    arrowHead(cr, 50, 80, M_PI / 2, 8);
}
void shareGlyph(cairo_t* cr) {
    const Pt a{34, 50}, b{66, 31}, c{66, 69};
    cairo_move_to(cr, b.x, b.y);
    cairo_line_to(cr, a.x, a.y);
    cairo_line_to(cr, c.x, c.y);
    glyphStroke(cr, 6);
    // The dots come after the lines so that they cover the line ends and the corner at a.
    for (Pt p : {a, b, c}) {
        cairo_arc(cr, p.x, p.y, 9, 0, 2 * M_PI);
        glyphFill(cr);
    }
}
void pencil(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 50, 50);
    // The pencil is built upright around the origin and turned an eighth of a turn clockwise,
    // which carries its point from (0, 30) to about (-21, 21), the lower left of the badge. The
    // body stops at 14 and the point starts at 16, so a 2 unit slit separates them.
    cairo_rotate(cr, M_PI / 4);
    roundRectPath(cr, -7, -28, 14, 42, 3);
    glyphFill(cr);
    cairo_move_to(cr, -7, 16);
    cairo_line_to(cr, 7, 16);
    cairo_line_to(cr, 0, 30);
    cairo_close_path(cr);
    glyphFill(cr);
    cairo_rectangle(cr, -7, -20, 14, 3);
    setColour(cr, kInk, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
}
void trash(cairo_t* cr) {
    // The body begins at 36 and the lid ends at 34; the gap of 2 is what makes the lid read as a
    // separate part, since both are the same white.
    roundRectPath(cr, 33, 36, 34, 38, 5);
    glyphFill(cr);
    roundRectPath(cr, 27, 27, 46, 7, 3);
    glyphFill(cr);
    roundRectPath(cr, 43, 21, 14, 7, 3);
    glyphFill(cr);
    setColour(cr, kInk, 0.3);
    for (double x : {42.0, 50.0, 58.0}) {
        cairo_rectangle(cr, x - 1.5, 42, 3, 26);
        cairo_fill(cr);
    }
}
void pictureGlyph(cairo_t* cr) {
    roundRectPath(cr, 25, 30, 50, 40, 6);
    glyphFill(cr);
    cairo_move_to(cr, 30, 65);
    cairo_line_to(cr, 44, 47);
    cairo_line_to(cr, 54, 59);
    cairo_line_to(cr, 60, 52);
    cairo_line_to(cr, 70, 65);
    cairo_close_path(cr);
    setColour(cr, kTeal);
    cairo_fill(cr);
    cairo_arc(cr, 62, 40, 5, 0, 2 * M_PI);
    setColour(cr, kGold);
    cairo_fill(cr);
}
void speaker(cairo_t* cr, bool on) {
    cairo_move_to(cr, 26, 42);
    cairo_line_to(cr, 38, 42);
    cairo_line_to(cr, 52, 29);
    cairo_line_to(cr, 52, 71);
    cairo_line_to(cr, 38, 58);
    cairo_line_to(cr, 26, 58);
    cairo_close_path(cr);
    glyphFill(cr);
    if (on) {
        // The waves share the centre (52, 50) on the flat front of the speaker and open to the
        // right, 0.8 radians above and below the axis. Each is stroked on its own, because two
        // arcs in one path would be joined by a line.
        cairo_arc(cr, 52, 50, 12, -0.8, 0.8);
        glyphStroke(cr, 5);
        cairo_arc(cr, 52, 50, 22, -0.8, 0.8);
        glyphStroke(cr, 5);
    } else {
        cairo_move_to(cr, 60, 42);
        cairo_line_to(cr, 74, 58);
        cairo_move_to(cr, 74, 42);
        cairo_line_to(cr, 60, 58);
        glyphStroke(cr, 6);
    }
}
void face(cairo_t* cr, bool girl) {
    const Rgb skin = hex(0xFFE0CF), hair = girl ? hex(0x8A4B2C) : hex(0x3B2E2A);
    // Long hair goes down before the head so that it hangs behind the face; the fringe is drawn
    // after the head and overlaps the forehead. Swapping either order would hide the face or the
    // fringe.
    if (girl) {
        roundRectPath(cr, 22, 30, 56, 52, 24);
        inked(cr, hair, 2.5);
    }
    cairo_arc(cr, 50, 52, 22, 0, 2 * M_PI);
    inked(cr, skin, 2.5);
    cairo_move_to(cr, 27, 50);
    cairo_curve_to(cr, 26, 24, 74, 24, 73, 50);
    cairo_curve_to(cr, 62, 40, 44, 36, 27, 50);
    inked(cr, hair, 2.5);
    for (int s : {-1, 1}) {
        cairo_arc(cr, 50 + s * 9, 54, 3, 0, 2 * M_PI);
        setColour(cr, kInk);
        cairo_fill(cr);
        cairo_arc(cr, 50 + s * 14, 61, 3.5, 0, 2 * M_PI);
        setColour(cr, kPink, 0.5);
        cairo_fill(cr);
    }
    // With y pointing down, the angles from 0.3 to M_PI - 0.3 pass through the bottom of the
    // circle, so the arc is a smile.
    cairo_arc(cr, 50, 60, 6, 0.3, M_PI - 0.3);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, kInk);
    cairo_stroke(cr);
    if (girl) {
        heartPath(cr, 69, 36, 9);
        inked(cr, kPink, 2);
    }
}
// Drawn around its own origin and then moved to (cx, cy) and scaled by s, outlines included.
// Before scaling it reaches from about -26.5 at the top of the shackle to 31.75 below the body, so
// the origin lies slightly above its middle.
void padlock(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_arc(cr, 0, -8, 13, M_PI, 2 * M_PI);
    cairo_line_to(cr, 13, 2);
    cairo_move_to(cr, -13, 2);
    cairo_line_to(cr, -13, -8);
    // Stroking one path twice gives an outlined bar: 11 wide in ink, then 6 wide in grey, leaves
    // 2.5 of ink on each side. The legs end at y 2, and the body, which starts at -2 and is
    // painted later, hides their cut ends.
    cairo_set_line_width(cr, 11);
    setColour(cr, kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 6);
    setColour(cr, hex(0xC9CED8));
    cairo_stroke(cr);
    roundRectPath(cr, -21, -2, 42, 32, 7);
    vgrad(cr, -2, 30, kGold.mix(kWhite, 0.3), kGold.scaled(0.85));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3.5);
    setColour(cr, kInk);
    cairo_stroke(cr);
    // Circle and slot form one path. Both run the same way round, so under the default winding
    // rule their overlap is filled too and they merge into a keyhole.
    cairo_arc(cr, 0, 10, 4.5, 0, 2 * M_PI);
    cairo_rectangle(cr, -2, 10, 4, 11);
    setColour(cr, kInk);
    cairo_fill(cr);
    cairo_restore(cr);
}
void chest(cairo_t* cr, bool open) {
    const Rgb wood = hex(0xC57A45), band = kGold;
    // Either branch draws just what sits above y 50. The box, bands and lock plate below are
    // shared and painted afterwards, so the front of the box covers whatever reaches down past its
    // rim.
    if (open) {
        // Light spilling out, the lid tipped back.
        cairo_move_to(cr, 24, 50);
        cairo_line_to(cr, 8, 6);
        cairo_line_to(cr, 92, 6);
        cairo_line_to(cr, 76, 50);
        cairo_close_path(cr);
        vgrad(cr, 6, 50, hex(0xFFF6C8), kGold, 0.7);
        cairo_fill(cr);
        roundRectPath(cr, 18, 26, 64, 20, 8);
        inked(cr, wood.scaled(0.8));
        // Six coins at x 30 to 70 in steps of 8, with every second one 3 units higher. A radius of
        // 5 makes neighbours overlap, and their lower parts disappear behind the box drawn later.
        for (int i = 0; i < 6; ++i) {
            cairo_arc(cr, 30 + i * 8, 50 - (i % 2) * 3, 5, 0, 2 * M_PI);
            inked(cr, kGold.mix(kWhite, 0.2), 1.5);
        }
    } else {
        cairo_move_to(cr, 16, 50);
        cairo_curve_to(cr, 16, 24, 84, 24, 84, 50);
        cairo_close_path(cr);
        inked(cr, wood);
        cairo_rectangle(cr, 44, 30, 12, 20);
        inked(cr, band, 2);
    }
    roundRectPath(cr, 16, 50, 68, 36, 5);
    inked(cr, wood);
    cairo_rectangle(cr, 16, 56, 68, 6);
    inked(cr, band, 2);
    cairo_rectangle(cr, 44, 50, 12, 36);
    inked(cr, band, 2);
    roundRectPath(cr, 45, 56, 10, 12, 3);
    inked(cr, hex(0xFFF0B0), 2);
}
void giftBox(cairo_t* cr) {
    roundRectPath(cr, 24, 44, 52, 34, 4);
    inked(cr, kPink);
    roundRectPath(cr, 20, 34, 60, 12, 4);
    inked(cr, kPink.mix(kWhite, 0.25));
    cairo_rectangle(cr, 45, 34, 10, 44);
    inked(cr, kGold, 2);
    // Each loop of the bow is one curve that leaves the knot at (50, 34) and returns to it; s
    // mirrors the control points to the left and right.
    for (int s : {-1, 1}) {
        cairo_move_to(cr, 50, 34);
        cairo_curve_to(cr, 50 + s * 22, 14, 50 + s * 26, 34, 50, 34);
        inked(cr, kGold, 2.5);
    }
}
// Four curves link the points at distance r. Both control points of each curve sit on the same
// spot just 0.12 r from the centre, which pulls the sides inward and leaves four thin rays.
// Nothing is drawn beyond r, so r can be used to keep a sparkle inside a border.
void sparkle(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double alpha = 1) {
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
    setColour(cr, c, alpha);
    cairo_fill(cr);
}
void videoGlyph(cairo_t* cr) {
    roundRectPath(cr, 22, 32, 42, 36, 7);
    glyphFill(cr);
    cairo_move_to(cr, 64, 46);
    cairo_line_to(cr, 80, 36);
    cairo_line_to(cr, 80, 64);
    cairo_line_to(cr, 64, 54);
    cairo_close_path(cr);
    glyphFill(cr);
    cairo_move_to(cr, 37, 41);
    cairo_line_to(cr, 51, 50);
    cairo_line_to(cr, 37, 59);
    cairo_close_path(cr);
    setColour(cr, kPink);
    cairo_fill(cr);
}
void retryGlyph(cairo_t* cr) {
    // The ring runs clockwise from -45 to 261 degrees and leaves a gap of 54 degrees near the top
    // right.
    cairo_arc(cr, 50, 50, 20, -M_PI * 0.25, M_PI * 1.45);
    glyphStroke(cr, 9);
    // The head sits at the start of the arc, nudged 2 units outward each way. Its angle is the
    // arc's tangent there, -M_PI / 4 + M_PI / 2, turned round by M_PI, so it points up and left
    // into the gap and the arrow reads as turning anticlockwise.
    arrowHead(cr, 50 + 20 * std::cos(-M_PI * 0.25) + 2, 50 + 20 * std::sin(-M_PI * 0.25) - 2,
              -M_PI * 0.25 + M_PI / 2 + M_PI, 12);
}
void timerGlyph(cairo_t* cr) {
    cairo_arc(cr, 50, 54, 22, 0, 2 * M_PI);
    glyphFill(cr);
    roundRectPath(cr, 44, 22, 12, 8, 2);
    glyphFill(cr);
    cairo_move_to(cr, 50, 54);
    cairo_line_to(cr, 50, 40);
    cairo_move_to(cr, 50, 54);
    cairo_line_to(cr, 60, 60);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 4.5);
    setColour(cr, kInk);
    cairo_stroke(cr);
}
void hand(cairo_t* cr) {
    // A pointing hand, fingertip at the top left so the sprite's corner marks the spot.
    cairo_save(cr);
    cairo_translate(cr, 14, 10);
    cairo_rotate(cr, -0.55);
    const Rgb skin = hex(0xFFE3D3);
    roundRectPath(cr, -7, 0, 15, 48, 7.5);  // index finger
    inked(cr, skin, 3);
    cairo_move_to(cr, -10, 36);
    cairo_curve_to(cr, -26, 38, -26, 58, -12, 64);
    cairo_line_to(cr, -10, 90);
    cairo_line_to(cr, 34, 90);
    cairo_curve_to(cr, 44, 76, 44, 60, 38, 44);
    cairo_curve_to(cr, 36, 34, 26, 34, 24, 42);
    cairo_curve_to(cr, 22, 32, 12, 32, 10, 40);
    cairo_line_to(cr, 8, 38);
    cairo_line_to(cr, -8, 38);
    cairo_close_path(cr);
    inked(cr, skin, 3);
    // The palm's outline has just been drawn across the finger. Filling the finger again without
    // an outline wipes that line out, so finger and palm look like one piece.
    roundRectPath(cr, -7, 0, 15, 44, 7.5);
    setColour(cr, skin);
    cairo_fill(cr);
    // This restores the finger's outline as an open path, up one side, round the tip and down the
    // other. Closing it would put a line back across the base of the finger.
    cairo_move_to(cr, -7, 40);
    cairo_line_to(cr, -7, 8);
    cairo_arc(cr, 0.5, 7.5, 7.5, M_PI, 2 * M_PI);
    cairo_line_to(cr, 8, 40);
    cairo_set_line_width(cr, 3);
    setColour(cr, kInk);
    cairo_stroke(cr);
    roundRectPath(cr, -3, 3, 7, 7, 3);
    setColour(cr, hex(0xFFFFFF), 0.8);
    cairo_fill(cr);
    // The cuff comes last because it covers the palm's bottom edge at y 90 and is wider than the
    // palm on both sides.
    cairo_rectangle(cr, -16, 88, 56, 12);
    inked(cr, kTeal, 3);
    cairo_restore(cr);
}
void wifiOff(cairo_t* cr) {
    // All three arcs are centred on the dot at (50, 68) and span about -140 to -40 degrees, which
    // is upward because y points down. The slash must follow them to lie on top.
    for (double r : {30.0, 20.0, 10.0}) {
        cairo_arc(cr, 50, 68, r, -M_PI * 0.78, -M_PI * 0.22);
        glyphStroke(cr, 6.5);
    }
    cairo_arc(cr, 50, 68, 4.5, 0, 2 * M_PI);
    glyphFill(cr);
    cairo_move_to(cr, 28, 28);
    cairo_line_to(cr, 72, 72);
    glyphStroke(cr, 7, kCoral.mix(kWhite, 0.3));
}
void paletteGlyph(cairo_t* cr) {
    cairo_move_to(cr, 50, 22);
    cairo_curve_to(cr, 82, 22, 86, 56, 74, 66);
    cairo_curve_to(cr, 66, 72, 58, 62, 52, 70);
    cairo_curve_to(cr, 46, 80, 20, 76, 18, 54);
    cairo_curve_to(cr, 16, 34, 30, 22, 50, 22);
    cairo_close_path(cr);
    glyphFill(cr, kCream);
    // Colours and positions are parallel arrays, and the loop below runs to a fixed 5, so a new
    // blob needs a change in all three places.
    const Rgb blobs[] = {kPink, kGold, kTeal, kGreen, kLilac};
    const Pt at[] = {{34, 38}, {50, 32}, {66, 38}, {70, 53}, {30, 56}};
    for (int i = 0; i < 5; ++i) {
        cairo_arc(cr, at[i].x, at[i].y, 6.5, 0, 2 * M_PI);
        setColour(cr, blobs[i]);
        cairo_fill(cr);
    }
}
void swapGlyph(cairo_t* cr) {
    cairo_move_to(cr, 38, 70);
    cairo_line_to(cr, 38, 34);
    glyphStroke(cr, 8);
    // The head is centred 6 units past the end of the stem. Its back edge falls near y 36, so the
    // stem's round end at 34 is hidden, and its tip reaches 16. The other arrow is this one turned
    // half round the centre of the badge.
    arrowHead(cr, 38, 28, -M_PI / 2, 12);
    cairo_move_to(cr, 62, 30);
    cairo_line_to(cr, 62, 66);
    glyphStroke(cr, 8);
    arrowHead(cr, 62, 72, M_PI / 2, 12);
}
void removeGlyph(cairo_t* cr) {
    // A clothes hanger with a cross: take the item off.
    cairo_move_to(cr, 50, 38);
    cairo_curve_to(cr, 50, 30, 60, 30, 58, 24);
    // Going back to the neck starts a new subpath, so cairo_close_path returns to (50, 38) and not
    // to the start of some longer line through the hook.
    cairo_move_to(cr, 50, 38);
    cairo_line_to(cr, 22, 58);
    cairo_line_to(cr, 78, 58);
    cairo_close_path(cr);
    glyphStroke(cr, 6);
    cairo_move_to(cr, 40, 66);
    cairo_line_to(cr, 60, 82);
    cairo_move_to(cr, 60, 66);
    cairo_line_to(cr, 40, 82);
    glyphStroke(cr, 6, kCoral.mix(kWhite, 0.4));
}

// A curved arrow over the top of the badge: back (dir -1) or forward (dir 1).
void turnArrow(cairo_t* cr, int dir) {
    cairo_save(cr);
    // Only the back arrow has coordinates. For forward the axes are flipped so that x becomes 100
    // - x, which moves the head from 30 to 70 and makes it point right.
    if (dir > 0) {
        cairo_translate(cr, 100, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_move_to(cr, 70, 68);
    cairo_curve_to(cr, 74, 44, 60, 34, 46, 36);
    cairo_line_to(cr, 38, 36);
    glyphStroke(cr, 9);
    arrowHead(cr, 30, 36, M_PI, 15);
    cairo_restore(cr);
}
// A die tipped on its corner, showing five: randomise.
void diceGlyph(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 50, 51);
    cairo_rotate(cr, -0.26);
    roundRectPath(cr, -22, -22, 44, 44, 10);
    cairo_save(cr);
    cairo_translate(cr, 0, 2.2);
    setColour(cr, kInk, 0.22);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    // glyphFill is not used here because it would clear the path, and the ink outline below still
    // needs it.
    setColour(cr, kWhite);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, kInk);
    cairo_stroke(cr);
    const Pt pips[] = {{-11, -11}, {11, -11}, {0, 0}, {-11, 11}, {11, 11}};
    for (const Pt& p : pips) {
        cairo_arc(cr, p.x, p.y, 4.6, 0, 2 * M_PI);
        // The exact comparison holds because the pips are literals: the middle one alone has x
        // equal to 0, and it gets the pink.
        setColour(cr, p.x == 0 ? kPink.scaled(0.85) : kInk);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A panel: drop shadow, plum outline, cream body with a lighter inner rim.
// A cog: eight rounded teeth round a ring, the hole showing the badge.
void gearGlyph(cairo_t* cr) {
    // The outline has 16 sectors of 22.5 degrees, sector i centred on i * 22.5 degrees. Even
    // sectors run at radius 27 and make the eight teeth, odd ones at 20 make the gaps, and sector
    // 0 is a tooth pointing right.
    const int teeth = 8;
    const double outer = 27, inner = 20;
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = (i - 0.5) * M_PI / teeth, a1 = (i + 0.5) * M_PI / teeth;
        const double r = i % 2 == 0 ? outer : inner;
        // Each tooth a little narrower at its tip than at its root.
        const double pinch = i % 2 == 0 ? 0.12 : -0.12;
        if (i == 0)
            cairo_move_to(cr, 50 + std::cos(a0 + pinch) * r, 50 + std::sin(a0 + pinch) * r);
        else
            cairo_line_to(cr, 50 + std::cos(a0 + pinch) * r, 50 + std::sin(a0 + pinch) * r);
        cairo_line_to(cr, 50 + std::cos(a1 - pinch) * r, 50 + std::sin(a1 - pinch) * r);
    }
    cairo_close_path(cr);
    // The new subpath prevents a line from the rim to the hole. The hole is then traced in the
    // opposite direction to the teeth, so the winding counts cancel to zero inside it and a plain
    // fill leaves it open.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 50, 50, 8.5, 2 * M_PI, 0);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3);
    glyphFill(cr);
}

// An on/off switch: a rounded track, green when on, with a cream knob at its end.
void switchSprite(cairo_t* cr, double w, double h, bool on) {
    // Works in sprite pixels, not in the 100 unit box, as do panel and pill. The track is h - 16
    // high, starting at 6, which leaves room underneath for the shadow. At 160 x 80, r is 32 and
    // the track spans x 6 to 154 and y 6 to 70.
    const double r = (h - 16) / 2;
    roundRectPath(cr, 6, 12, w - 12, h - 16, r);
    setColour(cr, kInk, 0.22);
    cairo_fill(cr);
    const Rgb track = on ? kGreen : hex(0xCFC6D8);
    roundRectPath(cr, 6, 6, w - 12, h - 16, r);
    setColour(cr, track.scaled(0.82));
    cairo_fill(cr);
    roundRectPath(cr, 10, 9, w - 20, h - 22, r - 4);
    vgrad(cr, 8, h - 14, track.scaled(0.9), track.mix(kWhite, 0.25));
    cairo_fill(cr);
    // The knob shares the centre of the track's round end, so it keeps an even margin of 5 there.
    // At 160 x 80 it sits at x 122 when on and 38 when off, both at y 38.
    const double kx = on ? w - 6 - r : 6 + r, ky = 6 + r;
    cairo_arc(cr, kx, ky + 3, r - 5, 0, 2 * M_PI);
    setColour(cr, kInk, 0.25);
    cairo_fill(cr);
    cairo_arc(cr, kx, ky, r - 5, 0, 2 * M_PI);
    vgrad(cr, ky - r, ky + r, kWhite, kCream.scaled(0.94));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColour(cr, track.scaled(0.7));
    cairo_stroke(cr);
}

// Four layers, each drawn over the last: shadow, ink, body, inner rim. The ink shows as a border 6
// wide because the body is inset by that much. Corner radii shrink with the insets to keep the
// curves nearly parallel, so r has to be more than 12 or the rim would be given a radius of zero
// or less.
void panel(cairo_t* cr, double w, double h, const Rgb& body, double r) {
    roundRectPath(cr, 8, 14, w - 16, h - 18, r);
    setColour(cr, kInk, 0.25);
    cairo_fill(cr);
    roundRectPath(cr, 8, 8, w - 16, h - 18, r);
    setColour(cr, kInk);
    cairo_fill(cr);
    roundRectPath(cr, 14, 14, w - 28, h - 30, r - 6);
    vgrad(cr, 14, h - 16, body.mix(kWhite, 0.5), body);
    cairo_fill(cr);
    roundRectPath(cr, 22, 22, w - 44, h - 46, r - 12);
    cairo_set_line_width(cr, 3);
    setColour(cr, kWhite, 0.7);
    cairo_stroke(cr);
}
// The same layering as switchSprite with a gloss on top. At 320 x 96 the radius is 40, the rim
// spans y 6 to 86 and the face 8 to 82; those face limits are also the gradient's ends, so the
// three have to change together.
void pill(cairo_t* cr, double w, double h, const Rgb& c) {
    const double r = (h - 16) / 2;
    roundRectPath(cr, 6, 12, w - 12, h - 16, r);
    setColour(cr, kInk, 0.25);
    cairo_fill(cr);
    roundRectPath(cr, 6, 6, w - 12, h - 16, r);
    setColour(cr, c.scaled(0.8));
    cairo_fill(cr);
    roundRectPath(cr, 10, 8, w - 20, h - 22, r - 4);
    vgrad(cr, 8, h - 14, c.mix(kWhite, 0.35), c);
    cairo_fill(cr);
    roundRectPath(cr, 22, 12, w - 44, (h - 22) * 0.35, (h - 22) * 0.17);
    setColour(cr, kWhite, 0.3);
    cairo_fill(cr);
}

// The font is looked up by name on the machine that runs this, so the lettering and its measured
// size depend on the fonts installed there.
void text(cairo_t* cr, const char* s, double cx, double cy, double size, const Rgb& fill, double outline) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s, &e);
    // Centres the inked box of the string, not its advance width, which is why the bearings are
    // subtracted. With a width of 100, an x_bearing of 4 and cx at 150, the pen starts at 96 and
    // the ink covers 100 to 200.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, s);
    // The outline is stroked before the fill, so the fill covers its inner half and the letters
    // keep their weight: an outline of 5 shows as about 2.5. Zero or less leaves it out.
    if (outline > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, outline);
        setColour(cr, kInk);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, fill);
    cairo_fill(cr);
}

// A little bird with a needle: the game's mark.
void bird(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // s is the length that 100 of the bird's units take up, and stroke widths scale with it, so
    // the bird keeps its proportions at any size. The shapes are not centred on the origin;
    // callers have to allow for that.
    cairo_scale(cr, s / 100, s / 100);
    // Tail feathers, behind the body.
    for (auto [tx, ty] : {std::pair{-70.0, -34.0}, {-74.0, -14.0}}) {
        // Both feathers grow from the same root and differ only in their tip (tx, ty). The root
        // lies inside the body, which is painted next and covers it.
        cairo_move_to(cr, -26, 2);
        cairo_curve_to(cr, -40, -8, tx + 10, ty - 4, tx, ty);
        cairo_curve_to(cr, tx + 8, ty + 12, -30, 18, -22, 14);
        cairo_close_path(cr);
        inked(cr, kTeal.scaled(0.8), 5);
    }
    // Body and head in one round shape.
    cairo_move_to(cr, -34, 6);
    cairo_curve_to(cr, -34, -26, -4, -30, 10, -30);
    cairo_curve_to(cr, 12, -56, 52, -56, 52, -28);
    cairo_curve_to(cr, 52, -12, 44, 0, 36, 8);
    cairo_curve_to(cr, 24, 34, -34, 40, -34, 6);
    cairo_close_path(cr);
    inked(cr, kTeal, 5);
    // Light belly.
    cairo_move_to(cr, -14, 26);
    cairo_curve_to(cr, 8, 30, 30, 18, 36, 2);
    cairo_curve_to(cr, 24, 20, 4, 24, -14, 26);
    cairo_close_path(cr);
    setColour(cr, kWhite, 0.55);
    cairo_fill(cr);
    // Wing folded along the back.
    cairo_move_to(cr, 12, -6);
    cairo_curve_to(cr, 4, -22, -24, -20, -36, -12);
    cairo_curve_to(cr, -24, 8, 2, 12, 12, -6);
    cairo_close_path(cr);
    inked(cr, kPink, 4);
    // Beak holding the needle.
    cairo_move_to(cr, 50, -34);
    cairo_line_to(cr, 70, -28);
    cairo_line_to(cr, 50, -22);
    cairo_close_path(cr);
    inked(cr, kGold, 4);
    cairo_arc(cr, 34, -34, 5, 0, 2 * M_PI);
    setColour(cr, kInk);
    cairo_fill(cr);
    cairo_arc(cr, 35.5, -35.5, 1.6, 0, 2 * M_PI);
    setColour(cr, kWhite);
    cairo_fill(cr);
    cairo_arc(cr, 36, -20, 5, 0, 2 * M_PI);
    setColour(cr, kPink, 0.45);
    cairo_fill(cr);
    // The needle goes over the beak, so it is drawn after it. The pink thread starts from the
    // needle's upper end at (58, -40) and reuses the round caps set here.
    cairo_move_to(cr, 58, -40);
    cairo_line_to(cr, 92, -16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.5);
    setColour(cr, hex(0x9AA0B0));
    cairo_stroke(cr);
    cairo_move_to(cr, 58, -40);
    cairo_curve_to(cr, 40, -70, 80, -86, 96, -64);
    cairo_curve_to(cr, 108, -46, 96, -30, 104, -22);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, kPink);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void sparkles(cairo_t* cr, double w, double h, int n, double alpha) {
    // Fixed multipliers wrapped by the picture size scatter the sparkles without a random
    // generator, so every run gives the same picture. At 1280 x 720, i = 3 lands on x = 1623 -
    // 1280 = 343 and y = 910 - 720 = 190 with a radius of 18. Radii cycle through 6, 10, 14 and
    // 18.
    for (int i = 0; i < n; ++i) {
        const double x = std::fmod(i * 541.0, w), y = std::fmod(i * 293.0 + 31, h);
        sparkle(cr, x, y, 6 + (i % 4) * 4, kWhite, alpha);
    }
}

// Paints the whole picture opaque, so it has to come before everything else in a scene.
void backdrop(cairo_t* cr, double w, double h, const Rgb& top, const Rgb& bottom) {
    cairo_rectangle(cr, 0, 0, w, h);
    vgrad(cr, 0, h, top, bottom);
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {
        // Placed by the same wrapping as in sparkles. At 1280 x 720, i = 4 gives x = 1556 - 1280 =
        // 276, y = 932 - 720 = 212 and a radius of 0.12 * 720 = 86.4. Discs that cross the edge
        // are simply cut off by it.
        const double x = std::fmod(i * 389.0, w), y = std::fmod(i * 233.0, h);
        cairo_arc(cr, x, y, h * (0.08 + 0.04 * (i % 3)), 0, 2 * M_PI);
        setColour(cr, kWhite, 0.12);
        cairo_fill(cr);
    }
    sparkles(cr, w, h, 24, 0.5);
}

// Square sprites are drawn in the 100-unit box.
using Glyph = void (*)(cairo_t*);
// A plain function pointer takes just the context. Glyphs with a further parameter, even one with
// a default, therefore need a small lambda in the table, and such a lambda must not capture
// anything.
struct BadgeSpec {
    Rgb colour;
    Glyph glyph;
};
// Built once, on the first call. The keys are views and do not own their text, so the names have
// to outlive the map. drawUiSprite looks here first, so an entry takes precedence over any later
// test for the same name. An entry is enough to draw a new badge, as uiSize gives unlisted names
// the icon size.
const std::map<std::string_view, BadgeSpec>& badges() {
    static const std::map<std::string_view, BadgeSpec> m = {
        {kit::ui::kPicker, {kLilac, paletteGlyph}},
        {kit::ui::kPickerClose, {kLilac, [](cairo_t* cr) { checkGlyph(cr); }}},
        {kit::ui::kPlus, {kPink, plusGlyph}},
        {kit::ui::kSwap, {kTeal, swapGlyph}},
        {kit::ui::kHome, {kTeal, homeGlyph}},
        {kit::ui::kSave, {kPink, saveGlyph}},
        {kit::ui::kShare, {kTeal, shareGlyph}},
        {kit::ui::kEdit, {kGold, pencil}},
        {kit::ui::kDone, {kGreen, checkGlyph}},
        {kit::ui::kNext, {kPink, [](cairo_t* cr) { chevron(cr, 1); }}},
        {kit::ui::kClose, {kCoral, [](cairo_t* cr) { crossGlyph(cr); }}},
        {kit::ui::kDelete, {kCoral, trash}},
        {kit::ui::kGallery, {kLilac, pictureGlyph}},
        {kit::ui::kRemove, {kCoral, removeGlyph}},
        {kit::ui::kArrowLeft, {kTeal, [](cairo_t* cr) { chevron(cr, -1); }}},
        {kit::ui::kArrowRight, {kTeal, [](cairo_t* cr) { chevron(cr, 1); }}},
        {kit::ui::kSoundOn, {kTeal, [](cairo_t* cr) { speaker(cr, true); }}},
        {kit::ui::kSoundOff, {hex(0xA9A2B3), [](cairo_t* cr) { speaker(cr, false); }}},
        {kit::ui::kGirl, {kPink, [](cairo_t* cr) { face(cr, true); }}},
        {kit::ui::kBoy, {kTeal, [](cairo_t* cr) { face(cr, false); }}},
        {kit::ui::kVideo, {kGold, videoGlyph}},
        {kit::ui::kRetry, {kCoral, retryGlyph}},
        {kit::ui::kTimer, {kPink, timerGlyph}},
        {kit::ui::kNoNet, {kLilac, wifiOff}},
        {kit::ui::kUndo, {kTeal, [](cairo_t* cr) { turnArrow(cr, -1); }}},
        {kit::ui::kRedo, {kTeal, [](cairo_t* cr) { turnArrow(cr, 1); }}},
        {kit::ui::kDice, {kPink, diceGlyph}},
        {kit::ui::kGear, {kLilac, gearGlyph}},
    };
    return m;
}

// Handles the five names that drawUiSprite sends here, in sprite pixels; any other name would draw
// nothing.
void fullScreen(cairo_t* cr, std::string_view name, double w, double h) {
    if (name == kit::ui::kTutorial) {
        cairo_rectangle(cr, 0, 0, w, h);
        setColour(cr, hex(0x2A1D33), 0.62);
        cairo_fill(cr);
        // The extra darkness starts at a tenth of the height from the centre and is still growing
        // at the corners. At 1280 x 720 the radii are 72 and 896 while a corner is about 734 away,
        // so it reaches roughly 0.2 there, not the full 0.25.
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h * 0.5, h * 0.1, w / 2, h * 0.5, w * 0.7);
        cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.25);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    } else if (name == kit::ui::kFlash) {
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, h * 0.2, w / 2, h / 2, w * 0.65);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.85);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    } else if (name == kit::ui::kCameraFrame) {
        const double m = 36, l = 90;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Two passes over the same corners: a wide translucent ink line, then a white one on top.
        // Widths of 14 and 8 leave 3 of ink on each side, which keeps the frame visible on bright
        // pictures.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_set_line_width(cr, pass ? 8 : 14);
            setColour(cr, pass ? kWhite : kInk, pass ? 1 : 0.35);
            for (int sx : {0, 1})
                for (int sy : {0, 1}) {
                    // sx and sy choose the corner, and dx and dy point from it into the picture.
                    // At 1280 x 720 the top right corner is (1244, 36), with one arm going left to
                    // 1154 and the other down to 126.
                    const double x = sx ? w - m : m, y = sy ? h - m : m;
                    const double dx = sx ? -l : l, dy = sy ? -l : l;
                    cairo_move_to(cr, x + dx, y);
                    cairo_line_to(cr, x, y);
                    cairo_line_to(cr, x, y + dy);
                }
            cairo_stroke(cr);
        }
        cairo_arc(cr, m + 40, m + 40, 12, 0, 2 * M_PI);
        setColour(cr, kCoral);
        cairo_fill(cr);
        cairo_set_line_width(cr, 3);
        setColour(cr, kWhite, 0.6);
        cairo_move_to(cr, w / 2 - 24, h / 2);
        cairo_line_to(cr, w / 2 + 24, h / 2);
        cairo_move_to(cr, w / 2, h / 2 - 24);
        cairo_line_to(cr, w / 2, h / 2 + 24);
        cairo_stroke(cr);
    } else if (name == kit::ui::kLoading) {
        backdrop(cr, w, h, hex(0xFFC3D8), hex(0xC9B3F2));
        bird(cr, w / 2, h * 0.3, h * 0.3);
        drawTitle(cr, w / 2, h * 0.56, h * 0.14);
        text(cr, "dress up & design", w / 2, h * 0.68, h * 0.045, kWhite, 5);
    } else if (name == kit::ui::kHouseAd) {
        backdrop(cr, w, h, hex(0x8FDCE6), hex(0xFFB8D0));
        bird(cr, w * 0.25, h * 0.45, h * 0.4);
        drawTitle(cr, w * 0.62, h * 0.36, h * 0.15);
        text(cr, "New looks every day!", w * 0.62, h * 0.55, h * 0.07, kWhite, 6);
        cairo_save(cr);
        // Moves the origin so that the 300 wide button is centred under the title; 150 is half its
        // width. The label sits at y 42 rather than 48, half the button's height, because the
        // pill's face ends at 82 and the rest is rim and shadow.
        cairo_translate(cr, w * 0.62 - 150, h * 0.66);
        pill(cr, 300, 96, kGreen);
        text(cr, "PLAY", 150, 42, 40, kWhite, 5);
        cairo_restore(cr);
    }
}

}  // namespace

// Centres the word by its inked box, as text does. The shadow is painted first, 0.06 of size
// lower, then the outline, then the letters over the outline's inner half: at size 100 the stroke
// is 14 wide and about 7 of it shows.
void drawTitle(cairo_t* cr, double cx, double cy, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    const char* t = "Tailorbird";
    cairo_text_extents_t e;
    cairo_text_extents(cr, t, &e);
    const double x = cx - e.width / 2 - e.x_bearing, y = cy - e.height / 2 - e.y_bearing;
    cairo_move_to(cr, x, y + size * 0.06);
    cairo_text_path(cr, t);
    setColour(cr, kInk, 0.35);
    cairo_fill(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, t);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, size * 0.14);
    setColour(cr, kInk);
    cairo_stroke_preserve(cr);
    // Only the source changes here; the letter path preserved by the stroke is still waiting to be
    // filled. The word has no descenders, so the gradient from y - e.height to the baseline y
    // covers about the full height of the letters.
    vgrad(cr, y - e.height, y, kWhite, hex(0xFFE1EC));
    cairo_fill(cr);
}

void drawAppIcon(cairo_t* cr, double size) {
    // The loading screen's colours on a rounded tile, with the logo's bird filling most of it.
    const double m = size * 0.04, r = size * 0.2;
    roundRectPath(cr, m, m + size * 0.02, size - 2 * m, size - 2 * m - size * 0.01, r);
    setColour(cr, kInk, 0.3);
    cairo_fill(cr);
    roundRectPath(cr, m, m, size - 2 * m, size - 2 * m - size * 0.01, r);
    vgrad(cr, m, size - m, hex(0xFFC3D8), hex(0xC9B3F2));
    cairo_fill_preserve(cr);
    // The lower limit keeps the outline at least one unit wide on small icons: at size 32 the
    // product is just 0.8.
    cairo_set_line_width(cr, std::max(1.0, size * 0.025));
    setColour(cr, kInk);
    cairo_stroke(cr);
    // The bird spans about 186 x 126 of its units around (15, -23).
    const double s = size * 0.41;
    bird(cr, size / 2 - 0.15 * s, size / 2 + 0.23 * s, s);
}

void uiSize(std::string_view name, int& w, int& h) {
    namespace u = kit::ui;
    // The default for names the chain does not mention, which covers the badges as well as the
    // star, the gift and the tab.
    w = h = kit::kIconSize;
    if (name == u::kTutorial || name == u::kFlash || name == u::kCameraFrame || name == u::kLoading)
        w = 1280, h = 720;
    else if (name == u::kPanel)
        w = 640, h = 400;
    else if (name == u::kPickerPanel)
        w = kit::kPickerPanelWidth, h = kit::kPickerPanelHeight;
    else if (name == u::kNotice)
        w = 560, h = 160;
    else if (name == u::kButton || name == u::kButtonAlt)
        w = 320, h = 96;
    else if (name == u::kBar)
        w = 1280, h = 140;
    else if (name == u::kHouseAd)
        w = 960, h = 540;
    else if (name == u::kLoadingBar || name == u::kLoadingFill)
        w = 720, h = 48;
    else if (name == u::kLogo)
        w = 760, h = 280;
    else if (name == u::kStage)
        w = 320, h = 80;
    else if (name == u::kSwitchOn || name == u::kSwitchOff)
        w = 160, h = 80;
    else if (name == u::kChest || name == u::kChestOpen || name == u::kGlow)
        w = h = 256;
    else if (name == u::kLock || name == u::kRing || name == u::kThumbFrame || name == u::kHand)
        w = h = kThumbSize;
    else if (name == u::kParticle || name == u::kPageOn || name == u::kPageOff || name == u::kPadlock)
        w = h = 48;
    else if (name == u::kWhite)
        w = h = 16;
}

// Looks in the badge table first, then at the sprites measured in pixels, then at those drawn in
// the 100 unit box. Returns false for an unknown name with nothing painted, though the box scale
// has been applied by then. interfaceJobs ignores the result, so a new name in kit::kUiSprites
// needs a badge entry or a branch here.
bool drawUiSprite(cairo_t* cr, std::string_view name, int w, int h) {
    namespace u = kit::ui;
    const auto& b = badges();
    if (auto it = b.find(name); it != b.end()) {
        cairo_scale(cr, w / 100.0, h / 100.0);
        badge(cr, it->second.colour);
        it->second.glyph(cr);
        return true;
    }
    if (name == u::kTutorial || name == u::kFlash || name == u::kCameraFrame || name == u::kLoading ||
        name == u::kHouseAd) {
        fullScreen(cr, name, w, h);
        return true;
    }
    if (name == u::kPanel || name == u::kNotice || name == u::kPickerPanel) {
        panel(cr, w, h, name == u::kNotice ? hex(0xDDF5F8) : kCream, kit::kPanelCorner);
        return true;
    }
    if (name == u::kButton || name == u::kButtonAlt) {
        pill(cr, w, h, name == u::kButton ? kPink : kTeal);
        return true;
    }
    if (name == u::kSwitchOn || name == u::kSwitchOff) {
        switchSprite(cr, w, h, name == u::kSwitchOn);
        return true;
    }
    if (name == u::kBar) {
        roundRectPath(cr, 4, 8, w - 8, h - 10, 36);
        setColour(cr, kInk, 0.18);
        cairo_fill(cr);
        roundRectPath(cr, 4, 4, w - 8, h - 10, 36);
        setColour(cr, kWhite, 0.82);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 4);
        setColour(cr, kPink.mix(kWhite, 0.4));
        cairo_stroke(cr);
        return true;
    }
    if (name == u::kLoadingBar || name == u::kLoadingFill) {
        const double r = (h - 8) / 2.0;
        roundRectPath(cr, 4, 4, w - 8, h - 8, r);
        if (name == u::kLoadingBar) {
            setColour(cr, kInk);
            cairo_fill(cr);
            roundRectPath(cr, 9, 9, w - 18, h - 18, r - 5);
            setColour(cr, hex(0x7E6490));
            cairo_fill(cr);
        } else {
            roundRectPath(cr, 9, 9, w - 18, h - 18, r - 5);
            vgrad(cr, 9, h - 9, kPink.mix(kWhite, 0.45), kPink);
            cairo_fill_preserve(cr);
            // The clip takes over the preserved path and clears it, which leaves an empty path for
            // the stripes. It is never lifted, so anything drawn after this would be cut to the
            // bar as well.
            cairo_clip(cr);
            setColour(cr, kWhite, 0.22);
            // Each stripe is 16 wide, leans right by the full height h and repeats every 36.
            // Starting at -h makes the first ones reach the top left corner even though their feet
            // are outside the bar.
            for (double x = -h; x < w + h; x += 36) {
                cairo_move_to(cr, x, h);
                cairo_line_to(cr, x + 16, h);
                cairo_line_to(cr, x + 16 + h, 0);
                cairo_line_to(cr, x + h, 0);
                cairo_close_path(cr);
            }
            cairo_fill(cr);
        }
        return true;
    }
    if (name == u::kLogo) {
        // The bird beside the title, clear of its first letter.
        bird(cr, w * 0.14, h * 0.42, h * 0.42);
        drawTitle(cr, w * 0.62, h * 0.5, h * 0.28);
        return true;
    }
    if (name == u::kStage) {
        // A flat oval of light with a soft rim.
        cairo_save(cr);
        cairo_translate(cr, w / 2.0, h / 2.0);
        cairo_scale(cr, w / 2.0 - 2, h / 2.0 - 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2.0, h / 2.0, 0, w / 2.0, h / 2.0, w / 2.0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 0.8, 1, 1, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.15);
        cairo_matrix_t m;
        // A pattern matrix maps drawing coordinates to pattern coordinates, and the last call
        // applies first: move the centre to the origin, stretch y by w / h, move back. At 320 x
        // 80, a point 40 below the centre is treated as 160 away, the gradient's full radius, so
        // the round gradient becomes an oval that follows the shape.
        cairo_matrix_init_translate(&m, w / 2.0, h / 2.0);
        cairo_matrix_scale(&m, 1, static_cast<double>(w) / h);
        cairo_matrix_translate(&m, -w / 2.0, -h / 2.0);
        cairo_pattern_set_matrix(p, &m);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        return true;
    }
    // From here on the coordinates are box units. The branches above that use pixels have to
    // return before this line.
    cairo_scale(cr, w / 100.0, h / 100.0);
    if (name == u::kPadlock) {
        // On its own, for the corner of a category button: a soft halo keeps it readable.
        cairo_arc(cr, 50, 54, 40, 0, 2 * M_PI);
        setColour(cr, kCream, 0.9);
        cairo_fill(cr);
        padlock(cr, 50, 52, 1.35);
        return true;
    }
    if (name == u::kLock) {
        // A light veil so the item still shows through, the padlock and a play badge.
        roundRectPath(cr, 4, 4, 92, 92, 18);
        setColour(cr, kInk, 0.22);
        cairo_fill(cr);
        padlock(cr, 50, 44, 0.8);
        cairo_arc(cr, 74, 76, 15, 0, 2 * M_PI);
        inked(cr, kGold, 2.5);
        cairo_move_to(cr, 69, 69);
        cairo_line_to(cr, 81, 76);
        cairo_line_to(cr, 69, 83);
        cairo_close_path(cr);
        setColour(cr, kWhite);
        cairo_fill(cr);
    } else if (name == u::kChest || name == u::kChestOpen) {
        chest(cr, name == u::kChestOpen);
    } else if (name == u::kGift) {
        badge(cr, kGold.mix(kWhite, 0.3));
        giftBox(cr);
    } else if (name == u::kGlow) {
        // The glow fades to alpha 0 at radius 50, exactly the edge of the box, so the square it is
        // painted on cannot be seen.
        cairo_pattern_t* g = cairo_pattern_create_radial(50, 50, 0, 50, 50, 50);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.92, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 0.9, 0.55, 0.6);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.4, 0);
        cairo_rectangle(cr, 0, 0, 100, 100);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // The twelve rays, 30 degrees apart, gather in one path and are filled together after the
        // loop. Filling them one by one would add up their alpha where they meet at the centre.
        // Each restore undoes the rotation but leaves the path.
        for (int i = 0; i < 12; ++i) {
            cairo_save(cr);
            cairo_translate(cr, 50, 50);
            cairo_rotate(cr, i * M_PI / 6);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 48, -3);
            cairo_line_to(cr, 48, 3);
            cairo_close_path(cr);
            cairo_restore(cr);
        }
        setColour(cr, hex(0xFFF2B0), 0.35);
        cairo_fill(cr);
    } else if (name == u::kParticle) {
        sparkle(cr, 50, 50, 48, kWhite);
        sparkle(cr, 50, 50, 22, hex(0xFFF2A8));
    } else if (name == u::kStar) {
        starPath(cr, 50, 52, 44, 20, 5, 0);
        inked(cr, kGold, 4);
        starPath(cr, 46, 44, 14, 6, 5, 0);
        setColour(cr, kWhite, 0.5);
        cairo_fill(cr);
    } else if (name == u::kHand) {
        hand(cr);
    } else if (name == u::kRing) {
        cairo_set_line_width(cr, 7);
        roundRectPath(cr, 5, 5, 90, 90, 18);
        setColour(cr, kPink);
        cairo_stroke(cr);
        // The pink line covers 1.5 to 8.5 from the edge and this white one 8.5 to 10.5, so they
        // touch without overlapping.
        roundRectPath(cr, 9.5, 9.5, 81, 81, 14);
        cairo_set_line_width(cr, 2);
        setColour(cr, kWhite);
        cairo_stroke(cr);
        sparkle(cr, 88, 12, 10, kGold);
    } else if (name == u::kThumbFrame) {
        roundRectPath(cr, 4, 6, 92, 92, 18);
        setColour(cr, hex(0xC9B8D6));
        cairo_fill(cr);
        roundRectPath(cr, 4, 4, 92, 92, 18);
        setColour(cr, kWhite);
        cairo_fill(cr);
    } else if (name == u::kPageOn || name == u::kPageOff) {
        cairo_arc(cr, 50, 50, 40, 0, 2 * M_PI);
        inked(cr, name == u::kPageOn ? kPink : kWhite, 8);
    } else if (name == u::kWhite) {
        // u::kWhite is the name of a sprite, while the bare kWhite is the palette colour.
        cairo_rectangle(cr, 0, 0, 100, 100);
        setColour(cr, kWhite);
        cairo_fill(cr);
    } else if (name == u::kTab) {
        tab(cr, kWhite);
    } else {
        return false;
    }
    return true;
}

// category must be from 0 to kit::kCategoryCount - 1, because it indexes the colour table before
// the switch is reached. Scales the context itself, so the caller passes one without a box scale.
void drawCategoryIcon(cairo_t* cr, int category, int size) {
    cairo_scale(cr, size / 100.0, size / 100.0);
    // Indexed by the category's number, so renumbering the categories in kit moves the colours
    // too. If the count grows without a new entry here, the missing colour is filled in as zero.
    static const unsigned kTabs[kit::kCategoryCount] = {
        0xFFB8A8, 0x8FB6F0, 0xFF9EBE, 0xFF9A8A, 0xE6B27A, 0x7FCDEA, 0x8ED8B4, 0xB9A2E8, 0xFF8FA8,
        0xF5BE8A, 0xA896F0, 0xFFC96B, 0x9ADAF0, 0xFFD65C, 0xF09AD0, 0xA8E08A, 0xD49AF0};
    const Rgb c = hex(kTabs[category]);
    tab(cr, c);
    const Rgb fill = kWhite;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    auto ink = [&](double w = 3.5) { inked(cr, fill, w); };
    switch (category) {
        case kit::Body:
            cairo_arc(cr, 50, 34, 13, 0, 2 * M_PI);
            ink();
            cairo_move_to(cr, 28, 80);
            cairo_curve_to(cr, 28, 50, 72, 50, 72, 80);
            cairo_close_path(cr);
            ink();
            // Both eyes share one path. The line cairo adds between the two arcs encloses no area,
            // so a fill does not show it; a stroke would.
            cairo_arc(cr, 44, 36, 2, 0, 2 * M_PI);
            cairo_arc(cr, 56, 36, 2, 0, 2 * M_PI);
            setColour(cr, kInk);
            cairo_fill(cr);
            break;
        case kit::Bottoms:
            cairo_move_to(cr, 34, 24);
            cairo_line_to(cr, 66, 24);
            cairo_line_to(cr, 72, 80);
            cairo_line_to(cr, 56, 80);
            cairo_line_to(cr, 50, 42);
            cairo_line_to(cr, 44, 80);
            cairo_line_to(cr, 28, 80);
            cairo_close_path(cr);
            ink();
            cairo_move_to(cr, 34, 32);
            cairo_line_to(cr, 66, 32);
            cairo_set_line_width(cr, 2.5);
            setColour(cr, kInk);
            cairo_stroke(cr);
            break;
        case kit::Tops:
            cairo_move_to(cr, 40, 24);
            cairo_curve_to(cr, 44, 32, 56, 32, 60, 24);
            cairo_line_to(cr, 80, 34);
            cairo_line_to(cr, 74, 48);
            cairo_line_to(cr, 66, 44);
            cairo_line_to(cr, 66, 78);
            cairo_line_to(cr, 34, 78);
            cairo_line_to(cr, 34, 44);
            cairo_line_to(cr, 26, 48);
            cairo_line_to(cr, 20, 34);
            cairo_close_path(cr);
            ink();
            heartPath(cr, 50, 50, 10);
            setColour(cr, c);
            cairo_fill(cr);
            break;
        case kit::Shoes:
            cairo_move_to(cr, 26, 30);
            cairo_line_to(cr, 44, 30);
            cairo_line_to(cr, 46, 50);
            cairo_curve_to(cr, 60, 54, 80, 56, 80, 68);
            cairo_line_to(cr, 80, 74);
            cairo_line_to(cr, 24, 74);
            cairo_close_path(cr);
            ink();
            cairo_rectangle(cr, 24, 68, 56, 6);
            inked(cr, c.scaled(0.8), 2.5);
            break;
        case kit::Hair:
            cairo_move_to(cr, 24, 78);
            cairo_curve_to(cr, 14, 30, 40, 18, 52, 20);
            cairo_curve_to(cr, 80, 20, 88, 50, 76, 78);
            cairo_curve_to(cr, 70, 60, 70, 46, 62, 38);
            cairo_curve_to(cr, 50, 50, 38, 46, 34, 42);
            cairo_curve_to(cr, 30, 56, 30, 66, 24, 78);
            cairo_close_path(cr);
            ink();
            cairo_move_to(cr, 44, 28);
            cairo_curve_to(cr, 50, 26, 58, 28, 64, 32);
            cairo_set_line_width(cr, 3);
            setColour(cr, c);
            cairo_stroke(cr);
            break;
        case kit::Eyes:
            cairo_move_to(cr, 18, 52);
            cairo_curve_to(cr, 34, 28, 66, 28, 82, 52);
            cairo_curve_to(cr, 66, 72, 34, 72, 18, 52);
            ink();
            cairo_arc(cr, 50, 51, 13, 0, 2 * M_PI);
            setColour(cr, hex(0x4FA3E0));
            cairo_fill(cr);
            cairo_arc(cr, 50, 51, 6, 0, 2 * M_PI);
            setColour(cr, kInk);
            cairo_fill(cr);
            cairo_arc(cr, 54, 47, 3, 0, 2 * M_PI);
            setColour(cr, kWhite);
            cairo_fill(cr);
            break;
        case kit::Background:
            roundRectPath(cr, 20, 24, 60, 52, 8);
            ink();
            cairo_move_to(cr, 24, 72);
            cairo_line_to(cr, 42, 46);
            cairo_line_to(cr, 54, 62);
            cairo_line_to(cr, 62, 52);
            cairo_line_to(cr, 76, 72);
            cairo_close_path(cr);
            setColour(cr, c.scaled(0.85));
            cairo_fill(cr);
            cairo_arc(cr, 64, 38, 6, 0, 2 * M_PI);
            setColour(cr, kGold);
            cairo_fill(cr);
            break;
        case kit::Eyebrows:
            // Outlined bars made by stroking twice, as for the padlock's shackle: 13 of ink under
            // 7 of white leaves 3 on each side. The nose does the same with 12 and 6.
            for (int s : {-1, 1}) {
                cairo_move_to(cr, 50 + s * 8, 50);
                cairo_curve_to(cr, 50 + s * 14, 36, 50 + s * 30, 34, 50 + s * 36, 44);
                cairo_set_line_width(cr, 13);
                setColour(cr, kInk);
                cairo_stroke_preserve(cr);
                cairo_set_line_width(cr, 7);
                setColour(cr, fill);
                cairo_stroke(cr);
            }
            break;
        case kit::Mouth:
            cairo_move_to(cr, 20, 50);
            cairo_curve_to(cr, 34, 34, 44, 38, 50, 44);
            cairo_curve_to(cr, 56, 38, 66, 34, 80, 50);
            cairo_curve_to(cr, 66, 72, 34, 72, 20, 50);
            inked(cr, hex(0xFF6F8F), 3.5);
            cairo_move_to(cr, 22, 50);
            cairo_curve_to(cr, 40, 56, 60, 56, 78, 50);
            cairo_set_line_width(cr, 2.5);
            setColour(cr, kInk);
            cairo_stroke(cr);
            break;
        case kit::Nose:
            cairo_move_to(cr, 52, 22);
            cairo_curve_to(cr, 50, 42, 62, 56, 64, 64);
            cairo_curve_to(cr, 64, 74, 50, 76, 40, 70);
            cairo_set_line_width(cr, 12);
            setColour(cr, kInk);
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 6);
            setColour(cr, fill);
            cairo_stroke(cr);
            break;
        case kit::Glasses:
            for (int s : {-1, 1}) {
                // The left lens spans x 18 to 46 and the right one 54 to 82. The bridge and the
                // side arms below start from exactly those edges, so they have to move with the
                // lenses.
                roundRectPath(cr, 50 + s * 18 - 14, 38, 28, 24, 10);
                setColour(cr, hex(0xBFE6F7));
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 6);
                setColour(cr, kInk);
                cairo_stroke(cr);
            }
            cairo_move_to(cr, 46, 46);
            cairo_curve_to(cr, 48, 42, 52, 42, 54, 46);
            cairo_move_to(cr, 18, 44);
            cairo_line_to(cr, 12, 40);
            cairo_move_to(cr, 82, 44);
            cairo_line_to(cr, 88, 40);
            // Sets only the width; the colour is still the ink left by the last lens.
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            break;
        case kit::Scarf:
            // A scarf wrapped round a neck, both ends hanging with fringes.
            cairo_move_to(cr, 24, 30);
            cairo_curve_to(cr, 34, 50, 66, 50, 76, 30);
            cairo_line_to(cr, 78, 44);
            cairo_curve_to(cr, 66, 62, 34, 62, 22, 44);
            cairo_close_path(cr);
            ink();
            // x0 is the middle of each scarf end where it leaves the neck and x1 the middle at the
            // bottom, so the two ends spread apart from 40 and 56 to 34 and 62.
            for (auto [x0, x1] : {std::pair{40.0, 34.0}, {56.0, 62.0}}) {
                cairo_move_to(cr, x0 - 6, 54);
                cairo_line_to(cr, x0 + 6, 54);
                cairo_line_to(cr, x1 + 6, 80);
                cairo_line_to(cr, x1 - 6, 80);
                cairo_close_path(cr);
                ink();
                for (int k = -1; k <= 1; ++k) {
                    cairo_move_to(cr, x1 + k * 4, 81);
                    cairo_line_to(cr, x1 + k * 4, 88);
                }
                cairo_set_line_width(cr, 2.5);
                setColour(cr, kInk);
                cairo_stroke(cr);
            }
            setColour(cr, c);
            for (double y : {62.0, 70.0}) {
                cairo_rectangle(cr, 31, y, 12, 3);
                cairo_rectangle(cr, 56, y, 12, 3);
            }
            cairo_fill(cr);
            break;
        case kit::Wings:
            // Feathered wings: a long top edge out to the tip, three feather scallops back in.
            for (int s : {-1, 1}) {
                cairo_move_to(cr, 50 + s * 4, 58);
                cairo_curve_to(cr, 50 + s * 12, 34, 50 + s * 30, 22, 50 + s * 42, 20);
                cairo_curve_to(cr, 50 + s * 44, 32, 50 + s * 40, 40, 50 + s * 36, 44);
                cairo_curve_to(cr, 50 + s * 40, 52, 50 + s * 34, 58, 50 + s * 28, 58);
                cairo_curve_to(cr, 50 + s * 30, 66, 50 + s * 24, 72, 50 + s * 17, 70);
                cairo_curve_to(cr, 50 + s * 16, 78, 50 + s * 8, 78, 50 + s * 4, 70);
                cairo_close_path(cr);
                ink();
                cairo_move_to(cr, 50 + s * 10, 56);
                cairo_curve_to(cr, 50 + s * 18, 44, 50 + s * 26, 36, 50 + s * 36, 30);
                cairo_set_line_width(cr, 2.5);
                setColour(cr, c);
                cairo_stroke(cr);
            }
            // Drawn after both wings so that it covers the gap of 8 between their inner edges, x
            // 46 to 54.
            heartPath(cr, 50, 62, 8);
            inked(cr, kPink, 2);
            break;
        case kit::Accessories:
            cairo_arc(cr, 50, 34, 24, 0.15 * M_PI, 0.85 * M_PI);
            cairo_set_line_width(cr, 4);
            setColour(cr, kInk);
            cairo_stroke(cr);
            for (int i = 0; i < 7; ++i) {
                // The beads follow the string's circle from 36 to 144 degrees in steps of 18,
                // inside the string's own 27 to 153. The fourth, at 90 degrees, hangs lowest at
                // (50, 58), right above the heart.
                const double a = (0.2 + i * 0.1) * M_PI;
                cairo_arc(cr, 50 + std::cos(a) * 24, 34 + std::sin(a) * 24, 4, 0, 2 * M_PI);
                inked(cr, fill, 2);
            }
            heartPath(cr, 50, 70, 12);
            inked(cr, kGold, 3);
            break;
        case kit::Gloves:
            cairo_move_to(cr, 34, 80);
            cairo_line_to(cr, 32, 48);
            cairo_curve_to(cr, 22, 42, 22, 32, 30, 32);
            cairo_line_to(cr, 36, 38);
            cairo_curve_to(cr, 34, 18, 66, 16, 66, 34);
            cairo_line_to(cr, 66, 80);
            cairo_close_path(cr);
            ink();
            cairo_rectangle(cr, 34, 68, 32, 12);
            inked(cr, c, 3);
            break;
        case kit::Stickers:
            starPath(cr, 50, 52, 32, 15, 5, 0);
            ink();
            break;
        case kit::FullLength:
            cairo_move_to(cr, 42, 18);
            cairo_line_to(cr, 58, 18);
            cairo_line_to(cr, 60, 38);
            cairo_curve_to(cr, 56, 42, 56, 44, 58, 46);
            cairo_line_to(cr, 80, 84);
            cairo_line_to(cr, 20, 84);
            cairo_line_to(cr, 42, 46);
            cairo_curve_to(cr, 44, 44, 44, 42, 40, 38);
            cairo_close_path(cr);
            ink();
            cairo_move_to(cr, 42, 44);
            cairo_line_to(cr, 58, 44);
            cairo_set_line_width(cr, 3);
            setColour(cr, c);
            cairo_stroke(cr);
            break;
        // A category without a case still gets its coloured tab, just with no symbol on it.
        default:
            break;
    }
}

void profileSize(int index, bool phone, int& w, int& h) {
    w = phone ? kit::kPhoneWidth : kit::kPadWidth;
    h = phone ? kit::kPhoneHeight : kit::kPadHeight;
    // The banner alone is not the size of a screen, so its numbers replace both values set above.
    if (index == 4) h = 200, w = phone ? 860 : 720;
}

// w and h must be those from profileSize for the same index and device. Any index other than 0 to
// 3 draws the banner here, while profileSize gives banner dimensions to 4 alone, so a further
// profile sprite needs a change in both.
void drawProfileSprite(cairo_t* cr, int index, int w, int h, bool phone) {
    switch (index) {
        case 0:  // home: only the backdrop; the game places the title and the two stages itself
            backdrop(cr, w, h, hex(0xFFC9DC), hex(0xCDB8F5));
            break;
        case 1: {  // editor: a light room with a floor (the game puts the pedestal under the character)
            backdrop(cr, w, h, hex(0xFFF1F6), hex(0xF3E6FF));
            cairo_rectangle(cr, 0, h * 0.8, w, h * 0.2);
            vgrad(cr, h * 0.8, h, hex(0xEAD9F5), hex(0xD8C2EC));
            cairo_fill(cr);
            break;
        }
        case 2: {  // gallery: a wall with a line of bunting (not frames: empty frames read as empty slots)
            backdrop(cr, w, h, hex(0xD4F1F5), hex(0xFFE0EA));
            const double top = h * 0.16;
            cairo_move_to(cr, 0, top);
            for (int i = 1; i <= 4; ++i) cairo_line_to(cr, w * i / 4.0, top + (i % 2 ? 14 : 0));
            cairo_set_line_width(cr, 3);
            setColour(cr, kInk, 0.35);
            cairo_stroke(cr);
            const Rgb flags[] = {kPink, kTeal, kLilac, kPink.mix(kWhite, 0.4)};
            const int count = phone ? 18 : 14;
            for (int i = 0; i < count; ++i) {
                // Flags are centred in equal slots, so x stays below w and k never goes past 3.
                const double x = w * (i + 0.5) / count;
                // On the line: it dips by 14 at every odd quarter of the width.
                const double q = x / (w / 4.0);
                const int k = static_cast<int>(q);
                const double y0 = top + (k % 2 ? 14 : 0), y1 = top + ((k + 1) % 2 ? 14 : 0);
                // Interpolates along the current quarter of the string. With 18 flags the first
                // has q = 0.11, so it hangs 0.11 of the way from top to top + 14, about 1.6 lower
                // than top.
                const double y = y0 + (y1 - y0) * (q - k), fw = w / count * 0.55;
                cairo_move_to(cr, x - fw / 2, y);
                cairo_line_to(cr, x + fw / 2, y);
                cairo_line_to(cr, x, y + fw * 1.1);
                cairo_close_path(cr);
                setColour(cr, flags[i % 4], 0.75);
                cairo_fill(cr);
            }
            break;
        }
        case 3: {  // frame: a scalloped border with a transparent middle
            const double m = h * 0.045;
            cairo_rectangle(cr, 0, 0, w, h);
            roundRectPath(cr, m, m, w - 2 * m, h - 2 * m, m * 1.5);
            // Under the even-odd rule the area inside both shapes counts as outside, so just the
            // border between them is filled and the middle stays transparent, whichever way the
            // two paths run. The default rule is put back right after the fill.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            vgrad(cr, 0, h, kPink.mix(kWhite, 0.2), kLilac);
            cairo_fill(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            roundRectPath(cr, m, m, w - 2 * m, h - 2 * m, m * 1.5);
            cairo_set_line_width(cr, 5);
            setColour(cr, kWhite);
            cairo_stroke(cr);
            // m is the width of the border at the top and bottom. Sparkles sit in the middle of
            // it, and a radius of 0.3 m keeps them within 0.2 to 0.8 of the border.
            for (double x = m * 2; x < w - m; x += m * 2.2) {
                sparkle(cr, x, m / 2, m * 0.3, kWhite, 0.8);
                sparkle(cr, x, h - m / 2, m * 0.3, kWhite, 0.8);
            }
            break;
        }
        default: {  // banner: a ribbon with the title
            // Both tails are drawn first. They reach in to 0.12 of the width, while the ribbon
            // starts at 0.08, so it covers their inner ends and they seem to fold behind it. The
            // ribbon spans 0.14 to 0.76 of the height, and the title is centred on its middle,
            // 0.45.
            cairo_move_to(cr, 0, h * 0.3);
            cairo_line_to(cr, w * 0.12, h * 0.3);
            cairo_line_to(cr, w * 0.12, h * 0.86);
            cairo_line_to(cr, 0, h * 0.86);
            cairo_line_to(cr, w * 0.05, h * 0.58);
            cairo_close_path(cr);
            cairo_move_to(cr, w, h * 0.3);
            cairo_line_to(cr, w * 0.88, h * 0.3);
            cairo_line_to(cr, w * 0.88, h * 0.86);
            cairo_line_to(cr, w, h * 0.86);
            cairo_line_to(cr, w * 0.95, h * 0.58);
            cairo_close_path(cr);
            inked(cr, kPink.scaled(0.8), 5);
            roundRectPath(cr, w * 0.08, h * 0.14, w * 0.84, h * 0.62, h * 0.12);
            inked(cr, kPink, 6);
            drawTitle(cr, w / 2, h * 0.45, h * 0.36);
            break;
        }
    }
}

namespace {

// Tells whether a drawing gains from a copy at twice the size. Takes the job's file path, not the
// sprite name, because interfaceJobs asks about finished jobs; hence the comparison with
// kit::uiFile.
bool sharpDrawing(const std::string& path) {
    namespace u = kit::ui;
    // A plain fill and a soft glow look the same scaled up; the gallery sizes its page dots to
    // their texels.
    for (std::string_view name : {u::kWhite, u::kGlow, u::kPageOn, u::kPageOff})
        if (path == kit::uiFile(name)) return false;
    return true;
}

}  // namespace

// The order of the blocks matters. Doubled copies are made from the jobs listed up to that point,
// so the reward pictures, which are added afterwards, get none.
std::vector<Job> interfaceJobs() {
    std::vector<Job> jobs;
    for (std::string_view name : kit::kUiSprites) {
        Job j;
        j.path = kit::uiFile(name);
        uiSize(name, j.width, j.height);
        // The size is captured by value because j is gone after this turn of the loop. name is a
        // view and is captured as such, so the text behind it must still exist when the job is
        // run.
        j.draw = [name, w = j.width, h = j.height](cairo_t* cr) { drawUiSprite(cr, name, w, h); };
        jobs.push_back(j);
    }
    for (int c = 0; c < kit::kCategoryCount; ++c) {
        Job j;
        j.path = kit::categoryIconFile(c);
        j.width = j.height = kit::kIconSize;
        j.draw = [c](cairo_t* cr) { drawCategoryIcon(cr, c, kit::kIconSize); };
        jobs.push_back(j);
    }
    for (bool phone : {true, false})
        for (int i = 0; i < static_cast<int>(kit::kProfileSprites.size()); ++i) {
            Job j;
            j.path = kit::profileFile(phone, i);
            profileSize(i, phone, j.width, j.height);
            j.draw = [i, phone, w = j.width, h = j.height](cairo_t* cr) {
                drawProfileSprite(cr, i, w, h, phone);
            };
            jobs.push_back(j);
        }
    // The same vectors again at twice the size, for large windows. Flat fills and soft gradients
    // look the same scaled up, so they have none.
    std::vector<Job> twice;
    // The copies gather in a vector of their own, since adding to jobs while looping over it could
    // move its elements and leave j dangling.
    for (const Job& j : jobs) {
        // An empty result means there is no larger version for this file. The size limit below
        // includes its own value, so the 960 x 540 house advert is left out, while a 640 x 400
        // panel gets a copy.
        const std::string path = kit::sharpUiFile(j.path);
        // Screen-sized pictures would cost four times their (already largest) memory for the
        // few edges they have; they are scaled smoothly instead.
        if (path.empty() || !j.draw || !sharpDrawing(j.path) || j.width * j.height >= 960 * 540) continue;
        Job s;
        s.path = path;
        s.width = j.width * 2;
        s.height = j.height * 2;
        // The original drawing runs unchanged under a scale of 2 with the sizes it captured
        // before, so its fixed pixel margins and line widths double as well. The function is
        // copied into the capture, so it does not depend on jobs, which grows later.
        s.draw = [draw = j.draw](cairo_t* cr) {
            cairo_scale(cr, 2, 2);
            draw(cr);
        };
        twice.push_back(std::move(s));
    }
    jobs.insert(jobs.end(), twice.begin(), twice.end());
    for (int character : {kit::kFemale, kit::kMale}) {
        const int category = kit::rewardCategory(character);
        for (const kit::Item& item : kit::items(character, category)) {
            // Only items with a reward number of zero or more get a picture, and that number goes
            // into the file name.
            if (item.reward < 0) continue;
            Job j;
            j.path = kit::rewardPictureFile(character, item.reward);
            // These jobs have no draw function and set no size. The picture is whatever
            // renderThumb returns at 256, and the surface passed in is ignored. The item is
            // captured by copy, so the job does not rely on the list it came from.
            j.post = [character, category, item](cairo_surface_t*) {
                return renderThumb(character, category, item, 256);
            };
            jobs.push_back(j);
        }
    }
    return jobs;
}

}  // namespace art

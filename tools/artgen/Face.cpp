// Eyes, eyebrows, mouths, noses, glasses and body details.
#include "Items.h"

#include <cmath>

namespace art {
namespace {

const Rgb kInk{0.22, 0.16, 0.18};
const Rgb kWarm{0.72, 0.42, 0.38};

// Sizes are in drawing units: w and h are the full width and height, and irisR is the iris's
// horizontal radius, with the drawing code making it 1.08 times as tall. tilt lifts the outer
// corner above the centre line. lowerFlat goes from 0 to 1 and sets how far the lower lid's outer
// control point drops from the centre towards the bottom. The defaults stand for a shape word that
// eyeShape does not know.
struct EyeShape {
    double w = 42, h = 40, tilt = 0, lowerFlat = 0.6, irisR = 15;
};

// Each match overwrites only the fields it names and the rest keep the struct's defaults, so
// "round" still has no tilt and a lowerFlat of 0.6.
EyeShape eyeShape(const std::string& s, bool male) {
    EyeShape e;
    if (s == "round") {
        e.w = 38;
        e.h = 40;
        e.irisR = 14.5;
    }
    if (s == "almond") {
        e.w = 46;
        e.h = 30;
        e.irisR = 13;
        e.lowerFlat = 0.45;
    }
    if (s == "cat") {
        e.w = 46;
        e.h = 32;
        e.tilt = 6;
        e.irisR = 13.5;
        e.lowerFlat = 0.45;
    }
    if (s == "wide") {
        e.w = 48;
        e.h = 42;
        e.irisR = 16;
    }
    if (s == "big") {
        e.w = 46;
        e.h = 50;
        e.irisR = 18;
        e.lowerFlat = 0.7;
    }
    if (s == "soft") {
        e.w = 44;
        e.h = 32;
        e.irisR = 14;
        e.lowerFlat = 0.8;
    }
    if (s == "narrow") {
        e.w = 44;
        e.h = 24;
        e.irisR = 11.5;
        e.lowerFlat = 0.4;
    }
    // This comes after the shape is chosen so that it scales whatever was picked. A male "cat"
    // goes from h 32 and irisR 13.5 to 28.16 and 12.42, while width, tilt and lid shape stay the
    // same. Callers that assign h or irisR afterwards bypass this scaling.
    if (male) {
        e.h *= 0.88;
        e.irisR *= 0.92;
    }
    return e;
}

// The eye opening, `side` -1 left, +1 right (as seen), centred on c.
void eyeOpening(cairo_t* cr, Pt c, const EyeShape& e, int side) {
    // Appends a closed outline to the current path and paints nothing, so the caller picks the
    // colour and operator and then fills. The outer corner lies at c.x - side * hw: with side +1
    // it is left of the centre, which is what drawEyes passes for the eye seen on the left.
    const double hw = e.w / 2, top = c.y - e.h / 2, bottom = c.y + e.h / 2;
    const double outer = c.x + side * -hw, inner = c.x + side * hw;
    const double outerY = c.y - e.tilt, innerY = c.y + 2;
    cairo_move_to(cr, inner, innerY);
    cairo_curve_to(cr, inner, top + 2, outer, top - 2, outer, outerY);
    // The outer control point blends the bottom edge with the centre line by lowerFlat, then drops
    // 6 more. With h 40 and lowerFlat 0.6 it sits 12 + 6 = 18 below the centre; for "narrow", h 24
    // and 0.4, it is 4.8 + 6 = 10.8 below.
    cairo_curve_to(cr, outer + side * 4, bottom * e.lowerFlat + c.y * (1 - e.lowerFlat) + 6, inner, bottom,
                   inner, innerY);
    cairo_close_path(cr);
}

// The iris sits slightly low, 8% of the eye's height below the centre, or 3.2 for h 40. The tinted
// iris and the hole left for it both start from this point, so they stay aligned when it changes.
Pt irisCentre(Pt c, const EyeShape& e) {
    return {c.x, c.y + e.h * 0.08};
}

// Adds a large mark at the upper left and a small one at the lower right to the path, without
// filling them. That lets openEye use the same shapes twice: to punch holes in the tinted iris and
// to paint white in the base sprite. The offsets ignore the eye's side, so both eyes catch the
// light from the same direction.
void highlights(cairo_t* cr, Pt ic, double r, const std::string& shine) {
    if (shine == "star") {
        starPath(cr, ic.x - r * 0.35, ic.y - r * 0.38, r * 0.42, r * 0.16, 4);
    } else {
        ellipsePath(cr, ic.x - r * 0.35, ic.y - r * 0.38, r * 0.32, r * 0.28);
    }
    if (shine == "double" || shine == "star")
        ellipsePath(cr, ic.x + r * 0.4, ic.y + r * 0.42, r * 0.16, r * 0.14);
    else
        ellipsePath(cr, ic.x + r * 0.42, ic.y + r * 0.35, r * 0.1, r * 0.1);
}

// Strokes straight onto the target, outside the groups openEye uses, so lashes may reach past the
// eye opening. side has the same meaning as in eyeOpening, which puts the outer corner at c.x -
// side * hw.
void lashes(cairo_t* cr, Pt c, const EyeShape& e, int side, const std::string& style) {
    setColour(cr, kInk);
    const double hw = e.w / 2, outer = c.x - side * hw, top = c.y - e.h / 2;
    // upper lid
    cairo_new_path(cr);
    cairo_move_to(cr, c.x + side * hw, c.y + 2);
    // Follows the same points as the upper edge in eyeOpening, so the lid line lies along the
    // border of the white. Change the two curves together, or a gap opens between lid and eye.
    cairo_curve_to(cr, c.x + side * hw, top + 2, outer, top - 2, outer, c.y - e.tilt);
    cairo_set_line_width(cr, style == "none" ? 3.2 : 4.6);
    cairo_stroke(cr);
    if (style == "full" || style == "flick" || style == "light") {
        // The number of lashes also sets their spacing and length below. Other style words, "none"
        // among them, get just the lid line.
        const int n = style == "full" ? 3 : style == "light" ? 2 : 1;
        for (int i = 0; i < n; ++i) {
            const double t = 0.1 + i * 0.16;
            // Lashes start near the outer corner and step inwards and upwards along the lid. For
            // "full" with h 40 and no tilt, the first base is 14 * 1 / 3.5 = 4 above the corner
            // and the third is 14 * 3 / 3.5 = 12 above it.
            const Pt base{outer + side * e.w * t, c.y - e.tilt - (e.h * 0.35) * (i + 1) / (n + 0.5)};
            // Tips point away from the nose, and the outermost lash is the longest: for "full" the
            // sideways reach runs 14, 12, 10 and the rise 8, 6, 4.
            const Pt tip{base.x - side * (8 + (n - i) * 2), base.y - 8 + i * 2};
            cairo_move_to(cr, base.x, base.y);
            {
                // Quadratic bend as a cubic: control points two thirds of the way to the bend.
                const Pt q{(base.x + tip.x) / 2, base.y - 1};
                cairo_curve_to(cr, base.x + (q.x - base.x) * 2 / 3, base.y + (q.y - base.y) * 2 / 3,
                               tip.x + (q.x - tip.x) * 2 / 3, tip.y + (q.y - tip.y) * 2 / 3, tip.x, tip.y);
            }
        }
        // One stroke draws all the lashes, since each began with its own move_to and so is a
        // separate piece of the path.
        cairo_set_line_width(cr, 2.8);
        cairo_stroke(cr);
    }
    if (style == "flick") {
        cairo_move_to(cr, outer, c.y - e.tilt);
        cairo_line_to(cr, outer - side * 9, c.y - e.tilt - 7);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    // lower lid, a short soft line
    setColour(cr, kInk, 0.45);
    // Runs from halfway to the outer corner to six tenths of the way to the inner one, so both
    // corners stay free of the line.
    cairo_move_to(cr, c.x - side * hw * 0.5, c.y + e.h / 2 - 1);
    cairo_curve_to(cr, c.x - side * hw * 0.1, c.y + e.h / 2 + 2, c.x + side * hw * 0.3, c.y + e.h / 2 + 1,
                   c.x + side * hw * 0.6, c.y + e.h / 2 - 4);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Five ways of drawing a tintable iris, so eyes of one shape still differ: a soft gradient, a
// dark rim round a light centre, a sunburst, a deep lower half and a big round pupil.
void drawIris(cairo_t* cr, Pt ic, double r, int style) {
    // The iris is a little taller than wide. openEye cuts its hole with the same 1.08 factor, so
    // the two must change together.
    const double ry = r * 1.08;
    cairo_pattern_t* g = nullptr;
    // Only the base gradient is chosen here. Styles 0 and 4 share the last branch and part ways
    // later, when 4 gets its crescent and larger pupil.
    if (style == 2) {
        g = cairo_pattern_create_radial(ic.x, ic.y, r * 0.2, ic.x, ic.y, r);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.5, 0.5, 0.53);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.98, 0.98, 1);
    } else if (style == 3) {
        // The gradients run from r above to r below the centre, while the ellipse reaches 1.08 r.
        // Cairo pads gradients by default, so the thin strips beyond simply keep the end colours.
        g = cairo_pattern_create_linear(0, ic.y - r, 0, ic.y + r);
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(g, 0.45, 0.8, 0.8, 0.83);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.42, 0.42, 0.46);
    } else {
        g = cairo_pattern_create_linear(0, ic.y - r, 0, ic.y + r);
        cairo_pattern_add_color_stop_rgb(g, 0, style == 1 ? 0.8 : 0.55, style == 1 ? 0.8 : 0.55, 0.58);
        cairo_pattern_add_color_stop_rgb(g, 0.55, 0.9, 0.9, 0.92);
        cairo_pattern_add_color_stop_rgb(g, 1, 1, 1, 1);
    }
    cairo_set_source(cr, g);
    ellipsePath(cr, ic.x, ic.y, r, ry);
    cairo_fill(cr);
    // The context took its own reference in cairo_set_source, so dropping ours here leaks nothing,
    // and the pattern lives until another source replaces it.
    cairo_pattern_destroy(g);
    setColour(cr, {0.3, 0.3, 0.34});
    cairo_set_line_width(cr, style == 1 ? 4.5 : 2);
    ellipsePath(cr, ic.x, ic.y, r - (style == 1 ? 2 : 1), ry - (style == 1 ? 2 : 1));
    cairo_stroke(cr);
    if (style == 2) {
        // fine spokes from the pupil out
        setColour(cr, {0.35, 0.35, 0.4}, 0.6);
        cairo_set_line_width(cr, 1.2);
        // Fourteen steps of pi / 7 make one full turn. The spokes begin at half the radius, about
        // where the 0.48 pupil ends, and stop at 0.9 so they do not run into the rim.
        for (int k = 0; k < 14; ++k) {
            const double a = k * M_PI / 7;
            cairo_move_to(cr, ic.x + std::cos(a) * r * 0.5, ic.y + std::sin(a) * ry * 0.5);
            cairo_line_to(cr, ic.x + std::cos(a) * r * 0.9, ic.y + std::sin(a) * ry * 0.9);
        }
        cairo_stroke(cr);
    }
    if (style == 4) {
        // a pale crescent low in the iris
        setColour(cr, {1, 1, 1}, 0.85);
        // The crescent is the area between two curves that share their end points: the lower one
        // is pulled down to 0.95 r and the upper one only to 0.6 r.
        cairo_move_to(cr, ic.x - r * 0.75, ic.y + r * 0.2);
        cairo_curve_to(cr, ic.x - r * 0.5, ic.y + r * 0.95, ic.x + r * 0.5, ic.y + r * 0.95, ic.x + r * 0.75,
                       ic.y + r * 0.2);
        cairo_curve_to(cr, ic.x + r * 0.4, ic.y + r * 0.6, ic.x - r * 0.4, ic.y + r * 0.6, ic.x - r * 0.75,
                       ic.y + r * 0.2);
        cairo_fill(cr);
    }
    setColour(cr, {0.12, 0.1, 0.12});
    // The pupil goes on last and covers the middle of whatever the style drew. For r 15, style 4
    // gives a pupil radius of 9.3 across and about 10.4 down, against 7.2 and about 8.1 for the
    // default.
    const double pupil = style == 4 ? 0.62 : style == 1 ? 0.36 : 0.48;
    ellipsePath(cr, ic.x, ic.y + 1, r * pupil, r * pupil * 1.12);
    cairo_fill(cr);
}

void openEye(cairo_t* cr, Pt c, const EyeShape& e, int side, const std::string& lashStyle,
             const std::string& shine, bool child, const Rgb* ownIris, const std::string& pupil,
             int irisStyle = 0) {
    // One eye can be split over two passes. With child set, only the iris is drawn; without it,
    // the white, highlights and lashes are drawn with an iris-shaped hole. A non-null ownIris
    // fills that hole in the same pass, and only then does pupil matter, while irisStyle matters
    // only to the child pass. Both passes derive the position and radius from the same c and e, so
    // they must be given equal values or the iris will not fit its hole.
    const Pt ic = irisCentre(c, e);
    const double r = e.irisR;
    // The group is essential: CAIRO_OPERATOR_DEST_IN clears everything outside the shape being
    // filled, so used directly on the target it would wipe all that was drawn before. Popping the
    // group also restores the previous operator.
    if (child) {
        // The iris: light neutral so a tint gives its colour; pupil stays dark through the tint.
        cairo_push_group(cr);
        drawIris(cr, ic, r, irisStyle);
        // Keeps only the part of the iris inside the eye opening, so the lids cut it off at top
        // and bottom. This operator looks at the source's alpha and not its hue, so the pupil
        // colour left by drawIris serves as the mask.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        eyeOpening(cr, c, e, side);
        cairo_fill(cr);
        // Cuts the highlights out of the iris. The base pass paints the same shapes in white,
        // which keeps them out of the tint.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        highlights(cr, ic, r, shine);
        cairo_fill(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
        return;
    }
    // The white, with the iris left open when it is a separate sprite.
    cairo_push_group(cr);
    setColour(cr, {1, 1, 1});
    eyeOpening(cr, c, e, side);
    cairo_fill(cr);
    setColour(cr, {0.85, 0.85, 0.92});
    cairo_rectangle(cr, c.x - e.w, c.y - e.h, e.w * 2, e.h * 0.35);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_fill(cr);
    // Cuts the iris hole with the very ellipse that drawIris fills. This has to come before the
    // highlights, or their white marks would be cut away too.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    ellipsePath(cr, ic.x, ic.y, r, r * 1.08);
    cairo_fill(cr);
    // Back to normal painting, since the operator stays in force until it is changed and the iris
    // and highlights must be laid over the white.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (ownIris) {
        // The inner group holds the iris alone, so trimming it to the eye opening below does not
        // touch the white already in the outer group.
        cairo_push_group(cr);
        setColour(cr, *ownIris);
        ellipsePath(cr, ic.x, ic.y, r, r * 1.08);
        cairo_fill(cr);
        setColour(cr, ownIris->scaled(0.55));
        // Shades the upper iris as if by the lid. The band runs from 1.1 r to 0.3 r above the
        // centre, or 19.8 to 5.4 for r 18, and the ATOP operator confines it to pixels the iris
        // already covers.
        cairo_rectangle(cr, ic.x - r, ic.y - r * 1.1, r * 2, r * 0.8);
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        setColour(cr, {0.1, 0.08, 0.1});
        // An empty or unknown pupil word falls through to the round pupil. Each branch only builds
        // a path, and the one fill after the chain paints it.
        if (pupil == "slit")
            ellipsePath(cr, ic.x, ic.y, r * 0.18, r * 0.75);
        else if (pupil == "heart")
            heartPath(cr, ic.x, ic.y, r * 0.5);
        else if (pupil == "star")
            starPath(cr, ic.x, ic.y, r * 0.6, r * 0.28, 5);
        else
            ellipsePath(cr, ic.x, ic.y + 1, r * 0.48, r * 0.55);
        cairo_fill(cr);
        // Trims iris and pupil to the eye opening, as the child pass does. Without it a large iris
        // would spill over the lids in a low eye such as the "sleepy" one.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        eyeOpening(cr, c, e, side);
        cairo_fill(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
    setColour(cr, {1, 1, 1});
    // Painted last in the group so the marks lie over the iris, or, for a split eye, float in the
    // open hole where the child iris has matching gaps.
    highlights(cr, ic, r, shine);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    lashes(cr, c, e, side, lashStyle);
}

// y grows downwards, so the happy eye is an upward arch and the other a hanging curve. Lashes are
// placed for the hanging curve, and drawEyes can ask for both independently.
void closedEye(cairo_t* cr, Pt c, int side, bool happy, bool withLashes) {
    setColour(cr, kInk);
    cairo_new_path(cr);
    if (happy) {
        cairo_move_to(cr, c.x - 18, c.y + 6);
        cairo_curve_to(cr, c.x - 10, c.y - 12, c.x + 10, c.y - 12, c.x + 18, c.y + 6);
    } else {
        cairo_move_to(cr, c.x - 19, c.y - 2);
        cairo_curve_to(cr, c.x - 10, c.y + 10, c.x + 10, c.y + 10, c.x + 19, c.y - 2);
    }
    cairo_set_line_width(cr, 4.4);
    // The cap setting stays on the context after the stroke, so the lashes below get round ends
    // too.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (withLashes)
        for (int i = 0; i < 3; ++i) {
            // The three lashes sit 6, 12 and 18 from the centre on the outer side, and each leans
            // 4 further out and 7 down.
            const double x = c.x - side * (6 + i * 6);
            cairo_move_to(cr, x, c.y + 6 - i);
            cairo_line_to(cr, x - side * 4, c.y + 13 - i);
            cairo_set_line_width(cr, 2.4);
            cairo_stroke(cr);
        }
}

}  // namespace

// Draws both eyes from the item's words: w[1] is the shape, w[2] the lashes, w[3] the shine, each
// with a default when absent. Items with a child are drawn in two passes told apart by c.child,
// and the rest have fixed colours and draw only in the base pass. The iris style comes from the
// option number: option 17 gives 17 % 5 = 2 for the male figure and (17 / 8) % 5 = 2 for others,
// whereas option 10 gives 0 and 1.
void drawEyes(cairo_t* cr, const ItemContext& c) {
    const Figure& f = c.fig;
    const bool male = c.character == kit::kMale;
    const std::string shape = c.w.size() > 1 ? c.w[1] : "round";
    const std::string lash = c.w.size() > 2 ? c.w[2] : "none";
    const std::string shine = c.w.size() > 3 ? c.w[3] : "dot";
    // Iris styles step every eight items, so two eyes of one shape and lashes never share one.
    const int irisStyle = male ? c.item.option % 5 : (c.item.option / 8) % 5;
    for (int seen : {-1, 1}) {
        const Pt centre = seen < 0 ? f.eyeL : mirror(f.eyeL);
        // The drawing helpers take the side the outer corner is on: the lifted corner and the
        // lashes belong away from the nose, or the face reads as cross.
        const int side = -seen;
        // Both passes go through the same call with the same shape and style, and c.child alone
        // decides which half is drawn. That keeps the tinted iris and its hole in step.
        if (c.item.hasChild) {
            openEye(cr, centre, eyeShape(shape, male), side, lash, shine, c.child, nullptr, "", irisStyle);
            continue;
        }
        // These eyes carry their own iris colour, so there is nothing to put in a child sprite.
        if (c.child) continue;
        // Eyes with their own colours.
        if (shape == "closed") {
            // For closed eyes the lash word takes on another role: "happy" picks the arch and
            // "lash" adds lashes.
            closedEye(cr, centre, side, lash == "happy", lash == "lash");
            continue;
        }
        // Only the eye on the right of the picture closes. The left one carries on below and is
        // drawn open.
        if (shape == "wink" && seen > 0) {
            closedEye(cr, centre, side, true, false);
            continue;
        }
        Rgb iris = colourWord(c.w, hex(0x7a5230));
        std::string pupil, sh = "double", ls = "full";
        // Every fixed-colour eye starts as "big" with double shine and full lashes, and the shape
        // words below change only what differs. A word with no match keeps this look.
        EyeShape e = eyeShape("big", male);
        // The assignment to iris replaces whatever colour word was found, so a winking eye has one
        // fixed colour.
        if (shape == "wink") e = eyeShape("round", male), iris = hex(0x6a4c93);
        if (shape == "heart") pupil = "heart";
        if (shape == "star") pupil = "star";
        if (shape == "cat") {
            pupil = "slit";
            e = eyeShape("cat", male);
        }
        if (shape == "sparkle") sh = "star";
        if (shape == "sleepy") {
            e = eyeShape("soft", male);
            // Set after eyeShape has applied the male scaling, so the opening is 24 high for all
            // figures, although the male iris is still the smaller one.
            e.h = 24;
            ls = "light";
        }
        if (shape == "doll") {
            e = eyeShape("wide", male);
            e.irisR = 17;
        }
        openEye(cr, centre, e, side, ls, sh, false, &iris, pupil);
        // The drop hangs on the outer half of each eye, because seen is -1 on the left and +1 on
        // the right. It starts 22 below the centre, near the lower lid, and ends at 40.
        if (shape == "teary") {
            Look tear = coloured(hex(0xaee3ff));
            tear.lineWidth = 1.5;
            piece(cr, {{[=](cairo_t* cc) {
                      cairo_move_to(cc, centre.x + seen * 10, centre.y + 22);
                      cairo_curve_to(cc, centre.x + seen * 3, centre.y + 34, centre.x + seen * 8,
                                     centre.y + 40, centre.x + seen * 12, centre.y + 40);
                      cairo_curve_to(cc, centre.x + seen * 17, centre.y + 40, centre.x + seen * 18,
                                     centre.y + 32, centre.x + seen * 10, centre.y + 22);
                      cairo_close_path(cc);
                  }}},
                  tear);
        }
        // A straight heavy lid, drawn after the eye so that it lies over the white and iris 6
        // above the centre.
        if (shape == "sleepy") {
            setColour(cr, kInk);
            cairo_move_to(cr, centre.x - 22, centre.y - 6);
            cairo_line_to(cr, centre.x + 22, centre.y - 6);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
    }
}

void drawBrows(cairo_t* cr, const ItemContext& c) {
    if (c.child) return;
    const Figure& f = c.fig;
    const std::string s = c.w.size() > 1 ? c.w[1] : "soft";
    const bool male = c.character == kit::kMale;
    const Rgb col = male ? hex(0x4a3428) : hex(0x6b4535);
    // The later tests override this default. "thin" is 3.5 for every figure, while "thick" and
    // "bushy" keep a difference, 11 against 8.5.
    double thick = male ? 8 : 6;
    if (s == "thin") thick = 3.5;
    if (s == "thick" || s == "bushy") thick = male ? 11 : 8.5;
    for (int side : {-1, 1}) {
        const Pt e = side < 0 ? f.eyeL : mirror(f.eyeL);
        const double y = e.y - (male ? 36 : 40);
        // Lets one list of points serve both brows. X(18) is e.x + 18 for the left eye and e.x -
        // 18 for the right, so each shape is written once, from its outer end to its nose end.
        auto X = [&](double dx) { return e.x - side * dx; };  // dx > 0 is towards the nose
        // Every branch must supply two or three points: three make a curve and two a straight
        // line, and the code below indexes them without checking.
        std::vector<Pt> pts;
        if (s == "arch")
            pts = {{X(-20), y + 6}, {X(-6), y - 6}, {X(18), y + 2}};
        else if (s == "straight")
            pts = {{X(-20), y + 2}, {X(18), y + 2}};
        else if (s == "thin")
            pts = {{X(-20), y + 4}, {X(-2), y - 3}, {X(18), y + 1}};
        else if (s == "angled")
            pts = {{X(-20), y - 2}, {X(18), y + 8}};
        else if (s == "worried")
            pts = {{X(-20), y + 8}, {X(18), y - 4}};
        else if (s == "raised")
            pts = {{X(-20), y}, {X(-2), y - 12}, {X(18), y - 6}};
        else if (s == "split")
            pts = {{X(-20), y + 2}, {X(-4), y - 2}};
        else if (s == "bushy")
            pts = {{X(-22), y + 4}, {X(-4), y - 4}, {X(20), y + 2}};
        else
            pts = {{X(-20), y + 4}, {X(-4), y - 2}, {X(18), y + 2}};  // soft, thick
        cairo_new_path(cr);
        cairo_move_to(cr, pts[0].x, pts[0].y);
        // The middle point is used for both control points, so the curve is pulled towards it but
        // does not reach it: halfway along it is at (first + 6 * middle + last) / 8. For "arch"
        // the height is (6 - 36 + 2) / 8, or 3.5 above y, not 6.
        if (pts.size() == 3)
            cairo_curve_to(cr, pts[1].x, pts[1].y, pts[1].x, pts[1].y, pts[2].x, pts[2].y);
        else
            cairo_line_to(cr, pts[1].x, pts[1].y);
        setColour(cr, col);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, thick);
        cairo_stroke(cr);
        if (s == "split") {
            // The stroke above ended at -4 and this one starts at 4, which leaves the break in the
            // brow.
            strokeLine(cr, {{X(4), y - 1}, {X(18), y + 2}}, thick);
        }
        if (s == "bushy") {
            setColour(cr, col.scaled(0.8));
            // Six short hairs, from t -18 to 12, slanting towards the nose as they rise. The next
            // step, 18, is past the limit.
            for (double t = -18; t <= 16; t += 6) strokeLine(cr, {{X(t), y + 3}, {X(t + 3), y - 5}}, 2);
        }
    }
}

void drawMouth(cairo_t* cr, const ItemContext& c) {
    if (c.child) return;
    const Pt m = c.fig.mouth;
    const std::string s = c.w.size() > 1 ? c.w[1] : "smile";
    // The first matching word wins, so an item with both "red" and "pink" gets red. The colour is
    // used only by the "lips" and "kiss" mouths.
    const Rgb lip = hasWord(c.w, "red")     ? hex(0xd93a4a)
                    : hasWord(c.w, "coral") ? hex(0xff7b6b)
                    : hasWord(c.w, "pink")  ? hex(0xf07aa0)
                    : hasWord(c.w, "gloss") ? hex(0xe98aa8)
                                            : hex(0xe88a8a);
    const Rgb inside = hex(0x9b3b4a), tongue = hex(0xf0808a);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Draws three points as a single curve bent towards the middle one, and any other number as
    // straight segments. The middle point is not reached: the smile's 9 gives a lowest point of
    // (-3 + 54 - 3) / 8 = 6 below m.y. The points are copied into a vector because an
    // initializer_list has no index operator.
    auto line = [&](std::initializer_list<Pt> pts, double w = 3.4) {
        setColour(cr, kInk);
        std::vector<Pt> v(pts);
        cairo_new_path(cr);
        cairo_move_to(cr, v[0].x, v[0].y);
        if (v.size() == 3)
            cairo_curve_to(cr, v[1].x, v[1].y, v[1].x, v[1].y, v[2].x, v[2].y);
        else
            for (size_t i = 1; i < v.size(); ++i) cairo_line_to(cr, v[i].x, v[i].y);
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
    };
    // w is half the width, and h is the depth of the control points, not of the mouth. The lower
    // edge reaches 0.75 h - 0.5 below m.y, so the laugh with h 24 is 17.5 deep in the middle.
    // Tongue and teeth are handed to piece as a separate detail function.
    auto openShape = [&](double w, double h, bool teeth, bool withTongue) {
        Look l = coloured(inside);
        l.line = kInk;
        l.lineWidth = 1.8;
        piece(cr, {{[=](cairo_t* cc) {
                  cairo_move_to(cc, m.x - w, m.y - 2);
                  cairo_curve_to(cc, m.x - w * 0.5, m.y + 2, m.x + w * 0.5, m.y + 2, m.x + w, m.y - 2);
                  cairo_curve_to(cc, m.x + w * 0.8, m.y + h, m.x - w * 0.8, m.y + h, m.x - w, m.y - 2);
                  cairo_close_path(cc);
              }}},
              l, [&](cairo_t* cc) {
                  if (withTongue) {
                      setColour(cc, tongue);
                      ellipsePath(cc, m.x, m.y + h * 0.8, w * 0.6, h * 0.45);
                      cairo_fill(cc);
                  }
                  if (teeth) {
                      setColour(cc, {1, 1, 1});
                      cairo_rectangle(cc, m.x - w, m.y - 6, w * 2, 8);
                      cairo_fill(cc);
                  }
              });
    };
    // w is again half the width. The dark line between the lips is stroked after the piece so it
    // stays on top, and smile only deepens its sag, from 0.75 to 3 in the middle.
    auto lips = [&](double w, bool smile) {
        Look l = coloured(lip);
        l.lineWidth = 1.6;
        piece(cr, {{[=](cairo_t* cc) {
                  cairo_move_to(cc, m.x - w, m.y);
                  cairo_curve_to(cc, m.x - w * 0.6, m.y - 9, m.x - 4, m.y - 10, m.x, m.y - 6);
                  cairo_curve_to(cc, m.x + 4, m.y - 10, m.x + w * 0.6, m.y - 9, m.x + w, m.y);
                  cairo_curve_to(cc, m.x + w * 0.6, m.y + 12, m.x - w * 0.6, m.y + 12, m.x - w, m.y);
                  cairo_close_path(cc);
              }}},
              l, [&](cairo_t* cc) {
                  setColour(cc, {1, 1, 1}, 0.55);
                  ellipsePath(cc, m.x - w * 0.3, m.y + 4, w * 0.22, 2.5);
                  cairo_fill(cc);
              });
        setColour(cr, lip.scaled(0.5));
        cairo_new_path(cr);
        cairo_move_to(cr, m.x - w, m.y);
        cairo_curve_to(cr, m.x - w * 0.4, m.y + (smile ? 4 : 1), m.x + w * 0.4, m.y + (smile ? 4 : 1),
                       m.x + w, m.y);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    };
    // The chain has no final else, so a mouth word that is not listed draws nothing. The "smile"
    // default applies only when the word is absent.
    if (s == "smile")
        line({{m.x - 16, m.y - 3}, {m.x, m.y + 9}, {m.x + 16, m.y - 3}});
    else if (s == "grin" || s == "teeth")
        openShape(s == "grin" ? 18 : 15, 16, true, false);
    else if (s == "open")
        openShape(13, 18, false, true);
    else if (s == "laugh")
        openShape(20, 24, true, true);
    else if (s == "wide")
        openShape(22, 14, true, false);
    else if (s == "tongue") {
        line({{m.x - 15, m.y - 2}, {m.x, m.y + 7}, {m.x + 15, m.y - 2}});
        Look t = coloured(tongue);
        t.lineWidth = 1.5;
        // Drawn after the smile line so that it covers it, a little right of the centre.
        piece(cr, {{[=](cairo_t* cc) { ellipsePath(cc, m.x + 4, m.y + 9, 6, 7); }}}, t);
    } else if (s == "pout") {
        line({{m.x - 8, m.y + 2}, {m.x, m.y - 2}, {m.x + 8, m.y + 2}});
        line({{m.x - 5, m.y + 7}, {m.x, m.y + 9}, {m.x + 5, m.y + 7}}, 2);
    } else if (s == "smirk")
        line({{m.x - 12, m.y + 1}, {m.x + 6, m.y + 4}, {m.x + 15, m.y - 5}});
    else if (s == "oh") {
        Look l = coloured(inside);
        l.line = kInk;
        l.lineWidth = 1.8;
        piece(cr, {{[=](cairo_t* cc) { ellipsePath(cc, m.x, m.y + 2, 6, 8); }}}, l);
    } else if (s == "surprise")
        openShape(11, 20, false, false);
    else if (s == "cat") {
        // Two dips side by side that meet at m, drawn as one path so the join in the middle is
        // continuous.
        setColour(cr, kInk);
        cairo_new_path(cr);
        cairo_move_to(cr, m.x - 14, m.y - 2);
        cairo_curve_to(cr, m.x - 12, m.y + 8, m.x - 2, m.y + 8, m.x, m.y);
        cairo_curve_to(cr, m.x + 2, m.y + 8, m.x + 12, m.y + 8, m.x + 14, m.y - 2);
        cairo_set_line_width(cr, 3.2);
        cairo_stroke(cr);
    } else if (s == "kiss") {
        Look l = coloured(lip);
        l.lineWidth = 1.6;
        piece(cr, {{[=](cairo_t* cc) { heartPath(cc, m.x, m.y + 2, 8); }}}, l);
    } else if (s == "flat")
        line({{m.x - 12, m.y + 2}, {m.x + 12, m.y + 2}});
    else if (s == "bite") {
        line({{m.x - 15, m.y - 2}, {m.x, m.y + 7}, {m.x + 15, m.y - 2}});
        setColour(cr, {1, 1, 1});
        // Two teeth 5 wide with a gap of 2, filled after the line. The line's lowest point is 4.75
        // below m.y and the teeth span 3 to 8, so they cover it there.
        cairo_rectangle(cr, m.x - 6, m.y + 3, 5, 5);
        cairo_rectangle(cr, m.x + 1, m.y + 3, 5, 5);
        cairo_fill(cr);
    } else if (s == "lips")
        lips(hasWord(c.w, "pink") ? 15 : 17, hasWord(c.w, "pink") || hasWord(c.w, "coral"));
}

void drawNose(cairo_t* cr, const ItemContext& c) {
    if (c.child) return;
    const Pt n = c.fig.nose;
    const std::string s = c.w.size() > 1 ? c.w[1] : "dot";
    // These settings are the starting point for every branch, and a branch that needs another
    // colour sets it just before its own fill. As with the mouth, an unlisted word draws nothing.
    setColour(cr, kWarm, 0.85);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.6);
    cairo_new_path(cr);
    if (s == "dot") {
        ellipsePath(cr, n.x, n.y, 4, 3);
        cairo_fill(cr);
    } else if (s == "button") {
        ellipsePath(cr, n.x, n.y, 8, 6);
        // The path stays pending while the colour changes, because cairo reads the source only
        // when it fills.
        setColour(cr, kWarm, 0.35);
        cairo_fill(cr);
        setColour(cr, {1, 1, 1}, 0.6);
        ellipsePath(cr, n.x - 2, n.y - 2, 2.5, 2);
        cairo_fill(cr);
    } else if (s == "line") {
        cairo_move_to(cr, n.x + 2, n.y - 12);
        cairo_line_to(cr, n.x - 3, n.y + 3);
        cairo_stroke(cr);
    } else if (s == "curve" || s == "soft") {
        cairo_move_to(cr, n.x - 6, n.y + 1);
        cairo_curve_to(cr, n.x - 2, n.y + 5, n.x + 2, n.y + 5, n.x + 6, n.y + 1);
        cairo_stroke(cr);
        if (s == "soft") {
            setColour(cr, {1, 1, 1}, 0.7);
            ellipsePath(cr, n.x - 1, n.y - 4, 2, 1.6);
            cairo_fill(cr);
        }
    } else if (s == "round") {
        // With y pointing down, angles between 0 and pi lie below the centre, so this is the lower
        // arc of the circle, stopping short of both sides.
        cairo_arc(cr, n.x, n.y, 7, M_PI * 0.15, M_PI * 0.85);
        cairo_stroke(cr);
    } else if (s == "point") {
        cairo_move_to(cr, n.x, n.y - 12);
        cairo_line_to(cr, n.x - 6, n.y + 3);
        cairo_line_to(cr, n.x + 1, n.y + 4);
        cairo_stroke(cr);
    } else if (s == "ell") {
        cairo_move_to(cr, n.x + 1, n.y - 12);
        cairo_line_to(cr, n.x - 4, n.y + 3);
        cairo_line_to(cr, n.x + 4, n.y + 3);
        cairo_stroke(cr);
    } else if (s == "tiny") {
        cairo_move_to(cr, n.x - 3, n.y + 2);
        cairo_line_to(cr, n.x, n.y - 2);
        cairo_line_to(cr, n.x + 3, n.y + 2);
        cairo_stroke(cr);
    } else if (s == "blush") {
        setColour(cr, hex(0xf48fb1), 0.5);
        ellipsePath(cr, n.x, n.y, 12, 7);
        cairo_fill(cr);
        setColour(cr, kWarm);
        ellipsePath(cr, n.x, n.y, 3.5, 2.5);
        cairo_fill(cr);
    } else if (s == "freckle") {
        ellipsePath(cr, n.x, n.y, 3.5, 2.5);
        cairo_fill(cr);
        setColour(cr, hex(0xb07050), 0.7);
        for (int k : {-1, 1})
            for (int j = 0; j < 3; ++j) {
                // Three dots on each side at 14, 20 and 26 from the middle, the second set 4 lower
                // to break the row. They are gathered in one path and filled together.
                ellipsePath(cr, n.x + k * (14 + j * 6), n.y - 2 + (j % 2) * 4, 1.6, 1.6);
            }
        cairo_fill(cr);
    } else if (s == "wide") {
        cairo_move_to(cr, n.x - 9, n.y);
        cairo_curve_to(cr, n.x - 10, n.y + 6, n.x - 4, n.y + 6, n.x - 2, n.y + 3);
        cairo_move_to(cr, n.x + 9, n.y);
        cairo_curve_to(cr, n.x + 10, n.y + 6, n.x + 4, n.y + 6, n.x + 2, n.y + 3);
        cairo_stroke(cr);
    } else if (s == "snub") {
        cairo_move_to(cr, n.x - 5, n.y - 2);
        cairo_curve_to(cr, n.x - 6, n.y + 5, n.x + 6, n.y + 5, n.x + 5, n.y - 2);
        cairo_stroke(cr);
    } else if (s == "hook") {
        cairo_move_to(cr, n.x + 2, n.y - 12);
        cairo_curve_to(cr, n.x - 8, n.y - 2, n.x - 6, n.y + 6, n.x + 3, n.y + 3);
        cairo_stroke(cr);
    } else if (s == "nostrils") {
        ellipsePath(cr, n.x - 4, n.y, 2, 1.6);
        ellipsePath(cr, n.x + 4, n.y, 2, 1.6);
        cairo_fill(cr);
    }
}

// ---- Glasses ----------------------------------------------------------------------------

namespace {

// Appends one lens outline centred on c without painting it, so rims, glass and highlights can all
// reuse the same shape. Only "cateye" and "butterfly" look at side. An unknown word gets the
// rounded rectangle at the end.
void lensPath(cairo_t* cr, const std::string& s, Pt c, int side) {
    if (s == "round")
        ellipsePath(cr, c.x, c.y, 27, 27);
    else if (s == "tiny")
        ellipsePath(cr, c.x, c.y, 18, 18);
    else if (s == "oval")
        ellipsePath(cr, c.x, c.y, 30, 23);
    else if (s == "square")
        roundRectPath(cr, c.x - 30, c.y - 24, 60, 48, 10);
    else if (s == "rect" || s == "browline")
        roundRectPath(cr, c.x - 31, c.y - 19, 62, 38, 7);
    else if (s == "oversized")
        roundRectPath(cr, c.x - 34, c.y - 30, 68, 58, 22);
    else if (s == "halfrim")
        roundRectPath(cr, c.x - 30, c.y - 20, 60, 40, 10);
    else if (s == "heart")
        heartPath(cr, c.x, c.y + 2, 26);
    else if (s == "star")
        starPath(cr, c.x, c.y, 33, 16, 5);
    else if (s == "hexagon") {
        // The first corner is at angle 0, so the hexagon points sideways and has flat edges at top
        // and bottom. The radii of 30 and 25 make it wider than a regular one.
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3;
            const double x = c.x + 30 * std::cos(a), y = c.y + 25 * std::sin(a);
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
    } else if (s == "aviator") {
        cairo_move_to(cr, c.x - 30, c.y - 18);
        cairo_line_to(cr, c.x + 30, c.y - 18);
        cairo_curve_to(cr, c.x + 32, c.y + 10, c.x + 14, c.y + 28, c.x, c.y + 26);
        cairo_curve_to(cr, c.x - 20, c.y + 24, c.x - 32, c.y + 6, c.x - 30, c.y - 18);
        cairo_close_path(cr);
    } else if (s == "cateye" || s == "butterfly") {
        const double up = s == "butterfly" ? 18 : 12;
        const double ox = c.x - side * 32, ix = c.x + side * 28;
        cairo_move_to(cr, ix, c.y - 16);
        cairo_curve_to(cr, c.x, c.y - 22, ox, c.y - 24 - up, ox - side * 4, c.y - 22 - up);
        cairo_curve_to(cr, ox, c.y + 10, c.x, c.y + 26, ix - side * 6, c.y + 18);
        cairo_curve_to(cr, ix + side * 2, c.y + 10, ix + side * 2, c.y - 6, ix, c.y - 16);
        cairo_close_path(cr);
    } else {
        roundRectPath(cr, c.x - 30, c.y - 22, 60, 44, 12);
    }
}

}  // namespace

void drawGlasses(cairo_t* cr, const ItemContext& c) {
    const Figure& f = c.fig;
    const std::string s = c.w.size() > 1 ? c.w[1] : "round";
    const std::string detail = c.w.size() > 2 ? c.w[2] : "";
    const bool thick = detail == "thick" || s == "oversized" || s == "browline" || c.w[0] == "sunnies";
    // "thin" is tested first, so it wins even for frames that are thick by default, such as
    // "oversized".
    const double t = detail == "thin" ? 3 : thick ? 7 : 4.5;
    // Glasses with lenses take their colour on the lenses only: the frame keeps its own.
    const bool ownFrame = !c.item.colourable || c.item.hasChild;
    // A frame that will be tinted is drawn neutral, and the others take a colour from their words.
    // "rose" and "tortoise" come afterwards and replace that colour, with "tortoise" winning if
    // both are present.
    Look look = ownFrame ? coloured(colourWord(c.w, hex(0x3a3640))) : neutral(0.92);
    if (ownFrame && hasWord(c.w, "rose")) look = coloured(hex(0xe7a6a0));
    if (ownFrame && hasWord(c.w, "tortoise")) look = coloured(hex(0x8d5a33));
    const Pt L = f.eyeL, R = mirror(f.eyeL);
    const double ey = f.eyeL.y;
    // These two span both eyes with one shape, so they skip the lens code and return early. The
    // "gems" and "chain" details are therefore not applied to them.
    if (s == "visor" || s == "goggles") {
        // Adds the outline to the current path. The visor's x values are fixed and symmetric about
        // 200, so only its height follows the eyes, whereas the goggles are centred on the eyes
        // themselves.
        auto shape = [&](cairo_t* cc) {
            if (s == "visor") {
                cairo_move_to(cc, 122, ey - 26);
                cairo_curve_to(cc, 160, ey - 34, 240, ey - 34, 278, ey - 26);
                cairo_curve_to(cc, 284, ey + 10, 260, ey + 26, 230, ey + 22);
                cairo_curve_to(cc, 214, ey + 20, 206, ey + 8, 200, ey + 8);
                cairo_curve_to(cc, 194, ey + 8, 186, ey + 20, 170, ey + 22);
                cairo_curve_to(cc, 140, ey + 26, 116, ey + 10, 122, ey - 26);
                cairo_close_path(cc);
            } else {
                ellipsePath(cc, L.x, ey, 30, 27);
                ellipsePath(cc, R.x, ey, 30, 27);
            }
        };
        if (c.child) {
            cairo_push_group(cr);
            setColour(cr, {0.82, 0.84, 0.88}, 0.55);
            shape(cr);
            cairo_fill(cr);
            cairo_new_path(cr);
            shape(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
            cairo_set_line_width(cr, 12);
            cairo_stroke(cr);
            cairo_pop_group_to_source(cr);
            cairo_paint(cr);
            return;
        }
        if (s == "goggles") {
            setColour(cr, look.line);
            // The strap goes on before the rims, which then cover its middle. A 12 wide line under
            // a 7 wide one leaves an edge of 2.5 on each side, as for the rims below.
            strokeLine(cr, {{112, ey - 4}, {288, ey - 4}}, 12);
            setColour(cr, look.fill.scaled(0.8));
            strokeLine(cr, {{112, ey - 4}, {288, ey - 4}}, 7);
        }
        cairo_push_group(cr);
        setColour(cr, look.line);
        shape(cr);
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
        setColour(cr, look.fill);
        cairo_new_path(cr);
        shape(cr);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        // Tintable frames without a child sprite get their glass here. The fill reaches the middle
        // of the rim line, so it also veils the rim's inner half.
        if (!ownFrame) {
            setColour(cr, {0.92, 0.95, 1}, 0.3);
            cairo_new_path(cr);
            shape(cr);
            cairo_fill(cr);
        }
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
        return;
    }
    if (c.child) {
        // Lenses inside the rims only, so they never overlap the frame.
        cairo_push_group(cr);
        // Both lenses go into one path so that a single fill paints them.
        for (int side : {-1, 1}) lensPath(cr, s, side < 0 ? L : R, side);
        // The gradient is placed by eye height and not per lens, so both lenses shade alike, from
        // denser at the top to clearer at the bottom.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, ey - 30, 0, ey + 30);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.7, 0.72, 0.78, 0.65);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.95, 0.96, 1.0, 0.45);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        setColour(cr, {1, 1, 1}, 0.8);
        for (int side : {-1, 1}) {
            const Pt p = side < 0 ? L : R;
            strokeLine(cr, {{p.x - 14, p.y - 6}, {p.x - 4, p.y - 14}}, 4);
        }
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        for (int side : {-1, 1}) {
            cairo_new_path(cr);
            lensPath(cr, s, side < 0 ? L : R, side);
            cairo_set_line_width(cr, t * 2 + 4);
            cairo_stroke(cr);
        }
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
        return;
    }
    // temples to the ears and the bridge
    auto frameStroke = [&](double width, const Rgb& col) {
        // Draws the whole frame, rims, bridge and temples, in one colour and width, so it can be
        // run once for the outline and once for the fill. Bridge and temples scale with the width,
        // at 0.8 of it.
        setColour(cr, col);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int side : {-1, 1}) {
            cairo_new_path(cr);
            lensPath(cr, s, side < 0 ? L : R, side);
            cairo_set_line_width(cr, width);
            if (s == "halfrim") {
                cairo_save(cr);
                cairo_rectangle(cr, 0, 0, 400, ey - 2);
                cairo_clip(cr);
                cairo_stroke(cr);
                cairo_restore(cr);
                cairo_new_path(cr);
            } else {
                cairo_stroke(cr);
            }
        }
        strokeLine(cr, {{L.x + 26, ey - 8}, {200, ey - 13}, {R.x - 26, ey - 8}}, width * 0.8);
        strokeLine(cr, {{L.x - 30, ey - 8}, {f.earL.x + 2, ey - 6}}, width * 0.8);
        // 400 - x mirrors a point about the middle at 200, so this temple ends at the same
        // distance from the right ear as the left one does from its own.
        strokeLine(cr, {{R.x + 30, ey - 8}, {400 - f.earL.x - 2, ey - 6}}, width * 0.8);
        if (s == "browline") {
            strokeLine(cr, {{L.x - 30, ey - 17}, {L.x + 30, ey - 17}}, width * 1.6);
            strokeLine(cr, {{R.x - 30, ey - 17}, {R.x + 30, ey - 17}}, width * 1.6);
        }
    };
    cairo_push_group(cr);
    // The wide pass in the line colour has to be finished before the narrow one starts. With t 4.5
    // the rims are 8 and then 4.5 wide, leaving 1.75 of outline on each side, and because all
    // fills come after all outlines, no outline crosses the joints with the bridge and temples.
    frameStroke(t + 3.5, look.line);
    frameStroke(t, look.fill);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    // This is the case of a colourable item with no child sprite, whose lenses would otherwise be
    // empty.
    if (!ownFrame) {
        // a faint glass with a glint, part of the frame sprite
        cairo_push_group(cr);
        for (int side : {-1, 1}) lensPath(cr, s, side < 0 ? L : R, side);
        setColour(cr, {0.9, 0.94, 1}, 0.22);
        cairo_fill(cr);
        setColour(cr, {1, 1, 1}, 0.7);
        for (int side : {-1, 1}) {
            const Pt p = side < 0 ? L : R;
            strokeLine(cr, {{p.x - 14, p.y - 6}, {p.x - 6, p.y - 13}}, 3);
        }
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
    if (detail == "gems")
        for (int side : {-1, 1}) {
            const Pt p = side < 0 ? L : R;
            // a gem at each upper corner and a smaller one below it
            setColour(cr, hex(0x5ec8f2));
            starPath(cr, p.x - side * 30, p.y - 24, 10, 4, 4);
            starPath(cr, p.x - side * 36, p.y - 8, 6, 2.5, 4);
            cairo_fill(cr);
        }
    if (detail == "chain") {
        setColour(cr, hex(0xe9b949));
        cairo_set_line_width(cr, 2);
        for (int side : {-1, 1}) {
            // Each chain starts 4 inside the ear, hangs to 120 below the eyes and ends 16 further
            // out. Both are collected in one path and stroked together.
            const double x0 = side < 0 ? f.earL.x + 4 : 400 - f.earL.x - 4;
            cairo_move_to(cr, x0, ey - 4);
            cairo_curve_to(cr, x0 - side * 6, ey + 80, x0 + side * 6, ey + 110, x0 + side * 16, ey + 120);
        }
        static const double kDash[] = {3, 3};
        cairo_set_dash(cr, kDash, 2, 0);
        cairo_stroke(cr);
        // The dash pattern stays on the context after the stroke, so it is switched off here or
        // later lines would come out dashed too.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

// ---- Body details -----------------------------------------------------------------------

void drawBodyDetail(cairo_t* cr, const ItemContext& c) {
    if (c.child) return;
    const Figure& f = c.fig;
    const std::string k = c.w.empty() ? "blush" : c.w[0];
    const std::string s = c.w.size() > 1 ? c.w[1] : "";
    // The cheeks have no point of their own in this code: they are taken as 34 below the eye and
    // 10 outwards, so cheek details move along with the eyes.
    const double cy = f.eyeL.y + 34;
    const Pt cheekL{f.eyeL.x - 10, cy}, cheekR = mirror(cheekL);
    if (k == "blush") {
        for (Pt p : {cheekL, cheekR}) {
            // The colour has faded to nothing at radius 20, before the ellipse ends at 22, so the
            // blush has no visible edge at the sides.
            cairo_pattern_t* g = cairo_pattern_create_radial(p.x, p.y, 2, p.x, p.y, 20);
            cairo_pattern_add_color_stop_rgba(g, 0, 0.98, 0.45, 0.55, 0.55);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.98, 0.45, 0.55, 0);
            cairo_set_source(cr, g);
            ellipsePath(cr, p.x, p.y, 22, 14);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            if (s == "lines") {
                setColour(cr, hex(0xd9506f), 0.95);
                for (int i = -1; i <= 1; ++i)
                    strokeLine(cr, {{p.x + i * 8 - 3, p.y + 6}, {p.x + i * 8 + 4, p.y - 6}}, 2.6);
            }
        }
    } else if (k == "freckles") {
        setColour(cr, hex(0xb5714d), 0.75);
        const int n = s == "dense" ? 9 : 5;
        for (Pt p : {cheekL, cheekR})
            for (int i = 0; i < n; ++i) {
                // Turning by 2.4 radians each time, close to the golden angle, scatters the dots
                // without random numbers, so every run gives the same picture. The radius cycles
                // through 4, 9 and 14, and the height is squeezed to 0.6. Both cheeks get the same
                // pattern, not a mirrored one.
                const double a = i * 2.4, r = 4 + (i % 3) * 5;
                ellipsePath(cr, p.x + std::cos(a) * r, p.y - 6 + std::sin(a) * r * 0.6, 1.8, 1.6);
            }
        cairo_fill(cr);
    } else if (k == "mole") {
        setColour(cr, hex(0x5a3a30));
        // One cheek only, the right one as seen.
        ellipsePath(cr, cheekR.x + 6, cheekR.y + 16, 2.6, 2.6);
        cairo_fill(cr);
    } else if (k == "heart" || k == "stars" || k == "glitter") {
        for (Pt p : {cheekL, cheekR}) {
            // The heart sits on the left cheek alone, while stars and glitter go on both.
            if (k == "heart" && p.x > 200) continue;
            if (k == "heart") {
                Look l = coloured(hex(0xf06292));
                l.lineWidth = 1.4;
                piece(cr, {{[=](cairo_t* cc) { heartPath(cc, p.x, p.y, 8); }}}, l);
            }
            if (k == "stars") {
                Look l = coloured(hex(0xffd35c));
                l.lineWidth = 1.4;
                piece(cr, {{[=](cairo_t* cc) {
                          starPath(cc, p.x, p.y, 9, 4, 5);
                          starPath(cc, p.x + 12, p.y - 10, 5, 2.2, 5);
                      }}},
                      l);
            }
            if (k == "glitter") {
                setColour(cr, hex(0xb59cff), 0.9);
                for (int i = 0; i < 4; ++i) {
                    // Four small stars at -12, -4, 4 and 12 from the cheek's centre, alternately 3
                    // above and 3 below it.
                    starPath(cr, p.x + (i - 1.5) * 8, p.y + (i % 2) * 6 - 3, 4, 1.4, 4);
                }
                cairo_fill(cr);
            }
        }
    } else if (k == "whiskers") {
        setColour(cr, kInk, 0.8);
        // The whiskers fan out: they are 6 apart at the inner end, 34 from the middle, and spread
        // to 9 apart at the tips, 64 from it.
        for (int side : {-1, 1})
            for (int i = -1; i <= 1; ++i)
                strokeLine(
                    cr,
                    {{200.0 + side * 34, f.nose.y + 6 + i * 6}, {200.0 + side * 64, f.nose.y + 2 + i * 9}},
                    2.2);
    } else if (k == "tattoo") {
        const Pt p = lerp(f.armS, f.armE, 0.55);
        if (s == "rose") {
            Look l = coloured(hex(0xe8474f));
            l.lineWidth = 1.2;
            piece(cr, {{[=](cairo_t* cc) { ellipsePath(cc, p.x, p.y, 6, 5); }}}, l);
            setColour(cr, hex(0x4caf50));
            strokeLine(cr, {{p.x, p.y + 5}, {p.x + 1, p.y + 14}}, 2);
        } else if (s == "butterfly") {
            Look l = coloured(hex(0x7ec8f0));
            l.lineWidth = 1.2;
            piece(cr, {{[=](cairo_t* cc) {
                      ellipsePath(cc, p.x - 4, p.y - 2, 4, 5);
                      ellipsePath(cc, p.x + 4, p.y - 2, 4, 5);
                      ellipsePath(cc, p.x - 3, p.y + 4, 3, 3);
                      ellipsePath(cc, p.x + 3, p.y + 4, 3, 3);
                  }}},
                  l);
        } else {
            // Any tattoo word other than "rose" and "butterfly" gets this anchor: a shaft, a
            // crossbar and a curved base.
            setColour(cr, hex(0x34457a), 0.9);
            strokeLine(cr, {{p.x, p.y - 8}, {p.x, p.y + 8}}, 2.2);
            strokeLine(cr, {{p.x - 5, p.y - 4}, {p.x + 5, p.y - 4}}, 2.2);
            // cairo_arc draws a line from the current point if there is one, so the path is
            // cleared first.
            cairo_new_path(cr);
            cairo_arc(cr, p.x, p.y + 2, 7, 0.2, M_PI - 0.2);
            cairo_stroke(cr);
        }
    } else if (k == "bandage") {
        // Goes on the knee only when asked, otherwise on the right cheek.
        const Pt p = s == "knee" ? Pt{f.knee.x, f.knee.y - 2} : Pt{cheekR.x + 4, cheekR.y - 2};
        Look l = coloured(hex(0xf3d3b0));
        l.lineWidth = 1.4;
        piece(cr, {{[=](cairo_t* cc) {
                  // The turn applies while the outline is built around the origin. Restoring
                  // straight afterwards leaves the path where it is but returns piece's own
                  // drawing to the normal coordinates. The negative angle lifts the right end.
                  cairo_save(cc);
                  cairo_translate(cc, p.x, p.y);
                  cairo_rotate(cc, -0.5);
                  roundRectPath(cc, -12, -4.5, 24, 9, 4.5);
                  cairo_restore(cc);
              }}},
              l);
    } else if (k == "scar") {
        setColour(cr, hex(0xc07a70), 0.9);
        strokeLine(cr, {{cheekL.x - 8, cheekL.y - 10}, {cheekL.x + 6, cheekL.y + 4}}, 2.2);
        for (int i = 0; i < 3; ++i)
            strokeLine(cr,
                       {{cheekL.x - 6 + i * 5, cheekL.y - 2 + i * 4 - 5},
                        {cheekL.x - 1 + i * 5, cheekL.y - 7 + i * 4 - 5}},
                       1.6);
    } else {
        // facial hair: beard, goatee, mustache, stubble, sideburns
        const Rgb hairCol = colourWord(c.w, hex(0x6b4535));
        Look l = coloured(hairCol);
        l.lineWidth = 2;
        const Pt m = f.mouth;
        // Stubble is only dots with no outlined shape, so it is finished here and does not reach
        // the parts list.
        if (k == "stubble") {
            setColour(cr, hairCol, 0.35);
            cairo_save(cr);
            cairo_new_path(cr);
            headPath(cr, f);
            // Successive clips intersect, so the dots stay both inside the head and below the
            // nose. The surrounding save and restore is what removes the clip again.
            cairo_clip(cr);
            cairo_rectangle(cr, 0, f.nose.y + 8, 400, 100);
            cairo_clip(cr);
            dots(cr, 100, f.nose.y + 8, 300, f.chinY, 5, 1.1);
            cairo_restore(cr);
            return;
        }
        // Shapes are gathered first and handed to piece together, so a beard and its mustache
        // share one look. "beard" adds a mustache, "goatee" does too, and "beard goatee" swaps the
        // full beard shape for the goatee.
        std::vector<Part> parts;
        if (k == "beard" && s != "goatee") {
            const bool full = s == "full";
            // The functions in parts run later, when piece is called. Block locals such as full
            // are gone by then and must be captured by value; f refers to the caller's figure and
            // can stay a reference.
            parts.push_back({[&f, m, full](cairo_t* cc) {
                // Full: from the cheekbones round the mouth and past the chin. Short: a band along
                // the jaw that leaves the mouth and chin clear above it.
                const double ch = f.cheekHalf;
                const double top = f.cheekY + (full ? 18 : 30);
                const double bottom = f.chinY + (full ? 24 : 8);
                const double inner = full ? m.y - 14 : m.y + 18;
                cairo_move_to(cc, 200 - ch + 2, top);
                cairo_curve_to(cc, 200 - ch + 2, f.cheekY + 70, 200 - 52, bottom, 200, bottom);
                cairo_curve_to(cc, 200 + 52, bottom, 200 + ch - 2, f.cheekY + 70, 200 + ch - 2, top);
                cairo_curve_to(cc, 200 + ch - (full ? 16 : 22), top + 30, 200 + (full ? 34 : 44), inner, 200,
                               inner);
                cairo_curve_to(cc, 200 - (full ? 34 : 44), inner, 200 - ch + (full ? 16 : 22), top + 30,
                               200 - ch + 2, top);
                cairo_close_path(cc);
            }});
        }
        if (k == "goatee" || s == "goatee")
            parts.push_back({[m](cairo_t* cc) {
                cairo_move_to(cc, m.x - 16, m.y + 10);
                // The outer curve sinks to 28 below the mouth and the inner one to 14.5, which
                // gives a crescent 13.5 thick in the middle.
                cairo_curve_to(cc, m.x - 14, m.y + 34, m.x + 14, m.y + 34, m.x + 16, m.y + 10);
                cairo_curve_to(cc, m.x + 6, m.y + 16, m.x - 6, m.y + 16, m.x - 16, m.y + 10);
                cairo_close_path(cc);
            }});
        if (k == "mustache" || k == "goatee" || k == "beard") {
            const bool curly = s == "curly", thin = s == "thin";
            parts.push_back({[m, curly, thin](cairo_t* cc) {
                const double h = thin ? 4 : 8;
                // The outline starts at the top middle, goes out to the left tip, back along the
                // lower edge through the middle, out to the right and home again. h is what sets
                // the lower edge, so a smaller h makes the mustache thinner.
                cairo_move_to(cc, m.x, m.y - 12);
                cairo_curve_to(cc, m.x - 10, m.y - 16, m.x - 22, m.y - 12, m.x - (curly ? 30 : 24),
                               m.y - (curly ? 14 : 2));
                // The curl moves the left tip out to 30 and loops back to 24, where the lower edge
                // begins. The right half runs in the opposite direction, so there the curl comes
                // after the lower edge.
                if (curly) cairo_curve_to(cc, m.x - 34, m.y - 20, m.x - 26, m.y - 22, m.x - 24, m.y - 16);
                cairo_curve_to(cc, m.x - 16, m.y - 12 + h, m.x - 6, m.y - 10 + h, m.x, m.y - 12 + h * 0.5);
                cairo_curve_to(cc, m.x + 6, m.y - 10 + h, m.x + 16, m.y - 12 + h, curly ? m.x + 24 : m.x + 24,
                               curly ? m.y - 16 : m.y - 2);
                if (curly) cairo_curve_to(cc, m.x + 26, m.y - 22, m.x + 34, m.y - 20, m.x + 30, m.y - 14);
                cairo_curve_to(cc, m.x + 22, m.y - 12, m.x + 10, m.y - 16, m.x, m.y - 12);
                cairo_close_path(cc);
            }});
        }
        if (k == "sideburns")
            for (int side : {-1, 1})
                parts.push_back({[&f, side](cairo_t* cc) {
                    // Each sideburn is 16 wide and centred 6 inside the widest part of the cheek,
                    // running from 40 above f.cheekY to 30 below it.
                    const double x = 200 + side * (f.cheekHalf - 6);
                    roundRectPath(cc, x - 8, f.cheekY - 40, 16, 70, 7);
                }});
        piece(cr, parts, l, [&](cairo_t* cc) {
            setColour(cc, hairCol.scaled(0.7), 0.6);
            // Covers the whole lower face with short hair strokes, whichever parts were chosen.
            // Rows are 7 apart and int(y) % 5 shifts their start: y of 150, 157 and 164 gives 0, 2
            // and 4, so the strokes do not line up in columns. The range goes 40 past the chin
            // because a full beard hangs 24 below it.
            for (double y = f.cheekY - 40; y < f.chinY + 40; y += 7)
                for (double x = 100 + int(y) % 5; x < 300; x += 9) {
                    cairo_move_to(cc, x, y);
                    cairo_line_to(cc, x + 1.5, y + 4);
                }
            cairo_set_line_width(cc, 1.4);
            cairo_stroke(cc);
        });
    }
}

}  // namespace art

// Hair for both characters. A style is a mass around the head with the face left open,
// a fringe, optional tails or buns, strand lines and a shine. Two-tone styles split the
// finished drawing into two regions that never overlap: the main sprite keeps one, the
// first child the other, so the stacking order of the two does not matter.
#include "Items.h"

#include <cmath>
#include <functional>

namespace art {
namespace {

// The shape settings of one style, filled in by styleFrom and read by the drawing functions.
// `kind` selects shapes by name, `texture` alters edges and strand lines, and `fringe` serves the
// female styles, since male fringes follow from the kind. `second` stays empty unless the item's
// words name tips or a streak. Measures are in canvas units with y growing downwards, so a larger
// `bottom` means longer hair.
struct HairStyle {
    std::string kind, texture = "straight", fringe = "none", second;  // second: tips, streak
    double bottom = 240;                                              // lowest point of the mass
    double spread = 100;                                              // half width of the mass at its widest
    double hairline = 66;                                             // where the face window starts
    double windowBelowChin = 62;  // half width of the open column under the chin
    bool cap = false;             // mass hugs the head (updos, short cuts)
    bool male = false;
};

// The first words go by position: kind, texture and, for the female character, fringe. Missing
// ones keep their defaults, and no words at all give a bob. A texture other than curly or wavy is
// drawn like straight hair.
HairStyle styleFrom(const ItemContext& c) {
    HairStyle s;
    s.male = c.character == kit::kMale;
    s.kind = c.w.empty() ? "bob" : c.w[0];
    if (c.w.size() > 1) s.texture = c.w[1];
    if (c.character == kit::kFemale && c.w.size() > 2) s.fringe = c.w[2];
    // These two are looked up by name, not position. If both are present the streak wins, because
    // it is tested last.
    if (hasWord(c.w, "tips")) s.second = "tips";
    if (hasWord(c.w, "streak")) s.second = "streak";
    const std::string& k = s.kind;
    if (k == "bob") {
        s.bottom = 252;
        s.spread = 106;
    } else if (k == "shoulder") {
        s.bottom = 318;
        s.spread = 108;
    } else if (k == "long") {
        s.bottom = 410;
        s.spread = 106;
    } else if (k == "verylong") {
        s.bottom = 500;
        s.spread = 108;
    } else if (k == "puff") {
        s.bottom = 236;
        s.spread = 128;
    } else if (k == "short") {
        s.bottom = 206;
        s.spread = 104;
    } else if (k == "shaggy" || k == "mullet" || k == "locs") {
        // The 330 for locs matches the lower end of the separate locks that maleTop adds.
        s.bottom = k == "locs" ? 330 : 262;
        s.spread = 102;
    } else if (k == "afro") {
        s.bottom = 210;
        s.spread = 118;
    } else {
        // A kind not named above gets the close cap, among them the buns, the tails and many short
        // cuts.
        s.cap = true;
        s.bottom = 178;
        s.spread = 96;
    }
    // Buzz, wavy and pixie have all just taken the fallback branch, so these adjustments must come
    // after it to replace its values.
    if (k == "buzz") {
        s.bottom = 150;
        s.spread = 90;
        s.hairline = 62;
    }
    if (k == "wavy") {  // waves that reach over the ears
        s.cap = false;
        s.bottom = 236;
        s.spread = 104;
    }
    if (k == "pixie") {
        s.bottom = 196;
        s.spread = 100;
    }
    return s;
}

// The outer shape of the hair mass.
void massPath(cairo_t* cr, const Figure& f, const HairStyle& s) {
    // These two are plain ovals that ignore `bottom` and the texture. The puff, centred at y 118
    // with a half height of 116, spans y 2 to 234.
    if (s.kind == "puff" || s.kind == "afro") {
        ellipsePath(cr, 200, 118, s.spread, s.kind == "puff" ? 116 : 100);
        return;
    }
    // With headTop 40 the mass starts at y 26, or at 36 for a buzz cut, which lies closer to the
    // skull.
    const double top = f.headTop - (s.kind == "buzz" ? 4 : 14);
    const double sp = s.spread;
    // Points are given for the left side, from the centre line x = 200 round and back to it. A bob
    // with spread 106 is widest at x 94, at y 144 when cheekY is 150.
    SymPath p({200, top});
    p.curve({200 - sp * 0.62, top}, {200 - sp, top + 44}, {200 - sp, f.cheekY - 6});
    if (s.cap) {
        // The cap draws in towards its lower edge: spread 96 and bottom 178 end it at x 118.
        p.curve({200 - sp, f.cheekY + 10}, {200 - sp + 6, s.bottom - 4}, {200 - sp + 14, s.bottom});
        p.line({200, s.bottom});
    } else {
        // wavy hair flares out towards its ends
        const double flare = s.texture == "wavy" ? 16 : 0;
        // With spread 106 the side ends at x 100 for straight hair and at x 84 for wavy hair.
        p.curve({200 - sp - 2, f.cheekY + 60}, {200 - sp + 2 - flare, s.bottom - 40},
                {200 - sp + 6 - flare, s.bottom});
        p.curve({200 - sp + 14, s.bottom + 6}, {200 - 60, s.bottom + 4}, {200 - 40, s.bottom});
        p.line({200, s.bottom});
    }
    p.build(cr);
}

// The opening for the face (and under the chin, the neck and body).
void windowPath(cairo_t* cr, const Figure& f, const HairStyle& s) {
    const double hl = s.hairline;
    // The opening is 5 units narrower than the cheek on either side, so the hair overlaps the edge
    // of the face and leaves no gap.
    const double ch = f.cheekHalf - 5;
    SymPath p({200, hl});
    p.curve({200 - ch * 0.55, hl}, {200 - ch + 2, hl + 30}, {200 - ch + 3, f.cheekY - 14});
    p.curve({200 - ch + 2, f.cheekY + 40}, {200 - ch + 16, f.chinY - 20},
            {200 - s.windowBelowChin, f.chinY + 4});
    // From the chin the opening runs straight to the bottom of the canvas, at x 138 for a half
    // width of 62, so long hair hangs beside the neck and body instead of covering them.
    p.line({200 - s.windowBelowChin, 640});
    p.line({200, 640});
    p.build(cr);
}

// Adds closed shapes to the current path and leaves the painting to the caller. A fringe name not
// listed adds nothing. `kind` matters for bangs alone, which hang 12 lower on a bowl cut.
void fringePath(cairo_t* cr, const Figure& f, const std::string& fringe, const std::string& kind) {
    const double ch = f.cheekHalf;
    if (fringe == "bangs") {
        const double y = kind == "bowl" ? 124 : 112;
        cairo_move_to(cr, 200 - ch + 4, f.cheekY - 4);
        cairo_curve_to(cr, 200 - ch, 70, 200 - 50, 46, 200, 46);
        cairo_curve_to(cr, 200 + 50, 46, 200 + ch, 70, 200 + ch - 4, f.cheekY - 4);
        // jagged lower edge, right to left
        const int n = 7;
        // With cheekHalf 86 the seven scallops run from x 282 to 118, each about 23.4 wide. The
        // two outer ones take an edge 14 lower, so the fringe drops at the temples, and the inner
        // ones alternate by 4. The last ends at the x where the path began.
        for (int i = 0; i < n; ++i) {
            const double x0 = 200 + ch - 4 - (2 * ch - 8) * i / n;
            const double x1 = 200 + ch - 4 - (2 * ch - 8) * (i + 1) / n;
            const double edge = i == 0 || i == n - 1 ? y + 14 : y + (i % 2) * 4;
            cairo_curve_to(cr, x0 - 4, edge - 4, (x0 + x1) / 2 + 3, edge + 4, x1, edge - 6);
        }
        cairo_close_path(cr);
    } else if (fringe == "side") {
        cairo_move_to(cr, 200 - ch + 2, f.cheekY - 6);
        cairo_curve_to(cr, 200 - ch, 66, 200 - 40, 44, 200 + 10, 46);
        // swept across the brow and down over one temple to the cheek
        cairo_curve_to(cr, 200 + 60, 48, 200 + ch + 2, 80, 200 + ch, f.cheekY + 46);
        // The underside runs back to the first point, so the sweep narrows to a pointed lock at
        // the cheek.
        cairo_curve_to(cr, 200 + ch - 24, f.cheekY + 14, 200 + 44, 104, 200 + 6, 92);
        cairo_curve_to(cr, 200 - 30, 90, 200 - 60, 104, 200 - ch + 2, f.cheekY - 6);
        cairo_close_path(cr);
    } else if (fringe == "parted") {
        // The same curtain twice, mirrored about x = 200 by the sign s, as two closed shapes that
        // start together at the top of the parting.
        for (int s : {-1, 1}) {
            cairo_move_to(cr, 200, 48);
            cairo_curve_to(cr, 200 + s * 40, 50, 200 + s * (ch + 2), 70, 200 + s * (ch - 2), f.cheekY + 10);
            cairo_curve_to(cr, 200 + s * (ch - 18), 124, 200 + s * 40, 84, 200 + s * 2, 62);
            cairo_close_path(cr);
        }
    }
}

// Tails, braids and buns, drawn under the mass.
void extrasParts(std::vector<Part>& parts, const Figure& f, const HairStyle& s) {
    const std::string& k = s.kind;
    // Takes a cubic curve from a to b with control points c1 and c2, and a base width w0. The
    // shape is stored as a function that runs after this method has returned, so it captures
    // copies of the points.
    auto tail = [&parts](Pt a, Pt c1, Pt c2, Pt b, double w0) {
        parts.push_back({[=](cairo_t* cr) {
            // a tapered tail as a closed shape around its centre line
            const int n = 24;
            std::vector<Pt> left, right;
            for (int i = 0; i <= n; ++i) {
                const double t = double(i) / n, u = 1 - t;
                const Pt p{u * u * u * a.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * b.x,
                           u * u * u * a.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * b.y};
                // The derivative of the curve, which is the direction of the tail at t. Turned by
                // 90 degrees and scaled to w it gives the two edge points.
                const double tx = -3 * u * u * a.x + 3 * (u * u - 2 * u * t) * c1.x +
                                  3 * (2 * u * t - t * t) * c2.x + 3 * t * t * b.x;
                const double ty = -3 * u * u * a.y + 3 * (u * u - 2 * u * t) * c1.y +
                                  3 * (2 * u * t - t * t) * c2.y + 3 * t * t * b.y;
                // Keeps the division below from a zero length where the curve has no direction,
                // for instance when an end and its control point coincide.
                const double len = std::max(1e-6, std::hypot(tx, ty));
                // Half width along the tail: with w0 26 it is about 18 at the root, nearly 25 a
                // third of the way down and about 7 at the tip. The min holds the sine at zero
                // from t = 0.8 on, where it would otherwise turn negative and pinch the tail.
                const double w =
                    w0 * (0.55 + 0.6 * std::sin(M_PI * std::min(1.0, t * 1.15 + 0.08))) * (1 - t * 0.5);
                left.push_back({p.x - ty / len * w, p.y + tx / len * w});
                right.push_back({p.x + ty / len * w, p.y - tx / len * w});
            }
            polyline(cr, left);
            // Goes down one edge and back up the other, so that the outline encloses the tail
            // instead of crossing over at the tip.
            for (size_t i = right.size(); i-- > 0;) cairo_line_to(cr, right[i].x, right[i].y);
            cairo_close_path(cr);
        }});
    };
    auto braid = [&parts](Pt a, Pt b, double w) {
        // A core strand under the plaits holds them together down to the tie.
        parts.push_back({[=](cairo_t* cr) { polyline(cr, {a, lerp(a, b, 0.97)}); }, w * 1.1});
        for (int i = 0; i < 10; ++i) {
            // Dividing by 9 puts the first of the ten plaits on a and the last on b. They shrink
            // by 5% of w at a time, so a width of 15 ends at 8.25.
            const Pt p = lerp(a, b, i / 9.0);
            const double r = w * (1 - i * 0.05);
            parts.push_back({[=](cairo_t* cr) { ellipsePath(cr, p.x, p.y, r, r * 0.9); }});
        }
    };
    auto bun = [&parts](double x, double y, double r) {
        parts.push_back({[=](cairo_t* cr) { ellipsePath(cr, x, y, r, r * 0.92); }});
    };
    if (k == "ponytail") tail({272, 62}, {340, 60}, {350, 200}, {322, 330}, 26);
    if (k == "lowtail") tail({280, 168}, {310, 230}, {312, 300}, {300, 380}, 22);
    // For the paired styles d is -1 and then 1, which mirrors the points about x = 200: the
    // pigtails start at x 112 and 288.
    if (k == "pigtails")
        for (int d : {-1, 1})
            tail({200 + d * 88.0, 150}, {200 + d * 116.0, 200}, {200 + d * 122.0, 280},
                 {200 + d * 106.0, 360}, 22);
    if (k == "hightails")
        for (int d : {-1, 1})
            tail({200 + d * 78.0, 60}, {200 + d * 150.0, 40}, {200 + d * 160.0, 160}, {200 + d * 140.0, 270},
                 24);
    if (k == "braids")
        for (int d : {-1, 1}) braid({200 + d * 92.0, 168}, {200 + d * 98.0, 420}, 15);
    if (k == "sidebraid") braid({114, 168}, {132, 440}, 17);
    // secondRegion repeats the centres of bun, lowbun and spacebuns, so moving one here means
    // moving it there as well.
    if (k == "bun" || k == "manbun") bun(200, f.headTop - 8, k == "manbun" ? 26 : 38);
    if (k == "lowbun") bun(288, 190, 30);
    if (k == "spacebuns") {
        bun(128, 50, 32);
        bun(272, 50, 32);
    }
    // A ponytail without a fringe gets a second, shorter tail beside the first.
    if (k == "ponytail" && s.kind == "ponytail" && s.fringe == "none")
        tail({300, 150}, {330, 200}, {330, 280}, {310, 340}, 20);
}

// Points every `step` along a closed outline, in canvas units.
std::vector<Pt> alongOutline(const std::function<void(cairo_t*)>& outline, double step) {
    // A context is needed to build the path, but nothing is painted, so a single pixel is enough.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    outline(cr);
    // The flat copy has its curves broken into short straight pieces, so the loop has to handle
    // moves, lines and closes and no curves.
    cairo_path_t* path = cairo_copy_path_flat(cr);
    std::vector<Pt> out;
    Pt last{}, first{};
    double carry = 0;
    // An entry is a header followed by its points, and header.length counts them together.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        if (d.header.type == CAIRO_PATH_MOVE_TO) {
            last = first = {path->data[i + 1].point.x, path->data[i + 1].point.y};
            continue;
        }
        // A close entry carries no point; its line runs back to where the sub-path began.
        const Pt to = d.header.type == CAIRO_PATH_CLOSE_PATH
                          ? first
                          : Pt{path->data[i + 1].point.x, path->data[i + 1].point.y};
        const double len = std::hypot(to.x - last.x, to.y - last.y);
        // `carry` is the distance walked since the last point. With step 24, a piece of 30 gives a
        // point at 24 and carries 6; a following piece of 20 gives one at 18 and carries 2. It
        // remains below step, so t starts above zero, and a piece of no length yields no point and
        // no division by zero.
        double t = step - carry;
        for (; t <= len; t += step) out.push_back(lerp(last, to, t / len));
        carry = len - (t - step);
        last = to;
    }
    cairo_path_destroy(path);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return out;
}

// Covers curly hair with small open arcs, or else draws four long strands on either side of the
// centre. The lines are partly transparent, so the tone of the hair shows through.
void strandLines(cairo_t* cr, const Figure& f, const HairStyle& s, const Look& look) {
    setColour(cr, look.line, 0.45);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (s.texture == "curly") {
        for (double y = f.headTop; y < s.bottom; y += 18)
            for (double x = 200 - s.spread; x < 200 + s.spread; x += 20) {
                // Begins a separate arc; otherwise cairo would join it to the previous one with a
                // straight line.
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + (int(y) % 36 ? 10 : 0), y, 6, 0.3, M_PI * 1.4);
            }
        cairo_stroke(cr);
        return;
    }
    const bool wavy = s.texture == "wavy";
    for (int d : {-1, 1})
        for (int i = 0; i < 4; ++i) {
            // Strands start 20, 38, 56 and 74 units from the centre and end close to the outer
            // edge, so they fan out. With spread 106 the innermost ends 88 from the centre.
            const double x0 = 200 + d * (20 + i * 18);
            const double x1 = 200 + d * (s.spread - 18 + i * 3);
            cairo_move_to(cr, x0, f.headTop + 8 + i * 4);
            // For wavy hair the two control points lie on opposite sides of the end point, which
            // bends the strand into an S.
            if (wavy)
                cairo_curve_to(cr, x1 + d * 20, f.cheekY - 40, x1 - d * 24, s.bottom - 80, x1, s.bottom - 10);
            else
                cairo_curve_to(cr, x0 + d * 40, f.headTop + 20, x1, f.cheekY - 30, x1, s.bottom - 12);
        }
    cairo_stroke(cr);
}

void shine(cairo_t* cr, const Figure& f) {
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int d : {-1, 1}) {
        cairo_new_path(cr);
        // Angles run clockwise from the right because y points down, so values between pi and 2 pi
        // lie above the centre: one arc sits at the upper left, the other at the upper right.
        cairo_arc(cr, 200, f.headTop + 70, 72, d < 0 ? M_PI * 1.18 : M_PI * 1.62,
                  d < 0 ? M_PI * 1.36 : M_PI * 1.8);
        cairo_stroke(cr);
    }
}

// Adds the crown of a male cut to the list that already holds the mass, so both are drawn in one
// piece call. A kind not named here keeps the bare mass.
void maleTop(std::vector<Part>& parts, const Figure& f, const std::string& k) {
    auto spikes = [&parts](double x0, double x1, double base, double h, int n) {
        parts.push_back({[=](cairo_t* cr) {
            // The shape starts and ends 10 below the base line, which sinks the foot of the spikes
            // into the mass.
            cairo_move_to(cr, x0, base + 10);
            for (int i = 0; i < n; ++i) {
                const double a = x0 + (x1 - x0) * i / n, b = x0 + (x1 - x0) * (i + 1) / n;
                // Tips lean away from the middle, and the sine varies their height in a fixed
                // pattern, so every run draws the same picture. On the spiky cut the first tip
                // leans 9 to the left and stands 0.7 * 44 = 30.8 above the base.
                cairo_line_to(cr, (a + b) / 2 + (i - n / 2.0) * 3,
                              base - h * (0.7 + 0.3 * std::sin(i * 1.7)));
                cairo_line_to(cr, b, base);
            }
            cairo_line_to(cr, x1, base + 10);
            cairo_close_path(cr);
        }});
    };
    const double top = f.headTop - 10;
    if (k == "spiky") spikes(130, 270, top + 20, 44, 6);
    if (k == "faux") spikes(158, 242, top + 14, 54, 4);  // a ridge of spikes down the middle
    if (k == "undercut")  // a long top swept over to one side; the sides stay short
        parts.push_back({[=](cairo_t* cr) {
            cairo_move_to(cr, 132, top + 34);
            cairo_curve_to(cr, 136, top - 18, 250, top - 22, 292, top + 24);
            cairo_curve_to(cr, 300, top + 44, 296, top + 62, 286, top + 74);
            cairo_curve_to(cr, 270, top + 46, 230, top + 40, 200, top + 44);
            cairo_curve_to(cr, 170, top + 46, 146, top + 44, 132, top + 34);
            cairo_close_path(cr);
        }});
    if (k == "slick") parts.push_back({[=](cairo_t* cr) { ellipsePath(cr, 200, top + 26, 84, 34); }});
    if (k == "mohawk") spikes(172, 228, top + 14, 60, 3);
    if (k == "messy") spikes(120, 280, top + 26, 26, 8);
    if (k == "quiff" || k == "pompadour")
        parts.push_back({[=](cairo_t* cr) {
            const double h = k == "pompadour" ? 48 : 36;
            cairo_move_to(cr, 126, top + 40);
            cairo_curve_to(cr, 120, top - h, 250, top - h - 20, 290, top + 10);
            cairo_curve_to(cr, 260, top + 4, 220, top + 20, 200, top + 44);
            cairo_close_path(cr);
        }});
    if (k == "flattop")
        parts.push_back({[=](cairo_t* cr) { roundRectPath(cr, 118, top - 30, 164, 80, 12); }});
    // Nine ovals, 20 apart from x 120 to 280, follow the curve of the crown: the cosine puts the
    // middle one at top + 2 and the outer ones at about top + 6.4.
    if (k == "twists" || k == "crop")
        for (double x = 120; x <= 280; x += 20)
            parts.push_back(
                {[=](cairo_t* cr) { ellipsePath(cr, x, top + 14 - 12 * std::cos((x - 200) / 90), 13, 16); }});
    if (k == "locs")
        for (double x = 108; x <= 292; x += 16) {
            // Leaves out the locks that would hang in front of the face and keeps those at the
            // sides.
            if (x > 130 && x < 270) continue;
            parts.push_back({[=](cairo_t* cr) {
                                 // This is an open line, so the part also carries a width of 13.
                                 // The lower end splays out by 8% of its distance from the centre:
                                 // x 108 ends at 100.64.
                                 polyline(cr, {{x, 140}, {x + (x - 200) * 0.08, 330}});
                             },
                             13});
        }
}

// Picks the fringe from the kind alone. A kind not listed leaves `parts` empty, and drawHairWhole
// then skips the fringe.
void maleFringe(std::vector<Part>& parts, const Figure& f, const std::string& k) {
    const double ch = f.cheekHalf;
    if (k == "sidepart" || k == "crew") {
        // sidepart: swept the other way from a parting on the right; crew: a short straight edge.
        const bool crew = k == "crew";
        parts.push_back({[=](cairo_t* cr) {
            cairo_move_to(cr, 200 + ch - 2, f.cheekY - 20);
            cairo_curve_to(cr, 200 + ch, 60, 200 + 30, 40, 200 - 20, 44);
            cairo_curve_to(cr, 200 - 70, 48, 200 - ch - 4, 80, 200 - ch + 2, f.cheekY - (crew ? 36 : 24));
            if (crew) {
                // Nine points with heights alternating between 74 and 80 give the crew cut a
                // finely toothed edge.
                for (int i = 0; i <= 8; ++i)
                    cairo_line_to(cr, 200 - ch + 12 + i * (2 * ch - 24) / 8.0, 74 + (i % 2) * 6);
            } else {
                cairo_curve_to(cr, 200 - 60, 84, 200 - 10, 80, 200 + 20, 96);
                cairo_curve_to(cr, 200 + 50, 100, 200 + 70, 104, 200 + ch - 2, f.cheekY - 20);
            }
            cairo_close_path(cr);
        }});
    } else if (k == "side" || k == "shaggy" || k == "wavy" || k == "messy" || k == "crop") {
        // This is the exact mirror image of the sidepart shape above, so a change to one curve
        // belongs in the other too.
        parts.push_back({[=](cairo_t* cr) {
            cairo_move_to(cr, 200 - ch + 2, f.cheekY - 20);
            cairo_curve_to(cr, 200 - ch, 60, 200 - 30, 40, 200 + 20, 44);
            cairo_curve_to(cr, 200 + 70, 48, 200 + ch + 4, 80, 200 + ch - 2, f.cheekY - 24);
            cairo_curve_to(cr, 200 + 60, 84, 200 + 10, 80, 200 - 20, 96);
            cairo_curve_to(cr, 200 - 50, 100, 200 - 70, 104, 200 - ch + 2, f.cheekY - 20);
            cairo_close_path(cr);
        }});
    } else if (k == "fringe" || k == "bowl") {
        // The bowl cut hangs 20 lower than the plain fringe, and its ends reach cheekY itself
        // instead of stopping 20 above it.
        const double y = k == "bowl" ? 118 : 98;
        parts.push_back({[=](cairo_t* cr) {
            cairo_move_to(cr, 200 - ch + 2, f.cheekY - (k == "bowl" ? 0 : 20));
            cairo_curve_to(cr, 200 - ch, 60, 200 - 50, 42, 200, 42);
            cairo_curve_to(cr, 200 + 50, 42, 200 + ch, 60, 200 + ch - 2, f.cheekY - (k == "bowl" ? 0 : 20));
            cairo_curve_to(cr, 200 + 40, y + 6, 200 - 40, y + 6, 200 - ch + 2,
                           f.cheekY - (k == "bowl" ? 0 : 20));
            cairo_close_path(cr);
        }});
    } else if (k == "middle" || k == "curtains") {
        for (int s : {-1, 1})
            parts.push_back({[=](cairo_t* cr) {
                cairo_move_to(cr, 200, 46);
                cairo_curve_to(cr, 200 + s * 40, 48, 200 + s * (ch + 2), 66, 200 + s * (ch - 2),
                               f.cheekY - 6);
                // The lower control point, 96 against 76, makes curtains hang further over the
                // brow than a plain middle parting.
                cairo_curve_to(cr, 200 + s * (ch - 20), 110, 200 + s * 36, k == "curtains" ? 96 : 76,
                               200 + s * 2, 60);
                cairo_close_path(cr);
            }});
    }
}

// Draws the complete style in one look and knows nothing of the two-tone split; drawHair masks the
// result afterwards and calls this again wherever it needs the same outline. The order is back to
// front, as later steps must cover earlier ones.
void drawHairWhole(cairo_t* cr, const ItemContext& c, const HairStyle& s, const Look& look) {
    const Figure& f = c.fig;
    const bool isMale = c.character == kit::kMale;
    // The group keeps this hair apart from whatever is already on the target, so the ATOP step for
    // the shine tests against the hair alone.
    cairo_push_group(cr);

    // Tails and buns first, the mass over them.
    std::vector<Part> extras;
    extrasParts(extras, f, s);
    if (!extras.empty())
        piece(cr, extras, look, [&](cairo_t* cc) {
            setColour(cc, look.line, 0.35);
            cairo_set_line_width(cc, 2);
            for (double y = 40; y < 460; y += 16) {
                cairo_move_to(cc, 0, y);
                cairo_line_to(cc, 400, y + 30);
            }
            cairo_stroke(cc);
        });

    std::vector<Part> mass{{[&](cairo_t* cc) { massPath(cc, f, s); }}};
    if (s.texture == "curly" && !s.cap) {
        // curly edges: a ring of curls sitting on the mass's own outline, so none floats off it
        for (const Pt& p : alongOutline([&](cairo_t* cc) { massPath(cc, f, s); }, 24))
            mass.push_back({[=](cairo_t* cc) { ellipsePath(cc, p.x, p.y, 17, 17); }});
    }
    if (isMale) maleTop(mass, f, s.kind);
    // The mass gets a group of its own, so that cutting the opening does not also erase the tails
    // and buns already drawn beneath it.
    cairo_push_group(cr);
    piece(cr, mass, look, [&](cairo_t* cc) {
        strandLines(cc, f, s, look);
        if (s.kind == "buzz" || s.kind == "undercut" || s.kind == "mohawk") {
            setColour(cc, look.line, 0.25);
            dots(cc, 100, 40, 300, 200, 7, 1.2);
        }
    });
    // Open the face.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_new_path(cr);
    windowPath(cr, f, s);
    cairo_fill(cr);
    // Without going back to OVER the drawing that follows would erase as well.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // A fine line where the hair meets the face.
    cairo_push_group(cr);
    cairo_new_path(cr);
    windowPath(cr, f, s);
    setColour(cr, look.line);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_pop_group_to_source(cr);
    // ATOP paints just where pixels already exist. The opening is empty by now, so of the 5-unit
    // stroke the half lying on the hair is what shows.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);

    // Fringe over the forehead.
    std::vector<Part> fringe;
    // Female fringes come from the item's words, male ones from the kind, so the two sources do
    // not mix.
    if (!isMale && s.fringe != "none")
        fringe.push_back({[&](cairo_t* cc) { fringePath(cc, f, s.fringe, s.kind); }});
    if (isMale) maleFringe(fringe, f, s.kind);
    if (!fringe.empty())
        piece(cr, fringe, look, [&](cairo_t* cc) {
            setColour(cc, look.line, 0.45);
            cairo_set_line_width(cc, 2);
            for (double x = 130; x <= 270; x += 22) {
                cairo_move_to(cc, x - 4, 60);
                cairo_curve_to(cc, x, 80, x + 4, 90, x + (x - 200) * 0.1, 118);
            }
            cairo_stroke(cc);
        });

    // Shine on the crown, kept inside the hair.
    cairo_push_group(cr);
    shine(cr, f);
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// The region that belongs to the second tone.
void secondRegion(cairo_t* cr, const Figure& f, const HairStyle& s) {
    // For these buns the second tone is the bun itself, whatever `second` says. The ovals are 8
    // units wider on either side than the buns in extrasParts, so the edge of the region lies
    // outside them.
    if (s.kind == "bun" || s.kind == "spacebuns" || s.kind == "lowbun") {
        if (s.kind == "spacebuns") {
            ellipsePath(cr, 128, 50, 40, 40);
            ellipsePath(cr, 272, 50, 40, 40);
        } else if (s.kind == "bun")
            ellipsePath(cr, 200, f.headTop - 8, 46, 44);
        else
            ellipsePath(cr, 288, 190, 38, 36);
        return;
    }
    if (s.second == "tips" && s.male) {
        // short cuts: frosted tips on top
        cairo_rectangle(cr, 0, 0, 400, f.headTop + 22);
        return;
    }
    if (s.second == "tips") {
        const double y = s.cap              ? f.cheekY + 20
                         : s.kind == "puff" ? 170
                                            : s.bottom - (s.bottom - f.cheekY) * 0.42;
        const double tailY = std::max(y, 250.0);
        cairo_move_to(
            cr, 0,
            s.kind == "ponytail" || s.kind == "hightails" || s.kind == "pigtails" || s.kind == "braids"
                ? tailY
                : y);
        for (double x = 0; x <= 400; x += 40) cairo_curve_to(cr, x + 10, y - 12, x + 30, y + 12, x + 40, y);
        cairo_line_to(cr, 400, 640);
        cairo_line_to(cr, 0, 640);
        cairo_close_path(cr);
        return;
    }
    // streak: a band through the left of the fringe and down one side
    cairo_move_to(cr, 150, 20);
    cairo_line_to(cr, 186, 20);
    cairo_line_to(cr, 138, 640);
    cairo_line_to(cr, 96, 640);
    cairo_close_path(cr);
}

// The second tone's region with a soft edge, as a mask in the device pixels of the current group.
cairo_surface_t* softSecondRegion(cairo_t* cr, const Figure& f, const HairStyle& s) {
    // Must be called inside a pushed group whose target is an image surface, since the mask takes
    // its size from there. The caller destroys the returned mask.
    cairo_surface_t* target = cairo_get_group_target(cr);
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Tips fade over a hand's width; a streak keeps a narrower, still soft edge.
    double rx = s.second == "tips" ? 22 : 7, ry = 0;
    // The fade is given in canvas units but the mask is made of pixels, so a width of 22 becomes
    // 44 at scale 2.
    cairo_user_to_device_distance(cr, &rx, &ry);
    return softMask(w, h, std::hypot(rx, ry), [&](cairo_t* mc) {
        // Using the matrix of the drawing makes the region land on the same pixels as the hair.
        cairo_set_matrix(mc, &m);
        secondRegion(mc, f, s);
        cairo_fill(mc);
    });
}

Rgb ownHair(const ItemContext& c) {
    // The first matching word wins. Rainbow has no entry, so without another colour word it takes
    // the last colour, over which drawHair multiplies its bands.
    if (hasWord(c.w, "black")) return hex(0x3b3340);
    if (hasWord(c.w, "blonde")) return hex(0xf3d27e);
    if (hasWord(c.w, "purple")) return hex(0x9b6fd6);
    if (hasWord(c.w, "pastel")) return hex(0xf7b6d2);
    return hex(0xf49ac1);
}

}  // namespace

// Draws one of two sprites: the second tone cut out by a soft mask when c.child is set, otherwise
// the main one. The main sprite is built in a fixed order: hair, colour effects, removal of what
// the second tone hides, then the shadow beneath it all. The shadow belongs to the main sprite and
// the child has none.
void drawHair(cairo_t* cr, const ItemContext& c) {
    const HairStyle s = styleFrom(c);
    const bool male = c.character == kit::kMale;
    const bool split = c.item.hasChild;
    // Colourable hair is drawn neutral so that it can be tinted. A split female style uses 0.8
    // here against 1.0 for its second tone, which keeps the two apart under the same tint.
    Look look = c.item.colourable ? neutral(split && !male ? 0.8 : 0.95) : coloured(ownHair(c));
    look.line = c.item.colourable ? Rgb{0.36, 0.36, 0.38} : look.line;
    if (c.child) {
        // The second tone lies over the whole first one and fades in across its edge, so the two
        // tints blend instead of meeting at a seam. It is lighter when tinted with the same colour;
        // on the male styles it stays as drawn, so it carries its own colour.
        Look second = male ? coloured(hasWord(c.w, "tips") ? hex(0xf3d27e) : hex(0x56b4e9)) : neutral(1.0);
        second.line = male ? second.line : Rgb{0.45, 0.45, 0.47};
        cairo_push_group(cr);
        drawHairWhole(cr, c, s, second);
        cairo_surface_t* soft = softSecondRegion(cr, c.fig, s);
        cairo_save(cr);
        // The mask is already in device pixels, so the matrix is reset; a scale of 2 left in place
        // would enlarge the mask a second time.
        cairo_identity_matrix(cr);
        // Keeps the drawn hair in proportion to the mask: whole inside the region, fading across
        // the edge and gone outside.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_mask_surface(cr, soft, 0, 0);
        cairo_restore(cr);
        cairo_surface_destroy(soft);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
        return;
    }
    // The inner group collects the hair alone, so that a shadow can be made from its shape; the
    // outer one joins shadow and hair before they reach the target.
    cairo_push_group(cr);
    cairo_push_group(cr);
    drawHairWhole(cr, c, s, look);
    if (!c.item.colourable && hasWord(c.w, "rainbow")) {
        // Multiplying tints the hair and keeps its shading, but on empty pixels it leaves the
        // plain band colour, which is why the bands are cut back below.
        cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
        const unsigned bands[] = {0xff8a8a, 0xffc46b, 0xfff08a, 0x9be38f, 0x8fc8ff, 0xc59bff};
        // Six bands of 70 cover y 20 to 440; the last colour is still set after the loop and fills
        // the rest down to 640.
        for (int i = 0; i < 6; ++i) {
            setColour(cr, hex(bands[i]));
            cairo_rectangle(cr, 0, 20 + i * 70, 400, 70);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, 440, 400, 200);
        cairo_fill(cr);
        // Cut the bands back to the hair's own outline.
        cairo_push_group(cr);
        // The new group inherits the multiply operator, so it is reset before the hair is drawn
        // again as a stencil.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        drawHairWhole(cr, c, s, look);
        cairo_pop_group_to_source(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    if (!c.item.colourable && hasWord(c.w, "pastel")) {
        // ATOP colours the hair without changing its outline. The tint grows from nothing at y 60
        // to an opacity of 0.85 at y 420.
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 60, 0, 420);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.55, 0.75, 1, 0.85);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    }
    if (split) {
        // Under the fully opaque part of the second tone the first one is never seen; leave it
        // out there, and keep it through the fade, where the two mix.
        cairo_surface_t* soft = softSecondRegion(cr, c.fig, s);
        cairo_surface_flush(soft);
        unsigned char* d = cairo_image_surface_get_data(soft);
        const int n = cairo_image_surface_get_stride(soft) * cairo_image_surface_get_height(soft);
        // Hardens the soft mask: 250 and above becomes 255 and the rest 0, so a value of 249 still
        // keeps the first tone. The loop also runs over the padding at the row ends, which is not
        // drawn.
        for (int i = 0; i < n; ++i) d[i] = d[i] >= 250 ? 255 : 0;
        cairo_surface_mark_dirty(soft);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_mask_surface(cr, soft, 0, 0);
        cairo_restore(cr);
        cairo_surface_destroy(soft);
    }
    cairo_pattern_t* hair = cairo_pop_group(cr);
    // A soft shadow where the hair lies on the face, neck and shoulders.
    cairo_surface_t* drawn = nullptr;
    // The surface still belongs to the pattern, so it is not destroyed here. The shadow is made
    // from the shape of the finished hair and painted before it, so the hair covers all but the
    // part that falls beyond its edge.
    if (cairo_pattern_get_surface(hair, &drawn) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_get_type(drawn) == CAIRO_SURFACE_TYPE_IMAGE)
        contactShadow(cr, drawn, 2, 5, 6, 0.3, [&](cairo_t* cc) { fillSilhouette(cc, c.fig); });
    cairo_set_source(cr, hair);
    cairo_paint(cr);
    cairo_pattern_destroy(hair);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

}  // namespace art

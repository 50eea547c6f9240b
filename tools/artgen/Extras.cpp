// Scarves, wings, accessories, stickers, backgrounds and the per-category dispatch.
#include "Items.h"

#include <cmath>

namespace art {
namespace {

// Draws one item as layered cairo paths on a canvas where the figure is centred on x = 200 and y
// grows downwards. drawItem builds an ItemContext from the figure and the words of the item's
// name, and drawCategory hands it to the drawing function for that category. In the four drawing
// functions here the second word picks the style: it decides which Part shapes are collected, and
// piece then renders them with a Look and, where needed, a decorating callback. Garments on a
// non-child figure pass through extra cairo groups so that a shadow can be laid beneath them.
void fringeLines(cairo_t* cr, const Look& look, double x0, double x1, double y, double len) {
    setColour(cr, look.line);
    for (double x = x0; x <= x1; x += 5) strokeLine(cr, {{x, y}, {x, y + len}}, 2);
}

}  // namespace

// Apart from the hood, each style is assembled from the independent tests below, which add shapes
// to parts, and a single piece call then renders them together. Nothing is drawn for a child. A
// name with fewer than two words falls back to knit, while a second word that matches no style
// still gets a plain thin collar, because only the styles listed further down opt out of it.
void drawScarf(cairo_t* cr, const ItemContext& c) {
    if (c.child) return;
    const Figure& f = c.fig;
    const std::string s = c.w.size() > 1 ? c.w[1] : "knit";
    Look look = lookFor(c, {0.9, 0.5, 0.5});
    const Rgb pat = patternColour(c, look);
    const double ny = f.neckBottom - 6;
    // The band around the neck, scaled by its thickness: the upper corners sit 0.6 of it above ny
    // and the lowest point one full thickness below. With thick = 26 that runs from ny - 15.6 to
    // ny + 26. The outline ends on the point where it began, so the right side has to be edited
    // together with the left.
    auto collar = [&](cairo_t* cc, double thick) {
        cairo_move_to(cc, 200 - f.neckHalf - 18, ny - thick * 0.6);
        cairo_curve_to(cc, 200 - 20, ny - thick * 0.2, 200 + 20, ny - thick * 0.2, 200 + f.neckHalf + 18,
                       ny - thick * 0.6);
        cairo_curve_to(cc, 200 + f.neckHalf + 26, ny + thick * 0.5, 200 + f.neckHalf + 10, ny + thick, 200,
                       ny + thick);
        cairo_curve_to(cc, 200 - f.neckHalf - 10, ny + thick, 200 - f.neckHalf - 26, ny + thick * 0.5,
                       200 - f.neckHalf - 18, ny - thick * 0.6);
        cairo_close_path(cc);
    };
    if (s == "hood") {
        // A hood that frames the face and covers the hair.
        std::vector<Part> parts{{[&f](cairo_t* cc) {
            // Only left-hand points are listed, starting and ending on the centre line x = 200,
            // and the right half is left to SymPath. New points belong on the left side too.
            SymPath p({200, f.headTop - 26});
            p.curve({200 - 80, f.headTop - 26}, {200 - 116, f.headTop + 30}, {200 - 114, f.cheekY + 10})
                .curve({200 - 112, f.chinY}, {200 - 86, f.neckBottom + 10},
                       {200 - f.shoulderHalf - 4, f.shoulderY + 20})
                .curve({200 - 40, f.shoulderY + 36}, {200 - 20, f.shoulderY + 30}, {200, f.shoulderY + 30});
            p.build(cc);
        }}};
        // The hood is built in its own group because the face opening is cut with DEST_OUT, which
        // erases whatever lies on the current target. Cutting straight on cr would also remove the
        // face that was painted there earlier. The group has to be popped before the return below,
        // or the caller would go on drawing into it.
        cairo_push_group(cr);
        piece(cr, parts, look, [&](cairo_t* cc) {
            setColour(cc, pat, 0.5);
            cairo_set_line_width(cc, 2);
            // Fold lines fan out from the crown and draw in again at the shoulders. For a = -1 the
            // line starts at x = 170, is pulled towards x = 90 beside the face and ends at x =
            // 120.
            for (double a = -1; a <= 1; a += 0.4) {
                cairo_move_to(cc, 200 + a * 30, f.headTop - 20);
                cairo_curve_to(cc, 200 + a * 110, f.headTop + 20, 200 + a * 110, f.chinY, 200 + a * 80,
                               f.shoulderY + 20);
            }
            cairo_stroke(cc);
        });
        // the face opening, with a rolled rim
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        // This ellipse and the one for the rim share a centre, and the rim's radii are 4 larger
        // both ways. Change them together, otherwise the rim drifts away from the edge of the
        // hole.
        ellipsePath(cr, 200, f.cheekY + 22, f.cheekHalf - 10, f.chinY - f.cheekY + 4);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
        // The rim takes a copy of the look so that only its fill gets slightly darker. It is drawn
        // after the group has been painted, so the cut-out cannot erase it.
        Look rim = look;
        rim.fill = look.fill.scaled(0.93);
        piece(cr,
              {{[&f](cairo_t* cc) {
                    ellipsePath(cc, 200, f.cheekY + 22, f.cheekHalf - 6, f.chinY - f.cheekY + 8);
                },
                10}},
              rim);
        return;
    }
    std::vector<Part> parts;
    // Thick styles get a 26 unit collar, the cowl 34, and the remaining collared styles 18.
    const bool thick = s == "knit" || s == "cowl" || s == "stripes" || s == "loop" || s == "dots";
    // These styles bring their own outline, so the collar is left out for them. A new style that
    // should not have a neck band must be added to this list. The stored callback refers to collar
    // and s by reference, so it may only run before drawScarf returns, which holds because piece
    // is called at the end.
    if (s != "tie" && s != "bowtie" && s != "bow" && s != "kerchief" && s != "bandana" && s != "shawl" &&
        s != "boa")
        parts.push_back({[&, thick](cairo_t* cc) { collar(cc, thick ? (s == "cowl" ? 34 : 26) : 18); }});
    // The hanging tail lies left of the centre line, and its lower edge runs from x = 162 to 188
    // at about waistY + 32. The fringe at the end of the function is placed by the same numbers,
    // so the two must move together.
    if (s == "knit" || s == "stripes" || s == "dots")
        parts.push_back({[&f](cairo_t* cc) {
            cairo_move_to(cc, 200 - 26, f.neckBottom + 4);
            cairo_line_to(cc, 200 - 4, f.neckBottom + 8);
            cairo_line_to(cc, 200 - 12, f.waistY + 34);
            cairo_line_to(cc, 200 - 38, f.waistY + 30);
            cairo_close_path(cc);
        }});
    if (s == "loop")
        parts.push_back({[&f](cairo_t* cc) { ellipsePath(cc, 200, f.neckBottom + 34, 30, 22); }});
    if (s == "bandana" || s == "kerchief")
        parts.push_back({[&f, s](cairo_t* cc) {
            // The depth of the cloth below the neck is the only difference in outline between the
            // two styles. The tip is a flat edge 8 units wide rather than a sharp point.
            const double d = s == "bandana" ? 70 : 44;
            cairo_move_to(cc, 200 - f.neckHalf - 16, f.neckBottom - 10);
            cairo_curve_to(cc, 200 - 10, f.neckBottom, 200 + 10, f.neckBottom, 200 + f.neckHalf + 16,
                           f.neckBottom - 10);
            cairo_line_to(cc, 200 + 4, f.neckBottom + d);
            cairo_line_to(cc, 200 - 4, f.neckBottom + d);
            cairo_close_path(cc);
        }});
    if (s == "shawl")
        parts.push_back({[&f](cairo_t* cc) {
            // The path starts at the bottom of the V-shaped neckline, climbs to the neck, goes
            // round the shoulder and comes back to the centre at shoulderY + 96. As with the hood,
            // only the left half is given.
            SymPath p({200, f.neckBottom + 60});
            p.line({200 - f.neckHalf - 4, f.neckBottom - 8})
                .curve({200 - f.shoulderHalf - 10, f.shoulderY - 10},
                       {200 - f.shoulderHalf - 26, f.shoulderY + 30},
                       {200 - f.shoulderHalf - 22, f.shoulderY + 70})
                .curve({200 - 50, f.shoulderY + 64}, {200 - 20, f.shoulderY + 80}, {200, f.shoulderY + 96});
            p.build(cc);
        }});
    if (s == "tie")
        parts.push_back({[&f](cairo_t* cc) {
            // Traced clockwise from the top of the knot: 16 units wide at the top, 10 where the
            // knot ends at neckBottom + 8, 24 at the widest point below the waist, and then the
            // tip.
            cairo_move_to(cc, 200 - 8, f.neckBottom - 4);
            cairo_line_to(cc, 200 + 8, f.neckBottom - 4);
            cairo_line_to(cc, 200 + 5, f.neckBottom + 8);
            cairo_line_to(cc, 200 + 12, f.waistY + 10);
            cairo_line_to(cc, 200, f.waistY + 24);
            cairo_line_to(cc, 200 - 12, f.waistY + 10);
            cairo_line_to(cc, 200 - 5, f.neckBottom + 8);
            cairo_close_path(cc);
        }});
    if (s == "bowtie" || s == "bow")
        parts.push_back({[&f, s](cairo_t* cc) {
            // k enlarges the loops and the knot only. A bow has loops reaching 20 * 1.6 = 32 units
            // to each side, against 20 for a bowtie, while the offsets of its two ribbon ends
            // below are fixed numbers and do not follow k.
            const double k = s == "bow" ? 1.6 : 1.0, y = f.neckBottom + 2;
            cairo_move_to(cc, 200, y);
            cairo_line_to(cc, 200 - 20 * k, y - 10 * k);
            cairo_line_to(cc, 200 - 20 * k, y + 10 * k);
            cairo_close_path(cc);
            cairo_move_to(cc, 200, y);
            cairo_line_to(cc, 200 + 20 * k, y - 10 * k);
            cairo_line_to(cc, 200 + 20 * k, y + 10 * k);
            cairo_close_path(cc);
            ellipsePath(cc, 200, y, 5 * k, 6 * k);
            if (s == "bow") {
                cairo_move_to(cc, 200 - 4, y + 4);
                cairo_line_to(cc, 200 - 16, y + 46);
                cairo_line_to(cc, 200 - 6, y + 42);
                cairo_close_path(cc);
                cairo_move_to(cc, 200 + 4, y + 4);
                cairo_line_to(cc, 200 + 16, y + 46);
                cairo_line_to(cc, 200 + 6, y + 42);
                cairo_close_path(cc);
            }
        }});
    if (s == "boa")
        for (double t = 0; t <= 1.0001; t += 0.06) {
            const double a = M_PI * (0.05 + 0.9 * t);
            const double x = 200 - std::cos(a) * (f.shoulderHalf + 4),
                         y = f.neckBottom - 8 + std::sin(a) * 52;
            parts.push_back({[=](cairo_t* cc) { ellipsePath(cc, x, y, 13, 12); }});
        }
    // The patterns cover a block from about x = 100 to 300, far wider than the scarf, and count on
    // piece to confine them to the shapes. Styles without a test in here, such as tie or boa, stay
    // plain.
    piece(cr, parts, look, [&](cairo_t* cc) {
        setColour(cc, pat, 0.85);
        if (s == "stripes") stripes(cc, 100, f.neckBottom - 30, 300, f.waistY + 40, 14, 6);
        if (s == "dots") dots(cc, 100, f.neckBottom - 30, 300, f.waistY + 40, 14, 3);
        if (s == "knit" || s == "cowl" || s == "loop") {
            setColour(cc, pat, 0.5);
            cairo_set_line_width(cc, 2);
            // Ribs of the knitted styles: 19 nearly upright lines, each leaning 3 units to the
            // right on its way down, with x starting at 120 and ending at 282.
            for (double x = 120; x < 290; x += 9) {
                cairo_move_to(cc, x, f.neckBottom - 30);
                cairo_line_to(cc, x + 3, f.waistY + 40);
            }
            cairo_stroke(cc);
        }
        if (s == "bandana") {
            setColour(cc, {1, 1, 1}, 0.8);
            dots(cc, 170, f.neckBottom, 230, f.neckBottom + 60, 12, 2.2);
        }
    });
    // Five strands at x = 164, 169, 174, 179 and 184 hang from the end of the tail. They reach
    // past the scarf's outline, so they are drawn directly on cr after piece and not in its
    // callback.
    if (s == "knit" || s == "stripes" || s == "dots")
        fringeLines(cr, look, 200 - 36, 200 - 14, f.waistY + 31, 10);
}

// ---- Wings ------------------------------------------------------------------------------

void drawWings(cairo_t* cr, const ItemContext& c) {
    // Shapes for both sides go into one parts list, so a single piece call renders the pair. A
    // child gets no wings, a missing second word means angel, and a word that matches no style
    // ends up in the cloud branch.
    if (c.child) return;
    const Figure& f = c.fig;
    const std::string s = c.w.size() > 1 ? c.w[1] : "angel";
    Look look = lookFor(c, {0.9, 0.9, 1});
    const Rgb pat = patternColour(c, look);
    const double by = f.shoulderY + 30;  // where the wings meet the back
    std::vector<Part> parts;
    for (int side : {-1, 1}) {
        // Turns a distance from the centre line into a canvas x on the current side, so dx = 30
        // gives 170 on the left and 230 on the right.
        auto X = [side](double dx) { return 200 + side * dx; };
        if (s == "angel" || s == "feather" || s == "swallow") {
            const int n = s == "feather" ? 6 : 5;
            for (int i = 0; i < n; ++i) {
                // Angles are in radians and negative ones point upwards, so the fan opens at the
                // top and works its way down while the feathers get shorter. For angel the angles
                // run from -0.9 to 0.54 and the lengths from 150 to 110; for swallow they run from
                // -0.9 to 0.22 and from 200 to 96.
                const double a = -0.9 + i * (s == "swallow" ? 0.28 : 0.36);
                const double len = s == "feather"   ? 190 - i * 16
                                   : s == "swallow" ? 200 - i * 26
                                                    : 150 - i * 10;
                const double wdt = s == "swallow" ? 14 : 22;
                parts.push_back({[=](cairo_t* cc) {
                    cairo_save(cc);
                    cairo_translate(cc, X(30), by);
                    // The mirroring has to come before the rotation. That way a feather is first
                    // turned by a and then flipped, and the same angle gives matching feathers on
                    // both sides.
                    cairo_scale(cc, side, 1);
                    cairo_rotate(cc, a);
                    cairo_move_to(cc, 0, 0);
                    cairo_curve_to(cc, len * 0.3, -wdt, len * 0.8, -wdt, len, 0);
                    cairo_curve_to(cc, len * 0.8, wdt, len * 0.3, wdt, 0, 0);
                    // Cairo keeps path points in already transformed form, so restoring here does
                    // not move the feather. It does keep the flip and the rotation from leaking
                    // into whatever piece draws next.
                    cairo_restore(cc);
                    cairo_close_path(cc);
                }});
            }
            if (s == "angel")
                parts.push_back({[=](cairo_t* cc) { ellipsePath(cc, X(100), by - 40, 70, 60); }});
        } else if (s == "butterfly" || s == "moth" || s == "petal" || s == "fairy" || s == "bee") {
            // Bee wings share the butterfly outline further down at 0.55 of its size. Moth and
            // butterfly have the same outline too and differ only in their markings.
            const double k = s == "bee" ? 0.55 : s == "fairy" ? 0.9 : 1.0;
            parts.push_back({[=](cairo_t* cc) {
                cairo_save(cc);
                cairo_translate(cc, X(20), by);
                cairo_scale(cc, side * k, k);
                if (s == "petal") {
                    // three round petals fanned out from the back
                    for (double a : {-1.0, -0.35, 0.35}) {
                        // Each petal gets its own save and restore, otherwise the three angles
                        // would add up. The ellipse is centred 95 units out with a radius of 80,
                        // so a petal spans from 15 to 175 units from the root before scaling.
                        cairo_save(cc);
                        cairo_rotate(cc, a);
                        ellipsePath(cc, 95, 0, 80, 42);
                        cairo_restore(cc);
                    }
                } else if (s == "fairy") {
                    cairo_move_to(cc, 0, 0);
                    cairo_curve_to(cc, 60, -160, 170, -190, 160, -130);
                    cairo_curve_to(cc, 150, -70, 60, -20, 0, 0);
                    cairo_move_to(cc, 0, 10);
                    cairo_curve_to(cc, 80, 30, 120, 110, 90, 130);
                    cairo_curve_to(cc, 60, 150, 20, 60, 0, 10);
                } else {
                    cairo_move_to(cc, 0, 0);
                    cairo_curve_to(cc, 40, -170, 190, -150, 170, -70);
                    cairo_curve_to(cc, 160, -20, 60, -10, 0, 0);
                    cairo_move_to(cc, 0, 6);
                    cairo_curve_to(cc, 110, 10, 150, 100, 110, 130);
                    cairo_curve_to(cc, 70, 160, 20, 70, 0, 6);
                }
                cairo_restore(cc);
                cairo_close_path(cc);
            }});
        } else if (s == "bat" || s == "dragon") {
            parts.push_back({[=](cairo_t* cc) {
                cairo_save(cc);
                cairo_translate(cc, X(20), by);
                cairo_scale(cc, side, 1);
                // Two straight lines form the leading edge, and four scallops lead back towards
                // the body. They meet at local x = 176, 130, 80 and 30, and the ribs in the
                // decorating callback are aimed at the first three of these.
                cairo_move_to(cc, 0, 0);
                cairo_line_to(cc, 90, -110);
                cairo_line_to(cc, 180, -90);
                cairo_curve_to(cc, 170, -50, 180, -10, 176, 10);
                cairo_curve_to(cc, 150, 0, 140, 10, 130, 30);
                cairo_curve_to(cc, 110, 10, 90, 20, 80, 40);
                cairo_curve_to(cc, 60, 20, 40, 30, 30, 44);
                cairo_close_path(cc);
                cairo_restore(cc);
            }});
        } else if (s == "heart") {
            parts.push_back({[=](cairo_t* cc) {
                cairo_save(cc);
                cairo_translate(cc, X(90), by - 40);
                // There is no mirroring scale in this branch, so the sign of the angle has to
                // change with the side for both hearts to lean outwards.
                cairo_rotate(cc, side * 0.5);
                heartPath(cc, 0, 0, 80);
                cairo_restore(cc);
            }});
        } else {  // cloud
            for (int i = 0; i < 6; ++i)
                parts.push_back({[=](cairo_t* cc) {
                    // Puffs step outwards by 22 units and alternate in height while drifting
                    // upwards: the offsets from by are -60, -36, -72, -48, -84 and -60.
                    ellipsePath(cc, X(60 + i * 22), by - 60 + (i % 2) * 30 - i * 6, 40, 34);
                }});
        }
    }
    Look l = look;
    if (s == "fairy" || s == "bee") l.lineWidth = 2;
    // Fill, outline and veins are collected in a group first, so the alpha at the end fades them
    // as one layer. Fading each on its own would let overlapping strokes and shapes show through
    // one another.
    cairo_push_group(cr);
    piece(cr, parts, l, [&](cairo_t* cc) {
        setColour(cc, pat, 0.7);
        if (s == "butterfly" || s == "moth") {
            for (int side : {-1, 1}) {
                // The spot positions are canvas coordinates picked to fall on the upper and lower
                // wings drawn above. They do not follow a change to the wing outline or its scale.
                ellipsePath(cc, 200 + side * 120, by - 80, s == "moth" ? 22 : 16, s == "moth" ? 22 : 16);
                ellipsePath(cc, 200 + side * 100, by + 70, 12, 12);
            }
            cairo_fill(cc);
            if (s == "moth") {
                // big eye spots and a furry dark band near the body
                setColour(cc, pat.scaled(0.55));
                for (int side : {-1, 1}) ellipsePath(cc, 200 + side * 120, by - 80, 12, 12);
                cairo_fill(cc);
                setColour(cc, pat.scaled(0.8), 0.8);
                cairo_rectangle(cc, 150, by - 160, 100, 320);
                cairo_fill(cc);
            }
        }
        if (s == "fairy" || s == "bee") {
            cairo_set_line_width(cc, 1.5);
            for (int side : {-1, 1})
                for (int i = 0; i < 4; ++i) {
                    cairo_move_to(cc, 200 + side * 24, by);
                    // Four veins on each side start near the body. The first ends highest, 70
                    // units out and 140 above the root, and the last ends 154 units out and 50
                    // above it.
                    cairo_line_to(cc, 200 + side * (70 + i * 28), by - 140 + i * 30);
                }
            cairo_stroke(cc);
        }
        if (s == "bat" || s == "dragon") {
            cairo_set_line_width(cc, 2.5);
            for (int side : {-1, 1})
                for (double x : {80.0, 130.0, 176.0}) {
                    cairo_move_to(cc, 200 + side * 110, by - 100);
                    // The 20 is the same offset from the centre line that the wing shape was moved
                    // by, so x here is in the shape's own units. A rib for x = 130 ends at 150
                    // units out, directly below or above the point where two scallops meet.
                    cairo_line_to(cc, 200 + side * (20 + x), by + 20);
                }
            cairo_stroke(cc);
            if (s == "dragon") {
                // scales over the whole membrane
                setColour(cc, pat.scaled(0.8), 0.9);
                dots(cc, 40, by - 120, 360, by + 60, 12, 4);
            }
        }
        if (s == "angel" || s == "feather") {
            cairo_set_line_width(cc, 1.6);
            for (int side : {-1, 1})
                for (int i = 0; i < 6; ++i) {
                    cairo_move_to(cc, 200 + side * 40, by);
                    // Six shafts on each side share one root and spread from 100 units above it to
                    // 70 below. They suggest feathers and are not tied to the number or the angles
                    // of the feather shapes.
                    cairo_line_to(cc, 200 + side * (120 + i * 12), by - 100 + i * 34);
                }
            cairo_stroke(cc);
        }
    });
    cairo_pop_group_to_source(cr);
    // fairy and bee wings are see-through
    cairo_paint_with_alpha(cr, s == "fairy" || s == "bee" ? 0.8 : 1.0);
}

// ---- Accessories ------------------------------------------------------------------------

void drawAccessory(cairo_t* cr, const ItemContext& c) {
    // Every style is a branch of one long chain, so exactly one of them runs. There is no final
    // else: a second word that matches nothing draws nothing at all, and only a name without a
    // second word falls back to cap. Some branches take their colour from look, others set their
    // own.
    if (c.child) return;
    const Figure& f = c.fig;
    const std::string s = c.w.size() > 1 ? c.w[1] : "cap";
    Look look = lookFor(c, {0.9, 0.8, 0.5});
    const Rgb gold = hex(0xe9b949);
    const double ny = f.neckBottom;
    // Hangs n + 1 beads between x = 170 and 230, so n must be at least 1 for the division. The
    // sine makes the string sag by drop in the middle: pearls use n = 10 and drop = 22, which puts
    // beads 6 units apart and the lowest at ny + 20. Every bead is its own piece and therefore
    // gets its own outline, with later beads on top.
    auto beads = [&](double y, double r, const Rgb& col, int n, double drop) {
        for (int i = 0; i <= n; ++i) {
            const double t = double(i) / n;
            const double x = 200 - 30 + 60 * t, yy = y + std::sin(t * M_PI) * drop;
            Look b = coloured(col);
            b.lineWidth = 1.2;
            piece(cr, {{[=](cairo_t* cc) { ellipsePath(cc, x, yy, r, r); }}}, b);
        }
    };
    // This local value lies 14 units above the figure's own headTop. Both are used below, so check
    // whether a line says headTop or f.headTop before moving anything.
    const double headTop = f.headTop - 14;
    if (s == "pearls")
        beads(ny - 2, 4.6, hex(0xfaf7f2), 10, 22);
    else if (s == "locket" || s == "chain") {
        setColour(cr, look.fill.scaled(0.7));
        cairo_new_path(cr);
        cairo_move_to(cr, 200 - f.neckHalf - 2, ny - 6);
        // The control points at ny + 36 pull the curve down to ny + 25.5 at its middle, since a
        // Bezier curve only gets three quarters of the way there from ends at ny - 6. The locket
        // is placed at ny + 30 to hang from that point.
        cairo_curve_to(cr, 200 - 16, ny + 36, 200 + 16, ny + 36, 200 + f.neckHalf + 2, ny - 6);
        cairo_set_line_width(cr, s == "chain" ? 4 : 2.2);
        cairo_stroke(cr);
        if (s == "locket") {
            Look l = coloured(gold);
            l.lineWidth = 1.5;
            piece(cr, {{[=](cairo_t* cc) { heartPath(cc, 200, ny + 30, 10); }}}, l);
        }
    } else if (s == "hoops" || s == "studs") {
        for (int side : {-1, 1}) {
            const Pt e = side < 0 ? f.earL : mirror(f.earL);
            if (s == "hoops") {
                // A ring is stroked twice, 5.5 wide in the line colour and then 3 wide in gold,
                // which leaves a rim of 1.25 units on both edges. Stroking consumes the path, so
                // the arc has to be added again for the second pass.
                setColour(cr, look.line);
                cairo_new_path(cr);
                cairo_arc(cr, e.x, e.y + 28, 11, 0, 2 * M_PI);
                cairo_set_line_width(cr, 5.5);
                cairo_stroke(cr);
                setColour(cr, gold);
                cairo_arc(cr, e.x, e.y + 28, 11, 0, 2 * M_PI);
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            } else {
                Look l = coloured(hex(0xffd35c));
                l.lineWidth = 1.2;
                piece(cr, {{[=](cairo_t* cc) { starPath(cc, e.x, e.y + 16, 7, 3, 5); }}}, l);
            }
        }
    } else if (s == "bow") {
        Look l = coloured(colourWord(c.w, hex(0xf78fb3)));
        std::vector<Part> p{{[=](cairo_t* cc) {
            const double x = 262, y = headTop + 26;
            // Two loops mirrored about x = 262 start and end at the same point, and the small
            // ellipse covers the place where they meet.
            cairo_move_to(cc, x, y);
            cairo_curve_to(cc, x - 20, y - 34, x - 46, y - 14, x - 40, y + 6);
            cairo_curve_to(cc, x - 36, y + 24, x - 14, y + 16, x, y);
            cairo_move_to(cc, x, y);
            cairo_curve_to(cc, x + 20, y - 34, x + 46, y - 14, x + 40, y + 6);
            cairo_curve_to(cc, x + 36, y + 24, x + 14, y + 16, x, y);
            ellipsePath(cc, x, y, 8, 9);
        }}};
        piece(cr, p, l);
    } else if (s == "headband" || s == "catears") {
        Look l = coloured(colourWord(c.w, hex(0xe8474f)));
        std::vector<Part> p{{[=](cairo_t* cc) {
                                 cairo_new_sub_path(cc);
                                 // Cairo angles grow clockwise on this canvas, so 1.1 pi to 1.9 pi
                                 // passes over the top of the head, where the band reaches
                                 // f.headTop - 12. The new sub-path avoids a connecting line from
                                 // an earlier point.
                                 cairo_arc(cc, 200, f.headTop + 88, 100, M_PI * 1.1, M_PI * 1.9);
                             },
                             10}};
        if (s == "catears")
            for (int side : {-1, 1})
                p.push_back({[=](cairo_t* cc) {
                    const double x = 200 + side * 62, y = f.headTop + 4;
                    cairo_move_to(cc, x - 22, y + 10);
                    cairo_line_to(cc, x + side * 8, y - 40);
                    cairo_line_to(cc, x + 22, y + 6);
                    cairo_close_path(cc);
                }});
        piece(cr, p, l, [&](cairo_t* cc) {
            if (s == "catears") {
                setColour(cc, hex(0xf8b4c4));
                for (int side : {-1, 1}) {
                    // The centre and base height repeat those of the outer ear above, so both
                    // places have to change together to keep the inner ear inside it.
                    const double x = 200 + side * 62, y = f.headTop + 4;
                    cairo_move_to(cc, x - 11, y + 4);
                    cairo_line_to(cc, x + side * 5, y - 24);
                    cairo_line_to(cc, x + 11, y + 2);
                    cairo_close_path(cc);
                }
                cairo_fill(cc);
            }
        });
    } else if (s == "tiara" || s == "crown") {
        Look l = coloured(s == "tiara" ? hex(0xdfe4ee) : gold);
        // A colourable item ignores its own metal colour and is drawn in a neutral tone. The hats
        // below follow the same rule.
        if (c.item.colourable) l = neutral(0.95);
        piece(cr, {{[=](cairo_t* cc) {
                  const double y = headTop + 16, w = s == "crown" ? 54 : 46;
                  cairo_move_to(cc, 200 - w, y + 12);
                  cairo_line_to(cc, 200 - w, y - 10);
                  cairo_line_to(cc, 200 - w * 0.5, y + 2);
                  cairo_line_to(cc, 200, y - (s == "crown" ? 30 : 26));
                  cairo_line_to(cc, 200 + w * 0.5, y + 2);
                  cairo_line_to(cc, 200 + w, y - 10);
                  cairo_line_to(cc, 200 + w, y + 12);
                  cairo_close_path(cc);
              }}},
              l);
        setColour(cr, hex(0xf06292));
        cairo_arc(cr, 200, headTop + 4, 5, 0, 2 * M_PI);
        cairo_fill(cr);
    } else if (s == "flowers") {
        for (int i = 0; i < 9; ++i) {
            // Nine flowers sit on an arc from 1.1 pi to 1.9 pi. The first is at about x = 105, the
            // fifth at the very top, at f.headTop - 8, and the colours alternate with white at
            // both ends.
            const double a = M_PI * (1.1 + i * 0.1);
            const double x = 200 + std::cos(a) * 100, y = f.headTop + 92 + std::sin(a) * 100;
            flowers(cr, x, y, x + 1, y + 1, 40, 11, hex(i % 2 ? 0xf78fb3 : 0xffffff), hex(0xffd35c), 1);
        }
    } else if (s == "beret" || s == "beanie" || s == "cap" || s == "sunhat" || s == "fedora" ||
               s == "bowler") {
        Look l = c.item.colourable ? neutral(0.95)
                                   : coloured(colourWord(c.w, s == "sunhat" ? hex(0xe8cf8a) : hex(0xe8474f)));
        // Hat widths are fixed canvas numbers, and only the height follows the figure through
        // headTop. A figure with a much wider head would need these x values changed.
        std::vector<Part> p;
        if (s == "beret")
            p.push_back({[=](cairo_t* cc) {
                ellipsePath(cc, 214, headTop + 18, 92, 34);
                ellipsePath(cc, 232, headTop - 14, 5, 6);
            }});
        if (s == "beanie")
            p.push_back({[=](cairo_t* cc) {
                cairo_move_to(cc, 104, headTop + 76);
                // The dome peaks at headTop - 11, because the curve covers three quarters of the
                // way from its ends at headTop + 76 to the control points at headTop - 40. The
                // bobble centred on headTop - 14 therefore sits right on the peak.
                cairo_curve_to(cc, 100, headTop - 40, 300, headTop - 40, 296, headTop + 76);
                cairo_close_path(cc);
                ellipsePath(cc, 200, headTop - 14, 16, 15);
            }});
        if (s == "cap")
            p.push_back({[=](cairo_t* cc) {
                cairo_move_to(cc, 108, headTop + 56);
                cairo_curve_to(cc, 104, headTop - 36, 296, headTop - 36, 292, headTop + 56);
                cairo_close_path(cc);
                cairo_move_to(cc, 110, headTop + 52);
                cairo_curve_to(cc, 150, headTop + 40, 250, headTop + 40, 290, headTop + 52);
                cairo_curve_to(cc, 300, headTop + 74, 100, headTop + 74, 110, headTop + 52);
                cairo_close_path(cc);
            }});
        if (s == "sunhat" || s == "fedora" || s == "bowler") {
            const double brim = s == "sunhat" ? 150 : s == "fedora" ? 124 : 112;
            p.push_back(
                {[=](cairo_t* cc) { ellipsePath(cc, 200, headTop + 40, brim, s == "sunhat" ? 26 : 16); }});
            p.push_back({[=](cairo_t* cc) {
                // Higher control points make the bowler's crown peak at headTop - 35, while the
                // sunhat and the fedora stop at headTop - 20.
                if (s == "bowler") {
                    cairo_move_to(cc, 124, headTop + 40);
                    cairo_curve_to(cc, 120, headTop - 60, 280, headTop - 60, 276, headTop + 40);
                } else {
                    cairo_move_to(cc, 128, headTop + 40);
                    cairo_curve_to(cc, 124, headTop - 40, 276, headTop - 40, 272, headTop + 40);
                }
                cairo_close_path(cc);
            }});
        }
        piece(cr, p, l, [&](cairo_t* cc) {
            // Trim is derived from the hat's own fill, except on colourable hats, where it is a
            // fixed grey so that no hue gets in.
            const Rgb band = c.item.colourable ? Rgb{0.6, 0.6, 0.62} : l.fill.scaled(0.6);
            setColour(cc, band, 0.9);
            if (s == "beanie") {
                cairo_rectangle(cc, 90, headTop + 52, 220, 26);
                cairo_fill(cc);
                setColour(cc, {1, 1, 1}, 0.3);
                stripes(cc, 90, headTop - 30, 310, headTop + 52, 8, 2, true);
            }
            if (s == "sunhat" || s == "fedora" || s == "bowler") {
                cairo_rectangle(cc, 120, headTop + 24, 160, 12);
                cairo_fill(cc);
            }
            if (s == "cap") {
                cairo_move_to(cc, 200, headTop - 10);
                cairo_line_to(cc, 200, headTop + 50);
                cairo_set_line_width(cc, 2);
                cairo_stroke(cc);
            }
        });
        // The flower is added after piece so that it lies on top of the hat. At headTop + 28 it
        // falls on the band, which covers headTop + 24 to headTop + 36.
        if (s == "sunhat")
            flowers(cr, 262, headTop + 28, 263, headTop + 29, 40, 12, hex(0xf78fb3), hex(0xffd35c), 1);
    } else if (s == "choker") {
        setColour(cr, colourWord(c.w, hex(0x3a3640)));
        strokeLine(cr, {{200 - f.neckHalf - 1, ny - 22}, {200, ny - 18}, {200 + f.neckHalf + 1, ny - 22}}, 7);
        setColour(cr, hex(0xc9ced8));
        cairo_arc(cr, 200, ny - 12, 4, 0, 2 * M_PI);
        cairo_fill(cr);
    } else if (s == "bracelets" || s == "watch") {
        for (int side : {-1, 1}) {
            // A watch is worn only on the left side of the canvas, while bracelets go on both
            // arms.
            if (s == "watch" && side > 0) continue;
            // The band sits 82 percent of the way from armE to armW. The right-hand point is the
            // mirror image of the left one, so both arms are treated as symmetrical.
            const Pt p = side < 0 ? lerp(f.armE, f.armW, 0.82) : mirror(lerp(f.armE, f.armW, 0.82));
            setColour(cr, look.line);
            // The wide dark stroke goes first and the narrower coloured one over it, which leaves
            // 1.5 units of outline above and below the band.
            strokeLine(cr, {{p.x - f.foreW / 2 - 2, p.y}, {p.x + f.foreW / 2 + 2, p.y + 1}}, 7);
            setColour(cr, s == "watch" ? look.fill : gold);
            strokeLine(cr, {{p.x - f.foreW / 2 - 1, p.y}, {p.x + f.foreW / 2 + 1, p.y + 1}}, 4);
            if (s == "watch") {
                Look l = look;
                l.lineWidth = 2;
                piece(cr, {{[=](cairo_t* cc) { roundRectPath(cc, p.x - 8, p.y - 8, 16, 16, 4); }}}, l);
            }
        }
    } else if (s == "clips") {
        for (int i = 0; i < 3; ++i) {
            Look l = coloured(hex(i == 1 ? 0x8fcff5 : 0xffd35c));
            l.lineWidth = 1.4;
            // The three clips sit at fixed canvas points, (132, 76), (148, 66) and (164, 56), and
            // do not move with the figure's measurements as the other accessories do.
            piece(cr, {{[=](cairo_t* cc) { starPath(cc, 132 + i * 16, 76 - i * 10, 9, 4, 5); }}}, l);
        }
    } else if (s == "bag") {
        // The strap is drawn before the bag, so its lower end, which falls inside the bag's
        // rectangle, is hidden behind it.
        setColour(cr, hex(0x8a5a3c));
        cairo_new_path(cr);
        cairo_move_to(cr, 200 + f.neckHalf + 14, f.shoulderY - 4);
        cairo_line_to(cr, 200 - f.hipHalf + 6, f.hipY - 10);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        Look l = coloured(colourWord(c.w, hex(0xf78fb3)));
        piece(cr, {{[&f](cairo_t* cc) { roundRectPath(cc, 200 - f.hipHalf - 18, f.hipY - 20, 44, 34, 8); }}},
              l, [&](cairo_t* cc) {
                  setColour(cc, l.fill.scaled(0.8));
                  // The flap is a strip across the whole canvas width that relies on piece to trim
                  // it to the bag, rounded corners included.
                  cairo_rectangle(cc, 0, f.hipY - 20, 400, 12);
                  cairo_fill(cc);
              });
    } else if (s == "headphones") {
        setColour(cr, look.line);
        cairo_new_path(cr);
        // The band peaks at f.headTop + 6. Strokes of 14 and then 8 leave 3 units of outline on
        // either edge, and the ear cups follow last so that they lie over the band.
        cairo_arc(cr, 200, f.headTop + 110, 104, M_PI * 1.02, M_PI * 1.98);
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
        setColour(cr, look.fill);
        cairo_arc(cr, 200, f.headTop + 110, 104, M_PI * 1.02, M_PI * 1.98);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        for (int side : {-1, 1}) {
            const Pt e = side < 0 ? f.earL : mirror(f.earL);
            piece(cr, {{[=](cairo_t* cc) { roundRectPath(cc, e.x - 16, e.y - 26, 32, 52, 14); }}}, look);
        }
    }
}

// ---- Stickers ---------------------------------------------------------------------------

void drawSticker(cairo_t* cr, const ItemContext& c) {
    // Stickers do not use the figure's measurements at all, only fixed canvas spots. The name's
    // second word picks the motif, with stars when there is none, and the item's option sets how
    // many there are and where they go.
    if (c.child) return;
    const std::string s = c.w.size() > 1 ? c.w[1] : "stars";
    // Stickers float around the character, clear of the face.
    const Pt spots[] = {{52, 90}, {350, 70}, {40, 330}, {360, 300}, {70, 520}, {340, 540}};
    // Draws one motif around p, with every shape measurement multiplied by k while the rim keeps
    // its width of 4 at any size. Each test below picks the fill and adds its shapes, and the fill
    // is only copied into the look after all of them, just before piece uses it.
    auto sticker = [&](Pt p, double k, int i) {
        Look l;
        l.line = {1, 1, 1};
        l.lineWidth = 4;  // a white die-cut rim
        std::vector<Part> parts;
        Rgb col = hex(0xffd35c);
        if (s == "stars")
            parts.push_back({[=](cairo_t* cc) { starPath(cc, p.x, p.y, 24 * k, 11 * k, 5, i * 0.2); }});
        if (s == "hearts") {
            col = hex(0xf06292);
            parts.push_back({[=](cairo_t* cc) { heartPath(cc, p.x, p.y, 22 * k); }});
        }
        if (s == "sparkles") {
            col = hex(0xb59cff);
            parts.push_back({[=](cairo_t* cc) { starPath(cc, p.x, p.y, 24 * k, 6 * k, 4); }});
        }
        if (s == "rainbow") {
            parts.push_back({[=](cairo_t* cc) {
                cairo_new_sub_path(cc);
                // From pi to 2 pi is the upper half of the circle, and closing the path adds the
                // flat base. The coloured bands further down use the same centre and must keep it
                // to stay lined up.
                cairo_arc(cc, p.x, p.y + 10 * k, 28 * k, M_PI, 2 * M_PI);
                cairo_close_path(cc);
            }});
            col = hex(0xff8a8a);
        }
        if (s == "cloud") {
            col = hex(0xe6f2ff);
            parts.push_back({[=](cairo_t* cc) {
                ellipsePath(cc, p.x - 14 * k, p.y + 4 * k, 16 * k, 12 * k);
                ellipsePath(cc, p.x + 4 * k, p.y - 6 * k, 18 * k, 16 * k);
                ellipsePath(cc, p.x + 18 * k, p.y + 6 * k, 14 * k, 11 * k);
            }});
        }
        if (s == "butterfly") {
            col = hex(0x7ec8f0);
            parts.push_back({[=](cairo_t* cc) {
                ellipsePath(cc, p.x - 12 * k, p.y - 6 * k, 12 * k, 14 * k);
                ellipsePath(cc, p.x + 12 * k, p.y - 6 * k, 12 * k, 14 * k);
                ellipsePath(cc, p.x - 9 * k, p.y + 12 * k, 8 * k, 9 * k);
                ellipsePath(cc, p.x + 9 * k, p.y + 12 * k, 8 * k, 9 * k);
            }});
        }
        if (s == "flower") {
            col = hex(0xf78fb3);
            parts.push_back({[=](cairo_t* cc) {
                for (int j = 0; j < 5; ++j) {
                    const double a = j * 2 * M_PI / 5;
                    ellipsePath(cc, p.x + std::cos(a) * 13 * k, p.y + std::sin(a) * 13 * k, 11 * k, 11 * k);
                }
            }});
        }
        if (s == "moon") {
            col = hex(0xfff08a);
            parts.push_back({[=](cairo_t* cc) {
                cairo_new_sub_path(cc);
                cairo_arc(cc, p.x, p.y, 24 * k, M_PI * 0.35, M_PI * 1.65);
                // The inner arc runs backwards around a smaller circle shifted 10 * k to the
                // right, which carves out the hollow and leaves a crescent open to the right. With
                // a forward arc it would go round the other side.
                cairo_arc_negative(cc, p.x + 10 * k, p.y - 2 * k, 18 * k, M_PI * 1.5, M_PI * 0.5);
                cairo_close_path(cc);
            }});
        }
        if (s == "notes") {
            col = hex(0x6a4c93);
            parts.push_back({[=](cairo_t* cc) {
                ellipsePath(cc, p.x - 10 * k, p.y + 14 * k, 9 * k, 7 * k);
                cairo_rectangle(cc, p.x - 3 * k, p.y - 22 * k, 5 * k, 36 * k);
                cairo_rectangle(cc, p.x - 3 * k, p.y - 22 * k, 20 * k, 7 * k);
            }});
        }
        if (s == "bubbles") {
            col = hex(0xaee3ff);
            parts.push_back({[=](cairo_t* cc) {
                ellipsePath(cc, p.x, p.y, 18 * k, 18 * k);
                ellipsePath(cc, p.x + 20 * k, p.y - 18 * k, 9 * k, 9 * k);
            }});
        }
        if (s == "bolt") {
            col = hex(0xffd35c);
            parts.push_back({[=](cairo_t* cc) {
                polyline(cc, {{p.x + 6 * k, p.y - 26 * k},
                              {p.x - 14 * k, p.y + 2 * k},
                              {p.x, p.y + 2 * k},
                              {p.x - 8 * k, p.y + 26 * k},
                              {p.x + 14 * k, p.y - 4 * k},
                              {p.x, p.y - 4 * k}});
                cairo_close_path(cc);
            }});
        }
        if (s == "cherries") {
            col = hex(0xe8474f);
            parts.push_back({[=](cairo_t* cc) {
                ellipsePath(cc, p.x - 10 * k, p.y + 12 * k, 11 * k, 11 * k);
                ellipsePath(cc, p.x + 12 * k, p.y + 14 * k, 11 * k, 11 * k);
            }});
        }
        if (s == "crown") {
            col = hex(0xe9b949);
            parts.push_back({[=](cairo_t* cc) {
                polyline(cc, {{p.x - 24 * k, p.y + 14 * k},
                              {p.x - 24 * k, p.y - 12 * k},
                              {p.x - 12 * k, p.y},
                              {p.x, p.y - 20 * k},
                              {p.x + 12 * k, p.y},
                              {p.x + 24 * k, p.y - 12 * k},
                              {p.x + 24 * k, p.y + 14 * k}});
                cairo_close_path(cc);
            }});
        }
        if (s == "cat") {
            col = hex(0xffb37a);
            parts.push_back({[=](cairo_t* cc) {
                ellipsePath(cc, p.x, p.y, 22 * k, 18 * k);
                polyline(
                    cc,
                    {{p.x - 20 * k, p.y - 4 * k}, {p.x - 16 * k, p.y - 26 * k}, {p.x - 4 * k, p.y - 16 * k}});
                cairo_close_path(cc);
                polyline(
                    cc,
                    {{p.x + 20 * k, p.y - 4 * k}, {p.x + 16 * k, p.y - 26 * k}, {p.x + 4 * k, p.y - 16 * k}});
                cairo_close_path(cc);
            }});
        }
        if (s == "balloon") {
            col = hex(0xff8a70);
            parts.push_back({[=](cairo_t* cc) { ellipsePath(cc, p.x, p.y - 6 * k, 18 * k, 22 * k); }});
        }
        if (s == "sun") {
            col = hex(0xffc93c);
            parts.push_back({[=](cairo_t* cc) { starPath(cc, p.x, p.y, 28 * k, 18 * k, 10); }});
        }
        l.fill = col;
        piece(cr, parts, l, [&](cairo_t* cc) {
            if (s == "rainbow") {
                const unsigned bands[] = {0xff8a8a, 0xffc46b, 0xfff08a, 0x9be38f, 0x8fc8ff};
                // Each band is a full half disc painted over the one before, so they have to go
                // from the outside in. The radii are 28, 23.5, 19, 14.5 and 10 times k, and the
                // part left visible forms the stripe.
                for (int b = 0; b < 5; ++b) {
                    setColour(cc, hex(bands[b]));
                    cairo_new_path(cc);
                    cairo_arc(cc, p.x, p.y + 10 * k, (28 - b * 4.5) * k, M_PI, 2 * M_PI);
                    cairo_line_to(cc, p.x, p.y + 10 * k);
                    cairo_fill(cc);
                }
            }
            if (s == "cat") {
                setColour(cc, hex(0x3a3640));
                ellipsePath(cc, p.x - 8 * k, p.y, 2.5 * k, 3 * k);
                ellipsePath(cc, p.x + 8 * k, p.y, 2.5 * k, 3 * k);
                cairo_fill(cc);
            }
            if (s == "bubbles") {
                setColour(cc, {1, 1, 1}, 0.8);
                ellipsePath(cc, p.x - 6 * k, p.y - 6 * k, 5 * k, 4 * k);
                cairo_fill(cc);
            }
        });
        // Stalks and strings extend beyond the sticker's outline, so they are stroked on cr after
        // piece instead of in its callback. They have no white rim.
        if (s == "cherries" || s == "balloon") {
            setColour(cr, hex(s == "cherries" ? 0x4caf50 : 0x9aa0a8));
            cairo_set_line_width(cr, 2.5);
            cairo_new_path(cr);
            if (s == "cherries") {
                // One line serves both cherries: it leaves the left one, peaks at 24 * k above p
                // and comes down to the right one. Both ends lie 1 * k inside the fruit, for
                // example the left cherry's top is at p.y + 1 * k and the stalk starts at p.y + 2
                // * k.
                cairo_move_to(cr, p.x - 10 * k, p.y + 2 * k);
                cairo_curve_to(cr, p.x - 6 * k, p.y - 16 * k, p.x, p.y - 22 * k, p.x + 4 * k, p.y - 24 * k);
                cairo_curve_to(cr, p.x + 8 * k, p.y - 16 * k, p.x + 12 * k, p.y - 6 * k, p.x + 12 * k,
                               p.y + 4 * k);
            } else {
                // The string begins exactly at the bottom of the balloon, which is centred 6 * k
                // above p with a vertical radius of 22 * k.
                cairo_move_to(cr, p.x, p.y + 16 * k);
                cairo_curve_to(cr, p.x - 6 * k, p.y + 30 * k, p.x + 6 * k, p.y + 40 * k, p.x, p.y + 50 * k);
            }
            cairo_stroke(cr);
        }
    };
    const int n = (c.item.option % 3) + 2;  // two to four stickers
    // The first sticker is larger than the others: a star has an outer radius of 24 * 1.2 = 28.8,
    // against 20.4 for the rest.
    for (int i = 0; i < n; ++i) sticker(spots[(i * 2 + c.item.option) % 6], i == 0 ? 1.2 : 0.85, i);
}

// ---- Dispatch ---------------------------------------------------------------------------

namespace {

// Maps a category number to its drawing function, and a number without a case leaves cr untouched.
// A new category needs a case here and, if it lies on the body, an entry in castsShadow as well.
void drawCategory(cairo_t* cr, int category, const ItemContext& c) {
    switch (category) {
        case kit::Body:
            drawBodyDetail(cr, c);
            break;
        case kit::Bottoms:
            drawBottom(cr, c);
            break;
        case kit::Tops:
            drawTop(cr, c);
            break;
        case kit::Shoes:
            drawShoes(cr, c);
            break;
        case kit::Hair:
            drawHair(cr, c);
            break;
        case kit::Eyes:
            drawEyes(cr, c);
            break;
        case kit::Eyebrows:
            drawBrows(cr, c);
            break;
        case kit::Mouth:
            drawMouth(cr, c);
            break;
        case kit::Nose:
            drawNose(cr, c);
            break;
        case kit::Glasses:
            drawGlasses(cr, c);
            break;
        case kit::Scarf:
            drawScarf(cr, c);
            break;
        case kit::Wings:
            drawWings(cr, c);
            break;
        case kit::Accessories:
            drawAccessory(cr, c);
            break;
        case kit::Gloves:
            drawGloves(cr, c);
            break;
        case kit::Stickers:
            drawSticker(cr, c);
            break;
        case kit::FullLength:
            drawFull(cr, c);
            break;
        default:
            break;
    }
}

// Garments lying on the body: their hems, collars, cuffs and folds cast a soft shadow on it.
bool castsShadow(int category) {
    // The answer depends on the category alone, so a bowtie is treated just like a knit scarf.
    return category == kit::Bottoms || category == kit::Tops || category == kit::FullLength ||
           category == kit::Scarf || category == kit::Gloves;
}

}  // namespace

// Draws either straight onto cr or, for garments on a non-child figure, through two nested groups:
// the inner one catches the garment by itself so that a shadow can be derived from it, and the
// outer one collects shadow and garment before both reach cr together. Each push needs its
// matching pop on every path, which is why the simple case returns before the first push.
void drawItem(cairo_t* cr, int character, int category, const kit::Item& item, bool child) {
    ItemContext c{figureFor(character), item, words(item.name), child, character};
    if (child || !castsShadow(category)) {
        drawCategory(cr, category, c);
        return;
    }
    cairo_push_group(cr);
    cairo_push_group(cr);
    drawCategory(cr, category, c);
    // The popped pattern belongs to this function and is destroyed below. From here on drawing
    // goes to the outer group again.
    cairo_pattern_t* drawn = cairo_pop_group(cr);
    cairo_surface_t* layer = nullptr;
    // The surface is only borrowed from the pattern, so it is not destroyed here and must not be
    // used once the pattern is gone. Its type is read only after the lookup has succeeded. If the
    // layer is not an image surface the shadow is skipped, and the garment is still painted.
    if (cairo_pattern_get_surface(drawn, &layer) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_get_type(layer) == CAIRO_SURFACE_TYPE_IMAGE)
        contactShadow(cr, layer, 2, 4, 5, 0.24, [&](cairo_t* m) { drawBase(m, c.fig); });
    // The garment is painted after the shadow so that it covers it, leaving visible only what
    // falls outside the garment's own shape. Cairo holds its own reference to the source, so the
    // pattern can be released right after painting.
    cairo_set_source(cr, drawn);
    cairo_paint(cr);
    cairo_pattern_destroy(drawn);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

}  // namespace art

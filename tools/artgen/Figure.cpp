/*
 * Holds the measurements of two mannequin figures and draws them with cairo. Shapes are laid out
 * around a vertical centre line at x = 200. Limbs, ears and eyes are stored for the side with the
 * smaller x and mirrored for the other. The path functions only turn those measurements into
 * outlines; drawBase gathers them into parts, gives each group a colour and a detail callback
 * through piece, and stacks the groups from body to head. The leg functions answer where a leg
 * lies at a given height, from the same points that the drawing uses.
 */
#include "Figure.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// The defaults in Figure are themselves the female figure, so changing a default changes her, and
// also him wherever makeMale does not override it.
Figure makeFemale() {
    return Figure{};
}

// Overrides only what differs from the defaults. Head top, chin, cheeks, ears, nose and neck
// heights are left alone, so both figures share them.
Figure makeMale() {
    Figure f;
    f.male = true;
    f.neckHalf = 18;
    f.shoulderY = 272;
    f.shoulderHalf = 62;
    f.waistHalf = 41;
    f.waistY = 346;
    f.hipHalf = 46;
    f.hipY = 396;
    f.crotchY = 420;
    f.armS = {140, 286};
    f.armE = {123, 348};
    f.armW = {114, 402};
    f.hand = {111, 419};
    f.upperW = 28;
    f.foreW = 23;
    f.handR = 15;
    f.legH = {177, 408};
    f.knee = {176, 496};
    f.ankle = {177, 584};
    f.foot = {172, 603};
    f.thighW = 40;
    f.shinW = 30;
    f.eyeL = {164, 154};
    return f;
}

}  // namespace

// Centre x of the leg at height y, interpolated along hip to knee or knee to ankle. For the male
// figure y = 452 is halfway from 408 to 496, giving 176.5. Nothing is clamped, so heights above
// the hip or below the ankle continue the same slope. The three joints must have different y
// values, or the division is by zero.
double Figure::legX(double y) const {
    if (y <= knee.y) return legH.x + (knee.x - legH.x) * (y - legH.y) / (knee.y - legH.y);
    return knee.x + (ankle.x - knee.x) * (y - knee.y) / (ankle.y - knee.y);
}

// Half the leg's width at height y. Both branches give shinW * 1.05 / 2 at the knee, so the width
// has no jump there: the male leg goes from 20 at the hip through 15.75 to 10.8 at the ankle.
// Unlike legX, the clamp holds the end widths beyond hip and ankle.
double Figure::legHalf(double y) const {
    if (y <= knee.y) {
        const double t = std::clamp((y - legH.y) / (knee.y - legH.y), 0.0, 1.0);
        return (thighW + (shinW * 1.05 - thighW) * t) / 2;
    }
    const double t = std::clamp((y - knee.y) / (ankle.y - knee.y), 0.0, 1.0);
    return (shinW * 1.05 + (shinW * 0.72 - shinW * 1.05) * t) / 2;
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const Figure& female() {
    static const Figure f = makeFemale();
    return f;
}
const Figure& male() {
    static const Figure f = makeMale();
    return f;
}
// Only 2 selects the male figure; every other number, including 0 and negatives, falls back to the
// female one.
const Figure& figureFor(int character) {
    return character == 2 ? male() : female();
}

void headPath(cairo_t* cr, const Figure& f) {
    const double top = f.headTop, chin = f.chinY, half = f.cheekHalf;
    SymPath p({200, top});
    p.curve({200 - half * 0.62, top}, {200 - half, top + 38}, {200 - half, f.cheekY - 10});
    // Both jaws leave the cheek vertically, which keeps the join with the upper curve smooth. His
    // last control point lies 8 above the chin, so the sides meet in a slight point; hers is level
    // with the chin, which rounds it.
    if (f.male)
        p.curve({200 - half, f.cheekY + 45}, {200 - half * 0.72, chin - 8}, {200, chin});
    else
        p.curve({200 - half, f.cheekY + 52}, {200 - half * 0.55, chin}, {200, chin});
    p.build(cr);
}

void armPath(cairo_t* cr, const Figure& f, bool right, double from, double to) {
    // t: 0 shoulder, 0.5 elbow, 1 wrist.
    auto at = [&](double t) {
        Pt p = t <= 0.5 ? lerp(f.armS, f.armE, t * 2) : lerp(f.armE, f.armW, (t - 0.5) * 2);
        return right ? mirror(p) : p;
    };
    std::vector<Pt> pts;
    pts.push_back(at(from));
    // A range that crosses the elbow needs it as a middle point, or the arm would be cut straight
    // across the bend. The test expects from to be less than to; a reversed range gets no elbow.
    if (from < 0.5 && to > 0.5) pts.push_back(at(0.5));
    pts.push_back(at(to));
    polyline(cr, pts);
}

void torsoPath(cairo_t* cr, const Figure& f) {
    const double nb = f.neckBottom, sy = f.shoulderY, sh = f.shoulderHalf;
    // Starts 6 above the neck's bottom while the neck rectangle runs 4 below it, so the two
    // overlap by 10 and leave no seam.
    SymPath p({200, nb - 6});
    p.line({200 - f.neckHalf - 2, nb - 6})
        .curve({200 - sh + 18, sy - 8}, {200 - sh - 4, sy - 6}, {200 - sh - 2, sy + 16})
        .curve({200 - sh + 4, sy + 40}, {200 - f.waistHalf - 4, f.waistY - 26}, {200 - f.waistHalf, f.waistY})
        .curve({200 - f.waistHalf - 4, f.waistY + 22}, {200 - f.hipHalf, f.hipY - 26},
               {200 - f.hipHalf, f.hipY})
        .curve({200 - f.hipHalf, f.hipY + 18}, {200 - 20, f.crotchY}, {200, f.crotchY});
    p.build(cr);
}

// Fills head, ears, neck and torso, without arms or legs, using whatever source the caller has
// set. Each shape is filled on its own, so a translucent source would come out denser where they
// overlap. The ear and neck sizes repeat those in drawBase and must change together with them.
void fillSilhouette(cairo_t* cr, const Figure& f) {
    cairo_new_path(cr);
    headPath(cr, f);
    cairo_fill(cr);
    for (bool right : {false, true}) {
        const Pt e = right ? mirror(f.earL) : f.earL;
        ellipsePath(cr, e.x, e.y, 14, 20);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 200 - f.neckHalf, f.neckTop, f.neckHalf * 2, f.neckBottom - f.neckTop + 4);
    cairo_fill(cr);
    torsoPath(cr, f);
    cairo_fill(cr);
}

// Simple base underclothes: a soft top and briefs for her, trunks for him. They are drawn in a
// cool light blue on the base, so the skin tint turns them into a muted tone that stays apart
// from any skin colour while keeping the body a single tinted picture.
void drawUnderclothes(cairo_t* cr, const Figure& f) {
    Look cloth;
    cloth.fill = {0.7, 0.78, 0.97};
    cloth.line = {0.42, 0.46, 0.62};
    cloth.lineWidth = 2.4;
    cloth.shade = 0.14;
    std::vector<Part> parts;
    const double hy = f.hipY, hh = f.hipHalf;
    // Briefs or trunks: from just under the waist to the top of the thighs.
    parts.push_back({[&f, hy, hh](cairo_t* c) {
        const double top = f.waistY + (f.male ? 18 : 26);
        const double legY = f.male ? f.crotchY + 26 : f.crotchY + 6;
        // The outline runs from the centre of the waist down the left side, through the crotch and
        // up the right. The right half is the left one mirrored by hand with its control points in
        // reverse order, so an edit on one side needs its twin on the other.
        cairo_move_to(c, 200, top + 2);
        cairo_curve_to(c, 180, top + 3, 200 - hh + 10, top - 1, 200 - f.waistHalf - 6 - (f.male ? 4 : 2),
                       top);
        cairo_curve_to(c, 200 - hh - 1, hy - 12, 200 - hh - 1, hy + 6, 200 - hh + (f.male ? 0 : 6), legY);
        if (f.male) {
            // The trunks get a notch between the legs: on the male figure the inner hems sit at y
            // = 448 and the notch rises to 426.
            cairo_line_to(c, 200 - 5, legY + 2);
            cairo_line_to(c, 200, f.crotchY + 6);
        } else
            cairo_curve_to(c, 200 - 34, legY - 6, 200 - 18, f.crotchY - 4, 200 - 9, f.crotchY + 8);
        cairo_line_to(c, 200 + (f.male ? 5 : 9), f.male ? legY + 2 : f.crotchY + 8);
        if (f.male)
            cairo_line_to(c, 200 + hh, legY);
        else
            cairo_curve_to(c, 200 + 18, f.crotchY - 4, 200 + 34, legY - 6, 200 + hh - 6, legY);
        cairo_curve_to(c, 200 + hh + 1, hy + 6, 200 + hh + 1, hy - 12,
                       200 + f.waistHalf + 6 + (f.male ? 4 : 2), top);
        cairo_curve_to(c, 200 + hh - 10, top - 1, 220, top + 3, 200, top + 2);
        cairo_close_path(c);
    }});
    if (!f.male)
        // A soft crop top across the chest with narrow straps.
        parts.push_back({[&f](cairo_t* c) {
            const double top = f.shoulderY + 22, bottom = f.shoulderY + 58;
            const double half = f.shoulderHalf - 6;
            cairo_move_to(c, 200, top + 8);
            cairo_curve_to(c, 190, top - 2, 200 - half + 10, top - 4, 200 - half + 2, top + 4);
            cairo_curve_to(c, 200 - half - 2, top + 16, 200 - half + 4, bottom - 6, 200 - half + 8, bottom);
            cairo_curve_to(c, 190, bottom + 4, 210, bottom + 4, 200 + half - 8, bottom);
            cairo_curve_to(c, 200 + half - 4, bottom - 6, 200 + half + 2, top + 16, 200 + half - 2, top + 4);
            cairo_curve_to(c, 200 + half - 10, top - 4, 210, top - 2, 200, top + 8);
            cairo_close_path(c);
        }});
    piece(cr, parts, cloth, [&](cairo_t* c) {
        // an elastic band along the waist
        setColour(c, cloth.line, 0.5);
        cairo_set_line_width(c, 1.6);
        // Same formula as the top edge in the briefs' outline; the two must stay equal for the
        // band to follow the waist.
        const double top = f.waistY + (f.male ? 18 : 26);
        cairo_move_to(c, 150, top + 7);
        cairo_curve_to(c, 180, top + 10, 220, top + 10, 250, top + 7);
        cairo_stroke(c);
    });
    if (!f.male) {
        setColour(cr, cloth.line);
        for (int s : {-1, 1})
            strokeLine(cr,
                       {{200 + s * (f.shoulderHalf - 12), f.shoulderY + 26},
                        {200 + s * (f.neckHalf + 12), f.neckBottom + 4}},
                       3);
    }
}

// Paints from back to front: body, underclothes, ears, head. The head comes last so that it covers
// the inner edge of the ears and the top of the neck.
void drawBase(cairo_t* cr, const Figure& f) {
    Look skin;
    skin.fill = {1.0, 0.99, 0.985};
    skin.line = {0.66, 0.58, 0.56};
    skin.lineWidth = 2.6;
    skin.shade = 0.16;

    std::vector<Part> body;
    body.push_back({[&](cairo_t* c) { torsoPath(c, f); }});
    body.push_back({[&](cairo_t* c) {
        cairo_rectangle(c, 200 - f.neckHalf, f.neckTop, f.neckHalf * 2, f.neckBottom - f.neckTop + 4);
    }});
    for (bool right : {false, true}) {
        // The arm is split at the elbow because each half has its own thickness; both halves end
        // on the same point there.
        body.push_back({[&f, right](cairo_t* c) { armPath(c, f, right, 0, 0.5); }, f.upperW});
        body.push_back({[&f, right](cairo_t* c) { armPath(c, f, right, 0.5, 1); }, f.foreW});
        body.push_back({[&f, right](cairo_t* c) {
            const Pt h = right ? mirror(f.hand) : f.hand;
            ellipsePath(c, h.x, h.y, f.handR * 0.85, f.handR);
        }});
        body.push_back({[&f, right](cairo_t* c) {
                            const Pt k = right ? mirror(f.knee) : f.knee, h = right ? mirror(f.legH) : f.legH;
                            // Begins 8 above the hip joint so that the top of the thigh runs into
                            // the torso.
                            polyline(c, {{h.x, h.y - 8}, k});
                        },
                        f.thighW});
        body.push_back({[&f, right](cairo_t* c) {
                            const Pt k = right ? mirror(f.knee) : f.knee,
                                     a = right ? mirror(f.ankle) : f.ankle;
                            polyline(c, {k, a});
                        },
                        f.shinW * 0.86});
        body.push_back({[&f, right](cairo_t* c) {
            const Pt p = right ? mirror(f.foot) : f.foot;
            ellipsePath(c, p.x, p.y, 15, 12);
        }});
    }
    piece(cr, body, skin, [&](cairo_t* c) {
        // Soft shadow under the chin and a hint of the collarbones and knees.
        cairo_pattern_t* g = cairo_pattern_create_radial(200, f.neckTop + 14, 4, 200, f.neckTop + 14, 34);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.55, 0.45, 0.45, 0.35);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.55, 0.45, 0.45, 0);
        cairo_set_source(c, g);
        cairo_paint(c);
        // The context keeps its own reference to the source, so the pattern can be released at
        // once.
        cairo_pattern_destroy(g);
        cairo_set_source_rgba(c, 0.66, 0.58, 0.56, 0.6);
        cairo_set_line_width(c, 1.8);
        for (int s : {-1, 1}) {
            cairo_move_to(c, 200 + s * 8, f.neckBottom + 6);
            cairo_curve_to(c, 200 + s * 18, f.neckBottom + 10, 200 + s * 28, f.neckBottom + 8, 200 + s * 34,
                           f.neckBottom + 4);
            cairo_stroke(c);
            // knee hint
            const double kx = 200 + s * (200 - f.knee.x);
            cairo_move_to(c, kx - 6, f.knee.y + 4);
            cairo_curve_to(c, kx - 3, f.knee.y + 8, kx + 3, f.knee.y + 8, kx + 6, f.knee.y + 4);
            cairo_stroke(c);
        }
        // navel and the line between the legs
        cairo_arc(c, 200, f.waistY + 12, 2, 0, 2 * M_PI);
        cairo_fill(c);
        cairo_move_to(c, 200, f.crotchY - 6);
        cairo_line_to(c, 200, f.crotchY + 4);
        cairo_stroke(c);
    });
    drawUnderclothes(cr, f);

    std::vector<Part> ears;
    for (bool right : {false, true})
        ears.push_back({[&f, right](cairo_t* c) {
            const Pt e = right ? mirror(f.earL) : f.earL;
            ellipsePath(c, e.x, e.y, 14, 20);
        }});
    piece(cr, ears, skin, [&](cairo_t* c) {
        cairo_set_source_rgba(c, 0.66, 0.58, 0.56, 0.3);
        cairo_set_line_width(c, 2);
        for (bool right : {false, true}) {
            const Pt e = right ? mirror(f.earL) : f.earL;
            // Without an empty path, cairo_arc would first draw a line from the current point to
            // the start of the arc.
            cairo_new_path(c);
            // The angles differ per side so that each arc bulges away from the head.
            cairo_arc(c, e.x + (right ? -2 : 2), e.y, 7, right ? -M_PI * 0.4 : M_PI * 0.6,
                      right ? M_PI * 0.4 : M_PI * 1.4);
            cairo_stroke(c);
        }
    });
    piece(cr, {{[&f](cairo_t* c) { headPath(c, f); }}}, skin, [&](cairo_t* c) {
        // A smooth mannequin head: light from the upper left, a rounder rim, soft hollows where
        // the eyes will sit and a cheek that catches the light, so the face items land on a form.
        cairo_pattern_t* g = cairo_pattern_create_radial(184, f.cheekY - 20, 30, 200, f.cheekY, 125);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.35);
        cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.6, 0.5, 0.52, 0.2);
        cairo_set_source(c, g);
        cairo_paint(c);
        cairo_pattern_destroy(g);
        for (int s : {-1, 1}) {
            const Pt e = s < 0 ? f.eyeL : mirror(f.eyeL);
            cairo_pattern_t* h = cairo_pattern_create_radial(e.x, e.y, 4, e.x, e.y, 30);
            cairo_pattern_add_color_stop_rgba(h, 0, 0.62, 0.52, 0.55, 0.1);
            cairo_pattern_add_color_stop_rgba(h, 1, 0.62, 0.52, 0.55, 0);
            cairo_set_source(c, h);
            cairo_paint(c);
            cairo_pattern_destroy(h);
            cairo_pattern_t* k =
                cairo_pattern_create_radial(e.x - s * 6, e.y + 40, 2, e.x - s * 6, e.y + 40, 24);
            cairo_pattern_add_color_stop_rgba(k, 0, 0.95, 0.62, 0.62, 0.16);
            cairo_pattern_add_color_stop_rgba(k, 1, 0.95, 0.62, 0.62, 0);
            cairo_set_source(c, k);
            cairo_paint(c);
            cairo_pattern_destroy(k);
        }
        // the soft plane of the nose, barely there, and a shade under the jaw
        cairo_set_source_rgba(c, 0.62, 0.52, 0.55, 0.12);
        cairo_set_line_width(c, 2.2);
        // Stays in force for the later strokes in this callback, so the crown highlights get round
        // ends too.
        cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(c, f.nose.x + 3, f.nose.y - 14);
        cairo_curve_to(c, f.nose.x + 6, f.nose.y - 4, f.nose.x + 6, f.nose.y + 2, f.nose.x + 1, f.nose.y + 4);
        cairo_stroke(c);
        // Only y varies, so the shade is an even vertical fade, clear above chinY - 50 and
        // strongest at the chin.
        cairo_pattern_t* jaw = cairo_pattern_create_linear(0, f.chinY - 50, 0, f.chinY);
        cairo_pattern_add_color_stop_rgba(jaw, 0, 0.6, 0.5, 0.52, 0);
        cairo_pattern_add_color_stop_rgba(jaw, 1, 0.6, 0.5, 0.52, 0.16);
        cairo_set_source(c, jaw);
        cairo_paint(c);
        cairo_pattern_destroy(jaw);
        // the satin sheen of a mannequin's crown, lit from the upper left
        cairo_set_source_rgba(c, 1, 1, 1, 0.55);
        cairo_set_line_width(c, 9);
        cairo_new_path(c);
        // Angles grow clockwise on screen, with 1.5 pi straight up, so this arc lies at the upper
        // left.
        cairo_arc(c, 200, f.cheekY - 6, f.cheekHalf - 18, M_PI * 1.2, M_PI * 1.42);
        cairo_stroke(c);
        cairo_set_line_width(c, 5);
        cairo_new_path(c);
        // A short, thinner glint on the same circle, centred on the very top and separated from
        // the long one by a small gap.
        cairo_arc(c, 200, f.cheekY - 6, f.cheekHalf - 18, M_PI * 1.47, M_PI * 1.53);
        cairo_stroke(c);
    });
}

}  // namespace art

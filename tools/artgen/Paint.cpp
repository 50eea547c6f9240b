/*
 * Cairo helpers for drawing soft, outlined cartoon shapes. The path functions add to the current
 * path and leave painting to the caller, while the pattern functions paint at once. Those patterns
 * suit the decorate callback of piece, which clips them to the shape while it layers outline,
 * fill, decoration and shading. Words split from a name can choose a colour, and softMask with
 * contactShadow turns a drawn layer into a blurred shadow on the surface below it.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace art {

// Takes 0xRRGGBB and scales each channel to 0..1: 0xff8a70 gives 255, 138 and 112, so about 1.0,
// 0.54 and 0.44.
Rgb hex(unsigned v) {
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

void setColour(cairo_t* cr, const Rgb& c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

Pt lerp(Pt a, Pt b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

SymPath& SymPath::line(Pt p) {
    segs_.push_back({false, {}, {}, p});
    return *this;
}

SymPath& SymPath::curve(Pt c1, Pt c2, Pt p) {
    segs_.push_back({true, c1, c2, p});
    return *this;
}

// Starts with a move and leaves the path open and unpainted, so it can be stroked as a half
// outline or continued by build.
void SymPath::buildLeftOpen(cairo_t* cr) const {
    cairo_move_to(cr, start_.x, start_.y);
    for (const auto& s : segs_) {
        if (s.cubic)
            cairo_curve_to(cr, s.c1.x, s.c1.y, s.c2.x, s.c2.y, s.p.x, s.p.y);
        else
            cairo_line_to(cr, s.p.x, s.p.y);
    }
}

// Draws the stored half, then its mirror image backwards. With start S and points A and B, the pen
// goes S, A, B, mirror(A), mirror(S) and closes to S. B itself is not mirrored, so the last point
// has to lie on the mirror axis for the two halves to match.
void SymPath::build(cairo_t* cr) const {
    buildLeftOpen(cr);
    // Walk back up the mirrored half: each segment reversed, control points swapped.
    for (size_t i = segs_.size(); i-- > 0;) {
        const auto& s = segs_[i];
        const Pt from = i == 0 ? start_ : segs_[i - 1].p;
        const Pt to = mirror(from);
        if (s.cubic) {
            // A curve travelled backwards meets its second control point first, hence the swap
            // along with the mirroring.
            const Pt c1 = mirror(s.c2), c2 = mirror(s.c1);
            cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, to.x, to.y);
        } else {
            cairo_line_to(cr, to.x, to.y);
        }
    }
    cairo_close_path(cr);
}

Look neutral(double lightness) {
    Look l;
    l.fill = {lightness, lightness, lightness};
    l.line = {0.40, 0.40, 0.42};
    return l;
}

Look coloured(const Rgb& c) {
    Look l;
    l.fill = c;
    // The outline is derived from the fill, so it stays a dark relative of it, unlike the fixed
    // grey in neutral.
    l.line = c.scaled(0.45).mix({0.15, 0.1, 0.15}, 0.3);
    l.shade = 0.2;
    return l;
}

namespace {

// Finds the box around all parts, in user units. A part with a positive width is measured as a
// stroke, any other as a filled shape. The box starts inside out, so the first part replaces all
// four limits.
void unionExtents(cairo_t* cr, const std::vector<Part>& parts, double& x0, double& y0, double& x1,
                  double& y1) {
    x0 = y0 = 1e9;
    x1 = y1 = -1e9;
    for (const auto& p : parts) {
        cairo_new_path(cr);
        p.path(cr);
        double a, b, c, d;
        if (p.width > 0) {
            cairo_set_line_width(cr, p.width);
            cairo_stroke_extents(cr, &a, &b, &c, &d);
        } else {
            cairo_fill_extents(cr, &a, &b, &c, &d);
        }
        x0 = std::min(x0, a);
        y0 = std::min(y0, b);
        x1 = std::max(x1, c);
        y1 = std::max(y1, d);
    }
    cairo_new_path(cr);
}

// Draws the parts in the current source, grown by extra / 2 on every side. A stroke centred on an
// edge lies half outside it, so piece passes twice the line width: a lineWidth of 3 gives an extra
// of 6 and a visible rim of 3.
void drawParts(cairo_t* cr, const std::vector<Part>& parts, double extra) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const auto& p : parts) {
        cairo_new_path(cr);
        p.path(cr);
        if (p.width > 0) {
            cairo_set_line_width(cr, p.width + extra);
            cairo_stroke(cr);
        } else {
            if (extra > 0) {
                cairo_set_line_width(cr, extra);
                // Preserving the path lets the fill below use the same shape.
                cairo_stroke_preserve(cr);
            }
            cairo_fill(cr);
        }
    }
}

}  // namespace

void piece(cairo_t* cr, const std::vector<Part>& parts, const Look& look,
           const std::function<void(cairo_t*)>& decorate) {
    // Without parts the box would stay inside out and the gradient below would have no meaningful
    // size.
    if (parts.empty()) return;
    cairo_save(cr);
    double x0, y0, x1, y1;
    unionExtents(cr, parts, x0, y0, x1, y1);

    // Outline: every part drawn fatter in the line colour, so overlaps merge into one shape.
    setColour(cr, look.line);
    drawParts(cr, parts, look.lineWidth * 2);

    // The fill goes into a group of its own, so that the ATOP steps below see this piece's alpha
    // and not whatever is already on the canvas.
    cairo_push_group(cr);
    setColour(cr, look.fill);
    drawParts(cr, parts, 0);
    // ATOP paints just where the group already has coverage. This clips decoration and shading to
    // the fill, so a decorate callback may draw past the edges.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    if (decorate) {
        cairo_save(cr);
        decorate(cr);
        cairo_restore(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    }
    // Soft shading: every part gets a darker rim inside its edge and the whole piece a light
    // from the upper left, so a multiplied tint keeps the modelling.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const auto& p : parts) {
        // Three strokes on the same edge build a rim that fades inwards. Their inner halves reach
        // 9, 5.5 and 3 units, so the outermost 3 units are darkened three times and the band from
        // 5.5 to 9 once. ATOP drops the outer halves.
        for (double w : {18.0, 11.0, 6.0}) {
            cairo_new_path(cr);
            p.path(cr);
            cairo_set_source_rgba(cr, 0.25, 0.2, 0.25, look.shade * 0.22);
            if (p.width > 0) {
                // a stroked limb: darken its far side
                cairo_save(cr);
                cairo_translate(cr, p.width * 0.35, 0);
                cairo_set_line_width(cr, std::max(1.0, p.width * 0.3 * w / 18.0));
                cairo_restore(cr);
                cairo_new_path(cr);
                cairo_save(cr);
                // The path is built while shifted right and stays there after the restore, because
                // cairo stores points already transformed. For an upright limb 20 wide the shift
                // is 8.4 and the widest stroke 5.6, so it covers 5.6 to 11.2 from the centre, and
                // what lies beyond the edge at 10 is clipped.
                cairo_translate(cr, p.width * 0.42, 0);
                p.path(cr);
                cairo_restore(cr);
                cairo_set_line_width(cr, std::max(1.0, p.width * 0.28 * w / 18.0));
            } else {
                cairo_set_line_width(cr, w);
            }
            cairo_stroke(cr);
        }
    }
    const double w = x1 - x0, h = y1 - y0;
    // The light sits at 32% across and 22% down the box. For a box of 100 x 200 that is (32, 44)
    // with a radius of 190: white fades out by 85.5 units, then the dark stop takes over towards
    // the far side.
    cairo_pattern_t* g = cairo_pattern_create_radial(x0 + w * 0.32, y0 + h * 0.22, 0, x0 + w * 0.32,
                                                     y0 + h * 0.22, std::max(w, h) * 0.95);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 0.22);
    cairo_pattern_add_color_stop_rgba(g, 0.45, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 0, 0, 0, look.shade * 0.45);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Popping the group also restores the state from before the push, so the finished piece is
    // painted over the outline without the ATOP operator.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Scaling by zero would put the cairo context into an error state, and later drawing on it
    // would be ignored.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring before any stroke keeps the pen round; under the stretched scale an outline would
    // vary in width.
    cairo_restore(cr);
    cairo_close_path(cr);
}

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so that corners cannot overlap: 40 x 10 with r =
    // 8 uses 5 and becomes a pill.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double r1, double r2, int points, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate every half step: 5 points make 10 corners, 36 degrees apart.
        // The quarter turn back puts the first tip at the top when rot is 0.
        const double a = rot - M_PI / 2 + i * M_PI / points;
        const double r = i % 2 ? r2 : r1;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    // Starts at the bottom tip, climbs the left lobe to the notch and comes down the right lobe
    // with mirrored control points.
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.1, cx - s * 0.9, cy - s * 1.0, cx, cy - s * 0.35);
    cairo_curve_to(cr, cx + s * 0.9, cy - s * 1.0, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

void polyline(cairo_t* cr, const std::vector<Pt>& pts) {
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, pts[i].x, pts[i].y);
        else
            cairo_line_to(cr, pts[i].x, pts[i].y);
    }
}

// Bars start before the far limit but are not cut there: from 0 to 100 with gap 30 and w 20, the
// last runs from 90 to 110. The gap must be positive or the loop would not end, which holds for
// the other patterns too.
void stripes(cairo_t* cr, double x0, double y0, double x1, double y1, double gap, double w, bool vertical) {
    if (vertical) {
        for (double x = x0; x < x1; x += gap) cairo_rectangle(cr, x, y0, w, y1 - y0);
    } else {
        for (double y = y0; y < y1; y += gap) cairo_rectangle(cr, x0, y, x1 - x0, w);
    }
    cairo_fill(cr);
}

// Odd rows shift by half a gap: with gap 20, row 0 has dots at 0, 20, 40 and row 1 at 10, 30. The
// dots share one fill, so overlapping ones do not darken a translucent colour twice.
void dots(cairo_t* cr, double x0, double y0, double x1, double y1, double gap, double r) {
    int row = 0;
    for (double y = y0; y < y1; y += gap, ++row)
        for (double x = x0 + (row % 2 ? gap / 2 : 0); x < x1; x += gap) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        }
    cairo_fill(cr);
}

// The two sets of bars are filled separately, so a translucent source shows stronger at the
// crossings: two layers of alpha 0.5 cover 0.75.
void checks(cairo_t* cr, double x0, double y0, double x1, double y1, double gap) {
    cairo_pattern_t* src = cairo_get_source(cr);
    // cairo_get_source lends its pattern without a reference, so one is taken here and given back
    // at the end.
    cairo_pattern_reference(src);
    stripes(cr, x0, y0, x1, y1, gap, gap * 0.35, false);
    cairo_set_source(cr, src);
    stripes(cr, x0, y0, x1, y1, gap, gap * 0.35, true);
    cairo_pattern_destroy(src);
}

void hearts(cairo_t* cr, double x0, double y0, double x1, double y1, double gap, double s) {
    int row = 0;
    for (double y = y0; y < y1; y += gap, ++row)
        for (double x = x0 + (row % 2 ? gap / 2 : 0); x < x1; x += gap) heartPath(cr, x, y, s);
    cairo_fill(cr);
}

void stars(cairo_t* cr, double x0, double y0, double x1, double y1, double gap, double s) {
    int row = 0;
    for (double y = y0; y < y1; y += gap, ++row)
        for (double x = x0 + (row % 2 ? gap / 2 : 0); x < x1; x += gap)
            starPath(cr, x, y, s, s * 0.45, 5, row * 0.3);
    cairo_fill(cr);
}

// Petal and centre colours alternate, so flowers are filled one by one and the source is left at
// the centre colour. With s = 10 the petals sit 5.5 out with radius 4.5, so a flower reaches
// exactly 10. Adding the row number to the angle turns each row differently.
void flowers(cairo_t* cr, double x0, double y0, double x1, double y1, double gap, double s, const Rgb& petal,
             const Rgb& centre, double alpha) {
    int row = 0;
    for (double y = y0; y < y1; y += gap, ++row)
        for (double x = x0 + (row % 2 ? gap / 2 : 0); x < x1; x += gap) {
            setColour(cr, petal, alpha);
            for (int k = 0; k < 5; ++k) {
                const double a = k * 2 * M_PI / 5 + row;
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + std::cos(a) * s * 0.55, y + std::sin(a) * s * 0.55, s * 0.45, 0, 2 * M_PI);
            }
            cairo_fill(cr);
            setColour(cr, centre, alpha);
            cairo_arc(cr, x, y, s * 0.3, 0, 2 * M_PI);
            cairo_fill(cr);
        }
}

void strokeLine(cairo_t* cr, const std::vector<Pt>& pts, double width) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Drops any path still pending, which would otherwise be stroked along with this line.
    cairo_new_path(cr);
    polyline(cr, pts);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Splits on hyphens, so "pink-long-dress" gives three words. An empty name gives none, and a
// doubled hyphen leaves an empty word between.
std::vector<std::string> words(const std::string& name) {
    std::vector<std::string> out;
    std::stringstream ss(name);
    std::string w;
    while (std::getline(ss, w, '-')) out.push_back(w);
    return out;
}

bool hasWord(const std::vector<std::string>& w, const char* word) {
    for (const auto& s : w)
        if (s == word) return true;
    return false;
}

Rgb colourWord(const std::vector<std::string>& w, const Rgb& fallback) {
    static const std::map<std::string, unsigned> named = {
        {"red", 0xe8474f},    {"pink", 0xf78fb3},     {"rose", 0xf2a0b5},   {"blue", 0x5b8fe0},
        {"navy", 0x34457a},   {"teal", 0x2bb3a8},     {"mint", 0x9fe3c6},   {"lilac", 0xc3a6ec},
        {"purple", 0x8e5cc9}, {"yellow", 0xffd35c},   {"gold", 0xe9b949},   {"silver", 0xc9ced8},
        {"white", 0xf4f1ee},  {"black", 0x3a3640},    {"brown", 0x8a5a3c},  {"dark", 0x4a3a36},
        {"camel", 0xc99763},  {"olive", 0x8a9a4e},    {"denim", 0x5f86bf},  {"sky", 0x8fcff5},
        {"coral", 0xff8a70},  {"tan", 0xd2a877},      {"peach", 0xffc4a3},  {"wine", 0x8c2f4d},
        {"green", 0x6cc46c},  {"orange", 0xffa24a},   {"grey", 0x9aa0a8},   {"violet", 0xa070e0},
        {"straw", 0xe8cf8a},  {"tortoise", 0x8d5a33}, {"blonde", 0xf3d27e}, {"plaid", 0xd65a5a},
    };
    // The order of the name decides, not the order of the table: "dark-blue-jeans" gives the
    // colour for dark.
    for (const auto& s : w) {
        auto it = named.find(s);
        if (it != named.end()) return hex(it->second);
    }
    return fallback;
}

}  // namespace art

namespace art {

namespace {

// Three box passes each way come close to a gaussian of the same reach.
void blurA8(cairo_surface_t* s, int radius) {
    if (radius < 1) return;
    // Cairo must finish pending drawing before the bytes are touched directly, and be told
    // afterwards that they changed.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* d = cairo_image_surface_get_data(s);
    // Holds an untouched copy of the row or column being blurred, since the results overwrite the
    // surface in place. It is sized for the longer side to serve both directions.
    std::vector<int> line(static_cast<size_t>(std::max(w, h)));
    const auto pass = [&](int count, int length, auto at) {
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < length; ++k) line[static_cast<size_t>(k)] = *at(i, k);
            // Sums the window around the first texel, repeating the edge texel beyond the border:
            // radius 2 adds texel 0 three times, then texels 1 and 2.
            int sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += line[static_cast<size_t>(std::clamp(k, 0, length - 1))];
            for (int k = 0; k < length; ++k) {
                *at(i, k) = static_cast<unsigned char>(sum / (2 * radius + 1));
                // Slides the window by adding the texel that enters and subtracting the one that
                // leaves, so the cost does not grow with the radius.
                sum += line[static_cast<size_t>(std::min(k + radius + 1, length - 1))] -
                       line[static_cast<size_t>(std::max(k - radius, 0))];
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(h, w, [&](int y, int x) { return d + y * stride + x; });
        pass(w, h, [&](int x, int y) { return d + y * stride + x; });
    }
    cairo_surface_mark_dirty(s);
}

}  // namespace

// Draws the shape's coverage into an alpha surface and blurs it. The caller owns the returned
// surface and must destroy it.
cairo_surface_t* softMask(int w, int h, double radius, const std::function<void(cairo_t*)>& shape) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    shape(cr);
    cairo_destroy(cr);
    // Three passes spread further than one box, so each box gets a smaller radius: 17 becomes 10,
    // a window of 21 texels. Below 0.85 it rounds to 0 and nothing is blurred.
    blurA8(s, static_cast<int>(std::lround(radius / 1.7)));
    return s;
}

void contactShadow(cairo_t* cr, cairo_surface_t* layer, double dx, double dy, double radius, double strength,
                   const std::function<void(cairo_t*)>& within) {
    // The layer is in device pixels (a group of the target), so offsets and reach are too.
    cairo_user_to_device_distance(cr, &dx, &dy);
    // Measures the radius as a transformed vector, so its length is right under rotation as well:
    // at a scale of 2, a radius of 10 becomes 20 pixels.
    double rx = radius, ry = 0;
    cairo_user_to_device_distance(cr, &rx, &ry);
    const int w = cairo_image_surface_get_width(layer), h = cairo_image_surface_get_height(layer);
    cairo_surface_t* soft = softMask(w, h, std::hypot(rx, ry), [&](cairo_t* c) {
        // The target holds alpha alone, so the layer's colours drop out and its shifted silhouette
        // remains.
        cairo_set_source_surface(c, layer, dx, dy);
        cairo_paint(c);
    });
    {
        // Keep the shadow to the surface it falls on.
        cairo_t* m = cairo_create(soft);
        cairo_matrix_t ctm;
        cairo_get_matrix(cr, &ctm);
        // The surface shape is collected in a group first, because DEST_IN clears whatever its
        // source does not cover; applied part by part, a shape drawn in several steps would erase
        // itself.
        cairo_push_group_with_content(m, CAIRO_CONTENT_ALPHA);
        // The callback draws in the caller's user units, so it needs the caller's matrix to line
        // up with the layer's pixels.
        cairo_set_matrix(m, &ctm);
        cairo_set_source_rgba(m, 0, 0, 0, 1);
        within(m);
        cairo_pop_group_to_source(m);
        cairo_set_operator(m, CAIRO_OPERATOR_DEST_IN);
        cairo_paint(m);
        cairo_destroy(m);
        // The faint far tail of the blur darkens nothing one could see, but it would widen the
        // picture's trimmed box and so the pixels the game loads; drop it.
        cairo_surface_flush(soft);
        unsigned char* d = cairo_image_surface_get_data(soft);
        const int n = cairo_image_surface_get_stride(soft) * cairo_image_surface_get_height(soft);
        for (int i = 0; i < n; ++i)
            if (d[i] < 48) d[i] = 0;
        cairo_surface_mark_dirty(soft);
    }
    cairo_save(cr);
    // The mask is already in device pixels; the caller's transform would move and scale it a
    // second time.
    cairo_identity_matrix(cr);
    // A cool, slightly warm-grey shadow; light comes from the upper left everywhere.
    cairo_set_source_rgba(cr, 0.24, 0.18, 0.22, strength);
    cairo_mask_surface(cr, soft, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(soft);
}

}  // namespace art

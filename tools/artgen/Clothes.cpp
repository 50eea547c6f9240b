// Tops, bottoms, full-length garments, shoes and gloves.
#include "Items.h"

#include <algorithm>
#include <cmath>

namespace art {

Look lookFor(const ItemContext& c, const Rgb& own, double neutralLightness) {
    if (c.item.colourable) return neutral(neutralLightness);
    return coloured(colourWord(c.w, own));
}

Rgb patternColour(const ItemContext& c, const Look& look) {
    // Deep enough that a pattern still reads on an untinted thumbnail and under a light tint.
    if (c.item.colourable) return look.fill.scaled(0.62);
    const double lum = 0.3 * look.fill.r + 0.59 * look.fill.g + 0.11 * look.fill.b;
    return lum > 0.7 ? look.fill.scaled(0.72) : look.fill.mix({1, 1, 1}, 0.75);
}

namespace {

// ---- Shared garment geometry ------------------------------------------------------------

struct Pattern {
    std::string kind = "plain";
    Rgb colour;
};

Pattern findPattern(const ItemContext& c, const Look& look) {
    static const char* kinds[] = {"stripes", "dots", "hearts", "stars",    "check", "flowers",
                                  "ribs",    "lace", "plaid",  "diamonds", "seams"};
    Pattern p;
    p.colour = patternColour(c, look);
    for (const char* k : kinds)
        if (hasWord(c.w, k)) p.kind = k;
    return p;
}

void paintPattern(cairo_t* cr, const Pattern& p, double x0, double y0, double x1, double y1) {
    setColour(cr, p.colour, 0.9);
    if (p.kind == "stripes")
        stripes(cr, x0, y0 + 6, x1, y1, 18, 7);
    else if (p.kind == "dots")
        dots(cr, x0, y0 + 8, x1, y1, 20, 4);
    else if (p.kind == "hearts")
        hearts(cr, x0, y0 + 10, x1, y1, 30, 6);
    else if (p.kind == "stars")
        stars(cr, x0, y0 + 10, x1, y1, 30, 7);
    else if (p.kind == "check" || p.kind == "plaid") {
        setColour(cr, p.colour, 0.55);
        checks(cr, x0, y0, x1, y1, 18);
    } else if (p.kind == "flowers")
        flowers(cr, x0, y0 + 10, x1, y1, 34, 9, p.colour, p.colour.scaled(0.8), 0.85);
    else if (p.kind == "ribs") {
        setColour(cr, p.colour, 0.45);
        stripes(cr, x0, y0, x1, y1, 8, 2.5, true);
    } else if (p.kind == "diamonds") {
        setColour(cr, p.colour, 0.8);
        for (double y = y0; y < y1; y += 34)
            for (double x = x0; x < x1; x += 34) {
                cairo_move_to(cr, x, y - 14);
                cairo_line_to(cr, x + 11, y);
                cairo_line_to(cr, x, y + 14);
                cairo_line_to(cr, x - 11, y);
                cairo_close_path(cr);
            }
        cairo_fill(cr);
    } else if (p.kind == "seams") {
        setColour(cr, p.colour, 0.8);
        cairo_set_line_width(cr, 2);
        for (double x = x0 + 20; x < x1; x += 44) {
            cairo_move_to(cr, x, y0);
            cairo_line_to(cr, x, y1);
        }
        cairo_stroke(cr);
    }
}

void fold(cairo_t* cr, const Look& look, const std::vector<Pt>& pts, double width = 2.2,
          double alpha = 0.55) {
    // Seams, cuffs and laces a shade firmer than a fold of cloth would be, so details still
    // read on a thumbnail.
    setColour(cr, look.line, std::min(1.0, alpha * 1.45));
    strokeLine(cr, pts, width * 1.25);
}

void buttonRow(cairo_t* cr, const Look& look, double x, double y0, double y1, double gap) {
    for (double y = y0; y <= y1; y += gap) {
        setColour(cr, look.line, 0.9);
        cairo_arc(cr, x, y, 5.2, 0, 2 * M_PI);
        cairo_fill(cr);
        setColour(cr, look.fill.mix({1, 1, 1}, 0.6));
        cairo_arc(cr, x - 0.9, y - 0.9, 2.8, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void bow(cairo_t* cr, const Look& look, double x, double y, double s) {
    std::vector<Part> parts;
    parts.push_back({[=](cairo_t* c) {
        cairo_move_to(c, x, y);
        cairo_curve_to(c, x - s * 0.6, y - s * 0.9, x - s * 1.3, y - s * 0.5, x - s * 1.2, y);
        cairo_curve_to(c, x - s * 1.3, y + s * 0.6, x - s * 0.6, y + s * 0.8, x, y);
        cairo_close_path(c);
        cairo_move_to(c, x, y);
        cairo_curve_to(c, x + s * 0.6, y - s * 0.9, x + s * 1.3, y - s * 0.5, x + s * 1.2, y);
        cairo_curve_to(c, x + s * 1.3, y + s * 0.6, x + s * 0.6, y + s * 0.8, x, y);
        cairo_close_path(c);
    }});
    parts.push_back({[=](cairo_t* c) { ellipsePath(c, x, y, s * 0.3, s * 0.35); }});
    Look l = look;
    l.lineWidth = 2;
    piece(cr, parts, l);
}

// Half width of the clothed torso at height y (ease added by the caller).
double torsoHalfAt(const Figure& f, double y) {
    if (y <= f.shoulderY + 20) return f.shoulderHalf + 2;
    if (y <= f.waistY) {
        const double t = (y - f.shoulderY - 20) / (f.waistY - f.shoulderY - 20);
        return f.shoulderHalf + 2 + (f.waistHalf - f.shoulderHalf - 2) * t;
    }
    if (y <= f.hipY) {
        const double t = (y - f.waistY) / (f.hipY - f.waistY);
        return f.waistHalf + (f.hipHalf - f.waistHalf) * std::sin(t * M_PI / 2);
    }
    return f.hipHalf;
}

struct TopCut {
    std::string neck = "crew";     // crew scoop vneck square collar turtle hood halter straps bardot lapel
    std::string sleeve = "short";  // none cap short puff long bell
    double hemY = 400;
    double hemFlare = 0;  // extra half width at the hem
    double ease = 4;
    bool peplum = false;
    bool open = false;  // jackets and cardigans: a front opening line
};

// The neckline's top-centre depth for each cut.
double neckDepth(const Figure& f, const std::string& neck) {
    if (neck == "scoop") return f.neckBottom + 22;
    if (neck == "vneck" || neck == "lapel") return f.neckBottom + 44;
    if (neck == "square") return f.neckBottom + 20;
    if (neck == "turtle") return f.neckTop + 16;
    if (neck == "straps") return f.shoulderY + 30;
    if (neck == "bardot") return f.shoulderY + 16;
    return f.neckBottom + 2;
}

SymPath topOutline(const Figure& f, const TopCut& cut) {
    const double sh = f.shoulderHalf, sy = f.shoulderY, nb = f.neckBottom;
    const double depth = neckDepth(f, cut.neck);
    SymPath p({200, depth});
    const double e = cut.ease;
    if (cut.neck == "vneck" || cut.neck == "lapel") {
        p.line({200 - f.neckHalf - 3, nb - 7});
    } else if (cut.neck == "square") {
        p.line({200 - f.neckHalf - 8, depth}).line({200 - f.neckHalf - 8, nb - 6});
    } else if (cut.neck == "scoop") {
        p.curve({200 - 18, depth}, {200 - f.neckHalf - 8, nb + 4}, {200 - f.neckHalf - 8, nb - 6});
    } else if (cut.neck == "turtle") {
        p.line({200 - f.neckHalf - 2, depth}).line({200 - f.neckHalf - 3, nb - 6});
    } else if (cut.neck == "halter") {
        p.line({200 - f.neckHalf - 1, f.neckTop + 24})
            .curve({200 - f.neckHalf - 10, sy + 6}, {200 - sh + 14, sy + 20}, {200 - sh + 8, sy + 34});
    } else if (cut.neck == "straps") {
        p.curve({200 - 14, depth - 6}, {200 - sh + 22, depth - 8}, {200 - sh + 6, depth - 2});
    } else if (cut.neck == "bardot") {
        p.curve({200 - 30, depth - 4}, {200 - sh, depth - 6}, {200 - sh - 10, depth - 4});
    } else {  // crew, collar, hood
        p.curve({200 - 10, depth}, {200 - f.neckHalf - 2, nb - 2}, {200 - f.neckHalf - 2, nb - 7});
    }
    if (cut.neck != "halter" && cut.neck != "straps" && cut.neck != "bardot")
        p.curve({200 - sh + 16, sy - 8}, {200 - sh - 6, sy - 6}, {200 - sh - 4, sy + 18});
    const double armpit = sy + 40;
    const double hem = cut.hemY;
    const double wy = std::min(f.waistY, hem - 6);
    if (hem <= f.waistY + 4) {
        p.curve({200 - sh + 2, armpit}, {200 - torsoHalfAt(f, hem) - e, hem - 20},
                {200 - torsoHalfAt(f, hem) - e, hem});
    } else {
        p.curve({200 - sh + 2, armpit}, {200 - f.waistHalf - e - 2, wy - 30}, {200 - f.waistHalf - e, wy});
        if (cut.peplum) {
            p.curve({200 - f.waistHalf - e - 10, wy + 20}, {200 - f.hipHalf - 20, hem - 10},
                    {200 - f.hipHalf - 22, hem});
        } else {
            const double hipY = std::min(f.hipY, hem);
            const double hipHalf = torsoHalfAt(f, hipY) + e;
            p.curve({200 - f.waistHalf - e - 2, wy + 20}, {200 - hipHalf, hipY - 24}, {200 - hipHalf, hipY});
            if (hem > hipY + 2)
                p.curve({200 - hipHalf - cut.hemFlare * 0.2, hipY + (hem - hipY) * 0.4},
                        {200 - hipHalf - cut.hemFlare * 0.8, hem - (hem - hipY) * 0.2},
                        {200 - hipHalf - cut.hemFlare, hem});
        }
    }
    const double hemHalf = hem <= f.waistY + 4 ? torsoHalfAt(f, hem) + e
                           : cut.peplum        ? f.hipHalf + 22
                                               : torsoHalfAt(f, std::min(f.hipY, hem)) + e + cut.hemFlare;
    p.curve({200 - hemHalf * 0.6, hem + 5}, {200 - hemHalf * 0.3, hem + 6}, {200, hem + 6});
    return p;
}

void addSleeves(std::vector<Part>& parts, const Figure& f, const std::string& sleeve) {
    const double uw = f.upperW + 9, fw = f.foreW + 9;
    for (bool right : {false, true}) {
        auto arm = [&f, right](double a, double b) {
            return [&f, right, a, b](cairo_t* c) { armPath(c, f, right, a, b); };
        };
        if (sleeve == "none") continue;
        if (sleeve == "cap") parts.push_back({arm(0, 0.14), uw + 2});
        if (sleeve == "short") parts.push_back({arm(0, 0.36), uw});
        if (sleeve == "puff") {
            parts.push_back({arm(0, 0.3), uw});
            parts.push_back({[&f, right](cairo_t* c) {
                const Pt s = right ? mirror(f.armS) : f.armS;
                ellipsePath(c, s.x + (right ? 2 : -2), s.y + 4, f.upperW * 0.85, f.upperW * 0.95);
            }});
        }
        if (sleeve == "long" || sleeve == "bell") {
            parts.push_back({arm(0, 0.5), uw});
            parts.push_back({arm(0.5, sleeve == "bell" ? 0.88 : 0.97), fw});
        }
        if (sleeve == "bell")
            parts.push_back({[&f, right](cairo_t* c) {
                Pt e = lerp(f.armE, f.armW, 0.5), w = lerp(f.armE, f.armW, 1.05);
                if (right) {
                    e = mirror(e);
                    w = mirror(w);
                }
                cairo_move_to(c, e.x - 10, e.y);
                cairo_line_to(c, e.x + 10, e.y);
                cairo_line_to(c, w.x + 20, w.y);
                cairo_line_to(c, w.x - 20, w.y);
                cairo_close_path(c);
            }});
    }
}

void sleeveDetails(cairo_t* cr, const Figure& f, const Look& look, const std::string& sleeve) {
    for (bool right : {false, true}) {
        auto at = [&](double t) {
            Pt p = t <= 0.5 ? lerp(f.armS, f.armE, t * 2) : lerp(f.armE, f.armW, (t - 0.5) * 2);
            return right ? mirror(p) : p;
        };
        if (sleeve == "long") {
            const Pt w = at(0.9);
            const double hw = (f.foreW + 9) / 2;
            fold(cr, look, {{w.x - hw, w.y}, {w.x + hw, w.y + 1}}, 2.2, 0.6);
        }
        if (sleeve == "short" || sleeve == "puff") {
            const Pt e = at(sleeve == "puff" ? 0.3 : 0.36);
            const double hw = (f.upperW + 9) / 2;
            fold(cr, look, {{e.x - hw + 2, e.y - 5}, {e.x + hw - 2, e.y - 3}}, 2, 0.5);
        }
    }
}

TopCut cutFromWords(const ItemContext& c) {
    const Figure& f = c.fig;
    TopCut cut;
    const std::string kind = c.w.empty() ? "tee" : c.w[0];
    if (c.w.size() > 1) cut.neck = c.w[1];
    if (c.w.size() > 2) cut.sleeve = c.w[2];
    if (cut.neck == "bardot" || cut.neck == "straps" || cut.neck == "halter")
        if (cut.sleeve != "long" && cut.sleeve != "puff") cut.sleeve = "none";
    cut.hemY = f.hipY + 8;
    if (kind == "crop") cut.hemY = f.waistY - 10;
    if (kind == "jacket" || kind == "cardigan" || kind == "coat") {
        cut.hemY = kind == "coat" ? f.hipY + 70 : f.hipY + 22;
        cut.ease = 8;
        cut.open = true;
    }
    if (kind == "hoodie" || kind == "sweater") cut.ease = 7;
    if (kind == "vest") cut.ease = 6, cut.open = true;
    if (kind == "peplum") {
        cut.peplum = true;
        cut.hemY = f.hipY + 6;
    }
    if (kind == "dress") {
        cut.hemY = 468;
        cut.hemFlare = 34;
    }
    if (kind == "longtop") {
        cut.hemY = 528;
        cut.hemFlare = 30;
        cut.ease = 7;
    }
    if (kind == "longtop" && (hasWord(c.w, "coat") || hasWord(c.w, "parka") || hasWord(c.w, "cardigan")))
        cut.open = true, cut.hemFlare = 18;
    if (kind == "longtop" && hasWord(c.w, "kimono")) cut.hemFlare = 12;
    if (kind == "longtop" && c.w.size() > 1 && c.w[1] == "coat") cut.neck = "lapel";
    if (kind == "longtop" && c.w.size() > 1) {
        // longtop-<style>-<sleeve>-...: pick the neckline from the style word
        const std::string& s = c.w[1];
        cut.neck = s == "coat"                     ? "lapel"
                   : s == "hoodie" || s == "parka" ? "hood"
                   : s == "sweater"                ? "turtle"
                   : s == "shirt"                  ? "collar"
                   : s == "kimono"                 ? "vneck"
                   : s == "cardigan"               ? "vneck"
                   : s == "tunic"                  ? "scoop"
                   : s == "dress"                  ? "square"
                                                   : "crew";
    }
    if (kind == "jacket" && (hasWord(c.w, "bomber") || hasWord(c.w, "varsity"))) cut.neck = "crew";
    if (kind == "jacket" && hasWord(c.w, "denim")) cut.neck = "collar";
    if (kind == "jacket" && hasWord(c.w, "rain")) cut.neck = "hood";
    if (kind == "hoodie" && hasWord(c.w, "zip")) cut.open = true;
    if (kind == "vest" && hasWord(c.w, "puffer")) cut.neck = "crew";
    if (kind == "shirt" && hasWord(c.w, "hawaii")) cut.neck = "vneck";
    if (kind == "polo") cut.neck = "collar";
    if (kind == "raglan") cut.neck = "crew";
    return cut;
}

void drawTopShape(cairo_t* cr, const ItemContext& c, const TopCut& cut, const Look& look,
                  const Pattern& pat) {
    const Figure& f = c.fig;
    const std::string kind = c.w.empty() ? "tee" : c.w[0];
    const SymPath outline = topOutline(f, cut);
    std::vector<Part> parts;
    parts.push_back({[outline](cairo_t* cc) { outline.build(cc); }});
    if (cut.neck == "turtle")
        parts.push_back({[&f](cairo_t* cc) {
            roundRectPath(cc, 200 - f.neckHalf - 3, f.neckTop + 14, f.neckHalf * 2 + 6,
                          f.neckBottom - f.neckTop - 8, 5);
        }});
    if (cut.neck == "straps")
        for (int s : {-1, 1})
            parts.push_back({[&f, s](cairo_t* cc) {
                                 polyline(cc, {{200.0 + s * (f.shoulderHalf - 16), f.shoulderY + 28},
                                               {200.0 + s * (f.neckHalf + 10), f.neckBottom}});
                             },
                             5});
    addSleeves(parts, f, cut.sleeve);

    const double top = neckDepth(f, cut.neck) - 30;
    piece(cr, parts, look, [&](cairo_t* cc) {
        paintPattern(cc, pat, 60, top, 340, cut.hemY + 10);
        if (hasWord(c.w, "denim")) {
            // Twill lines and a yoke seam with running stitches.
            setColour(cc, look.line, 0.24);
            stripes(cc, 60, top, 340, cut.hemY, 5, 1.4, true);
            setColour(cc, look.line, 0.6);
            cairo_set_dash(cc, std::vector<double>{4, 3}.data(), 2, 0);
            cairo_set_line_width(cc, 1.4);
            cairo_move_to(cc, 100, f.shoulderY + 26);
            cairo_curve_to(cc, 160, f.shoulderY + 34, 240, f.shoulderY + 34, 300, f.shoulderY + 26);
            cairo_move_to(cc, 60, cut.hemY - 14);
            cairo_line_to(cc, 340, cut.hemY - 14);
            cairo_stroke(cc);
            cairo_set_dash(cc, nullptr, 0, 0);
        }
        if (cut.neck == "turtle" || kind == "sweater" || kind == "hoodie") {
            // ribbed hem band
            setColour(cc, look.line, 0.35);
            cairo_rectangle(cc, 0, cut.hemY - 10, 400, 2.5);
            cairo_fill(cc);
        }
        if (hasWord(c.w, "lace")) {
            setColour(cc, {1, 1, 1}, 0.8);
            for (double x = 130; x < 270; x += 10) {
                cairo_arc(cc, x, f.shoulderY + 33, 4, 0, 2 * M_PI);
                cairo_fill(cc);
            }
        }
        if (kind == "raglan") {
            setColour(cc, look.line, 0.25);
            for (int s : {-1, 1}) {
                cairo_move_to(cc, 200 + s * (f.neckHalf + 4), f.neckBottom - 4);
                cairo_line_to(cc, 200 + s * (f.shoulderHalf + 30), f.shoulderY + 60);
                cairo_line_to(cc, 200 + s * (f.shoulderHalf + 40), f.shoulderY - 20);
                cairo_close_path(cc);
            }
            cairo_fill(cc);
        }
        if (kind == "vest" && hasWord(c.w, "puffer"))
            for (double y = f.shoulderY + 20; y < cut.hemY; y += 26)
                fold(cc, look, {{120, y}, {280, y}}, 2.4, 0.5);
    });
    sleeveDetails(cr, f, look, cut.sleeve);

    // Waist folds and hem line hints.
    if (cut.hemY > f.waistY + 20 && !cut.peplum)
        fold(cr, look, {{200 - f.waistHalf + 6, f.waistY + 6}, {200 - f.waistHalf + 14, f.waistY + 16}}, 1.8,
             0.35);
    if (cut.peplum)
        fold(cr, look, {{200 - f.waistHalf - 4, f.waistY + 2}, {200 + f.waistHalf + 4, f.waistY + 2}}, 2.4,
             0.6);
    if (cut.hemFlare > 20)
        for (int s : {-1, 1})
            fold(cr, look, {{200.0 + s * 20, f.hipY}, {200.0 + s * 34, cut.hemY}}, 1.8, 0.35);

    // Neckline pieces.
    if (cut.neck == "collar") {
        for (int s : {-1, 1}) {
            std::vector<Part> col{{[&f, s](cairo_t* cc) {
                cairo_move_to(cc, 200, f.neckBottom + 8);
                cairo_line_to(cc, 200 + s * (f.neckHalf + 4), f.neckBottom - 10);
                cairo_line_to(cc, 200 + s * (f.neckHalf + 20), f.neckBottom + 2);
                cairo_line_to(cc, 200 + s * 8, f.neckBottom + 20);
                cairo_close_path(cc);
            }}};
            Look l = look;
            l.lineWidth = 2;
            piece(cr, col, l);
        }
    }
    if (cut.neck == "lapel") {
        for (int s : {-1, 1}) {
            std::vector<Part> lap{{[&f, s](cairo_t* cc) {
                cairo_move_to(cc, 200 + s * 2, f.neckBottom + 46);
                cairo_line_to(cc, 200 + s * (f.neckHalf + 3), f.neckBottom - 8);
                cairo_line_to(cc, 200 + s * (f.neckHalf + 16), f.neckBottom - 2);
                cairo_line_to(cc, 200 + s * (f.neckHalf + 8), f.neckBottom + 22);
                cairo_line_to(cc, 200 + s * (f.neckHalf + 20), f.neckBottom + 28);
                cairo_close_path(cc);
            }}};
            Look l = look;
            l.lineWidth = 2;
            l.fill = look.fill.scaled(0.92);
            piece(cr, lap, l);
        }
    }
    if (cut.neck == "hood") {
        std::vector<Part> hood{{[&f](cairo_t* cc) {
            SymPath h({200, f.neckBottom + 18});
            h.curve({200 - 16, f.neckBottom + 14}, {200 - f.neckHalf - 6, f.neckBottom},
                    {200 - f.neckHalf - 8, f.neckBottom - 12})
                .curve({200 - f.neckHalf - 26, f.neckBottom - 14},
                       {200 - f.shoulderHalf + 2, f.neckBottom + 4},
                       {200 - f.shoulderHalf + 10, f.neckBottom + 18})
                .curve({200 - f.shoulderHalf + 20, f.neckBottom + 34}, {200 - 30, f.neckBottom + 34},
                       {200, f.neckBottom + 30});
            cairo_new_sub_path(cc);
            h.build(cc);
        }}};
        Look l = look;
        l.fill = look.fill.scaled(0.93);
        piece(cr, hood, l);
        setColour(cr, look.line, 0.8);
        for (int s : {-1, 1})
            strokeLine(cr, {{200.0 + s * 8, f.neckBottom + 30}, {200.0 + s * 10, f.neckBottom + 62}}, 2.2);
    }
    if (cut.neck == "ruffle" || kind == "blouse") {
        setColour(cr, look.fill.scaled(0.96));
        for (double x = 200 - 22; x <= 200 + 22; x += 11) {
            cairo_arc(cr, x, f.neckBottom + 2, 6.5, 0, 2 * M_PI);
            cairo_fill_preserve(cr);
            setColour(cr, look.line, 0.7);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            setColour(cr, look.fill.scaled(0.96));
        }
    }
    // Fronts, pockets and prints.
    if (cut.open) {
        fold(cr, look, {{200, neckDepth(f, cut.neck)}, {200, cut.hemY + 4}}, 2.4, 0.85);
        if (hasWord(c.w, "buttons"))
            buttonRow(cr, look, 200 + 8, neckDepth(f, cut.neck) + 12, cut.hemY - 10, 24);
    } else if (hasWord(c.w, "buttons")) {
        fold(cr, look, {{200, neckDepth(f, cut.neck) + 4}, {200, cut.hemY + 2}}, 1.6, 0.5);
        buttonRow(cr, look, 200, neckDepth(f, cut.neck) + 14, cut.hemY - 12, 22);
    }
    if (hasWord(c.w, "pocket") || hasWord(c.w, "pockets")) {
        const double py = kind == "hoodie" || (kind == "longtop") ? f.waistY + 16 : f.shoulderY + 40;
        const bool kangaroo = kind == "hoodie" || hasWord(c.w, "parka") || hasWord(c.w, "rain");
        std::vector<Pt> pts =
            kangaroo ? std::vector<Pt>{{172, py}, {228, py}, {240, py + 40}, {160, py + 40}, {172, py}}
                     : std::vector<Pt>{{214, py}, {236, py}, {236, py + 24}, {214, py + 24}, {214, py}};
        fold(cr, look, pts, 2.2, 0.75);
        if (hasWord(c.w, "pockets")) {
            std::vector<Pt> other;
            for (auto p : pts) other.push_back(mirror(p));
            fold(cr, look, other, 2.2, 0.75);
        }
    }
    if (hasWord(c.w, "bow")) {
        Look bl = look;
        bl.fill = pat.colour.mix(look.fill, 0.2);
        if (kind == "dress" || kind == "longtop")
            bow(cr, bl, 200, f.waistY + 2, 16);
        else
            bow(cr, bl, 200, f.neckBottom + 14, 12);
    }
    const double printY = f.shoulderY + 46;
    if (hasWord(c.w, "heart") || hasWord(c.w, "star") || hasWord(c.w, "bolt")) {
        Look pl = look;
        pl.fill = pat.colour;
        pl.lineWidth = 2;
        std::vector<Part> print{{[&](cairo_t* cc) {
            if (hasWord(c.w, "heart"))
                heartPath(cc, 200, printY, 18);
            else if (hasWord(c.w, "star"))
                starPath(cc, 200, printY, 27, 12, 5);
            else
                polyline(cc, {{206, printY - 24},
                              {186, printY + 2},
                              {200, printY + 2},
                              {192, printY + 26},
                              {214, printY - 4},
                              {200, printY - 4},
                              {206, printY - 24}});
        }}};
        piece(cr, print, pl);
    }
    if (kind == "jacket" && hasWord(c.w, "varsity")) {
        setColour(cr, look.line, 0.7);
        cairo_set_line_width(cr, 3);
        for (int s : {-1, 1}) {
            const Pt w = s < 0 ? lerp(f.armE, f.armW, 0.8) : mirror(lerp(f.armE, f.armW, 0.8));
            strokeLine(cr, {{w.x - 14, w.y}, {w.x + 14, w.y}}, 4);
        }
    }
}

// ---- Bottoms ----------------------------------------------------------------------------

struct LegCut {
    double hemY = 584;
    double kneeHalf = 19, hemHalf = 17, ease = 4;
};

SymPath skirtOutline(const Figure& f, double hemY, double hemHalf, bool scallop) {
    SymPath p({200, f.waistY - 4});
    p.line({200 - f.waistHalf - 3, f.waistY - 4})
        .curve({200 - f.waistHalf - 5, f.waistY + 18}, {200 - f.hipHalf - 5, f.hipY - 26},
               {200 - f.hipHalf - 5, std::min(f.hipY, hemY - 10)})
        .curve({200 - f.hipHalf - 6, f.hipY + 20}, {200 - hemHalf + 4, hemY - 20}, {200 - hemHalf, hemY});
    if (scallop) {
        const int n = 5;
        double x = 200 - hemHalf;
        const double step = hemHalf / n;
        for (int i = 0; i < n; ++i) {
            p.curve({x + step * 0.2, hemY + 10}, {x + step * 0.8, hemY + 10}, {x + step, hemY});
            x += step;
        }
    } else {
        p.curve({200 - hemHalf * 0.6, hemY + 6}, {200 - hemHalf * 0.3, hemY + 8}, {200, hemY + 8});
    }
    return p;
}

std::vector<Part> trouserParts(const Figure& f, const LegCut& cut) {
    std::vector<Part> parts;
    parts.push_back({[&f](cairo_t* cc) {
        SymPath p({200, f.waistY - 4});
        p.line({200 - f.waistHalf - 3, f.waistY - 4})
            .curve({200 - f.waistHalf - 5, f.waistY + 18}, {200 - f.hipHalf - 5, f.hipY - 26},
                   {200 - f.hipHalf - 5, f.hipY})
            .curve({200 - f.hipHalf - 5, f.hipY + 12}, {200 - 10, f.crotchY + 8}, {200, f.crotchY + 8});
        p.build(cc);
    }});
    for (int s : {-1, 1}) {
        parts.push_back({[&f, cut, s](cairo_t* cc) {
            auto X = [s](double x) { return s < 0 ? x : 400 - x; };
            const double kx = f.knee.x, hx = f.legX(cut.hemY);
            const double kneeY = std::min(f.knee.y, cut.hemY - 10);
            cairo_move_to(cc, X(200 - f.hipHalf - 5), f.hipY);
            cairo_curve_to(cc, X(200 - f.hipHalf - 4), f.hipY + 30, X(kx - cut.kneeHalf - 2), kneeY - 30,
                           X(kx - cut.kneeHalf), kneeY);
            cairo_line_to(cc, X(hx - cut.hemHalf), cut.hemY);
            cairo_line_to(cc, X(hx + cut.hemHalf), cut.hemY + 3);
            cairo_line_to(cc, X(kx + cut.kneeHalf), kneeY);
            cairo_curve_to(cc, X(kx + cut.kneeHalf + 1), kneeY - 40, X(199), f.crotchY + 20, X(199),
                           f.crotchY);
            cairo_close_path(cc);
        }});
    }
    return parts;
}

LegCut legCutFromWords(const ItemContext& c) {
    const Figure& f = c.fig;
    LegCut cut;
    const std::string style = c.w.size() > 1 ? c.w[1] : "straight";
    const bool shorts = !c.w.empty() && c.w[0] == "shorts";
    if (shorts) {
        cut.hemY = style == "long" ? 478 : 444;
        cut.kneeHalf = 23;
        cut.hemHalf = style == "long" ? 21 : 24;
        return cut;
    }
    const double ankleHalf = f.legHalf(584);
    const double kneeHalf = f.legHalf(f.knee.y);
    if (style == "skinny" || style == "legging") {
        cut.kneeHalf = kneeHalf + 3;
        cut.hemHalf = ankleHalf + 4;
    }
    if (style == "slim") {
        cut.kneeHalf = kneeHalf + 5;
        cut.hemHalf = ankleHalf + 7;
    }
    if (style == "straight" || style == "chino" || style == "cargo") {
        cut.kneeHalf = kneeHalf + 7;
        cut.hemHalf = kneeHalf + 5;
    }
    if (style == "flare") {
        cut.kneeHalf = kneeHalf + 4;
        cut.hemHalf = kneeHalf + 16;
    }
    if (style == "wide") {
        cut.kneeHalf = kneeHalf + 14;
        cut.hemHalf = kneeHalf + 20;
    }
    if (style == "jogger") {
        cut.kneeHalf = kneeHalf + 8;
        cut.hemHalf = ankleHalf + 6;
    }
    if (style == "capri") {
        cut.hemY = 530;
        cut.kneeHalf = kneeHalf + 5;
        cut.hemHalf = kneeHalf + 3;
    }
    if (style == "legging") cut.hemY = 580;
    cut.hemY = std::max(cut.hemY, 0.0);
    return cut;
}

}  // namespace

void drawTop(cairo_t* cr, const ItemContext& c) {
    if (c.child) return;
    Look look = lookFor(c, {0.9, 0.6, 0.6});
    const TopCut cut = cutFromWords(c);
    const Pattern pat = findPattern(c, look);
    drawTopShape(cr, c, cut, look, pat);
}

void drawBottom(cairo_t* cr, const ItemContext& c) {
    if (c.child) return;
    const Figure& f = c.fig;
    Look look = lookFor(c, {0.5, 0.6, 0.8});
    const Pattern pat = findPattern(c, look);
    const std::string kind = c.w.empty() ? "pants" : c.w[0];
    const std::string style = c.w.size() > 1 ? c.w[1] : "";
    double bandY = f.waistY - 4;
    if (kind == "skirt") {
        double hemY = 430, hemHalf = f.hipHalf + 14;
        if (style == "knee") hemY = 486;
        if (style == "midi") hemY = 528;
        if (style == "long") hemY = 586;
        const std::string cutWord = c.w.size() > 2 ? c.w[2] : "aline";
        if (cutWord == "pencil") hemHalf = f.hipHalf - 2;
        if (style == "midi" || style == "long" || cutWord == "flare") hemHalf = f.hipHalf + 34;
        if (cutWord == "tutu") hemHalf = f.hipHalf + 42;
        if (cutWord == "tier") hemHalf = f.hipHalf + 30;
        const bool scallop = cutWord == "tutu";
        const SymPath outline = skirtOutline(f, hemY, hemHalf, scallop);
        piece(cr, {{[outline](cairo_t* cc) { outline.build(cc); }}}, look, [&](cairo_t* cc) {
            paintPattern(cc, pat, 100, bandY, 300, hemY + 10);
            if (cutWord == "tutu") {
                setColour(cc, {1, 1, 1}, 0.35);
                for (double x = 120; x < 290; x += 14) {
                    cairo_move_to(cc, x, bandY + 30);
                    cairo_line_to(cc, x + (x - 200) * 0.35, hemY);
                    cairo_set_line_width(cc, 3);
                    cairo_stroke(cc);
                }
            }
        });
        if (cutWord == "pleat")
            for (double x = -36; x <= 36; x += 18)
                fold(cr, look, {{200 + x * 0.8, bandY + 14}, {200 + x * 1.35, hemY + 4}}, 1.8, 0.55);
        if (cutWord == "tier")
            for (double t : {0.36, 0.68}) {
                const double y = bandY + (hemY - bandY) * t;
                fold(cr, look,
                     {{200 - f.hipHalf - 6 - t * 20, y}, {200, y + 6}, {200 + f.hipHalf + 6 + t * 20, y}},
                     2.2, 0.6);
            }
        if (cutWord == "pencil") fold(cr, look, {{214, hemY - 30}, {214, hemY + 4}}, 2, 0.7);
        if (cutWord == "flare" || cutWord == "aline")
            for (int s : {-1, 1})
                fold(cr, look, {{200.0 + s * 18, f.hipY + 4}, {200.0 + s * 30, hemY}}, 1.8, 0.3);
        if (hasWord(c.w, "buttons")) buttonRow(cr, look, 200, bandY + 22, hemY - 16, 22);
    } else {
        const LegCut cut = legCutFromWords(c);
        auto parts = trouserParts(f, cut);
        piece(cr, parts, look, [&](cairo_t* cc) {
            paintPattern(cc, pat, 100, bandY, 300, cut.hemY + 10);
            if (hasWord(c.w, "denim") || hasWord(c.w, "ripped")) {
                setColour(cc, look.line, 0.24);
                stripes(cc, 100, bandY, 300, cut.hemY, 5, 1.4, true);
            }
        });
        // fly and pockets
        fold(cr, look, {{200, bandY + 14}, {200, f.crotchY - 4}}, 1.8, 0.55);
        for (int s : {-1, 1})
            fold(cr, look,
                 {{200.0 + s * (f.waistHalf - 4), bandY + 10}, {200.0 + s * (f.waistHalf + 4), bandY + 32}},
                 1.8, 0.5);
        if (hasWord(c.w, "patches"))
            for (int s : {-1, 1}) {
                // Rounded knee patches with a running stitch.
                const double kx = s < 0 ? f.knee.x : 400 - f.knee.x;
                Look patch = look;
                patch.fill = look.fill.scaled(0.86);
                patch.lineWidth = 2;
                piece(cr, {{[kx, &f](cairo_t* cc) { roundRectPath(cc, kx - 13, f.knee.y - 14, 26, 26, 7); }}},
                      patch);
                setColour(cr, look.line, 0.6);
                cairo_set_dash(cr, std::vector<double>{3, 3}.data(), 2, 0);
                roundRectPath(cr, kx - 10, f.knee.y - 11, 20, 20, 5);
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
                cairo_set_dash(cr, nullptr, 0, 0);
            }
        if (hasWord(c.w, "pockets") || (kind == "pants" && style == "cargo"))
            for (int s : {-1, 1}) {
                const double x = 200 + s * (200 - f.knee.x + cut.kneeHalf * 0.6);
                Look pocket = look;
                pocket.fill = look.fill.scaled(0.86);
                pocket.lineWidth = 2;
                piece(cr, {{[x](cairo_t* cc) { roundRectPath(cc, x - 13, 444, 26, 30, 4); }}}, pocket);
                fold(cr, look, {{x - 13, 454}, {x + 13, 454}}, 2, 0.8);
                setColour(cr, look.line);
                cairo_arc(cr, x, 450, 2.4, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        if (hasWord(c.w, "cuffs") || style == "jogger")
            for (int s : {-1, 1}) {
                const double hx = s < 0 ? f.legX(cut.hemY) : 400 - f.legX(cut.hemY);
                Look cuff = look;
                cuff.fill = look.fill.scaled(0.84);
                cuff.lineWidth = 2.2;
                piece(cr, {{[hx, &cut](cairo_t* cc) {
                          roundRectPath(cc, hx - cut.hemHalf - 1, cut.hemY - 13, cut.hemHalf * 2 + 2, 14, 3);
                      }}},
                      cuff);
            }
        if (hasWord(c.w, "ripped"))
            for (int s : {-1, 1}) {
                const double kx = s < 0 ? f.knee.x : 400 - f.knee.x;
                // Real holes at the knees, the leg showing through, with frayed threads across.
                cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
                ellipsePath(cr, kx, f.knee.y, 11, 8);
                cairo_fill(cr);
                cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
                setColour(cr, look.line, 0.8);
                ellipsePath(cr, kx, f.knee.y, 11, 8);
                cairo_set_line_width(cr, 1.6);
                cairo_stroke(cr);
                setColour(cr, look.fill);
                for (int k = -1; k <= 1; ++k)
                    strokeLine(cr, {{kx - 10, f.knee.y + k * 4}, {kx + 10, f.knee.y + k * 4}}, 1.6);
            }
        if (style == "wide" || style == "flare")
            for (int s : {-1, 1}) {
                const double kx = s < 0 ? f.knee.x : 400 - f.knee.x;
                fold(cr, look, {{kx, f.knee.y - 20}, {kx + s * 4, cut.hemY}}, 1.6, 0.35);
            }
        if (hasWord(c.w, "pleat"))
            for (int s : {-1, 1}) {
                fold(cr, look, {{200.0 + s * 20, bandY + 14}, {200.0 + s * 24, f.hipY + 30}}, 1.6, 0.6);
                const double kx = s < 0 ? f.knee.x : 400 - f.knee.x;
                fold(cr, look, {{kx - s * 6, f.hipY + 20}, {kx - s * 8, cut.hemY - 2}}, 2, 0.8);
            }
    }
    // waistband
    Look band = look;
    band.fill = look.fill.scaled(0.94);
    band.lineWidth = 2.2;
    piece(cr, {{[&f, bandY](cairo_t* cc) {
              roundRectPath(cc, 200 - f.waistHalf - 3, bandY - 2, (f.waistHalf + 3) * 2, 10, 3);
          }}},
          band);
}

void drawFull(cairo_t* cr, const ItemContext& c) {
    if (c.child) return;
    const Figure& f = c.fig;
    // full-<style>-<colour>: a top and a lower half in one piece.
    const std::string style = c.w.size() > 1 ? c.w[1] : "gown";
    Look look = lookFor(c, {0.9, 0.6, 0.7});
    Rgb accent = look.fill.mix({1, 1, 1}, 0.65);
    if (style == "school" || style == "sailor") accent = hex(0x34457a);
    if (style == "witch" || style == "party" || style == "velvet") accent = hex(0xf5d76e);
    ItemContext top = c;
    TopCut cut;
    cut.ease = 5;
    Pattern pat;
    pat.colour = accent;
    bool trousers = false;
    double hem = 586, hemFlare = 60;
    if (style == "gown") {
        cut.neck = "bardot";
        cut.sleeve = "none";
        hemFlare = 80;
    }
    if (style == "jumpsuit") {
        cut.neck = "vneck";
        cut.sleeve = "none";
        trousers = true;
    }
    if (style == "overalls") {
        cut.neck = "straps";
        cut.sleeve = "none";
        trousers = true;
    }
    if (style == "sailor") {
        cut.neck = "collar";
        cut.sleeve = "short";
        hem = 470;
        hemFlare = 36;
    }
    if (style == "pajamas") {
        cut.neck = "collar";
        cut.sleeve = "long";
        trousers = true;
        pat.kind = "stars";
    }
    if (style == "maxi") {
        cut.neck = "straps";
        cut.sleeve = "none";
        pat.kind = "flowers";
        hemFlare = 50;
    }
    if (style == "school") {
        cut.neck = "collar";
        cut.sleeve = "long";
        hem = 480;
        hemFlare = 30;
    }
    if (style == "ballerina") {
        cut.neck = "straps";
        cut.sleeve = "none";
        hem = 440;
        hemFlare = 70;
    }
    if (style == "raincoat") {
        cut.neck = "hood";
        cut.sleeve = "long";
        hem = 520;
        hemFlare = 24;
        cut.open = true;
    }
    if (style == "kimono") {
        cut.neck = "vneck";
        cut.sleeve = "bell";
        hemFlare = 14;
        pat.kind = "flowers";
    }
    if (style == "sundress") {
        cut.neck = "square";
        cut.sleeve = "none";
        hem = 500;
        hemFlare = 44;
        pat.kind = "dots";
    }
    if (style == "witch") {
        cut.neck = "vneck";
        cut.sleeve = "bell";
        hemFlare = 70;
        pat.kind = "stars";
    }
    if (style == "tracksuit") {
        cut.neck = "collar";
        cut.sleeve = "long";
        trousers = true;
        cut.open = true;
    }
    if (style == "mermaid") {
        cut.neck = "straps";
        cut.sleeve = "none";
        hemFlare = 40;
    }
    if (style == "princess") {
        cut.neck = "square";
        cut.sleeve = "puff";
        hemFlare = 96;
    }
    if (style == "bride") {
        cut.neck = "bardot";
        cut.sleeve = "none";
        hemFlare = 100;
        pat.kind = "lace";
    }
    if (style == "fairy") {
        cut.neck = "straps";
        cut.sleeve = "none";
        hem = 470;
        hemFlare = 60;
    }
    if (style == "party") {
        cut.neck = "halter";
        cut.sleeve = "none";
        hem = 470;
        hemFlare = 30;
        pat.kind = "stars";
    }
    if (style == "snowcoat") {
        cut.neck = "turtle";
        cut.sleeve = "long";
        hem = 540;
        hemFlare = 30;
        cut.open = true;
    }
    if (style == "cowgirl") {
        cut.neck = "collar";
        cut.sleeve = "long";
        hem = 490;
        hemFlare = 40;
        pat.kind = "check";
    }
    if (style == "disco") {
        cut.neck = "halter";
        cut.sleeve = "none";
        trousers = true;
        pat.kind = "dots";
    }
    if (style == "boho") {
        cut.neck = "scoop";
        cut.sleeve = "bell";
        hem = 560;
        hemFlare = 56;
        pat.kind = "flowers";
    }
    if (style == "velvet") {
        cut.neck = "vneck";
        cut.sleeve = "long";
        hemFlare = 44;
    }
    if (style == "candy") {
        cut.neck = "scoop";
        cut.sleeve = "puff";
        hem = 480;
        hemFlare = 60;
        pat.kind = "stripes";
    }

    if (trousers) {
        LegCut lc;
        lc.kneeHalf = f.legHalf(f.knee.y) + 8;
        lc.hemHalf = style == "disco" ? 28 : f.legHalf(f.knee.y) + 6;
        auto parts = trouserParts(f, lc);
        piece(cr, parts, look, [&](cairo_t* cc) { paintPattern(cc, pat, 80, f.waistY - 20, 320, 600); });
        if (style == "tracksuit")
            for (int s : {-1, 1}) {
                setColour(cr, {1, 1, 1}, 0.85);
                const double x =
                    s < 0 ? f.knee.x - f.legHalf(f.knee.y) - 4 : 400 - f.knee.x + f.legHalf(f.knee.y) + 4;
                strokeLine(cr, {{200.0 + s * (f.hipHalf + 2), f.hipY}, {x, 584}}, 3);
            }
        cut.hemY = style == "overalls" ? f.hipY : f.hipY + 6;
    } else {
        cut.hemY = hem;
        cut.hemFlare = hemFlare;
    }
    if (style == "overalls") {
        // the bib: a square panel on the chest with straps
        Look l = look;
        piece(cr, {{[&f](cairo_t* cc) {
                  roundRectPath(cc, 170, f.shoulderY + 26, 60, f.waistY - f.shoulderY, 6);
              }}},
              l, [&](cairo_t* cc) {
                  fold(cc, l,
                       {{184, f.shoulderY + 46},
                        {216, f.shoulderY + 46},
                        {216, f.shoulderY + 70},
                        {184, f.shoulderY + 70},
                        {184, f.shoulderY + 46}},
                       2, 0.7);
              });
        for (int s : {-1, 1}) {
            setColour(cr, look.line);
            strokeLine(cr, {{200.0 + s * 26, f.shoulderY + 30}, {200.0 + s * 30, f.neckBottom}}, 10);
            setColour(cr, look.fill);
            strokeLine(cr, {{200.0 + s * 26, f.shoulderY + 30}, {200.0 + s * 30, f.neckBottom}}, 5);
            buttonRow(cr, look, 200 + s * 26, f.shoulderY + 32, f.shoulderY + 32, 10);
        }
        return;
    }
    drawTopShape(cr, top, cut, look, pat);
    if (style == "mermaid") {
        // the fin at the hem and scales
        setColour(cr, accent, 0.6);
        for (double y = f.hipY; y < 560; y += 16)
            for (double x = 150; x < 260; x += 16) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + (int(y / 16) % 2) * 8, y, 6, 0, M_PI);
            }
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    if (style == "witch" || style == "princess" || style == "velvet" || style == "gown") {
        Look belt = coloured(accent);
        belt.lineWidth = 2;
        piece(cr, {{[&f](cairo_t* cc) {
                  roundRectPath(cc, 200 - f.waistHalf - 5, f.waistY - 6, (f.waistHalf + 5) * 2, 10, 4);
              }}},
              belt);
    }
    if (style == "sailor") {
        Look tie = coloured(hex(0xe8474f));
        bow(cr, tie, 200, f.neckBottom + 24, 12);
    }
    if (style == "fairy" || style == "ballerina") {
        setColour(cr, {1, 1, 1}, 0.5);
        dots(cr, 140, f.waistY + 20, 260, cut.hemY - 6, 22, 2.2);
    }
}

// ---- Shoes ------------------------------------------------------------------------------

void drawShoes(cairo_t* cr, const ItemContext& c) {
    if (c.child) return;
    const Figure& f = c.fig;
    const std::string kind = c.w.empty() ? "sneaker" : c.w[0];
    const std::string style = c.w.size() > 1 ? c.w[1] : "";
    Look look = lookFor(c, {0.8, 0.7, 0.5});
    const Pattern pat = findPattern(c, look);
    const Rgb soleColour = c.item.colourable ? Rgb{1, 1, 1} : look.fill.mix({1, 1, 1}, 0.7);
    for (int s : {-1, 1}) {
        auto X = [s](double x) { return s < 0 ? x : 400 - x; };
        const double fx = X(f.foot.x), fy = f.foot.y, ax = X(f.ankle.x);
        const double shin = f.shinW * 0.86 / 2 + 5;
        if (kind == "barefoot") {
            if (style == "anklet") {
                for (double t = -1; t <= 1.01; t += 0.25) {
                    setColour(cr, look.fill.scaled(0.8));
                    cairo_arc(cr, ax + t * shin * 0.9, f.ankle.y - 2 + std::abs(t) * -3 + 4, 3.2, 0,
                              2 * M_PI);
                    cairo_fill(cr);
                    setColour(cr, look.fill);
                    cairo_arc(cr, ax + t * shin * 0.9 - 0.8, f.ankle.y - 2 + std::abs(t) * -3 + 3.2, 2.2, 0,
                              2 * M_PI);
                    cairo_fill(cr);
                }
                setColour(cr, hex(0xf06292));
                cairo_arc(cr, ax, f.ankle.y + 6, 3.5, 0, 2 * M_PI);
                cairo_fill(cr);
            } else if (style == "toering") {
                setColour(cr, look.fill.scaled(0.6));
                cairo_set_line_width(cr, 2.5);
                cairo_arc(cr, fx + s * -5, fy + 8, 4, 0, 2 * M_PI);
                cairo_stroke(cr);
                setColour(cr, hex(0x8fcff5));
                cairo_arc(cr, fx + s * -5, fy + 4, 2.5, 0, 2 * M_PI);
                cairo_fill(cr);
            } else {
                setColour(cr, look.fill, 0.85);
                cairo_set_line_width(cr, 1.6);
                for (int k = 0; k < 3; ++k) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, fx, fy - 2 + k * 4, 4 + k * 2.5, M_PI * 0.1, M_PI * 0.9);
                }
                cairo_stroke(cr);
                cairo_arc(cr, fx, fy - 6, 2, 0, 2 * M_PI);
                cairo_fill(cr);
            }
            continue;
        }
        double shaftTop = f.ankle.y + 2;
        if (kind == "boot") {
            shaftTop = style == "knee"     ? f.knee.y + 6
                       : style == "mid"    ? 528
                       : style == "rain"   ? 512
                       : style == "cowboy" ? 522
                       : style == "work"   ? 544
                                           : 554;
        }
        if (kind == "sneaker" && (style == "high" || style == "chunky"))
            shaftTop = style == "high" ? 560 : 578;
        const bool low = kind == "flat" || kind == "heel" || kind == "mary" || kind == "sandal" ||
                         kind == "wedge" || kind == "loafer" || kind == "oxford";
        std::vector<Part> parts;
        const double widen = style == "rain" ? 6 : style == "fur" ? 5 : 0;
        if (shaftTop < f.ankle.y)
            parts.push_back({[=](cairo_t* cc) {
                const double top = shaftTop, kx = X(f.legX(top));
                const double th = f.legHalf(top) + 4 + widen;
                cairo_move_to(cc, kx - th, top);
                cairo_line_to(cc, kx + th, top);
                cairo_line_to(cc, ax + shin + widen * 0.6, f.ankle.y + 4);
                cairo_line_to(cc, ax - shin - widen * 0.6, f.ankle.y + 4);
                cairo_close_path(cc);
            }});
        const double toeRx = kind == "sneaker" || kind == "boot" ? 19 : kind == "slipper" ? 22 : 16.5;
        const double toeRy = kind == "sneaker" || kind == "boot" ? 14 : kind == "slipper" ? 16 : 12.5;
        if (kind != "sandal")
            parts.push_back({[=](cairo_t* cc) {
                if (kind == "heel" || (kind == "flat" && style == "pointed")) {
                    cairo_move_to(cc, fx - 14, fy - 6);
                    cairo_curve_to(cc, fx - 16, fy + 8, fx - 6, fy + 20, fx - 1 * s, fy + 22);
                    cairo_curve_to(cc, fx + 6, fy + 20, fx + 16, fy + 8, fx + 14, fy - 6);
                    cairo_close_path(cc);
                } else if (low) {
                    cairo_move_to(cc, fx - toeRx, fy - 2);
                    cairo_curve_to(cc, fx - toeRx, fy + 12, fx - 8, fy + toeRy + 2, fx, fy + toeRy + 2);
                    cairo_curve_to(cc, fx + 8, fy + toeRy + 2, fx + toeRx, fy + 12, fx + toeRx, fy - 2);
                    cairo_curve_to(cc, fx + 8, fy + 2, fx - 8, fy + 2, fx - toeRx, fy - 2);
                    cairo_close_path(cc);
                } else {
                    ellipsePath(cc, fx, fy + 1, toeRx, toeRy);
                    cairo_rectangle(cc, ax - shin - widen * 0.6, f.ankle.y - 2, (shin + widen * 0.6) * 2,
                                    fy - f.ankle.y + 2);
                }
            }});
        piece(cr, parts, look, [&](cairo_t* cc) {
            // a shoe is small: its dots are too, so several show
            if (pat.kind == "dots") {
                setColour(cc, pat.colour, 0.95);
                dots(cc, fx - 40, shaftTop - 10, fx + 40, fy + 30, 10, 3);
            } else {
                paintPattern(cc, pat, fx - 40, shaftTop - 10, fx + 40, fy + 30);
            }
        });
        // soles
        const double soleH = kind == "heel" && style == "platform"   ? 9
                             : kind == "wedge"                       ? 8
                             : kind == "sneaker" || style == "work"  ? 6
                             : kind == "mary" && style == "platform" ? 9
                                                                     : 4;
        if (kind != "sandal" && kind != "slipper") {
            Look sole = coloured(soleColour);
            sole.line = look.line;
            sole.lineWidth = 2;
            piece(cr, {{[=](cairo_t* cc) {
                      roundRectPath(cc, fx - toeRx - 1, fy + toeRy - 3, (toeRx + 1) * 2, soleH + 2,
                                    soleH / 2 + 1);
                  }}},
                  sole);
        }
        if (kind == "heel" || kind == "wedge") {
            setColour(cr, look.line);
            cairo_rectangle(cr, fx + s * 12 - 3, fy + 4, 6, 18);
            cairo_fill(cr);
        }
        // details
        // The cut is the second word and details may follow it ("boot-ankle-laces").
        if (hasWord(c.w, "laces") || kind == "oxford" || (kind == "sneaker" && style != "slip")) {
            // Laced boots are laced all the way up the shaft.
            setColour(cr, c.item.colourable ? Rgb{0.38, 0.38, 0.42} : look.line, 0.95);
            const bool shaft = shaftTop < f.ankle.y;
            const int rows = shaft ? std::max(3, static_cast<int>((f.ankle.y - shaftTop) / 9)) : 3;
            for (int k = 0; k < rows; ++k) {
                const double y = (shaft ? shaftTop + 10 : fy - 8) + k * (shaft ? 9 : 7);
                strokeLine(cr, {{ax - 7, y}, {ax + 7, y + 3}}, 2.6);
                strokeLine(cr, {{ax + 7, y}, {ax - 7, y + 3}}, 2.6);
            }
        }
        if (kind == "sneaker" && hasWord(c.w, "stars")) {
            // a big star on the outer side, like a maker's badge
            Look badge = look;
            badge.fill = look.fill.scaled(0.7);
            badge.lineWidth = 1.6;
            piece(
                cr,
                {{[=](cairo_t* cc) { starPath(cc, ax + s * 4, std::min(shaftTop + 16, fy - 6), 9, 4, 5); }}},
                badge);
        }
        if (kind == "sneaker" && style == "stripes") {
            setColour(cr, look.line, 0.7);
            strokeLine(cr, {{fx - 12, fy}, {fx + 10, fy + 6}}, 3);
        }
        if (kind == "mary" || style == "strap") {
            setColour(cr, look.line);
            strokeLine(cr, {{fx - 15, fy - 4}, {fx + 15, fy - 6}}, 5);
            setColour(cr, look.fill);
            strokeLine(cr, {{fx - 14, fy - 4}, {fx + 14, fy - 6}}, 2.5);
            setColour(cr, look.line);
            cairo_arc(cr, fx + s * 10, fy - 5, 2.5, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        if (kind == "sandal") {
            setColour(cr, look.line);
            const int n = style == "gladiator" ? 5 : style == "strappy" ? 3 : 1;
            for (int k = 0; k < n; ++k) {
                const double y = f.ankle.y - k * 16 + (style == "flip" ? 14 : 6);
                const double half = f.legHalf(y) + 3;
                strokeLine(cr, {{ax - half, y}, {ax + half, y + 1}}, 6);
            }
            if (style == "flip")
                strokeLine(cr, {{fx - 12, fy - 4}, {fx, fy + 4}, {fx + 12, fy - 4}}, 5);
            else
                strokeLine(cr, {{fx - 13, fy + 2}, {fx + 13, fy + 2}}, 6);
            setColour(cr, look.fill);
            for (int k = 0; k < n; ++k) {
                const double y = f.ankle.y - k * 16 + (style == "flip" ? 14 : 6);
                const double half = f.legHalf(y) + 2;
                strokeLine(cr, {{ax - half, y}, {ax + half, y + 1}}, 3);
            }
            if (style == "flip")
                strokeLine(cr, {{fx - 12, fy - 4}, {fx, fy + 4}, {fx + 12, fy - 4}}, 2.5);
            else
                strokeLine(cr, {{fx - 13, fy + 2}, {fx + 13, fy + 2}}, 3);
            Look sole = coloured(soleColour);
            sole.line = look.line;
            sole.lineWidth = 2;
            piece(cr, {{[=](cairo_t* cc) { roundRectPath(cc, fx - 17, fy + 10, 34, 6, 3); }}}, sole);
        }
        if (hasWord(c.w, "bow")) {
            Look bl = look;
            bl.fill = look.fill.scaled(0.85);
            bow(cr, bl, fx, fy - 3, 7);
        }
        if (style == "fur") {
            setColour(cr, {1, 1, 1});
            for (double x = -shin - 4; x <= shin + 4; x += 6) {
                cairo_arc(cr, ax + x, shaftTop + 2, 5, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        }
        if (style == "cowboy")
            fold(cr, look,
                 {{ax - shin - 2, shaftTop + 10}, {ax, shaftTop + 18}, {ax + shin + 2, shaftTop + 10}}, 2,
                 0.7);
        if (hasWord(c.w, "heart")) {
            Look hl = coloured(hex(0xf06292));
            hl.lineWidth = 1.5;
            piece(cr, {{[=](cairo_t* cc) { heartPath(cc, ax, shaftTop + 14, 6); }}}, hl);
        }
        if (hasWord(c.w, "buttons"))
            buttonRow(cr, look, ax + s * (shin - 4), shaftTop + 12, f.ankle.y - 6, 16);
        if (kind == "loafer") {
            // The strap across the vamp, with its slot.
            setColour(cr, look.line);
            strokeLine(cr, {{fx - 12, fy - 3}, {fx + 12, fy - 3}}, 5.5);
            setColour(cr, look.fill.scaled(0.9));
            strokeLine(cr, {{fx - 11, fy - 3}, {fx + 11, fy - 3}}, 3);
            setColour(cr, look.line);
            strokeLine(cr, {{fx - 3, fy - 3}, {fx + 3, fy - 3}}, 1.8);
        }
        if (kind == "oxford") fold(cr, look, {{fx - 14, fy + 6}, {fx, fy + 2}, {fx + 14, fy + 6}}, 1.8, 0.8);
        if (style == "work") {
            Look cap = look;
            cap.fill = look.fill.scaled(0.88);
            cap.lineWidth = 2;
            piece(cr, {{[=](cairo_t* cc) { ellipsePath(cc, fx, fy + 7, toeRx - 3, toeRy - 6); }}}, cap);
        }
        if (style == "tassel") {
            setColour(cr, look.line);
            strokeLine(cr, {{fx - 5, fy - 6}, {fx - 7, fy + 6}}, 3);
            strokeLine(cr, {{fx + 5, fy - 6}, {fx + 7, fy + 6}}, 3);
            cairo_arc(cr, fx - 7, fy + 7, 3.5, 0, 2 * M_PI);
            cairo_arc(cr, fx + 7, fy + 7, 3.5, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        if (style == "bunny") {
            for (int e : {-1, 1}) {
                Look el = look;
                el.lineWidth = 2;
                piece(cr, {{[=](cairo_t* cc) { ellipsePath(cc, fx + e * 7, fy - 14, 4.5, 10); }}}, el);
            }
            setColour(cr, {0.2, 0.2, 0.2});
            cairo_arc(cr, fx - 5, fy + 2, 1.8, 0, 2 * M_PI);
            cairo_arc(cr, fx + 5, fy + 2, 1.8, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        if (style == "rain" || style == "knee" || style == "mid")
            fold(cr, look,
                 {{X(f.legX(shaftTop)) - f.legHalf(shaftTop) - 4 - widen, shaftTop + 8},
                  {X(f.legX(shaftTop)) + f.legHalf(shaftTop) + 4 + widen, shaftTop + 8}},
                 2, 0.55);
    }
}

// ---- Gloves -----------------------------------------------------------------------------

void drawGloves(cairo_t* cr, const ItemContext& c) {
    if (c.child) return;
    const Figure& f = c.fig;
    const std::string style = c.w.size() > 1 ? c.w[1] : "short";
    Look look = lookFor(c, {0.9, 0.9, 0.9});
    for (bool right : {false, true}) {
        const Pt h = right ? mirror(f.hand) : f.hand;
        auto arm = [&f, right](double a, double b) {
            return [&f, right, a, b](cairo_t* cc) { armPath(cc, f, right, a, b); };
        };
        std::vector<Part> parts;
        if (style == "bangles") {
            for (int k = 0; k < 3; ++k) {
                const Pt w = lerp(f.armE, f.armW, 0.8 - k * 0.09);
                const Pt p = right ? mirror(w) : w;
                setColour(cr, look.line);
                strokeLine(cr, {{p.x - f.foreW / 2 - 3, p.y - 1}, {p.x + f.foreW / 2 + 3, p.y + 1}}, 6);
                setColour(cr, look.fill.mix({1, 1, 1}, 0.3));
                strokeLine(cr, {{p.x - f.foreW / 2 - 2, p.y - 1}, {p.x + f.foreW / 2 + 2, p.y + 1}}, 3);
            }
            continue;
        }
        const double start = style == "opera" ? 0.4 : style == "lace" ? 0.62 : 0.8;
        // The sleeve of the glove runs past the wrist into the hand, so no skin shows between.
        parts.push_back({arm(start, 1.0), f.foreW + 4});
        const Pt w = right ? mirror(f.armW) : f.armW;
        parts.push_back({[w, h](cairo_t* cc) { polyline(cc, {w, {h.x, h.y - 4}}); }, f.foreW + 2});
        // Thumb on the side facing the body.
        const double in = right ? -1 : 1;
        const bool roomy = style == "mitten" || style == "paw" || style == "winter";
        const double R = f.handR * (roomy ? 1.15 : 1.0);
        parts.push_back({[h, R, style](cairo_t* cc) {
            if (style == "fingerless") {
                roundRectPath(cc, h.x - R * 0.95, h.y - R * 1.1, R * 1.9, R * 1.35, R * 0.4);
                return;
            }
            // palm and fingers as one rounded mitt, a little longer than the bare hand
            cairo_move_to(cc, h.x - R * 0.92, h.y - R * 0.9);
            cairo_line_to(cc, h.x - R * 0.95, h.y + R * 0.55);
            cairo_curve_to(cc, h.x - R * 0.95, h.y + R * 1.45, h.x + R * 0.95, h.y + R * 1.45, h.x + R * 0.95,
                           h.y + R * 0.55);
            cairo_line_to(cc, h.x + R * 0.92, h.y - R * 0.9);
            cairo_close_path(cc);
        }});
        parts.push_back({[h, R, in](cairo_t* cc) {
            ellipsePath(cc, h.x + in * R * 0.95, h.y - R * 0.05, R * 0.38, R * 0.62);
        }});
        piece(cr, parts, look, [&](cairo_t* cc) {
            if (style == "lace") {
                setColour(cc, {1, 1, 1}, 0.6);
                dots(cc, h.x - 30, h.y - 90, h.x + 30, h.y + 20, 7, 1.6);
            }
        });
        const Pt cuff = right ? mirror(lerp(f.armE, f.armW, start + 0.02 > 1 ? 1 : (start - 0.5) * 2 + 0.04))
                              : lerp(f.armE, f.armW, (start - 0.5) * 2 + 0.04);
        if (style == "winter" || style == "ruffle" || style == "mitten") {
            setColour(cr, style == "winter" ? Rgb{1, 1, 1} : look.fill.mix({1, 1, 1}, 0.4));
            for (double x = -f.foreW / 2 - 2; x <= f.foreW / 2 + 2; x += 5) {
                cairo_arc(cr, cuff.x + x, cuff.y, style == "ruffle" ? 4.5 : 5, 0, 2 * M_PI);
                cairo_fill_preserve(cr);
                setColour(cr, look.line, 0.5);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
                setColour(cr, style == "winter" ? Rgb{1, 1, 1} : look.fill.mix({1, 1, 1}, 0.4));
            }
        }
        if (style == "leather") {
            // Stitched back seams and a snap at the wrist.
            setColour(cr, look.line, 0.7);
            for (int k = -1; k <= 1; ++k)
                strokeLine(cr, {{h.x + k * 4.5, h.y - 6}, {h.x + k * 5.5, h.y + 8}}, 1.3);
            cairo_arc(cr, cuff.x, cuff.y + 6, 3, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        if (style == "paw") {
            setColour(cr, hex(0xf8b4c4));
            cairo_arc(cr, h.x, h.y + 5, 5, 0, 2 * M_PI);
            cairo_fill(cr);
            for (int k = -1; k <= 1; ++k) {
                cairo_arc(cr, h.x + k * 5, h.y - 4, 2.4, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        }
        if (!roomy && style != "fingerless" && style != "bangles") {
            // finger lines on the back of the hand
            setColour(cr, look.line, 0.55);
            for (int k = -1; k <= 1; ++k)
                strokeLine(cr, {{h.x + k * R * 0.45, h.y + R * 0.55}, {h.x + k * R * 0.5, h.y + R * 1.15}},
                           1.4);
        }
        if (style == "fingerless") {
            // bare finger tips below the cut-off edge, in the skin's line colour
            setColour(cr, look.line, 0.6);
            strokeLine(cr, {{h.x - R * 0.9, h.y + R * 0.25}, {h.x + R * 0.9, h.y + R * 0.25}}, 1.4);
        }
        if (style == "leather" || style == "short")
            fold(cr, look, {{h.x - 4, h.y - 6}, {h.x - 4, h.y + 6}}, 1.6, 0.5);
    }
}

}  // namespace art

#pragma once
// Small vector-drawing kit on top of cairo: colours, symmetric outlines, and "pieces" that
// get a cartoon outline, a shaded fill and clipped decoration in one go.

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace art {

struct Rgb {
    double r = 1, g = 1, b = 1;
    Rgb scaled(double k) const { return {r * k, g * k, b * k}; }
    Rgb mix(const Rgb& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
    }
};
Rgb hex(unsigned v);
void setColour(cairo_t* cr, const Rgb& c, double alpha = 1.0);

struct Pt {
    double x = 0, y = 0;
};
Pt lerp(Pt a, Pt b, double t);
inline Pt mirror(Pt p) {
    return {400.0 - p.x, p.y};
}

// A closed outline symmetric about x = 200: the left half runs from a point on the axis
// at the top to a point on the axis at the bottom; the right half is mirrored.
class SymPath {
  public:
    explicit SymPath(Pt start) : start_(start) {}
    SymPath& line(Pt p);
    SymPath& curve(Pt c1, Pt c2, Pt p);
    void build(cairo_t* cr) const;
    void buildLeftOpen(cairo_t* cr) const;  // the left half only, not closed

  private:
    struct Seg {
        bool cubic;
        Pt c1, c2, p;
    };
    Pt start_;
    std::vector<Seg> segs_;
};

using PathFn = std::function<void(cairo_t*)>;

// One part of a piece: a filled closed path, or a stroked open path of some width.
struct Part {
    PathFn path;
    double width = 0;  // 0: fill
};

struct Look {
    Rgb fill{0.97, 0.97, 0.97};
    Rgb line{0.42, 0.42, 0.44};
    double lineWidth = 3.0;
    double shade = 0.22;  // how dark the shaded side gets
    bool horizontalShade = true;
};

// Neutral look for art that will be tinted, and a look derived from an own colour.
Look neutral(double lightness = 0.97);
Look coloured(const Rgb& c);

// Draws outline, shaded fill and then `decorate` clipped to the filled area.
void piece(cairo_t* cr, const std::vector<Part>& parts, const Look& look,
           const std::function<void(cairo_t*)>& decorate = {});

// Helpers for paths.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double r1, double r2, int points, double rot = 0);
void heartPath(cairo_t* cr, double cx, double cy, double s);
void polyline(cairo_t* cr, const std::vector<Pt>& pts);

// Repeating decorations, drawn in the current source over a bounding box.
void stripes(cairo_t* cr, double x0, double y0, double x1, double y1, double gap, double w,
             bool vertical = false);
void dots(cairo_t* cr, double x0, double y0, double x1, double y1, double gap, double r);
void checks(cairo_t* cr, double x0, double y0, double x1, double y1, double gap);
void hearts(cairo_t* cr, double x0, double y0, double x1, double y1, double gap, double s);
void stars(cairo_t* cr, double x0, double y0, double x1, double y1, double gap, double s);
void flowers(cairo_t* cr, double x0, double y0, double x1, double y1, double gap, double s, const Rgb& petal,
             const Rgb& centre, double alpha);

// Stroke a line in the current source with round caps.
void strokeLine(cairo_t* cr, const std::vector<Pt>& pts, double width);

// Words of an item name ("tee-crew-short-plain").
std::vector<std::string> words(const std::string& name);
bool hasWord(const std::vector<std::string>& w, const char* word);
// The own colour named by one of the words, or `fallback`.
Rgb colourWord(const std::vector<std::string>& w, const Rgb& fallback);

}  // namespace art

namespace art {

// A soft-edged alpha mask of canvas size: `shape` filled (or painted) into it, then blurred
// `radius` pixels. Used for contact shadows and for blending two tones without a seam.
cairo_surface_t* softMask(int w, int h, double radius, const std::function<void(cairo_t*)>& shape);

// Lays a soft shadow of the current group's own alpha onto what is below it: the alpha of
// `layer` moved by (dx, dy), blurred, kept to what `within` fills and darkened by `strength`.
void contactShadow(cairo_t* cr, cairo_surface_t* layer, double dx, double dy, double radius, double strength,
                   const std::function<void(cairo_t*)>& within);

}  // namespace art

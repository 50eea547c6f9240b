#pragma once
// The two base bodies on the 400 x 640 character canvas. Every item is drawn against these
// landmarks, so clothes fit whichever order the layers are stacked in.

#include "Paint.h"

namespace art {

inline constexpr int kCanvasW = 400;
inline constexpr int kCanvasH = 640;

struct Figure {
    bool male = false;
    double headTop = 40, chinY = 238, cheekHalf = 86, cheekY = 150;
    double neckHalf = 15, neckTop = 215, neckBottom = 262;
    double shoulderY = 270, shoulderHalf = 50;
    double waistY = 342, waistHalf = 33;
    double hipY = 392, hipHalf = 49;
    double crotchY = 416;
    // Left arm (the right one is mirrored): shoulder joint, elbow, wrist, hand centre.
    Pt armS{152, 282}, armE{132, 342}, armW{121, 398}, hand{118, 414};
    double upperW = 24, foreW = 20, handR = 13;
    // Left leg: hip joint, knee, ankle; foot centre.
    Pt legH{179, 404}, knee{177, 494}, ankle{178, 584}, foot{173, 603};
    double thighW = 38, shinW = 26;
    Pt eyeL{163, 152};
    double eyeHalfGap = 37;
    Pt nose{200, 180}, mouth{200, 205};
    Pt earL{113, 160};

    // Leg centre x at height y (left leg).
    double legX(double y) const;
    // Half width of the bare left leg at height y.
    double legHalf(double y) const;
};

const Figure& female();
const Figure& male();
const Figure& figureFor(int character);

// Path helpers built on the figure.
void headPath(cairo_t* cr, const Figure& f);
void armPath(cairo_t* cr, const Figure& f, bool right, double from, double to);
void torsoPath(cairo_t* cr, const Figure& f);
// Fills head, ears, neck and torso in the current source: where a layer above can cast a
// shadow on the body.
void fillSilhouette(cairo_t* cr, const Figure& f);

// The base body: light, neutral skin with soft shading (tinted at run time).
void drawBase(cairo_t* cr, const Figure& f);

}  // namespace art

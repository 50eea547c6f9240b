#pragma once
// Renders every picture of the game and writes it under the assets dir at the paths the
// catalogue and the interface name table give.

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kit/Catalogue.h"

namespace art {

// One picture to write: its path under the assets dir, its size and how to draw it.
struct Job {
    std::string path;
    int width = 0, height = 0;
    std::function<void(cairo_t*)> draw;
    // Applied to the finished surface (thumbnails crop and frame a rendered item).
    std::function<cairo_surface_t*(cairo_surface_t*)> post;
};

// A character canvas with the item (or its first-child layer) drawn in place.
// `scale` 2 draws the same vectors on a canvas twice the size.
cairo_surface_t* renderItem(int character, int category, const kit::Item& item, bool child, int scale = 1);
cairo_surface_t* renderBase(int character, int scale = 1);
// The item-bar thumbnail: the item cropped to its drawn area, untinted (as it is first worn),
// centred on a rounded tile. `size` is the tile's side.
cairo_surface_t* renderThumb(int character, int category, const kit::Item& item, int size);

// Every job for the item art (per character and category) and for the interface.
std::vector<Job> itemJobs(int character, int category);
std::vector<Job> interfaceJobs();

// Premultiplied cairo pixels to straight RGBA, encoded as PNG and written (folders made).
bool writeSurface(cairo_surface_t* surface, const std::filesystem::path& file, std::string& error);

// Runs the jobs on `threads` workers (at least one); returns the number of files written and
// adds a line to `errors` for each one that failed.
int runJobs(std::vector<Job> jobs, const std::filesystem::path& assetsDir, int threads,
            std::vector<std::string>& errors);

// Everything: the item art of both characters, the backgrounds and the interface.
std::vector<Job> allJobs();

// The application icon at the sizes desktops ask for, as hicolor/NxN/apps/tailorbird.png.
std::vector<Job> iconJobs();
// The same icon on cairo's SVG surface: the scalable one, hicolor/scalable/apps/tailorbird.svg.
bool writeSvgIcon(const std::filesystem::path& iconsDir, std::string& error);

// Tight box of the non-transparent pixels; false when the surface is empty.
bool opaqueBox(cairo_surface_t* s, int& x0, int& y0, int& x1, int& y1);

}  // namespace art

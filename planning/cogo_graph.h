#pragma once
// The view transform of the COGO calculator's graph: plane points (x north, y east) onto a drawing
// rectangle in pixels, with the zooms of its buttons and the window zoom. Screen points are in the
// drawing frame's own coordinates, so a mouse position on the frame is used as it stands.
//
// A plain value owned by its graph view; no thread, no blocking.
#include <string>
#include <vector>

#include "planning/cogo.h"

namespace planning {

struct ScreenPoint {
    int x = 0, y = 0;
};

struct CogoGraphTransform {
    // Smallest scale, metres per pixel.
    static constexpr double kMinScale = 0.01;

    int left = 0, top = 0, right = 0, bottom = 0; // drawing rectangle
    double eastOrigin = 0.0, northOrigin = 0.0;   // metres at the rectangle's left and bottom edges
    double scale = 1.0;                           // metres per pixel

    // The rectangle inside a frame of the given size: 10 pixels in, 50 on the right for the scale.
    void SetFrame(int width, int height);

    // Truncated to whole pixels.
    ScreenPoint WorldToScreen(double x, double y) const;
    bool Inside(ScreenPoint p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }

    // Both keep the rectangle's centre in place; zooming in stops at kMinScale, zooming out never does.
    void ZoomIn();
    void ZoomOut();
    // The extents of the points: the lowest lands on the bottom edge, the westernmost on the left edge.
    // An empty list changes nothing.
    void ZoomAll(const std::vector<Coordinate>& points);
    // The rectangle dragged from (x0, y0) to (x, y) fills the drawing rectangle (scale not below
    // kMinScale).
    void ZoomWindow(int x0, int y0, int x, int y);

    // "1:..." for a scale bar of the given width in pixels.
    std::string ScaleText(int barWidthPixels) const;
};

} // namespace planning

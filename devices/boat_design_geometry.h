#pragma once
// The arithmetic of the vessel shape drawing: the mapping between vessel metres and the pixels of
// the drawing frame, the grid's zoom steps, fitting the shape into the frame, the grid and endpoint
// snaps, the hit test of the select tool, dragging the selected item, and the names of new points.
//
// Pixels are integers with the frame's top-left corner at (0, 0) and y growing downwards; model +Y
// (the bow) is up on the screen. Conversions to pixels truncate toward zero, as the drawing does,
// so a model point and its drawn symbol always agree. Plain functions on plain data; no widgets,
// no locking (user-interface thread).
#include <string>
#include <string_view>
#include <vector>

#include "devices/boat_shape.h"

namespace devices {

struct PixelPoint {
    int x = 0, y = 0;
    friend bool operator==(PixelPoint, PixelPoint) = default;
};

// The straight distance between two pixels.
double PointDistance(int x1, int y1, int x2, int y2);
// The distance from a point to the line through a segment, measured to the foot of the
// perpendicular; true when the foot lies strictly between the segment's ends.
bool PointToSegmentDistance(double px, double py, double x1, double y1, double x2, double y2, double& distance);

// One grid cell: this many metres drawn over this many pixels.
struct BoatGridScale {
    double cellMetres = 5.0;
    int cellPixels = 30;
    friend bool operator==(BoatGridScale, BoatGridScale) = default;
};

// The zoom steps: metres halve at 30 px per cell down to 0.25 m, then the cell grows to 60 and
// 120 px; zooming out shrinks the cell back to 30 px, then doubles the metres up to 64 m or more.
// A step that cannot go further returns the scale unchanged.
BoatGridScale NextZoomInStep(BoatGridScale scale);
BoatGridScale NextZoomOutStep(BoatGridScale scale);

struct BoatCanvasView {
    double centreX = 0.0, centreY = 0.0; // model point at the frame's centre
    BoatGridScale scale;
    int width = 0, height = 0; // the frame, pixels

    PixelPoint ModelToPixel(double x, double y) const;
    void PixelToModel(PixelPoint pixel, double& x, double& y) const;
    // The pixel of the model's (0, 0), where the grid's nodes are counted from.
    PixelPoint Origin() const { return ModelToPixel(0.0, 0.0); }
    // Left and top inclusive, right and bottom exclusive.
    bool Contains(PixelPoint pixel) const;
    double MetresPerPixel() const { return scale.cellMetres / scale.cellPixels; }
};

// The smallest and largest X and Y of every segment end, anchor and offset point; false when the
// shape has fewer than two points.
bool GetShapeBounds(const CBoatShape& shape, double& minX, double& minY, double& maxX, double& maxY);
// Zooms in steps until the shape's height about the X axis fits the frame's height and centres the
// view on the shape; nothing for a shape of fewer than two points.
void FitView(BoatCanvasView& view, const CBoatShape& shape);

// Moves the pixel to the nearest grid node (counted from the origin pixel); false, and the pixel
// unchanged, when that node lies outside the frame.
bool SnapToGrid(const BoatCanvasView& view, PixelPoint& pixel);
// Moves the pixel onto the first segment end, anchor or offset point closer than one grid cell
// (the shape's current item excepted) and gives that point's exact model position; false, and the
// pixel unchanged, when there is none or it lies outside the frame.
bool SnapToEndpoint(const BoatCanvasView& view, const CBoatShape& shape, PixelPoint& pixel, double& x, double& y);

struct BoatSnaps {
    bool grid = false;
    bool endpoint = false;
};
// The model position of a click: the endpoint snap first, else the grid snap, else the pixel itself.
void SnapPoint(const BoatCanvasView& view, const CBoatShape& shape, BoatSnaps snaps, PixelPoint& pixel, double& x,
               double& y);

inline constexpr double kHitTolerancePixels = 8.0;
// The item under a click: segment ends, then whole segments, then anchors, then offset points,
// each closer than 8 px; kind 0 and row -1 when nothing is hit.
BoatShapeItem HitTestSelect(const BoatCanvasView& view, const CBoatShape& shape, PixelPoint click);

// Moves the current item (and its element in the model) by a step in metres; a current item of no
// movable kind becomes kind 0 and false is returned.
bool MoveCurrentItem(CBoatShape& shape, double dx, double dy);
// The end of a drag of the current item at the button-up pixel: segments and points take the snaps
// (a whole segment without snaps takes the rest of the step from the last drag pixel); the model's
// element is rewritten from the current item. False when the current item has no movable kind.
bool FinishDrag(const BoatCanvasView& view, CBoatShape& shape, BoatSnaps snaps, PixelPoint lastDrag, PixelPoint up);

// The name of a new point: the prefix and one more than the largest number written in a name that
// holds the prefix (its digits read together: 锚点3b7 counts 37); names without it do not count.
std::string NewPointName(std::string_view prefix, const std::vector<std::string>& names);

// One line of the grid: at a pixel column (vertical) or row (horizontal), solid on a model axis.
struct BoatGridLine {
    bool vertical = true;
    int pixel = 0;
    bool axis = false;
    std::string label;
};
std::vector<BoatGridLine> GridLines(const BoatCanvasView& view);

// The corners of the circle drawn around an anchor: 2*pi*r chords, offsets truncated.
std::vector<PixelPoint> CirclePoints(PixelPoint centre, int radius);

} // namespace devices

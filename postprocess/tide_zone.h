#pragma once
// The tide-zone editor without its window: the zone file PolyGon.txt ("POLYGON", one "X,Y" line per
// vertex, "END"), the metric grid view (world units per grid step and pixels per grid step) and
// the drawing and vertex-moving tools.
//
// The vertices are held in whole world units as the file is read; they change only by the tools,
// so saving writes back exactly what was read for every vertex the user did not touch.
#include <filesystem>
#include <vector>

namespace postprocess {

struct ZonePoint {
    int x = 0, y = 0;
    bool operator==(const ZonePoint&) const = default;
};

// The first POLYGON block's vertices (truncated to whole units); empty when the file is missing or
// does not start with POLYGON. A vertex farther than a million kilometres is left out.
std::vector<ZonePoint> ReadZonePolygon(const std::filesystem::path& path);
// Writes one block through a temporary file; false when the file cannot be written.
bool WriteZonePolygons(const std::filesystem::path& path, const std::vector<ZonePoint>& world);

double PointDistance(int x1, int y1, int x2, int y2);

class TideZoneView {
public:
    int width = 0, height = 0;
    double dCenterX = 0.0, dCenterY = 0.0;
    double dGridUnits = 5.0; // world units per grid step
    int nGridPixels = 30;    // pixels per grid step

    void WorldToScreen(double x, double y, int& sx, int& sy) const;
    void ScreenToWorld(int sx, int sy, double& x, double& y) const;
    // Zoom buttons (0.8 and 1.5 steps between 0.25 units per 120 px and 64 units per 30 px); false
    // at the limit.
    bool ZoomIn();
    bool ZoomOut();
    // Halving and doubling steps until the vertices fit, then centred on them.
    void Fit(const std::vector<ZonePoint>& world);
};

class TideZoneEditor {
public:
    enum ToolMode { kMoveVertices = 0, kDraw = 1 };
    static constexpr double kMoveReach = 30.0; // px

    std::vector<ZonePoint> world;
    TideZoneView view;
    int nToolMode = kMoveVertices;
    int nDrawState = 0; // 0 nothing drawn, 1 drawing, 2 ended
    bool bMouseDown = false;

    // Positions in drawing-area pixels; true when the polygon changed.
    bool LeftDown(int x, int y);
    bool MouseMove(int x, int y);
    bool RightDown();
    void LeftUp() { bMouseDown = false; }
    std::vector<std::pair<int, int>> ScreenPoints() const;

private:
    ZonePoint toWorld(int x, int y) const;
};

} // namespace postprocess

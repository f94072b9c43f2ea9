#pragma once
// View of the sampling editor: the transform between series time/depth and pixels of the drawing
// area, scrolling, zoom, picking and the display lists of one paint.
//
// Time runs to the right at dTimeScale pixels per centisecond, depth downwards at dDepthScale
// pixels per centimetre. The records must be in time order (the readers sort them and nothing
// reorders them): picking and the visible span are found by binary search, so a paint costs what is
// on screen, not the length of the series. The depth range of the whole series is kept in a
// DepthSummary that the editor refreshes after an edit, never per paint.
//
// Depths beyond 200 m count as missing and are drawn at 0; the records keep them.
#include <cstdint>
#include <string>
#include <vector>

#include "postprocess/deal_deep_records.h"

namespace postprocess {

struct DealPoint {
    std::string szName; // GBK bytes
    std::int32_t bNewPoint = 0;
    std::int32_t x = 0, y = 0;
};

struct DealLine {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct DealRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

inline constexpr std::int32_t kDepthDrawLimit = 20000; // cm

// A depth as it is drawn.
inline std::int32_t DrawnDepth(std::int32_t depth)
{
    return depth > kDepthDrawLimit || depth < -kDepthDrawLimit ? 0 : depth;
}

// Deepest and shallowest drawn depth and the last time of a series.
struct DepthSummary {
    std::int32_t nDeepest = 0;
    std::int32_t nShallowest = 0;
    std::int64_t nLastTime = 0;
    bool bEmpty = true;
};
DepthSummary SummariseDepths(const DealDeepRecords& records);

// Cohen-Sutherland region code: 1 left, 2 right, plus 4 above, 8 below.
int ComputeOutCode(double x, double y, int xmin, int xmax, int ymin, int ymax);

struct ClippedLine {
    int x1 = -1000, y1 = -1000, x2 = -1000, y2 = -1000;
    bool visible = false;
};
// The part of a segment inside [xmin, xmax] x [ymin, ymax], ends rounded to the nearest pixel.
// Clipped in floating point along the segment's own parameter, so a clipped end stays on the
// segment however shallow it is. A segment wholly outside comes back as (-1000, -1000) twice.
ClippedLine ClipLine(int x1, int y1, int x2, int y2, int xmin, int xmax, int ymin, int ymax);

struct DisplayLists {
    std::vector<DealPoint> origPoints;
    std::vector<DealPoint> workPoints;
    std::vector<DealLine> sampleLines;
    int nFirstVisible = 0;
    bool bWorkVisible = false; // the depth range text and scroll extent were updated
};

class DealDeepView {
public:
    static constexpr double kMinTimeScale = 0.25, kMaxTimeScale = 4.0;
    static constexpr double kMinDepthScale = 0.125, kMaxDepthScale = 1.0;
    static constexpr int kHorizontalRange = 1000, kVerticalRange = 100;
    static constexpr int kPanLimit = 30; // pixels time 0 / depth 0 may move into the area

    DealRect rcDraw;
    double dTimeScale = 1.0;   // px per cs
    double dDepthScale = 0.25; // px per cm
    int nOffsetX = 0, nOffsetY = 0;
    std::int64_t nTimeExtent = 1;
    std::int32_t nDepthExtent = 1;
    int nPickTolerance = 5;
    int nLineMargin = 450;
    int nHorizontalPos = 0, nVerticalPos = 0;

    void DataToScreen(std::int64_t t, std::int32_t d, int& sx, int& sy) const;
    void ScreenToData(int sx, int sy, std::int64_t& t, std::int32_t& d) const;
    // Vertical scale, offsets, extents and scroll positions back to the start; the time scale stays.
    void ResetView();

    // Zoom steps; false at the limit (nothing changed).
    bool ZoomDepthIn();
    bool ZoomDepthOut();
    bool ZoomTimeIn();
    bool ZoomTimeOut();

    // Scroll bar positions to offsets (positions clamped to the bars' ranges). A series shorter than
    // the area has no horizontal extent: the offset is then 0.
    void SetHorizontalPosition(int position);
    void SetVerticalPosition(int position);
    // Middle-button pan: press point, offsets at the press and the present point (area coordinates).
    void Pan(int pressX, int pressY, int pressOffsetX, int pressOffsetY, int x, int y);
    // Puts series time t 20 px from the left edge and depth 0 20 px from the top.
    void BringIntoView(std::int64_t t);

    // The first record within the pick tolerance of the time at screen x; -1 when none.
    long Pick(const DealDeepRecords& records, int sx) const;
    // Bottom of a sampling line.
    int LineBottom() const;

    // Rebuilds the lists of the visible records and updates the extents.
    void BuildDisplayLists(const DealDeepRecords& orig, const DealDeepRecords& work, const DepthSummary& summary,
                           DisplayLists& lists);
    // Ruler ticks: (y, metres) of each tick.
    std::vector<std::pair<int, double>> DepthRuler() const;
};

} // namespace postprocess

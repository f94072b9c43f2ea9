#pragma once
// The world box of a drawing: every text anchor, reference point, line end, polyline vertex and arc
// (its centre plus and minus its radius), and optionally the survey points, of the layers given.
// A point that is not finite is passed over, so one damaged entity cannot make the box infinite
// and every view fitted to it stays drawable.
//
// Threads: any; reads the layers through their snapshots and locks.
#include "chart/chart_geometry.h"
#include "chart/survey_entities.h"

namespace chart {

class DrawingExtents {
public:
    void Add(double x, double y);
    void AddLayer(const CLayer& layer, bool withSurveyPoints);
    bool Empty() const { return m_box.minX > m_box.maxX; }
    // x north, y east; meaningful when not Empty.
    const WorldRect& Box() const { return m_box; }

private:
    WorldRect m_box{1.0, 1.0, 0.0, 0.0}; // empty: min above max
    bool m_any = false;
};

} // namespace chart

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
    // The box is taken in the axes of a view turned by this many degrees (as ViewTransform's
    // rotation), so that it fits that view exactly; 0 gives the world's own axes.
    explicit DrawingExtents(double rotationDegrees = 0.0);

    void Add(double x, double y);
    // shownOnly: only the collections whose show switch is on, as the view draws them.
    void AddLayer(const CLayer& layer, bool withSurveyPoints, bool shownOnly = false);
    bool Empty() const { return m_box.minX > m_box.maxX; }
    // x along the view's up direction (north when unturned), y along its right (east); meaningful
    // when not Empty.
    const WorldRect& Box() const { return m_box; }
    // A point of the box's axes back in the world (x north, y east).
    void ToWorld(double boxX, double boxY, double& x, double& y) const;
    // The first point taken (of an arc, a corner of its box), in the world; false when Empty.
    bool FirstPoint(double& x, double& y) const;

private:
    void addInBox(double u, double v);

    double m_cos = 1.0, m_sin = 0.0;
    WorldRect m_box{1.0, 1.0, 0.0, 0.0}; // empty: min above max
    bool m_any = false;
    double m_firstX = 0.0, m_firstY = 0.0;
};

} // namespace chart

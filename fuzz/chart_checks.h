#pragma once
// What the chart's readers promise whatever the file holds: no number they hand to the chart is
// NaN or infinite. A breach stops the fuzz target as a crash does, with the value named.
#include "chart/survey_entities.h"
#include "fuzz/fuzz_support.h"

namespace fuzz {

inline void RequireFinite(const chart::XY& p, const char* what)
{
    RequireFinite(p.x, what);
    RequireFinite(p.y, what);
    RequireFinite(p.z, what);
}

// The entity lists of a graphics-file load or a DXF import (reference points under either name).
template <class Entities>
void RequireFiniteEntities(const Entities& e, const std::vector<chart::RefPoint>& refPoints)
{
    for (const auto& t : e.texts) {
        RequireFinite(t.anchor, "text position");
        RequireFinite(t.size, "text size");
        RequireFinite(t.rotation, "text rotation");
    }
    for (const auto& l : e.lines) {
        RequireFinite(l.start, "line start");
        RequireFinite(l.end, "line end");
    }
    for (const auto& p : e.plines)
        for (const auto& v : p->vertices)
            RequireFinite(v, "polyline vertex");
    for (const auto& r : refPoints) {
        RequireFinite(r.point, "reference point");
        RequireFinite(r.B, "reference latitude");
        RequireFinite(r.L, "reference longitude");
        RequireFinite(r.H, "reference height");
    }
    for (const auto& a : e.arcs) {
        for (const auto* p : {&a.centre, &a.startPoint, &a.midPoint, &a.endPoint})
            RequireFinite(*p, "arc point");
        for (double v : {a.startAzimuth, a.midAzimuth, a.endAzimuth, a.radius})
            RequireFinite(v, "arc measure");
    }
}

} // namespace fuzz

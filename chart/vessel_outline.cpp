/*
 * Supplies the vessel's shape and turns its metre offsets into chart positions. BoatToWorld does
 * the turn and shift for both placing functions. PlaceVesselOutline starts from a record whose
 * position is the reference point and stores world and pixel coordinates in it; PlaceVesselSymbol
 * starts from the antenna, works back to the reference point first, and returns world coordinates
 * only.
 */
#include "chart/vessel_outline.h"

#include <cmath>

#include "chart/display_settings.h"
#include "platform/angles.h"
#include "project/plane_geometry.h"

namespace chart {

namespace {

using platform::kPi;

} // namespace

void CopyOffsetPoints(const devices::CBoatShape& shape, std::vector<devices::BoatDesignPoint>& frameOffsets)
{
    frameOffsets.assign(shape.offsets.begin(), shape.offsets.end());
}

void BuildDefaultBoatShape(devices::CBoatShape& shape, std::vector<devices::BoatDesignPoint>& frameOffsets)
{
    // Each entry is x1, y1, x2, y2. The first five run end to end and close the hull; the last two
    // are the cross line and the centre line.
    shape.outline = {{-5, 10, 0, 20}, {0, 20, 5, 10},  {5, 10, 5, -10}, {5, -10, -5, -10},
                     {-5, -10, -5, 10}, {-5, 0, 5, 0}, {0, 20, 0, -10}};
    shape.anchors.clear();
    shape.offsets = {{kFirstOffsetName, -5, 10, 0},
                     {std::string(kOffsetNamePrefix) + "2", 0, 20, 0},
                     {std::string(kOffsetNamePrefix) + "3", 5, 10, 0},
                     {std::string(kOffsetNamePrefix) + "4", 5, -10, 0},
                     {std::string(kOffsetNamePrefix) + "5", -5, -10, 0}};
    CopyOffsetPoints(shape, frameOffsets);
}

void LoadBoatShape(devices::CBoatShape& shape, const std::filesystem::path& projectDir,
                   std::vector<devices::BoatDesignPoint>& frameOffsets)
{
    BuildDefaultBoatShape(shape, frameOffsets);
    shape.ReadShapeFile(projectDir / "Boat");
    // The copy made with the default shape predates the file read, so without this one the frame
    // would keep the default points.
    CopyOffsetPoints(shape, frameOffsets);
}

XY BoatToWorld(const VesselRecord& vessel, double across, double along)
{
    // At heading 0 along adds to x and across to y. Vessel at (100, 200), heading 90, across 5,
    // along 20: x = 100 - 5 = 95, y = 200 + 20 = 220.
    const double h = vessel.heading * kPi / 180.0;
    XY p;
    p.x = vessel.x + along * std::cos(h) - across * std::sin(h);
    p.y = vessel.y + along * std::sin(h) + across * std::cos(h);
    return p;
}

QPoint VesselToWorld(const ViewTransform& transform, const VesselRecord& vessel, XY& named, std::string_view name,
                     double across, double along)
{
    named = BoatToWorld(vessel, across, along);
    // Set after the assignment above, which replaces the whole XY, name included.
    named.name = name;
    return transform.WorldToScreen(named.x, named.y);
}

void PlaceVesselOutline(VesselRecord& vessel, const devices::CBoatShape& shape, const ViewTransform& transform)
{
    // Emptied first so that a repeated call replaces the lists. The pixel positions hold only for
    // the transform given, so a changed view needs a new call.
    vessel.m_arrBoatLines.clear();
    vessel.m_arrBoatPoints.clear();
    for (const auto& s : shape.outline) {
        XY a, b;
        const QPoint pa = VesselToWorld(transform, vessel, a, "", s.x1, s.y1);
        const QPoint pb = VesselToWorld(transform, vessel, b, "", s.x2, s.y2);
        BoatLineData line;
        line.startX = a.x, line.startY = a.y, line.endX = b.x, line.endY = b.y;
        line.startScreenX = pa.x(), line.startScreenY = pa.y(), line.endScreenX = pb.x(), line.endScreenY = pb.y();
        vessel.m_arrBoatLines.push_back(line);
    }
    for (const auto& o : shape.offsets) {
        XY p;
        const QPoint at = VesselToWorld(transform, vessel, p, o.name, o.x, o.y);
        // Heading turns only the plane position; the height is a plain sum.
        vessel.m_arrBoatPoints.push_back({o.name, p.x, p.y, vessel.z + o.z, at.x(), at.y()});
    }
}

VesselSymbol PlaceVesselSymbol(const devices::CBoatShape& shape, const project::ProjectSettings& offsets,
                               double antennaX, double antennaY, double heading, bool gps2Data)
{
    struct Plane {
        double X = 0.0, Y = 0.0;
    } reference;
    const project::ProjectSettings& s = offsets;
    project::RotatePlanePoint(heading, Plane{s.GPS1Offsetx, s.GPS1Offsety}, Plane{}, Plane{antennaX, antennaY},
                              reference);
    // A temporary record that lets BoatToWorld serve here; it reads just the position and heading.
    VesselRecord pose;
    pose.x = reference.X, pose.y = reference.Y, pose.heading = heading;

    VesselSymbol symbol;
    for (const devices::BoatDesignShape& segment : shape.outline) {
        const XY a = BoatToWorld(pose, segment.x1, segment.y1), b = BoatToWorld(pose, segment.x2, segment.y2);
        symbol.outline.push_back({a.x, a.y, b.x, b.y});
    }
    for (const devices::BoatDesignPoint& anchor : shape.anchors)
        symbol.anchors.push_back(BoatToWorld(pose, anchor.x, anchor.y));
    // Undoes the step back from the antenna, so this lands on the antenna position passed in,
    // apart from rounding.
    symbol.gps1Antenna = BoatToWorld(pose, s.GPS1Offsetx, s.GPS1Offsety);
    symbol.gps1Point = BoatToWorld(pose, s.GPS1SurveyOffsetx, s.GPS1SurveyOffsety);
    symbol.circleRadius = SurveyCircleRadius(s);
    symbol.gps2Shown = s.nGPS2Use != 0 && gps2Data;
    // When gps2Shown is false the second pair is left unplaced, so test the flag before using it.
    if (symbol.gps2Shown) {
        symbol.gps2Antenna = BoatToWorld(pose, s.GPS2Offsetx, s.GPS2Offsety);
        symbol.gps2Point = BoatToWorld(pose, s.GPS2SurveyOffsetx, s.GPS2SurveyOffsety);
    }
    return symbol;
}

} // namespace chart

#pragma once
// The vessel on the chart: its shape (the view's CBoatShape, a 10 m x 30 m hull by default, else the
// project's "Boat" file), the frame's list of offset points kept equal to the shape's, and the
// placing of the outline at the vessel's position and heading, in world and screen coordinates;
// and the whole vessel symbol of a fix, placed from the receiver's antenna.
//
// Vessel coordinates are (across, along) in metres: starboard and bow positive, origin at the
// vessel's reference point. Plain functions of their arguments; any thread.
#include <QPoint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_frame.h"
#include "chart/survey_entities.h"
#include "chart/view_transform.h"
#include "devices/boat_shape.h"
#include "project/project_settings.h"

namespace chart {

inline constexpr const char* kFirstOffsetName = "偏移1";
inline constexpr const char* kOffsetNamePrefix = "偏移";
inline constexpr double kNoHeading = 500.0; // heading of the record before the first fix

struct BoatPointData {
    std::string name;
    double x = 0.0, y = 0.0, z = 0.0;
    std::int32_t screenX = 0, screenY = 0;
};

struct BoatLineData {
    std::string startName;
    double startX = 0.0, startY = 0.0, startZ = 0.0;
    std::string endName;
    double endX = 0.0, endY = 0.0, endZ = 0.0;
    std::int32_t startScreenX = 0, startScreenY = 0, endScreenX = 0, endScreenY = 0;
};

struct VesselRecord {
    std::string name;
    double x = 0.0, y = 0.0, z = 0.0;
    double heading = kNoHeading; // degrees
    std::vector<BoatPointData> m_arrBoatPoints;
    std::vector<BoatPointData> m_arrBoatPoints2;
    std::vector<BoatLineData> m_arrBoatLines;
    std::string texts[4];
};

// The frame's offset points become copies of the shape's, in order.
void CopyOffsetPoints(const devices::CBoatShape& shape, std::vector<devices::BoatDesignPoint>& frameOffsets);
// A hull 10 m wide and 30 m long with a pointed bow 20 m ahead, a cross line and a centre line;
// five offset points at the hull's corners and bow.
void BuildDefaultBoatShape(devices::CBoatShape& shape, std::vector<devices::BoatDesignPoint>& frameOffsets);
// The default shape, then the project's "Boat" file over it when it can be read.
void LoadBoatShape(devices::CBoatShape& shape, const std::filesystem::path& projectDir,
                   std::vector<devices::BoatDesignPoint>& frameOffsets);

// The world position of a point of the vessel at the record's position and heading.
XY BoatToWorld(const VesselRecord& vessel, double across, double along);
// A point of the vessel at the record's position and heading: named gets its world position, the
// result is its pixel position.
QPoint VesselToWorld(const ViewTransform& transform, const VesselRecord& vessel, XY& named, std::string_view name,
                     double across, double along);
// The shape's outline segments and offset points placed at the record's position and heading.
void PlaceVesselOutline(VesselRecord& vessel, const devices::CBoatShape& shape, const ViewTransform& transform);

// The vessel symbol of a fix. A receiver measures at its antenna, so the vessel's reference point is
// the antenna position less the GPS1 antenna offset turned by the heading; the shape's outline and
// anchors and the receivers' antennas and measuring points (the offsets of "偏移设置") are placed from
// it. The second receiver's pair is placed while it is in use and its data arrive; the survey
// circle's radius is taken while its switch is on.
VesselSymbol PlaceVesselSymbol(const devices::CBoatShape& shape, const project::ProjectSettings& offsets,
                               double antennaX, double antennaY, double heading, bool gps2Data);

} // namespace chart

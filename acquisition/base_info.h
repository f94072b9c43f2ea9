#pragma once
// What the base-station information dialog ("基准站信息") shows for a fix: the RTK base's geodetic
// position, that position projected into the project grid with the project's ellipsoid and
// projection alone (no datum shift, four-parameter set or offsets), the known grid position of the
// calibration base point, the differential format and base ID, and between base and rover the
// plane distance and azimuth (in that projection) and the spatial distance (straight line between
// the WGS-84 geocentric points). With a reference point chosen, also the distance and azimuth from
// the current survey point to it. Accuracy is the conversion engine's (geodesy/convert.h).
#include "devices/out_gps_data.h"
#include "geodesy/convert_par.h"
#include "project/project_frame_data.h"

#include <string>

namespace acquisition {

struct BaseInfoTexts {
    std::string latitude, longitude, height;  // base: degrees-minutes-seconds, "%.3f"
    std::string spatialDistance, planeDistance, azimuth;
    std::string x, y, h;                     // base projected, "%.3f"
    std::string knownX, knownY, knownH;      // calibration base point, "%.3f"
    std::string diffFormat, baseId;
    std::string refDistance, refAzimuth;     // empty while no reference point is chosen
};

struct BaseReference {
    bool on = false;
    double x = 0.0, y = 0.0; // grid north and east
};

// A fix whose base latitude or longitude lies within 1e-6 degrees of zero carries no base: the
// texts stay as they are and the result is false. Otherwise every text is recomputed.
bool UpdateBaseInfo(const OutGpsData& fix, const ConvertPar& par, const project::AdjustPoint& knownBase,
                    const BaseReference& reference, BaseInfoTexts& texts);

// Straight-line distance between two WGS-84 positions (degrees, ellipsoidal heights in metres).
double SpatialDistanceWgs84(double lat1, double lon1, double h1, double lat2, double lon2, double h2);

} // namespace acquisition

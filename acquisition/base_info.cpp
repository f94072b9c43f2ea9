/*
 * Turns one fix into display texts about its base station, written into the caller's struct.
 * UpdateBaseInfo tests for a base before it touches the texts, then projects the base once and
 * uses that plane position both for the grid texts and for the plane distance and azimuth. The
 * spatial distance goes through a separate WGS-84 converter. Angles travel in degrees and become
 * radians only inside the text helper.
 */
#include "acquisition/base_info.h"

#include "geodesy/point_conversion.h"
#include "platform/angles.h"

#include <cmath>
#include <cstdio>

namespace acquisition {

namespace {

using platform::kDegToRad;
constexpr double kNoBase = 1e-6;

std::string metres(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

std::string dms(double degrees) { return CConvert::RadianToDmsString(degrees * kDegToRad); }

} // namespace

double SpatialDistanceWgs84(double lat1, double lon1, double h1, double lat2, double lon2, double h2)
{
    CConvert wgs;
    // Semi-major axis in metres and inverse flattening, fixed here so that the project's ellipsoid
    // cannot enter this distance.
    wgs.SetEllipsoid(6378137.0, 298.257223563);
    double x1, y1, z1, x2, y2, z2;
    wgs.BLHToXYZ(lat1, lon1, h1, &x1, &y1, &z1);
    wgs.BLHToXYZ(lat2, lon2, h2, &x2, &y2, &z2);
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2));
}

bool UpdateBaseInfo(const OutGpsData& fix, const ConvertPar& par, const project::AdjustPoint& knownBase,
                    const BaseReference& reference, BaseInfoTexts& texts)
{
    if (std::fabs(fix.dBaseLat) < kNoBase || std::fabs(fix.dBaseLon) < kNoBase)
        return false;
    if (reference.on) {
        double azimuth = 0, distance = 0;
        CConvert::CalcAzimuthDistance(fix.dX, fix.dY, reference.x, reference.y, &azimuth, &distance);
        texts.refDistance = metres(distance);
        texts.refAzimuth = dms(azimuth);
    } else {
        // Cleared so that values of an earlier reference point do not stay on show.
        texts.refDistance.clear();
        texts.refAzimuth.clear();
    }
    texts.latitude = dms(fix.dBaseLat);
    texts.longitude = dms(fix.dBaseLon);
    texts.height = metres(fix.dBaseHeight);

    CConvert convert;
    LoadProjection(convert, par);
    double xb = 0, yb = 0;
    convert.BLToPlane(par.nTMode, fix.dBaseLat, fix.dBaseLon, &xb, &yb);
    texts.x = metres(xb);
    texts.y = metres(yb);
    texts.h = metres(fix.dBaseHeight);
    texts.knownX = metres(knownBase.dKnowx);
    texts.knownY = metres(knownBase.dKnowy);
    texts.knownH = metres(knownBase.dKnowh);

    double azimuth = 0, planeDistance = 0;
    // The rover enters as dProjX and dProjY, not as the dX and dY used for the reference point,
    // because the base was only projected too.
    CConvert::CalcAzimuthDistance(fix.dProjX, fix.dProjY, xb, yb, &azimuth, &planeDistance);
    const double spatial = SpatialDistanceWgs84(fix.dBaseLat, fix.dBaseLon, fix.dBaseHeight, fix.dLatitude,
                                                fix.dLongitude, fix.dEllHeight);
    texts.spatialDistance = metres(spatial);
    texts.planeDistance = metres(planeDistance);
    texts.azimuth = dms(azimuth);
    texts.diffFormat = fix.strBaseType;
    texts.baseId = fix.strBaseId;
    return true;
}

} // namespace acquisition

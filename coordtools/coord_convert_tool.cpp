/*
 * Converts one point between its four forms by way of a common geodetic value in degrees and
 * metres. readGroup turns a geodetic or Cartesian group into that value and writeGroup turns it
 * back, while the plane and grid steps work on x, y, h directly. All of them share m_convert,
 * whose ellipsoid, projection and four parameters are set again before the steps that use them.
 * Results are rounded only when they are stored in the caller's values.
 */
#include "coordtools/coord_convert_tool.h"

#include "geodesy/point_conversion.h"
#include "platform/angles.h"

namespace coordtools {

namespace {

using platform::kPi;
constexpr double kWgsA = 6378137.0;
constexpr double kWgsInvF = 298.257223563;

// Rounds to three decimals, so 12.34567 m is stored as 12.346.
double mm(double v) { return CConvert::RoundDecimal(v, 3); }

} // namespace

// The engine returns angles in radians, hence the factor to degrees; packed angles are unpacked
// instead, 30.3000 becoming 30.5. The Cartesian branch leaves the given ellipsoid set in the
// engine.
CoordConvertTool::Geodetic CoordConvertTool::readGroup(const double* values, GeodeticForm form, double a, double invF)
{
    if (form == GeodeticForm::Cartesian) {
        m_convert.SetEllipsoid(a, invF);
        double B = 0, L = 0, h = 0;
        m_convert.XYZToBLH(values[0], values[1], values[2], &B, &L, &h);
        return {B * 180.0 / kPi, L * 180.0 / kPi, h};
    }
    return {DmsToDegrees(values[0]), DmsToDegrees(values[1]), values[2]};
}

void CoordConvertTool::writeGroup(const Geodetic& g, GeodeticForm form, double a, double invF, double* values)
{
    if (form == GeodeticForm::Cartesian) {
        m_convert.SetEllipsoid(a, invF);
        m_convert.BLHToXYZ(g.latDeg, g.lonDeg, g.h, &values[0], &values[1], &values[2]);
        for (int i = 0; i < 3; ++i)
            values[i] = mm(values[i]);
        return;
    }
    // Eight decimals of dd.mmss are steps of 0.0001 second, about 3 mm in latitude, so this form
    // is slightly coarser than the millimetre used for lengths.
    values[0] = DegreesToDms(g.latDeg, 8);
    values[1] = DegreesToDms(g.lonDeg, 8);
    values[2] = mm(g.h);
}

double CoordConvertTool::heightAnomaly(const ConvertPar& par, double x, double y)
{
    return HeightAnomaly(m_convert, par, x, y);
}

// The order is fixed: four parameters, then offsets, then the height fitting, which has to be
// evaluated at the finished grid x, y.
void CoordConvertTool::planeToGrid(const ConvertPar& par, CoordToolValues& v)
{
    double x = v.plane[0], y = v.plane[1], h = v.plane[2];
    if (par.nUseFour != 0) {
        m_convert.SetFourParameters(par.dFourX, par.dFourY, par.dFourA, par.dFourK);
        m_convert.ApplyFourParameters(&x, &y);
    }
    if (par.nUseCorrection == 1) {
        x += par.dCorrectionX;
        y += par.dCorrectionY;
        h += par.dCorrectionH;
    }
    h -= heightAnomaly(par, x, y);
    v.grid[0] = mm(x);
    v.grid[1] = mm(y);
    v.grid[2] = mm(h);
}

// Undoes planeToGrid in reverse. The height anomaly is taken first, while x and y are still grid
// coordinates; after the offsets are removed it would be evaluated at another place.
void CoordConvertTool::gridToPlane(const ConvertPar& par, CoordToolValues& v)
{
    double x = v.grid[0], y = v.grid[1];
    double h = v.grid[2] + heightAnomaly(par, x, y);
    if (par.nUseCorrection == 1) {
        x -= par.dCorrectionX;
        y -= par.dCorrectionY;
        h -= par.dCorrectionH;
    }
    if (par.nUseFour != 0) {
        m_convert.SetFourParameters(par.dFourX, par.dFourY, par.dFourA, par.dFourK);
        m_convert.InverseFourParameters(&x, &y);
    }
    v.plane[0] = mm(x);
    v.plane[1] = mm(y);
    v.plane[2] = mm(h);
}

// Results are built in local variables and stored after the engine has accepted the point, so a
// false return leaves v unchanged.
bool CoordConvertTool::Convert(ToolDirection direction, const ConvertPar& par, CoordToolValues& v)
{
    switch (direction) {
    case ToolDirection::LocalToPlane: {
        const Geodetic g = readGroup(v.local, v.localForm, par.dDa, par.dDf);
        // Loaded after readGroup, because reading a Cartesian group sets the engine's ellipsoid.
        LoadProjection(m_convert, par);
        double x = 0, y = 0;
        if (!m_convert.BLToPlane(par.nTMode, g.latDeg, g.lonDeg, &x, &y))
            return false;
        v.plane[0] = mm(x);
        v.plane[1] = mm(y);
        v.plane[2] = mm(g.h);
        return true;
    }
    case ToolDirection::PlaneToLocal: {
        LoadProjection(m_convert, par);
        double B = 0, L = 0;
        if (!m_convert.PlaneToBL(par.nTMode, v.plane[0], v.plane[1], &B, &L))
            return false;
        writeGroup({B * 180.0 / kPi, L * 180.0 / kPi, v.plane[2]}, v.localForm, par.dDa, par.dDf, v.local);
        return true;
    }
    case ToolDirection::LocalToWgs: {
        Geodetic g = readGroup(v.local, v.localForm, par.dDa, par.dDf);
        // Without the seven parameters the latitude, longitude and height carry over unchanged,
        // and only the ellipsoid used for a Cartesian group differs.
        if (par.nUseSeven != 0)
            m_convert.LocalToWgs84BL(&g.latDeg, &g.lonDeg, &g.h, par);
        writeGroup(g, v.wgsForm, kWgsA, kWgsInvF, v.wgs);
        return true;
    }
    case ToolDirection::WgsToLocal: {
        Geodetic g = readGroup(v.wgs, v.wgsForm, kWgsA, kWgsInvF);
        if (par.nUseSeven != 0)
            m_convert.Wgs84ToLocalBL(&g.latDeg, &g.lonDeg, &g.h, par);
        writeGroup(g, v.localForm, par.dDa, par.dDf, v.local);
        return true;
    }
    case ToolDirection::PlaneToGrid:
        planeToGrid(par, v);
        return true;
    case ToolDirection::GridToPlane:
        gridToPlane(par, v);
        return true;
    case ToolDirection::WgsToGrid: {
        const Geodetic g = readGroup(v.wgs, v.wgsForm, kWgsA, kWgsInvF);
        double x = 0, y = 0, h = 0;
        if (!m_convert.Wgs84ToLocalPlane(g.latDeg, g.lonDeg, g.h, par, &x, &y, &h))
            return false;
        // The engine call yields x, y and the height before fitting; only the anomaly at that x, y
        // is still to be taken off.
        h -= heightAnomaly(par, x, y);
        v.grid[0] = mm(x);
        v.grid[1] = mm(y);
        v.grid[2] = mm(h);
        return true;
    }
    case ToolDirection::GridToWgs: {
        // The anomaly is added back first, since the engine's inverse chain expects the height
        // without fitting.
        const double h = v.grid[2] + heightAnomaly(par, v.grid[0], v.grid[1]);
        double B = 0, L = 0, H = 0;
        if (!m_convert.LocalPlaneToWgs84(v.grid[0], v.grid[1], h, par, &B, &L, &H))
            return false;
        writeGroup({B * 180.0 / kPi, L * 180.0 / kPi, H}, v.wgsForm, kWgsA, kWgsInvF, v.wgs);
        return true;
    }
    }
    return false;
}

void CoordConvertTool::SwitchLocalForm(GeodeticForm form, const ConvertPar& par, CoordToolValues& v)
{
    if (form == v.localForm)
        return;
    // The values must be read under the old form before the new one is recorded, or X, Y, Z would
    // be taken for packed angles. Each switch rounds again.
    const Geodetic g = readGroup(v.local, v.localForm, par.dDa, par.dDf);
    v.localForm = form;
    writeGroup(g, form, par.dDa, par.dDf, v.local);
}

void CoordConvertTool::SwitchWgsForm(GeodeticForm form, CoordToolValues& v)
{
    if (form == v.wgsForm)
        return;
    const Geodetic g = readGroup(v.wgs, v.wgsForm, kWgsA, kWgsInvF);
    v.wgsForm = form;
    writeGroup(g, form, kWgsA, kWgsInvF, v.wgs);
}

} // namespace coordtools

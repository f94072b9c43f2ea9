#include "geodesy/point_conversion.h"

#include <cmath>
#include "platform/angles.h"

namespace {
// The value of pi the stored angles were always converted with.
using platform::kPi;
} // namespace

void LoadProjection(CConvert& engine, const ConvertPar& par)
{
    engine.SetEllipsoid(par.dDa, par.dDf);
    engine.SetProjectionParameters(par.dTx, par.dTy, par.dTCenter, par.dTK, par.dTLat, par.dTHeight, par.dTAzimuth,
                                   par.dTLon1, par.dTLon2, par.dTLat1, par.dTLat2);
}

double DmsToDegrees(double dms) { return CConvert::ConvertAngle(dms, true, 10) * 180.0 / kPi; }

double DegreesToDms(double degrees, int nDecimals)
{
    return CConvert::ConvertAngle(degrees * kPi / 180.0, false, nDecimals);
}

int ProjectDms(CConvert& engine, int type, double latDms, double lonDms, double* x, double* y)
{
    return engine.BLToPlane(type, DmsToDegrees(latDms), DmsToDegrees(lonDms), x, y);
}

double HeightAnomaly(CConvert& engine, const ConvertPar& par, double x, double y)
{
    if (par.nUseNihe == 0)
        return 0.0;
    engine.SetHeightFitParameters(par.dNiheA0, par.dNiheA1, par.dNiheA2, par.dNiheA3, par.dNiheA4, par.dNiheA5,
                                  par.dNiheX0, par.dNiheY0);
    double zeta = 0;
    engine.GetHeightFitValue(x, y, &zeta);
    return zeta;
}

int ConvertPointBLToXY(const ConvertPar& par, double latDms, double lonDms, double h, double* x, double* y,
                       double* hOut)
{
    CConvert engine;
    double px = 0, py = 0, ph = 0;
    if (!engine.Wgs84ToLocalPlane(DmsToDegrees(latDms), DmsToDegrees(lonDms), h, par, &px, &py, &ph))
        return 0;
    ph -= HeightAnomaly(engine, par, px, py);
    // A fitted height surface (or a projection) taken far outside its domain can overflow: such a
    // point has no position, rather than an infinite one.
    if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(ph))
        return 0;
    *x = px;
    *y = py;
    *hOut = ph;
    return 1;
}

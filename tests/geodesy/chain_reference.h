#pragma once
// Parameter sets shared by the tests and the benchmark, and the PROJ pipeline equivalent to the
// engine's full chain (seven parameters, transverse Mercator, four parameters, corrections).
#include "geodesy/convert_par.h"
#include "proj_reference.h"

#include <cmath>
#include <string>

namespace chainref {

// A projection-only set: every transformation off.
inline ConvertPar projectionPar(int type, double a, double invF, double centralDms, double baseLatDms, double k0,
                                double xConst, double yConst)
{
    ConvertPar par;
    InitCoordSystemDefaults(par);
    par.dDa = a;
    par.dDf = invF;
    par.nTMode = type;
    par.dTCenter = centralDms;
    par.dTLat = baseLatDms;
    par.dTK = k0;
    par.dTx = xConst;
    par.dTy = yConst;
    return par;
}

struct Seven {
    double dx, dy, dz, rx, ry, rz, ppm;
};

// Beijing-54 from WGS-84 with parameters of a realistic size, and a larger set.
inline constexpr Seven kSevens[] = {
    {-15.415, 157.025, 94.74, 1.465, -0.312, -0.08, 0.117},
    {-110.3, -65.2, 80.8, 3.5, -4.2, 6.1, -5.5},
};

// The four-parameter rotation of the chain set: 0 01' 30".
inline constexpr double kFourAngleDms = 0.0130;
inline constexpr double kFourAngleRad = (1.0 / 60.0 + 30.0 / 3600.0) * projref::kDeg;

// Beijing-54, Gauss-Krueger at 114 30', every set on.
inline ConvertPar chainPar(const Seven& s)
{
    ConvertPar par = projectionPar(0, 6378245.0, 298.3, 114.3, 0.0, 1.0, 0.0, 500000.0);
    par.nUseSeven = 1;
    par.dSevenX = s.dx;
    par.dSevenY = s.dy;
    par.dSevenZ = s.dz;
    par.dSevenRx = s.rx;
    par.dSevenRy = s.ry;
    par.dSevenRz = s.rz;
    par.dSevenK = s.ppm;
    par.nUseFour = 1;
    par.dFourX = -1234.567;
    par.dFourY = 890.123;
    par.dFourA = kFourAngleDms;
    par.dFourK = 1.0000123;
    par.nUseCorrection = 1;
    par.dCorrectionX = 0.25;
    par.dCorrectionY = -0.5;
    par.dCorrectionH = 1.5;
    return par;
}

// The seven parameters of a set as PROJ's helmert in the same (coordinate-frame, linearised) convention.
inline std::string helmert(const ConvertPar& p)
{
    using projref::num;
    return "+proj=helmert +convention=coordinate_frame +approx +x=" + num(p.dSevenX) + " +y=" + num(p.dSevenY)
         + " +z=" + num(p.dSevenZ) + " +rx=" + num(p.dSevenRx) + " +ry=" + num(p.dSevenRy) + " +rz=" + num(p.dSevenRz)
         + " +s=" + num(p.dSevenK);
}

// WGS-84 geodetic to the local ellipsoid's geodetic coordinates through the seven parameters.
inline std::string datumPipeline(const ConvertPar& p)
{
    return "+proj=pipeline +step +proj=cart +ellps=WGS84 +step " + helmert(p) + " +step +inv +proj=cart"
         + projref::ellipsoid(p.dDa, p.dDf);
}

// The whole chain of chainPar. PROJ's plane is (easting, northing), the engine's (x north, y east):
// x' = dx + k (x cos a - y sin a), y' = dy + k (x sin a + y cos a) becomes an affine step on (E, N).
inline std::string chainPipeline(const ConvertPar& p)
{
    using projref::num;
    const double kc = p.dFourK * std::cos(kFourAngleRad), ks = p.dFourK * std::sin(kFourAngleRad);
    return datumPipeline(p) + " +step +proj=tmerc +lon_0=114.5 +k=1 +x_0=500000 +y_0=0"
         + projref::ellipsoid(p.dDa, p.dDf) + " +step +proj=affine +xoff=" + num(p.dFourY + p.dCorrectionY)
         + " +yoff=" + num(p.dFourX + p.dCorrectionX) + " +zoff=" + num(p.dCorrectionH) + " +s11=" + num(kc)
         + " +s12=" + num(ks) + " +s21=" + num(-ks) + " +s22=" + num(kc);
}

} // namespace chainref

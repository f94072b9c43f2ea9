#pragma once
// The grid most tests convert into: transverse Mercator on WGS-84 about a central meridian, scale
// 1, false easting 500 km, everything else the program's defaults.
#include "geodesy/convert_par.h"

namespace testsupport {

inline ConvertPar Wgs84TransverseMercator(double centralMeridian)
{
    ConvertPar par;
    InitCoordSystemDefaults(par);
    par.dDa = 6378137.0;
    par.dDf = 298.257223563;
    par.nTMode = 0;
    par.dTCenter = centralMeridian;
    par.dTK = 1.0;
    par.dTx = 0.0;
    par.dTy = 500000.0;
    return par;
}

} // namespace testsupport

#pragma once
// Small conversions that several tools share on top of CConvert: loading a parameter set's
// ellipsoid and projection alone into an engine, projecting a packed dd.mmss position with it, and
// converting a WGS-84 point to the project grid with the height fitting applied (the chart's
// reference points given by latitude and longitude and the point stake-out use this).
//
// Accuracy is the engine's (geodesy/convert.h). The engines passed in are used by the calling
// thread only.
#include "geodesy/convert.h"
#include "geodesy/convert_par.h"

// SetEllipsoid and SetProjectionParameters from the set's values, in the order the chains use.
void LoadProjection(CConvert& engine, const ConvertPar& par);

// Packed dd.mmss to decimal degrees through radians, as the dialogs convert typed angles.
double DmsToDegrees(double dms);
// Decimal degrees to packed dd.mmss rounded to nDecimals.
double DegreesToDms(double degrees, int nDecimals);

// Projects a latitude and longitude (packed dd.mmss) with the engine's loaded ellipsoid and
// projection of the given type; 0 when the projection refused the point (outputs untouched).
int ProjectDms(CConvert& engine, int type, double latDms, double lonDms, double* x, double* y);

// The fitted height anomaly of the set at a grid position; 0 when height fitting is off.
double HeightAnomaly(CConvert& engine, const ConvertPar& par, double x, double y);

// WGS-84 latitude and longitude (packed dd.mmss) and ellipsoidal height to grid x, y and height
// through the project's chain; with height fitting on, the anomaly at the grid x, y is subtracted
// from the height. Returns 0 (outputs untouched) when the projection failed or gave no finite
// position.
int ConvertPointBLToXY(const ConvertPar& par, double latDms, double lonDms, double h, double* x, double* y,
                       double* hOut);

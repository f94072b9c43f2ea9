#pragma once
// The arithmetic of the coordinate conversion tool: one point shown in four forms (local-ellipsoid
// geodetic, WGS-84 geodetic, local-ellipsoid plane, local grid) and converted between neighbouring
// forms with the project's parameters, read afresh at every conversion.
//
// Method: the engine's chains and projections (geodesy/convert.h), so the accuracy is the engine's.
// Angles are packed dd.mmss in and out (8 decimals out); metres are rounded to the millimetre.
// Every road to the grid applies the same sets by the same flags: the four parameters when
// nUseFour is set, the correction offsets when nUseCorrection is 1, the height fitting (evaluated
// at the grid x, y) when nUseNihe is set; so plane -> grid and WGS-84 -> grid agree.
//
// A tool owns its engine and is used by one thread at a time.
#include "geodesy/convert.h"
#include "geodesy/convert_par.h"

namespace coordtools {

// Form of a geodetic group.
enum class GeodeticForm { Geodetic = 0, Cartesian = 1 };

struct CoordToolValues {
    GeodeticForm localForm = GeodeticForm::Geodetic;
    GeodeticForm wgsForm = GeodeticForm::Geodetic;
    double local[3] = {0, 0, 0}; // B, L (dd.mmss), H; or X, Y, Z
    double wgs[3] = {0, 0, 0};
    double plane[3] = {0, 0, 0}; // x north, y east, h
    double grid[3] = {0, 0, 0};
};

enum class ToolDirection {
    LocalToPlane,
    PlaneToLocal,
    LocalToWgs,
    WgsToLocal,
    PlaneToGrid,
    GridToPlane,
    WgsToGrid,
    GridToWgs,
};

class CoordConvertTool {
public:
    // Converts in one direction; false (values unchanged) when the projection refused the point.
    bool Convert(ToolDirection direction, const ConvertPar& par, CoordToolValues& v);
    // Shows a group in the other form (nothing when it is in that form already).
    void SwitchLocalForm(GeodeticForm form, const ConvertPar& par, CoordToolValues& v);
    void SwitchWgsForm(GeodeticForm form, CoordToolValues& v);

private:
    struct Geodetic {
        double latDeg, lonDeg, h;
    };
    Geodetic readGroup(const double* values, GeodeticForm form, double a, double invF);
    void writeGroup(const Geodetic& g, GeodeticForm form, double a, double invF, double* values);
    double heightAnomaly(const ConvertPar& par, double x, double y);
    void planeToGrid(const ConvertPar& par, CoordToolValues& v);
    void gridToPlane(const ConvertPar& par, CoordToolValues& v);

    CConvert m_convert;
};

} // namespace coordtools

#include "planning/cogo.h"

#include <cerrno>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "coordtools/library_text.h"
#include "geodesy/convert.h"
#include "platform/angles.h"
#include "platform/text.h"
#include "project/number_text.h"

namespace planning {

namespace {

using platform::kRadToDeg;
// WGS-84, as the receivers give their positions.
constexpr double kWgs84A = 6378137.0;
constexpr double kWgs84InvF = 298.257223563;
// Relative tolerance of the closing tests: rounding of the squares and products alone never
// opens a triangle or makes two lines cross that are parallel.
constexpr double kRelativeTolerance = 1e-12;

bool coincident(PlaneXY a, PlaneXY b)
{
    return std::fabs(a.x - b.x) < kCoincident && std::fabs(a.y - b.y) < kCoincident;
}

bool allFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// A result holding a NaN or an infinity is no result.
PointResult pointResult(double x, double y)
{
    if (!allFinite({x, y}))
        return {};
    return {true, x, y};
}

double packedToRadians(double packed) { return CConvert::ConvertAngle(packed, true, 10); }

// Unit vector along S-E and the unit normal to its side (right: +90 degrees in azimuth).
struct BaseLine {
    double length = 0.0;
    double ux = 0.0, uy = 0.0; // along
    double nx = 0.0, ny = 0.0; // across, towards the side
};

BaseLine baseLine(PlaneXY s, PlaneXY e, CogoSide side)
{
    BaseLine b;
    const double dx = e.x - s.x, dy = e.y - s.y;
    b.length = std::hypot(dx, dy);
    b.ux = dx / b.length;
    b.uy = dy / b.length;
    // With x north and y east, turning the azimuth by +90 degrees maps (cos a, sin a) to (-sin a, cos a).
    b.nx = side == CogoSide::Right ? -b.uy : b.uy;
    b.ny = side == CogoSide::Right ? b.ux : -b.ux;
    return b;
}

// Azimuth in degrees, taken into [1e-6, 360) as the deflection needs it.
double deflectionAzimuth(double dy, double dx)
{
    double a = std::atan2(dy, dx) * kRadToDeg;
    if (a < 1e-6)
        a += 360.0;
    if (a >= 360.0)
        a -= 360.0;
    return a;
}

std::string line(std::string_view label, std::string_view value) { return std::string(label) + ": " + std::string(value); }

} // namespace

PointResult CogoForward(PlaneXY start, double distance, double azimuthPacked)
{
    const double a = packedToRadians(azimuthPacked);
    return pointResult(start.x + distance * std::cos(a), start.y + distance * std::sin(a));
}

InverseResult CogoInverse(const Coordinate& start, const Coordinate& end)
{
    const double dx = end.x - start.x, dy = end.y - start.y;
    InverseResult r;
    r.azimuth = std::atan2(dy, dx) * kRadToDeg;
    if (r.azimuth < 0.0)
        r.azimuth += 360.0;
    if (r.azimuth >= 360.0) // a tiny negative angle rounds up to a full turn
        r.azimuth = 0.0;
    r.distance = std::hypot(dx, dy);
    r.heightDiff = end.h - start.h;
    r.valid = allFinite({r.azimuth, r.distance, r.heightDiff});
    return r.valid ? r : InverseResult{};
}

SideAngleResult CogoSideAngle(PlaneXY s, PlaneXY e, PlaneXY p)
{
    if (coincident(s, e))
        return {};
    // The foot distances and the offset are those of Heron's triangle S-E-P, taken from the dot and
    // cross products: for P on or near the line Heron's product rounds below zero, these never do.
    const double ex = e.x - s.x, ey = e.y - s.y;
    const double L = std::hypot(ex, ey);
    const double cross = ex * (p.y - s.y) - ey * (p.x - s.x);
    const double alongS = (ex * (p.x - s.x) + ey * (p.y - s.y)) / L;
    const double alongE = (ex * (e.x - p.x) + ey * (e.y - p.y)) / L;

    SideAngleResult r;
    r.offset = std::fabs(cross) / L;
    r.fromStart = std::fabs(alongS);
    r.fromEnd = std::fabs(alongE);
    const double a1 = deflectionAzimuth(s.y - e.y, s.x - e.x); // E back to S
    const double a2 = deflectionAzimuth(p.y - e.y, p.x - e.x); // E to P
    r.deflection = 180.0 - (a1 - a2);
    if (r.deflection > 180.0)
        r.deflection -= 360.0;
    r.valid = allFinite({r.offset, r.fromStart, r.fromEnd, r.deflection});
    return r.valid ? r : SideAngleResult{};
}

PointResult CogoSidePoint(PlaneXY s, PlaneXY e, const SidePointInput& in)
{
    double a = 0.0, b = 0.0;
    if (in.mode == SidePointMode::Angle) {
        a = in.fromEnd;
        b = packedToRadians(in.anglePacked);
    } else {
        a = in.reference == SidePointReference::FromEnd ? std::hypot(e.x - s.x, e.y - s.y) - in.fromEnd : in.fromStart;
        b = in.offset;
    }
    if (coincident(s, e) || !(a >= 0.0) || !(b >= 0.0))
        return {};
    if (in.mode == SidePointMode::Offset) {
        const BaseLine base = baseLine(s, e, in.side);
        return pointResult(s.x + a * base.ux + b * base.nx, s.y + a * base.uy + b * base.ny);
    }
    // The line's direction measured from +y towards +x; a left turn raises it.
    const double t = std::atan2(e.x - s.x, e.y - s.y);
    const double u = in.side == CogoSide::Left ? t + b : t - b;
    return pointResult(e.x + a * std::sin(u), e.y + a * std::cos(u));
}

PointResult CogoLineIntersection(PlaneXY p1, PlaneXY p2, PlaneXY p3, PlaneXY p4)
{
    const double dx1 = p1.x - p2.x, dy1 = p1.y - p2.y, dx2 = p3.x - p4.x, dy2 = p3.y - p4.y;
    const bool bothConstantX = std::fabs(dx1) < kCoincident && std::fabs(dx2) < kCoincident;
    if (bothConstantX || coincident(p1, p2) || coincident(p3, p4))
        return {};
    const double det = dx1 * dy2 - dx2 * dy1;
    // Parallel lines (any direction): the determinant is zero but for the rounding of its products.
    if (std::fabs(det) <= kRelativeTolerance * (std::fabs(dx1 * dy2) + std::fabs(dx2 * dy1)))
        return {};
    // Worked relative to p1, so grid-sized coordinates do not swamp the products.
    const double x3 = p3.x - p1.x, y3 = p3.y - p1.y;
    const double y = (-y3 * dx2 * dy1 + x3 * dy1 * dy2) / det;
    // x from a line that does not keep y constant, the steeper one when both qualify.
    const bool fromLine2 = std::fabs(dy1) < kCoincident || std::fabs(dy2) > std::fabs(dy1);
    const double x = fromLine2 ? x3 + (y - y3) * dx2 / dy2 : y * dx1 / dy1;
    return pointResult(p1.x + x, p1.y + y);
}

PointResult CogoDistanceIntersection(PlaneXY s, PlaneXY e, double dS, double dE, CogoSide side)
{
    if (coincident(s, e) || !(dS >= 0.0) || !(dE >= 0.0))
        return {};
    const BaseLine base = baseLine(s, e, side);
    const double L = base.length;
    // Each side of the triangle must reach across the other two; rounding alone may not open it.
    const double slack = kRelativeTolerance * (dS + dE + L);
    if (dS + dE < L - slack || dS + L < dE - slack || dE + L < dS - slack)
        return {};
    const double foot = (dS * dS - dE * dE + L * L) / (2.0 * L); // signed, from S towards E
    const double h = std::sqrt(std::max(0.0, dS * dS - foot * foot));
    return pointResult(s.x + foot * base.ux + h * base.nx, s.y + foot * base.uy + h * base.ny);
}

double CogoSpaceDistance(const GeodeticPoint& a, const GeodeticPoint& b)
{
    CConvert convert;
    convert.SetEllipsoid(kWgs84A, kWgs84InvF);
    double X1, Y1, Z1, X2, Y2, Z2;
    convert.BLHToXYZ(packedToRadians(a.latPacked) * kRadToDeg, packedToRadians(a.lonPacked) * kRadToDeg, a.h, &X1, &Y1,
                     &Z1);
    convert.BLHToXYZ(packedToRadians(b.latPacked) * kRadToDeg, packedToRadians(b.lonPacked) * kRadToDeg, b.h, &X2, &Y2,
                     &Z2);
    // Shown and kept to the millimetre.
    return CConvert::RoundDecimal(std::sqrt((X2 - X1) * (X2 - X1) + (Y2 - Y1) * (Y2 - Y1) + (Z2 - Z1) * (Z2 - Z1)), 3);
}

std::string PointReport(std::string_view title, std::string_view name, double x, double y)
{
    return std::string(title) + "\r\n" + line("点名", name) + "\r\n" + line("坐标x", project::FormatFixed(x, 3)) + "\r\n" +
           line("坐标y", project::FormatFixed(y, 3)) + "\r\n";
}

std::string InverseReport(const InverseResult& r)
{
    return std::string(kInverseTitle) + "\r\n" + line("方位", CConvert::DegreeToDmsString(r.azimuth)) + "\r\n" +
           line("度", project::FormatFixed(r.azimuth, 8)) + "\r\n" + line("距离", project::FormatFixed(r.distance, 3)) +
           "\r\n" + line("高差", project::FormatFixed(r.heightDiff, 3)) + "\r\n";
}

std::string SideAngleReport(const SideAngleResult& r)
{
    return std::string(kSideAngleTitle) + "\r\n" + line("起点距", project::FormatFixed(r.fromStart, 3)) + "\r\n" +
           line("终点距", project::FormatFixed(r.fromEnd, 3)) + "\r\n" + line("偏距", project::FormatFixed(r.offset, 3)) +
           "\r\n" + line("偏转角", CConvert::DegreeToDmsString(r.deflection)) + "\r\n" +
           line("偏转角", project::FormatFixed(r.deflection, 8) + " 度");
}

std::string LibraryLine(const Coordinate& point)
{
    return "0," + point.name + "," + project::FormatFixed(point.x, 3) + "," + project::FormatFixed(point.y, 3) + "," +
           project::FormatFixed(point.h, 3) + "," + point.code + ",";
}

LibraryAppend AppendToCoordLibrary(const std::filesystem::path& library, const Coordinate& point)
{
    if (!coordtools::IsStorableField(point.name) || !coordtools::IsStorableField(point.code))
        return LibraryAppend::BadName;
    platform::TextFileWriter writer;
    writer.line(LibraryLine(point));
    return writer.append(library, false) ? LibraryAppend::Saved : LibraryAppend::OpenFailed;
}

} // namespace planning

#pragma once
// The small plane problems of the COGO calculator, their report texts, and the line that stores a
// computed point in the project's plane-coordinate library.
//
// Conventions: plane points are metres with x north and y east; azimuths are degrees clockwise from
// north; angles typed by the user are packed dd.mmss. Left and right are seen facing from the start
// point S towards the end point E. Two points coincide when both coordinate differences are below
// kCoincident.
//
// Method and accuracy: closed formulas in double precision. The problems that work on a base line
// (side angle, offset point, distance intersection) measure along and across it from its own start,
// so points at grid magnitudes (x about 3e6 m) keep their millimetres: an intersection lies on both
// lines, a distance intersection at its two distances and an offset point at its offset to within
// 1e-6 m. The space distance is the chord between two WGS-84 points through CConvert::BLHToXYZ,
// rounded to the millimetre.
//
// Failure: input a problem cannot solve gives valid = false and no numbers; a result holding a NaN or
// an infinity is never valid. Everything here is pure and may run on any thread; only the library
// append touches a file.
#include <filesystem>
#include <string>
#include <string_view>

namespace planning {

inline constexpr double kCoincident = 1e-6;

// One named point of the calculator.
struct Coordinate {
    std::string name;
    double x = 0.0, y = 0.0, h = 0.0;
    std::string code;
};

struct PlaneXY {
    double x = 0.0, y = 0.0;
};

enum class CogoSide { Left = 0, Right = 1 };

struct PointResult {
    bool valid = false;
    double x = 0.0, y = 0.0;
};

// ---- forward and inverse

// The point at `distance` from (x, y) on the packed-dms azimuth. A negative distance goes the other way.
PointResult CogoForward(PlaneXY start, double distance, double azimuthPacked);

struct InverseResult {
    bool valid = false;
    double azimuth = 0.0; // decimal degrees in [0, 360)
    double distance = 0.0;
    double heightDiff = 0.0; // end minus start
};
// Coincident points are accepted (azimuth 0, distance 0).
InverseResult CogoInverse(const Coordinate& start, const Coordinate& end);

// ---- side angle and offset of P from the line S-E

struct SideAngleResult {
    bool valid = false;
    double fromStart = 0.0, fromEnd = 0.0; // along the line to the foot of P, magnitudes
    double offset = 0.0;                   // across the line, magnitude
    double deflection = 0.0;               // at E, from the line's direction to P, degrees in (-180, 180]
};
SideAngleResult CogoSideAngle(PlaneXY s, PlaneXY e, PlaneXY p);

// ---- offset point from the line S-E

enum class SidePointMode { Offset = 0, Angle = 1 };
enum class SidePointReference { FromStart = 0, FromEnd = 1 };

struct SidePointInput {
    SidePointMode mode = SidePointMode::Offset;
    CogoSide side = CogoSide::Left;
    SidePointReference reference = SidePointReference::FromStart;
    double fromStart = 0.0, fromEnd = 0.0;
    double offset = 0.0;
    double anglePacked = 0.0; // deflection at E, dd.mmss
};
// Offset mode: the foot at the distance along the line, then the offset across it. Angle mode: the
// point at fromEnd from E, on the prolongation turned by the angle. Negative parameters are refused.
PointResult CogoSidePoint(PlaneXY s, PlaneXY e, const SidePointInput& in);

// ---- intersections

// The intersection of the unbounded lines p1-p2 and p3-p4; not valid for parallel lines or a line
// without length.
PointResult CogoLineIntersection(PlaneXY p1, PlaneXY p2, PlaneXY p3, PlaneXY p4);

// The point at dS from S and dE from E on the given side of S-E. The foot of its perpendicular lies
// at the signed distance (dS^2 - dE^2 + L^2) / 2L from S, so it may lie behind S. Not valid when the
// distances cannot close a triangle with the base line.
PointResult CogoDistanceIntersection(PlaneXY s, PlaneXY e, double dS, double dE, CogoSide side);

// ---- space distance

struct GeodeticPoint {
    double latPacked = 0.0, lonPacked = 0.0; // dd.mmss
    double h = 0.0;                          // above the ellipsoid, m
};
// The chord between two WGS-84 points in metres, rounded to the millimetre.
double CogoSpaceDistance(const GeodeticPoint& a, const GeodeticPoint& b);

// ---- reports

inline constexpr std::string_view kForwardTitle = "坐标正算——计算成功";
inline constexpr std::string_view kInverseTitle = "坐标反算——计算成功";
inline constexpr std::string_view kSideAngleTitle = "偏角偏距计算——计算成功";
inline constexpr std::string_view kSidePointTitle = "偏点计算——计算成功";
inline constexpr std::string_view kIntersectionTitle = "交会计算——计算成功";
inline constexpr std::string_view kDistanceIntersectionTitle = "测边交会计算——计算成功";
// Shown instead of a report when the result is not valid.
inline constexpr std::string_view kInvalidInputText = "请在输入对话框中正确输入数据";

// The report of a computed point: title, name, x and y, each line ending in CR LF.
std::string PointReport(std::string_view title, std::string_view name, double x, double y);
std::string InverseReport(const InverseResult& r);
// Its last line has no line end.
std::string SideAngleReport(const SideAngleResult& r);

// ---- the plane-coordinate library

inline constexpr std::string_view kLibraryOpenFailedText = "打开坐标库文件失败!";
inline constexpr std::string_view kLibrarySavedText = "保存成功!";

enum class LibraryAppend {
    Saved,
    BadName,    // a comma or line break in the name or code would break the line apart
    OpenFailed, // missing or not writable; a missing library is never created
};
// The library line of a point: "0,name,x,y,h,code," with the numbers "%.3f".
std::string LibraryLine(const Coordinate& point);
// Appends the point's line (GBK, CR LF) to an existing library file.
LibraryAppend AppendToCoordLibrary(const std::filesystem::path& library, const Coordinate& point);

} // namespace planning

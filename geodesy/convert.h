#pragma once
// CConvert: the coordinate conversion engine. It turns WGS-84 latitude, longitude and ellipsoidal
// height into the project's plane grid and back, through, in this order, the seven-parameter datum
// shift, the map projection, the plane four-parameter set and the correction offsets.
//
// Methods and accuracy (all checked against PROJ and GeographicLib in tests/geodesy):
// - Geodetic <-> geocentric: closed forward; the inverse is Bowring's formula, one step within about
//   19 km of the ellipsoid (under 6e-13 rad, 4 micrometres) and two beyond (to rounding), with a
//   height formula that holds at every latitude. Both agree with PROJ's cart to 1e-8 m and 1e-12 rad
//   from 10 km below to 40 000 km above the ellipsoid, poles and equator included.
// - Transverse Mercator (types 0, 1, 2 and 8 or more): Redfearn's series to the 7th power of the
//   longitude difference, the meridian arc and footpoint latitude to e^8. Against the exact
//   projection: 0.03 mm forward and 0.07 mm inverse within 3 degrees of the central meridian, 0.5 mm
//   within 6 degrees, about 1 cm at 9 degrees (the error grows as the 8th power of the longitude
//   difference); forward then inverse returns the point to 5e-10 degrees. A projection height
//   h0 raises the semi-major axis by h0 (1 - e^2 sin^2 B) / sqrt(1 - e^2) at the latitude B of each
//   radius, which lifts the Gaussian mean radius at B by exactly h0.
// - Types 3 to 7: see geodesy/project.h.
// - Seven parameters: the linearised coordinate-frame (Bursa-Wolf) rotation with the scale on the
//   diagonal only (PROJ's helmert +approx scales the whole matrix: they differ by |m| |r| |X|, under
//   a millimetre for usual sets). The inverse is the transposed rotation with 1 - m and leaves about
//   2 eps (|shift| + eps |X|), eps = |m| + sqrt(3) max|r|: a few millimetres for usual sets, about
//   1.5 cm for rotations of 6" with shifts of 150 m.
// - Four parameters: two-dimensional similarity, exact inverse; least-squares solution in closed form.
// - Height fitting: constant, plane or quadric anomaly surface by least squares (normal equations,
//   Gauss-Jordan inverse with full pivoting).
//
// Conventions: x is the northing, y the easting (except types 3 and 4, whose x is the coordinate
// across the central meridian); parameters typed by users are packed dd.mmss; positions are decimal
// degrees in and radians or degrees out as each operation says.
//
// An engine is loaded before use and used by one thread at a time. Loading a parameter set prepares
// the projection once; points converted afterwards with the same parameters reuse that set-up. A
// chain compares the set it is given with the one it prepared in a single test of their bits, and
// projects with its own set-up, so an unchanged set costs no other check.
#include "geodesy/convert_par.h"
#include "geodesy/project.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// One common point of the plane four-parameter solution.
struct convertfour {
    double dSrcX = 0, dSrcY = 0;  // point in the source plane (as the engine converts it), m
    double dDstX = 0, dDstY = 0;  // the same point in the target plane (as known), m
    double dSrcXc = 0, dSrcYc = 0, dDstXc = 0, dDstYc = 0; // the four minus their means (solver output)
};

// One point of the height fitting.
struct convertnihe {
    double dReserved1 = 0, dReserved2 = 0;
    double dSrcH = 0;   // height produced by the conversion chain, m
    double dKnownH = 0; // known local height, m
    double dX = 0, dY = 0; // plane position; replaced by its offsets from the centroid by a fit
};

class CConvert {
public:
    // Results of FitHeightParameters.
    static constexpr int kFitNoPoints = 0;
    static constexpr int kFitDone = 1;
    // The normal matrix of the fit was singular: nothing was changed. The caller shows
    // kMatrixSingularText with caption kMatrixSingularCaption.
    static constexpr int kFitSingular = 2;

    CConvert();
    virtual ~CConvert() = default;
    CConvert(const CConvert&) = delete;
    CConvert& operator=(const CConvert&) = delete;

    // ---- ellipsoid and angles
    void SetEllipsoid(double a, double invF);
    // bRadians set: packed dd.mmss to radians; clear: radians to dd.mmss rounded to nDecimals.
    static double ConvertAngle(double value, bool bRadians, int nDecimals = 10);
    static double RoundDecimal(double value, int nDecimals);
    static double DmsTextToDegree(std::string_view text, char separator);
    static void SplitDegMinSec(std::string_view text, int* deg, int* min, double* sec, char separator);
    static void SplitIntTriple(std::string_view text, int* a, int* b, int* c, char separator);
    static std::string DegreeToDmsString(double degrees);
    static std::string DegreeToPackedDms(double degrees, int kind);
    static std::string RadianToDmsString(double radians);

    // ---- geocentric, time, plane helpers
    void BLHToXYZ(double latDeg, double lonDeg, double h, double* X, double* Y, double* Z) const;
    void XYZToBLH(double X, double Y, double Z, double* latRad, double* lonRad, double* h) const;
    // Date "year-month-day", time "hh:mm:ss"; returns the GPS week and the seconds of the week.
    static int DateTimeToGpsTime(std::string_view date, std::string_view time, double* secondsOfWeek);
    // Azimuth (degrees, (0, 360], from point 2 to point 1) and distance.
    static void CalcAzimuthDistance(double x1, double y1, double x2, double y2, double* azimuth, double* distance);
    // Shortens a path (UTF-8) for a narrow field; lengths count the bytes of its GBK form.
    static std::string ShortenPath(const std::string& path, int maxLength);

    // ---- transverse Mercator (types 0, 1, 2, 8 and above)
    double MeridianArc(double f, double B) const;
    double FootpointLatitude(double f, double S, double Bh) const;
    void BLToGaussXY(double latDeg, double lonDeg, double* x, double* y);
    void GaussXYToBL(double x, double y, double* latRad, double* lonRad);

    // ---- datum and plane transformations
    void SetSevenParameters(double dx, double dy, double dz, double rxSec, double rySec, double rzSec, double ppm);
    void ApplySevenParameters(double* X, double* Y, double* Z) const;
    void InverseSevenParameters(double* X, double* Y, double* Z) const;
    void SetFourParameters(double dx, double dy, double angleDms, double k);
    void ApplyFourParameters(double* x, double* y);
    void InverseFourParameters(double* x, double* y);
    int SolveFourParameters();
    void SetFitPointThresholds(int planeMin, int surfaceMin);
    void SetHeightFitParameters(double a0, double a1, double a2, double a3, double a4, double a5, double x0,
                                double y0);
    void GetHeightFitValue(double x, double y, double* zeta) const;
    int FitHeightParameters();

    // ---- projection dispatch and chains
    void SetProjectionParameters(double xConst, double yConst, double centralDms, double scale, double baseLatDms,
                                 double projHeight, double azimuthDms, double lat2Dms, double lon2Dms,
                                 double lat1Dms, double lon1Dms);
    // Return 1 on success, 0 when the projection rejected its parameters or the point (types 5 to 7);
    // the outputs are then left as they were.
    int BLToPlane(int type, double latDeg, double lonDeg, double* x, double* y);
    int PlaneToBL(int type, double x, double y, double* latRad, double* lonRad);
    // The chains return 1 on success and 0 when the projection failed (outputs then untouched).
    int Wgs84ToLocalPlane(double latDeg, double lonDeg, double h, const ConvertPar& par, double* x, double* y,
                          double* hOut);
    int LocalPlaneToWgs84(double x, double y, double h, const ConvertPar& par, double* latRad, double* lonRad,
                          double* hOut);
    void Wgs84ToLocalBL(double* latDeg, double* lonDeg, double* h, const ConvertPar& par);
    void LocalToWgs84BL(double* latDeg, double* lonDeg, double* h, const ConvertPar& par);

    // ---- state (public as the engine's users read it)
    CProject m_project;
    int m_nPlaneFitMin = 0;
    int m_nSurfaceFitMin = 0;
    double m_dFourK = 1;
    double m_dFourAngle = 0; // radians after SetFourParameters; dd.mmss after SolveFourParameters
    double m_dFourDx = 0, m_dFourDy = 0;
    double m_dSevenDx = 0, m_dSevenDy = 0, m_dSevenDz = 0;
    double m_dSevenRx = 0, m_dSevenRy = 0, m_dSevenRz = 0; // radians
    double m_dSevenScale = 0;                              // ratio
    double m_dFitA0 = 0, m_dFitA1 = 0, m_dFitA2 = 0, m_dFitA3 = 0, m_dFitA4 = 0, m_dFitA5 = 0;
    double m_dFitX0 = 0, m_dFitY0 = 0;
    double m_dA = 0;
    double m_dInvF = 0;
    double m_dProjHeight = 0;
    double m_dXConst = 0, m_dYConst = 0;
    double m_dCentralMeridian = 0; // decimal degrees
    double m_dScale = 1;
    double m_dBaseLat = 0;         // decimal degrees
    double m_dAzimuth = 0;         // decimal degrees
    double m_dLat2 = 0, m_dLon2 = 0, m_dLat1 = 0, m_dLon1 = 0; // decimal degrees
    std::vector<convertfour> m_fourPoints;
    std::vector<convertnihe> m_fitPoints;

private:
    // Ellipsoid constants derived from a and 1/f.
    struct Ellipsoid {
        double a = 0, invF = 0, f = 0, e2 = 0;
        double b = 0;                 // semi-minor axis
        double e2a = 0, ep2b = 0;     // e^2 a and e'^2 b of Bowring's formula
        double invA2 = 0, invB2 = 0;  // 1 / a^2 and 1 / b^2
    };
    // A geodetic position with the sine and cosine of its latitude, which the projection reuses.
    struct Geodetic {
        double lat = 0, lon = 0, h = 0, sinLat = 0, cosLat = 1;
    };
    static Ellipsoid makeEllipsoid(double a, double invF);
    static void blhToXyz(const Ellipsoid& el, double latRad, double lonRad, double h, double* X, double* Y, double* Z);
    static Geodetic geodeticOf(const Ellipsoid& el, double X, double Y, double Z);
    static void xyzToBlh(const Ellipsoid& el, double X, double Y, double Z, double* latRad, double* lonRad, double* h);

    // Transverse Mercator set-up: the series constants and the meridian arc of the base latitude.
    struct TransverseMercator {
        double a = 0, f = 0, e2 = 0, h0 = 0, k0 = 1, x0 = 0, y0 = 0, L0 = 0, B0 = 0;
        double A = 0, B1 = 0, C1 = 0, D1 = 0, E1 = 0;  // meridian arc
        double c1 = 0, c2 = 0, c3 = 0, c4 = 0;         // footpoint latitude
        double S0 = 0;                                 // meridian arc of the base latitude
        // The constant parts of the formulas, each evaluated once as the formulas evaluate it.
        bool raised = false;                           // a projection height is set
        double oneMinusE2 = 1, sqrtOneMinusE2 = 1;
        double halfB1 = 0, quarterC1 = 0, sixthD1 = 0, eighthE1 = 0;
        double arcScale = 0, footScale = 0;            // a (1 - e^2) and a (1 - e^2) A without a height
        double heightRaise(double sinB) const;         // E(B)
        double arc(double B, double sinB, double cosB) const;
        // The footpoint latitude of the arc S, with the height raise taken at the latitude Bh.
        double footpoint(double S, double Bh) const;
        // Latitude and longitude in radians (with the sine and cosine of the latitude) to x, y; and back.
        void forward(double B, double sinB, double cosB, double lon, double* x, double* y) const;
        void inverse(double x, double y, double* latRad, double* lonRad) const;
    };
    static TransverseMercator makeTransverseMercator(double a, double invF, double h0, double k0, double x0, double y0,
                                                     double L0deg, double B0deg);

    // What the current projection set-up was made from.
    struct ProjectionKey {
        int kind = -1; // 0 transverse Mercator, 3..7 the CProject types
        double a = 0, invF = 0, xConst = 0, yConst = 0, central = 0, scale = 0, baseLat = 0, projHeight = 0,
               azimuth = 0, lat2 = 0, lon2 = 0, lat1 = 0, lon1 = 0;
        bool operator==(const ProjectionKey&) const = default;
    };
    static int projectionKind(int type);
    ProjectionKey currentProjectionKey(int type) const;
    // Makes the set-up for the current members when they changed; false when it was rejected.
    bool prepareProjection(int type);

    // A seven-parameter set as the transformation uses it: rotations in radians, scale as a ratio.
    struct Seven {
        double dx = 0, dy = 0, dz = 0, rx = 0, ry = 0, rz = 0, scale = 0;
    };
    static Seven makeSeven(double dx, double dy, double dz, double rxSec, double rySec, double rzSec, double ppm);
    Seven memberSeven() const;
    void storeSeven(const Seven& s);
    static void applySeven(const Seven& s, double* X, double* Y, double* Z);
    static void inverseSeven(const Seven& s, double* X, double* Y, double* Z);
    // A four-parameter set with the sine and cosine of its rotation.
    struct Four {
        double dx = 0, dy = 0, k = 1, sin = 0, cos = 1;
    };
    static void applyFour(const Four& f, double* x, double* y);
    static void inverseFour(const Four& f, double* x, double* y);

    // The numeric fields of the last ConvertPar a chain was loaded from, and what was derived.
    bool sameChainParameters(const ConvertPar& par) const;
    void loadChain(const ConvertPar& par);
    void publishProjection();
    void publishSeven();
    void publishFour();
    void fourSinCos(double* s, double* c);
    // The projection step of the loaded chain from local geodetic coordinates; false when it failed.
    bool chainProject(const Geodetic& g, double* px, double* py);
    bool chainProjectDegrees(double latDeg, double lonDeg, double* px, double* py);

    // The packed angles SetProjectionParameters was last given and their degrees: the survey sets the
    // same projection before every fix, and the conversion of seven angles costs more than the fix.
    struct ProjectionAngles {
        bool set = false;
        std::array<double, 7> dms{}, degrees{};
    };
    ProjectionAngles m_projAngles;
    ProjectionKey m_projKey;
    bool m_projKeySet = false;
    bool m_projValid = false;
    TransverseMercator m_tm;
    double m_fourSinCosAngle = 0, m_fourSin = 0, m_fourCos = 1;

    bool m_chainLoaded = false;
    ConvertPar m_chainPar;          // numeric fields only; its texts stay empty
    double m_chainCentral = 0, m_chainBaseLat = 0, m_chainAzimuth = 0;
    double m_chainLat2 = 0, m_chainLon2 = 0, m_chainLat1 = 0, m_chainLon1 = 0, m_chainFourAngle = 0;
    Ellipsoid m_wgs84;
    Ellipsoid m_local;
    // The chain projects with its own set-up, so conversions with an unchanged set do not compare the
    // projection members; they are stored for the callers that read them.
    bool m_chainTransverseMercator = false;
    TransverseMercator m_chainTm;
    Seven m_chainSeven;
    Four m_chainFour;
};

// Texts the callers show for a singular matrix.
inline constexpr std::string_view kMatrixSingularText = "发生错误，不能正确计算该矩阵的逆阵!\n";
inline constexpr std::string_view kMatrixSingularCaption = "矩阵运算提示";

#pragma once
// CProject: the projections that the transverse Mercator series of CConvert does not compute.
//
//   type 3  stereographic on the ellipsoid through the conformal latitude, one tangent point at the
//           base latitude (oblique, equatorial and polar aspects; the polar aspect has true scale
//           k0 at the pole);
//   type 4  double stereographic: Gauss conformal sphere, then the stereographic on the sphere;
//   type 5  normal Mercator on the ellipsoid, true scale at the base latitude (the configured scale
//           is not used); its inverse is the isometric-latitude series to e^8;
//   type 6  oblique Mercator (Hotine) given the centre longitude, base latitude and azimuth of the
//           central line; the grid is rotated by gamma0, the angle of the central line at the
//           natural origin, and u is counted from the natural origin;
//   type 7  oblique Mercator (Hotine) given two points of the central line; the grid is rotated by
//           the azimuth of the central line at the natural origin.
//
// Accuracy: the closed formulas are exact to rounding; the iterated inverses stop at 1e-10 rad
// (types 3, 6, 7) and 1e-14 rad (type 4); the type-5 inverse series leaves about 2e-12 rad. The test
// suite checks every type against PROJ (stere, sterea, merc, omerc) in both directions.
//
// Angles are radians, lengths metres. Types 3 and 4 give the coordinate across the central meridian
// first (with the X constant added) and the one along it second; types 5 to 7 give an easting and a
// northing. Each set-up is run once per parameter set; the conversions that follow reuse it.

// The parameters of a stereographic conversion and the point to convert.
struct StereographicRecord {
    double dA = 0;      // semi-major axis
    double dInvF = 0;   // inverse flattening
    double dLam0 = 0;   // central meridian
    double dPhi0 = 0;   // base latitude
    double dX0 = 0;     // X constant, added to the first result
    double dY0 = 0;     // Y constant, added to the second result
    double dK0 = 1;     // scale at the origin
    double dLam = 0;    // longitude (forward input, inverse output)
    double dPhi = 0;    // latitude
    double dX = 0;      // first plane coordinate (forward output, inverse input)
    double dY = 0;      // second plane coordinate
};

class CProject {
public:
    // Bits that the Mercator set-ups and conversions return (0 = success).
    static constexpr int kWarnLongitude = 0x4000; // oblique Mercator: |lambda - lambda0| >= pi/2, result computed

    CProject();
    virtual ~CProject() = default;

    // Types 3 (variant 0) and 4 (variant 1): fills dX, dY from dLam, dPhi, and back.
    void StereographicForward(StereographicRecord& rec, int variant);
    void StereographicInverse(StereographicRecord& rec, int variant);

    // Type 5. The set-up returns the scale derived from the base latitude through k.
    int SetMercator(double a, double f, double phi0, double lam0, double falseEasting, double falseNorthing,
                    double* k);
    int MercatorForward(double lat, double lon, double* easting, double* northing) const;
    int MercatorInverse(double easting, double northing, double* lat, double* lon) const;

    // Types 6 and 7. A set-up that finds an error keeps the previous state and returns the bits.
    int SetObliqueMercatorByAzimuth(double a, double f, double phi0, double lamc, double azimuth,
                                    double falseEasting, double falseNorthing, double k0);
    int SetObliqueMercatorByPoints(double a, double f, double phi0, double phi1, double lam1, double phi2,
                                   double lam2, double falseEasting, double falseNorthing, double k0);
    int ObliqueMercatorForward(double lat, double lon, double* easting, double* northing) const;
    int ObliqueMercatorInverse(double easting, double northing, double* lat, double* lon) const;

private:
    // Stereographic set-up, kept until the parameters change.
    struct Stereo {
        bool valid = false;
        int variant = -1;
        double a = 0, invF = 0, lam0 = 0, phi0 = 0, k0 = 0;
        double e = 0, e2 = 0;
        enum Aspect { Oblique, NorthPole, SouthPole } aspect = Oblique;
        double sinX1 = 0, cosX1 = 1, akm1 = 0; // type 3
        double R = 0, C = 0, chi0 = 0, sinChi0 = 0, cosChi0 = 1, ratexp = 0, K = 0; // type 4
    };
    const Stereo& stereoSetup(const StereographicRecord& rec, int variant);

    // Normal Mercator state (type 5), owned by this engine.
    struct Mercator {
        double a = 0, f = 0, e = 0, e2 = 0, phi0 = 0, lam0 = 0, falseNorthing = 0, falseEasting = 0, k = 1;
        double c2 = 0, c4 = 0, c6 = 0, c8 = 0;
        double deltaEasting = 0, deltaNorthing = 0;
    };

    // Oblique Mercator state (types 6 and 7).
    struct Oblique {
        double e = 0, halfE = 0, a = 0, f = 0;
        double A = 0, B = 0, E = 0;
        double gamma0 = 0, azimuth = 0, lam0 = 0, cosGamma0 = 1, sinGamma0 = 0;
        double sinRot = 0, cosRot = 1, AoverB = 0, BoverA = 0;
        double phi0 = 0, phi1 = 0, lam1 = 0, phi2 = 0, lam2 = 0, k0 = 1;
        double falseNorthing = 0, falseEasting = 0;
        double deltaNorthing = 40000000.0, deltaEasting = 40000000.0;
    };
    struct HotineCommon {
        double e2, e, B, A, t0, D, F, E;
    };
    static int checkObliqueCommon(double a, double f, double phi0, double k0);
    static HotineCommon hotineCommon(double a, double f, double phi0, double k0);
    static Oblique obliqueBase(const HotineCommon& h, double a, double f, double phi0, double k0, double falseEasting,
                               double falseNorthing);
    // gamma0 and the grid rotation angle with their sines and cosines.
    static void setCentralLine(Oblique& o, double gamma0, double rotation);

    Stereo m_stereo;
    Mercator m_mercator;
    Oblique m_oblique;
};

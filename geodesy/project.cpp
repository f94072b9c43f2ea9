/*
 * Converts latitude and longitude to plane coordinates and back for five map projections. The two
 * stereographic kinds receive parameters and point together in one record and pass through
 * stereoSetup, which rebuilds the cached constants when a parameter differs. The normal and
 * oblique Mercator kinds work in two stages: a set-up checks its input, derives the constants and
 * stores them, and the conversions read that stored state. Both oblique set-ups fill the same
 * m_oblique, so the last successful one decides what the oblique conversions compute. Range errors
 * come back as bits, with the output pointers left unwritten.
 */
#include "geodesy/project.h"

#include "geodesy/geodesy_constants.h"

#include <cmath>

using namespace geodesy;

namespace {

// Latitude limit of the normal Mercator: one arc second from a pole.
constexpr double kMercatorMaxLat = 1.5707914786580854;
// Change between passes, in radians, that ends the type-3 latitude iteration; 1e-10 rad is about
// 0.6 mm on the ground.
constexpr double kConvergence = 1e-10;
constexpr int kStereoInversePasses = 8;
constexpr int kGaussInversePasses = 20;
constexpr double kGaussTolerance = 1e-14;
// The oblique Mercator inverse converges in a few passes; the limit only stops a runaway.
constexpr int kObliqueInversePasses = 30;

double adjlon(double lam)
{
    // The limit lies just above pi, so a longitude of pi with a little rounding noise is returned
    // as it is instead of jumping to -pi.
    if (std::fabs(lam) <= 3.14159265359)
        return lam;
    // Removes whole turns, however many there are: for 4.0 rad, floor(7.14 / 6.28) is 1 and the
    // result is -2.283.
    return lam + kPi - kTwoPi * std::floor((lam + kPi) / kTwoPi) - kPi;
}

// ((1 - s) / (1 + s))^n
double srat(double s, double n) { return std::pow((1.0 - s) / (1.0 + s), n); }

// The exponential of the isometric latitude, so 2 atan(result) - pi/2 is the conformal latitude.
// The equator gives 1, hence a conformal latitude of 0; the value grows without bound toward the
// north pole.
double ssfn(double phi, double e)
{
    const double es = e * std::sin(phi);
    return std::tan((kHalfPi + phi) / 2.0) * std::pow((1.0 - es) / (1.0 + es), e / 2.0);
}

// The reciprocal of ssfn: 1 at the equator and falling to 0 at the north pole, which lets the
// polar aspect use it directly as a radius.
double tsfn(double phi, double e)
{
    const double es = e * std::sin(phi);
    return std::tan((kHalfPi - phi) / 2.0) / std::pow((1.0 - es) / (1.0 + es), e / 2.0);
}

// t(phi) of the Hotine projection.
double hotineT(double phi, double e)
{
    // Gives the same value as tsfn; the Hotine formulas raise it to the power B.
    const double es = e * std::sin(phi);
    return std::tan(kPi / 4.0 - phi / 2.0) / std::pow((1.0 - es) / (1.0 + es), e / 2.0);
}

// Brings an angle into [-pi, pi] by one turn.
double intoPi(double lam)
{
    // A single turn reaches the interval only from within [-3pi, 3pi]; a wider angle needs adjlon.
    if (lam > kPi)
        lam -= kTwoPi;
    else if (lam < -kPi)
        lam += kTwoPi;
    return lam;
}

// The range admits both customs, -180 to 180 and 0 to 360 degrees, so the conversions still have
// to wrap the value afterwards.
bool outsideLongitude(double lam) { return lam < -kPi || lam > kTwoPi; }

// Bits 1 (latitude beyond +-latLimit) and 2 (longitude outside [-pi, 2pi]) of a forward conversion.
int geodeticInputBits(double lat, double lon, double latLimit)
{
    return (lat < -latLimit || lat > latLimit ? 1 : 0) | (outsideLongitude(lon) ? 2 : 0);
}

// True when v lies outside centre +- half.
bool outsideRange(double v, double centre, double half) { return v < centre - half || v > centre + half; }

} // namespace

// Loads WGS-84 defaults so that both Mercator conversions have usable constants before any set-up.
// The stereographic cache needs none, because its valid flag starts false and the first conversion
// fills it.
CProject::CProject()
{
    SetObliqueMercatorByPoints(kWgs84A, 1.0 / kWgs84InvF, 45.0 * kDegToRad, 40.0 * kDegToRad, -5.0 * kDegToRad,
                               50.0 * kDegToRad, 5.0 * kDegToRad, 0.0, 0.0, 1.0);
    // Receives the derived scale, which is 1 for base latitude 0; the value is not used further.
    double k = 1.0;
    SetMercator(kWgs84A, 1.0 / kWgs84InvF, 0.0, 0.0, 0.0, 0.0, &k);
}

// ---------------------------------------------------------------------------------------------
// Stereographic (types 3 and 4)

const CProject::Stereo& CProject::stereoSetup(const StereographicRecord& rec, int variant)
{
    Stereo& s = m_stereo;
    // Exact comparison is intended: the same record fields give the same bits, and a tiny change
    // must rebuild the constants. The X and Y constants are not part of the key because the
    // conversions read them from the record each time. The returned reference points at the single
    // cache, so a later set-up overwrites what it shows.
    if (s.valid && s.variant == variant && s.a == rec.dA && s.invF == rec.dInvF && s.lam0 == rec.dLam0
        && s.phi0 == rec.dPhi0 && s.k0 == rec.dK0)
        return s;
    s = Stereo{};
    s.valid = true;
    s.variant = variant;
    s.a = rec.dA;
    s.invF = rec.dInvF;
    s.lam0 = rec.dLam0;
    s.phi0 = rec.dPhi0;
    s.k0 = rec.dK0;
    // With f = 1 / invF this is b = a (1 - f), from which the squared eccentricity follows.
    const double b = rec.dA * (rec.dInvF - 1.0) / rec.dInvF;
    s.e2 = (rec.dA * rec.dA - b * b) / (rec.dA * rec.dA);
    s.e = std::sqrt(s.e2);
    const double phi0 = rec.dPhi0;
    if (variant == 0) {
        // A base latitude within 1e-10 rad of a pole counts as polar, since cos(phi0) in the
        // oblique scale factor would vanish there.
        if (std::fabs(std::fabs(phi0) - kHalfPi) < 1e-10) {
            // Polar aspect with true scale k0 at the pole.
            s.aspect = phi0 < 0 ? Stereo::SouthPole : Stereo::NorthPole;
            s.akm1 = 2.0 * rec.dK0 / std::sqrt(std::pow(1.0 + s.e, 1.0 + s.e) * std::pow(1.0 - s.e, 1.0 - s.e));
        } else {
            // Oblique aspect; at the equator the same formulas give the equatorial one (X1 = 0).
            s.aspect = Stereo::Oblique;
            // Conformal latitude of the tangent point. The oblique aspect works on the conformal
            // sphere, so its sine and cosine replace those of phi0.
            const double X1 = 2.0 * std::atan(ssfn(phi0, s.e)) - kHalfPi;
            const double es = s.e * std::sin(phi0);
            s.akm1 = 2.0 * rec.dK0 * std::cos(phi0) / std::sqrt(1.0 - es * es);
            s.sinX1 = std::sin(X1);
            s.cosX1 = std::cos(X1);
        }
    } else {
        const double sinPhi0 = std::sin(phi0);
        const double cosPhi0 = std::cos(phi0);
        // Radius of the Gauss sphere in units of the semi-major axis: the geometric mean of the
        // two principal radii of curvature at the base latitude.
        s.R = std::sqrt(1.0 - s.e2) / (1.0 - s.e2 * sinPhi0 * sinPhi0);
        // C is the factor from ellipsoidal to spherical longitude differences; the forward
        // multiplies by it and the inverse divides.
        s.C = std::sqrt(1.0 + s.e2 * std::pow(cosPhi0, 4) / (1.0 - s.e2));
        s.chi0 = std::asin(sinPhi0 / s.C);
        s.sinChi0 = std::sin(s.chi0);
        s.cosChi0 = std::cos(s.chi0);
        s.ratexp = 0.5 * s.C * s.e;
        // K is chosen so that the base latitude maps exactly to chi0; the forward latitude formula
        // put at phi0 then returns the tangent point.
        s.K = std::tan(0.5 * s.chi0 + kPi / 4.0)
            / (std::pow(std::tan(0.5 * phi0 + kPi / 4.0), s.C) * srat(s.e * sinPhi0, s.ratexp));
    }
    return s;
}

void CProject::StereographicForward(StereographicRecord& rec, int variant)
{
    const Stereo& s = stereoSetup(rec, variant);
    const double lam = rec.dLam - s.lam0;
    double xh = 0, yh = 0;
    if (variant == 0) {
        double phi = rec.dPhi;
        double cosLam = std::cos(lam);
        const double sinLam = std::sin(lam);
        if (s.aspect == Stereo::Oblique) {
            const double X = 2.0 * std::atan(ssfn(phi, s.e)) - kHalfPi;
            const double sinX = std::sin(X), cosX = std::cos(X);
            // The bracket is 1 plus the cosine of the angular distance from the tangent point: 2
            // at that point, where A = akm1 / (2 cosX1), and approaching 0 toward the antipode,
            // which has no image.
            const double A = s.akm1 / (s.cosX1 * (1.0 + s.sinX1 * sinX + s.cosX1 * cosX * cosLam));
            xh = A * cosX * sinLam;
            yh = A * (s.cosX1 * sinX - s.sinX1 * cosX * cosLam);
        } else {
            // The south aspect is computed as a mirrored north one. Both signs must flip together:
            // the latitude makes the radius vanish at the south pole, and the cosine makes the
            // central meridian run toward positive y.
            if (s.aspect == Stereo::SouthPole) {
                phi = -phi;
                cosLam = -cosLam;
            }
            const double rho = s.akm1 * tsfn(phi, s.e);
            xh = rho * sinLam;
            yh = -rho * cosLam;
        }
    } else {
        const double lamc = s.C * lam;
        const double phic = 2.0 * std::atan(s.K * std::pow(std::tan(rec.dPhi / 2.0 + kPi / 4.0), s.C)
                                            * srat(s.e * std::sin(rec.dPhi), s.ratexp))
                          - kHalfPi;
        const double sinc = std::sin(phic), cosc = std::cos(phic), cosl = std::cos(lamc);
        // At the tangent point the denominator is 2, so k = R k0, the sphere radius times the
        // requested scale.
        const double k = 2.0 * s.R * s.k0 / (1.0 + s.sinChi0 * sinc + s.cosChi0 * cosc * cosl);
        xh = k * cosc * std::sin(lamc);
        yh = k * (s.cosChi0 * sinc - s.sinChi0 * cosc * cosl);
    }
    rec.dX = s.a * xh + rec.dX0;
    rec.dY = s.a * yh + rec.dY0;
}

void CProject::StereographicInverse(StereographicRecord& rec, int variant)
{
    const Stereo& s = stereoSetup(rec, variant);
    double lam = 0, phi = 0;
    if (variant == 0) {
        double xh = (rec.dX - rec.dX0) / s.a;
        double yh = (rec.dY - rec.dY0) / s.a;
        // halfPi and halfE carry the signs that let one iteration serve both cases: positive for
        // the oblique aspect, negative for the polar ones, where tp is negative too.
        double tp = 0, phiL = 0, halfPi = kHalfPi, halfE = s.e / 2.0;
        if (s.aspect == Stereo::Oblique) {
            const double rho = std::hypot(xh, yh);
            const double tau = 2.0 * std::atan2(rho * s.cosX1, s.akm1);
            const double cosT = std::cos(tau), sinT = std::sin(tau);
            // At the tangent point rho is 0 and the second term would be 0/0; the latitude is then
            // that of the tangent point itself.
            phiL = rho == 0.0 ? std::asin(cosT * s.sinX1) : std::asin(cosT * s.sinX1 + yh * sinT * s.cosX1 / rho);
            tp = std::tan((kHalfPi + phiL) / 2.0);
            // These are the atan2 arguments for the longitude. They replace xh and yh only after
            // both are computed, since each needs the old values.
            const double x2 = xh * sinT;
            const double y2 = rho * s.cosX1 * cosT - yh * s.sinX1 * sinT;
            xh = x2;
            yh = y2;
        } else {
            // The forward north aspect yields y = -rho cos(lam), so the sign is undone here; the
            // south aspect already has y = rho cos(lam).
            if (s.aspect == Stereo::NorthPole)
                yh = -yh;
            const double rho = std::hypot(xh, yh);
            tp = -rho / s.akm1;
            // As tp is negative, this first value lies beyond the pole by the amount the conformal
            // latitude falls short of it. Its sine is the same, so the first pass still gets the
            // right eccentricity term.
            phiL = kHalfPi - 2.0 * std::atan(tp);
            halfPi = -kHalfPi;
            halfE = -s.e / 2.0;
        }
        bool converged = false;
        for (int pass = 0; pass < kStereoInversePasses; ++pass) {
            const double es = s.e * std::sin(phiL);
            phi = 2.0 * std::atan(tp * std::pow((1.0 + es) / (1.0 - es), halfE)) - halfPi;
            if (std::fabs(phi - phiL) < kConvergence) {
                converged = true;
                break;
            }
            phiL = phi;
        }
        if (converged) {
            // Undoes the mirroring of the forward conversion. This waits until the loop ends,
            // because the iteration runs on the mirrored latitude.
            if (s.aspect == Stereo::SouthPole)
                phi = -phi;
            // At the pole or the tangent point the direction is undefined, and the central
            // meridian is taken.
            lam = (xh == 0.0 && yh == 0.0) ? 0.0 : std::atan2(xh, yh);
        }
    } else {
        // The scale k0 is divided out here, whereas in variant 0 it is already contained in akm1.
        const double xh = (rec.dX - rec.dX0) / (s.a * s.k0);
        const double yh = (rec.dY - rec.dY0) / (s.a * s.k0);
        const double rho = std::hypot(xh, yh);
        // These values stand when the point is the tangent point, where the formulas below would
        // divide by rho = 0.
        double phic = s.chi0, lamc = 0.0;
        if (rho != 0.0) {
            const double c = 2.0 * std::atan2(rho, 2.0 * s.R);
            const double sinc = std::sin(c), cosc = std::cos(c);
            phic = std::asin(cosc * s.sinChi0 + yh * sinc * s.cosChi0 / rho);
            lamc = std::atan2(xh * sinc, rho * s.cosChi0 * cosc - yh * s.sinChi0 * sinc);
        }
        lam = lamc / s.C;
        // Undoes K and the power C of the forward formula once; what remains is the eccentricity
        // term, which depends on the latitude sought and is therefore iterated.
        const double num = std::pow(std::tan(0.5 * phic + kPi / 4.0) / s.K, 1.0 / s.C);
        phi = phic;
        for (int pass = 0; pass < kGaussInversePasses; ++pass) {
            const double next = 2.0 * std::atan(num * srat(s.e * std::sin(phi), -0.5 * s.e)) - kHalfPi;
            // The test is taken before phi is replaced, yet the newer value is kept, so the result
            // is the last one computed.
            const bool done = std::fabs(next - phi) < kGaussTolerance;
            phi = next;
            if (done)
                break;
        }
    }
    rec.dPhi = phi;
    rec.dLam = adjlon(lam + s.lam0);
}

// ---------------------------------------------------------------------------------------------
// Normal Mercator (type 5)

int CProject::SetMercator(double a, double f, double phi0, double lam0, double falseEasting,
                          double falseNorthing, double* k)
{
    // Bits are collected instead of returning at the first problem, so the caller sees every
    // rejected parameter at once. With any bit set, neither the stored state nor *k changes.
    int error = 0;
    if (phi0 < -kMercatorMaxLat || phi0 > kMercatorMaxLat)
        error |= 0x10;
    if (outsideLongitude(lam0))
        error |= 0x20;
    if (a <= 0.0)
        error |= 0x40;
    // The argument is the flattening, not its inverse. A sphere (f = 0) gives infinity here and is
    // rejected as outside 250 to 350.
    const double invF = 1.0 / f;
    if (invF < 250.0 || invF > 350.0)
        error |= 0x80;
    if (error)
        return error;

    Mercator m;
    m.a = a;
    m.f = f;
    m.phi0 = phi0;
    // A central meridian of 240 degrees is stored as -120. That keeps lam0 + pi, projected below,
    // within the longitudes MercatorForward accepts.
    m.lam0 = lam0 > kPi ? lam0 - kTwoPi : lam0;
    m.falseNorthing = falseNorthing;
    m.falseEasting = falseEasting;
    m.e2 = 2.0 * f - f * f;
    m.e = std::sqrt(m.e2);
    const double sinPhi0 = std::sin(phi0);
    // Scale on the equator that makes the base parallel true to length: 1 for base latitude 0,
    // about 0.5013 for 60 degrees on WGS-84.
    m.k = std::cos(phi0) / std::sqrt(1.0 - m.e2 * sinPhi0 * sinPhi0);
    const double e4 = m.e2 * m.e2, e6 = e4 * m.e2, e8 = e6 * m.e2;
    // Coefficients of the series from conformal to geodetic latitude, used by MercatorInverse;
    // they depend on the ellipsoid alone.
    m.c2 = m.e2 / 2.0 + 5.0 * e4 / 24.0 + e6 / 12.0 + 13.0 * e8 / 360.0;
    m.c4 = 7.0 * e4 / 48.0 + 29.0 * e6 / 240.0 + 811.0 * e8 / 11520.0;
    m.c6 = 7.0 * e6 / 120.0 + 81.0 * e8 / 1120.0;
    m.c8 = 4279.0 * e8 / 161280.0;
    // Stored before the limits are derived, because MercatorForward reads m_mercator and not the
    // local copy.
    m_mercator = m;
    double easting = 0, northing = 0;
    MercatorForward(kMercatorMaxLat, m_mercator.lam0 + kPi, &easting, &northing);
    m_mercator.deltaEasting = std::fabs(easting) * 1.01 - falseEasting;
    m_mercator.deltaNorthing = northing * 1.01 - falseNorthing;
    if (k)
        *k = m.k;
    return 0;
}

int CProject::MercatorForward(double lat, double lon, double* easting, double* northing) const
{
    if (const int error = geodeticInputBits(lat, lon, kMercatorMaxLat))
        return error;
    const Mercator& m = m_mercator;
    if (lon > kPi)
        lon -= kTwoPi;
    // Wrapping the difference takes the short way round: a central meridian of 170 degrees and a
    // longitude of -170 give 20 degrees, not -340.
    const double dLam = intoPi(lon - m.lam0);
    const double es = m.e * std::sin(lat);
    *northing = m.a * m.k * std::log(std::tan(lat / 2.0 + kPi / 4.0) * std::pow((1.0 - es) / (1.0 + es), m.e / 2.0))
              + m.falseNorthing;
    *easting = m.falseEasting + m.a * m.k * dLam;
    return 0;
}

int CProject::MercatorInverse(double easting, double northing, double* lat, double* lon) const
{
    const Mercator& m = m_mercator;
    const int error = (outsideRange(easting, m.falseEasting, m.deltaEasting) ? 4 : 0)
                    | (outsideRange(northing, m.falseNorthing, m.deltaNorthing) ? 8 : 0);
    if (error)
        return error;
    const double ak = m.a * m.k;
    const double lam = m.lam0 + (easting - m.falseEasting) / ak;
    // Conformal latitude. A northing equal to the false northing gives exp(0) = 1 and hence 0, so
    // northings count from the equator, not from the base latitude.
    const double chi = kHalfPi - 2.0 * std::atan(std::exp(-(northing - m.falseNorthing) / ak));
    *lat = chi + m.c2 * std::sin(2.0 * chi) + m.c4 * std::sin(4.0 * chi) + m.c6 * std::sin(6.0 * chi)
         + m.c8 * std::sin(8.0 * chi);
    *lon = intoPi(lam);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Oblique Mercator (types 6 and 7)

int CProject::checkObliqueCommon(double a, double f, double phi0, double k0)
{
    int error = 0;
    // Written as a negated test so that a NaN latitude sets the bit too. The poles are excluded
    // because hotineCommon divides by cos(phi0).
    if (!(phi0 > -kHalfPi && phi0 < kHalfPi))
        error |= 4;
    if (a <= 0.0)
        error |= 0x800;
    const double invF = 1.0 / f;
    if (invF < 250.0 || invF > 350.0)
        error |= 0x1000;
    if (k0 < 0.3 || k0 > 3.0)
        error |= 0x2000;
    return error;
}

CProject::HotineCommon CProject::hotineCommon(double a, double f, double phi0, double k0)
{
    HotineCommon h{};
    h.e2 = 2.0 * f - f * f;
    h.e = std::sqrt(h.e2);
    const double sinPhi0 = std::sin(phi0), cosPhi0 = std::cos(phi0);
    const double w2 = 1.0 - h.e2 * sinPhi0 * sinPhi0;
    h.B = std::sqrt(1.0 + h.e2 * std::pow(cosPhi0, 4) / (1.0 - h.e2));
    h.A = a * h.B * k0 * std::sqrt(1.0 - h.e2) / w2;
    h.t0 = hotineT(phi0, h.e);
    h.D = h.B * std::sqrt(1.0 - h.e2) / (cosPhi0 * std::sqrt(w2));
    // In exact arithmetic D is at least 1, and exactly 1 on the equator. The clamp keeps rounding
    // from putting a negative number under the square root.
    double d2 = h.D * h.D;
    if (d2 < 1.0)
        d2 = 1.0;
    if (d2 - 1.0 <= 1e-10)
        h.F = h.D;
    else
        h.F = phi0 >= 0 ? h.D + std::sqrt(d2 - 1.0) : h.D - std::sqrt(d2 - 1.0);
    // For a base latitude of 0, F and t0 are both 1, and so is E.
    h.E = h.F * std::pow(h.t0, h.B);
    return h;
}

CProject::Oblique CProject::obliqueBase(const HotineCommon& h, double a, double f, double phi0, double k0,
                                        double falseEasting, double falseNorthing)
{
    // Fields not assigned here keep their defaults: the 40000 km limits of the inverse and, for a
    // central line given by azimuth, zeros for the two points.
    Oblique o;
    o.a = a;
    o.f = f;
    o.e = h.e;
    o.halfE = h.e / 2.0;
    o.A = h.A;
    o.B = h.B;
    o.E = h.E;
    o.AoverB = h.A / h.B;
    o.BoverA = h.B / h.A;
    o.phi0 = phi0;
    o.k0 = k0;
    o.falseNorthing = falseNorthing;
    o.falseEasting = falseEasting;
    return o;
}

void CProject::setCentralLine(Oblique& o, double gamma0, double rotation)
{
    o.gamma0 = gamma0;
    o.cosGamma0 = std::cos(gamma0);
    o.sinGamma0 = std::sin(gamma0);
    o.sinRot = std::sin(rotation);
    o.cosRot = std::cos(rotation);
}

int CProject::SetObliqueMercatorByAzimuth(double a, double f, double phi0, double lamc, double azimuth,
                                          double falseEasting, double falseNorthing, double k0)
{
    int error = checkObliqueCommon(a, f, phi0, k0);
    if (outsideLongitude(lamc))
        error |= 0x8000;
    if (error)
        return error;
    const HotineCommon h = hotineCommon(a, f, phi0, k0);
    Oblique o = obliqueBase(h, a, f, phi0, k0, falseEasting, falseNorthing);
    // On the equator D = 1, so gamma0 equals an azimuth within +-90 degrees. There F - 1/F is 0 as
    // well, and lam0 below is simply lamc.
    const double gamma0 = std::asin(std::sin(azimuth) / h.D);
    o.lam0 = lamc - std::asin(std::tan(gamma0) * (h.F - 1.0 / h.F) / 2.0) / h.B;
    o.azimuth = azimuth;
    setCentralLine(o, gamma0, gamma0);
    m_oblique = o;
    return 0;
}

int CProject::SetObliqueMercatorByPoints(double a, double f, double phi0, double phi1, double lam1, double phi2,
                                         double lam2, double falseEasting, double falseNorthing, double k0)
{
    int error = checkObliqueCommon(a, f, phi0, k0);
    // With phi0 = 0, where E is 1, a first point on the equator would give H = 1 and G = 0, the
    // divisor used for gamma0.
    if (!(phi1 > -kHalfPi && phi1 < kHalfPi) || phi1 == 0.0)
        error |= 8;
    if (!(phi2 > -kHalfPi && phi2 < kHalfPi))
        error |= 0x10;
    if (outsideLongitude(lam1))
        error |= 0x20;
    if (outsideLongitude(lam2))
        error |= 0x40;
    // Equal latitudes make L equal H, so P would be 0, and lam0 is found by dividing by P.
    if (phi1 == phi2)
        error |= 0x80;
    if ((phi1 > 0.0 && phi2 < 0.0) || (phi1 < 0.0 && phi2 > 0.0))
        error |= 0x100;
    if (error)
        return error;
    const HotineCommon h = hotineCommon(a, f, phi0, k0);
    const double H = std::pow(hotineT(phi1, h.e), h.B);
    const double L = std::pow(hotineT(phi2, h.e), h.B);
    const double G = (h.E / H - H / h.E) / 2.0;
    const double J = (h.E * h.E - L * H) / (h.E * h.E + L * H);
    const double P = (L - H) / (L + H);
    // Puts the second point within half a turn of the first, so that their mean lies between them:
    // 170 and -170 degrees become 170 and 190, with mean 180 instead of 0.
    if (lam1 - lam2 < -kPi)
        lam2 -= kTwoPi;
    else if (lam1 - lam2 > kPi)
        lam2 += kTwoPi;
    double lam0 = (lam1 + lam2) / 2.0 - std::atan(J * std::tan(h.B * (lam1 - lam2) / 2.0) / P) / h.B;
    // B is not exactly 1, so a full turn in lam1 - lam0 would change sin(B (lam1 - lam0)) and with
    // it gamma0.
    if (lam1 - lam0 > kPi)
        lam0 += kTwoPi;
    else if (lam1 - lam0 < -kPi)
        lam0 -= kTwoPi;
    Oblique o = obliqueBase(h, a, f, phi0, k0, falseEasting, falseNorthing);
    o.lam0 = lam0;
    const double gamma0 = std::atan(std::sin(h.B * (lam1 - lam0)) / G);
    // The reverse of the relation by which SetObliqueMercatorByAzimuth gets gamma0 from the
    // azimuth.
    o.azimuth = std::asin(h.D * std::sin(gamma0));
    setCentralLine(o, gamma0, o.azimuth);
    o.phi1 = phi1;
    o.lam1 = lam1;
    o.phi2 = phi2;
    o.lam2 = lam2;
    m_oblique = o;
    return 0;
}

int CProject::ObliqueMercatorForward(double lat, double lon, double* easting, double* northing) const
{
    int error = geodeticInputBits(lat, lon, kHalfPi);
    if (error)
        return error;
    const Oblique& o = m_oblique;
    double dLam = lon - o.lam0;
    if (std::fabs(dLam) >= kHalfPi)
        error |= kWarnLongitude;
    dLam = intoPi(dLam);
    double u = 0, v = 0;
    // At a pole t is 0 or unbounded and Q has no finite value, so both poles take the closed
    // limits in the other branch.
    if (std::fabs(std::fabs(lat) - kHalfPi) > 1e-10) {
        const double Q = o.E / std::pow(hotineT(lat, o.e), o.B);
        const double S = (Q - 1.0 / Q) / 2.0;
        const double T = (Q + 1.0 / Q) / 2.0;
        const double V = std::sin(o.B * dLam);
        const double U = (-V * o.cosGamma0 + S * o.sinGamma0) / T;
        // |U| = 1 would make the logarithm for v infinite. The point is refused with the longitude
        // bit, and the outputs stay unwritten.
        if (std::fabs(std::fabs(U) - 1.0) < 1e-10)
            return error | 2;
        v = o.AoverB * std::log((1.0 - U) / (1.0 + U)) / 2.0;
        const double cosBL = std::cos(o.B * dLam);
        if (std::fabs(cosBL) < 1e-10)
            u = o.A * o.B * dLam;
        else
            u = o.AoverB * std::atan((S * o.cosGamma0 + V * o.sinGamma0) / cosBL);
    } else {
        // Limit of the general formula, in which the longitude drops out: for gamma0 = 30 degrees
        // the north pole has v = ln(tan 30) A/B = -0.549 A/B.
        v = lat > 0 ? o.AoverB * std::log(std::tan(kPi / 4.0 - o.gamma0 / 2.0))
                    : o.AoverB * std::log(std::tan(kPi / 4.0 + o.gamma0 / 2.0));
        u = o.AoverB * lat;
    }
    *easting = o.falseEasting + v * o.cosRot + u * o.sinRot;
    *northing = o.falseNorthing + u * o.cosRot - v * o.sinRot;
    return error;
}

int CProject::ObliqueMercatorInverse(double easting, double northing, double* lat, double* lon) const
{
    const Oblique& o = m_oblique;
    int error = (outsideRange(easting, o.falseEasting, o.deltaEasting) ? 0x200 : 0)
              | (outsideRange(northing, o.falseNorthing, o.deltaNorthing) ? 0x400 : 0);
    if (error)
        return error;
    const double dx = easting - o.falseEasting;
    const double dy = northing - o.falseNorthing;
    // The transposed rotation of the forward conversion, giving back v across and u along the
    // central line.
    const double v = dx * o.cosRot - dy * o.sinRot;
    const double u = dy * o.cosRot + dx * o.sinRot;
    const double Q = std::exp(-v * o.BoverA);
    const double S = (Q - 1.0 / Q) / 2.0;
    const double T = (Q + 1.0 / Q) / 2.0;
    const double V = std::sin(u * o.BoverA);
    const double U = (V * o.cosGamma0 + S * o.sinGamma0) / T;
    double phi = 0, lam = 0;
    // U is the sine of the conformal latitude, so +-1 means a pole. The longitude is undetermined
    // there and takes lam0, which also avoids dividing by 1 - U = 0 below.
    if (std::fabs(std::fabs(U) - 1.0) < 1e-10) {
        phi = U > 0 ? kHalfPi : -kHalfPi;
        lam = o.lam0;
    } else {
        const double t = std::pow(o.E / std::sqrt((1.0 + U) / (1.0 - U)), 1.0 / o.B);
        phi = kHalfPi - 2.0 * std::atan(t);
        // On the equator the eccentricity term is 1 and the starting value is already the
        // solution.
        if (std::fabs(phi) > 1e-10) {
            for (int pass = 0; pass < kObliqueInversePasses; ++pass) {
                const double es = o.e * std::sin(phi);
                const double next = kHalfPi - 2.0 * std::atan(t * std::pow((1.0 - es) / (1.0 + es), o.halfE));
                const bool done = std::fabs(next - phi) <= 1e-10;
                phi = next;
                if (done)
                    break;
            }
        }
        lam = o.lam0 - std::atan2(S * o.cosGamma0 - V * o.sinGamma0, std::cos(u * o.BoverA)) / o.B;
    }
    // Positions near the equator or the zero meridian are kept as computed: snapping |phi| or
    // |lambda| below 2e-7 rad to zero would move them by up to 1.3 m.
    if (phi > kHalfPi)
        phi = kHalfPi;
    else if (phi < -kHalfPi)
        phi = -kHalfPi;
    lam = intoPi(lam);
    if (lam > kPi)
        lam = kPi;
    else if (lam < -kPi)
        lam = -kPi;
    if (std::fabs(lam - o.lam0) >= kHalfPi)
        error |= kWarnLongitude;
    *lat = phi;
    *lon = lam;
    return error;
}

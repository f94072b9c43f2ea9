// CConvert: transverse Mercator by Redfearn's series (projection types 0, 1, 2 and 8 or more).
#include "geodesy/convert.h"

#include "geodesy/geodesy_constants.h"

#include <cmath>

using namespace geodesy;

// Converts between latitude and longitude and plane coordinates, x north and y east, with a
// truncated power series about the central meridian L0. The constants that depend only on the
// ellipsoid and projection are worked out once into a TransverseMercator; forward and inverse then
// read them without changing them. Forward adds the meridian arc to a series in the longitude
// difference; inverse finds the footpoint latitude from the arc and corrects it. A projection
// height enlarges the semi-major axis by an amount that varies with latitude, which is why inverse
// has to iterate when one is set.
CConvert::TransverseMercator CConvert::makeTransverseMercator(double a, double invF, double h0, double k0, double x0,
                                                             double y0, double L0deg, double B0deg)
{
    TransverseMercator tm;
    tm.a = a;
    tm.f = 1.0 / invF;
    tm.e2 = 2.0 * tm.f - tm.f * tm.f;
    tm.h0 = h0;
    tm.k0 = k0;
    tm.x0 = x0;
    tm.y0 = y0;
    tm.L0 = L0deg * kDegToRad;
    tm.B0 = B0deg * kDegToRad;
    const double e2 = tm.e2, e4 = e2 * e2, e6 = e4 * e2, e8 = e6 * e2;
    // Coefficients of the meridian arc in multiples of 2B, cut off after e^8; A scales the part
    // that grows linearly with latitude.
    tm.A = 1.0 + 3.0 / 4.0 * e2 + 45.0 / 64.0 * e4 + 175.0 / 256.0 * e6 + 11025.0 / 16384.0 * e8;
    tm.B1 = 3.0 / 4.0 * e2 + 15.0 / 16.0 * e4 + 525.0 / 512.0 * e6 + 2205.0 / 2048.0 * e8;
    tm.C1 = 15.0 / 64.0 * e4 + 105.0 / 256.0 * e6 + 2205.0 / 4096.0 * e8;
    tm.D1 = 35.0 / 512.0 * e6 + 315.0 / 2048.0 * e8;
    tm.E1 = 315.0 / 16384.0 * e8;
    tm.c1 = (tm.A - 1.0) / 2.0;
    tm.c2 = -(63.0 / 64.0 * e4 + 277.0 / 128.0 * e6 + 58239.0 / 16384.0 * e8) / 3.0;
    tm.c3 = (151.0 / 128.0 * e6 + 17121.0 / 4096.0 * e8) / 3.0;
    tm.c4 = -(3291.0 / 2048.0 * e8) / 3.0;
    // The comparison is strict, so a height equal to the threshold counts as none and the
    // precomputed scales below are used.
    tm.raised = h0 > kTmNoProjHeight;
    tm.oneMinusE2 = 1.0 - e2;
    tm.sqrtOneMinusE2 = std::sqrt(tm.oneMinusE2);
    // The divisors 2, 4, 6 and 8 come from integrating the cosines of 2B, 4B, 6B and 8B.
    tm.halfB1 = tm.B1 / 2.0;
    tm.quarterC1 = tm.C1 / 4.0;
    tm.sixthD1 = tm.D1 / 6.0;
    tm.eighthE1 = tm.E1 / 8.0;
    tm.arcScale = a * tm.oneMinusE2;
    tm.footScale = tm.arcScale * tm.A;
    // Has to come last: arc reads raised, the coefficients and the scales set above.
    tm.S0 = tm.arc(tm.B0, std::sin(tm.B0), std::cos(tm.B0));
    return tm;
}

// E(B): the raise of the semi-major axis that lifts the Gaussian mean radius at B by h0.
double CConvert::TransverseMercator::heightRaise(double sinB) const
{
    if (!raised)
        return 0.0;
    // With e2 = 0.0067 and h0 = 1000 m the raise is about 1003.4 m at the equator and 996.6 m at
    // the poles.
    return h0 * (1.0 - e2 * sinB * sinB) / sqrtOneMinusE2;
}

// Length of the meridian from the equator to B (radians), negative to the south. sinB and cosB
// must belong to the same B. With a height set, the whole length is scaled by the raise at B
// itself.
double CConvert::TransverseMercator::arc(double B, double sinB, double cosB) const
{
    // sin 2B, 4B, 6B, 8B from sin B and cos B.
    const double s2 = 2.0 * sinB * cosB, c2 = 1.0 - 2.0 * sinB * sinB;
    const double s4 = 2.0 * s2 * c2, c4 = 1.0 - 2.0 * s2 * s2;
    const double s6 = s4 * c2 + c4 * s2;
    const double s8 = 2.0 * s4 * c4;
    const double scale = raised ? (a + heightRaise(sinB)) * oneMinusE2 : arcScale;
    return scale * (A * B - halfB1 * s2 + quarterC1 * s4 - sixthD1 * s6 + eighthE1 * s8);
}

// Latitude whose arc is S, without iteration: S is first turned into an angle as if the arc grew
// evenly, then a series in its sine corrects it. Bh supplies the raise and is ignored when no
// height is set; only Bh equal to the resulting latitude undoes arc.
double CConvert::TransverseMercator::footpoint(double S, double Bh) const
{
    const double beta = S / (raised ? (a + heightRaise(std::sin(Bh))) * oneMinusE2 * A : footScale);
    const double sb = std::sin(beta);
    const double s = sb * sb;
    return beta + 2.0 * sb * std::cos(beta) * (c1 + s * (c2 + s * (c3 + s * c4)));
}

double CConvert::MeridianArc(double f, double B) const
{
    // A scale of 1 and an origin on the equator leave the arc unscaled. The factory takes the
    // inverse flattening, hence 1 / f; f = 0 becomes infinity and returns to 0 there, giving a
    // sphere.
    const TransverseMercator tm = makeTransverseMercator(m_dA, 1.0 / f, m_dProjHeight, 1.0, 0.0, 0.0, 0.0, 0.0);
    return tm.arc(B, std::sin(B), std::cos(B));
}

double CConvert::FootpointLatitude(double f, double S, double Bh) const
{
    const TransverseMercator tm = makeTransverseMercator(m_dA, 1.0 / f, m_dProjHeight, 1.0, 0.0, 0.0, 0.0, 0.0);
    return tm.footpoint(S, Bh);
}

// Takes degrees, whereas GaussXYToBL gives back radians.
void CConvert::BLToGaussXY(double latDeg, double lonDeg, double* x, double* y)
{
    prepareProjection(0);
    const double B = latDeg * kDegToRad;
    m_tm.forward(B, std::sin(B), std::cos(B), lonDeg * kDegToRad, x, y);
}

void CConvert::TransverseMercator::forward(double B, double sinB, double cosB, double lon, double* x, double* y) const
{
    // Not reduced by a full turn, so lon and L0 must lie on the same one: with L0 at 179 degrees,
    // 181 gives 2 but -179 gives -358.
    const double l = lon - L0;
    const double w2 = 1.0 - e2 * sinB * sinB;
    const double W = std::sqrt(w2);
    const double aRaised = a + heightRaise(sinB);
    const double N = aRaised / W;
    // The raised axis cancels in this ratio, so psi does not depend on the height.
    const double psi = w2 / oneMinusE2; // N / rho
    const double t = sinB / cosB, t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const double psi2 = psi * psi, psi3 = psi2 * psi, psi4 = psi3 * psi;
    const double m = l * cosB, m2 = m * m;
    const double xSeries =
        m / 2.0
        + m * m2
              * ((4.0 * psi2 + psi - t2) / 24.0
                 + m2
                       * ((8.0 * psi4 * (11.0 - 24.0 * t2) - 28.0 * psi3 * (1.0 - 6.0 * t2) + psi2 * (1.0 - 32.0 * t2)
                           - 2.0 * psi * t2 + t4)
                              / 720.0
                          + m2 * (1385.0 - 3111.0 * t2 + 543.0 * t4 - t6) / 40320.0));
    // Odd in m, so points mirrored about the central meridian get opposite offsets from y0; on the
    // meridian itself y is exactly y0.
    const double ySeries =
        m
        + m * m2
              * ((psi - t2) / 6.0
                 + m2
                       * ((4.0 * psi3 * (1.0 - 6.0 * t2) + psi2 * (1.0 + 8.0 * t2) - 2.0 * psi * t2 + t4) / 120.0
                          + m2 * (61.0 - 479.0 * t2 + 179.0 * t4 - t6) / 5040.0));
    *x = k0 * (arc(B, sinB, cosB) - S0) + x0 + k0 * N * sinB * l * xSeries;
    *y = y0 + k0 * N * ySeries;
}

void CConvert::GaussXYToBL(double x, double y, double* latRad, double* lonRad)
{
    prepareProjection(0);
    m_tm.inverse(x, y, latRad, lonRad);
}

void CConvert::TransverseMercator::inverse(double x, double y, double* latRad, double* lonRad) const
{
    const TransverseMercator& tm = *this;
    // False origin and scale are removed first, because the series below work in unscaled metres;
    // k0 must not be zero.
    const double xr = (x - tm.x0) / tm.k0;
    const double yr = (y - tm.y0) / tm.k0;
    // With no projection height one pass is the result. Otherwise the height raise of every radius is
    // taken at the latitude of the previous pass (the first pass starts from 20 rad, as any value
    // would do), which converges on the latitude whose raise the forward used; the radii of the
    // series take it too, so that the inverse undoes the forward to 1e-10 degrees.
    const int passes = tm.raised ? kTmInversePasses : 1;
    double Bh = 20.0, B = 0, L = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const double Bf = tm.footpoint(tm.S0 + xr, Bh);
        const double sinBf = std::sin(Bf), cosBf = std::cos(Bf);
        const double t = sinBf / cosBf, t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
        const double w2 = 1.0 - tm.e2 * sinBf * sinBf;
        // Same latitude as the footpoint call above, so the arc and the radii of one pass share
        // one raise.
        const double aRaised = tm.raised ? tm.a + tm.heightRaise(std::sin(Bh)) : tm.a;
        const double W = std::sqrt(w2);
        const double nu = aRaised / W;
        const double rho = aRaised * tm.oneMinusE2 / (w2 * W);
        const double psi = nu / rho, psi2 = psi * psi, psi3 = psi2 * psi, psi4 = psi3 * psi;
        const double q = yr / nu, q2 = q * q;
        L = tm.L0
          + (q
             - q * q2
                   * ((psi + 2.0 * t2) / 6.0
                      - q2
                            * ((psi2 * (9.0 - 68.0 * t2) - 4.0 * psi3 * (1.0 - 6.0 * t2) + 72.0 * psi * t2 + 24.0 * t4)
                                   / 120.0
                               - q2 * (61.0 + 662.0 * t2 + 1320.0 * t4 + 720.0 * t6) / 5040.0)))
                / cosBf;
        // The leading term is -yr² t / (2 rho nu), which moves the footpoint towards the equator
        // on either side of the central meridian and in both hemispheres.
        B = Bf
          + (yr * t / rho)
                * (-q / 2.0
                   + q * q2
                         * ((9.0 * psi * (1.0 - t2) - 4.0 * psi2 + 12.0 * t2) / 24.0
                            - q2
                                  * ((8.0 * psi4 * (11.0 - 24.0 * t2) - 12.0 * psi3 * (21.0 - 71.0 * t2)
                                      + 15.0 * psi2 * (15.0 - 98.0 * t2 + 15.0 * t4) + 180.0 * psi * (5.0 * t2 - 3.0 * t4)
                                      + 360.0 * t4)
                                         / 720.0
                                     - q2 * (1385.0 + 3633.0 * t2 + 4095.0 * t4 + 1575.0 * t6) / 40320.0)));
        // Only the raise carries over to the next pass; Bf, L and B are computed afresh from xr
        // and yr.
        Bh = B;
    }
    *latRad = B;
    *lonRad = L;
}

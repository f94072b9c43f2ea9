// CConvert: seven-parameter datum shift, plane four-parameter set, height fitting, and their solvers.
#include "geodesy/convert.h"

#include "geodesy/geodesy_constants.h"
#include "geodesy/matrix.h"

#include <cmath>

using namespace geodesy;

// Turns the user's units into plain factors: 1 arc second becomes about 4.85e-6 rad. The Seven
// records handled below hold these converted values.
CConvert::Seven CConvert::makeSeven(double dx, double dy, double dz, double rxSec, double rySec, double rzSec,
                                    double ppm)
{
    return Seven{dx, dy, dz, rxSec * kArcSecondToRad, rySec * kArcSecondToRad, rzSec * kArcSecondToRad, ppm * kPpm};
}

void CConvert::SetSevenParameters(double dx, double dy, double dz, double rxSec, double rySec, double rzSec, double ppm)
{
    storeSeven(makeSeven(dx, dy, dz, rxSec, rySec, rzSec, ppm));
}

// Expects converted values, as makeSeven returns them, and does not convert again; memberSeven
// reads them back in the same units.
void CConvert::storeSeven(const Seven& s)
{
    m_dSevenDx = s.dx;
    m_dSevenDy = s.dy;
    m_dSevenDz = s.dz;
    m_dSevenRx = s.rx;
    m_dSevenRy = s.ry;
    m_dSevenRz = s.rz;
    m_dSevenScale = s.scale;
}

CConvert::Seven CConvert::memberSeven() const
{
    return Seven{m_dSevenDx, m_dSevenDy, m_dSevenDz, m_dSevenRx, m_dSevenRy, m_dSevenRz, m_dSevenScale};
}

// Linearised shift: the rotations enter as small angles without sines or cosines, so it holds for
// rotations of arc seconds, not of degrees. The scale acts on the diagonal terms only.
void CConvert::applySeven(const Seven& s, double* X, double* Y, double* Z)
{
    const double m1 = 1.0 + s.scale;
    // Copied first because the results overwrite the inputs, and each result needs all three old
    // coordinates.
    const double x = *X, y = *Y, z = *Z;
    *X = m1 * x + s.rz * y - s.ry * z + s.dx;
    *Y = -s.rz * x + m1 * y + s.rx * z + s.dy;
    *Z = s.ry * x - s.rx * y + m1 * z + s.dz;
}

// Applies the same linear form with every parameter's sign reversed instead of inverting the
// matrix. A round trip therefore returns the start only up to products of parameters: a shift of
// 100 m with a scale of 1e-5 leaves about 1 mm from that product.
void CConvert::inverseSeven(const Seven& s, double* X, double* Y, double* Z)
{
    const double m1 = 1.0 - s.scale;
    const double x = *X, y = *Y, z = *Z;
    *X = m1 * x - s.rz * y + s.ry * z - s.dx;
    *Y = s.rz * x + m1 * y - s.rx * z - s.dy;
    *Z = -s.ry * x + s.rx * y + m1 * z - s.dz;
}

void CConvert::ApplySevenParameters(double* X, double* Y, double* Z) const { applySeven(memberSeven(), X, Y, Z); }

void CConvert::InverseSevenParameters(double* X, double* Y, double* Z) const { inverseSeven(memberSeven(), X, Y, Z); }

void CConvert::SetFourParameters(double dx, double dy, double angleDms, double k)
{
    m_dFourDx = dx;
    m_dFourDy = dy;
    m_dFourAngle = ConvertAngle(angleDms, true, 10);
    m_dFourK = k;
}

void CConvert::fourSinCos(double* s, double* c)
{
    // Sine and cosine are kept with the angle they belong to, so a new value in m_dFourAngle is
    // noticed at the next call without an explicit reset. Updating this cache is why
    // ApplyFourParameters is not const.
    if (m_fourSinCosAngle != m_dFourAngle) {
        m_fourSinCosAngle = m_dFourAngle;
        m_fourSin = std::sin(m_dFourAngle);
        m_fourCos = std::cos(m_dFourAngle);
    }
    *s = m_fourSin;
    *c = m_fourCos;
}

// Rotates, scales, then shifts. With k = 1 and 90 degrees, (1, 0) goes to (dx, dy + 1).
void CConvert::applyFour(const Four& f, double* x, double* y)
{
    const double x0 = *x, y0 = *y;
    *x = f.dx + f.k * (x0 * f.cos - y0 * f.sin);
    *y = f.dy + f.k * (x0 * f.sin + y0 * f.cos);
}

// Undoes applyFour exactly, in reverse order: shift off first, then the transposed rotation and
// the division by k, which must not be 0.
void CConvert::inverseFour(const Four& f, double* x, double* y)
{
    const double dx = *x - f.dx, dy = *y - f.dy;
    *x = (dx * f.cos + dy * f.sin) / f.k;
    *y = (dy * f.cos - dx * f.sin) / f.k;
}

void CConvert::ApplyFourParameters(double* x, double* y)
{
    // The last two values are placeholders that fourSinCos overwrites on the next line.
    Four f{m_dFourDx, m_dFourDy, m_dFourK, 0, 1};
    fourSinCos(&f.sin, &f.cos);
    applyFour(f, x, y);
}

void CConvert::InverseFourParameters(double* x, double* y)
{
    Four f{m_dFourDx, m_dFourDy, m_dFourK, 0, 1};
    fourSinCos(&f.sin, &f.cos);
    inverseFour(f, x, y);
}

// Least-squares rotation, scale and shift from point pairs. An empty list returns 0 and leaves the
// stored parameters alone.
int CConvert::SolveFourParameters()
{
    if (m_fourPoints.empty())
        return 0;
    const double n = double(m_fourPoints.size());
    double xs = 0, ys = 0, xd = 0, yd = 0;
    for (const convertfour& p : m_fourPoints) {
        xs += p.dSrcX;
        ys += p.dSrcY;
        xd += p.dDstX;
        yd += p.dDstY;
    }
    xs /= n;
    ys /= n;
    xd /= n;
    yd /= n;
    double sa = 0, sb = 0, sq = 0;
    for (convertfour& p : m_fourPoints) {
        // The offsets from the two centroids are written into the point records as well; working
        // with them separates rotation and scale from the shift.
        p.dSrcXc = p.dSrcX - xs;
        p.dSrcYc = p.dSrcY - ys;
        p.dDstXc = p.dDstX - xd;
        p.dDstYc = p.dDstY - yd;
        sa += p.dSrcXc * p.dDstXc + p.dSrcYc * p.dDstYc;
        sb += p.dSrcXc * p.dDstYc - p.dDstXc * p.dSrcYc;
        sq += p.dSrcXc * p.dSrcXc + p.dSrcYc * p.dSrcYc;
    }
    // A rotation of exactly 90 or 270 degrees leaves sa at zero; only sa and sb both zero (the targets
    // coincide) or coinciding sources leave the rotation undetermined.
    if (sq != 0.0 && (sa != 0.0 || sb != 0.0)) {
        // sa and sb are k cos and k sin, each times sq. Sources (0,0), (2,0) with targets (5,5),
        // (5,9) give sa = 0, sb = 4, sq = 2, hence 90 degrees, k = 2 and a shift of (5, 5).
        const double alpha = std::atan2(sb, sa);
        const double k = std::sqrt(sa * sa + sb * sb) / sq;
        const double c = std::cos(alpha), s = std::sin(alpha);
        // The shift is what carries the source centroid onto the target centroid.
        m_dFourDx = xd - k * c * xs + k * s * ys;
        m_dFourDy = yd - k * s * xs - k * c * ys;
        m_dFourK = k;
        m_dFourAngle = ConvertAngle(alpha, false, 10);
    } else {
        // Falls back to the identity and still returns 1, so 1 says only that there were points.
        m_dFourAngle = 0.0;
        m_dFourDx = 0.0;
        m_dFourDy = 0.0;
        m_dFourK = 1.0;
    }
    return 1;
}

void CConvert::SetFitPointThresholds(int planeMin, int surfaceMin)
{
    m_nPlaneFitMin = planeMin;
    m_nSurfaceFitMin = surfaceMin;
}

void CConvert::SetHeightFitParameters(double a0, double a1, double a2, double a3, double a4, double a5, double x0,
                                      double y0)
{
    m_dFitA0 = a0;
    m_dFitA1 = a1;
    m_dFitA2 = a2;
    m_dFitA3 = a3;
    m_dFitA4 = a4;
    m_dFitA5 = a5;
    m_dFitX0 = x0;
    m_dFitY0 = y0;
}

void CConvert::GetHeightFitValue(double x, double y, double* zeta) const
{
    // The polynomial is in offsets from the fit's centre, so a0 is the anomaly there, and the
    // coefficients are valid only together with their x0, y0.
    const double u = x - m_dFitX0, v = y - m_dFitY0;
    *zeta = m_dFitA0 + m_dFitA1 * u + m_dFitA2 * v + m_dFitA3 * u * u + m_dFitA4 * v * v + m_dFitA5 * u * v;
}

int CConvert::FitHeightParameters()
{
    const std::size_t n = m_fitPoints.size();
    if (n == 0)
        return kFitNoPoints;
    // Starts from the stored coefficients, so more than two points with neither threshold reached
    // keep the present fit.
    double coef[6] = {m_dFitA0, m_dFitA1, m_dFitA2, m_dFitA3, m_dFitA4, m_dFitA5};
    if (n <= 2) {
        double sum = 0;
        // One or two points give a constant: the mean of source minus known height, with no slope.
        for (const convertnihe& p : m_fitPoints)
            sum += p.dSrcH - p.dKnownH;
        coef[0] = sum / double(n);
        for (int i = 1; i < 6; ++i)
            coef[i] = 0.0;
    }
    unsigned unknowns = 0;
    // The surface is tested first and wins when both thresholds are met: with 3 and 6, five points
    // give a plane and six a surface.
    if ((long long)n >= m_nSurfaceFitMin)
        unknowns = 6;
    else if ((long long)n >= m_nPlaneFitMin)
        unknowns = 3;

    double x0 = m_dFitX0, y0 = m_dFitY0;
    std::vector<double> u(n), v(n);
    if (unknowns > 0) {
        x0 = y0 = 0;
        for (const convertnihe& p : m_fitPoints) {
            x0 += p.dX;
            y0 += p.dY;
        }
        // Centring keeps the squares moderate; raw grid values in the millions would put terms
        // near 1e13 beside the 1 of the constant column and spoil the normal matrix.
        x0 /= double(n);
        y0 /= double(n);
        Matrix design(unsigned(n), unknowns), obs(unsigned(n), 1);
        for (std::size_t i = 0; i < n; ++i) {
            const convertnihe& p = m_fitPoints[i];
            u[i] = p.dX - x0;
            v[i] = p.dY - y0;
            // The first three columns form the plane and all six the surface, so the number of
            // unknowns just cuts the row.
            const double row[6] = {1.0, u[i], v[i], u[i] * u[i], v[i] * v[i], u[i] * v[i]};
            for (unsigned j = 0; j < unknowns; ++j)
                design.Set(unsigned(i), j, row[j]);
            obs.Set(unsigned(i), 0, p.dKnownH - p.dSrcH);
        }
        const Matrix at = design.Transpose();
        Matrix normalInverse;
        // A singular normal matrix leaves every parameter and point as it was.
        if (!at.Multiply(design).Inverse(normalInverse))
            return kFitSingular;
        // The observations are known minus source, so the sign is turned to match the constant
        // fit: source 50 and known 40 give an anomaly of +10.
        const Matrix solution = normalInverse.Multiply(at).Multiply(obs).Scale(-1.0);
        for (unsigned j = 0; j < 6; ++j)
            coef[j] = j < unknowns ? solution.Get(j, 0) : 0.0;
        // Done only after a successful solution. The points now hold offsets, so another fit needs
        // their grid coordinates loaded again, or its centre would come out near 0.
        for (std::size_t i = 0; i < n; ++i) {
            m_fitPoints[i].dX = u[i];
            m_fitPoints[i].dY = v[i];
        }
    }
    SetHeightFitParameters(coef[0], coef[1], coef[2], coef[3], coef[4], coef[5], x0, y0);
    return kFitDone;
}

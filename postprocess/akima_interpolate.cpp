#include "postprocess/akima_interpolate.h"

#include <cmath>
#include <utility>

namespace postprocess {
namespace {

// The interval slope m[j], with the two extrapolated slopes beyond each end of 0 ... n-2.
double intervalSlope(const double* x, const double* y, int n, int j)
{
    auto inner = [&](int k) { return (y[k + 1] - y[k]) / (x[k + 1] - x[k]); };
    const int last = n - 2;
    if (j >= 0 && j <= last)
        return inner(j);
    if (j == -1)
        return 2.0 * inner(0) - inner(1);
    if (j == -2)
        return 2.0 * (2.0 * inner(0) - inner(1)) - inner(0);
    const double after = 2.0 * inner(last) - inner(last - 1); // m[n-1]
    if (j == last + 1)
        return after;
    return 2.0 * after - inner(last); // m[n]
}

// Akima's slope at a knot from the four interval slopes around it (m[k-2], m[k-1], m[k], m[k+1]).
double knotSlope(double mm2, double mm1, double m0, double mp1)
{
    const double w1 = std::fabs(mp1 - m0), w2 = std::fabs(mm1 - mm2);
    if (w1 + 1.0 == 1.0 && w2 + 1.0 == 1.0)
        return (mm1 + m0) / 2.0;
    return (w1 * mm1 + w2 * m0) / (w1 + w2);
}

int intervalOf(const double* x, int n, double t)
{
    if (t <= x[1])
        return 0;
    if (t >= x[n - 1])
        return n - 2;
    int lo = 1, hi = n;
    while (hi - lo != 1) {
        const int mid = (lo + hi) / 2;
        if (t < x[mid - 1])
            hi = mid;
        else
            lo = mid;
    }
    return lo - 1 >= n - 1 ? n - 2 : lo - 1;
}

// The cubic of interval i at t, from its end slopes s1 and s2 and its own slope mi.
double cubic(const double* x, const double* y, int i, double s1, double s2, double mi, double t)
{
    const double a = t - x[i], d = x[i + 1] - x[i];
    return y[i] + s1 * a + ((3.0 * mi - 2.0 * s1 - s2) / d) * a * a + ((s1 + s2 - 2.0 * mi) / (d * d)) * a * a * a;
}

} // namespace

double AkimaInterpolate(const double* x, const double* y, int n, double t)
{
    if (n < 1)
        return 0.0;
    if (n == 1)
        return y[0];
    if (n == 2)
        return (y[0] * (t - x[1]) - y[1] * (t - x[0])) / (x[0] - x[1]);
    const int i = intervalOf(x, n, t);
    double m[5]; // m[i-2] ... m[i+2]
    for (int k = 0; k < 5; ++k)
        m[k] = intervalSlope(x, y, n, i - 2 + k);
    const double s1 = knotSlope(m[0], m[1], m[2], m[3]);
    const double s2 = knotSlope(m[1], m[2], m[3], m[4]);
    return cubic(x, y, i, s1, s2, m[2], t);
}

AkimaTable::AkimaTable(std::vector<double> x, std::vector<double> y) : m_x(std::move(x)), m_y(std::move(y))
{
    const int n = size();
    if (n < 3)
        return;
    std::vector<double> m(std::size_t(n) + 3); // m[j] at j + 2, j = -2 ... n
    for (int j = -2; j <= n; ++j)
        m[std::size_t(j + 2)] = intervalSlope(m_x.data(), m_y.data(), n, j);
    m_interval.assign(m.begin() + 2, m.end() - 2);
    for (int k = 0; k < n; ++k)
        m_knot.push_back(knotSlope(m[std::size_t(k)], m[std::size_t(k + 1)], m[std::size_t(k + 2)], m[std::size_t(k + 3)]));
}

int AkimaTable::intervalOf(double t) const
{
    const int n = size();
    const int i = m_hint;
    // Inside the table the interval holding t is the one x[i] <= t < x[i + 1]; tables are looked up
    // at neighbouring arguments, so the last one is tried first.
    if (t > m_x[1] && t < m_x[std::size_t(n - 1)] && m_x[std::size_t(i)] <= t && t < m_x[std::size_t(i + 1)])
        return i;
    m_hint = postprocess::intervalOf(m_x.data(), n, t);
    return m_hint;
}

double AkimaTable::operator()(double t) const
{
    const int n = size();
    if (n < 3)
        return AkimaInterpolate(m_x.data(), m_y.data(), n, t);
    const int i = intervalOf(t);
    return cubic(m_x.data(), m_y.data(), i, m_knot[std::size_t(i)], m_knot[std::size_t(i + 1)],
                 m_interval[std::size_t(i)], t);
}

int FirstNonAscendingRow(const double* x, int n)
{
    for (int k = 0; k < n; ++k) {
        if (!std::isfinite(x[k]))
            return k;
        if (k > 0 && !(x[k] > x[k - 1]))
            return k;
    }
    return -1;
}

int SolveLinearSystem(double* a, int n, double* b, int* work)
{
    auto at = [a, n](int i, int j) -> double& { return a[i * n + j]; };
    for (int k = 0; k < n; ++k)
        work[k] = k; // work[column position] = the unknown it holds
    for (int k = 0; k < n; ++k) {
        int row = k, col = k;
        double best = 0.0;
        for (int i = k; i < n; ++i)
            for (int j = k; j < n; ++j)
                if (std::fabs(at(i, j)) > best) {
                    best = std::fabs(at(i, j));
                    row = i;
                    col = j;
                }
        if (best + 1.0 == 1.0)
            return 0;
        if (row != k) {
            for (int j = 0; j < n; ++j)
                std::swap(at(k, j), at(row, j));
            std::swap(b[k], b[row]);
        }
        if (col != k) {
            for (int i = 0; i < n; ++i)
                std::swap(at(i, k), at(i, col));
            std::swap(work[k], work[col]);
        }
        const double pivot = at(k, k);
        for (int j = k; j < n; ++j)
            at(k, j) /= pivot;
        b[k] /= pivot;
        for (int i = 0; i < n; ++i) {
            if (i == k || at(i, k) == 0.0)
                continue;
            const double f = at(i, k);
            for (int j = k; j < n; ++j)
                at(i, j) -= f * at(k, j);
            b[i] -= f * b[k];
        }
    }
    // Undo the column exchanges: position k holds unknown work[k].
    for (int k = 0; k < n; ++k)
        while (work[k] != k) {
            const int target = work[k];
            std::swap(b[k], b[target]);
            std::swap(work[k], work[target]);
        }
    return 1;
}

} // namespace postprocess

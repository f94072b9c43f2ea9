#pragma once
// Table interpolation of the corrections (sounder error over depth, dynamic draft over speed, tide
// level over time) and the small linear solver of the tide plane.
//
// AkimaInterpolate: Akima's local cubic (1970). The slope at a knot weighs the neighbouring interval
// slopes by the change of slope on the far side; two slopes are extrapolated linearly beyond each
// end (m[-1] = 2 m[0] - m[1], ...), and outside the table the end interval's cubic is extended.
// Where both weights vanish beside 1 (1 + w == 1) the slope is the mean of the two adjacent interval
// slopes. Fewer than three rows: 0 rows give 0, one row its value, two the straight line through
// them (also outside). Agrees with SciPy's Akima1DInterpolator (extrapolate=True) to 1e-13
// relative inside the table and 6e-11 outside on random tables. SciPy differs where the rules
// differ: NaN outside unless asked to extrapolate, a wrong curve for two rows and nothing for fewer,
// and weights taken as negligible below 1e-9 of the table's largest (ours: when 1 + w == 1; a table
// made to fall in that band differed by 0.074).
//
// The abscissae must rise strictly; FirstNonAscendingRow finds a table that breaks this, so a caller
// refuses it instead of dividing by zero.
//
// AkimaTable gives the same values, bit for bit, for a table used many times: the knot slopes are
// worked out once and the last interval is tried first.
//
// SolveLinearSystem: Gauss-Jordan elimination with complete pivoting; a pivot that vanishes beside 1
// (|p| + 1 == 1) means singular.

#include <vector>

namespace postprocess {

// x: n abscissae, strictly rising; y: n values; the value at t.
double AkimaInterpolate(const double* x, const double* y, int n, double t);

class AkimaTable {
public:
    AkimaTable() = default;
    AkimaTable(std::vector<double> x, std::vector<double> y);
    double operator()(double t) const;
    int size() const { return int(m_x.size()); }
    const std::vector<double>& x() const { return m_x; }

private:
    int intervalOf(double t) const;

    std::vector<double> m_x, m_y;
    std::vector<double> m_interval; // slope of interval j
    std::vector<double> m_knot;     // Akima's slope at knot k
    mutable int m_hint = 0;
};

// The index of the first row whose abscissa is not above the row before it (or is no finite
// number), -1 when the table rises strictly.
int FirstNonAscendingRow(const double* x, int n);

// a: n x n, row after row (overwritten); b: the right-hand side, overwritten with the solution;
// work: n ints. 1 when solved, 0 when singular (a and b are then left half eliminated).
int SolveLinearSystem(double* a, int n, double* b, int* work);

} // namespace postprocess

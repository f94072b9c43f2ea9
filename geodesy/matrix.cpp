/*
 * Implements the dense matrix arithmetic used for least-squares work, on one row-by-row array.
 * SetSize fixes the shape and zeroes the elements, and the arithmetic methods build new matrices,
 * leaving their operands unchanged. A product of mismatched sizes comes back empty, while Inverse
 * reports failure through its return value.
 */
#include "geodesy/matrix.h"

#include <cmath>
#include <utility>

Matrix::Matrix(unsigned rows, unsigned cols)
{
    SetSize(rows, cols);
}

int Matrix::SetSize(unsigned rows, unsigned cols)
{
    if (rows == 0 || cols == 0)
        return 0;
    m_rows = rows;
    m_cols = cols;
    // Widening before the multiplication keeps the product from wrapping at 32 bits where size_t
    // is wider.
    m_data.assign(std::size_t(rows) * cols, 0.0);
    return 1;
}

int Matrix::Set(unsigned row, unsigned col, double value)
{
    if (row >= m_rows || col >= m_cols)
        return 0;
    m_data[std::size_t(row) * m_cols + col] = value;
    return 1;
}

int Matrix::Assign(const Matrix& other)
{
    *this = other;
    return 1;
}

Matrix Matrix::Multiply(const Matrix& right) const
{
    Matrix product;
    if (right.m_rows != m_cols || m_rows == 0 || right.m_cols == 0)
        return product;
    product.SetSize(m_rows, right.m_cols);
    for (unsigned i = 0; i < m_rows; ++i)
        for (unsigned j = 0; j < right.m_cols; ++j) {
            double sum = 0.0;
            for (unsigned k = 0; k < m_cols; ++k)
                sum += Get(i, k) * right.Get(k, j);
            product.m_data[std::size_t(i) * product.m_cols + j] = sum;
        }
    return product;
}

Matrix Matrix::Scale(double factor) const
{
    Matrix scaled(*this);
    for (double& v : scaled.m_data)
        v *= factor;
    return scaled;
}

Matrix Matrix::Transpose() const
{
    Matrix t;
    if (m_rows == 0)
        return t;
    t.SetSize(m_cols, m_rows);
    for (unsigned i = 0; i < m_rows; ++i)
        for (unsigned j = 0; j < m_cols; ++j)
            t.m_data[std::size_t(j) * m_rows + i] = Get(i, j);
    return t;
}

bool Matrix::Inverse(Matrix& result) const
{
    if (m_rows != m_cols || m_rows == 0)
        return false;
    const unsigned n = m_rows;
    // Working on a copy leaves result untouched on failure and lets the caller pass this same
    // matrix as result.
    Matrix a(*this);
    auto at = [&a, n](unsigned i, unsigned j) -> double& { return a.m_data[std::size_t(i) * n + j]; };
    std::vector<unsigned> pivotRow(n), pivotCol(n);
    for (unsigned k = 0; k < n; ++k) {
        double best = 0.0;
        for (unsigned i = k; i < n; ++i)
            for (unsigned j = k; j < n; ++j)
                if (std::fabs(at(i, j)) > best) {
                    best = std::fabs(at(i, j));
                    pivotRow[k] = i;
                    pivotCol[k] = j;
                }
        // The test is absolute: a best pivot of about 1.1e-16 or less is refused, whatever the
        // scale of the other elements.
        if (best + 1.0 == 1.0)
            return false;
        if (pivotRow[k] != k)
            for (unsigned j = 0; j < n; ++j)
                std::swap(at(k, j), at(pivotRow[k], j));
        if (pivotCol[k] != k)
            for (unsigned i = 0; i < n; ++i)
                std::swap(at(i, k), at(i, pivotCol[k]));
        // The inverse grows in place, so order matters: reciprocal, pivot row, other elements,
        // then pivot column, whose old values the elimination still reads. For rows (4, 2) and (1,
        // 3), the first pass gives (0.25, 0.5) and (-0.25, 2.5), the second (0.3, -0.2) and (-0.1,
        // 0.4).
        at(k, k) = 1.0 / at(k, k);
        for (unsigned j = 0; j < n; ++j)
            if (j != k)
                at(k, j) *= at(k, k);
        for (unsigned i = 0; i < n; ++i)
            if (i != k)
                for (unsigned j = 0; j < n; ++j)
                    if (j != k)
                        at(i, j) -= at(i, k) * at(k, j);
        for (unsigned i = 0; i < n; ++i)
            if (i != k)
                at(i, k) = -at(i, k) * at(k, k);
    }
    // Swaps are undone last to first and crosswise: inverting exchanges the roles of rows and
    // columns, so a column swap is undone on rows and a row swap on columns.
    for (unsigned k = n; k-- > 0;) {
        if (pivotCol[k] != k)
            for (unsigned j = 0; j < n; ++j)
                std::swap(at(k, j), at(pivotCol[k], j));
        if (pivotRow[k] != k)
            for (unsigned i = 0; i < n; ++i)
                std::swap(at(i, k), at(i, pivotRow[k]));
    }
    result = std::move(a);
    return true;
}

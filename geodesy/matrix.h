#pragma once
// Matrix: a small dense matrix of doubles, row after row, for the least-squares solutions of the
// engine. Inverse is Gauss-Jordan elimination with full pivoting; a pivot whose magnitude vanishes
// beside 1.0 (|p| + 1 == 1) counts as singular.
#include <cstddef>
#include <vector>

class Matrix {
public:
    Matrix() = default;
    Matrix(unsigned rows, unsigned cols);
    virtual ~Matrix() = default;
    Matrix(const Matrix&) = default;
    Matrix& operator=(const Matrix&) = default;

    // Resizes to rows x cols with every element 0; 0 and no change when either is 0.
    int SetSize(unsigned rows, unsigned cols);
    // 0 when the position is outside the matrix, else stores the value and returns 1.
    int Set(unsigned row, unsigned col, double value);
    double Get(unsigned row, unsigned col) const { return m_data[std::size_t(row) * m_cols + col]; }
    unsigned Rows() const { return m_rows; }
    unsigned Cols() const { return m_cols; }
    int Assign(const Matrix& other);

    // The product; an empty matrix when the inner sizes differ.
    Matrix Multiply(const Matrix& right) const;
    Matrix Scale(double factor) const;
    Matrix Transpose() const;
    // Writes the inverse into result and returns true; false (result untouched) when the matrix is not
    // square or is singular.
    bool Inverse(Matrix& result) const;

private:
    std::vector<double> m_data;
    unsigned m_rows = 0;
    unsigned m_cols = 0;
};

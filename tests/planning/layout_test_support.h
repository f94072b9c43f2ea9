#pragma once
// Helpers of the layout tests: point lists from pairs, point-list comparison, and the GEOS oracle
// (layout_oracle.py) run over case lines.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "oracle.h"
#include "planning/sea_route.h"

inline std::vector<planning::XY> Pts(std::initializer_list<std::pair<double, double>> list)
{
    std::vector<planning::XY> v;
    for (auto [x, y] : list)
        v.push_back(planning::XY{{}, x, y, 0.0});
    return v;
}

inline void ExpectPoints(const std::vector<planning::XY>& got, const std::vector<planning::XY>& want, double tol,
                         const std::string& what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tol) << what << " vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, tol) << what << " vertex " << i;
    }
}

// Runs the GEOS oracle over the case lines and returns its answer lines.
inline std::vector<std::string> AskGeos(const std::vector<std::string>& cases)
{
    return testsupport::AskOracle(QStringLiteral(LAYOUT_ORACLE), cases);
}

inline std::vector<double> Numbers(const std::string& text)
{
    std::istringstream s(text);
    std::vector<double> v;
    for (double d; s >> d;)
        v.push_back(d);
    return v;
}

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

// A layout line as a test expects it: its name and its two ends.
struct ExpectedLine {
    std::string name;
    double x1, y1, x2, y2;
};

inline void ExpectLines(const std::vector<chart::SurveyLine>& got, const std::vector<ExpectedLine>& want,
                        const std::string& what, double tol = 1e-9)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].name, want[i].name) << what << " line " << i;
        EXPECT_NEAR(got[i].start.x, want[i].x1, tol) << what << " " << want[i].name;
        EXPECT_NEAR(got[i].start.y, want[i].y1, tol) << what << " " << want[i].name;
        EXPECT_NEAR(got[i].end.x, want[i].x2, tol) << what << " " << want[i].name;
        EXPECT_NEAR(got[i].end.y, want[i].y2, tol) << what << " " << want[i].name;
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

#pragma once
// A test suite run once on each vector path the chart can take (AVX-512, AVX2, plain): the path is
// taken for the test and the widest again after it. A path this processor lacks is skipped, and
// the skip says so.
#include <gtest/gtest.h>
#include <string>

#include "chart/point_batch.h"

namespace charttest {

inline constexpr chart::VectorWidth kEachVectorPath[] = {chart::VectorWidth::kAvx512, chart::VectorWidth::kAvx2,
                                                         chart::VectorWidth::kScalar};

inline std::string VectorPathName(chart::VectorWidth width)
{
    switch (width) {
    case chart::VectorWidth::kAvx512: return "Avx512";
    case chart::VectorWidth::kAvx2: return "Avx2";
    case chart::VectorWidth::kScalar: break;
    }
    return "Plain";
}

class OnEachVectorPath : public testing::TestWithParam<chart::VectorWidth> {
protected:
    void SetUp() override
    {
        if (GetParam() > chart::WidestVectorWidth())
            GTEST_SKIP() << "this processor lacks the " << VectorPathName(GetParam()) << " path";
        chart::SetChartVectorWidth(GetParam());
    }
    void TearDown() override { chart::SetChartVectorWidth(chart::WidestVectorWidth()); }
};

// Takes a path for a while (the plain one, to draw what a forced path must match).
class VectorPathScope {
public:
    explicit VectorPathScope(chart::VectorWidth width) : m_before(chart::ChartVectorWidth())
    {
        chart::SetChartVectorWidth(width);
    }
    ~VectorPathScope() { chart::SetChartVectorWidth(m_before); }
    VectorPathScope(const VectorPathScope&) = delete;
    VectorPathScope& operator=(const VectorPathScope&) = delete;

private:
    chart::VectorWidth m_before;
};

} // namespace charttest

#define INSTANTIATE_ON_EACH_VECTOR_PATH(Suite)                                                                       \
    INSTANTIATE_TEST_SUITE_P(Path, Suite, testing::ValuesIn(charttest::kEachVectorPath),                             \
                             [](const testing::TestParamInfo<chart::VectorWidth>& info) {                            \
                                 return charttest::VectorPathName(info.param);                                      \
                             })

#include "sounder/depth_para.h"

#include <ctime>

namespace sounder {

DepthParaState& DepthPara()
{
    static DepthParaState state;
    return state;
}

float ViewHeightOfGrade(int grade)
{
    static constexpr float kHeights[7] = {8.0f, 15.5f, 31.0f, 61.0f, 121.0f, 241.0f, 301.0f};
    return grade >= 1 && grade <= 7 ? kHeights[grade - 1] : 0.0f;
}

std::uint32_t SecondsOfDay()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return std::uint32_t(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

} // namespace sounder

#pragma once
// The echogram's display range: one process-wide record of the depth window the panels show, its
// order being that of words 1 to 8 of a ruler-line record.
//
// Placeholder of the display range module: this holds only the state the record intake, the
// document's range commands and the settings file need. A later change brings the range
// operations (shift, denser/sparser ruler, automatic range) and replaces this header's contents.
#include <cstdint>

namespace sounder {

struct DepthParaState {
    std::int32_t StepIndex = 3;
    float ViewHeight = 64.0f;
    float WaterLevel = 0.0f;
    float Draft = 0.0f;
    float WaterDiff = 0.0f;
    float TopDepth = 0.0f;
    std::uint32_t LastRulerTime = 0;
    std::int32_t Reserved = 0;
    int AutoRulerTime = 300;
};

DepthParaState& DepthPara();

// View height of the range grades 1 to 7; 0 for other grades.
float ViewHeightOfGrade(int grade);

// Seconds of the local day.
std::uint32_t SecondsOfDay();

} // namespace sounder

/*
 * Keeps the depth window, its ruler step and the survey values in one shared state, which
 * InitDepthPara fills once at start. Commands change the window by shifts, steps and grades, and
 * AutoRange changes it to follow the bottom. CopyTo and ApplyRulerRecord carry the state through
 * pulse records with the same word order, while Load and Save keep only the window and the timer
 * interval in settings. The view height stays at 1 m or more on these paths, which the row scaling
 * relies on as a divisor.
 */
#include "sounder/depth_para.h"
#include "sounder/sounder_params.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "sounder/es_pulse.h"
#include "sounder/ini_file.h"

namespace sounder {
namespace {

// Ruler steps in display units; index 4 and 5 are both 20.
constexpr float kRulerSteps[DepthParaState::kSteps] = {1, 2, 5, 10, 20, 20, 30};

struct Grade {
    float viewHeight;
    int stepIndex;
};
// Each grade pairs a view height with an index into kRulerSteps, not with the step itself; grade 3
// is 31 m with index 2, a step of 5.
constexpr Grade kGrades[7] = {{8.0f, 0}, {15.5f, 1}, {31.0f, 2}, {61.0f, 3}, {121.0f, 4}, {241.0f, 5}, {301.0f, 6}};

// Limits of the top depth that the shift commands keep to.
constexpr float kLowestTop = -10.0f;
constexpr float kDeepestTop = 512.0f;
constexpr float kShiftShare = 0.1f;

} // namespace

DepthParaState& DepthPara()
{
    static DepthParaState state;
    return state;
}

void InitDepthPara()
{
    static bool done = false;
    if (done)
        return;
    // A second run would throw away settings loaded since the first.
    done = true;
    DepthParaState& s = DepthPara();
    s = DepthParaState{};
    s.LastRulerTime = SecondsOfDay();
}

float ViewHeightOfGrade(int grade) { return grade >= 1 && grade <= 7 ? kGrades[grade - 1].viewHeight : 0.0f; }
int StepIndexOfGrade(int grade) { return grade >= 1 && grade <= 7 ? kGrades[grade - 1].stepIndex : -1; }
float RulerStepOfIndex(int stepIndex) { return kRulerSteps[std::clamp(stepIndex, 0, DepthParaState::kSteps - 1)]; }

void DepthParaState::Reset()
{
    StepIndex = 1;
    ViewHeight = 64.0f;
    TopDepth = 0.0f;
}

void DepthParaState::SetViewHeight(float h) { ViewHeight = std::clamp(h, kMinViewHeight, kMaxViewHeight); }

// Shifting down lowers the top depth, so the window moves towards the surface. With a 64 m view a
// shift is 6.4 m: from 0 it reaches -6.4, and the next one, to -12.8, is refused.
bool DepthParaState::CanShiftDown() const { return TopDepth - kShiftShare * ViewHeight >= kLowestTop; }
bool DepthParaState::CanShiftUp() const { return TopDepth + kShiftShare * ViewHeight <= kDeepestTop; }

bool DepthParaState::ShiftDown()
{
    if (!CanShiftDown())
        return false;
    TopDepth -= kShiftShare * ViewHeight;
    return true;
}

bool DepthParaState::ShiftUp()
{
    if (!CanShiftUp())
        return false;
    TopDepth += kShiftShare * ViewHeight;
    return true;
}

bool DepthParaState::Sparser()
{
    if (!CanSparser())
        return false;
    ++StepIndex;
    return true;
}

bool DepthParaState::Denser()
{
    if (!CanDenser())
        return false;
    --StepIndex;
    return true;
}

float DepthParaState::GetRulerStep() const { return RulerStepOfIndex(StepIndex); }

void DepthParaState::SetWaterLevel(float w)
{
    // The difference needs the old level, so it is taken before the level is replaced.
    WaterDiff = w - WaterLevel;
    WaterLevel = w;
}

void DepthParaState::TakeSurvey(float draft, float waterLevel, float refDepth)
{
    // SetRefDepth must come last, since it uses the new level and overwrites the difference
    // SetWaterLevel leaves. Going from level 1 to 3 with reference 10 ends at -7; the other order
    // would end at 2.
    SetDraft(draft);
    SetWaterLevel(waterLevel);
    SetRefDepth(refDepth);
}

bool DepthParaState::SelectGrade(int grade)
{
    if (grade < 1 || grade > 7)
        return false;
    ViewHeight = kGrades[grade - 1].viewHeight;
    StepIndex = kGrades[grade - 1].stepIndex;
    return true;
}

bool DepthParaState::AutoRange(float depth)
{
    // Depth 0 is a pulse without a bottom: following it would pull the window to the surface and
    // shrink it to a metre at every dropout.
    if (!(depth > 0.0f) || !std::isfinite(depth))
        return false;
    bool changed = false;
    // Too near the top or above it, the window moves up: top 50, view 64 and depth 40 give a top
    // of 14.4. A depth past the bottom leaves the top alone and is handled by the height below.
    if (depth < TopDepth + 0.05f * ViewHeight) {
        const float top = std::max(0.0f, depth - 0.4f * ViewHeight);
        changed |= top != TopDepth;
        TopDepth = top;
    }
    const float rel = depth - TopDepth;
    const float ratio = rel / ViewHeight;
    if (ratio < 0.05f || ratio > 0.9f) {
        // Depth 60 in a window of 0 to 64 m has ratio 0.94, so the height becomes 60 / 0.4 = 150
        // m.
        const float height = std::clamp(rel / 0.4f, kMinViewHeight, kMaxViewHeight);
        changed |= height != ViewHeight;
        ViewHeight = height;
    }
    const float s = ViewHeight / 10.0f;
    int index = -1;
    // Looks for a step near a tenth of the view, and the first match wins. A 150 m view gives s =
    // 15: step 10 fails at 1.5 and step 20 fits at 0.75, so index 4 is taken and its twin 5 is
    // not.
    for (int i = 0; i < kSteps && index < 0; ++i) {
        const float share = s / kRulerSteps[i];
        if (share > 0.5f && share < 1.414f)
            index = i;
    }
    // Views of 5 m or less match no step and take the finest; the tallest views likewise take the
    // coarsest below.
    if (index < 0 && s < 1.0f)
        index = 0;
    if (index < 0 && s > 30.0f)
        index = kSteps - 1;
    if (index >= 0 && index != StepIndex) {
        StepIndex = index;
        changed = true;
    }
    return changed;
}

void DepthParaState::CopyTo(CESPulse& record, std::uint32_t seconds) const
{
    // Word 0 is left to the caller. ApplyRulerRecord reads these positions back, so both must
    // change together.
    record.setWord32(1, std::uint32_t(StepIndex));
    record.setFloat32(2, ViewHeight);
    record.setFloat32(3, WaterLevel);
    record.setFloat32(4, Draft);
    record.setFloat32(5, WaterDiff);
    record.setFloat32(6, TopDepth);
    record.setWord32(7, seconds);
    record.setWord32(8, std::uint32_t(Reserved));
}

bool DepthParaState::RulerRecordUsable(const CESPulse& record)
{
    const std::int32_t step = std::int32_t(record.word32(1));
    if (step < 0 || step >= kSteps)
        return false;
    for (int word = 2; word <= 6; ++word)
        if (!RecordValueUsable(record.float32(word)))
            return false;
    return true;
}

bool DepthParaState::ApplyRulerRecord(const CESPulse& record)
{
    // All words are checked before the first assignment, so a refused record cannot leave a
    // half-changed range.
    if (!RulerRecordUsable(record))
        return false;
    StepIndex = std::int32_t(record.word32(1));
    // The clamp turns a recorded height of 0 into 1 m.
    SetViewHeight(record.float32(2));
    WaterLevel = record.float32(3);
    Draft = record.float32(4);
    WaterDiff = record.float32(5);
    TopDepth = record.float32(6);
    LastRulerTime = record.word32(7);
    Reserved = std::int32_t(record.word32(8));
    return true;
}

void DepthParaState::Load(const IniFile& file, const char* section)
{
    StepIndex = file.getInt(section, "StepIndex", 3);
    // The index is used to choose from the step table, so a stored value outside it falls back to
    // 3, a step of 10.
    if (StepIndex < 0 || StepIndex >= kSteps)
        StepIndex = 3;
    AutoRulerTime = file.getInt(section, "AutoRulerTime", 300);
    SetViewHeight(ReadSounderValue(file.getString(section, "ViewHeight", "64.0", 12), 64.0f));
    TopDepth = ReadSounderValue(file.getString(section, "TopDepth", "0.0", 12), 0.0f);
    if (!std::isfinite(TopDepth))
        TopDepth = 0.0f;
}

void DepthParaState::Save(IniFile& file, const char* section) const
{
    file.setString(section, "StepIndex", format("%u", unsigned(StepIndex)));
    file.setString(section, "AutoRulerTime", format("%d", AutoRulerTime));
    // One decimal is kept, so a height of 5.26 comes back as 5.3.
    file.setString(section, "ViewHeight", format("%.1f", double(ViewHeight)));
    file.setString(section, "TopDepth", "0.0");
}

std::uint32_t SecondsOfDay()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return std::uint32_t(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

// For example, 3661 gives "1:01:01"; hours are not wrapped at 24.
std::string FormatSeconds(std::uint32_t seconds)
{
    return format("%u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

} // namespace sounder

/*
 * Converts between the values the sounder takes and what its settings dialogs show and accept,
 * apart from the widgets. For the sliders, the groups read become positions, a step moves a
 * position, the value texts are made from it, and the inverse conversion fills the groups to send,
 * so both directions must keep the same scales. The survey values take a like path through a set
 * of fields in metres, which are clamped just before sending. The functions keep no state of their
 * own: the caller holds the positions or fields between calls.
 */
#include "sounder/settings_forms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sounder/program_folder.h"
#include "sounder/string_table.h"
#include "sounder/unit_ctrl.h"

namespace sounder {
namespace {

// Cuts the result at 95 characters, as the array also holds the terminating NUL. The arguments
// must match the conversions in fmt, so strings go in through c_str().
std::string format(const char* fmt, auto... args)
{
    char text[96];
    std::snprintf(text, sizeof text, fmt, args...);
    return text;
}

// The lower bound first, then the upper.
double bounded(double v, double low, double high) { return std::min(std::max(v, low), high); }

} // namespace

// The three scales join without a repeated depth: 28 gives 3 m, 29 gives 4 m, 35 gives 10 m and 36
// gives 12 m. Clamping first makes -1 act as 0 and 41 as 40.
float BlankingDepthOfPosition(int p)
{
    p = std::clamp(p, 0, kBlankingPositions);
    if (p <= 28)
        return 0.2f + 0.1f * float(p);
    if (p <= 35)
        return float(p - 25);
    return float(2 * p - 60);
}

int BlankingPositionOf(float depth)
{
    // Nearest position over the whole scale; a value from an empty reply field (0) thus shows the
    // shallowest blanking rather than some middle position the user never chose.
    int best = 0;
    float bestDistance = std::fabs(BlankingDepthOfPosition(0) - depth);
    for (int p = 1; p <= kBlankingPositions; ++p) {
        const float distance = std::fabs(BlankingDepthOfPosition(p) - depth);
        // The strict comparison keeps the shallower position on a tie: 11 m lies 1 m from both 35
        // (10 m) and 36 (12 m) and gives 35.
        if (distance < bestDistance) {
            best = p;
            bestDistance = distance;
        }
    }
    return best;
}

// A step past the end is dropped whole, not shortened: 6 plus 2 in the gain range 1-7 stays 6.
int StepPosition(int position, int delta, SliderRange range)
{
    const int next = position + delta;
    return next < range.low || next > range.high ? position : next;
}

ParameterPositions PositionsFromGroups(const TransmitGroup& t, const SensitivityGroup& s, const FilterGroup& f)
{
    ParameterPositions p;
    // Rounding absorbs the single-precision error, so 0.3 ms gives 3; 0.01 ms gives 0, the
    // position that stands for it.
    p.pulse = RoundHalfAway(double(t.PulseWidth) * 10.0);
    p.blanking = BlankingPositionOf(t.ClearWidth);
    p.power = t.PowerType;
    p.gain = s.Gain;
    p.threshold = s.ThresholdEcho;
    p.complex = s.SurveyMode != 0 ? 1 : 0;
    // Zero is taken apart because the scale starts at 15: 15 gives 1 and 30 gives 4, while 0 put
    // through the formula would give -2.
    p.tvg = s.TVGCurve == 0 ? 0 : (s.TVGCurve - 10) / 5;
    p.gate = RoundHalfAway(double(f.LimitationEcho) * 10.0);
    p.startGain = f.StartGain == 0 ? 0 : (f.StartGain - 5) / 5;
    return p;
}

// Overwrites every field of the three groups, so nothing of their earlier content survives.
void GroupsFromPositions(const ParameterPositions& p, TransmitGroup& t, SensitivityGroup& s, FilterGroup& f)
{
    t.PulseWidth = p.pulse == 0 ? 0.01f : float(p.pulse) * 0.1f;
    t.ClearWidth = BlankingDepthOfPosition(p.blanking);
    t.PowerType = p.power;
    s.Gain = p.gain;
    s.ThresholdEcho = p.threshold;
    s.SurveyMode = p.complex;
    s.TVGCurve = p.tvg == 0 ? 0 : 5 * p.tvg + 10;
    f.LimitationEcho = float(p.gate) * 0.1f;
    f.StartGain = p.startGain == 0 ? 0 : 5 * p.startGain + 5;
}

ParameterTexts ParameterValueTexts(const ParameterPositions& p, bool english)
{
    ParameterTexts texts;
    const double pulse = p.pulse == 0 ? 0.01 : p.pulse * 0.1;
    texts.pulse = format(english ? "%5.2f%s" : "%4.2f%s", pulse, LoadString(ids::Milliseconds).c_str());
    CLengthCtrl::GetLogicString(texts.blanking, "%6.1f", BlankingDepthOfPosition(p.blanking), kUnitLength, 0);
    const char* number = english ? "%5d" : "%4d";
    texts.gain = p.gain == 0 ? LoadString(ids::AutoGain) : format(number, p.gain);
    texts.threshold = p.threshold == 0 ? LoadString(ids::AutoGain) : format(number, p.threshold);
    texts.tvg = p.tvg == 0 ? LoadString(ids::TvgClosed) + "  " : format(english ? "%3dLogR" : "%2dLogR", 5 * p.tvg + 10);
    texts.startGain = p.startGain == 0 ? format("%2ddb", 0) : format("%ddb", 5 * p.startGain + 5);
    texts.gate = p.gate == 0 ? LoadString(ids::TvgClosed) : format(english ? "%4d%%" : "%3d%%", 10 * p.gate);
    return texts;
}

// The deep alarm type travels in `spare`, so SurveyGroupToSend can return it unchanged.
SurveyFields SurveyFieldsOf(const SurveyGroup& g)
{
    SurveyFields f;
    f.draft = g.Seagauge;
    f.velocity = g.SoundSpeed;
    f.shallowAlarm = g.MinAdepth;
    f.maxDepth = g.MaxAdepth;
    f.noEchoAlarm = g.LightAlarmType;
    f.spare = g.DeepAlarmType;
    return f;
}

std::optional<double> ReadSurveyField(std::string_view text)
{
    const std::optional<double> metres = CLengthCtrl::ReadMetricValue(text, kUnitLength);
    if (!metres || std::fabs(*metres) > kSurveyTypedReach)
        return std::nullopt;
    return metres;
}

// The clamped values are written back into `f`, so the caller can show what is really sent.
SurveyGroup SurveyGroupToSend(SurveyFields& f, const SurveyGroup& lastRead)
{
    f.draft = bounded(f.draft, 0.0, kSurveyDepthLimit);
    f.velocity = bounded(f.velocity, 1300.0, 1700.0);
    f.shallowAlarm = bounded(f.shallowAlarm, 0.0, kSurveyDepthLimit);
    SurveyGroup g = lastRead;
    g.Seagauge = float(f.draft);
    g.SoundSpeed = float(f.velocity);
    g.MinAdepth = float(f.shallowAlarm);
    // The cast drops the fraction: 20.7 goes out as 20.
    g.MaxAdepth = int(f.maxDepth);
    g.LightAlarmType = f.noEchoAlarm;
    g.DeepAlarmType = f.spare;
    return g;
}

// A step that overshoots lands on the bound, unlike StepPosition: a maximum depth of 12 less 5
// gives 10.
void StepSurveyField(SurveyFields& f, SurveyField field, double metres)
{
    switch (field) {
    case SurveyField::Draft: f.draft = bounded(f.draft + metres, 0.0, 10.0); break;
    case SurveyField::Velocity: f.velocity = std::max(f.velocity + metres, 1.0); break;
    case SurveyField::ShallowAlarm: f.shallowAlarm = bounded(f.shallowAlarm + metres, 0.0, kSurveyDepthLimit); break;
    case SurveyField::MaxDepth: f.maxDepth = bounded(f.maxDepth + metres, 10.0, 999.0); break;
    }
}

SurveyRange SurveyTypedRange(SurveyField field)
{
    switch (field) {
    // 9.99 as typed: Apply sends it as the single-precision bound.
    case SurveyField::Draft: return {0.0, 9.99};
    case SurveyField::Velocity: return {1300.0, 1700.0};
    case SurveyField::ShallowAlarm: return {0.0, 9.99};
    case SurveyField::MaxDepth: return {10.0, 999.0};
    }
    return {0.0, 0.0};
}

double SurveySpinStep(SurveyField field) { return field == SurveyField::MaxDepth ? 5.0 : 0.5; }

bool OutputTypeAvailable(int outType)
{
    return outType >= 0 && outType < kOutputTypes && (outType < 8 || outType > 10);
}

// Needs an exact match: 300 gives 3, 90 gives -1.
int RulerIndexOf(int seconds)
{
    const auto it = std::find(kRulerIncrements.begin(), kRulerIncrements.end(), seconds);
    return it == kRulerIncrements.end() ? -1 : int(it - kRulerIncrements.begin());
}

// The upper limit also keeps MarkTimerPeriodMs small: 3600 s is 3,600,000 ms.
bool MarkTimerValid(int seconds) { return seconds >= 1 && seconds <= 3600; }

} // namespace sounder

#pragma once
// What the sounder program's settings dialogs show, validate and send, apart from their widgets:
// the positions of the parameter sliders and the values they stand for, the survey values as they
// are clamped before they are sent, and the choices of the system settings.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "sounder/sounder_params.h"

namespace sounder {

// ---- Sounder parameter sliders -----------------------------------------------------------------

// Blanking depth of a slider position: 0.2-3.0 m in 0.1 m steps (0-28), 4-10 m in 1 m steps
// (29-35), 12-20 m in 2 m steps (36-40).
float BlankingDepthOfPosition(int position);
// The position whose depth lies nearest to `depth`: 0.2 m or less gives 0, 20 m or more gives 40.
int BlankingPositionOf(float depth);

inline constexpr int kBlankingPositions = 40;

// Slider positions and radio indices of the parameter dialog.
struct ParameterPositions {
    int pulse = 1;      // 0-12: p x 0.1 ms (0.01 ms at 0)
    int blanking = 0;   // 0-40
    int power = 0;      // radio index
    int gain = 1;       // 1-7
    int threshold = 1;  // 1-5
    int tvg = 0;        // 0-4: 5p + 10 LogR, off at 0
    int startGain = 0;  // 0-7: 5p + 5 dB, 0 at 0
    int gate = 1;       // 0-5: 10p %
    int complex = 0;    // radio index
};

// Ranges of the sliders (lowest, highest).
struct SliderRange {
    int low;
    int high;
};
inline constexpr SliderRange kPulseRange{0, 12};
inline constexpr SliderRange kBlankingRange{0, kBlankingPositions};
inline constexpr SliderRange kGainRange{1, 7};
inline constexpr SliderRange kThresholdRange{1, 5};
inline constexpr SliderRange kTvgRange{0, 4};
inline constexpr SliderRange kStartGainRange{0, 7};
inline constexpr SliderRange kGateRange{0, 5};

// A step button's new position: one step within the range.
int StepPosition(int position, int delta, SliderRange range);

ParameterPositions PositionsFromGroups(const TransmitGroup& t, const SensitivityGroup& s, const FilterGroup& f);
void GroupsFromPositions(const ParameterPositions& p, TransmitGroup& t, SensitivityGroup& s, FilterGroup& f);

// The value texts beside the sliders.
struct ParameterTexts {
    std::string pulse, blanking, gain, threshold, tvg, startGain, gate;
};
// `english` picks the wider English formats; `metres` formats a blanking depth in the display
// unit ("%6.1f" in metres by default).
ParameterTexts ParameterValueTexts(const ParameterPositions& p, bool english);

// ---- Survey settings ---------------------------------------------------------------------------

// The survey dialog's fields (metres and m/s) and the alarm choices.
struct SurveyFields {
    double draft = 0.5;
    double velocity = 1480.0;
    double shallowAlarm = 0.0;
    double maxDepth = 999.0;
    int noEchoAlarm = 0;
    int spare = 0;
};

// The upper bound of draft and shallow alarm: the single-precision 9.99 widened to double.
inline constexpr double kSurveyDepthLimit = double(9.99f);

SurveyFields SurveyFieldsOf(const SurveyGroup& g);

// How far from zero a typed survey value may lie (metres, m/s). Within it Apply clamps a value into
// the sounder's range; beyond it the number is a typing slip and is refused like a text that is no
// number.
inline constexpr double kSurveyTypedReach = 100000.0;
// A survey field's text as typed: the whole text one number, the length unit after it allowed, in
// metres; none for any other text and for a number beyond the reach.
std::optional<double> ReadSurveyField(std::string_view text);
// Clamps the fields as Apply sends them (draft and shallow alarm into [0, 9.99], velocity into
// [1300, 1700]) and fills the group; water level and reference depth come from `lastRead`.
SurveyGroup SurveyGroupToSend(SurveyFields& fields, const SurveyGroup& lastRead);

// The fields a step button or a spin changes, in the dialog's order.
enum class SurveyField { Draft, Velocity, ShallowAlarm, MaxDepth };
// What a typed survey field may hold, metres (m/s for the velocity): the range Apply sends it in,
// and for the maximum depth the one its steps keep. A value the sounder or a step gave is sent
// clamped as before; a typed one outside its range is refused, so what is sent is what was typed.
struct SurveyRange {
    double min, max;
};
SurveyRange SurveyTypedRange(SurveyField field);
// Adds `metres` to the field and keeps it within the bounds a step has (wider than those Apply
// sends): draft [0, 10], velocity at least 1, shallow alarm [0, 9.99], maximum depth [10, 999].
void StepSurveyField(SurveyFields& fields, SurveyField field, double metres);
// What one spin click moves its field by, in display units: 5 for the maximum depth, else 0.5.
double SurveySpinStep(SurveyField field);

// ---- System settings ---------------------------------------------------------------------------

// Output types the depth output can send: 0-7 and 11. Types 8-10 exist in the settings files of
// older installations, but no sentence is made for them.
bool OutputTypeAvailable(int outType);
inline constexpr int kOutputTypes = 12;

// Ruler increment in seconds for the five choices, and back (-1 when not in the list).
inline constexpr std::array<int, 5> kRulerIncrements{0, 60, 120, 300, 600};
int RulerIndexOf(int seconds);

// Mark timer accepted by the system settings: 1 to 3600 s; the timer a fresh installation has.
bool MarkTimerValid(int seconds);
inline constexpr int kDefaultMarkTimer = 10;
// The view's timed-mark period.
inline int MarkTimerPeriodMs(int seconds) { return seconds * 1000; }

} // namespace sounder

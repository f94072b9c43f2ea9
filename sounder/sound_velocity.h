#pragma once
// Sound-velocity calibration: the velocity of sea water from temperature and salinity, the
// velocity a bar check implies, and the average of the bar-check steps the operator keeps.
//
// Method: the temperature and salinity formula is the simplified Medwin equation for a shallow
// transducer (depth term left out), good to about 0.2 m/s for 0-35 °C and 0-45 ‰. The bar check
// scales the velocity the sounder ran with by the ratio of true to measured depth below the draft.
// Results are single precision, as the sounder takes them.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sounder {

// Velocities a calibration may offer; anything outside comes from a misread bar or a typing slip.
inline constexpr float kMinCalibratedVelocity = 1300.0f;
inline constexpr float kMaxCalibratedVelocity = 1700.0f;

// c(T, S) in m/s; T in °C and S in ‰ are taken in single precision first.
float VelocityFromTemperatureSalinity(double temperature, double salinity);

// The number a text starts with (blanks skipped); 0 when it starts with none or with no finite one.
double LeadingNumber(std::string_view text);

// What the water can be where a sounder works: from sea water at its freezing point to a warm
// lagoon, and from fresh water to the saltiest open sea.
struct WaterRange {
    double low, high;
    bool holds(double v) const { return v >= low && v <= high; }
};
inline constexpr WaterRange kWaterTemperature{-2.0, 40.0}; // °C
inline constexpr WaterRange kWaterSalinity{0.0, 45.0};     // ‰
// The units the dialog shows after the two fields; typed after the number they are taken as such.
inline constexpr std::string_view kTemperatureUnit = "°C";
inline constexpr std::string_view kSalinityUnit = "‰";

namespace ids {
inline constexpr int TemperatureField = 40917; // string ids of the two fields' names
inline constexpr int SalinityField = 40918;
} // namespace ids

enum class CalibrationRefusal { None, Temperature, Salinity };
struct TemperatureSalinityResult {
    CalibrationRefusal refusal = CalibrationRefusal::None;
    float velocity = 0.0f; // when not refused
};
// The velocity of the calibration dialog's two texts. Each must be one number as a whole, its unit
// after it allowed ("10", "10°C"); any other text ("1,5", "12abc", empty, "nan") or a number outside
// the field's range is refused.
TemperatureSalinityResult VelocityFromTexts(std::string_view temperature, std::string_view salinity);
// "This temperature (-2 to 40 °C) cannot be used." in the program's language; empty for None.
std::string CalibrationRefusalText(CalibrationRefusal refusal);

// (bar - draft) x velocity / (reading - draft); 0 when the reading is at or above the draft
// (shallower), where no velocity follows from it.
float BarCheckVelocity(double barDepth, double draft, double velocity, float reading);

// Whether a step's velocity may be offered for the average.
bool IsUsableVelocity(float velocity);

// What the bar-check wizard hands to its result: per step whether it is used and its velocity, and
// the velocity the sounder ran with.
struct CalibrationSpeeds {
    std::array<int, 3> used{0, 0, 0};
    std::array<float, 3> velocity{0.0f, 0.0f, 0.0f};
    float current = 0.0f;
};

// Builds the wizard's record: a step is used only when its velocity is usable.
CalibrationSpeeds MakeCalibrationSpeeds(const std::array<float, 3>& stepVelocities, int stepsRun, float current);

// Average of the used steps (summed in single precision, step order); none when no step is used.
std::optional<float> AverageOfUsed(const CalibrationSpeeds& speeds);

} // namespace sounder

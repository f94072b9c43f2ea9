/*
 * Derives sound velocities in two ways, from typed temperature and salinity or from bar-check
 * readings, and averages the bar-check steps. A step's velocity is computed first, then recorded
 * with a flag for whether it is usable, and the average takes in the flagged ones.
 */
#include "sounder/sound_velocity.h"

#include "platform/c_number.h"
#include "sounder/ini_file.h"
#include "sounder/string_table.h"

namespace sounder {

float VelocityFromTemperatureSalinity(double temperature, double salinity)
{
    // Inputs are narrowed to float, but the sum runs in double: 10 and 35 give 1489.99.
    const double t = float(temperature);
    const double s = float(salinity);
    const double c = ((4.6 * t + 1449.2) - 0.055 * t * t + 0.00029 * t * t * t) + (1.34 - 0.01 * t) * (s - 35.0);
    return float(c);
}

double LeadingNumber(std::string_view text) { return platform::parseLeadingDouble(text); }

TemperatureSalinityResult VelocityFromTexts(std::string_view temperature, std::string_view salinity)
{
    // Temperature is judged first, so when both texts are bad the refusal names the temperature.
    const std::optional<double> t = platform::parseWholeFinite(temperature, kTemperatureUnit);
    if (!t || !kWaterTemperature.holds(*t))
        return {CalibrationRefusal::Temperature, 0.0f};
    const std::optional<double> s = platform::parseWholeFinite(salinity, kSalinityUnit);
    if (!s || !kWaterSalinity.holds(*s))
        return {CalibrationRefusal::Salinity, 0.0f};
    return {CalibrationRefusal::None, VelocityFromTemperatureSalinity(*t, *s)};
}

std::string CalibrationRefusalText(CalibrationRefusal refusal)
{
    if (refusal == CalibrationRefusal::None)
        return {};
    const int field = refusal == CalibrationRefusal::Temperature ? ids::TemperatureField : ids::SalinityField;
    return FieldRefusalText(field);
}

float BarCheckVelocity(double barDepth, double draft, double velocity, float reading)
{
    const double below = double(reading) - draft;
    if (below <= 0.0)
        return 0.0f;
    // Bar 5, draft 0.5, velocity 1500 and reading 5.5 give 4.5 x 1500 / 5 = 1350. A bar above the
    // draft would give a negative velocity, returned as 0.
    const float v = float((barDepth - draft) * velocity / below);
    return v < 0.0f ? 0.0f : v;
}

bool IsUsableVelocity(float velocity)
{
    return velocity >= kMinCalibratedVelocity && velocity <= kMaxCalibratedVelocity;
}

CalibrationSpeeds MakeCalibrationSpeeds(const std::array<float, 3>& stepVelocities, int stepsRun, float current)
{
    CalibrationSpeeds speeds;
    speeds.current = current;
    for (int i = 0; i < 3 && i < stepsRun; ++i) {
        // An unusable velocity is still recorded, with its flag at 0; steps not run stay zero.
        speeds.velocity[std::size_t(i)] = stepVelocities[std::size_t(i)];
        speeds.used[std::size_t(i)] = IsUsableVelocity(stepVelocities[std::size_t(i)]) ? 1 : 0;
    }
    return speeds;
}

std::optional<float> AverageOfUsed(const CalibrationSpeeds& speeds)
{
    float sum = 0.0f;
    int count = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // The range is tested again because the flags are open to change after the record is
        // built.
        if (speeds.used[i] && IsUsableVelocity(speeds.velocity[i])) {
            sum += speeds.velocity[i];
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    return float(sum / float(count));
}

} // namespace sounder

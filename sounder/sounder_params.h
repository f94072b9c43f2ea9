#pragma once
// The sounder's parameter groups as the dialogs exchange them, the whole set in one record, and the
// sounder's system texts.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sounder {

class CESPulse;

struct SurveyGroup {
    float Seagauge = 0.5f;
    float WaterLevel = 0.0f;
    float RefDepth = 0.0f;
    int DeepAlarmType = 0;
    int LightAlarmType = 0;
    float SoundSpeed = 1480.0f;
    float MinAdepth = 0.0f;
    int MaxAdepth = 999;
};

struct TransmitGroup {
    float PulseWidth = 0.1f;
    float ClearWidth = 0.2f;
    int PowerType = 0;
};

struct SensitivityGroup {
    int Gain = 1;
    int ThresholdEcho = 1;
    int SurveyMode = 0;
    int TVGCurve = 0;
};

struct FilterGroup {
    float LimitationEcho = 0.1f;
    int StartGain = 0;
};

// The whole set, as a settings record carries it from byte 4 on (thirteen 32-bit fields).
struct SounderParams {
    float draft = 0.5f;
    float soundSpeed = 1480.0f;
    float minDepth = 0.0f;
    int maxDepth = 999;
    float pulseWidth = 0.1f;
    float clearWidth = 0.2f;
    int powerType = 0;
    int gain = 1;
    int threshold = 1;
    int surveyMode = 0;
    int tvgCurve = 0;
    float limitation = 0.1f;
    int startGain = 0;

    friend bool operator==(const SounderParams&, const SounderParams&) = default;
};

void WriteParamsRecord(const SounderParams& params, CESPulse& record);
SounderParams ReadParamsRecord(const CESPulse& record);

// How far from zero a length, speed or time a record of a pulse file holds may lie (metres, m/s,
// ms): no sounder value comes near it, so a record beyond it, or with a value that is no finite
// number, is damaged.
inline constexpr float kRecordValueReach = 100000.0f;
bool RecordValueUsable(float value);
// A stored or received length, speed, level or time, read as "%f" reads it (a text with no number
// is 0): the value when it is usable as a record value; `garbled` for a number beyond the reach or
// none a float holds.
float ReadSounderValue(std::string_view text, float garbled);
// The settings record's set when every value in it is usable; none for a damaged record, which is
// neither drawn nor listed.
std::optional<SounderParams> ReadUsableParamsRecord(const CESPulse& record);

// The sounder's system texts; the first is its firmware version.
struct SounderInfo {
    std::array<std::string, 7> texts;
};

} // namespace sounder

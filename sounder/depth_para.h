#pragma once
// The echogram's display range: one process-wide record of the depth window that the echogram, the
// depth ruler, the wave panel and the mouse read-out all show (a top depth and a view height, with
// ruler divisions of a chosen step), and the water level, draft and reference values drawn as lines.
//
// Its first eight fields are, in order, words 1 to 8 of a ruler-line record: the record carries
// the range into the pulse file and brings it back on replay. A record from a file is only taken
// when every word makes sense (ApplyRulerRecord), so a damaged file cannot make the drawing read
// outside the step table, loop without end or divide by zero.
//
// User-interface thread only.
#include <cstdint>
#include <string>

namespace sounder {

class CESPulse;
class IniFile;

// The text font of the ruler labels and of the texts drawn into echogram columns.
struct LabelFont {
    int height = 10; // round(7 pt × 100 / 72)
    int weight = 400;
    int charSet = 1;
};

struct DepthParaState {
    // The eight words of a ruler-line record.
    std::int32_t StepIndex = 1;
    float ViewHeight = 64.0f;
    float WaterLevel = 0.0f;
    float Draft = 0.0f;
    float WaterDiff = 1000.0f;
    float TopDepth = 0.0f;
    std::uint32_t LastRulerTime = 0;
    std::int32_t Reserved = 0;

    // Interval of the timed ruler-line records while recording, seconds; 0 switches them off.
    int AutoRulerTime = 300;
    // A replay restores the range of the file's ruler-line records.
    bool RestoreSettings = true;
    bool HideMarksInReplay = false;
    LabelFont Font;

    static constexpr int kSteps = 7;
    static constexpr float kMinViewHeight = 1.0f;
    static constexpr float kMaxViewHeight = 512.0f;

    // The Default command: 8 m … grid, 64 m window from the surface.
    void Reset();
    void SetViewHeight(float h);

    bool CanShiftDown() const;
    bool ShiftDown();
    bool CanShiftUp() const;
    bool ShiftUp();
    bool CanSparser() const { return StepIndex < kSteps - 1; }
    bool Sparser();
    bool CanDenser() const { return StepIndex > 0; }
    bool Denser();

    // Grid step in display units (metres or feet, as the unit class).
    float GetRulerStep() const;

    void SetDraft(float d) { Draft = d; }
    // The difference becomes the change of the water level.
    void SetWaterLevel(float w);
    // The difference becomes water level − reference depth.
    void SetRefDepth(float r) { WaterDiff = WaterLevel - r; }
    float GetWaterLevel() const { return WaterLevel; }
    // Survey settings taken over: draft, water level and reference depth in that order.
    void TakeSurvey(float draft, float waterLevel, float refDepth);

    // The view height and step of a fixed range grade (1 to 7); other grades change nothing.
    bool SelectGrade(int grade);

    // Follows the bottom: keeps `depth` inside the window, about 40 % down, with a step that fits.
    // A depth of 0 (no bottom found) changes nothing. True when the window or step changed.
    bool AutoRange(float depth);

    // The eight words into words 1 to 8 of `record`, word 7 being `seconds`.
    void CopyTo(CESPulse& record, std::uint32_t seconds) const;
    // Takes words 1 to 8 of a ruler-line record when they make sense (step index 0 to 6, every
    // float finite and within the reach of record values; the view height clamped as SetViewHeight
    // does). False, leaving the range as it
    // was, otherwise.
    bool ApplyRulerRecord(const CESPulse& record);
    // Whether ApplyRulerRecord takes the record: step index 0 to 6, every float a usable record value.
    static bool RulerRecordUsable(const CESPulse& record);

    // Section "DepthPara" of a settings file. The top depth is always saved as 0, so every start
    // shows the surface at the top.
    void Load(const IniFile& file, const char* section);
    void Save(IniFile& file, const char* section) const;
};

DepthParaState& DepthPara();

// Once at start, before any settings file: the defaults with the ruler time of now. Later calls do
// nothing.
void InitDepthPara();

// View height of the range grades 1 to 7; 0 for other grades.
float ViewHeightOfGrade(int grade);
// Ruler step index of the range grades 1 to 7; -1 for other grades.
int StepIndexOfGrade(int grade);
// The step table entry, in display units; an index outside 0 to 6 is clamped.
float RulerStepOfIndex(int stepIndex);

// Seconds of the local day.
std::uint32_t SecondsOfDay();
// "%u:%02u:%02u" of hours, minutes and seconds.
std::string FormatSeconds(std::uint32_t seconds);

} // namespace sounder

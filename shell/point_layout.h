#pragma once
// Point stake-out: its settings file "PtLayoutConfig" in the project folder, the stake-out state the
// frame keeps, and what entering or leaving stake-out from the dialog does to that state.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/survey_entities.h"

namespace shell {

inline constexpr std::string_view kPtLayoutConfigFile = "PtLayoutConfig";

// How the target is given and when its approach is announced.
struct PtLayoutConfig {
    int nSelLayoutPtMode = 0; // 0 picked on the chart, 1 plane coordinates, 2 latitude and longitude
    double dMinLayoutPrompt = 3.0;
    double dMaxLayoutPrompt = 9.0;
    int bSoundPrompt = 1;
};

// Writes the file into the folder; false with the reason in error when it cannot be written.
bool WritePtLayoutConfig(const std::filesystem::path& folder, const PtLayoutConfig& config, std::string& error);
// Reads the file of the folder; false, with config untouched, when there is none. Missing keys keep
// their values.
bool ReadPtLayoutConfig(const std::filesystem::path& folder, PtLayoutConfig& config);

// The frame's stake-out state.
struct StakeoutState {
    PtLayoutConfig config;
    int pointLayoutOn = 0;
    int lineGuideOn = 1;
    int targetSet = 0;
    int beeped = 0;
    int highlighted = 0;
    chart::RefPoint target;
    // The line lock, released when stake-out is entered or left.
    int lineLocked = 0;
    std::string lineName;
};

// What the stake-out dialog gave back.
struct PointLayoutChoice {
    enum Outcome { Entered, Left, Cancelled } outcome = Cancelled;
    PtLayoutConfig config;
    std::string name, code;
    double x = 0, y = 0, h = 0;
    std::string llName, llCode;
    double latitude = 0, longitude = 0, height = 0; // dd.mmss, dd.mmss, metres
};

// Plane position of a point given by latitude and longitude (dd.mmss) and height; false when the
// project cannot convert it.
using BLToXY = std::function<bool(double latDms, double lonDms, double height, double& x, double& y, double& h)>;

// What the frame does after the dialog's outcome has been applied.
struct PointLayoutEffects {
    std::vector<int> viewCommands; // chart view commands to send, in order
    bool writeConfig = false;      // the settings file is to be written
    // A target typed by latitude and longitude that the project cannot convert: nothing changed
    // (a target left at the grid origin would steer the vessel there).
    bool refused = false;
};

// Applies the dialog's outcome to the state. operateMode: the chart's current tool.
PointLayoutEffects ApplyPointLayoutChoice(StakeoutState& state, const PointLayoutChoice& choice, int operateMode,
                                          const BLToXY& convert);

// The message of a refused latitude/longitude target.
inline constexpr std::string_view kLatLonTargetRefused = "该点的经纬度无法转换为当前工程的平面坐标，未设置放样点！";

// Chart view commands of point stake-out.
inline constexpr int kVcResetTool = 0;
inline constexpr int kVcPickStakeoutPoint = 27;
inline constexpr int kVcAddStakeoutTarget = 28;
inline constexpr int kVcEraseGuidanceLines = 30;
inline constexpr int kStakeoutPickTool = 14;

} // namespace shell

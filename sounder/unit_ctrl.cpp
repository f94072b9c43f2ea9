/*
 * Converts lengths between metres and display units through one factor per quantity type, chosen
 * by a process-wide metric or imperial class. Every conversion and unit text looks the class up
 * through current() at the time of the call, so a change of class applies from the next call on
 * and no converted value is stored here.
 */
#include "sounder/unit_ctrl.h"

#include <atomic>
#include <cstdio>

#include "platform/c_number.h"

namespace sounder {
namespace {

std::atomic<int> g_unitClass{0};

struct Unit {
    double perMetre; // display units per metre
    const char* text;
};

// Metric and imperial unit of each type.
Unit unitOf(int type, bool imperial)
{
    switch (type) {
    // An inch is 2.54 cm, so 0.0254 m times 100 / 2.54 gives 1 in; the printer type gives 100
    // units of 0.01 inch for the same length.
    case kUnitPage: return imperial ? Unit{100.0 / 2.54, "in"} : Unit{100.0, "cm"};
    case kUnitPrinter: return imperial ? Unit{10000.0 / 2.54, "0.01in"} : Unit{10000.0, "0.1mm"};
    // Any type other than page and printer is treated as a plain length.
    default: return imperial ? Unit{1.0 / 0.3048, "ft"} : Unit{1.0, "m"};
    }
}

Unit current(int type) { return unitOf(type, g_unitClass.load() != 0); }

} // namespace

// Any nonzero class is stored as 1, so GetLogicClass returns only 0 or 1.
void CUnitCtrl::SetLogicClass(int unitClass) { g_unitClass = unitClass != 0 ? 1 : 0; }
int CUnitCtrl::GetLogicClass() { return g_unitClass; }

void CUnitCtrl::GetUnitString(const std::string&, std::string& unit) { unit.assign(CLengthCtrl::UnitText(kUnitLength)); }

void CLengthCtrl::GetLogicString(std::string& out, const char* fmt, double metres, int type, int)
{
    char number[64];
    // The format must consume exactly one double; output beyond 63 characters is cut off.
    std::snprintf(number, sizeof number, fmt, GetLogicValue(metres, type));
    out = std::string(number) + current(type).text;
}

double CLengthCtrl::GetLogicValue(double metres, int type) { return metres * current(type).perMetre; }
double CLengthCtrl::GetMetricValue(double value, int type) { return value / current(type).perMetre; }

std::optional<double> CLengthCtrl::ReadMetricValue(std::string_view text, int type)
{
    const std::optional<double> value = platform::parseWholeFinite(text, current(type).text);
    if (!value)
        return std::nullopt;
    // In the imperial class "12.5ft" is divided by 3.28084 and returns 3.81 m.
    return GetMetricValue(*value, type);
}
std::string CLengthCtrl::UnitText(int type) { return current(type).text; }

} // namespace sounder

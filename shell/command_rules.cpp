#include "shell/command_rules.h"

#include <QtCore/qnamespace.h>
#include <algorithm>
#include <utility>

#include "devices/device_tables.h"

namespace shell {
namespace {

CommandState enabledIf(bool enabled) { return {enabled, false, false}; }
CommandState checkedIf(bool checked, bool enabled = true) { return {enabled, true, checked}; }

// Commands whose rule only depends on whether the session is idle.
constexpr int kIdleCommands[] = {32891, 32779, 32823, 32824, 32814, 32815, 32836, 32839, 32829, 32886, 32903,
                                 32938, 32949, 32819, 32818, 32842, 32843, 32844, 40015, 32812, 32810};
// Commands with a registered rule that does nothing.
constexpr int kAlwaysEnabled[] = {32771, 32772, 32773, 32828, 32850, 32894, 32900, 32920, 32935};
// Commands that need an open project.
constexpr int kProjectCommands[] = {32813, 32778, 32811, 40047};

template <size_t N>
bool in(const int (&ids)[N], int id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// The chart's mouse operations and the commands that choose them.
std::optional<CommandState> operateModeRule(int id, const FrameCommandState& s)
{
    static constexpr std::pair<int, int> kModes[] = {{32774, 1},  {32780, 2},  {32783, 3},  {32784, 4},
                                                      {32785, 5},  {32787, 7},  {32794, 8},  {32856, 9},
                                                      {32859, 10}, {32860, 11}, {32870, 14}, {32898, 16}};
    for (const auto& [command, mode] : kModes) {
        if (command != id)
            continue;
        bool enabled = true;
        if (id == 32783 || id == 32784 || id == 32785 || id == 32787)
            enabled = s.noChartLoad();
        else if (id == 32870)
            enabled = s.pointLayoutOn;
        return checkedIf(s.operateMode == mode, enabled);
    }
    return std::nullopt;
}

std::optional<CommandState> switchRule(int id, const FrameCommandState& s)
{
    switch (id) {
    case 32802: return checkedIf(s.refPointSnap);
    case 32915: return checkedIf(s.boatCentred);
    case 32916: return checkedIf(s.showGrid);
    case 40006: return checkedIf(s.headingUp);
    case 32946: return checkedIf(s.showPointNumber);
    case 32873: return checkedIf(s.reverseLine, s.lineLocked);
    case 32944: return checkedIf(s.showInfoView);
    case 32945: return checkedIf(s.showDataView);
    case 40002: return checkedIf(s.depthBarVisible);
    case 32924: return checkedIf(s.speedUnit == 1);
    case 32925: return checkedIf(s.speedUnit == 2);
    case 32926: return checkedIf(s.speedUnit == 3);
    case 32867: return checkedIf(s.pointLayoutOn);
    case 32875: return checkedIf(!s.pointLayoutOn);
    case 32908: return checkedIf(s.showTrack);
    case 32952: return checkedIf(s.showTrackLine);
    case 32957: return checkedIf(s.filter);
    default: return std::nullopt;
    }
}

std::optional<CommandState> sessionRule(int id, const FrameCommandState& s)
{
    switch (id) {
    case 32804: return enabledIf(!s.surveying);
    case 32809: return enabledIf(s.surveying && !s.paused);
    case 32805: return enabledIf(s.surveying || s.paused || s.connected);
    case 32892: return enabledIf(s.surveying || s.paused);
    case 32909: return enabledIf(s.surveying && !s.recordStopped);
    case 32796:
    case 32797: return enabledIf(s.idle() && s.noChartLoadAtAll());
    case 32827:
    case 32848: return enabledIf(!s.surveying);
    case 32893: return enabledIf(!s.surveying && !s.chart.loadingRecords);
    case 32789: return enabledIf(s.sessionActive());
    case 32887: return enabledIf((s.gps1Type == 0 || s.gps1Type == 2) && s.sessionActive());
    case 32904: return enabledIf((s.gps1Type == 2 || s.gps1Type == 3) && s.sessionActive());
    case 32939:
        return enabledIf(s.sounderType == kSounderBraxeDual || s.sounderType == kSounderOdomDual ||
                         s.sounderType == kSounderKundsen320m || s.sounderType == kSounderBathy500df);
    case 32955:
    case 32956: return enabledIf(s.netSend);
    case 32798: return enabledIf(s.graphicsChanged && s.noChartLoad());
    case 32888:
    case 32889:
    case 32910:
    case 32947: return enabledIf(s.idle() && s.noChartLoad());
    default: return std::nullopt;
    }
}

} // namespace

std::optional<CommandState> CommandUpdateRule(int id, const FrameCommandState& s)
{
    if (in(kIdleCommands, id))
        return enabledIf(s.idle());
    if (in(kAlwaysEnabled, id))
        return enabledIf(true);
    if (in(kProjectCommands, id))
        return enabledIf(s.projectOpen);
    if (auto rule = operateModeRule(id, s))
        return rule;
    if (auto rule = switchRule(id, s))
        return rule;
    return sessionRule(id, s);
}

int ChartCommandCode(int id)
{
    static constexpr std::pair<int, int> kCodes[] = {
        {32771, 5},  {32772, 6},  {32774, 7},  {32773, 8},  {32911, 39}, {32780, 9},  {32783, 10}, {32784, 11},
        {32785, 12}, {32786, 13}, {32787, 14}, {32794, 15}, {32798, 16}, {32810, 20}, {32856, 22}, {32859, 23},
        {32855, 24}, {32860, 25}, {32870, 27}, {32888, 31}, {32889, 32}, {32898, 34}, {32901, 36}, {32833, 40},
        {32834, 41}, {32830, 42}, {32831, 43}, {32832, 44}, {32820, 45}, {32910, 38}, {32947, 47}};
    for (const auto& [command, code] : kCodes)
        if (command == id)
            return code;
    return 0;
}

KeyAction FrameKeyAction(int key)
{
    switch (key) {
    case Qt::Key_Space: return {0, true};
    case Qt::Key_Up: return {vc::VC_PAN_1, false};
    case Qt::Key_Down: return {vc::VC_PAN_2, false};
    case Qt::Key_Left: return {vc::VC_PAN_3, false};
    case Qt::Key_Right: return {vc::VC_PAN_4, false};
    case Qt::Key_Delete: return {vc::VC_DELETE, false};
    // The main keyboard's "=" key carries the plus sign.
    case Qt::Key_Plus:
    case Qt::Key_Equal: return {vc::VC_ZOOM_IN, false};
    case Qt::Key_Minus: return {vc::VC_ZOOM_OUT, false};
    case Qt::Key_F5: return {vc::VC_LAYER_CHANGED, false};
    default: return {};
    }
}

} // namespace shell

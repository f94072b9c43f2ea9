/*
 * Turns a snapshot of the frame's state and a command id into the command's enabled and checked
 * marks, and turns ids and keys into chart view codes. CommandUpdateRule tries the three id lists
 * first, then the mouse operation table, the switches and the session rules, and the first match
 * decides. A step that does not know the id returns an empty optional, which passes the question
 * on. The functions keep no state of their own: results follow from the arguments and the constant
 * tables alone.
 */
#include "shell/command_rules.h"

#include <QtCore/qnamespace.h>
#include <algorithm>
#include <utility>

#include "devices/device_tables.h"
#include "shell/command_ids.h"

namespace shell {
namespace {

using namespace cmd;

// A plain command: checkable is false, so the checked value carries no meaning for it.
CommandState enabledIf(bool enabled) { return {enabled, false, false}; }
// A command with a mark. The mark and the enabled flag are independent, so a disabled command can
// still show its mark.
CommandState checkedIf(bool checked, bool enabled = true) { return {enabled, true, checked}; }

// Commands whose rule only depends on whether the session is idle.
constexpr int kIdleCommands[] = {ID_CONNECT, ID_COORD_SYSTEM_SETUP, ID_GPS1_SETUP, ID_GPS2_SETUP, ID_SOUNDER_SETUP,
                                 ID_COMPASS_SETUP, ID_FIXBOX_SETUP, ID_GPS_FORWARD, ID_OFFSETS, ID_SATELLITE_VIEW,
                                 ID_PORT_ASSIGN, ID_MODIFY_PROJECT, ID_SLOPE_SETUP, ID_DEAL_DEEP, ID_TIDE_INPUT,
                                 ID_RESULT_OUTPUT, ID_MERGE_RESULT_DATA, ID_DEAL_WIZARD, ID_REC_TO_ORG,
                                 ID_SOLVE_PARAMETERS, ID_BOAT_DESIGN};
// Commands with a registered rule that does nothing.
constexpr int kAlwaysEnabled[] = {ID_ZOOM_IN, ID_ZOOM_OUT, ID_ZOOM_ALL, ID_BASE_SETUP, ID_INPUT_COMPASS,
                                  ID_POINT_SCAN, ID_WORK_RANGE, ID_USER_STRING, ID_SYSTEM_SETUP};
// Commands that need an open project.
constexpr int kProjectCommands[] = {ID_BROWSE_PARAMETERS, ID_COORD_LIB, ID_BLH_COORD_LIB, ID_PLOT_REF_POINTS};

// Taking the array by reference lets N be deduced, so entries can be added to the lists above
// without keeping a count.
template <size_t N>
bool in(const int (&ids)[N], int id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// The chart's mouse operations and the commands that choose them.
std::optional<CommandState> operateModeRule(int id, const FrameCommandState& s)
{
    // Pairs of command and FrameCommandState::operateMode value. These numbers are not the codes
    // of ChartCommandCode: ID_PAN is mode 2 here but view code 9 there.
    static constexpr std::pair<int, int> kModes[] = {{ID_ZOOM_WINDOW, 1}, {ID_PAN, 2}, {ID_DRAW_REF_POINT, 3},
                                                     {ID_DRAW_LINE, 4}, {ID_DRAW_POLYLINE, 5}, {ID_DRAW_NOTE, 7},
                                                     {ID_PROPERTIES, 8}, {ID_MOVE_ONE, 9}, {ID_DELETE_ONE, 10},
                                                     {ID_DELETE_AREA, 11}, {ID_PICK_STAKEOUT_POINT, 14},
                                                     {ID_AZIMUTH_DISTANCE, 16}};
    for (const auto& [command, mode] : kModes) {
        if (command != id)
            continue;
        // Most modes can be chosen at any time. The drawing commands wait until no DXF or graphics
        // load is running, and picking a stakeout point needs point layout switched on.
        bool enabled = true;
        if (id == ID_DRAW_REF_POINT || id == ID_DRAW_LINE || id == ID_DRAW_POLYLINE || id == ID_DRAW_NOTE)
            enabled = s.noChartLoad();
        else if (id == ID_PICK_STAKEOUT_POINT)
            enabled = s.pointLayoutOn;
        // The mark is compared with the current mode even when the command is disabled, so at
        // operateMode 4 ID_DRAW_LINE stays checked during a load.
        return checkedIf(s.operateMode == mode, enabled);
    }
    return std::nullopt;
}

std::optional<CommandState> switchRule(int id, const FrameCommandState& s)
{
    switch (id) {
    case ID_SNAP_REF_POINT: return checkedIf(s.refPointSnap);
    case ID_BOAT_CENTRED: return checkedIf(s.boatCentred);
    case ID_SHOW_GRID: return checkedIf(s.showGrid);
    case ID_HEADING_UP: return checkedIf(s.headingUp);
    case ID_SHOW_POINT_NUMBER: return checkedIf(s.showPointNumber);
    // The two node commands read one flag with opposite senses, which keeps exactly one of them
    // marked.
    case ID_NODES_ON: return checkedIf(s.showNodes);
    case ID_NODES_OFF: return checkedIf(!s.showNodes);
    // The reversal keeps its mark when no line is locked, but can only be switched while one is.
    case ID_REVERSE_LINE: return checkedIf(s.reverseLine, s.lineLocked);
    case ID_SHOW_INFO_VIEW: return checkedIf(s.showInfoView);
    case ID_SHOW_DATA_VIEW: return checkedIf(s.showDataView);
    case ID_SHOW_DEPTH_BAR: return checkedIf(s.depthBarVisible);
    // The three units act as a radio group over speedUnit; a value outside 1 to 3 would leave them
    // all unmarked.
    case ID_SPEED_KMH: return checkedIf(s.speedUnit == 1);
    case ID_SPEED_KNOTS: return checkedIf(s.speedUnit == 2);
    case ID_SPEED_MS: return checkedIf(s.speedUnit == 3);
    // Point layout and line lock are drawn from the same flag, so marking one unmarks the other.
    case ID_POINT_LAYOUT: return checkedIf(s.pointLayoutOn);
    case ID_LINE_LOCK: return checkedIf(!s.pointLayoutOn);
    case ID_SHOW_TRACK_POINTS: return checkedIf(s.showTrack);
    case ID_SHOW_TRACK_LINE: return checkedIf(s.showTrackLine);
    case ID_POINT_FILTER: return checkedIf(s.filter);
    default: return std::nullopt;
    }
}

// Rules for commands without a mark. Their enabled state combines the survey flags, chart loading,
// device types and project settings.
std::optional<CommandState> sessionRule(int id, const FrameCommandState& s)
{
    switch (id) {
    case ID_START_SURVEY: return enabledIf(!s.surveying);
    case ID_PAUSE_SURVEY: return enabledIf(s.surveying && !s.paused);
    // Any one of the three flags is enough, so a connection without a running survey can also be
    // stopped.
    case ID_STOP_SURVEY: return enabledIf(s.surveying || s.paused || s.connected);
    case ID_NEW_RECORD_FILE: return enabledIf(s.surveying || s.paused);
    case ID_STOP_RECORD: return enabledIf(s.surveying && !s.recordStopped);
    case ID_NEW_PROJECT:
    // Changing the project also waits for record loading, unlike the graphics imports below, which
    // test only the DXF and graphics loads.
    case ID_OPEN_PROJECT: return enabledIf(s.idle() && s.noChartLoadAtAll());
    case ID_DATA_SAVE:
    case ID_STORAGE: return enabledIf(!s.surveying);
    case ID_TRACK_SELECT: return enabledIf(!s.surveying && !s.chart.loadingRecords);
    case ID_ADJUST_WIZARD: return enabledIf(s.sessionActive());
    // Receiver types 0 and 2 allow this command, types 2 and 3 the next one; with type 2 both are
    // available during a session.
    case ID_BASE_INFO: return enabledIf((s.gps1Type == 0 || s.gps1Type == 2) && s.sessionActive());
    case ID_DIFF_FORMAT: return enabledIf((s.gps1Type == 2 || s.gps1Type == 3) && s.sessionActive());
    case ID_DUAL_FREQ_OPTIMIZE:
        return enabledIf(s.sounderType == kSounderBraxeDual || s.sounderType == kSounderOdomDual ||
                         s.sounderType == kSounderKundsen320m || s.sounderType == kSounderBathy500df);
    case ID_NET_CONNECT:
    case ID_NET_DISCONNECT: return enabledIf(s.netSend);
    case ID_SAVE_GRAPHICS: return enabledIf(s.graphicsChanged && s.noChartLoad());
    case ID_IMPORT_GRAPHICS:
    case ID_EXPORT_GRAPHICS:
    case ID_IMPORT_XYZ:
    case ID_IMPORT_BRAXE_DATA: return enabledIf(s.idle() && s.noChartLoad());
    default: return std::nullopt;
    }
}

} // namespace

// The order matters when a command is added: an id placed in one of the lists hides any case for
// it in the later functions.
std::optional<CommandState> CommandUpdateRule(int id, const FrameCommandState& s)
{
    if (in(kIdleCommands, id))
        return enabledIf(s.idle());
    // An explicit enabled state differs from an empty result: it switches the command on, while an
    // empty result leaves the action as it is.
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

// Looks up the view code by a linear search. No entry uses code 0, so 0 can stand for a command
// that is not forwarded.
int ChartCommandCode(int id)
{
    // The codes share one number range with the vc constants: the zoom commands map to 5 and 6,
    // the same as VC_ZOOM_IN and VC_ZOOM_OUT. A new code must not collide with either set.
    static constexpr std::pair<int, int> kCodes[] = {{ID_ZOOM_IN, 5}, {ID_ZOOM_OUT, 6}, {ID_ZOOM_WINDOW, 7},
                                                     {ID_ZOOM_ALL, 8}, {ID_ZOOM_ONE_TO_ONE, 39}, {ID_PAN, 9},
                                                     {ID_DRAW_REF_POINT, 10}, {ID_DRAW_LINE, 11},
                                                     {ID_DRAW_POLYLINE, 12}, {ID_DRAW_ARC, 13}, {ID_DRAW_NOTE, 14},
                                                     {ID_PROPERTIES, 15}, {ID_SAVE_GRAPHICS, 16},
                                                     {ID_BOAT_DESIGN, 20}, {ID_MOVE_ONE, 22}, {ID_DELETE_ONE, 23},
                                                     {ID_DELETE_ALL, 24}, {ID_DELETE_AREA, 25},
                                                     {ID_PICK_STAKEOUT_POINT, 27}, {ID_IMPORT_GRAPHICS, 31},
                                                     {ID_EXPORT_GRAPHICS, 32}, {ID_AZIMUTH_DISTANCE, 34},
                                                     {ID_SHOW_WORK_AREA, 36}, {ID_LAYOUT_CHANNEL, 40},
                                                     {ID_LAYOUT_AREA, 41}, {ID_LAYOUT_LINE_PARALLEL, 42},
                                                     {ID_LAYOUT_PARALLEL, 43}, {ID_LAYOUT_PERPENDICULAR, 44},
                                                     {ID_LAYOUT_FAN, 45}, {ID_IMPORT_XYZ, 38},
                                                     {ID_IMPORT_BRAXE_DATA, 47}, {ID_NODES_ON, 48},
                                                     {ID_NODES_OFF, 49}};
    for (const auto& [command, code] : kCodes)
        if (command == id)
            return code;
    return 0;
}

// Maps a key to at most one effect: a view code or a manual record, not both.
KeyAction FrameKeyAction(int key)
{
    switch (key) {
    // View code 0 means that the space key sends nothing to the chart; it only asks for the next
    // fix to be recorded.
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
    // An unlisted key gets the default action, code 0 and no record.
    default: return {};
    }
}

} // namespace shell

// The navigation step of a GPS1 fix: stake-out or line guidance for the two guidance panels, and
// the automatic line change between the channel boundaries around it.
#include <cstdio>

#include "acquisition/line_lock_config.h"
#include "acquisition/string_table.h"
#include "acquisition/survey_acquisition.h"
#include "chart/view_commands.h"
#include "platform/c_number.h"
#include "platform/message_ids.h"

namespace acquisition {

void CSurveyAcquisition::RunGuidance(int recorded)
{
    const OutGpsData& f = m_CurrentFix;
    if (m_frame.state.m_bPointLayoutOn) {
        if (UpdateStakeoutInfo(m_Stakeout, GuidanceFixOf(f, 1)))
            platform::sendMessage(m_hStakeoutPane, platform::msg::WM_LAYOUT_INFO,
                                  reinterpret_cast<platform::WPARAM>(&m_Stakeout), recorded);
        return;
    }
    const XY vessel{f.dX, f.dY};
    if (m_bAutoLineChange) {
        if (!m_bOnSurveyLine && m_Channel.TestEntry(vessel, f.dSpeed))
            enterChannel();
        if (!m_bOnSurveyLine)
            return; // between the lines the panels keep what they show
    }
    const GuidanceFix gps1 = GuidanceFixOf(f, 1);
    const GuidanceFix gps2 = GuidanceFixOf(m_Gps2Fix, settings().nGPS2Use && m_Gps2Fix.bReceiving == 1);
    const int reversed = m_frame.state.m_bReverseLine;
    if (m_LineLock.kind == 2) {
        if (UpdateArcNavInfo(m_LineLock, gps1, reversed))
            sendNavInfo(recorded);
    } else if (m_LineLock.kind == 1) {
        if (UpdateLineNavInfo(m_LineLock, gps1, gps2, reversed))
            sendNavInfo(recorded);
        else if (m_frame.state.m_bLineGuideOn) {
            // Nothing locked: the panels show empty guidance.
            m_LineLock.locked = m_LineLock.gps1.valid = m_LineLock.gps2.valid = 1;
            m_LineLock.speedText.clear();
            m_LineLock.gps1.angleText.clear();
            for (platform::HWND pane : {m_hStakeoutPane, m_hNavPane})
                platform::sendMessage(pane, platform::msg::WM_NAV_INFO,
                                      reinterpret_cast<platform::WPARAM>(&m_LineLock), recorded);
            m_LineLock.locked = m_LineLock.gps1.valid = m_LineLock.gps2.valid = 0;
        }
    }
    if (m_bAutoLineChange && m_Channel.TestExit(vessel)) {
        m_bOnSurveyLine = 0;
        m_nGPS1PotNum = 0; // the next entry starts the next line
    }
}

void CSurveyAcquisition::sendNavInfo(int recorded)
{
    m_LineLock.speedText = SpeedText(m_CurrentFix.dSpeed, m_frame.state.m_nSpeedUnit);
    for (platform::HWND pane : {m_hStakeoutPane, m_hNavPane})
        platform::sendMessage(pane, platform::msg::WM_NAV_INFO, reinterpret_cast<platform::WPARAM>(&m_LineLock),
                              recorded);
}

// The vessel crossed into the channel: the next record file starts with the point at the edge.
void CSurveyAcquisition::enterChannel()
{
    m_bOnSurveyLine = 1;
    m_nGPS1PotNum = 0;
    if (m_frame.state.m_bSurveying != 1)
        return; // only connected: there is no record file to start
    StartNewRecordFile();
    m_nGPS1PotNum = 0;
    m_bNewRecordFile = 1;
    int recorded = 0;
    RecordSurveyPoint(&recorded);
}

void CSurveyAcquisition::SetChannelBoundaries(std::vector<XY> first, std::vector<XY> second, double width, int found)
{
    if (found >= 2 && m_Channel.SetBoundaries(std::move(first), std::move(second), width))
        return;
    m_Channel.Clear();
    m_bAutoLineChange = 0;
    settings().bAutoChangeChannel = 0;
    m_host.Prompt(text::kNoChannelBoundaries, 2);
    // The warning alone does not say what the chart lacks: the second line names the boundaries.
    if (found < 2) {
        char detail[320];
        std::snprintf(detail, sizeof detail, text::kChannelBoundariesNeeded, found);
        m_host.Prompt(detail, 2);
    } else {
        m_host.Prompt(text::kChannelBoundariesUnusable, 2);
    }
}

void CSurveyAcquisition::TakeAutoLineChangeFromProject()
{
    // The boundaries found belong to the chart of the project before.
    m_Channel.Clear();
    m_bOnSurveyLine = 0;
    m_bAutoLineChange = settings().bAutoChangeChannel != 0;
}

namespace {

using namespace chart::view_commands;

} // namespace

bool CSurveyAcquisition::writeLineLockSettings()
{
    const std::filesystem::path& folder = m_frame.data.m_szProjectFolder;
    if (folder.empty())
        return false;
    if (WriteLineLockConfig(folder, {m_frame.state.bAutoSelLine, m_frame.state.dLockDis}, nullptr))
        return true;
    m_host.MessageBox(kWriteConfigFailed, text::kCaption);
    return false;
}

void CSurveyAcquisition::OnSelectLine()
{
    m_frame.state.bAutoSelLine = 0;
    writeLineLockSettings();
    m_host.SendViewCommand(vc::kSelectLineMode);
}

void CSurveyAcquisition::OnChartModeChanged(int mode)
{
    if (mode == kModeSelectLine || m_frame.state.bAutoSelLine)
        return;
    m_frame.state.bAutoSelLine = 1;
    writeLineLockSettings();
}

void CSurveyAcquisition::ApplyLineLockDialog(bool automatic, std::string_view distanceText, int chartMode)
{
    m_frame.state.m_bPointLayoutOn = 0;
    m_frame.state.m_bLineGuideOn = 1;
    if (automatic) {
        m_frame.state.bAutoSelLine = 1;
        // The dialog took only a distance that is one number.
        m_frame.state.dLockDis = platform::parseWholeFinite(distanceText).value_or(m_frame.state.dLockDis);
        if (chartMode == kModeSelectLine)
            m_host.SendViewCommand(vc::kResetTool);
    } else {
        m_frame.state.bAutoSelLine = 0;
        m_host.SendViewCommand(vc::kSelectLineMode);
    }
    writeLineLockSettings();
    m_host.SendViewCommand(vc::kRedrawLockedLine);
}

void CSurveyAcquisition::OnAutoLineChange()
{
    m_bAutoLineChange = !m_bAutoLineChange;
    if (m_bAutoLineChange) {
        m_host.Prompt(text::kAutoLineChangeOn, 0);
        m_host.SendViewCommand(vc::kAutoLineChange); // the chart's channel set-up answers
    } else {
        m_host.Prompt(text::kAutoLineChangeOff, 0);
    }
    auto& s = settings();
    s.bAutoChangeChannel = m_bAutoLineChange;
    if (!m_frame.data.m_szProjectFolder.empty())
        m_frame.files.WriteProjectSettings(m_frame.data.m_szProjectFolder, m_frame.project.m_szProjectFileName, s);
}

void CSurveyAcquisition::ReadLineLockSettings(const std::filesystem::path& projectFolder)
{
    LineLockSettings s{m_frame.state.bAutoSelLine, m_frame.state.dLockDis};
    if (!ReadLineLockConfig(projectFolder, s))
        return;
    m_frame.state.bAutoSelLine = s.bAutoSelLine;
    m_frame.state.dLockDis = s.dLockDis;
}

} // namespace acquisition

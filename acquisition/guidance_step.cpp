// The navigation step of a GPS1 fix: stake-out or line guidance for the two guidance panels, and
// the automatic line change between the channel boundaries around it.
#include "acquisition/string_table.h"
#include "acquisition/survey_acquisition.h"
#include "platform/message_ids.h"

namespace acquisition {

void CSurveyAcquisition::RunGuidance(int recorded)
{
    const OutGpsData& f = m_CurrentFix;
    if (m_frame.bPointStakeout) {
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
    const int reversed = m_frame.bLineReversed;
    if (m_LineLock.kind == 2) {
        if (UpdateArcNavInfo(m_LineLock, gps1, reversed))
            sendNavInfo(recorded);
    } else if (m_LineLock.kind == 1) {
        if (UpdateLineNavInfo(m_LineLock, gps1, gps2, reversed))
            sendNavInfo(recorded);
        else if (m_frame.bLineMode) {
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
    m_LineLock.speedText = SpeedText(m_CurrentFix.dSpeed, m_frame.nSpeedUnit);
    for (platform::HWND pane : {m_hStakeoutPane, m_hNavPane})
        platform::sendMessage(pane, platform::msg::WM_NAV_INFO, reinterpret_cast<platform::WPARAM>(&m_LineLock),
                              recorded);
}

// The vessel crossed into the channel: the next record file starts with the point at the edge.
void CSurveyAcquisition::enterChannel()
{
    m_bOnSurveyLine = 1;
    m_nGPS1PotNum = 0;
    if (m_frame.bSurveying != 1)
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
}

} // namespace acquisition

// The chart view's overlays and tool feedback: the depths at the vessel, the stake-out approach
// alarm with its beep, the distance-and-angle measurement with its popup, and the rubber lines and
// rectangle of the tools. All of it runs on the user-interface thread: frames only get a copy of
// what to draw (fillOverlayInputs), and the window's feedback is state drawn by every paint.
#include <QString>
#include <cmath>

#include "chart/measure_readout.h"
#include "chart/ui/distance_popup.h"
#include "chart/ui/graph_view.h"
#include "platform/ui/beep.h"

namespace chart::ui {

namespace {
constexpr int kAlarmToneHz = 2500, kAlarmToneMs = 100;
} // namespace

int CGraphView::OnDepthData(platform::WPARAM, platform::LPARAM multiChannel)
{
    // The depths themselves are read from the survey when the next frame is asked for.
    m_bDepthReceived = multiChannel != 0;
    RequestFrame();
    return 1;
}

void CGraphView::fillOverlayInputs(FrameInputs& in) const
{
    if (m_bDepthReceived && m_link.depthLabels)
        in.depthLabels = m_link.depthLabels();
    const GuidanceView& g = m_guidance;
    if (in.guideLine && m_alarm.Inside() && g.targetActive)
        in.alarmRings = AlarmRingRadii(g.alarm, in.transform.scale);
}

void CGraphView::approachAlarm()
{
    const GuidanceView& g = m_guidance;
    if (!g.targetActive)
        return;
    if (g.targetX != m_alarmTargetX || g.targetY != m_alarmTargetY) {
        // A new target: its first approach beeps again.
        m_alarm.Reset();
        m_alarmTargetX = g.targetX, m_alarmTargetY = g.targetY;
    }
    const double d = std::hypot(m_lastFix.x - g.targetX, m_lastFix.y - g.targetY);
    if (m_alarm.Update(d, g.alarm))
        platform::beep(kAlarmToneHz, kAlarmToneMs);
}

void CGraphView::endToolFeedback()
{
    // The layout input's points stay until its dialog starts a new list; a new tool only drops the
    // rubber line to the cursor.
    DottedTrail layoutInput = std::move(m_feedback.layoutInput);
    layoutInput.cursor = kNoPixel;
    m_feedback.Clear();
    m_feedback.layoutInput = std::move(layoutInput);
    if (m_pDistanceDlg) {
        m_pDistanceDlg->m_bMeasuring = false;
        m_pDistanceDlg->hide();
    }
    update();
}

void CGraphView::MeasureTo(const XY& end, bool eraseOnly)
{
    if (!m_pDistanceDlg)
        m_pDistanceDlg = new CDistanceAndAngleDlg(this);
    m_feedback.measureTo = end;
    m_feedback.measureShown = !eraseOnly;
    const QPoint at = m_transform.WorldToScreen(end.x, end.y);
    m_pDistanceDlg->move(MeasurePopupPosition(at, m_pDistanceDlg->m_nQuadrant));
    m_pDistanceDlg->show();
    m_pDistanceDlg->raise();
    update();
}

void CGraphView::UpdateMeasureText()
{
    if (!m_pDistanceDlg || !m_pDistanceDlg->m_bMeasuring)
        return;
    const MeasureReadout r = ReadMeasure(m_feedback.measureFrom, m_feedback.measureTo, m_pDistanceDlg->m_nQuadrant);
    if (r.quadrant != m_pDistanceDlg->m_nQuadrant) {
        // The line turned into the opposite quadrant: the popup changes side at once.
        m_pDistanceDlg->m_nQuadrant = r.quadrant;
        const QPoint end = m_transform.WorldToScreen(m_feedback.measureTo.x, m_feedback.measureTo.y);
        m_pDistanceDlg->move(MeasurePopupPosition(end, r.quadrant));
    }
    m_pDistanceDlg->SetTexts(QString::fromStdString(r.distance), QString::fromStdString(r.azimuth));
    if (m_link.statusText)
        m_link.statusText(r.status);
}

// The measuring tool: the first click starts a measurement there, the next one ends it where the
// line then is; the popup stays until the tool ends.
bool CGraphView::measurePress(QPoint pt)
{
    if (m_nOperateMode != kModeMeasure)
        return false;
    XY at;
    m_transform.ScreenToWorld(pt.x(), pt.y(), at.x, at.y);
    if (!m_pDistanceDlg)
        m_pDistanceDlg = new CDistanceAndAngleDlg(this);
    if (m_pDistanceDlg->m_bMeasuring) {
        m_pDistanceDlg->m_bMeasuring = false;
        return true;
    }
    m_feedback.measureFrom = at;
    m_pDistanceDlg->m_bMeasuring = true;
    MeasureTo(at, false);
    UpdateMeasureText();
    return true;
}

bool CGraphView::measureMove(QPoint pt)
{
    if (m_nOperateMode != kModeMeasure)
        return false;
    if (m_pDistanceDlg && m_pDistanceDlg->m_bMeasuring) {
        XY at;
        m_transform.ScreenToWorld(pt.x(), pt.y(), at.x, at.y);
        MeasureTo(at, false);
        UpdateMeasureText();
    }
    return true;
}

} // namespace chart::ui

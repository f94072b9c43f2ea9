// The chart view's side of the layout dialogs: the record of each layout, the commands that open
// its dialog, the modes in which the user clicks the dialog's point list on the chart or picks
// a line or polyline for it, and the picks that the other planning dialogs ask for. The clicked
// points are tool feedback drawn by every paint, so they follow zoom and pan and need no lock
// against the render thread.
#include "chart/ui/graph_view.h"
#include "platform/message_ids.h"

namespace chart::ui {

WiringPar& CGraphView::WiringRecord(LayoutKind kind)
{
    switch (kind) {
    case LayoutKind::kChannel: return m_wiringChannel;
    case LayoutKind::kParallel: return m_wiringParallel;
    case LayoutKind::kArea: return m_wiringArea;
    case LayoutKind::kVertical: break;
    }
    return m_wiringVertical;
}

void CGraphView::OpenLayoutDialog(LayoutKind kind)
{
    // Digitising after "鼠标作图" always starts from an empty list.
    ResetLayoutInput();
    if (m_openLayoutDialog)
        m_openLayoutDialog(kind, WiringRecord(kind));
    update();
}

void CGraphView::ResetLayoutInput()
{
    m_feedback.layoutInput = {};
    update();
}

void CGraphView::FinishLayoutPointInput()
{
    const LayoutKind kind = LayoutKindOfMode(m_nOperateMode);
    // No clicked point is no refusal: the dialog opens with an empty list.
    WiringRecord(kind).points = NumberPoints(m_feedback.layoutInput.points);
    // The mode stays until the dialog closes; the dialog chooses the next one.
    OpenLayoutDialog(kind);
}

bool CGraphView::PickLayoutBaseLine(QPoint pt)
{
    const std::shared_ptr<const CLayer> layer = FirstLayer();
    if (!layer || !IsLayoutInputMode(m_nOperateMode))
        return false;
    const ViewTransform& t = m_transform.Transform();
    double x = 0.0, y = 0.0;
    t.ScreenToWorld(pt.x(), pt.y(), x, y);
    std::optional<std::vector<XY>> points = chart::PickLayoutBaseLine(*layer, x, y, kPickTolerance * t.scale);
    if (!points)
        return false; // the mode stays: click again, or leave with a right click
    const LayoutKind kind = LayoutKindOfMode(m_nOperateMode);
    WiringRecord(kind).points = std::move(*points);
    OpenLayoutDialog(kind);
    return true;
}

void CGraphView::StartPlanPick(int mode, platform::HWND dialog, QWidget* window)
{
    if (!IsPlanPickMode(mode))
        return;
    m_planPickTargets[std::size_t(mode - kModePickArea)] = {dialog, window};
    SetOperateMode(mode);
    if (window)
        window->showMinimized();
}

void CGraphView::planPickPress(QPoint pt)
{
    const PlanPickTarget& target = m_planPickTargets[std::size_t(m_nOperateMode - kModePickArea)];
    const std::shared_ptr<const CLayer> layer = FirstLayer();
    // The straight parallel's pick is off while a point is staked out.
    const bool stakeout = m_link.state && m_link.state().pointStakeout;
    if (!layer || (m_nOperateMode == kModePickLine && stakeout))
        return;
    PlanPick pick = PlanPickAt(*layer, CurrentPickView(), pt, m_nOperateMode);
    namespace msg = platform::msg;
    if (pick.msg == msg::WM_PLAN_PICKLINE)
        platform::sendMessage(target.dialog, pick.msg, 0, reinterpret_cast<platform::LPARAM>(&pick.line));
    else if (pick.msg == msg::WM_PLAN_PICKCROSSLINE)
        platform::sendMessage(target.dialog, pick.msg, reinterpret_cast<platform::WPARAM>(&pick.line), 0);
    else if (pick.msg != 0)
        platform::sendMessage(target.dialog, pick.msg, reinterpret_cast<platform::WPARAM>(&pick.vertices), 0);
    if (target.window)
        target.window->showNormal();
}

// A right click ends the pick like every tool; the minimised dialog comes back first.
void CGraphView::restorePlanPickDialog()
{
    if (QWidget* window = m_planPickTargets[std::size_t(m_nOperateMode - kModePickArea)].window)
        window->showNormal();
}

bool CGraphView::layoutPress(QPoint pt, Qt::MouseButton button)
{
    if (IsPlanPickMode(m_nOperateMode) && button == Qt::LeftButton) {
        planPickPress(pt);
        return true;
    }
    if (IsPlanPickMode(m_nOperateMode) && button == Qt::RightButton)
        restorePlanPickDialog();
    if (!IsLayoutInputMode(m_nOperateMode))
        return false;
    const bool digitise = IsLayoutDigitiseMode(m_nOperateMode);
    if (button == Qt::RightButton) {
        if (!digitise)
            return false; // the pick modes leave on a right click like every tool
        FinishLayoutPointInput();
        return true;
    }
    if (button != Qt::LeftButton)
        return true;
    if (!digitise) {
        PickLayoutBaseLine(pt);
        return true;
    }
    XY p;
    m_transform.Transform().ScreenToWorld(pt.x(), pt.y(), p.x, p.y);
    if (const std::shared_ptr<const CLayer> layer = FirstLayer(); layer && m_snapRefPoint)
        if (const std::optional<XY> ref = RefPointNear(*layer, CurrentPickView(), p.x, p.y))
            p = XY{{}, ref->x, ref->y, ref->z};
    m_feedback.layoutInput.points.push_back(std::move(p));
    update();
    return true;
}

bool CGraphView::layoutMove(QPoint pt)
{
    if (!IsLayoutInputMode(m_nOperateMode))
        return false;
    if (IsLayoutDigitiseMode(m_nOperateMode) && !m_feedback.layoutInput.points.empty()) {
        double x = 0.0, y = 0.0;
        m_transform.Transform().ScreenToWorld(pt.x(), pt.y(), x, y);
        if (const std::shared_ptr<const CLayer> layer = FirstLayer(); layer && m_snapRefPoint)
            SnapToRefPoint(*layer, CurrentPickView(), x, y);
        m_feedback.layoutInput.cursor = m_transform.Transform().WorldToScreen(x, y);
        update();
    }
    return true;
}

} // namespace chart::ui

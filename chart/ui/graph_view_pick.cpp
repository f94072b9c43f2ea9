// The chart view's picking and editing: the pick of a click with its marks, moving an entity or
// one of its ends, the attribute dialogs, the area delete and the line lock by a click. The
// geometry is chart/entity_pick and the write-back chart/drawing_tools; here are the mouse states,
// the questions and the repaints.
#include <QMessageBox>
#include <QPainter>

#include "chart/ui/entity_dialogs.h"
#include "chart/ui/graph_view.h"
#include "chart/ui/property_dialogs.h"

namespace chart::ui {

namespace {

// The property dialogs in their edit form; pick is the view's library picker, read at each run (the
// program links it after the view is made).
AttributeEditors DefaultAttributeEditors(QWidget* parent, const PointLibraryPick* pick)
{
    AttributeEditors a;
    a.surveyPoint = [parent](const SurveyPoint& p) { ShowAttributes(parent, p); };
    a.refPoint = [parent, pick](RefPoint& r) { return EditAttributes(parent, r, *pick); };
    a.text = [parent, pick](SurveyText& t) { return EditAttributes(parent, t, *pick); };
    a.line = [parent, pick](SurveyLine& l) { return EditAttributes(parent, l, *pick); };
    a.polyline = [parent, pick](CDrawSurveyBasePLine& p) { return EditAttributes(parent, p, *pick); };
    a.arc = [parent, pick](SurveyArc& arc) { return EditAttributes(parent, arc, *pick); };
    return a;
}

PickDialogs DefaultDialogs(QWidget* parent)
{
    PickDialogs d;
    d.confirmLine = [parent](const LockTexts& texts) {
        CLineLockSelShowDlg dlg(texts, parent);
        return dlg.exec() == QDialog::Accepted;
    };
    d.confirmArc = [parent](const SurveyArc& arc) {
        CArcLockSelShowDlg dlg(arc, parent);
        return dlg.exec() == QDialog::Accepted;
    };
    d.chooseDeleteKinds = [parent](DeleteKinds& kinds) {
        CGraphViewDelAllSelDlg dlg(QStringLiteral("区域内删除"), parent);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        kinds = dlg.Kinds();
        return true;
    };
    d.inform = [parent](const QString& text) { QMessageBox::information(parent, QStringLiteral("提示"), text); };
    return d;
}

} // namespace

void CGraphView::SetPickDialogs(PickDialogs dialogs)
{
    PickDialogs fallback = DefaultDialogs(this);
    FillIfEmpty(dialogs.confirmLine, fallback.confirmLine);
    FillIfEmpty(dialogs.confirmArc, fallback.confirmArc);
    FillIfEmpty(dialogs.chooseDeleteKinds, fallback.chooseDeleteKinds);
    FillIfEmpty(dialogs.inform, fallback.inform);
    AttributeEditors editors = DefaultAttributeEditors(this, &m_drawLink.pickPoint);
    FillIfEmpty(dialogs.attributes.surveyPoint, editors.surveyPoint);
    FillIfEmpty(dialogs.attributes.refPoint, editors.refPoint);
    FillIfEmpty(dialogs.attributes.text, editors.text);
    FillIfEmpty(dialogs.attributes.line, editors.line);
    FillIfEmpty(dialogs.attributes.polyline, editors.polyline);
    FillIfEmpty(dialogs.attributes.arc, editors.arc);
    m_pickDialogs = std::move(dialogs);
}

PickView CGraphView::CurrentPickView() const
{
    return {m_transform.Transform(), QRect(QPoint(0, 0), m_transform.ClientSize())};
}

void CGraphView::clearPick()
{
    m_editData = EntityPick{};
    m_clickPending = false;
    m_ptRubber = QPoint(-1, -1);
}

bool CGraphView::PickAt(QPoint pt, bool withSurveyPoints)
{
    const std::shared_ptr<const CLayer> layer = FirstLayer();
    if (!layer)
        return false;
    m_editData = HitTest(*layer, CurrentPickView(), pt, withSurveyPoints);
    m_clickPending = false;
    update();
    return m_editData.kind != kPickNone;
}

bool CGraphView::LockLineByClick(QPoint pt)
{
    if (!m_pickDialogs.confirmLine)
        SetPickDialogs({});
    const GuidanceView g = m_link.state ? m_link.state() : m_guidance;
    const std::shared_ptr<const CLayer> layer = FirstLayer();
    if (g.pointStakeout || !layer)
        return false;
    const LockTarget target = LockCandidateAt(*layer, CurrentPickView(), pt);
    if (!target.found)
        return false;
    const bool confirmed =
        target.kind == 1 ? m_pickDialogs.confirmLine(LockConfirmTexts(target)) : m_pickDialogs.confirmArc(target.arc);
    if (confirmed && m_link.lockChanged)
        m_link.lockChanged(target);
    if (m_link.state)
        m_guidance = m_link.state();
    RequestFrame();
    update();
    return confirmed;
}

std::size_t CGraphView::DeleteInArea(QPoint press, QPoint release)
{
    if (!m_pickDialogs.chooseDeleteKinds)
        SetPickDialogs({});
    const std::shared_ptr<CLayer> layer = Layer(0);
    if (!layer || press == release)
        return 0;
    DeleteKinds kinds;
    if (!m_pickDialogs.chooseDeleteKinds(kinds))
        return 0;
    const std::size_t deleted = chart::DeleteInArea(*layer, CurrentPickView(), press, release, kinds);
    if (deleted > 0)
        GraphicsEdited();
    return deleted;
}

void CGraphView::editPickedAttributes()
{
    const std::shared_ptr<CLayer> layer = Layer(0);
    if (!layer)
        return;
    switch (EditPicked(*layer, m_editData, m_pickDialogs.attributes, m_filesLink.toPlane)) {
    case EditResult::kChanged: GraphicsEdited(); break;
    case EditResult::kRefused: m_pickDialogs.inform(QStringLiteral("经纬度无法转换为平面坐标，参考点未修改")); break;
    case EditResult::kGone:
        // The drawing changed while the dialog was open (a reload or a delete): nothing is written
        // over an entity the user did not edit.
        m_pickDialogs.inform(QStringLiteral("图形已改变，属性修改未保存"));
        break;
    case EditResult::kUnchanged: break;
    }
    update();
}

// Where a move ends for the cursor at pt: its world point, on a reference point when snapping is on
// and the pick is a point-like one or an end or vertex.
QPointF CGraphView::moveTarget(QPoint pt) const
{
    double x = 0.0, y = 0.0;
    m_transform.Transform().ScreenToWorld(pt.x(), pt.y(), x, y);
    const int kind = m_editData.kind;
    const bool snaps = kind == kPickRefPoint || kind == kPickText ||
                       ((kind == kPickLine || kind == kPickPolyline) && m_editData.part != -1);
    if (m_snapRefPoint && snaps)
        if (const auto layer = FirstLayer())
            SnapToRefPoint(*layer, CurrentPickView(), x, y);
    return {x, y};
}

bool CGraphView::pickPress(QPoint pt)
{
    if (!m_pickDialogs.confirmLine)
        SetPickDialogs({});
    switch (m_nOperateMode) {
    case kModeSelectLine:
        LockLineByClick(pt);
        return true;
    case kModeAttributes:
        // The dialog takes the button's release: no drag follows the pick.
        m_bLButtonDown = false;
        if (PickAt(pt, true))
            editPickedAttributes();
        return true;
    case kModeMove:
        if (!m_clickPending && m_ptRubber.x() < 0 && PickAt(pt, false)) {
            m_clickPending = true;
            setMouseTracking(true); // the rubber band follows between the two clicks too
        }
        return true;
    default:
        return false;
    }
}

bool CGraphView::pickMove(QPoint pt)
{
    if (m_nOperateMode != kModeMove)
        return false;
    if (m_clickPending && m_editData.kind != kPickNone) {
        const QPointF w = moveTarget(pt);
        m_ptRubber = m_transform.Transform().WorldToScreen(w.x(), w.y());
        update();
    }
    return true;
}

bool CGraphView::pickRelease(QPoint pt)
{
    if (m_nOperateMode == kModeAreaDelete) {
        if (m_ptPress.x() >= 0)
            DeleteInArea(m_ptPress, pt);
        m_ptPress = m_ptRectCorner = QPoint(-1, -1);
        update();
        return true;
    }
    if (m_nOperateMode != kModeMove)
        return false;
    // Released where it was pressed: the pick waits for a release elsewhere (click, then click).
    if (!m_clickPending || pt == m_editData.click)
        return true;
    const std::shared_ptr<CLayer> layer = Layer(0);
    if (layer) {
        double x0 = 0.0, y0 = 0.0;
        m_transform.Transform().ScreenToWorld(m_editData.click.x(), m_editData.click.y(), x0, y0);
        const QPointF to = moveTarget(pt);
        switch (MovePicked(*layer, m_editData, to.x() - x0, to.y() - y0)) {
        case MoveResult::kSurveyPointFixed: m_pickDialogs.inform(QStringLiteral("测量点和轨迹点数据不能更改！")); break;
        case MoveResult::kMoved:
            SetGraphicsModified(true);
            break;
        case MoveResult::kGone: break;
        }
    }
    m_clickPending = false;
    m_ptRubber = QPoint(-1, -1);
    m_control->RequestRedraw(true);
    RequestFrame();
    update();
    return true;
}

// The pick's marks as the layer holds the entity now (so they follow zoom, pan and any change of
// the layer), and the move's rubber band.
void CGraphView::drawPickFeedback(QPainter& painter) const
{
    const std::shared_ptr<const CLayer> layer = FirstLayer();
    if (!layer || m_editData.kind == kPickNone)
        return;
    const PickView view = CurrentPickView();
    const PickMarks marks = MarksOf(*layer, view, m_editData);
    painter.save();
    painter.setPen(QPen(Qt::red, 2));
    painter.setBrush(Qt::NoBrush);
    for (const QPoint& g : marks.grips)
        painter.drawRect(QRect(g - QPoint(4, 4), g + QPoint(4, 4)));
    if (marks.outline.size() > 1)
        painter.drawPolyline(marks.outline.data(), int(marks.outline.size()));
    if (m_nOperateMode == kModeMove && m_ptRubber.x() >= 0) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        for (const QPoint& a : MoveAnchors(*layer, view, m_editData))
            if (a.x() != -1 && a.y() != -1)
                painter.drawLine(a, m_ptRubber);
    }
    painter.restore();
}

} // namespace chart::ui

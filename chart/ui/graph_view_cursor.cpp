// The chart view's cursors and the middle-button pan. Which cursor a mode shows is
// chart/mode_cursor; here it becomes a Qt cursor. The pan and pick cursors are the standard hand
// shapes: the open hand over a chart that can be dragged, the closed one while it is dragged.
#include <QCursor>

#include "chart/mode_cursor.h"
#include "chart/ui/graph_view.h"

namespace chart::ui {

namespace {

Qt::CursorShape shapeOf(ModeCursor cursor, bool dragging)
{
    switch (cursor) {
    case ModeCursor::kPan: return dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
    case ModeCursor::kCross: return Qt::CrossCursor;
    case ModeCursor::kSelect: return Qt::PointingHandCursor;
    case ModeCursor::kArrow: break;
    }
    return Qt::ArrowCursor;
}

} // namespace

void CGraphView::setModeCursor()
{
    setCursor(shapeOf(CursorOfMode(m_nOperateMode), m_bLButtonDown));
}

void CGraphView::middlePanPress(QPoint pt)
{
    m_nSavedMode = m_nOperateMode;
    if (m_nOperateMode == kModePan || m_nOperateMode == kModeMeasure) {
        // Borrowed without ending the tool: a measurement under way stays on the chart.
        m_savedCursor = cursor();
        m_nOperateMode = kModePan;
        if (m_link.modeChanged)
            m_link.modeChanged(m_nOperateMode);
    } else {
        SetOperateMode(kModePan);
    }
    m_middlePan = true;
    m_bLButtonDown = true;
    m_ptPress = pt;
    setModeCursor();
}

void CGraphView::middlePanRelease()
{
    if (!m_middlePan)
        return;
    m_middlePan = false;
    m_bLButtonDown = false;
    m_ptPress = m_ptRectCorner = kNoPixel;
    if (m_nSavedMode == kModePan || m_nSavedMode == kModeMeasure) {
        m_nOperateMode = m_nSavedMode;
        if (m_link.modeChanged)
            m_link.modeChanged(m_nOperateMode);
        setCursor(m_savedCursor);
    } else {
        SetOperateMode(kModeNone);
    }
}

// The chart follows the cursor by what it moved since the last call.
void CGraphView::panDrag(QPoint pt)
{
    const QPoint d = pt - m_ptPress;
    m_settings.GraphX2 += d.x();
    m_settings.GraphY2 += d.y();
    m_ptPress = pt;
    m_control->RequestRedraw(true);
    RequestFrame();
}

} // namespace chart::ui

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

// The pan and measuring tools lend the chart to the middle button without ending: a measurement
// under way stays on it.
bool CGraphView::outlivesMiddlePan(int mode)
{
    return mode == kModePan || mode == kModeMeasure;
}

// Another mode for the same tool: no tool state is cleared.
void CGraphView::switchModeKeepingTool(int mode)
{
    storeOperateMode(mode);
    setModeCursor();
}

void CGraphView::middlePanPress(QPoint pt)
{
    m_nSavedMode = m_nOperateMode;
    if (outlivesMiddlePan(m_nOperateMode))
        switchModeKeepingTool(kModePan);
    else
        SetOperateMode(kModePan);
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
    if (outlivesMiddlePan(m_nSavedMode))
        switchModeKeepingTool(m_nSavedMode);
    else
        SetOperateMode(kModeNone);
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

/*
 * Sets up a dockable bar with a chosen caption font and default size, and a horizontal splitter
 * that can hide one column and later restore it. The bar gets its parent, title and object name
 * only in Create. The splitter keeps at most one hidden column together with the sizes saved for
 * it.
 */
#include "shell/ui/cool_bar.h"

#include <QFontDatabase>
#include <QMainWindow>

#include "shell/string_table.h"

CCoolBar::CCoolBar(QWidget* parent) : QDockWidget(parent)
{
    const QString songTi = QString::fromUtf8(kestrova::strings::k61225.data(), qsizetype(kestrova::strings::k61225.size()));
    m_strFontFace = QFontDatabase::families().contains(songTi) ? songTi : QStringLiteral("Tahoma");
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::AllDockWidgetAreas);
}

bool CCoolBar::Create(const QString& caption, QMainWindow* frame, QSize defaultSize, int id)
{
    if (!frame)
        return false;
    m_hNotifyWnd = frame;
    m_defaultSize = defaultSize;
    setParent(frame);
    setWindowTitle(caption);
    // Id 5 with caption "Depth" gives "bar5_Depth"; QMainWindow tells docks apart by this name
    // when it saves or restores their state.
    setObjectName(QStringLiteral("bar%1_%2").arg(id).arg(caption));
    QFont captionFont(m_strFontFace);
    captionFont.setPixelSize(kCaptionHeight);
    setFont(captionFont);
    return true;
}

void CCoolBar::ShowBar(bool show)
{
    setVisible(show);
}

QSize CCoolBar::sizeHint() const
{
    return m_defaultSize.isValid() ? m_defaultSize : QDockWidget::sizeHint();
}

CSplitterWndEx::CSplitterWndEx(QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    setHandleWidth(1);
    setChildrenCollapsible(false);
}

void CSplitterWndEx::HidePaneColumn(int column)
{
    if (column < 0 || column >= count() || m_nHiddenCol >= 0)
        return;
    // Read before hide(), because QSplitter reports a width of 0 for a hidden child.
    m_sizesBeforeHide = sizes();
    m_nHiddenCol = column;
    widget(column)->hide();
}

void CSplitterWndEx::ShowPaneColumn()
{
    if (m_nHiddenCol < 0)
        return;
    widget(m_nHiddenCol)->show();
    m_nHiddenCol = -1;
    setSizes(m_sizesBeforeHide);
}

/*
 * Shows how far a track load has got, in a frameless window that the user can drag but not
 * dismiss. Each progress step rewrites the text and, for a valid per cent, moves the bar; Text and
 * BarValue read the widgets themselves, so no second copy can drift.
 */
#include "chart/ui/track_progress_dlg.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace chart::ui {

QString TrackProgressText(const TrackLoadProgress& p)
{
    // fileIndex counts from 0, so index 0 of 3 files shows as 1/3. The path goes in last, so a %1
    // within it is not taken for a placeholder.
    return QStringLiteral("%1/%2\n%3").arg(p.fileIndex + 1).arg(p.fileCount).arg(QString::fromStdString(p.path.string()));
}

CGraphViewReadFileProgressDlg::CGraphViewReadFileProgressDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setModal(false);
    // No caption, so a raised frame marks the window's edge.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame;
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(new QLabel(QStringLiteral("轨迹文件读取...")));
    m_text = new QLabel;
    m_text->setMinimumWidth(320);
    m_text->setMinimumHeight(2 * m_text->fontMetrics().lineSpacing() + 2); // number, then the path
    layout->addWidget(m_text);
    m_progress = new QProgressBar;
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    layout->addWidget(m_progress);
    auto* hide = new QPushButton(QStringLiteral("隐藏"));
    hide->hide();
    layout->addWidget(hide);
}

void CGraphViewReadFileProgressDlg::OnProgressStep(const TrackLoadProgress& p)
{
    m_text->setText(TrackProgressText(p));
    if (p.percent >= 0 && p.percent <= 100)
        m_progress->setValue(p.percent);
}

QString CGraphViewReadFileProgressDlg::Text() const
{
    return m_text->text();
}

int CGraphViewReadFileProgressDlg::BarValue() const
{
    return m_progress->value();
}

void CGraphViewReadFileProgressDlg::keyPressEvent(QKeyEvent* event)
{
    // Returning before QDialog's handler keeps Enter from clicking a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CGraphViewReadFileProgressDlg::mousePressEvent(QMouseEvent* event)
{
    // Taken from the frame's corner, which is what move() places: window at (100, 100) pressed at
    // (130, 110) gives (30, 10), so a pointer at (200, 150) moves it to (170, 140).
    m_dragFrom = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void CGraphViewReadFileProgressDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragFrom);
}

} // namespace chart::ui

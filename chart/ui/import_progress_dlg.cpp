/*
 * Keeps a window in step with a progress object it shares with the worker. A timer calls Refresh,
 * which copies the share onto the bar; the button and reject both lead to cancel, which sets the
 * request on that object and shows that it was made.
 */
#include "chart/ui/import_progress_dlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace chart::ui {

CImportProgressDlg::CImportProgressDlg(const QString& text, std::shared_ptr<ImportProgress> progress, QWidget* parent)
    : QDialog(parent), m_progress(std::move(progress))
{
    setWindowTitle(QStringLiteral("导入图形"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(text);
    m_text->setMinimumWidth(320);
    layout->addWidget(m_text);
    m_bar = new QProgressBar;
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    layout->addWidget(m_bar);
    m_cancel = new QPushButton(QStringLiteral("取消"));
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
    // Often enough for a bar that moves smoothly; the worker's share is a plain number to read.
    constexpr int kRefreshMs = 100;
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, [this] { Refresh(); });
    m_timer->start(kRefreshMs);
}

int CImportProgressDlg::BarValue() const
{
    return m_bar->value();
}

void CImportProgressDlg::Refresh()
{
    const int percent = m_progress->Percent();
    if (percent == ImportProgress::kUnknown) {
        m_bar->setRange(0, 0); // a busy bar: how much is left cannot be told
        return;
    }
    // Set again each time, because an earlier unknown share may have left the bar in its busy
    // range.
    m_bar->setRange(0, 100);
    m_bar->setValue(percent);
}

// The base class's reject is not called, so the window stays open until its owner closes it.
void CImportProgressDlg::reject()
{
    cancel();
}

void CImportProgressDlg::cancel()
{
    // A repeated request changes nothing.
    if (m_progress->Cancelled())
        return;
    m_progress->Cancel();
    m_text->setText(QStringLiteral("正在取消导入..."));
    m_cancel->setEnabled(false);
}

} // namespace chart::ui

#pragma once
// CImportProgressDlg: the small window that shows how far a file import on a worker has got, a
// text above a bar of per cent, and lets the user cancel it ("取消"). It watches an ImportProgress on
// a timer, so it never waits on the worker; Cancel only asks, and the owner closes the window when
// the worker has handed over. Escape and the window's close button cancel as the button does. A
// file whose size cannot be known (a pipe) gets a busy bar.
//
// User-interface thread only; the owner (the chart view) keeps it as a child window for one import.
#include <QDialog>
#include <memory>

#include "chart/import_progress.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace chart::ui {

class CImportProgressDlg : public QDialog {
public:
    CImportProgressDlg(const QString& text, std::shared_ptr<ImportProgress> progress, QWidget* parent = nullptr);

    int BarValue() const;
    QPushButton* CancelButton() const { return m_cancel; }

    // Shows the newest share (the timer calls it too).
    void Refresh();

protected:
    void reject() override; // Escape and the close button: cancel

private:
    void cancel();

    std::shared_ptr<ImportProgress> m_progress;
    QLabel* m_text;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    QTimer* m_timer;
};

} // namespace chart::ui

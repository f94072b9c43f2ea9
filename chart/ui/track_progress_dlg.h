#pragma once
// CGraphViewReadFileProgressDlg: the small window that shows a track load's progress, "轨迹文件读取..."
// above "index/count" and the file's path, and a bar of the current file's per cent. It has no
// caption and no way to close it: the load ends it (the user cannot cancel a track load). Enter
// and Escape are swallowed; the window is dragged by any point of it.
//
// User-interface thread only. The chart view owns it (as its child window) from the start of a
// load with files to its end; the loader's progress reaches it through the view's hand-over, so the
// window is never waiting on the reader.
#include <QDialog>
#include <QPoint>

#include "chart/track_files.h"

class QLabel;
class QProgressBar;

namespace chart::ui {

class CGraphViewReadFileProgressDlg : public QDialog {
public:
    explicit CGraphViewReadFileProgressDlg(QWidget* parent = nullptr);

    // A progress step (message 3005): the text always, the bar only for a per cent in 0..100.
    void OnProgressStep(const TrackLoadProgress& progress);
    QString Text() const;
    int BarValue() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void reject() override {} // Escape and the window manager's close do not end a load

private:
    QLabel* m_text;
    QProgressBar* m_progress;
    QPoint m_dragFrom;
};

// "%d/%d\n%s": the file's number from 1, the count and its path.
QString TrackProgressText(const TrackLoadProgress& progress);

} // namespace chart::ui

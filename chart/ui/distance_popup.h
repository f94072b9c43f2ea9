#pragma once
// CDistanceAndAngleDlg: the floating readout of the chart's distance-and-angle tool, a small
// half-transparent panel with the distance and the azimuth in red on white, kept beside the
// measured end. While nothing is being measured it jumps out of the cursor's way.
//
// Threads: user-interface thread only. Owned by the chart view as a child widget.
#include <QLabel>
#include <QWidget>
#include <functional>

namespace chart::ui {

class CDistanceAndAngleDlg : public QWidget {
public:
    explicit CDistanceAndAngleDlg(QWidget* view);

    void SetTexts(const QString& distance, const QString& azimuth);
    QString DistanceText() const { return m_distance->text(); }
    QString AzimuthText() const { return m_azimuth->text(); }

    int m_nQuadrant = 0;     // kPopupRight and kPopupBelow bits
    bool m_bMeasuring = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* m_distance;
    QLabel* m_azimuth;
};

} // namespace chart::ui

/*
 * Shows the distance and azimuth of a measurement in a translucent panel over the chart. The texts
 * come in through SetTexts; the panel itself decides only where it sits. Each mouse move over it
 * either keeps it beside the cursor, while measuring, or makes it dodge.
 */
#include "chart/ui/distance_popup.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "chart/measure_readout.h"

namespace chart::ui {

namespace {
constexpr int kOpacity = 150; // of 255: the chart stays readable under the panel
}

CDistanceAndAngleDlg::CDistanceAndAngleDlg(QWidget* view)
    : QWidget(view), m_distance(new QLabel(QStringLiteral("距离:"), this)),
      m_azimuth(new QLabel(QStringLiteral("方位:"), this))
{
    setObjectName(QStringLiteral("CDistanceAndAngleDlg"));
    setFixedSize(kMeasurePopupSize);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    for (QLabel* label : {m_distance, m_azimuth}) {
        label->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); background: transparent;"));
        // Moves over the text pass through to the panel's own mouseMoveEvent.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
    }
    // An explicitly hidden child stays hidden when its parent is shown.
    hide();
}

void CDistanceAndAngleDlg::SetTexts(const QString& distance, const QString& azimuth)
{
    m_distance->setText(distance);
    m_azimuth->setText(azimuth);
}

void CDistanceAndAngleDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 255, 255, kOpacity));
}

void CDistanceAndAngleDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bMeasuring) {
        // The measured end is under the cursor: the panel keeps its side of it.
        move(MeasurePopupPosition(mapToParent(event->position().toPoint()), m_nQuadrant));
    } else {
        move(MeasurePopupDodge(pos(), m_nQuadrant));
    }
    if (parentWidget())
        parentWidget()->setFocus();
    QWidget::mouseMoveEvent(event);
}

} // namespace chart::ui

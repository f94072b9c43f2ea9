/*
 * Draws depth ticks with labels in one panel and the current record's curve in the other. Tick
 * rows come one by one from ForEachRulerTick and curve points from ComputeWaveTrace, both given
 * the shared DepthPara(), so a changed range shows at the next repaint. The wave panel asks its
 * callbacks for the record and blanking depth each time it paints a curve.
 */
#include "sounder/ui/ruler_pic_box.h"

#include <QPainter>

#include "sounder/aux_devices.h"
#include "sounder/panel_geometry.h"
#include "sounder/test_options.h"

namespace sounder {

CRulerPicBox::CRulerPicBox(QWidget* parent) : CDepthPicBox(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void CRulerPicBox::paintEvent(QPaintEvent*)
{
    const int w = width(), h = height();
    QPainter p(this);
    p.fillRect(rect(), QColor(232, 241, 250));
    QFont font;
    font.setPixelSize(DepthPara().Font.height);
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetrics metrics(font);
    ForEachRulerTick(DepthPara(), h, [&](const RulerTick& t) {
        switch (t.kind) {
        case RulerTick::kLabelled: {
            p.drawLine(0, t.y, w, t.y);
            const QString label = QString::asprintf("%.0f", t.label);
            const int cx = metrics.horizontalAdvance(label);
            // A label hangs below its line unless it would leave the panel. With height 400 and
            // text 14 high, a tick at 390 would reach 404, so its label starts at 376, above the
            // line.
            const int top = t.y + metrics.height() > h ? t.y - metrics.height() : t.y;
            p.drawText(QRect(w - cx, top, cx, metrics.height()), Qt::AlignRight | Qt::AlignTop, label);
            break;
        }
        case RulerTick::kHalf: p.drawLine(0, t.y, RoundRow(w * 0.5), t.y); break;
        case RulerTick::kQuarter: p.drawLine(0, t.y, RoundRow(w * 0.25), t.y); break;
        }
    });
}

CWavePicBox::CWavePicBox(QWidget* parent) : CDepthPicBox(parent) {}

void CWavePicBox::paintEvent(QPaintEvent*)
{
    WaveTrace trace;
    const CESPulse* record = m_current ? m_current() : nullptr;
    // Without a trace nothing is painted here, not even the white background.
    if (!ComputeWaveTrace(record, DepthPara(), size(), trace))
        return;
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(Qt::black, 0));
    p.drawPolyline(trace.points.data(), trace.count);
    // The blanking source is optional; without one the red line is left out.
    if (m_blanking) {
        const int y = WaveRowOfDepth(m_blanking(), DepthPara(), height());
        p.setPen(QPen(QColor(225, 0, 0), 0));
        p.drawLine(0, y, width(), y);
    }
    p.setPen(Qt::black);
    if (Options().CountWENumber)
        p.drawText(15, 15 + p.fontMetrics().ascent(), QString::number(trace.entries));
    if (Options().FreqStep > 0)
        p.drawText(15, 45 + p.fontMetrics().ascent(), QString::asprintf("%.2f", FreqCounter().GetRate()));
}

} // namespace sounder

#pragma once
// One record drawn as one echogram column, on the screen strip and on paper alike. The geometry
// comes from the engine (column_geometry.h); this draws it: pulse columns by pixel writes on the
// strip (no painter, no allocation) or with a QPainter on paper, and the text columns (marks, ruler
// lines, settings) with a QPainter on both.
//
// Drawing never changes the depth on display or sent out (the recording session sets it from the
// replayed record); drawing a ruler-line record may replace the display range (outside replay, or
// with the restore-settings flag), as a sound record only.
// User-interface thread only.
#include <QWidget>
#include <functional>

#include "platform/messages.h"
#include "sounder/column_geometry.h"
#include "sounder/depth_para.h"

class QPainter;

namespace sounder {

class CESPulse;

// Where a column goes.
class ColumnCanvas {
public:
    virtual ~ColumnCanvas() = default;
    // The pulse column at x (grid, trace, draft and digitised marks).
    virtual void DrawPulse(int x, const PulseColumn& column, int dir, bool print, bool digitised) = 0;
    // Text columns: `paint` runs once or more with a painter whose drawing lands on the canvas.
    virtual void PaintWith(const std::function<void(QPainter&)>& paint) = 0;
};

// A canvas over any painter (paper, a page preview).
class PainterCanvas : public ColumnCanvas {
public:
    explicit PainterCanvas(QPainter& painter) : m_painter(painter) {}
    void DrawPulse(int x, const PulseColumn& column, int dir, bool print, bool digitised) override;
    void PaintWith(const std::function<void(QPainter&)>& paint) override { paint(m_painter); }

private:
    QPainter& m_painter;
};

// The picture panels' common base.
class CDepthPicBox : public QWidget {
public:
    using QWidget::QWidget;
};

class CPagePicBox : public CDepthPicBox {
public:
    using CDepthPicBox::CDepthPicBox;

    // Draws `record` as the column at x: dir +1 downwards in pixels, -1 upwards on paper; `height`
    // is the drawing area's height in the canvas's units. A null record draws nothing.
    void DrawRecord(const CESPulse* record, ColumnCanvas& canvas, const LabelFont& font, int x, int dir, int height,
                    bool print);

    // Where a settings column sends the blanking depth it carries (the main frame).
    static void SetBlankingTarget(platform::HWND frame);
    // The digitised depth is marked in each pulse column while this is set.
    static void SetShowDigitised(bool show);

private:
    void DrawMark(const CESPulse& record, ColumnCanvas& canvas, const LabelFont& font, int x, int dir, int height,
                  bool print);
    void DrawRange(ColumnCanvas& canvas, const LabelFont& font, int x, int dir, int height, bool print);
    void DrawSettings(const CESPulse& record, ColumnCanvas& canvas, const LabelFont& font, int x, int dir,
                      int height, bool print);

    PulseColumn m_column;
};

} // namespace sounder

#pragma once
// The drawing frame of the vessel shape design dialog: paints the grid with its labels, the axis
// indicator, the outline, the anchor and offset symbols, the marks of the current item and the
// rubber-band and pan lines, all from the dialog's state; mouse presses, moves and releases go to
// the dialog as frame pixels. The rubber band and the pan line are an overlay repainted from state
// (a widget has no inverting pen to draw and erase them with). User-interface thread only.
#include <QWidget>
#include <functional>

#include "devices/boat_design_geometry.h"

namespace devices::ui {

// The lines drawn over the shape while the user draws a segment or pans.
struct BoatCanvasOverlay {
    bool rubberBand = false;
    PixelPoint bandFrom, bandTo;
    bool panLine = false;
    PixelPoint panFrom, panTo;
};

class CBoatDesignCanvas : public QWidget {
    Q_OBJECT
public:
    // The canvas keeps the frame size in view; shape, view and overlay belong to the dialog.
    CBoatDesignCanvas(const CBoatShape& shape, BoatCanvasView& view, const BoatCanvasOverlay& overlay,
                      QWidget* parent = nullptr);

    // The dialog's handlers of the left button (down, move with or without it, up) and the right.
    std::function<void(PixelPoint)> onLeftDown, onMove, onLeftUp, onRightDown;

    // The symbols, shared with the tool buttons' icons.
    static void DrawAnchorMark(QPainter& painter, PixelPoint at);
    static void DrawOffsetMark(QPainter& painter, PixelPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DrawGrid(QPainter& painter) const;
    void DrawAxesIndicator(QPainter& painter) const;
    void DrawShape(QPainter& painter) const;
    void DrawSelectionMarks(QPainter& painter) const;
    void DrawOverlay(QPainter& painter) const;

    const CBoatShape& m_shape;
    BoatCanvasView& m_view;
    const BoatCanvasOverlay& m_overlay;
};

} // namespace devices::ui

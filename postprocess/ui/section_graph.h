#pragma once
// Graph windows of post-processing: C2DGraph keeps two off-screen layers (grid and labels, and the
// curve) and shows the curve OR-ed over the grid; CCrossSection draws a dredging section in it.
// QtGeometryCanvas draws the engine's CGeometry shapes with a QPainter. User-interface thread only.
#include <QColor>
#include <QImage>
#include <QWidget>

#include <array>
#include <filesystem>
#include <vector>

#include "postprocess/cross_section.h"
#include "postprocess/geometry.h"

class QPainter;

namespace postprocess::ui {

QColor ToQColor(COLORREF c);

class QtGeometryCanvas : public GeometryCanvas {
public:
    explicit QtGeometryCanvas(QPainter& painter) : m_painter(painter) {}
    void Rectangle(int x1, int y1, int x2, int y2, const GeometryPen& pen) override;
    void Polyline(const std::vector<std::pair<int, int>>& points, const GeometryPen& pen, bool filled,
                  COLORREF fill) override;

private:
    QPainter& m_painter;
};

class C2DGraph : public QWidget {
public:
    explicit C2DGraph(QWidget* parent = nullptr);

    QColor m_crBackground = Qt::black;
    QColor m_crGrid = QColor(0, 255, 255);
    QColor m_crText = QColor(255, 0, 255);

    // The composed picture as the window shows it.
    QImage Composed() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    // Redraws both layers for the present size.
    virtual void drawLayers() {}

    QImage m_layerGrid;
    QImage m_layerCurve;
};

class CCrossSection : public C2DGraph {
public:
    explicit CCrossSection(QWidget* parent = nullptr) : C2DGraph(parent) {}

    // Reads szSectionFile; a file of fewer than two lines keeps the points and axes.
    void LoadSectionFile();
    void DrawSection();

    std::filesystem::path szSectionFile;
    std::vector<CrossStruct> m_arrPoints;
    std::array<double, 2> m_axisStart{}, m_axisEnd{};

protected:
    void drawLayers() override { DrawSection(); }
};

} // namespace postprocess::ui

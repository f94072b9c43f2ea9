#pragma once
// Drawable shapes of the post-processing graphs: the abstract CGeometry (colours, pen, a stored
// number and the selection box) and its polyline / filled polygon CCurve, with their text form.
//
// Drawing goes through GeometryCanvas, so the shapes stay free of widgets: the graph windows hand
// in a canvas over QPainter, tests a recording one. Colours are Windows colour values (0x00BBGGRR).
#include <cstdint>
#include <istream>
#include <ostream>
#include <utility>
#include <vector>

namespace postprocess {

using COLORREF = std::uint32_t;
inline constexpr COLORREF Rgb(int r, int g, int b) { return COLORREF(r) | COLORREF(g) << 8 | COLORREF(b) << 16; }

// Windows pen styles the shapes use.
inline constexpr int kPenSolid = 0, kPenDash = 1, kPenDot = 2;

struct GeometryPen {
    COLORREF colour = 0;
    int width = 1;
    int style = kPenSolid;
};

class GeometryCanvas {
public:
    virtual ~GeometryCanvas() = default;
    virtual void Rectangle(int x1, int y1, int x2, int y2, const GeometryPen& pen) = 0;
    // A closed polygon filled with fill when filled is set, else an open polyline.
    virtual void Polyline(const std::vector<std::pair<int, int>>& points, const GeometryPen& pen, bool filled,
                          COLORREF fill) = 0;
};

class CGeometry {
public:
    virtual ~CGeometry() = default;
    virtual double GetMeasure() const = 0;
    virtual void Hook1(int) = 0;
    virtual void Hook2(int) = 0;
    virtual void GetBounds(double& x1, double& y1, double& x2, double& y2) const = 0;
    // The base drawing: the bounding box in red while the shape is selected.
    virtual void Draw(GeometryCanvas& canvas) const;
    // The base values, each followed by one blank: line colour, fill colour, width, style, tag.
    virtual void Write(std::ostream& out) const;
    virtual void Read(std::istream& in);

    COLORREF m_crLine = 0;
    COLORREF m_crFill = 0;
    std::int16_t m_nLineWidth = 0;
    std::int16_t m_nLineStyle = 0;
    std::int32_t m_nSpare = -1; // not streamed
    std::int32_t m_nTag = -1;
    std::uint8_t m_bAux = 0;    // no-save flag: a curve writes nothing
    std::uint8_t m_nKind = 0;
    std::uint8_t m_bSelected = 0;
};

std::ostream& operator<<(std::ostream& out, const CGeometry& g);
std::istream& operator>>(std::istream& in, CGeometry& g);

class CCurve : public CGeometry {
public:
    CCurve();
    double GetMeasure() const override { return 0.0; }
    void Hook1(int) override {}
    void Hook2(int) override {}
    void GetBounds(double& x1, double& y1, double& x2, double& y2) const override;
    // The points truncated to device pixels, as a polygon when filled, else a polyline.
    void Draw(GeometryCanvas& canvas) const override;
    // Base values, the number of points and a line feed, then "x y" per line; nothing at all when the
    // no-save flag is set.
    void Write(std::ostream& out) const override;
    void Read(std::istream& in) override;

    std::vector<std::pair<double, double>> m_arrVertices;
    std::uint8_t m_bFilled = 0;
};

} // namespace postprocess

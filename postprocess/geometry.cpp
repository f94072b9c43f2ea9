/*
 * Draws shapes on a canvas and stores them as plain text. CGeometry handles the shared style
 * fields and the red frame of a selected shape; CCurve adds its vertices and puts them after the
 * base fields. Writing and reading must keep the same field order, since the text carries no field
 * names.
 */
#include "postprocess/geometry.h"

#include <algorithm>

namespace postprocess {

void CGeometry::Draw(GeometryCanvas& canvas) const
{
    if (!m_bSelected)
        return;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetBounds(x1, y1, x2, y2);
    canvas.Rectangle(int(x1), int(y1), int(x2), int(y2), {Rgb(255, 0, 0), 1, kPenSolid});
}

void CGeometry::Write(std::ostream& out) const { out << *this; }
void CGeometry::Read(std::istream& in) { in >> *this; }

std::ostream& operator<<(std::ostream& out, const CGeometry& g)
{
    // Colours go out as signed 32-bit numbers, so one with the top bit set is written as negative;
    // the cast in operator>> turns it back.
    out << std::int32_t(g.m_crLine) << ' ' << std::int32_t(g.m_crFill) << ' ' << g.m_nLineWidth << ' '
        << g.m_nLineStyle << ' ' << long(g.m_nTag) << ' ';
    return out;
}

std::istream& operator>>(std::istream& in, CGeometry& g)
{
    std::int32_t line = 0, fill = 0;
    long tag = 0;
    in >> line >> fill >> g.m_nLineWidth >> g.m_nLineStyle >> tag;
    g.m_crLine = COLORREF(line);
    g.m_crFill = COLORREF(fill);
    g.m_nTag = std::int32_t(tag);
    return in;
}

CCurve::CCurve()
{
    m_crLine = 1;
    m_crFill = 1;
    m_nLineWidth = 1;
    m_nLineStyle = 1;
    m_nKind = 2;
}

void CCurve::GetBounds(double& x1, double& y1, double& x2, double& y2) const
{
    // front() on an empty vector is undefined, so a curve without vertices gets a zero-size box at
    // the origin.
    if (m_arrVertices.empty()) {
        x1 = y1 = x2 = y2 = 0.0;
        return;
    }
    x1 = x2 = m_arrVertices.front().first;
    y1 = y2 = m_arrVertices.front().second;
    for (const auto& [x, y] : m_arrVertices) {
        x1 = std::min(x1, x);
        x2 = std::max(x2, x);
        y1 = std::min(y1, y);
        y2 = std::max(y2, y);
    }
}

void CCurve::Draw(GeometryCanvas& canvas) const
{
    std::vector<std::pair<int, int>> points;
    points.reserve(m_arrVertices.size());
    for (const auto& [x, y] : m_arrVertices)
        points.emplace_back(int(x), int(y));
    canvas.Polyline(points, {m_crLine, m_nLineWidth, m_nLineStyle}, m_bFilled != 0, m_crFill);
}

void CCurve::Write(std::ostream& out) const
{
    // A curve with m_bAux set leaves no trace in the stream, not even its base fields.
    if (m_bAux)
        return;
    CGeometry::Write(out);
    out << m_arrVertices.size() << '\n';
    for (const auto& [x, y] : m_arrVertices)
        out << x << ' ' << y << '\n';
}

void CCurve::Read(std::istream& in)
{
    CGeometry::Read(in);
    std::size_t count = 0;
    if (!(in >> count))
        return;
    for (std::size_t k = 0; k < count; ++k) {
        double x = 0, y = 0;
        if (!(in >> x >> y))
            return; // a short stream keeps what it had
        // Vertices go after those already held, as nothing here clears the list.
        m_arrVertices.emplace_back(x, y);
    }
}

} // namespace postprocess

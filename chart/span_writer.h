#pragma once
// SpanWriter: direct writes into the pixels of an RGB32 image, for what the chart draws by the
// thousand (survey point marks, track segments, thin lines, labels): QPainter's per-call set-up
// costs more than the pixels. Every write is checked against the image's bounds. Take it before a
// QPainter begins on a shared image (taking it detaches the image).
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "chart/chart_geometry.h"

namespace chart {

void AppendPixelCircle(std::vector<QPoint>& dots, QPoint centre, int radius);

class SpanWriter {
public:
    explicit SpanWriter(QImage& image)
        : m_bits(reinterpret_cast<std::uint32_t*>(image.bits())), m_stride(image.bytesPerLine() / 4),
          m_w(image.width()), m_h(image.height())
    {
    }
    void Set(int x, int y, std::uint32_t c)
    {
        if (unsigned(x) < unsigned(m_w) && unsigned(y) < unsigned(m_h))
            m_bits[std::size_t(y) * m_stride + x] = c;
    }
    // Bresenham between the rounded ends of the part inside the image.
    void Line(QPointF a, QPointF b, std::uint32_t c)
    {
        PixelPair s{a.x(), a.y(), b.x(), b.y()};
        if (!std::isfinite(s.x1 + s.y1 + s.x2 + s.y2) || !ClipSegmentF(s, 0, 0, m_w - 1, m_h - 1))
            return;
        // The clipped ends are within the image: non-negative, so adding a half rounds.
        LineWithin(QPoint(int(s.x1 + 0.5), int(s.y1 + 0.5)), QPoint(int(s.x2 + 0.5), int(s.y2 + 0.5)), c);
    }
    // Bresenham between two pixels of the image: every step lies between them, so none is checked.
    void LineWithin(QPoint a, QPoint b, std::uint32_t c) { LineWithin(m_bits, m_stride, a, b, c); }
    static void LineWithin(std::uint32_t* bits, std::ptrdiff_t stride, QPoint a, QPoint b, std::uint32_t c)
    {
        int x0 = a.x(), y0 = a.y();
        const int x1 = b.x(), y1 = b.y();
        // Neighbouring pixels (a track's usual step at a wide zoom) are the two ends alone.
        if (unsigned(x1 - x0 + 1) <= 2u && unsigned(y1 - y0 + 1) <= 2u) {
            bits[std::ptrdiff_t(y0) * stride + x0] = c;
            bits[std::ptrdiff_t(y1) * stride + x1] = c;
            return;
        }
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        for (int err = dx + dy;;) {
            bits[std::ptrdiff_t(y0) * stride + x0] = c;
            if (x0 == x1 && y0 == y1)
                return;
            const int e2 = 2 * err;
            if (e2 >= dy)
                err += dy, x0 += sx;
            if (e2 <= dx)
                err += dx, y0 += sy;
        }
    }
    // The plus about the pixel at, which has a pixel of room on every side.
    static void PlusAt(std::uint32_t* at, std::ptrdiff_t stride, std::uint32_t c)
    {
        at[-stride] = at[-1] = at[0] = at[1] = at[stride] = c;
    }
    void Plus(QPoint p, std::uint32_t c)
    {
        if (p.x() >= 1 && p.y() >= 1 && p.x() + 1 < m_w && p.y() + 1 < m_h) {
            PlusAt(m_bits + std::ptrdiff_t(p.y()) * m_stride + p.x(), m_stride, c);
            return;
        }
        Set(p.x(), p.y(), c);
        Set(p.x() - 1, p.y(), c);
        Set(p.x() + 1, p.y(), c);
        Set(p.x(), p.y() - 1, c);
        Set(p.x(), p.y() + 1, c);
    }
    // 16 pixels at distance 3: rows and columns, and the diagonal pairs at 2.
    void Ring(QPoint p, std::uint32_t c)
    {
        if (RingFits(p)) {
            RingWithin(m_bits, m_stride, p, c);
            return;
        }
        for (int i = -1; i <= 1; ++i) {
            Set(p.x() + i, p.y() - 3, c);
            Set(p.x() + i, p.y() + 3, c);
            Set(p.x() - 3, p.y() + i, c);
            Set(p.x() + 3, p.y() + i, c);
        }
        for (int sx : {-2, 2})
            for (int sy : {-2, 2})
                Set(p.x() + sx, p.y() + sy, c);
    }
    bool RingFits(QPoint p) const { return p.x() >= 3 && p.y() >= 3 && p.x() + 3 < m_w && p.y() + 3 < m_h; }
    // Row by row from pointers to the rows (the address arithmetic of a pixel at a time was more
    // than half of a ring's instructions); the three pixels of the top and bottom rows in two
    // stores each.
    static void RingWithin(std::uint32_t* bits, std::ptrdiff_t stride, QPoint p, std::uint32_t c)
    {
        RingAt(bits + std::ptrdiff_t(p.y()) * stride + p.x(), stride, c, std::uint64_t(c) << 32 | c);
    }
    // The same about the pixel at, with pair two pixels of c (for a caller that keeps both).
    static void RingAt(std::uint32_t* at, std::ptrdiff_t stride, std::uint32_t c, std::uint64_t pair)
    {
        // The rows a stride apart, from a stride the compiler may not treat as known: a loop that
        // writes rings would otherwise keep seven row offsets for the whole loop, more values than
        // a walk's loop has registers for, and read them back from the stack on every point.
        asm volatile("" : "+r"(stride));
        auto three = [&](std::uint32_t* row) {
            std::memcpy(row - 1, &pair, sizeof pair);
            row[1] = c;
        };
        std::uint32_t* row = at - 3 * stride;
        three(row);
        row += stride;
        row[-2] = row[2] = c;
        row += stride;
        row[-3] = row[3] = c;
        row += stride;
        row[-3] = row[3] = c;
        row += stride;
        row[-3] = row[3] = c;
        row += stride;
        row[-2] = row[2] = c;
        row += stride;
        three(row);
    }
    std::uint32_t* Bits() const { return m_bits; }
    std::ptrdiff_t Stride() const { return m_stride; }
    void Circle(QPoint p, int radius, std::uint32_t c)
    {
        m_dots.clear();
        AppendPixelCircle(m_dots, p, radius);
        for (QPoint d : m_dots)
            Set(d.x(), d.y(), c);
    }

private:
    std::uint32_t* m_bits;
    std::ptrdiff_t m_stride;
    int m_w, m_h;
    std::vector<QPoint> m_dots;
};

} // namespace chart

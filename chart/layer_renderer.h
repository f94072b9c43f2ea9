#pragma once
// CLayerRenderer: draws the first drawing layer into an image that covers a world rectangle at one
// scale, unrotated: the passes of a full render (lines, polylines, texts, reference points, arcs,
// then the survey points) and the single-entity draws that add to a finished image.
//
// The survey points go straight into the image's pixels (a span writer), not through QPainter: a
// point that lands on a pixel already holding the same mark is not drawn again, and a track segment
// whose ends share a pixel is skipped, so a day's track of a million fixes costs a few milliseconds
// at any zoom. The other kinds are drawn with QPainter (entity_drawing.h).
//
// One instance belongs to one thread (the renderer's background thread, or a benchmark); it keeps
// its work buffers between renders and writes nothing into the layer.
#include <QImage>
#include <QSize>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "chart/chart_geometry.h"
#include "chart/point_batch.h"
#include "chart/render_settings.h"
#include "chart/survey_entities.h"

namespace chart {

// World rectangle covered by an image and its scale (metres per pixel).
struct ImageExtent {
    double scale = 1.0;
    WorldRect world;
};

// World to image pixels: x = ceil((y - min y) w / span y), y = ceil((max x - x) h / span x).
class BitmapMapping {
public:
    BitmapMapping(const ImageExtent& extent, QSize size);
    QPointF ToBitmapF(double x, double y) const
    {
        return {std::ceil((y - m_minY) * m_kx), std::ceil((m_maxX - x) * m_ky)};
    }
    // Before the ceiling: for tests of many points that round for themselves.
    QPointF ToBitmapRaw(double x, double y) const { return {(y - m_minY) * m_kx, (m_maxX - x) * m_ky}; }
    // The same mapping for a batch of points (point_batch.h), with the pixel rounding and the
    // image's bounds.
    PixelMapping Pixels() const { return {m_minY, m_maxX, m_kx, m_ky, m_w - 1.0, m_h - 1.0, m_w}; }
    // Saturated at +-kPixelLimit.
    QPoint ToBitmap(double x, double y) const;
    bool Inside(QPoint p) const { return p.x() >= 0 && p.y() >= 0 && p.x() < m_w && p.y() < m_h; }

private:
    double m_minY, m_maxX, m_kx, m_ky;
    int m_w, m_h;
};

// How the points pass walks a run of survey points. Batched drops, before drawing, each point that
// would change nothing (on the pixel of the point before it, same colour and kind); each-point
// draws them one by one: the plain form, which the batched walk matches pixel for pixel. By
// density batches a run with about a point a pixel or more along its length (a wide zoom), where
// the drops pay for the batching, and takes a sparser run point by point.
enum class PointWalk { kByDensity, kBatched, kEachPoint };

class CLayerRenderer {
public:
    using KeepGoing = std::function<bool()>;

    explicit CLayerRenderer(PointWalk walk = PointWalk::kByDensity) : m_walk(walk) {}

    // Fills the image with the background and draws every pass; keepGoing is asked before each
    // entity (and each batch of points) and a false answer abandons the render (result false).
    bool RenderAll(QImage& image, const ImageExtent& extent, const CLayer& layer, const RenderSettings& settings,
                   bool drawPoints, const KeepGoing& keepGoing);
    // The lines and polylines again, over what the image holds.
    void DrawLinesAndPLines(QImage& image, const ImageExtent& extent, const CLayer& layer,
                            const RenderSettings& settings);

    // Single entities into a finished image.
    void AddTrackPoint(QImage& image, const ImageExtent& extent, const RenderSettings& settings,
                       const SurveyPoint& point, const SurveyPoint& previous);
    bool AddNode(QImage& image, const ImageExtent& extent, double x, double y, ColorRef colour);
    void AddLine(QImage& image, const ImageExtent& extent, const RenderSettings& settings, const SurveyLine& line);
    void AddText(QImage& image, const ImageExtent& extent, const SurveyText& text);
    void AddRefPoint(QImage& image, const ImageExtent& extent, const RefPoint& point);
    void AddArc(QImage& image, const ImageExtent& extent, const SurveyArc& arc);

private:
    struct PointsPass;
    bool drawPoints(QImage& image, const ImageExtent& extent, const CLayer& layer, const RenderSettings& settings,
                    const KeepGoing& keepGoing);

    PointWalk m_walk;
    std::vector<std::uint8_t> m_stamps; // per pixel: which mark it holds
    std::vector<std::uint8_t> m_cells;  // thinning cells in use
};

} // namespace chart

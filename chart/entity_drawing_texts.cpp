#include "chart/entity_drawing.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "chart/entity_drawing_detail.h"
#include "chart/span_writer.h"

namespace chart {

using namespace drawing_detail;

namespace {

constexpr int kMinTextHeight = 1;
constexpr int kMaxTextHeight = 24;
constexpr int kWrittenTextHeight = 10; // smaller texts stand as their outline
constexpr double kTextFactor = 0.113;   // text scale times view scale
constexpr double kSmallestScale = 1e-9; // metres per pixel; below it texts keep their own size

} // namespace

double TextScaleAt(double viewScale)
{
    return viewScale > kSmallestScale ? kTextFactor / viewScale : 1.0;
}

int TextFontHeight(double size, double textScale)
{
    const double h = std::trunc((size + 3) * textScale);
    if (!(h >= kMinTextHeight))
        return kMinTextHeight;
    return int(std::min<double>(h, kMaxTextHeight));
}

double TextRotation(double rotation)
{
    return rotation > 360.0 ? std::fmod(rotation, 360.0) : rotation;
}

namespace {

// The fonts of the texts and the widths of their strings, kept per thread: a chart has thousands
// of texts in a few fonts, and measuring a string lays it out.
class TextMeasures {
public:
    struct Face {
        QFont font;
        int height = 0, descent = 0;
    };

    const Face& FaceOf(const std::string& family, int pixelSize, bool bold)
    {
        std::string key = family;
        key.append({'\0', char(pixelSize), char(bold)});
        if (m_faces.size() > kMaxFaces)
            m_faces.clear(), m_widths.clear();
        auto it = m_faces.find(key);
        if (it == m_faces.end()) {
            Face face{QFont(text16(family))};
            face.font.setPixelSize(pixelSize);
            if (bold)
                face.font.setBold(true);
            const QFontMetrics metrics(face.font);
            face.height = metrics.height(), face.descent = metrics.descent();
            it = m_faces.emplace(std::move(key), std::move(face)).first;
        }
        return it->second;
    }

    int Width(const Face& face, const std::string& text)
    {
        if (m_widths.size() > kMaxWidths)
            m_widths.clear();
        const auto key = std::make_pair(&face, text);
        auto it = m_widths.find(key);
        if (it == m_widths.end())
            it = m_widths.emplace(key, QFontMetrics(face.font).horizontalAdvance(text16(text))).first;
        return it->second;
    }

private:
    static constexpr std::size_t kMaxFaces = 256, kMaxWidths = 1 << 16;
    struct KeyHash {
        std::size_t operator()(const std::pair<const Face*, std::string>& k) const
        {
            return std::hash<std::string>()(k.second) ^ std::hash<const void*>()(k.first);
        }
    };
    // Node-based: faces keep their addresses while others are added.
    std::unordered_map<std::string, Face> m_faces;
    std::unordered_map<std::pair<const Face*, std::string>, int, KeyHash> m_widths;
};

} // namespace

void DrawTextEntity(QPainter& painter, const SurveyText& text, QPoint anchor, double textScale)
{
    {
        Painting w(painter);
        fillSquare(w, anchor.x() - 1, anchor.y() - 1, 3, kGreen);
    }
    thread_local TextMeasures measures;
    const TextMeasures::Face& face =
        measures.FaceOf(text.font, TextFontHeight(text.size, textScale), text.style != 0);
    const int w = measures.Width(face, text.text);
    const int h = face.height;
    const double rotation = TextRotation(text.rotation);
    const bool written = h >= kWrittenTextHeight;
    const QPoint origin(anchor.x(), anchor.y() - 2);
    // A text too small to write stands as a dot or its outline: unrotated, straight into the pixels.
    if (QImage* image = written || rotation != 0.0 ? nullptr : directTarget(painter)) {
        SpanWriter out(*image);
        const std::uint32_t c = opaquePixel(text.colour);
        if (w <= 2 || h <= 2) {
            out.Set(origin.x(), origin.y(), c);
            return;
        }
        // The outline of QPainter's rectangle with a one-pixel pen: its right and bottom edges
        // one pixel outside the rectangle.
        const int left = origin.x() - w / 2, right = left + w / 2 * 2, top = origin.y() - h, bottom = origin.y();
        for (int x = left; x <= right; ++x)
            out.Set(x, top, c), out.Set(x, bottom, c);
        for (int y = top + 1; y < bottom; ++y)
            out.Set(left, y, c), out.Set(right, y, c);
        return;
    }
    painter.save();
    painter.translate(origin);
    painter.rotate(-rotation); // counter-clockwise on the screen
    painter.setFont(face.font);
    painter.setPen(ColourOf(text.colour));
    if (written) {
        painter.drawText(QPointF(-w / 2, -face.descent), text16(text.text));
    } else if (w <= 2 || h <= 2) {
        painter.drawPoint(0, 0);
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(-w / 2, -h, w / 2 * 2, h));
    }
    painter.restore();
}

} // namespace chart

/*
 * Builds a QFont from a face, a weight held within 100 to 900 and a size in pixels or points.
 */
#include "platform/ui/gdi_font.h"

#include <QStringList>

namespace {

QFont withFallbacks(const QString& face, int weight)
{
    QFont font(face);
    font.setFamilies({face, QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Droid Sans Fallback"), QStringLiteral("Sans")});
    font.setWeight(QFont::Weight(qBound(100, weight, 900)));
    return font;
}

} // namespace

QFont GdiFont(const QString& face, int pixelHeight, int weight)
{
    QFont font = withFallbacks(face, weight);
    // Qt refuses a pixel size of 0 or less, so 0 and -12 both become 1.
    font.setPixelSize(qMax(1, pixelHeight));
    return font;
}

QFont GdiPointFont(const QString& face, int points, int weight)
{
    QFont font = withFallbacks(face, weight);
    font.setPointSize(qMax(1, points));
    return font;
}

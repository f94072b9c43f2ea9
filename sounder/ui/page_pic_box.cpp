#include "sounder/ui/page_pic_box.h"

#include <QPainter>

#include "platform/text.h"
#include "sounder/echo_device_ctrl.h"
#include "sounder/es_pulse.h"
#include "sounder/pulse_color_control.h"
#include "sounder/pulse_file_index.h"
#include "sounder/sounder_params.h"
#include "sounder/string_table.h"
#include "sounder/unit_ctrl.h"
#include "sounder/ui/color_pic_box.h"
#include "sounder/ui/fathomix_view.h"

namespace sounder {
namespace {

platform::HWND g_blankingTarget;
bool g_showDigitised = true;

const QColor kGridDot(10, 103, 197);
const QColor kGridPixel(192, 192, 192);
const QColor kDraftPixel(0, 192, 0);
const QColor kDraftLine(0, 255, 0);
const QColor kDigitised(255, 0, 0);

QFont fontOf(const LabelFont& f)
{
    QFont font;
    font.setPixelSize(std::max(1, f.height));
    font.setWeight(QFont::Weight(std::clamp(f.weight / 10 * 10, 100, 900)));
    return font;
}

// Text along the column, its glyphs filling [left, left + h): on the screen it starts at the bottom
// and runs up; on paper it is turned the other way, starting at the top and running down, so a
// printed roll reads from its top edge.
void drawAlongColumn(QPainter& p, int left, int height, bool paper, const QString& text)
{
    const QFontMetrics metrics(p.font());
    p.save();
    if (paper) {
        p.translate(left + metrics.height(), 0);
        p.rotate(90);
    } else {
        p.translate(left, height);
        p.rotate(-90);
    }
    p.drawText(QPointF(0, metrics.ascent()), text);
    p.restore();
}

// A label beside its line at row y: below it, or above it when it would pass the bottom.
void drawLabel(QPainter& p, int x, int y, int dir, int height, bool print, const QString& text)
{
    const QFontMetrics metrics(p.font());
    const int cx = metrics.horizontalAdvance(text);
    const int cy = metrics.height();
    const int left = LabelLeftOf(x, cx, print);
    const int top = LabelAboveLine(y, cy, height) ? y - cy : y;
    const QRect box = QRect(QPoint(left, std::min(top * dir, (top + cy) * dir)), QSize(cx, cy));
    p.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

} // namespace

void PainterCanvas::DrawPulse(int x, const PulseColumn& column, int dir, bool print, bool digitised)
{
    QPainter& p = m_painter;
    const int scale = print ? PrintScale() : 1;
    // Lines end one unit short of their end point, as the column's width is counted: a grid
    // segment of a 3-unit column covers x and x + 1, the draft mark x to x + 2.
    // Rows never overlap, so all pixels first and then all dotted lines is the same picture as row
    // by row, with two pen changes instead of two a row (a printed page has ~60000 of them).
    std::array<QPoint, kMaxGridRows> points;
    std::array<QLine, kMaxGridRows> lines;
    int rows = 0;
    for (int i = 0; i < column.grid.count; ++i) {
        // A row above the top (a top depth between two steps) would land in the header.
        if (column.grid.rows[std::size_t(i)].y < 0)
            continue;
        const int y = column.grid.rows[std::size_t(i)].y * dir;
        points[std::size_t(rows)] = QPoint(x, y);
        lines[std::size_t(rows++)] = QLine(x, y, x + std::max(0, scale - 2), y);
    }
    p.setPen(kGridPixel);
    p.drawPoints(points.data(), rows);
    p.setPen(QPen(kGridDot, 0, Qt::DotLine));
    p.drawLines(lines.data(), rows);
    const CPulseColorControl* colors = ColorControl();
    for (int i = 0; i < column.segmentCount; ++i) {
        const TraceSegment& s = column.segments[std::size_t(i)];
        const PenSpec pen = colors ? colors->PenOfLevel(s.level, print) : PenSpec{};
        QPen qpen(QColorOf(pen.color), pen.width, Qt::SolidLine, Qt::FlatCap);
        p.setPen(qpen);
        p.drawLine(QPointF(x, s.from), QPointF(x, s.to));
    }
    // Paper is not clipped to the range: marks beyond it would land in the header or footer.
    if (column.draftInside) {
        const int draft = column.draftRow * dir;
        p.setPen(kDraftPixel);
        p.drawPoint(x, draft);
        p.setPen(QPen(kDraftLine, 0));
        p.drawLine(x, draft, x + scale - 1, draft);
    }
    if (digitised && column.digitisedInside) {
        p.setPen(kDigitised);
        p.drawPoint(x, column.digitisedRow * dir);
    }
}

void CPagePicBox::SetBlankingTarget(platform::HWND frame) { g_blankingTarget = frame; }
void CPagePicBox::SetShowDigitised(bool show) { g_showDigitised = show; }

void CPagePicBox::DrawRecord(const CESPulse* record, ColumnCanvas& canvas, const LabelFont& font, int x, int dir,
                             int height, bool print)
{
    if (!record || height <= 0)
        return;
    DepthParaState& range = DepthPara();
    switch (record->kind()) {
    case CESPulse::kMark: DrawMark(*record, canvas, font, x, dir, height, print); return;
    case CESPulse::kRuler:
        if (!g_bReplaying || range.RestoreSettings)
            range.ApplyRulerRecord(*record);
        DrawRange(canvas, font, x, dir, height, print);
        return;
    case CESPulse::kRange: DrawRange(canvas, font, x, dir, height, print); return;
    case CESPulse::kSettings: DrawSettings(*record, canvas, font, x, dir, height, print); return;
    default: break;
    }
    // File information and any other kind with a high byte is no pulse: its bytes are no echoes.
    if (!record->isPulse())
        return;
    ComputePulseColumn(*record, range, height, dir, m_column);
    canvas.DrawPulse(x, m_column, dir, print, g_showDigitised);
}

void CPagePicBox::DrawMark(const CESPulse& record, ColumnCanvas& canvas, const LabelFont& font, int x, int dir,
                           int height, bool print)
{
    const bool showText = !(g_bReplaying && DepthPara().HideMarksInReplay);
    const QString text = QString::fromStdString(platform::gbkToUtf8(MarkText(record))).trimmed();
    canvas.PaintWith([&](QPainter& p) {
        p.setPen(QPen(Qt::black, 0));
        p.drawLine(x, 0, x, height * dir);
        if (!showText)
            return;
        p.setFont(fontOf(font));
        const int h = QFontMetrics(p.font()).height();
        drawAlongColumn(p, TextLeftOf(x, h, print), height, print, text);
    });
}

void CPagePicBox::DrawRange(ColumnCanvas& canvas, const LabelFont& font, int x, int dir, int height, bool print)
{
    const DepthParaState& range = DepthPara();
    GridRows rows;
    ComputeGridRows(range, height, rows);
    const int draftRow = ColumnScale(range, height).RowOfDepth(range.Draft);
    canvas.PaintWith([&](QPainter& p) {
        p.setPen(QPen(Qt::black, 0, Qt::DashDotLine));
        p.drawLine(x, 0, x, height * dir);
        p.setPen(Qt::black);
        p.setFont(fontOf(font));
        p.setBackgroundMode(Qt::TransparentMode);
        for (int i = 0; i < rows.count; ++i) {
            const GridRow& row = rows.rows[std::size_t(i)];
            if (row.y < 0)
                continue;
            std::string label;
            CLengthCtrl::GetLogicString(label, "%.0lf", CLengthCtrl::GetMetricValue(row.value, kUnitLength),
                                        kUnitLength, 1);
            drawLabel(p, x, row.y, dir, height, print, QString::fromStdString(label));
        }
        if (draftRow <= height)
            drawLabel(p, x, draftRow, dir, height, print, QString::fromStdString(LoadString(ids::DraftLabel)));
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(Qt::white);
        drawLabel(p, x, height, dir, height, print, QString::fromStdString(FormatSeconds(range.LastRulerTime)));
        p.setBackgroundMode(Qt::TransparentMode);
    });
}

void CPagePicBox::DrawSettings(const CESPulse& record, ColumnCanvas& canvas, const LabelFont& font, int x, int dir,
                               int height, bool print)
{
    // A damaged record (the opened file reported it) is left out: nothing of it is drawn or sent.
    const std::optional<SounderParams> usable = ReadUsableParamsRecord(record);
    if (!usable)
        return;
    const SounderParams& params = *usable;
    std::string lines[4];
    CEchoDeviceCtrl::DescribeParamRecord(params, lines[0], lines[1], lines[2], lines[3]);
    if (!print && g_blankingTarget) {
        // Sent, not posted: the value lives only for the call.
        float blanking = CEchoDeviceCtrl::BlankingDepthOf(params);
        platform::sendMessage(g_blankingTarget, WM_BLANKING_DEPTH, 0, platform::LPARAM(&blanking));
    }
    canvas.PaintWith([&](QPainter& p) {
        p.setFont(fontOf(font));
        const int h = QFontMetrics(p.font()).height();
        const int left = TextLeftOf(x, 6 * h + 1, print);
        p.setPen(QPen(Qt::black, 0, Qt::DashDotLine));
        p.drawLine(left, 0, left, height * dir);
        p.setPen(Qt::black);
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(Qt::white);
        for (int i = 0; i < 4; ++i)
            drawAlongColumn(p, left + 1 + i * h, height, print, QString::fromStdString(lines[i]));
        p.setBackgroundMode(Qt::TransparentMode);
    });
}

} // namespace sounder

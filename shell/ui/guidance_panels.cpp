/*
 * Turns guidance records into painted pages: onMessage stores a record and calls update(), and the
 * later paintEvent hands Render to PaintBuffered. The table page lists its texts as cells and
 * draws them over a grid. Render and the two cell builders work out the column widths separately
 * with the same formulas, so a change in one must be made in the other. The scale page chooses its
 * scale in paintEvent before drawing, so a direct call to Render uses the scale left by the last
 * paint.
 */
#include "shell/ui/guidance_panels.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

#include "platform/message_ids.h"
#include "shell/guidance_display.h"
#include "platform/ui/gdi_font.h"
#include "shell/ui/paint_helpers.h"

namespace {

const QColor kGrid(132, 130, 132);
const QColor kCaption(255, 255, 0);
const QColor kValue(0, 255, 0);
const QString kSong = QStringLiteral("宋体");
const QString kFangSong = QStringLiteral("仿宋");
const QString kHei = QStringLiteral("黑体");
constexpr int kCenter = Qt::AlignCenter | Qt::TextSingleLine;


// A cell's text never runs past its cell: a text wider than its cell at the stated size is drawn at
// the largest size that fits, so a narrow page shows it whole rather than its middle.
constexpr int kCellMargin = 2; // pixels kept free at each side of a text
// Also ends the shrinking loop when a cell is so narrow that its room is zero or negative and no
// text could fit.
constexpr int kSmallestFittedPixels = 6;

// Sizes are tried downwards one pixel at a time. A cell 60 wide leaves room for 56, so the first
// size at which the text measures 56 or less is taken; a text that fits at once keeps the stated
// font unchanged.
QFont fittedFont(const QFont& stated, const QString& text, int width)
{
    const int room = width - 2 * kCellMargin;
    QFont font = stated;
    // QFontInfo gives the pixel size really used; a QFont set in points reports -1 as its own
    // pixelSize().
    int pixels = QFontInfo(stated).pixelSize();
    while (pixels > kSmallestFittedPixels && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(--pixels);
    return font;
}

// An empty text adds no cell, so the length of the list varies and a cell can't be found by a
// fixed index.
void addCell(std::vector<GuidanceCell>& cells, const QRect& rect, std::string_view text, const QFont& stated, bool value)
{
    if (text.empty())
        return;
    const QString shown = Utf8Text(text);
    cells.push_back({rect, shown, fittedFont(stated, shown, rect.width()), value});
}

// Grid of a table with a first column of width c and pairs of width a whose labels are e wide.
void drawTableGrid(QPainter& p, const QSize& size, int c, int a, int e, int pairs)
{
    const int w = size.width(), h = size.height(), R = h / 3;
    p.setPen(QPen(kGrid, 1));
    p.drawRect(0, 0, w - 1, h - 1);
    p.drawLine(0, R, w, R);
    // Starts at c, not at 0: the two lower rows of the first column form one tall cell, which
    // holds the name.
    p.drawLine(c, 2 * R, w, 2 * R);
    // Adjacent lines make thick rules: three pixels after the first column, two between pairs, one
    // between a label and its value.
    for (int dx : {0, 1, 2})
        p.drawLine(c + dx, 0, c + dx, h);
    for (int k = 1; k < pairs; ++k)
        for (int dx : {0, 1})
            p.drawLine(c + k * a + dx, 0, c + k * a + dx, h);
    for (int k = 0; k < pairs; ++k)
        p.drawLine(c + k * a + e, 0, c + k * a + e, h);
}

// The right edge is exclusive. QRect built from two points includes both, hence the -1: row 1 with
// R = 30, left 100 and right 150 covers x 100 to 149 and y 30 to 59. Row 0 starts at 2, below the
// frame.
QRect rowRect(int row, int R, int left, int right)
{
    const int top = row == 0 ? 2 : row * R;
    return QRect(QPoint(left, top), QPoint(right - 1, (row + 1) * R - 1));
}

} // namespace

CGuidancePage::CGuidancePage(QWidget* parent) : QWidget(parent)
{
    // Qt no longer erases the background, so a Render must cover the whole page itself; both start
    // with a black fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

void CGuidancePage::paintEvent(QPaintEvent*)
{
    PaintBuffered(*this, [this](QPainter& p) { Render(p, size()); });
}

void CGuidancePage::keyPressEvent(QKeyEvent* event)
{
    // Key_Return is the main key and Key_Enter the keypad one. Accepting the event stops it from
    // going on to the parent; other keys go to QWidget, which lets them pass.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- CToolBarLayoutDlg ----

CToolBarLayoutDlg::CToolBarLayoutDlg(QWidget* parent) : CGuidancePage(parent) {}

// The last message taken decides which table is shown; the other table's record stays stored.
// Returns 1 when the record was taken, 0 for another message or a zero address, and then nothing
// is repainted.
platform::LRESULT CToolBarLayoutDlg::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM)
{
    if (msg == platform::msg::WM_LAYOUT_INFO && wParam) {
        m_LayoutInfo = *reinterpret_cast<const shell::StakeoutInfo*>(wParam);
        m_nShowMode = StakeoutTable;
    } else if (msg == platform::msg::WM_NAV_INFO && wParam) {
        m_nShowMode = LineTable;
        m_NavInfo = *reinterpret_cast<const shell::LineLockInfo*>(wParam);
    } else {
        return 0;
    }
    update();
    return 1;
}


void CToolBarLayoutDlg::Render(QPainter& painter, const QSize& size) const
{
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
    if (m_nShowMode == StakeoutTable) {
        // For w = 1000: a = 150, b = 283, f = 113, so the three pairs end at 999. Fractions are
        // cut off, never rounded up, which keeps the columns inside the page.
        const int w = size.width(), a = int(w * 0.15), b = int(w * 0.85 / 3), f = int(b * 0.4);
        drawTableGrid(painter, size, a, b, f, 3);
    } else {
        // For w = 1000: c = 120, a = 212, e = 84. The four pairs end at 968, and the strip to
        // their right stays empty.
        const int w = size.width(), c = int(w * 0.12), a = int(w * 0.85 * 0.25), e = int(a * 0.4);
        drawTableGrid(painter, size, c, a, e, 4);
    }
    for (const GuidanceCell& cell : Cells(size)) {
        painter.setFont(cell.font);
        painter.setPen(cell.value ? kValue : kCaption);
        painter.drawText(cell.rect, kCenter, cell.text);
    }
}

// Needs no painter, so the layout can be had for any size without drawing.
std::vector<GuidanceCell> CToolBarLayoutDlg::Cells(const QSize& size) const
{
    std::vector<GuidanceCell> cells;
    if (m_nShowMode == StakeoutTable)
        stakeoutCells(size, cells);
    else
        lineCells(size, cells);
    return cells;
}

void CToolBarLayoutDlg::lineCells(const QSize& size, std::vector<GuidanceCell>& cells) const
{
    const int w = size.width(), h = size.height(), R = h / 3;
    const int c = int(w * 0.12), a = int(w * 0.85 * 0.25), e = int(a * 0.4);
    const auto& captions = shell::LineNavigationCaptions();
    const QFont small = GdiPointFont(kSong, 14), large = GdiPointFont(kSong, 24);
    addCell(cells, rowRect(0, R, 0, c), captions[0][0], small, false);
    // Column 0 of the captions belongs to the first column of the table, so pair n takes caption n
    // + 1.
    for (int row = 0; row < 3; ++row)
        for (int pair = 0; pair < 4; ++pair)
            addCell(cells, rowRect(row, R, c + pair * a, c + pair * a + e), captions[size_t(row)][size_t(pair + 1)],
                    small, false);
    // Without a locked line only the captions are shown, so values of an earlier line don't stay
    // on the page.
    if (!m_NavInfo.locked)
        return;
    // Pairs 2 and 3 stay blank, captions apart, while the second receiver has no valid data.
    const int pairs = m_NavInfo.gps2.valid ? 4 : 2;
    for (int row = 0; row < 3; ++row)
        for (int pair = 0; pair < pairs; ++pair)
            addCell(cells, rowRect(row, R, c + pair * a + e, c + (pair + 1) * a),
                    shell::LineNavigationValue(m_NavInfo, row, pair), small, true);
    // The name spans rows 1 and 2; addCell reduces the large font if the name is too wide.
    addCell(cells, QRect(QPoint(0, R), QPoint(c - 1, h - 1)), m_NavInfo.name, large, true);
}

void CToolBarLayoutDlg::stakeoutCells(const QSize& size, std::vector<GuidanceCell>& cells) const
{
    const int w = size.width(), h = size.height(), R = h / 3;
    const int a = int(w * 0.15), b = int(w * 0.85 / 3), f = int(b * 0.4);
    // Chosen before the active test, so the captions follow the target's coordinate kind even when
    // no values are shown.
    const auto captions = shell::StakeoutTableCaptions(m_LayoutInfo.target.latLon != 0);
    const QFont small = GdiPointFont(kSong, 14), large = GdiPointFont(kSong, 24);
    addCell(cells, rowRect(0, R, 0, a), captions[0][0], small, false);
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 3; ++k)
            addCell(cells, rowRect(row, R, a + k * b, a + k * b + f), captions[size_t(row)][size_t(k + 1)], small, false);
    if (!m_LayoutInfo.active)
        return;
    // Row 0 comes from the target alone, as one set of three; rows 1 and 2 are asked for cell by
    // cell from the whole record.
    const auto position = shell::StakeoutTargetValues(m_LayoutInfo.target);
    for (int k = 0; k < 3; ++k) {
        addCell(cells, rowRect(0, R, a + k * b + f, a + (k + 1) * b), position[size_t(k)], small, true);
        for (int row = 1; row < 3; ++row)
            addCell(cells, rowRect(row, R, a + k * b + f, a + (k + 1) * b), shell::StakeoutValue(m_LayoutInfo, row, k),
                    small, true);
    }
    addCell(cells, QRect(QPoint(0, R), QPoint(a - 1, h - 1)), m_LayoutInfo.target.point.name, large, true);
}

// ---- CToolBarNavDlg ----

CToolBarNavDlg::CToolBarNavDlg(std::function<bool()> secondReceiverUsed, QWidget* parent)
    : CGuidancePage(parent), m_secondReceiverUsed(std::move(secondReceiverUsed))
{
}

// Records arriving before the next paint replace one another, and only the last is drawn.
platform::LRESULT CToolBarNavDlg::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM)
{
    if (msg != platform::msg::WM_NAV_INFO || !wParam)
        return 0;
    m_NavInfo = *reinterpret_cast<const shell::LineLockInfo*>(wParam);
    update();
    return 1;
}

// The scale is settled here because Render is const. The previous scale is passed back in, so the
// choice can depend on it. An empty callback counts as one receiver; calling it would throw.
void CToolBarNavDlg::paintEvent(QPaintEvent* event)
{
    const bool two = m_secondReceiverUsed && m_secondReceiverUsed();
    m_dScale = shell::ChooseNavScale(shell::NavOffsetMagnitude(m_NavInfo, two), m_dScale);
    CGuidancePage::paintEvent(event);
}

// With w = 1000 a single scale runs from 115 to 884, clear of the 100 pixel boxes at both sides,
// and index is ignored. Two scales run from 15 to 485 and from 515 to 984.
void CToolBarNavDlg::ScaleEnds(const QSize& size, bool twoReceivers, int index, int& x0, int& x1, int& y)
{
    const int w = size.width(), h = size.height();
    y = (h - 1) - h / 2;
    if (!twoReceivers) {
        x0 = 115;
        x1 = (w - 1) - 115;
        return;
    }
    const int half = w / 2;
    x0 = index == 0 ? 15 : half + 15;
    x1 = index == 0 ? half - 15 : (w - 1) - 15;
}

void CToolBarNavDlg::Render(QPainter& p, const QSize& size) const
{
    const int w = size.width(), h = size.height(), bottom = h - 1;
    p.fillRect(QRect(QPoint(0, 0), size), Qt::black);
    const bool two = m_secondReceiverUsed && m_secondReceiverUsed();
    int x0 = 0, x1 = 0, y = 0;
    if (!two) {
        p.setPen(QColor(0, 0, 255));
        for (int left : {0, w - 100}) {
            // An outline covers one pixel more than the stated width, so 99 fills the 100 pixel
            // box exactly.
            p.drawRect(left, 0, 99, h - 1);
            p.drawRect(left + 2, 2, 95, h - 5);
        }
        p.setFont(GdiFont(kFangSong, 20, 800));
        p.setPen(QColor(0, 255, 0));
        p.drawText(QRect(0, 12, 100, 24), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("航速"));
        p.drawText(QRect(w - 100, 12, 100, 24), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("偏航"));
        ScaleEnds(size, false, 0, x0, x1, y);
        DrawScale(p, x0, x1, y, bottom);
        // The boxes, their captions and the scale remain; only the values and the marker need a
        // locked line.
        if (!m_NavInfo.locked)
            return;
        p.setFont(GdiFont(kFangSong, 16, 800));
        p.setPen(QColor(255, 255, 0));
        p.drawText(QRect(QPoint(2, y), QPoint(98, bottom)), kCenter, Utf8Text(m_NavInfo.speedText));
        p.drawText(QRect(QPoint(w - 98, y), QPoint(w - 2, bottom)), kCenter, Utf8Text(m_NavInfo.gps1.angleText));
        DrawMarker(p, m_NavInfo.gps1.offset, x0, x1, y);
        return;
    }
    for (int index : {0, 1}) {
        ScaleEnds(size, true, index, x0, x1, y);
        DrawScale(p, x0, x1, y, bottom);
        p.setFont(GdiFont(kHei, 15, 800));
        p.setPen(QColor(198, 195, 0));
        const int centre = (x0 + x1) / 2;
        p.drawText(QRect(QPoint(centre - 35, bottom - 15), QPoint(centre + 35, bottom)),
                   Qt::AlignHCenter | Qt::AlignBottom, index == 0 ? QStringLiteral("GPS1") : QStringLiteral("GPS2"));
        if (m_NavInfo.locked)
            DrawMarker(p, index == 0 ? m_NavInfo.gps1.offset : m_NavInfo.gps2.offset, x0, x1, y);
    }
}

void CToolBarNavDlg::DrawScale(QPainter& p, int x0, int x1, int y, int bottom) const
{
    const QColor colour(198, 195, 198);
    const int L = x1 - x0;
    p.setPen(colour);
    p.drawLine(x0, y, x1, y);
    p.drawLine(x0, y - 6, x0, y + 6);
    p.drawLine(x1, y - 6, x1, y + 6);
    for (int v = 1; v <= 99; ++v) {
        // Multiplied before dividing to keep the ticks even: with L = 769 the middle tick lies at
        // 384, while 769 / 100 taken first would put it at 350.
        const int x = x0 + v * L / 100;
        p.drawLine(x, y, x, y + (v % 5 == 0 ? 6 : 3));
    }
    p.setFont(GdiFont(kHei, 10, 300));
    // Labels stand a tenth of the scale apart, so each gets about that width.
    const int box = L / 10;
    auto label = [&](int x, double value) {
        p.drawText(QRect(QPoint(x - box / 2, y + 10), QPoint(x + box / 2, bottom)), Qt::AlignHCenter | Qt::AlignTop,
                   QString::asprintf("%.0f", std::fabs(value)));
    };
    // Above 100 the two end labels move 8 pixels inwards.
    const int shift = m_dScale > 100 ? 8 : 0;
    label(x0 + shift, m_dScale);
    label(x1 - shift, m_dScale);
    // Zero lies in the middle and both sides count upwards without a sign: a scale of 50 reads 50,
    // 40, 30, 20, 10, 0, 10 and so on to 50.
    static constexpr double kFractions[9] = {0.8, 0.6, 0.4, 0.2, 0, 0.2, 0.4, 0.6, 0.8};
    for (int k = 1; k <= 9; ++k)
        label(x0 + 10 * k * L / 100, kFractions[k - 1] * m_dScale);
}

QString CToolBarNavDlg::MarkerText(int index) const
{
    return QString::fromStdString(shell::NavMarkerText(index == 0 ? m_NavInfo.gps1.offset : m_NavInfo.gps2.offset));
}

// Position and graduation both come from m_dScale, so the scale must not change between DrawScale
// and this call.
void CToolBarNavDlg::DrawMarker(QPainter& p, double d, int x0, int x1, int y) const
{
    const int x = shell::NavMarkerX(d, x0, x1, m_dScale);
    const QColor fill(255, 250, 250);
    p.setPen(fill);
    p.setBrush(fill);
    // The tip touches the scale line at (x, y); the body ends 12 pixels above it, leaving the text
    // box, which ends at y - 15, clear.
    const QPoint marker[5] = {{x, y}, {x - 5, y - 5}, {x - 5, y - 12}, {x + 5, y - 12}, {x + 5, y - 5}};
    p.drawPolygon(marker, 5);
    p.setBrush(Qt::NoBrush);
    p.setFont(GdiFont(kFangSong, 24, 700));
    p.setPen(QColor(255, 0, 0));
    p.drawText(QRect(QPoint(x - 50, y - 38), QPoint(x + 50, y - 15)), kCenter, QString::fromStdString(shell::NavMarkerText(d)));
}

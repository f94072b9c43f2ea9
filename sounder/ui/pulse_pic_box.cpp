/*
 * Turns sounder records into columns of a ring-shaped image and paints that image unrolled onto
 * the widget. A live record enters through OnNewPulse, which scrolls first and then draws at the
 * right edge; RedrawFrom and a resize replay stored records through DrawStoreUpTo instead. Both
 * paths end in DrawAt, whose RingCanvas turns picture columns into ring columns by way of
 * m_origin. m_lastStored and m_storedFile remember which stored record is the newest column, and
 * so decide whether a resize can draw from the file again or has to stretch pixels.
 */
#include "sounder/ui/pulse_pic_box.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "sounder/aux_devices.h"
#include "sounder/fathomix_doc.h"
#include "sounder/ini_file.h"
#include "sounder/pulse_color_control.h"
#include "sounder/string_table.h"
#include "sounder/test_options.h"
#include "sounder/unit_ctrl.h"
#include "sounder/ui/color_pic_box.h"
#include "sounder/ui/fathomix_view.h"

namespace sounder {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kGridRgb = qRgb(10, 103, 197);
constexpr QRgb kDraftRgb = qRgb(0, 255, 0);
constexpr QRgb kDigitisedRgb = qRgb(255, 0, 0);
const QColor kTextBackground(0xC0, 0xC0, 0xC0);

QRgb rgbOf(ColorRef c) { return qRgb(int(RedOf(c)), int(GreenOf(c)), int(BlueOf(c))); }

// The number is turned into text in the chosen length unit first, so the loaded string must be a
// format that takes one string argument, not a number.
QString depthText(int id, double metres)
{
    std::string value;
    CLengthCtrl::GetLogicString(value, "%.2lf", metres, kUnitLength, 0);
    return QString::fromStdString(format(LoadString(id).c_str(), value.c_str()));
}

} // namespace

// The strip's ring as a column canvas: picture columns are turned into ring columns, pulse columns
// are pixel writes, and text is painted once for each half of the ring it may fall in.
class CPulsePicBox::RingCanvas : public ColumnCanvas {
public:
    explicit RingCanvas(CPulsePicBox& box) : m_box(box) {}

    // Later layers overwrite earlier ones: grid, then echo segments, then the draft row, then the
    // digitised bottom. Rows are multiplied by dir before drawing, and rows that fall outside the
    // image are dropped by put.
    void DrawPulse(int x, const PulseColumn& column, int dir, bool, bool digitised) override
    {
        QImage& image = m_box.m_image;
        const int height = image.height();
        // A speed of 0 still gives lines one pixel wide, in step with Scroll, which moves at least
        // one column.
        const int speed = std::max(1, g_nRecordSpeed);
        uchar* bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        // The range check has to come before RingColumn, which wraps only past the right end: a
        // negative column could become an address before the row.
        auto put = [&](int px, int y, QRgb rgb) {
            if (px < 0 || px >= image.width() || y < 0 || y >= height)
                return;
            reinterpret_cast<QRgb*>(bits + stride * y)[m_box.RingColumn(px)] = rgb;
        };
        // Width grows to the left of x. At speed 3 and x = 99 this fills columns 99, 98 and 97,
        // just those that Scroll has cleared.
        auto across = [&](int width, int y, QRgb rgb) {
            for (int c = 0; c < width; ++c)
                put(x - c, y, rgb);
        };
        for (int i = 0; i < column.grid.count; ++i)
            across(speed, column.grid.rows[std::size_t(i)].y * dir, kGridRgb);
        const CPulseColorControl* colors = ColorControl();
        for (int i = 0; i < column.segmentCount; ++i) {
            const TraceSegment& s = column.segments[std::size_t(i)];
            const PenSpec pen = colors ? colors->PenOfLevel(s.level, false) : PenSpec{};
            const QRgb rgb = rgbOf(pen.color);
            const int from = std::max(0, std::min(s.from, s.to));
            const int to = std::min(height, std::max(s.from, s.to));
            // The end point of a line is not drawn; a line drawn upwards leaves out its top.
            const int begin = s.to < s.from ? from + 1 : from;
            // From 10 to 4 gives rows 5 to 10, while from 4 to 10 gives rows 4 to 9. A segment
            // that starts and ends on the same row draws nothing.
            const int end = s.to < s.from ? to + 1 : to;
            for (int y = begin; y < std::min(end, height); ++y)
                across(pen.width, y, rgb);
        }
        across(speed, column.draftRow * dir, kDraftRgb);
        if (digitised)
            put(x, column.digitisedRow * dir, kDigitisedRgb);
    }

    // The callback draws in picture coordinates and may run twice, so it must draw the same thing
    // each time. With width 100 and origin 30, the first pass puts picture columns 0 to 69 at ring
    // columns 30 to 99; the second shifts by -70 and puts 70 to 99 at 0 to 29.
    void PaintWith(const std::function<void(QPainter&)>& paint) override
    {
        QImage& image = m_box.m_image;
        const int width = image.width();
        const int origin = m_box.m_origin;
        QPainter p(&image);
        p.setClipRect(origin, 0, width - origin, image.height());
        p.translate(origin, 0);
        paint(p);
        if (origin > 0) {
            // The clip rectangle is read in the painter's current coordinates, so the first shift
            // must be undone before the second clip is set.
            p.resetTransform();
            p.setClipRect(0, 0, origin, image.height());
            p.translate(origin - width, 0);
            paint(p);
        }
    }

private:
    CPulsePicBox& m_box;
};

CPulsePicBox::CPulsePicBox(QWidget* parent) : CPagePicBox(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    ResizeImages(QSize(std::max(1, width()), std::max(1, height())));
}

// Starts again with a white strip, so no columns of a former document remain. The pointer is kept
// but not owned.
void CPulsePicBox::AttachStore(CFathomixDoc* doc)
{
    m_doc = doc;
    ResizeImages(size());
}

// Both m_origin and x must lie in 0 to width - 1, which makes one subtraction enough. With width
// 100 and origin 30, column 69 maps to 99 and column 70 to 0.
int CPulsePicBox::RingColumn(int x) const
{
    const int width = m_image.width();
    const int ring = m_origin + x;
    return ring >= width ? ring - width : ring;
}

void CPulsePicBox::ResizeImages(QSize size)
{
    // At least one pixel each way keeps the image from being null and the modulo in Scroll from
    // dividing by zero.
    m_image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    ClearImages();
}

void CPulsePicBox::ClearImages()
{
    m_image.fill(kWhite);
    m_origin = 0;
    // Forgetting the stored record keeps a later resize from bringing back columns that were
    // cleared.
    m_lastStored = -1;
    update();
}

void CPulsePicBox::Scroll(int step)
{
    const int width = m_image.width();
    // A step wider than the strip clears all of it, and a step of 0 or less still moves by one
    // column.
    step = std::clamp(step, 1, width);
    // The oldest columns become the newest ones and are then whitened. With width 100, origin 98
    // and step 3 the origin becomes 1, and picture columns 97 to 99 are ring columns 98, 99 and 0.
    m_origin = (m_origin + step) % width;
    const qsizetype stride = m_image.bytesPerLine();
    uchar* bits = m_image.bits();
    for (int y = 0; y < m_image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + stride * y);
        for (int x = width - step; x < width; ++x)
            line[RingColumn(x)] = kWhite;
    }
}

void CPulsePicBox::DrawAt(const CESPulse* record, int x)
{
    RingCanvas canvas(*this);
    DrawRecord(record, canvas, DepthPara().Font, x, +1, m_image.height(), false);
}

void CPulsePicBox::OnNewPulse(const CESPulse* record)
{
    FreqCounter().Count();
    if (Options().CalculateDepth && record) {
        float top = 0.0f, peak = 0.0f;
        // When no echo is found the last depths stay, so the text keeps showing the latest
        // success.
        if (FindBottomEcho(*record, DepthPara().Draft, &top, &peak)) {
            m_firstEcho = top;
            m_strongEcho = peak;
            m_found = true;
        }
    }
    Scroll(g_nRecordSpeed);
    DrawAt(record, m_image.width() - 1);
    ++m_columns;
    // Set for each record, also to -1: a newest column that is not in the store makes the next
    // resize stretch the picture. A number of 0 or more implies that m_doc is set, so the path can
    // be read without another check.
    m_lastStored = StoreNumberOf(record);
    if (m_lastStored >= 0)
        m_storedFile = m_doc->Store().Path();
}

std::int64_t CPulsePicBox::StoreNumberOf(const CESPulse* record) const
{
    if (!m_doc || !record || !m_doc->Store().IsOpen())
        return -1;
    CLargeFileMapping<CESPulse>& store = m_doc->Store();
    // The store's cursor stands at the record being recorded or replayed.
    const std::int64_t current = store.GetCurrentIndex();
    // Compares addresses, not contents, so a copy of a stored record counts as not stored.
    return current >= 0 && store.GetRecord(current) == record ? current : -1;
}

int CPulsePicBox::RedrawFrom(int position)
{
    ClearImages();
    if (!m_doc)
        return 1;
    CLargeFileMapping<CESPulse>& store = m_doc->Store();
    const std::int64_t count = store.GetCount();
    if (count == 0)
        return 1;
    // The index may name a record beyond the end of the store; the picture then ends at the last
    // record there is.
    const std::int64_t last = std::min<std::int64_t>(m_doc->Index().GetRecordNumber(position), count - 1);
    DrawStoreUpTo(last, position);
    // Fetching a record moves the store's cursor to it, so GetNext continues from the newest
    // column and replay goes on with the record after it.
    store.GetRecord(last);
    m_doc->SetCurrentRecord(store.GetNext());
    update();
    return 1;
}

void CPulsePicBox::DrawStoreUpTo(std::int64_t last, int position)
{
    CLargeFileMapping<CESPulse>& store = m_doc->Store();
    const CPulseFileIndex& index = m_doc->Index();
    const int width = m_image.width();
    const int speed = std::max(1, g_nRecordSpeed);
    // With width 600, speed 2 and last 1000, first is 700 and falls on column -1, just outside the
    // strip; record 701 is drawn at column 1 and also fills column 0.
    const std::int64_t first = std::max<std::int64_t>(0, last - width / speed);
    auto columnOf = [&](std::int64_t r) { return int(width - 1 - (last - r) * speed); };
    // The settings and range in force at the first record, so the columns after it are drawn as
    // they were recorded.
    const CESPulse* firstRecord = store.GetRecord(first);
    const std::uint32_t firstKind = firstRecord ? firstRecord->kind() : 0;
    const std::pair<std::uint32_t, std::int64_t> inForce[] = {
        {CESPulse::kSettings, index.FindSettingsBefore(first, position)},
        {CESPulse::kRuler, index.FindRulerLineBefore(first, position)}};
    for (auto [kind, number] : inForce) {
        // A first record of this kind brings its own values, so the earlier one is not needed.
        if (firstKind == kind)
            continue;
        // The search may have found nothing, so the record's kind is checked before use. Drawing
        // it is what puts its values into force; it goes one column left of the first record.
        if (const CESPulse* r = store.GetRecord(number); r && r->kind() == kind)
            DrawAt(r, columnOf(first) - 1);
    }
    for (std::int64_t r = first; r <= last; ++r)
        DrawAt(store.GetRecord(r), columnOf(r));
    m_lastStored = last;
    m_storedFile = store.Path();
}

// Returns false before anything is changed, so the caller can still read the old picture.
bool CPulsePicBox::RedrawStored(QSize size)
{
    // The columns must come from the file open now (another may have been opened since).
    if (m_lastStored < 0 || !m_doc || !m_doc->Store().IsOpen() || m_doc->Store().Path() != m_storedFile ||
        m_lastStored >= m_doc->Store().GetCount())
        return false;
    // A repaint only: the ruler lines the drawing meets must not become the live ones, and the
    // replay goes on from where its cursor stands.
    CLargeFileMapping<CESPulse>& store = m_doc->Store();
    const DepthParaState range = DepthPara();
    const std::int64_t cursor = store.GetCurrentIndex();
    // Copied because ResizeImages clears m_lastStored.
    const std::int64_t last = m_lastStored;
    ResizeImages(size);
    DrawStoreUpTo(last, m_doc->Index().FindElementAtOrBefore(last));
    if (cursor >= 0)
        store.GetRecord(cursor);
    DepthPara() = range;
    return true;
}

QImage CPulsePicBox::Picture() const
{
    QImage picture(m_image.size(), QImage::Format_RGB32);
    QPainter p(&picture);
    const int width = m_image.width();
    p.drawImage(0, 0, m_image, m_origin, 0, width - m_origin, m_image.height());
    if (m_origin > 0)
        p.drawImage(width - m_origin, 0, m_image, 0, 0, m_origin, m_image.height());
    return picture;
}

void CPulsePicBox::resizeEvent(QResizeEvent*)
{
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (size == m_image.size())
        return;
    // Columns of the pulse file are drawn again at the new size, so their texts keep their shape.
    if (RedrawStored(size))
        return;
    // Live columns kept nowhere else: stretched to the new height, right-aligned (a narrower strip
    // loses its left).
    const QImage kept = Picture().scaled(m_image.width(), size.height());
    // The old picture must be copied out before this call, which whitens the ring. It also sets
    // the origin to 0, so the painter below can use picture columns directly. Going from 400 to
    // 300 wide draws at -100 and drops the oldest 100 columns; going to 500 leaves 100 white
    // columns at the left.
    ResizeImages(size);
    QPainter p(&m_image);
    p.drawImage(size.width() - kept.width(), 0, kept);
}

void CPulsePicBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int width = m_image.width();
    p.drawImage(0, 0, m_image, m_origin, 0, width - m_origin, m_image.height());
    if (m_origin > 0)
        p.drawImage(width - m_origin, 0, m_image, 0, 0, m_origin, m_image.height());

    if (!m_doc)
        return;
    QFont font(QString::fromStdString(m_doc->m_font.name));
    // The stored height may be negative, so its absolute value is used, and at least one pixel.
    font.setPixelSize(std::max(1, std::abs(m_doc->m_font.height)));
    // Rounded down to a whole hundred and kept in range: 450 becomes 400, and 0 becomes 100.
    font.setWeight(QFont::Weight(std::clamp(m_doc->m_font.weight / 100 * 100, 100, 900)));
    p.setFont(font);
    p.setBackground(kTextBackground);
    p.setBackgroundMode(Qt::TransparentMode);
    // drawText takes a baseline, so adding the ascent makes 90 and 140 the tops of the two texts.
    const int baseline = QFontMetrics(font).ascent();
    // While this option is on, the maximum and minimum stay hidden even if no echo has been found
    // yet.
    if (Options().CalculateDepth) {
        if (m_found) {
            std::string first, strong;
            CLengthCtrl::GetLogicString(first, "%.2lf", m_firstEcho, kUnitLength, 0);
            CLengthCtrl::GetLogicString(strong, "%.2lf", m_strongEcho, kUnitLength, 0);
            p.drawText(10, 90 + baseline, QStringLiteral("First:") + QString::fromStdString(first));
            p.drawText(10, 140 + baseline, QStringLiteral("Strong:") + QString::fromStdString(strong));
        }
    } else if (m_doc->m_showMaxMin) {
        p.setPen(QColorOf(ColorRef(m_doc->m_font.color)));
        p.drawText(10, 90 + baseline, depthText(ids::MaxDepthFormat, m_doc->DepthMax()));
        p.drawText(10, 140 + baseline, depthText(ids::MinDepthFormat, m_doc->DepthMin()));
    }
}

} // namespace sounder

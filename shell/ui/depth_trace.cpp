/*
 * Draws depth against time on a black ground, from either one live depth or the main channel of a
 * multi-channel store. The fix feed supplies m_Fix, from which sample ages are counted, and
 * messages from the frame choose the mode. Render drops the history if a clear was requested and
 * then takes one of two drawing paths. The single-channel path also collects data: it offers the
 * live depth to m_history, so that history grows only when the panel is drawn. Marks copy the time
 * of the newest sample and are matched to it again at each paint.
 */
#include "shell/ui/depth_trace.h"

#include <QDate>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

#include "devices/multichn_data_manager.h"
#include "platform/message_ids.h"
#include "project/multichn_config.h"
#include "shell/data_view_config.h"
#include "platform/ui/gdi_font.h"
#include "shell/ui/my_list.h"
#include "shell/ui/paint_helpers.h"
#include "shell/ui/panel_host.h"
#include "platform/c_number.h"

namespace {

// The key code an input method reports for a key it processes (the D key while a Chinese input
// method is on).
constexpr int kImeProcessKey = 229;

// Copies the time fields unchanged, so that a mark can later be found again by plain equality with
// its sample.
shell::TraceMark markOf(const shell::DepthSample& s)
{
    return {s.hour, s.minute, s.seconds};
}

} // namespace

CToolBarFathomix_DOCK::CToolBarFathomix_DOCK(CPanelHost& host, const devices::MultiChnDataManager* channels,
                                             QWidget* parent)
    : QWidget(parent), m_host(host), m_pMultiChnData(channels)
{
    // Render fills the whole area itself, so Qt need not erase the background first, which would
    // flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    m_host.SetDepthTraceWnd(hwnd());
    // The feed may be null, and then no fix time arrives this way. The callback uses this, so the
    // subscription is kept as a member; being declared last, it is destroyed before the other
    // members.
    if (devices::FixFeed* fixes = m_host.DepthTraceFixes())
        m_fixSubscription = fixes->subscribe([this](const OutGpsData& fix, bool) { TakeFixTime(fix.tmTime); });
}

CToolBarFathomix_DOCK::~CToolBarFathomix_DOCK()
{
    // No sender may reach the panel once it is gone.
    m_host.SetDepthTraceWnd({});
}

platform::LRESULT CToolBarFathomix_DOCK::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    namespace m = platform::msg;
    switch (msg) {
    // wParam holds a pointer to the configuration, read here and not kept; zero leaves the channel
    // as it was. A non-zero lParam selects the multi-channel trace. The result is 1 for a message
    // handled here and 0 for others.
    case m::WM_DEPTH_DATA:
        if (wParam)
            m_nChannel = reinterpret_cast<const project::MultiChnConfig*>(wParam)->MainChannel;
        m_bMultiChannel = lParam != 0;
        return 1;
    case m::WM_DOCK_REDRAW:
        update();
        return 1;
    default: return 0;
    }
}

// Only stores the time and asks for a repaint; the sample for it is taken when the single-channel
// trace is next drawn.
void CToolBarFathomix_DOCK::TakeFixTime(const GpsTimeOfDay& time)
{
    m_Fix = time;
    update();
}

void CToolBarFathomix_DOCK::ForgetLiveData()
{
    m_Fix = {};
    // With the history empty, AddMark refuses until a new sample has come in, although
    // m_bTraceDrawn stays set.
    m_history.Clear();
    update();
}

bool CToolBarFathomix_DOCK::AddMark()
{
    if (!m_bTraceDrawn || m_history.Empty())
        return false;
    const shell::TraceMark mark = markOf(m_history.Samples().back());
    // Comparing with the last mark is enough, because a new mark is made from the newest sample. A
    // held key therefore adds one mark per sample.
    if (!m_arrMark.empty() && m_arrMark.back() == mark)
        return false;
    m_arrMark.push_back(mark);
    return true;
}

void CToolBarFathomix_DOCK::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_D || event->nativeVirtualKey() == kImeProcessKey)
        AddMark();
    QWidget::keyPressEvent(event);
}

void CToolBarFathomix_DOCK::mousePressEvent(QMouseEvent* event)
{
    // A right click takes the keyboard focus, so that the mark key reaches the trace.
    if (event->button() == Qt::RightButton)
        setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void CToolBarFathomix_DOCK::paintEvent(QPaintEvent*)
{
    PaintBuffered(*this, [this](QPainter& p) { Render(p, size()); });
}

void CToolBarFathomix_DOCK::Render(QPainter& p, const QSize& size)
{
    // A cleared section starts again from the depth of now.
    if (m_host.TakeClearSection())
        m_history.Clear();
    const QRect c(QPoint(0, 0), size);
    p.fillRect(c, Qt::black);
    if (m_bMultiChannel)
        DrawMultiChannel(p, c);
    else
        DrawSingleChannel(p, c);
}

void CToolBarFathomix_DOCK::DrawMultiChannel(QPainter& p, const QRect& c)
{
    // The scale follows the deepest depth the store has recorded; the curve is the main channel's.
    m_dDepthScale = shell::MultiChannelTraceScale(m_pMultiChnData ? m_pMultiChnData->MaxDepth() : 0.0);
    // The labels use m_dDepthScale, so the scale has to be set before this call. Without a store
    // or a positive channel number the empty grid is all that is shown.
    DrawGrid(p, c, 4, kMultiChannelSpan);
    if (!m_pMultiChnData || m_nChannel <= 0)
        return;
    std::vector<shell::CurveSegment> pieces;
    // The segments are built inside the callback and drawn after it, so the record is not used
    // once the callback has returned. Fewer than two samples give no line.
    m_pMultiChnData->ReadChannelRecord(m_nChannel, [&](const devices::MultiChnRecord& record) {
        if (record.enabled && record.samples.size() >= 2)
            pieces = shell::RecentSegments(record.samples, m_Fix, kMultiChannelSpan);
    });
    // P is the height of one grid row and m_dDepthScale the depth it stands for. In an area 600
    // wide and 400 high, S is 10 pixels a second and P is 100, so an age of 15 s lies at x = 600 -
    // 150 = 450, and a depth of 12 at scale 5 lies 240 pixels down.
    const int P = c.height() / 4;
    const double S = c.width() / kMultiChannelSpan;
    auto x = [&](int age) { return c.right() + 1 - int(age * S + 0.5); };
    auto y = [&](double depth) { return c.top() + int(depth * P / m_dDepthScale + 0.5); };
    p.setPen(QPen(ColorFromColorRef(m_host.ChannelColor(m_nChannel)), 1));
    for (const shell::CurveSegment& s : pieces)
        p.drawLine(x(s.olderAge), y(s.olderDepth), x(s.newerAge), y(s.newerDepth));
}

void CToolBarFathomix_DOCK::DrawGrid(QPainter& p, const QRect& c, int rows, double span) const
{
    const int w = c.width(), h = c.height();
    // The same whole-number division as P in the callers, so that the curve and the depth lines
    // agree.
    const int spacing = h / rows;
    p.setPen(Qt::white);
    for (int k = 0; k <= rows; ++k)
        DrawDottedHorizontal(p, c.left(), c.right(), c.top() + k * spacing);
    for (int k = 0; k <= 12; ++k)
        DrawDottedVertical(p, c.left() + k * (w / 12), c.top(), c.bottom());
    p.setFont(GdiFont(QStringLiteral("宋体"), rows == 3 ? 12 : 15, 300));
    p.setPen(QColor(0, 255, 255));
    for (int k = 0; k <= 4; ++k)
        p.drawText(QPoint(c.right() + 1 - 16, c.top() + k * spacing - 12 + p.fontMetrics().ascent()),
                   QString::asprintf("%.0f", k * m_dDepthScale));
    // The time labels follow the axis: seconds before now at each division.
    const double perDivision = span / 12.0;
    for (int k = 0; k < 12; ++k)
        p.drawText(QPoint(c.right() + 1 - 20 - k * (w / 12), c.bottom() + 1 - 12 + p.fontMetrics().ascent()),
                   QString::number(int(k * perDivision)));
}

void CToolBarFathomix_DOCK::DrawSingleChannel(QPainter& p, const QRect& c)
{
    // The text is read again at each paint; the fix time passed to Offer lets the history tell a
    // new reading from a repaint.
    const std::string live = m_host.LiveValue(shell::kDepthKey);
    // A depth the sounder's text gives as no finite number is not drawn.
    if (const std::optional<double> depth = platform::parseLeadingFinite(live); depth && !live.empty())
        m_history.Offer(*depth, m_host.Draft(), m_Fix);
    // Computed after the offer, so a new deepest sample already counts, and before the grid, whose
    // labels show it.
    m_dDepthScale = shell::TraceDepthScale(m_history.MaxDepth());
    DrawGrid(p, c, 3, kTraceSpan);
    DrawTexts(p, c);

    const int P = c.height() / 3;
    const double S = c.width() / kTraceSpan;
    const auto& samples = m_history.Samples();
    auto x = [&](int age) { return c.right() + 1 - int(age * S + 0.5); };
    auto y = [&](double depth) { return c.top() + int(depth * P / m_dDepthScale + 0.5); };
    const bool draft = m_host.ShowDraft();
    int j = int(m_arrMark.size()) - 1;
    // Walks pairs from newest to oldest: four samples give n = 3, 2, 1, each joined to n - 1. With
    // no sample or only one the loop does not run.
    for (size_t n = samples.size(); n-- > 1;) {
        const int newer = shell::SampleAge(m_Fix, samples[n]), older = shell::SampleAge(m_Fix, samples[n - 1]);
        // Samples too far apart in time are not joined, which leaves a break in the curve.
        if (older - newer < shell::kDepthGapSeconds) {
            // Marks are walked newest first alongside the samples.
            while (j >= 0 && shell::SampleAgeExact(m_Fix, {0, 0, m_arrMark[size_t(j)].hour, m_arrMark[size_t(j)].minute,
                                                           m_arrMark[size_t(j)].seconds}) <
                                 shell::SampleAgeExact(m_Fix, samples[n]) - 1e-9)
                --j;
            // The 1e-9 s tolerance above keeps rounding from passing over a mark that belongs to
            // this sample. Moving j on afterwards means a mark is drawn at most once in a paint.
            if (j >= 0 && m_arrMark[size_t(j)] == markOf(samples[n])) {
                DrawMark(p, c, x(newer), samples[n]);
                --j;
            }
            // Set again for each segment, because DrawMark and the draft line change the pen.
            p.setPen(QPen(QColor(255, 0, 0), 1));
            p.drawLine(x(newer), y(samples[n].depth), x(older), y(samples[n - 1].depth));
            if (draft) {
                p.setPen(QPen(QColor(255, 255, 0), 1));
                p.drawLine(x(newer), y(samples[n].draft), x(older), y(samples[n - 1].draft));
            }
        }
        // Tested after drawing, so the segment that crosses the limit still runs to the left edge.
        if (older > kTraceSpan)
            break;
        // From here on AddMark accepts marks. It takes two samples, the older of them within the
        // time span.
        m_bTraceDrawn = true;
    }
}

void CToolBarFathomix_DOCK::DrawMark(QPainter& p, const QRect& c, int x, const shell::DepthSample& sample) const
{
    p.setPen(QPen(QColor(0, 255, 255), 1));
    p.drawLine(x, c.top(), x, c.bottom());
    // The date is the computer's at the time of painting; the hour, minute and seconds are the
    // sample's.
    const QDate today = QDate::currentDate();
    const QString text = QString::asprintf("%4d-%2d-%2d ", today.year(), today.month(), today.day()) +
                         QString::asprintf("%2d:%2d:%2d ", sample.hour, sample.minute, int(sample.seconds)) +
                         QString::asprintf("%f", sample.depth);
    // The origin moves to the mark's line, 10 pixels above the bottom, before the turn, so the
    // text starts there. Restoring keeps the turn from affecting later drawing.
    p.save();
    p.translate(x, c.bottom() + 1 - 10);
    p.rotate(-90); // the text runs upward
    p.setFont(GdiFont(QStringLiteral("Arial"), 16, 700));
    p.setPen(QColor(255, 0, 0));
    p.drawText(QPoint(0, 0), text);
    p.restore();
}

void CToolBarFathomix_DOCK::DrawTexts(QPainter& p, const QRect& c)
{
    const int W = width() > 0 ? width() : c.width(), H = height() > 0 ? height() : c.height();
    // A quarter of the height in a wide panel, a sixth of the width otherwise: 800 by 400 gives
    // 100, 300 by 600 gives 50.
    const int fontHeight = W > H ? H / 4 : W / 6;
    p.setFont(GdiFont(QStringLiteral("宋体"), fontHeight, 700));
    QColor colour = ColorFromColorRef(m_host.DepthTextColor());
    // Judged by the newest stored sample, not by the live text printed below; exactly 2.0 already
    // counts as shallow.
    if (!m_history.Empty() && m_history.Samples().back().depth <= 2.0)
        colour = QColor(255, 0, 0); // shallow water
    p.setPen(colour);
    const std::string live = m_host.LiveValue(shell::kDepthKey);
    const QString depth = QStringLiteral("水深:") + QString::fromStdString(live);
    const int x = c.right() + 1 - 7 * W / 8;
    p.drawText(QPoint(x, c.top() + fontHeight + p.fontMetrics().ascent()), depth);
    if (m_host.ShowDraft()) {
        p.setPen(QColor(200, 200, 0));
        const QString draft = live.empty() ? QStringLiteral("吃水:") : QStringLiteral("吃水:") + QString::asprintf("%.2f", m_dDraft);
        p.drawText(QPoint(x, c.top() + 5 + p.fontMetrics().ascent()), draft);
    }
    m_dDraft = m_host.Draft();
}

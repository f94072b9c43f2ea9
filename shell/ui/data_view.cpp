/*
 * Paints live survey values in one of two layouts and keeps the little state that painting needs.
 * Fixes come in through the subscription made by the constructor or through TakeFix; they replace
 * the fix time and the satellites and request a repaint. Messages change the mode, the
 * configuration or the kind of sounder. Every paint goes through Render, which asks the host for
 * the mode and the current texts, so those are fetched at paint time and not stored. The depth
 * history is filled while the single-channel curve is drawn, and both curves measure age from the
 * last fix time, not from a clock.
 */
#include "shell/ui/data_view.h"

#include <QHash>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "devices/multichn_data_manager.h"
#include "platform/angles.h"
#include "platform/message_ids.h"
#include "shell/ui/data_view_set_dlg.h"
#include "platform/ui/gdi_font.h"
#include "shell/ui/my_list.h"
#include "shell/ui/paint_helpers.h"
#include "shell/ui/panel_host.h"
#include "platform/c_number.h"

namespace {


// Halves go up for negative values as well: 2.5 gives 3 and -2.5 gives -2, where std::round would
// give -3.
int roundHalfUp(double v)
{
    return int(std::floor(v + 0.5));
}


// The depth text of the graphic mode: "%.2f" of the live text, or empty.
QString depthText(const std::string& live)
{
    // Text that is empty or all spaces gives an empty result, as does text without a finite
    // number; "  3.456" gives "3.46".
    const size_t first = live.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const std::optional<double> depth = platform::parseLeadingFinite(std::string_view(live).substr(first));
    return depth ? QString::asprintf("%.2f", *depth) : QString();
}

// A satellite mark: GPS green, GLONASS blue; used satellites larger and filled.
QImage drawSatelliteImage(int number, bool used)
{
    // Numbers 65 to 96 count as GLONASS and are labelled from 1: 70 is drawn as a blue 6.
    const bool glonass = number >= 65 && number <= 96;
    const int size = used ? 20 : 16;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = glonass ? QColor(80, 160, 255) : QColor(0, 220, 0);
    p.setPen(colour);
    p.setBrush(used ? colour : QColor(Qt::black));
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    p.setPen(used ? Qt::black : colour);
    p.setFont(GdiFont(QStringLiteral("Arial"), used ? 10 : 9, 700));
    p.drawText(image.rect(), Qt::AlignCenter, QString::number(glonass ? number - 64 : number));
    return image;
}

// The marks are drawn once per number and state: the sky plot is painted at every fix.
const QImage& satelliteImage(int number, bool used)
{
    // The key keeps both states of a number apart: 12 unused is 24, 12 used is 25. An insertion
    // may move the stored images, so use the returned reference before the next call. The cache
    // has no lock and relies on painting staying in one thread.
    static QHash<int, QImage> cache;
    const int key = number * 2 + (used ? 1 : 0);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, drawSatelliteImage(number, used));
    return *it;
}

} // namespace

CDataView::CDataView(CPanelHost& host, QWidget* parent)
    : QWidget(parent), m_host(host), m_config(shell::DefaultDataViewConfig(""))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumWidth(0);
    // The callback captures this object. m_fixSubscription is the last member declared and so the
    // first destroyed, before the time and satellite fields the callback writes. Without a feed
    // the panel gets fixes only through TakeFix.
    if (devices::FixFeed* fixes = m_host.FixListeners())
        m_fixSubscription = fixes->subscribe([this](const OutGpsData& fix, bool) { OnNewFix(fix); });
    m_host.SetDataViewWnd(hwnd());
    // Runs after the initialiser has filled m_config with defaults, so there is a configuration to
    // draw with whatever the load returns.
    LoadConfig();
}

// The configuration, the display mode and the multi-channel flag are kept.
void CDataView::ForgetLiveData()
{
    m_fixTime = {};
    m_satellites.clear();
    m_history.Clear();
    update();
}

void CDataView::OnNewFix(const OutGpsData& fix)
{
    // Refilled in place: once the list has grown, a fix costs the panel no allocation.
    m_fixTime = fix.tmTime;
    m_satellites.clear();
    // Entries numbered 0 are left out, so they count neither in SatelliteCount nor towards the sky
    // plot's limit.
    for (const SatelliteEntry& s : fix.arrSatellites)
        if (s.nNumber != 0)
            m_satellites.push_back({s.nNumber, s.nElevation, s.nAzimuth, s.bUsed != 0});
    update();
}

// Returns 1 for the two messages it knows and 0 for others. An unknown command code also returns
// 1, but without a repaint.
platform::LRESULT CDataView::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    namespace m = platform::msg;
    switch (msg) {
    case m::WM_DEPTH_DATA:
        // Only the flag is stored; the curve changes at the next paint.
        m_bMultiChannel = lParam != 0;
        return 1;
    case m::WM_DATAVIEW_COMMAND:
        switch (int(wParam)) {
        case DVC_LOAD_CONFIG: LoadConfig(); break;
        case DVC_RESET_CONFIG:
            // The defaults are written to the project folder as well; otherwise the next load
            // would bring the old settings back.
            m_config = shell::DefaultDataViewConfig(m_strDefaultFont.toStdString());
            SaveConfig();
            break;
        case DVC_TOGGLE_MODE:
            m_host.SetTableMode(!m_host.TableMode());
            // The mode is switched first, so the width is that of the new mode: 150 for the table,
            // 205 for the boxes. The signal then carries width(), the size the widget really took,
            // which its size limits may have changed.
            resize(m_host.TableMode() ? 150 : 205, height());
            emit ModeWidthChanged(width()); // the splitter that holds the panel follows
            break;
        default: return 1;
        }
        update();
        return 1;
    default: return 0;
    }
}

void CDataView::TakeFix(const GpsTimeOfDay& time, const std::vector<SkySatellite>& satellites)
{
    m_fixTime = time;
    m_satellites = satellites;
    update();
}

bool CDataView::LoadConfig()
{
    return shell::LoadDataViewConfig(m_host.ProjectFolder(), m_config);
}

// On failure the user sees a fixed message and the settings stay in effect in memory.
bool CDataView::SaveConfig()
{
    std::string error;
    if (shell::SaveDataViewConfig(m_host.ProjectFolder(), m_config, error))
        return true;
    QMessageBox::information(this, QStringLiteral("提示"), Utf8Text(shell::kWriteConfigFailed));
    return false;
}

void CDataView::paintEvent(QPaintEvent*)
{
    PaintBuffered(*this, [this](QPainter& p) { Render(p, size()); });
}

void CDataView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_host.TableMode() && !m_host.Recording())
        OpenSettings();
    QWidget::mouseDoubleClickEvent(event);
}

void CDataView::OpenSettings()
{
    const auto& keys = shell::DisplayItemKeys();
    CDataViewSetDlg dialog(std::vector<std::string>(keys.begin(), keys.end()), this);
    dialog.m_crBack = shell::ColorRef(m_config.back);
    dialog.m_crForm = shell::ColorRef(m_config.form);
    dialog.m_crTitle = shell::ColorRef(m_config.title);
    dialog.m_crContent = shell::ColorRef(m_config.content);
    dialog.m_nFontSize = m_config.fontSize;
    dialog.m_strFontName = m_config.fontName;
    dialog.m_arrItems = m_config.items;
    // The dialog worked on copies, so leaving here on cancel keeps m_config and the saved file as
    // they were.
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_config.back = int(dialog.m_crBack);
    m_config.form = int(dialog.m_crForm);
    m_config.title = int(dialog.m_crTitle);
    m_config.content = int(dialog.m_crContent);
    m_config.fontSize = dialog.m_nFontSize;
    m_config.fontName = dialog.m_strFontName;
    m_config.items = dialog.m_arrItems;
    SaveConfig();
    update();
}

void CDataView::Render(QPainter& p, const QSize& size)
{
    const QRect client(QPoint(0, 0), size);
    // The whole area must be filled: the widget is marked WA_OpaquePaintEvent, so Qt does not
    // clear the background first.
    p.fillRect(client, ColorFromColorRef(unsigned(m_config.back)));
    if (m_host.TableMode())
        DrawTable(p, client);
    else
        DrawPanels(p, client);
}

void CDataView::DrawTable(QPainter& p, const QRect& c) const
{
    // QRect::right() is the last pixel inside, so R is one past it and the lines below end at R -
    // 1.
    const int L = c.left(), R = c.right() + 1;
    QFont font = m_config.fontName.empty() ? QFont() : GdiPointFont(Utf8Text(m_config.fontName), m_config.fontSize);
    // QFont accepts only point sizes above 0.
    if (m_config.fontName.empty())
        font.setPointSize(std::max(1, m_config.fontSize));
    p.setFont(font);
    const int dpiY = p.device()->logicalDpiY(), dpiX = p.device()->logicalDpiX();
    // Size 9 at 96 dpi is 12 pixels high, which gives rows of 18.
    const int h = m_config.fontSize * dpiY / 72 + 6;
    // The divider stands at two fifths of the width unless the label column needs more, taken as
    // 4.5 character heights. At width 150 and 96 dpi, size 9 gives max(60, 54) = 60 and size 12
    // gives max(60, 72) = 72.
    const int S = std::max(L + (R - L) * 2 / 5, m_config.fontSize * dpiX / 72 * 9 / 2);
    const QPen line(ColorFromColorRef(unsigned(m_config.form)), 1);
    p.setPen(line);
    p.drawLine(R - 1, c.top(), R - 1, c.bottom());
    // y is the top line of the next row, and tt = y + 1 and tb = y + h bound its text; each branch
    // must move all three together. blockTop is where the vertical divider of the current block
    // starts.
    int y = 0, blockTop = 0, tt = 1, tb = h;
    auto separator = [&](int bottom) {
        p.setPen(line);
        p.drawLine(S, blockTop, S, bottom);
        p.drawLine(S + 1, blockTop, S + 1, bottom);
    };
    for (size_t i = 0; i < m_config.items.size(); ++i) {
        // A row that is neither title nor content takes no space.
        const shell::TableRow row = shell::ParseTableRow(m_config.items[i]);
        if (row.kind == shell::TableRow::Title) {
            p.setPen(line);
            p.drawLine(L, y, R - 1, y);
            p.drawLine(L, y + 1, R - 1, y + 1);
            // The first title gets two lines above it and later ones three. With h = 18 the first
            // title draws at 0 and 1, shifts tt and tb to 2 and 19, and leaves y and blockTop at
            // 19 for the next row. The divider is drawn down to the last of these lines, so it
            // stops above the title text.
            int last = y + 1;
            if (i > 0)
                p.drawLine(L, y + 2, R - 1, ++last);
            tt += last - y;
            tb += last - y;
            separator(last);
            p.setPen(ColorFromColorRef(unsigned(m_config.title)));
            p.drawText(QRect(QPoint(L, tt), QPoint(R - 2, tb - 1)), Qt::AlignCenter | Qt::TextSingleLine, Utf8Text(row.text));
            y = last + h;
            blockTop = y;
            tt += h;
            tb += h;
        } else if (row.kind == shell::TableRow::Content) {
            p.setPen(line);
            p.drawLine(L, y, R - 1, y);
            p.setPen(ColorFromColorRef(unsigned(m_config.content)));
            p.drawText(QRect(QPoint(L, tt), QPoint(S - 1, tb - 1)), Qt::AlignCenter | Qt::TextSingleLine, Utf8Text(row.text));
            p.drawText(QRect(QPoint(S + 6, tt), QPoint(R - 2, tb - 1)), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       Utf8Text(m_host.LiveValue(row.text)));
            y += h;
            tt += h;
            tb += h;
        }
    }
    p.setPen(line);
    p.drawLine(L, y, R - 1, y);
    // Closes the divider of the last block, which no further title ends.
    separator(y);
}

void CDataView::DrawPanels(QPainter& p, const QRect& c)
{
    const int L = c.left(), T = c.top(), R = c.right() + 1;
    const QString face = m_strDefaultFont;
    struct Box {
        int top, bottom;
        const char* title;
    } const boxes[] = {{10, 148, "位置水深"}, {160, 209, "记录文件"}, {221, 359, "卫星状况"}, {371, 539, "水深曲线"}};
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const Box& box : boxes) {
        p.setPen(QPen(QColor(0, 0, 255), 1));
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRect(QPoint(L + 4, T + box.top), QPoint(R - 5, T + box.bottom - 1)), 9, 9);
        p.setBrush(Qt::NoBrush);
        p.setFont(GdiFont(face, 14, 700));
        p.setPen(QColor(0, 255, 0));
        const QString title = QString::fromUtf8(box.title);
        // The black patch covers part of the box's top edge, so the title interrupts the frame
        // instead of being crossed by it.
        const QRect titleRect(L + 12, T + box.top - 5 - 2, p.fontMetrics().horizontalAdvance(title) + 2, 16);
        p.fillRect(titleRect, Qt::black);
        p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, title);
    }
    // Positions are relative to the panel's corner. key names the live value to show; the null key
    // marks the depth row, which shows the formatted depth instead.
    struct Row {
        int lx, y;
        const char* label;
        int vx;
        const char* key;
    } const rows[] = {
        {10, 23, "经    度:", 80, "经 度"},   {10, 41, "纬    度:", 80, "纬 度"},   {10, 59, "椭 球 高:", 80, "椭球高"},
        {10, 77, "北 坐 标:", 80, "坐标x"},   {10, 95, "东 坐 标:", 80, "坐标y"},   {10, 113, "水 面 高:", 80, "高程h"},
        {10, 131, "水    深:", 80, nullptr}, {10, 173, "记录文件:", 80, "当前测线"}, {10, 191, "当前点号:", 80, "测量点名"},
        {120, 234, "解算:", 155, "解算状态"}, {120, 252, "差分:", 155, "差分状态"}, {120, 270, "PDOP:", 155, "Pdop值"},
        {120, 288, "HDOP:", 155, "Hdop值"},  {120, 306, "VDOP:", 155, "Vdop值"},  {120, 324, "HRMS:", 155, "HRMS"},
        {120, 342, "VRMS:", 155, "VRMS"},    {10, 342, "可见:", 45, "可见卫星"},   {62, 342, "锁定:", 97, "锁定卫星"},
    };
    const QString depth = depthText(m_host.LiveValue(shell::kDepthKey));
    const QFont labelFont = GdiFont(face, 14, 300), valueFont = GdiFont(face, 14, 700);
    for (const Row& row : rows) {
        p.setFont(labelFont);
        p.setPen(Qt::white);
        p.drawText(QRect(L + row.lx, T + row.y, 200, 16), Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(row.label));
        p.setFont(valueFont);
        p.setPen(QColor(255, 255, 0));
        p.drawText(QRect(L + row.vx, T + row.y, std::max(0, R - row.vx - 8), 16), Qt::AlignLeft | Qt::AlignTop,
                   row.key ? Utf8Text(m_host.LiveValue(row.key)) : depth);
    }
    DrawSkyPlot(p, L + 4, T + 221);
    const QRect curveBox(QPoint(L + 4, T + 371), QPoint(R - 5, T + 538));
    // The depth history is fed only by DrawDepthCurve, so it takes no samples while the
    // multi-channel curves are shown.
    if (m_bMultiChannel)
        DrawChannelCurves(p, curveBox);
    else
        DrawDepthCurve(p, curveBox);
    // Drawn after the curve, so the large depth figure lies on top of it.
    p.setFont(GdiFont(QStringLiteral("Arial"), 28, 500));
    p.setPen(m_bMultiChannel ? QColor(255, 0, 0) : QColor(255, 255, 0));
    p.drawText(QRect(L + 9, T + 441, 200, 32), Qt::AlignLeft | Qt::AlignTop, depth);
}

int CDataView::ElevationInset(double elevation)
{
    using platform::kDegToRad;
    // Elevation 0 is the outer circle with inset 0, 45 gives int(15.8 + 0.5) = 16, and 90 gives
    // 54, the centre.
    return int((1.0 - std::cos(elevation * kDegToRad)) * 54 + 0.5);
}

bool CDataView::SkyOffset(int elevation, int azimuth, int& dx, int& dy)
{
    using platform::kDegToRad;
    // North is up and east is right; y grows downwards, hence the minus. Elevation 45 at azimuth
    // 90 gives dx = int(38.18) = 38 and dy = 0.
    dx = int(std::sin(azimuth * kDegToRad) * std::cos(elevation * kDegToRad) * 54);
    dy = int(-std::cos(azimuth * kDegToRad) * std::cos(elevation * kDegToRad) * 54);
    return std::sqrt(double(dx * dx + dy * dy)) <= 54;
}

void CDataView::DrawSkyPlot(QPainter& p, int x0, int y0) const
{
    const QColor grey(198, 198, 198);
    const QPen solid(grey, 1), dotted(grey, 1, Qt::DotLine);
    auto circle = [&](int inset) {
        p.drawEllipse(QRect(QPoint(x0 + 5 + inset, y0 + 10 + inset), QPoint(x0 + 112 - inset, y0 + 117 - inset)));
    };
    p.setBrush(Qt::NoBrush);
    p.setPen(solid);
    circle(0);
    // The 45-degree ring is always solid. A mask above 0 and up to 90 adds a dotted ring, for
    // instance at inset 7 for 30 degrees; at exactly 45 the solid ring is drawn over the dotted
    // one.
    const double mask = m_host.ElevationMask();
    const int inset45 = ElevationInset(45);
    if (mask > 45) {
        circle(inset45);
        if (mask <= 90) {
            p.setPen(dotted);
            circle(ElevationInset(mask));
        }
    } else if (mask > 0) {
        p.setPen(dotted);
        circle(ElevationInset(mask));
        p.setPen(solid);
        circle(inset45);
    } else {
        circle(inset45);
    }
    // The branch above may have left the dotted pen selected.
    p.setPen(solid);
    p.drawLine(x0 + 5, y0 + 64, x0 + 113, y0 + 64);
    p.drawLine(x0 + 59, y0 + 10, x0 + 59, y0 + 118);
    // With more than 56 satellites none is drawn, only the rings and the cross.
    if (int(m_satellites.size()) > kMaxSkySatellites)
        return;
    for (const SkySatellite& s : m_satellites) {
        int dx = 0, dy = 0;
        if (!SkyOffset(s.elevation, s.azimuth, dx, dy))
            continue;
        // The offsets centre each image on the plot centre at 59, 64: half of 20 gives 49, 54 and
        // half of 16 gives 51, 56.
        if (s.used)
            p.drawImage(x0 + 49 + dx, y0 + 54 + dy, satelliteImage(s.number, true));
        else
            p.drawImage(x0 + 51 + dx, y0 + 56 + dy, satelliteImage(s.number, false));
    }
}

void CDataView::DrawChannelCurves(QPainter& p, const QRect& box) const
{
    const int l = box.left(), t = box.top(), r = box.right() + 1, b = box.bottom() + 1;
    const int gx = l + 5, gy = t + 15;
    // One column stands for 15 seconds and one row for one step of the depth scale. A panel 205
    // wide gives (201 - 4 - 30) / 4 = 41.75, rounded to 42.
    const int cw = roundHalfUp((r - l - 30) / 4.0), rh = roundHalfUp((b - t - 30) / 5.0);
    const devices::MultiChnDataManager* store = m_host.ChannelStore();
    const double scale = shell::DataViewDepthScale(store ? store->MaxDepth() : 0.0);
    const int W = r - l - 30;
    p.setPen(Qt::white);
    for (int k = 0; k <= 5; ++k)
        DrawDottedHorizontal(p, gx, gx + W, gy + k * rh);
    for (int k = 0; k <= 4; ++k)
        DrawDottedVertical(p, gx + k * cw, gy, b - 15);
    p.setFont(GdiFont(QStringLiteral("宋体"), 12, 300));
    p.setPen(QColor(0, 255, 255));
    const int ascent = p.fontMetrics().ascent();
    for (int k = 0; k <= 5; ++k)
        p.drawText(QPoint(r - 41, gy - 12 + k * rh + ascent), QString::asprintf("%.0f", k * scale));
    for (int k = 0; k <= 3; ++k)
        p.drawText(QPoint(r - 45 - k * cw, b - 27 + ascent), QString::number(15 * k));
    // The grid and its labels appear even without a store.
    if (!store)
        return;
    // Age 0 falls on r - 25, the right edge of the grid, and age 60 on gx, the left edge. Depth
    // runs downwards: with rows of 28 pixels and a scale of 2, a depth of 5 lies 70 pixels below
    // gy.
    auto x = [&](int age) { return r - 25 - roundHalfUp(age * double(W) / 60.0); };
    auto y = [&](double depth) { return gy + roundHalfUp(depth * rh / scale); };
    p.save();
    p.setClipRect(QRect(QPoint(gx, gy), QPoint(gx + W, b - 15)));
    // Channels in the store's order; once a drawn channel has fallen silent for the whole axis the
    // rest are left for the next paint.
    for (int i = 0, n = store->GetRecordCount(); i < n; ++i) {
        std::vector<shell::CurveSegment> pieces;
        int channel = 0;
        bool silent = false;
        // The callback only copies out what is needed, and the drawing follows after it. channel
        // stays 0 for a disabled record or one with fewer than two samples, and the loop then
        // moves on.
        store->ReadRecordAt(i, [&](const devices::MultiChnRecord& record) {
            if (!record.enabled || record.samples.size() < 2)
                return;
            channel = record.ChnID;
            const GpsTimeOfDay& newest = record.samples.back().time;
            silent = shell::AgeSeconds(m_fixTime, newest.hour, newest.minute, newest.seconds) > 60;
            pieces = shell::RecentSegments(record.samples, m_fixTime, 60.0);
        });
        if (channel == 0)
            continue;
        p.setPen(QPen(ColorFromColorRef(m_host.ChannelColor(channel)), 1));
        for (const shell::CurveSegment& s : pieces)
            p.drawLine(x(s.olderAge), y(s.olderDepth), x(s.newerAge), y(s.newerDepth));
        if (silent)
            break;
    }
    p.restore();
}

void CDataView::DrawDepthCurve(QPainter& p, const QRect& box)
{
    const int l = box.left(), t = box.top(), r = box.right() + 1, b = box.bottom() + 1;
    const int gx = l + 5, gy = t + 15;
    const int cw = roundHalfUp((r - l - 30) / 4.0), rh = roundHalfUp((b - t - 30) / 5.0);
    const std::string live = m_host.LiveValue(shell::kDepthKey);
    // A depth the sounder's text gives as no finite number is not drawn.
    if (const std::optional<double> depth = platform::parseLeadingFinite(live);
        depth && live.find_first_not_of(' ') != std::string::npos)
        m_history.Offer(*depth, m_host.Draft(), m_fixTime);
    // The scale is worked out after the new sample is offered, so that sample counts towards the
    // maximum. An empty history uses 10 per row, which labels the axis 0 to 50.
    m_dDepthScale = m_history.Empty() ? 10.0 : shell::DataViewDepthScale(m_history.MaxDepth());
    // Four whole columns, so the curve's 60 seconds end exactly on the last vertical grid line.
    const int W = 4 * cw;
    p.setPen(Qt::white);
    for (int k = 0; k <= 5; ++k)
        DrawDottedHorizontal(p, gx, gx + W, gy + k * rh);
    for (int k = 0; k <= 4; ++k)
        DrawDottedVertical(p, gx + k * cw, gy, gy + 5 * rh);
    p.setFont(GdiFont(m_strDefaultFont, 12, 300));
    p.setPen(QColor(255, 255, 0));
    for (int k = 0; k <= 5; ++k)
        p.drawText(QPoint(gx + W + 3, gy - 6 + k * rh + 10), QString::asprintf("%.0f", k * m_dDepthScale));
    for (int k = 0; k <= 4; ++k)
        p.drawText(QPoint(gx - 3 + k * cw, gy + 5 * rh + 2 + 10), QString::number(60 - 15 * k));
    const auto& samples = m_history.Samples();
    auto x = [&](int age) { return gx + W - roundHalfUp(age * double(W) / 60.0); };
    auto y = [&](double depth) { return gy + roundHalfUp(depth * rh / m_dDepthScale); };
    p.save();
    p.setClipRect(QRect(QPoint(gx, gy), QPoint(gx + W, gy + 5 * rh)));
    const QPen depthPen(QColor(255, 0, 0), 1), draftPen(QColor(255, 255, 0), 1);
    const bool draft = m_host.ShowDraft();
    // Walks the pairs from newest to oldest: three samples give (2, 1) and (1, 0), while none or
    // one gives no pass.
    for (size_t n = samples.size(); n-- > 1;) {
        const int newer = shell::SampleAge(m_fixTime, samples[n]), older = shell::SampleAge(m_fixTime, samples[n - 1]);
        // Samples kDepthGapSeconds or more apart are not joined, so a pause shows as a break in
        // the line.
        if (older - newer < shell::kDepthGapSeconds) {
            p.setPen(depthPen);
            p.drawLine(x(newer), y(samples[n].depth), x(older), y(samples[n - 1].depth));
            if (draft) {
                p.setPen(draftPen);
                p.drawLine(x(newer), y(samples[n].draft), x(older), y(samples[n - 1].draft));
            }
        }
        // Tested after drawing, so the segment that crosses the 60-second edge still appears, cut
        // off by the clip rectangle.
        if (older > 60)
            break;
    }
    p.restore();
}

/*
 * Shows the receiver's satellites as a sky plot and a table, with the position texts below.
 * OnStart() subscribes to the host's fixes and opens the GPS1 port; each fix is then copied into
 * m_fix, turned into texts and rows, and the plot is asked to repaint. The plot is given the
 * address of m_fix while the view runs and null when it stops. m_bRunning ties this together: it
 * decides which buttons work, whether the dialog may close, and whether the destructor must reset
 * the port mode.
 */
#include "acquisition/ui/satellite_view_dlg.h"


#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace acquisition::ui {

namespace {

constexpr int R = kSatelliteViewRadius;
// The disc sits 18 pixels in from the plot's left, 10 from its top and 9 from its other edges.
constexpr int kLeft = 18, kTop = 10, kRightBottom = 9;
const QColor kLabelColour(156, 128, 128);

// The four satellite marks: used in the solution larger, numbers 38 to 62 in the second colour.
void drawSatelliteMark(QPainter& p, int x, int y, bool used, bool second)
{
    // The circle is inset by 2 on each side: size 20 draws it 16 wide, size 16 draws it 12 wide.
    // An unused satellite is grey whatever its number, so second matters only for used ones.
    const int size = used ? 20 : 16;
    const QColor fill = used ? (second ? QColor(255, 128, 0) : QColor(0, 160, 0)) : QColor(128, 128, 128);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill);
    p.drawEllipse(QRect(x + 2, y + 2, size - 4, size - 4));
}

} // namespace

CSkyPlot::CSkyPlot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("skyPlot"));
    // The size is fixed because paintEvent() takes the disc's right and bottom edges from width()
    // and height(); another size would stretch the disc away from the radius R used for the
    // satellites.
    setFixedSize(sizeHint());
}

QSize CSkyPlot::sizeHint() const
{
    return {kLeft + 2 * R + kRightBottom, kTop + 2 * R + kRightBottom};
}

// Paints from back to front: background, arrow, disc, rings, cross, satellites. Changing the order
// would let the filled disc cover what was drawn before it.
void CSkyPlot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    p.setRenderHint(QPainter::Antialiasing, false);
    // North arrow.
    p.setPen(Qt::black);
    p.setBrush(QColor(156, 128, 128));
    p.drawPolygon(QPolygon({QPoint(22, 25), QPoint(14, 55), QPoint(22, 45)}));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygon({QPoint(22, 25), QPoint(22, 45), QPoint(30, 55)}));
    p.drawText(QPoint(27, 55 + p.fontMetrics().ascent()), QStringLiteral("N"));
    // The sky disc.
    const int l = kLeft, t = kTop, r = width() - kRightBottom, b = height() - kRightBottom;
    p.setBrush(QColor(150, 200, 255));
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawEllipse(QRect(QPoint(l, t), QPoint(r, b)));
    // Without this the rings would be filled too, each covering the sky and the rings already
    // drawn.
    p.setBrush(Qt::NoBrush);
    for (const SkyRing& ring : SkyRings(m_dMask)) {
        // The ring is drawn k pixels inside the disc on all four sides, so it keeps the disc's
        // centre.
        const int k = SkyRingInset(ring.elevation, R);
        p.setPen(QPen(ring.mask ? Qt::red : Qt::black, 1, Qt::DotLine));
        p.drawEllipse(QRect(QPoint(l + k, t + k), QPoint(r - k, b - k)));
    }
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawLine(l, (t + b) / 2, r, (t + b) / 2);
    p.drawLine((l + r) / 2, t, (l + r) / 2, b);
    // Without a fix, as before the start and after a stop, the empty sky stays visible.
    if (!m_pFix)
        return;
    for (const SatelliteEntry& e : m_pFix->arrSatellites) {
        int dx = 0, dy = 0;
        // Skips numbers the plot does not show and positions SkyOffset() rejects, so dx and dy are
        // used only after it succeeded.
        if (!SkyPlotsNumber(e.nNumber) || !SkyOffset(e.nElevation, e.nAzimuth, R, dx, dy))
            continue;
        // The two offsets allow for the mark sizes so that both share one centre: across, 101 +
        // 20/2 and 103 + 16/2 are both 111; down, -10 + 10 and -8 + 8 are both 0. Change a size
        // and its offset together.
        if (e.bUsed)
            drawSatelliteMark(p, l + dx + 101, t + R + dy - 10, true, SkySecondIcons(e.nNumber));
        else
            drawSatelliteMark(p, l + dx + 103, t + R + dy - 8, false, SkySecondIcons(e.nNumber));
        p.setPen(kLabelColour);
        // drawText() takes the baseline, so the ascent is added to put the top of the text at the
        // given height. The number has at least two digits: 5 is shown as "05".
        p.drawText(QPoint(l + dx + 121, t + R + dy - 8 + p.fontMetrics().ascent()),
                   QString::asprintf("%02d", e.nNumber));
    }
}

CSateliteInformation::CSateliteInformation(IReceiverSetupHost& host, double elevationMask, QWidget* parent)
    : QDialog(parent), m_host(host)
{
    setWindowTitle(QStringLiteral("卫星信息"));
    m_plot = new CSkyPlot(this);
    m_plot->SetElevationMask(elevationMask);

    m_list = new QTableWidget(int(kSatelliteEntries), 5, this);
    m_list->setObjectName(QStringLiteral("satellites"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("卫星号"), QStringLiteral("高度角"), QStringLiteral("方位角"),
                                       QStringLiteral("信噪比"), QStringLiteral("锁定值")});
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(18);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < 5; ++c)
        m_list->setColumnWidth(c, 55);
    // Every cell gets its item now, because OnNewFix() uses item(row, c) without a null check.
    // SatelliteRows() must therefore not return more than kSatelliteEntries rows.
    for (int row = 0; row < int(kSatelliteEntries); ++row)
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            m_list->setItem(row, c, item);
        }
    m_list->setMinimumWidth(5 * 55 + 24);

    // The order must match the texts array in OnNewFix(), which fills the labels by the same
    // index.
    static const char* const kLabels[8] = {"纬  度:", "经  度:", "椭球高:", "坐标x:", "坐标y:", "高程h:", "状  态:", "时 间:"};
    auto* values = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        m_values[i] = new QLabel(this);
        m_values[i]->setMinimumWidth(110);
        // Two label and value pairs per row: i = 3 goes to row 1, its label in column 2 and its
        // value in column 3.
        values->addWidget(new QLabel(QString::fromUtf8(kLabels[i]), this), i / 2, (i % 2) * 2);
        values->addWidget(m_values[i], i / 2, (i % 2) * 2 + 1);
    }

    m_btnStart = new QPushButton(QStringLiteral("开始"), this);
    m_btnStop = new QPushButton(QStringLiteral("停止"), this);
    m_btnOk = new QPushButton(QStringLiteral("设置基站"), this);
    m_btnExit = new QPushButton(QStringLiteral("退出"), this);
    connect(m_btnStart, &QPushButton::clicked, this, &CSateliteInformation::OnStart);
    connect(m_btnStop, &QPushButton::clicked, this, &CSateliteInformation::OnStop);
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnExit, &QPushButton::clicked, this, &CSateliteInformation::reject);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_btnStart, m_btnStop, m_btnOk, m_btnExit})
        buttons->addWidget(button);

    auto* top = new QHBoxLayout;
    top->addWidget(m_plot, 0, Qt::AlignTop);
    top->addWidget(m_list, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(values);
    layout->addLayout(buttons);
    resize(640, 420);
    // The dialog opens in the stopped state, where only this button is off.
    m_btnStop->setEnabled(false);
}

// The subscription is dropped before anything else because its callback captures this and writes
// to the labels and the table.
CSateliteInformation::~CSateliteInformation()
{
    // A view destroyed while running must not leave the port in fix-dialog mode.
    m_fixSubscription.reset();
    if (m_bRunning)
        m_host.SetFixDialogMode(0);
}

void CSateliteInformation::OnStart()
{
    // Subscribed before the port is opened, so the first fix has a receiver. If the port does not
    // open, the view stays in the stopped state and can be started again.
    m_fixSubscription = m_host.SetFixDialog([this](const OutGpsData& fix, bool) { OnNewFix(fix); });
    if (!m_host.OpenGps1Port(1))
        return;
    setRunning(true);
}

void CSateliteInformation::OnStop()
{
    m_host.SetFixDialogMode(0);
    setRunning(false);
}

// The one place that changes m_bRunning, so buttons, flag and plot cannot drift apart. Start and
// stop are never enabled together.
void CSateliteInformation::setRunning(bool running)
{
    m_bRunning = running;
    m_btnStart->setEnabled(!running);
    m_btnOk->setEnabled(!running);
    m_btnExit->setEnabled(!running);
    m_btnStop->setEnabled(running);
    // The plot reads m_fix itself, so later fixes need only overwrite it. After a stop the sky is
    // emptied, while this call leaves the table and labels as they are.
    m_plot->SetFix(running ? &m_fix : nullptr);
    m_plot->update();
}

// Escape and the window's close button arrive here as well as "退出", so a running view cannot be
// closed until "停止" is pressed.
void CSateliteInformation::reject()
{
    if (!m_bRunning)
        QDialog::reject();
}

void CSateliteInformation::OnNewFix(const OutGpsData& fix)
{
    // Copied first, since the plot reads m_fix when it repaints and the reference is only used
    // during this call.
    m_fix = fix;
    m_texts = SatelliteFixTextsOf(fix);
    const std::string* texts[8] = {&m_texts.latitude, &m_texts.longitude, &m_texts.height, &m_texts.x,
                                   &m_texts.y,        &m_texts.h,         &m_texts.status, &m_texts.time};
    for (int i = 0; i < 8; ++i)
        m_values[i]->setText(QString::fromStdString(*texts[i]));
    const auto rows = SatelliteRows(fix);
    for (int row = 0; row < int(rows.size()); ++row)
        for (int c = 0; c < 5; ++c)
            m_list->item(row, c)->setText(QString::fromStdString(rows[row][c]));
    // Only schedules a repaint; the drawing follows from the event loop, so m_fix must still hold
    // the data then.
    m_plot->update();
}

} // namespace acquisition::ui

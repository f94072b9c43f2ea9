/*
 * Shows one tide zone as an outline over a grid and lets the user edit its vertices with the
 * mouse, zoom and save. ZoneArea turns Qt's events into calls on the dialog's m_editor, repaints
 * when the editor reports a change, and calls back into CEditAreaGraph for the drawing and the
 * position labels. m_editor.world holds the zone, read in the constructor and written by accept(),
 * and m_editor.view converts between it and pixels. The first fit waits for the first resize
 * event, which brings the area's size.
 */
#include "postprocess/ui/edit_area_graph.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>
#include <limits>

#include "platform/ui/dialog_buttons.h"
#include "platform/ui/number_field.h"
#include "postprocess/geometry.h"
#include "postprocess/ui/section_graph.h"

namespace postprocess::ui {

namespace {

constexpr int kZones = 30;
const QColor kGridColour(198, 194, 198);
constexpr double kEpsilon = 1e-6;

// Steps below 1 need decimals to tell neighbouring lines apart: a step of 0.5 labels 1.5 as 1.50,
// a step of 10 labels 20 as 20. The epsilon lets a step a hair below 1 count as 1.
QString gridLabel(double value, double units)
{
    return QString::asprintf(units < 1.0 - kEpsilon ? "%.2f" : "%.0f", value);
}

} // namespace

ZoneArea::ZoneArea(CEditAreaGraph& owner) : QWidget(&owner), m_owner(owner)
{
    setObjectName(QStringLiteral("draw1025"));
    // Without tracking, moves arrive only while a button is held, and the position labels would
    // stand still in between.
    setMouseTracking(true);
    // paintEvent() covers the whole widget with its image, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(600, 400);
}

void ZoneArea::paintEvent(QPaintEvent*)
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter on the image before the image is drawn on the widget.
        QPainter p(&image);
        m_owner.paintZone(p);
    }
    QPainter(this).drawImage(0, 0, image);
}

void ZoneArea::resizeEvent(QResizeEvent*)
{
    TideZoneView& v = m_owner.m_editor.view;
    // The size goes in before Fit(), which works with it. Later resizes change only the size, so a
    // zoom the user has chosen is not reset.
    v.width = width();
    v.height = height();
    if (!m_owner.m_fitted) { // fitting needs the area's size
        m_owner.m_fitted = true;
        v.Fit(m_owner.m_editor.world);
    }
}

void ZoneArea::mousePressEvent(QMouseEvent* e)
{
    TideZoneEditor& editor = m_owner.m_editor;
    const QPoint p = e->position().toPoint();
    bool changed = false;
    if (e->button() == Qt::LeftButton && rect().contains(p))
        changed = editor.LeftDown(p.x(), p.y());
    else if (e->button() == Qt::RightButton)
        changed = editor.RightDown();
    if (changed)
        update();
}

void ZoneArea::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    // While a button is held Qt goes on sending moves from outside the widget. They are dropped,
    // so the editor gets no position beyond the area.
    if (!rect().contains(p))
        return;
    setCursor(m_owner.m_editor.nToolMode == TideZoneEditor::kDraw ? Qt::CrossCursor : Qt::ArrowCursor);
    m_owner.showPosition(p.x(), p.y());
    if (m_owner.m_editor.MouseMove(p.x(), p.y()))
        update();
}

void ZoneArea::mouseReleaseEvent(QMouseEvent* e)
{
    // The release is passed on wherever it happens, even outside the area. The arrow stays until
    // the next move, which sets the tool's cursor again.
    if (e->button() == Qt::LeftButton) {
        m_owner.m_editor.LeftUp();
        setCursor(Qt::ArrowCursor);
    }
}

CEditAreaGraph::CEditAreaGraph(QWidget* parent, const std::filesystem::path& projectFolder,
                               std::array<QString, 3> stations)
    : QDialog(parent), m_strZoneFile(projectFolder / "Adjust" / "PolyGon.txt"), m_stations(std::move(stations))
{
    setWindowTitle(QStringLiteral("编辑区域图"));
    Inform = [this](const QString& text) { QMessageBox::information(this, QStringLiteral("提示"), text); };
    // Read before the ZoneArea is made, because the area's first resize fits the view to this
    // polygon.
    m_editor.world = ReadZonePolygon(m_strZoneFile);

    auto* grid = new QGridLayout(this);
    auto* tools = new QHBoxLayout;
    const char* toolNames[] = {"移动", "绘制"};
    for (int k = 0; k < 2; ++k) {
        m_tool[k] = new QPushButton(QString::fromUtf8(toolNames[k]), this);
        m_tool[k]->setCheckable(true);
        // k itself is passed as the tool mode, so the order of toolNames must follow the values of
        // kMoveVertices and kDraw.
        connect(m_tool[k], &QPushButton::clicked, this, [this, k] { SetToolMode(k); });
        tools->addWidget(m_tool[k]);
    }
    struct Button {
        const char* text;
        void (CEditAreaGraph::*handler)();
    };
    for (const Button& b : {Button{"放大", &CEditAreaGraph::OnZoomIn}, Button{"缩小", &CEditAreaGraph::OnZoomOut},
                            Button{"全图", &CEditAreaGraph::OnFit}}) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), this);
        connect(button, &QPushButton::clicked, this, b.handler);
        tools->addWidget(button);
    }
    grid->addLayout(tools, 0, 0);
    m_area = new ZoneArea(*this);
    grid->addWidget(m_area, 1, 0, 6, 1);

    auto* zoneRow = new QHBoxLayout;
    m_zone = new QLabel(QStringLiteral("1"), this);
    m_zoneBar = new QScrollBar(Qt::Horizontal, this);
    m_zoneBar->setRange(1, kZones);
    auto* up = new QPushButton(QStringLiteral("增加"), this);
    auto* down = new QPushButton(QStringLiteral("删除"), this);
    connect(up, &QPushButton::clicked, this, [this] { ChangeZone(+1); });
    connect(down, &QPushButton::clicked, this, [this] { ChangeZone(-1); });
    for (QWidget* w : std::initializer_list<QWidget*>{m_zone, m_zoneBar, up, down})
        zoneRow->addWidget(w);
    grid->addLayout(zoneRow, 1, 1);
    const char* modes[] = {"单站改正", "双站改正", "三站改正"};
    for (int k = 0; k < 3; ++k) {
        auto* radio = new QRadioButton(QString::fromUtf8(modes[k]), this);
        radio->setChecked(k == 0);
        // The buttons count from 0 but the mode is a number of stations, hence k + 1.
        connect(radio, &QRadioButton::clicked, this, [this, k] { SetCorrectionMode(k + 1); });
        grid->addWidget(radio, 2 + k, 1);
    }
    for (int k = 0; k < 3; ++k) {
        auto* row = new QHBoxLayout;
        m_station[k] = new QLineEdit(this);
        m_station[k]->setValidator(new QIntValidator(-999, 999, m_station[k]));
        m_stationName[k] = new QLabel(this);
        // textEdited comes only from the user's typing, so the setText() inside StationChanged()
        // does not call it again.
        connect(m_station[k], &QLineEdit::textEdited, this, [this, k] { StationChanged(k); });
        row->addWidget(m_station[k]);
        row->addWidget(m_stationName[k]);
        grid->addLayout(row, 5 + k, 1);
    }
    m_x = new QLabel(QStringLiteral("X:"), this);
    m_y = new QLabel(QStringLiteral("Y:"), this);
    auto* status = new QHBoxLayout;
    status->addWidget(m_x);
    status->addWidget(m_y);
    status->addWidget(new QLabel(QStringLiteral("单位: 米"), this));
    grid->addLayout(status, 7, 0);
    auto* buttons = platform::ui::OkCancelButtons(this);
    buttons->setOrientation(Qt::Vertical);
    grid->addWidget(buttons, 8, 1, 2, 1);
    // These two calls come last because they use the tool buttons and station boxes made above.
    SetToolMode(TideZoneEditor::kMoveVertices);
    SetCorrectionMode(1);
}

void CEditAreaGraph::paintZone(QPainter& p)
{
    const TideZoneView& v = m_editor.view;
    double left = 0, top = 0, right = 0, bottom = 0;
    // Two opposite corners give the visible world range. World y grows upward, so bottom is the
    // smaller value.
    v.ScreenToWorld(0, 0, left, top);
    v.ScreenToWorld(v.width, v.height, right, bottom);
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(8);
    p.setFont(font);
    // Lines lie at whole multiples of the grid step. With a step of 100 and a view from 250 to
    // 600, i starts at 2, just off the left edge, and ends at 5. From -250 it starts at -2, since
    // the cast cuts toward zero and -300 is out of view. The first test lets the starting line be
    // drawn even when it is already past the right edge.
    for (long i = long(left / v.dGridUnits); i == long(left / v.dGridUnits) || i * v.dGridUnits < right; ++i) {
        int x = 0, y = 0;
        v.WorldToScreen(i * v.dGridUnits, 0, x, y);
        // The line through world zero is solid, the others dotted.
        p.setPen(QPen(kGridColour, 1, i == 0 ? Qt::SolidLine : Qt::DotLine));
        p.drawLine(x, 0, x, v.height);
        p.drawText(QRect(x - 15, v.height - 13, 30, 10), Qt::AlignCenter, gridLabel(i * v.dGridUnits, v.dGridUnits));
    }
    // The same walk from the bottom edge upward; here only the y of the conversion is used.
    for (long i = long(bottom / v.dGridUnits); i == long(bottom / v.dGridUnits) || i * v.dGridUnits < top; ++i) {
        int x = 0, y = 0;
        v.WorldToScreen(0, i * v.dGridUnits, x, y);
        p.setPen(QPen(kGridColour, 1, i == 0 ? Qt::SolidLine : Qt::DotLine));
        p.drawLine(0, y, v.width, y);
        p.drawText(QRect(2, y - 10, 30, 10), Qt::AlignLeft | Qt::AlignBottom, gridLabel(i * v.dGridUnits, v.dGridUnits));
    }
    // The zone as a closed black outline (one vertex a dot, two a line).
    CCurve outline;
    outline.m_crLine = Rgb(0, 0, 0);
    outline.m_nLineStyle = kPenSolid;
    for (const auto& [x, y] : m_editor.ScreenPoints())
        outline.m_arrVertices.emplace_back(x, y);
    // A single vertex is doubled to give the curve a segment, and with two entries it then skips
    // the closing step. Four vertices become five, the first repeated at the end.
    if (outline.m_arrVertices.size() == 1)
        outline.m_arrVertices.push_back(outline.m_arrVertices.front());
    if (outline.m_arrVertices.size() >= 3)
        outline.m_arrVertices.push_back(outline.m_arrVertices.front());
    QtGeometryCanvas canvas(p);
    outline.Draw(canvas);
}

void CEditAreaGraph::showPosition(int x, int y)
{
    double wx = 0, wy = 0;
    m_editor.view.ScreenToWorld(x, y, wx, wy);
    m_x->setText(QString::asprintf("X: %.2f", wx));
    m_y->setText(QString::asprintf("Y: %.2f", wy));
}

void CEditAreaGraph::OnZoomIn()
{
    if (m_editor.view.ZoomIn())
        m_area->update();
}

void CEditAreaGraph::OnZoomOut()
{
    if (m_editor.view.ZoomOut())
        m_area->update();
}

void CEditAreaGraph::OnFit()
{
    m_editor.view.Fit(m_editor.world);
    m_area->update();
}

// Both buttons are set each time. A checkable button toggles itself when clicked, so a click on
// the active tool would otherwise leave neither checked.
void CEditAreaGraph::SetToolMode(int mode)
{
    m_editor.nToolMode = mode;
    m_tool[0]->setChecked(mode == TideZoneEditor::kMoveVertices);
    m_tool[1]->setChecked(mode == TideZoneEditor::kDraw);
}

void CEditAreaGraph::ChangeZone(int step)
{
    // Kept within 1 to 30: +1 from 30 stays at 30, and -1 from 1 gives 0, which is raised to 1.
    m_nZone = std::clamp(m_nZone + step, 1, kZones);
    m_zoneBar->setValue(m_nZone);
    m_zone->setText(QString::number(m_nZone));
}

// Hidden boxes keep their text, so a station number typed earlier shows again when the mode needs
// that box.
void CEditAreaGraph::SetCorrectionMode(int stations)
{
    for (int k = 0; k < 3; ++k) {
        m_station[k]->setVisible(k < stations);
        m_stationName[k]->setVisible(k < stations);
    }
}

void CEditAreaGraph::StationChanged(int slot)
{
    // A text that is not one whole number chooses no station, as 0 does.
    int n = 0;
    // The returned refusal text is not used; n alone decides what follows.
    IntFieldRefusal(m_station[slot]->text(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n);
    // A negative number leaves the name shown before in place.
    if (n < 0)
        return;
    if (n == 0) {
        m_stationName[slot]->clear();
        return;
    }
    // There are three names, so a larger number falls back to station 1: typing 7 turns the box to
    // 1 and shows m_stations[0]. This also keeps chosen - 1 within 0 to 2.
    const int chosen = n > 3 ? 1 : n;
    if (n > 3)
        m_station[slot]->setText(QStringLiteral("1"));
    m_stationName[slot]->setText(m_stations[std::size_t(chosen - 1)]);
}

void CEditAreaGraph::accept()
{
    // The vertices as stored (whole units), not read back from pixels, so an untouched zone is
    // written exactly as it was read.
    if (!WriteZonePolygons(m_strZoneFile, m_editor.world)) {
        Inform(QStringLiteral("保存区域文件失败,请检查: ") + QString::fromStdString(m_strZoneFile.string()));
        return;
    }
    // Reached only after a successful write. Until then the edits live only in m_editor.world, so
    // Cancel leaves the file as it was.
    QDialog::accept();
}

} // namespace postprocess::ui

/*
 * Provides the widgets a calculator page places in its tabs, and the helpers that read numbers
 * from boxes and table cells. The input base runs a fixed sequence of reading, solving and
 * notifying, with the first two steps supplied by derived dialogs. The result view and the graph
 * view are passive: their owner sets the public data and then calls Refresh or ZoomAll to show it.
 * Zoom state lives in m_view, which maps plane coordinates to pixels of a child frame painted
 * through an event filter.
 */
#include "planning/ui/cogo_views.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "coordtools/library_text.h"
#include "shell/command_ids.h"
#include "shell/ui/images.h"
#include "platform/ui/number_field.h"

namespace planning::ui {

namespace {

const char* const kSaveText = "存入坐标管理库";
const char* const kPickText = "选取";
const char* const kFontFace = "宋体";
// The chart's zoom commands lend their pictures and names to the graph's buttons.
constexpr int kZoomIcons[4] = {shell::cmd::ID_ZOOM_IN, shell::cmd::ID_ZOOM_OUT, shell::cmd::ID_ZOOM_WINDOW,
                               shell::cmd::ID_ZOOM_ALL};
const char* const kZoomTips[4] = {"放大", "缩小", "局部缩放", "全局缩放"};
// Used both for the frame widget and for m_view, which must agree or points would be drawn at the
// wrong pixels.
constexpr int kFrameWidth = 460, kFrameHeight = 320;
// The picture and the scale text share this width; changing it for one alone would make the stated
// length wrong.
constexpr int kScaleBarWidth = 100;

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The bar whose length in metres the scale text gives: as wide as the width the text is computed
// from, in black and white quarters between two end ticks.
QPixmap scaleBarPicture()
{
    constexpr int kHeight = 12, kBarTop = 4, kBarHeight = 5, kQuarters = 4;
    QPixmap bar(kScaleBarWidth, kHeight);
    bar.fill(Qt::transparent);
    QPainter p(&bar);
    // Whole pixels per quarter: 99 / 4 gives 24, so the quarters start at 0, 24, 48 and 72.
    const int quarter = (kScaleBarWidth - 1) / kQuarters;
    for (int i = 0; i < kQuarters; ++i)
        p.fillRect(i * quarter, kBarTop, quarter, kBarHeight, i % 2 == 0 ? Qt::black : Qt::white);
    p.setPen(Qt::black);
    // A one-pixel outline covers one column more than the width given, so 99 makes it span columns
    // 0 to 99, the full 100 pixels.
    p.drawRect(0, kBarTop, kScaleBarWidth - 1, kBarHeight);
    p.drawLine(0, 0, 0, kHeight - 1);
    p.drawLine(kScaleBarWidth - 1, 0, kScaleBarWidth - 1, kHeight - 1);
    return bar;
}

} // namespace

// ---- result view

CCogoShowResult::CCogoShowResult(const CogoContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    auto* layout = new QVBoxLayout(this);
    // Iterates by reference to the pointer, so each new label is stored in m_statics.
    for (QLabel*& label : m_statics) {
        label = new QLabel(this);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
    }
    layout->addStretch(1);
    m_btnSave = new QPushButton(QString::fromUtf8(kSaveText), this);
    layout->addWidget(m_btnSave, 0, Qt::AlignRight);
    connect(m_btnSave, &QPushButton::clicked, this, &CCogoShowResult::OnSave);
    // Sets the first text and button state. It has to follow the creation of the button, which
    // Refresh uses.
    Refresh();
}

void CCogoShowResult::ShowSaveButton(bool show)
{
    m_bSave = show;
    m_btnSave->setVisible(show);
    // The button's enabled state depends on m_bSave as well, so it is worked out again.
    Refresh();
}

void CCogoShowResult::Refresh()
{
    // Lines of a failed computation would read as its result, so they are cleared with it.
    for (QLabel* label : m_statics)
        label->clear();
    if (m_bValid) {
        // Splits at the line feed and drops a carriage return left at the end, so "a\r\nb" gives
        // "a" and "b". Lines beyond kLines are not shown, and unused labels stay blank.
        const QStringList pieces = m_strReport.split(QLatin1Char('\n'));
        for (int i = 0; i < kLines && i < pieces.size(); ++i)
            m_statics[i]->setText(pieces[i].endsWith(QLatin1Char('\r')) ? pieces[i].chopped(1) : pieces[i]);
    } else {
        m_statics[0]->setText(qs(kInvalidInputText));
    }
    // A failed computation has no point to store.
    m_btnSave->setEnabled(m_bSave && m_bValid);
}

void CCogoShowResult::OnSave()
{
    // The button is disabled in this state; the check also covers a direct call.
    if (!m_bValid)
        return;
    switch (AppendToCoordLibrary(m_context.libraryPath, m_result)) {
    case LibraryAppend::BadName: {
        // An empty refusal means the name can be stored, in which case the code is the field that
        // was rejected and its text is shown instead.
        const std::string_view name = coordtools::StorableFieldRefusal(m_result.name);
        m_context.showMessage(this, qs(name.empty() ? coordtools::StorableFieldRefusal(m_result.code) : name), false);
        break;
    }
    case LibraryAppend::OpenFailed: m_context.showMessage(this, qs(kLibraryOpenFailedText), false); break;
    case LibraryAppend::Saved: m_context.showMessage(this, qs(kLibrarySavedText), true); break;
    }
}

// ---- graph view

CCogoShowGraph::CCogoShowGraph(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    m_frame = new QWidget(this);
    m_frame->setFixedSize(kFrameWidth, kFrameHeight);
    // The frame is a plain widget; its painting and mouse input are handled in eventFilter, so it
    // needs no class of its own.
    m_frame->installEventFilter(this);
    m_frame->setMouseTracking(true);
    layout->addWidget(m_frame);
    auto* side = new QVBoxLayout;
    layout->addLayout(side);
    // Runs parallel to kZoomIcons and kZoomTips: the same index gives a button its picture, its
    // tip and its action.
    void (CCogoShowGraph::*const actions[4])() = {&CCogoShowGraph::ZoomIn, &CCogoShowGraph::ZoomOut,
                                                  &CCogoShowGraph::ArmWindowZoom, &CCogoShowGraph::ZoomAll};
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new QToolButton(this);
        m_buttons[i]->setIcon(shell::ui::CommandIcon(kZoomIcons[i]));
        m_buttons[i]->setToolTip(QString::fromUtf8(kZoomTips[i]));
        side->addWidget(m_buttons[i]);
        connect(m_buttons[i], &QToolButton::clicked, this, actions[i]);
    }
    side->addStretch(1);
    side->addWidget(new QLabel(QStringLiteral("比例尺"), this));
    m_scaleBar = new QLabel(this);
    m_scaleBar->setObjectName(QStringLiteral("scaleBar"));
    m_scaleBar->setPixmap(scaleBarPicture());
    side->addWidget(m_scaleBar);
    m_scaleText = new QLabel(this);
    side->addWidget(m_scaleText);
    // The view needs the frame size before the first ZoomAll can fit points into it.
    m_view.SetFrame(kFrameWidth, kFrameHeight);
}

// Every zoom step ends here, because the length the bar stands for changes with the scale.
// update() only schedules the painting.
void CCogoShowGraph::redraw()
{
    m_scaleText->setText(QString::fromStdString(m_view.ScaleText(kScaleBarWidth)));
    m_frame->update();
}

void CCogoShowGraph::ZoomAll()
{
    m_view.ZoomAll(m_points);
    redraw();
}

void CCogoShowGraph::ZoomIn()
{
    m_view.ZoomIn();
    redraw();
}

void CCogoShowGraph::ZoomOut()
{
    m_view.ZoomOut();
    redraw();
}

void CCogoShowGraph::paintFrame()
{
    // Qt allows painting on a widget only during its paint event, so this is called from
    // eventFilter and nowhere else; other code asks for redraw().
    QPainter painter(m_frame);
    painter.fillRect(m_frame->rect(), palette().window());
    // A QRect built from two points includes both corners, so the white area reaches the right and
    // bottom edges of the view.
    painter.fillRect(QRect(QPoint(m_view.left, m_view.top), QPoint(m_view.right, m_view.bottom)), Qt::white);
    // Fewer than two points leave the area blank, which also keeps the indexes 0 and 1 below
    // valid.
    if (m_points.size() > 1) {
        std::vector<ScreenPoint> screen;
        for (const Coordinate& p : m_points)
            screen.push_back(m_view.WorldToScreen(p.x, p.y));
        painter.setPen(Qt::black);
        painter.drawLine(screen[0].x, screen[0].y, screen[1].x, screen[1].y);
        // Four or more points mean two separate lines. A third point alone, or a fifth, gets only
        // its mark and name.
        if (screen.size() >= 4)
            painter.drawLine(screen[2].x, screen[2].y, screen[3].x, screen[3].y);
        QFont font(QString::fromUtf8(kFontFace));
        font.setPointSize(9);
        painter.setFont(font);
        for (std::size_t i = 0; i < screen.size(); ++i) {
            const ScreenPoint s = screen[i];
            if (!m_view.Inside(s))
                continue;
            // Two pixels to each side make a mark five pixels wide: for x = 100 it covers 98 to
            // 102.
            painter.drawEllipse(QRect(QPoint(s.x - 2, s.y - 2), QPoint(s.x + 2, s.y + 2)));
            // The name starts five pixels right of the point, centred on its height. A name longer
            // than the box runs on past it instead of being cut.
            painter.drawText(QRect(QPoint(s.x + 5, s.y - 5), QPoint(s.x + 35, s.y + 5)),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                             QString::fromStdString(m_points[i].name));
        }
    }
    // The corner (-1, -1) means that the mouse has not moved since the button was pressed, so
    // there is no rectangle to show yet.
    if (m_bDragging && m_corner != QPoint(-1, -1)) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        // Normalized so that a drag up or to the left, such as from (80, 60) to (20, 10), also
        // gives a proper rectangle.
        painter.drawRect(QRect(m_dragStart, m_corner).normalized());
    }
}

bool CCogoShowGraph::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_frame)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    // Returning true ends the event here, so the frame's own paint handling does not run
    // afterwards.
    case QEvent::Paint: paintFrame(); return true;
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A drag starts only while window zoom is armed; otherwise the press is swallowed without
        // effect.
        if (e->button() == Qt::LeftButton && m_bWindowZoom) {
            m_bDragging = true;
            m_dragStart = e->position().toPoint();
        }
        return true;
    }
    case QEvent::MouseMove:
        if (m_bDragging) {
            m_corner = static_cast<QMouseEvent*>(event)->position().toPoint();
            m_frame->update();
        }
        return true;
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton && m_bDragging) {
            // Window zoom works once per arming. Clearing the state before the redraw also removes
            // the dashed rectangle.
            m_bDragging = m_bWindowZoom = false;
            m_corner = {-1, -1};
            const QPoint p = e->position().toPoint();
            // The corners are passed in the order they were dragged, not sorted.
            m_view.ZoomWindow(m_dragStart.x(), m_dragStart.y(), p.x(), p.y());
            redraw();
        }
        return true;
    }
    default: return QWidget::eventFilter(watched, event);
    }
}

// ---- input dialogs

CCogoInput::CCogoInput(const CogoContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    // Created in the base constructor so that a derived dialog can place it in its layout.
    m_btnCompute = new QPushButton(QStringLiteral("计算"), this);
    connect(m_btnCompute, &QPushButton::clicked, this, &CCogoInput::OnCompute);
}

void CCogoInput::OnCompute()
{
    // A refused field ends the run before Solve, so the previous result stays and the page is not
    // notified.
    if (!ReadControls())
        return;
    Solve();
    // Called after a failed Solve too, so the page can show the invalid-input text.
    if (Computed)
        Computed();
}

PointFields CCogoInput::AddPointGroup(QGridLayout* grid, int row, int column, const QString& title, const int (&ids)[4])
{
    // A fourth id of 0 leaves out the height box; ReadPoint and ShowPoint then skip the height by
    // testing f.h.
    const bool withHeight = ids[3] != 0;
    auto* box = new QGroupBox(title, this);
    auto* form = new QGridLayout(box);
    PointFields f;
    QLineEdit** edits[] = {&f.name, &f.x, &f.y, &f.h};
    const char* labels[] = {"点 名:", "坐标x:", "坐标y:", "高程h:"};
    for (int i = 0; i < (withHeight ? 4 : 3); ++i) {
        form->addWidget(new QLabel(QString::fromUtf8(labels[i]), box), i, 0);
        *edits[i] = new QLineEdit(i == 0 ? QString() : QStringLiteral("0"), box);
        (*edits[i])->setObjectName(QStringLiteral("edit%1").arg(ids[i]));
        form->addWidget(*edits[i], i, 1);
    }
    auto* pick = new QPushButton(QString::fromUtf8(kPickText), box);
    form->addWidget(pick, 0, 2);
    // Copies the field pointers, since f is a local variable while the boxes live on with the
    // dialog.
    connect(pick, &QPushButton::clicked, this, [this, f] {
        Coordinate current;
        ReadControls();
        if (!m_context.pickPlanePoint)
            return;
        if (const std::optional<Coordinate> picked = m_context.pickPlanePoint(this)) {
            ReadPoint(f, current);
            current.name = picked->name;
            current.x = picked->x;
            current.y = picked->y;
            if (f.h)
                current.h = picked->h;
            // Writes the picked values into the boxes, then ReadControls brings the dialog's
            // members into line with them.
            ShowPoint(f, current);
            ReadControls();
        }
    });
    grid->addWidget(box, row, column);
    return f;
}

QLineEdit* CCogoInput::AddNumber(QGridLayout* grid, int row, int id, const QString& label, const QString& unit)
{
    // Starts at 0 so that an untouched box already holds a number.
    QLineEdit* edit = AddText(grid, row, id, label, QStringLiteral("0"));
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit, this), row, 2);
    return edit;
}

QLineEdit* CCogoInput::AddText(QGridLayout* grid, int row, int id, const QString& label, const QString& text)
{
    grid->addWidget(new QLabel(label, this), row, 0);
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    grid->addWidget(edit, row, 1);
    return edit;
}

bool ReadNumberBox(QLineEdit* box, double& value, const std::function<void(const QString&)>& refuse)
{
    // The lower limit is -max because min() of a double is the smallest positive normal value, not
    // the most negative one.
    constexpr double kAny = std::numeric_limits<double>::max();
    return ReadNumberField(box, -kAny, kAny, value, refuse);
}

bool ReadNumberCell(QTableWidget* table, int row, int column, double& value,
                    const std::function<void(const QString&)>& refuse)
{
    constexpr double kAny = std::numeric_limits<double>::max();
    // The check returns its refusal as text, and an empty text means the value was accepted; this
    // turns it into the callback and bool form used for boxes.
    const QString refusal = NumberCellRefusal(table, row, column, -kAny, kAny, value);
    if (!refusal.isEmpty())
        refuse(refusal);
    return refusal.isEmpty();
}

bool ReadIntBox(QLineEdit* box, int& value, const std::function<void(const QString&)>& refuse)
{
    // For int, min() really is the most negative value, so it can serve as the lower limit.
    return ReadIntField(box, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value, refuse);
}

bool CCogoInput::ReadNumber(QLineEdit* box, double& value)
{
    return ReadNumberBox(box, value, [this](const QString& text) { m_context.showMessage(this, text, false); });
}

bool CCogoInput::ReadPoint(const PointFields& f, Coordinate& p)
{
    // The name is stored unchecked before the numbers. Without a height box, p.h is left
    // unchanged.
    p.name = f.name->text().toStdString();
    return ReadNumber(f.x, p.x) && ReadNumber(f.y, p.y) && (!f.h || ReadNumber(f.h, p.h));
}

// Changes the boxes only; a caller that needs the members to match must read them again.
void CCogoInput::ShowPoint(const PointFields& f, const Coordinate& p)
{
    f.name->setText(QString::fromStdString(p.name));
    f.x->setText(Number(p.x));
    f.y->setText(Number(p.y));
    if (f.h)
        f.h->setText(Number(p.h));
}

QString CCogoInput::Number(double value) { return NumberFieldText(value); }

} // namespace planning::ui

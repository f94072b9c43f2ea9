/*
 * Shows a depth profile for editing and passes the user's actions to a DealDeepEditor, which holds
 * the records, the view and the mouse state. The canvas sends mouse events to the editor and gives
 * each MouseOutcome to handle(), which asks, deletes, opens the sampling dialog and repaints as
 * the outcome says. Menu and toolbar commands meet in Command(). Painting lets the editor prepare
 * its display lists and draws them into an image that is then copied to the canvas. Scroll bars
 * move the view when the user turns them, and syncControls() sets them from the view without
 * sending that change back.
 */
#include "postprocess/ui/deal_deep_dlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <map>

#include "geodesy/convert.h"
#include "platform/text.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/number_field.h"

namespace postprocess::ui {

namespace {

using namespace deal_deep_cmd;
namespace text = deal_deep_text;

// Codes for the icon and button arguments of Ask; the default Ask translates them into QMessageBox
// values.
constexpr int kIconInfo = 0, kIconQuestion = 1;
constexpr int kButtonsOk = 0, kButtonsYesNo = 1;
constexpr int kArrowStep = 5;

const QColor kSkyBlue(0, 180, 255), kYellow(255, 255, 0), kGreen(0, 255, 0), kRed(255, 0, 0),
    kMagenta(255, 0, 255);

// The length is passed along because a string_view need not end in a zero byte.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
QString fromGbk(const std::string& s) { return QString::fromStdString(platform::gbkToUtf8(s)); }

struct CommandText {
    int id;
    const char* menu;
    const char* tip;
};
constexpr CommandText kCommands[] = {
    {kOpen, "打开(&O)", "打开水深采集文件"},         {kSave, "保存(&S)", "保存水深采集文件"},
    {kExit, "退出", ""},                             {kSamplingMode, "取样方式(&S)", "取样模式"},
    {kRange, "手工设定取样范围(&H)", "取样范围"},    {kAuto, "自动(&A)", "自动"},
    {kRefresh, "刷新(&R)", "刷新"},                  {kNextZero, "下一个零水深点", "下一个零水深点"},
    {kDelete, "手工删除水深点", "手工删除水深点"},   {kDepthIn, "扩大水深比例(&O)", "扩大水深比例"},
    {kDepthOut, "缩小水深比例(&I)", "缩小水深比例"}, {kTimeIn, "扩大数据范围(&I)", "扩大数据范围"},
    {kTimeOut, "缩小数据范围(&D)", "缩小数据范围"},  {kHelp, "帮助(&H)", "关于水深采集取样"},
};
// A 0 stands for a separator here and in kMenus, so no command may have the id 0.
constexpr int kToolbar[] = {kOpen, kSave, 0, kSamplingMode, kRange, 0, kNextZero, kDelete, 0, kAuto, kRefresh, 0,
                            kDepthIn, kDepthOut, 0, kTimeIn, kTimeOut, 0, kHelp};
struct MenuGroup {
    const char* title;
    std::vector<int> ids;
};
const MenuGroup kMenus[] = {{"文件(&F)", {kOpen, kSave, 0, kExit}},
                            {"工具(&T)", {kSamplingMode, kRange, 0, kAuto, kRefresh, 0, kNextZero, kDelete}},
                            {"视图(&V)", {kDepthIn, kDepthOut, 0, kTimeIn, kTimeOut}},
                            {"关于(&A)", {kHelp}}};

// An id without a row gets the texts of the first entry, so a new toolbar id needs its own row in
// kCommands.
const CommandText& commandText(int id)
{
    for (const CommandText& c : kCommands)
        if (c.id == id)
            return c;
    return kCommands[0];
}

QPen dotted(const QColor& c)
{
    QPen pen(c, 1, Qt::DotLine);
    return pen;
}

// Only the centre is tested against the area, so a marker at the edge may reach a few pixels past
// it. The name is drawn for large solid markers; the dotted marker of a dragged point goes
// without.
void drawMarker(QPainter& p, const DealRect& area, const QColor& colour, Qt::PenStyle style, int x, int y,
                const std::string& name, bool large)
{
    if (!area.contains(x, y))
        return;
    p.setPen(QPen(colour, 1, style));
    p.setBrush(Qt::NoBrush);
    if (!large) {
        p.drawEllipse(QRect(QPoint(x - 1, y - 1), QPoint(x + 2, y + 2)));
        return;
    }
    p.drawEllipse(QRect(QPoint(x - 4, y - 4), QPoint(x + 4, y + 4)));
    if (style == Qt::SolidLine && !name.empty()) {
        p.setPen(kGreen);
        const QString label = fromGbk(name);
        const int w = p.fontMetrics().horizontalAdvance(label);
        // The box is one pixel wider than the text on both sides: for x = 100 and a 20 pixel label
        // it starts at 89 and is 22 wide. Its top lies 16 pixels above the point.
        p.drawText(QRect(x - w / 2 - 1, y - 16, w + 2, p.fontMetrics().height()), Qt::AlignHCenter | Qt::AlignTop,
                   label);
    }
}

void drawClipped(QPainter& p, const DealRect& area, const QColor& colour, int x1, int y1, int x2, int y2)
{
    const ClippedLine c = ClipLine(x1, y1, x2, y2, area.left, area.right, area.top, area.bottom);
    if (!c.visible)
        return;
    p.setPen(dotted(colour));
    p.drawLine(c.x1, c.y1, c.x2, c.y2);
}

void drawProfile(QPainter& p, const std::vector<DealPoint>& points, const QPen& pen)
{
    // A single point makes no line; it still shows through its marker in paintArea.
    if (points.size() < 2)
        return;
    std::vector<QPoint> line;
    line.reserve(points.size());
    for (const DealPoint& d : points)
        line.emplace_back(d.x, d.y);
    p.setPen(pen);
    p.drawPolyline(line.data(), int(line.size()));
}

} // namespace

// ---- drawing area

DealDeepCanvas::DealDeepCanvas(CDealDeep& owner) : QWidget(&owner), m_owner(owner)
{
    setObjectName(QStringLiteral("draw1163"));
    // Moves must arrive without a button held as well, for the status fields to follow the
    // pointer.
    setMouseTracking(true);
    // paintEvent covers the whole widget with the image, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Key presses the canvas does not handle pass to its parent dialog, so the arrow keys scroll
    // after a click here.
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::CrossCursor);
}

// Brings a point outside the canvas to its nearest edge: at a width of 800, x = -20 becomes 0 and
// x = 805 becomes 799. The inner max keeps the upper bound at 0 for an empty canvas, since
// std::clamp needs bounds in order.
QPoint DealDeepCanvas::clamped(const QPoint& p) const
{
    return QPoint(std::clamp(p.x(), 0, std::max(0, width() - 1)), std::clamp(p.y(), 0, std::max(0, height() - 1)));
}

void DealDeepCanvas::paintEvent(QPaintEvent*)
{
    // The image is made anew only after a resize and otherwise reused from paint to paint.
    if (m_owner.m_picture.size() != size())
        m_owner.m_picture = QImage(size(), QImage::Format_RGB32);
    m_owner.m_picture.fill(Qt::black);
    {
        // The inner block ends this painter before the image is drawn onto the widget.
        QPainter image(&m_owner.m_picture);
        m_owner.paintArea(image, width(), height());
    }
    QPainter(this).drawImage(0, 0, m_owner.m_picture);
}

void DealDeepCanvas::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = clamped(e->position().toPoint());
    DealDeepEditor& editor = m_owner.m_editor;
    grabMouse(); // the area keeps the mouse while a button is held
    switch (e->button()) {
    case Qt::LeftButton: m_owner.handle(editor.LeftDown(p.x(), p.y())); break;
    case Qt::RightButton: m_owner.handle(editor.RightDown(p.x(), p.y())); break;
    case Qt::MiddleButton:
        setCursor(Qt::ClosedHandCursor);
        editor.MiddleDown(p.x(), p.y());
        break;
    default: break;
    }
    // Tested after the switch, because it is the call to LeftDown that can start a line drag.
    if (editor.state == MouseState::LineDrag)
        setCursor(Qt::SizeHorCursor);
}

void DealDeepCanvas::mouseReleaseEvent(QMouseEvent* e)
{
    DealDeepEditor& editor = m_owner.m_editor;
    switch (e->button()) {
    case Qt::LeftButton: m_owner.handle(editor.LeftUp()); break;
    case Qt::RightButton: m_owner.handle(editor.RightUp()); break;
    case Qt::MiddleButton: editor.MiddleUp(); break;
    default: break;
    }
    // While a range is being picked, the mouse stays grabbed between clicks. Otherwise it is let
    // go with the last button: if left and right are both down, releasing left leaves right in
    // buttons() and the grab stays.
    const bool ranging = editor.state == MouseState::RangeStart || editor.state == MouseState::RangeEnd;
    setCursor(ranging ? Qt::PointingHandCursor : Qt::CrossCursor);
    if (e->buttons() == Qt::NoButton && !ranging)
        releaseMouse();
}

void DealDeepCanvas::mouseMoveEvent(QMouseEvent* e)
{
    // With a button held, a drag past the edge goes on at the edge. Without one, the point is left
    // as it is, and the next test drops moves outside the canvas, which a kept grab can still
    // deliver.
    const QPoint p = e->buttons() != Qt::NoButton ? clamped(e->position().toPoint()) : e->position().toPoint();
    if (!rect().contains(p))
        return;
    if (!m_owner.m_editor.bPanning)
        m_owner.showStatus(p);
    m_owner.handle(m_owner.m_editor.MouseMove(p.x(), p.y()));
}

// Qt sends this in place of the second press. The base handler is not called, so the second click
// does not reach LeftDown.
void DealDeepCanvas::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        m_owner.manualInput(e->position().toPoint());
}

// ---- manual depth input

CDealDeepInput::CDealDeepInput(QWidget* parent, double depthMetres, const QString& time, double x, double y, bool mark)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("手工输入水深值"));
    auto* form = new QFormLayout(this);
    m_depth = new QLineEdit(QString::number(depthMetres, 'f', 2), this);
    m_depth->setObjectName(QStringLiteral("edit1124"));
    m_depth->setValidator(new QDoubleValidator(m_depth));
    // Depth() returns this number, not the text in the field, so it holds the given depth until
    // accept() has read a new one.
    m_dDepth = depthMetres;
    auto* timeEdit = new QLineEdit(time, this);
    timeEdit->setReadOnly(true);
    auto* xEdit = new QLineEdit(QString::number(x, 'f', 3), this);
    auto* yEdit = new QLineEdit(QString::number(y, 'f', 3), this);
    xEdit->setReadOnly(true);
    yEdit->setReadOnly(true);
    m_mark = new QCheckBox(QStringLiteral("打标"), this);
    m_mark->setChecked(mark);
    form->addRow(QStringLiteral("水 深:"), m_depth);
    form->addRow(QStringLiteral("时 间:"), timeEdit);
    form->addRow(QStringLiteral("坐标x:"), xEdit);
    form->addRow(QStringLiteral("坐标y:"), yEdit);
    form->addRow(m_mark);
    form->addRow(platform::ui::OkCancelButtons(this, QStringLiteral("修改")));
}

double CDealDeepInput::Depth() const { return m_dDepth; }
bool CDealDeepInput::Mark() const { return m_mark->isChecked(); }

void CDealDeepInput::accept()
{
    // A depth of any sea floor, or a height above the water a record may hold as a negative depth.
    constexpr double kDeepest = 20000.0, kHighest = -1000.0;
    // A text that is no such number is told, and keeps the dialog open.
    if (ReadNumberField(this, m_depth, kHighest, kDeepest, m_dDepth))
        QDialog::accept();
}

// ---- sampling settings

CDealDeepSampling::CDealDeepSampling(QWidget* parent, const SamplingSettings& settings, const SamplingRange& range,
                                     int recordCount, bool rangeLocked)
    : QDialog(parent), m_settings(settings), m_range(range), m_locked(rangeLocked)
{
    // The dialog works on copies of the settings and the range. They change only at the end of a
    // successful accept(), so after a cancel or a refusal they are still what the caller passed
    // in.
    setWindowTitle(QStringLiteral("采集取样间隔"));
    auto* layout = new QVBoxLayout(this);
    auto* methodBox = new QGroupBox(QStringLiteral("取样方式"), this);
    auto* methodLayout = new QGridLayout(methodBox);
    const char* names[] = {"时间", "距离", "打标"};
    for (int k = 0; k < 3; ++k) {
        m_method[k] = new QRadioButton(QString::fromUtf8(names[k]), methodBox);
        methodLayout->addWidget(m_method[k], 0, k);
        connect(m_method[k], &QRadioButton::clicked, this, [this, k] { showMethod(k); });
    }
    m_unit = new QLabel(methodBox);
    m_time = new QLineEdit(QString::number(settings.dTimeInterval), methodBox);
    m_distance = new QLineEdit(QString::number(settings.dDistInterval), methodBox);
    m_marks = new QLineEdit(QString::number(settings.nMarkInterval), methodBox);
    m_time->setObjectName(QStringLiteral("edit1125"));
    m_distance->setObjectName(QStringLiteral("edit1169"));
    m_marks->setObjectName(QStringLiteral("edit1168"));
    methodLayout->addWidget(m_unit, 1, 0);
    // The three fields share one grid cell; showMethod makes one visible at a time.
    methodLayout->addWidget(m_time, 1, 1);
    methodLayout->addWidget(m_distance, 1, 1);
    methodLayout->addWidget(m_marks, 1, 1);
    layout->addWidget(methodBox);

    auto* rangeBox = new QGroupBox(QStringLiteral("取样范围"), this);
    auto* rangeLayout = new QGridLayout(rangeBox);
    m_all = new QRadioButton(QStringLiteral("全部"), rangeBox);
    m_part = new QRadioButton(QStringLiteral("范围"), rangeBox);
    // Spin boxes rather than lists of every index: a day's series has a million records.
    m_start = new QSpinBox(rangeBox);
    m_end = new QSpinBox(rangeBox);
    // The limits must be set before the values: a spin box starts with 0 to 99 and would cut a
    // start of 5000 down to 99. With no records the limits are 0 to 0.
    for (QSpinBox* s : {m_start, m_end})
        s->setRange(0, std::max(0, recordCount - 1));
    m_start->setValue(range.nRangeStart);
    m_end->setValue(range.nRangeEnd);
    rangeLayout->addWidget(m_all, 0, 0);
    rangeLayout->addWidget(m_part, 0, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("起点"), rangeBox), 1, 0);
    rangeLayout->addWidget(m_start, 1, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("终点"), rangeBox), 2, 0);
    rangeLayout->addWidget(m_end, 2, 1);
    layout->addWidget(rangeBox);
    layout->addWidget(new QLabel(QStringLiteral("按时间和距离方式时,最小值为0.05\n按打标方式时,最小值为1"), this));
    layout->addWidget(platform::ui::OkCancelButtons(this));

    (range.bUseRange ? m_part : m_all)->setChecked(true);
    auto enableRange = [this] {
        const bool on = m_part->isChecked() && !m_locked;
        m_start->setEnabled(on);
        m_end->setEnabled(on);
    };
    // Listening to one button is enough, as the two exclude each other and so change together. The
    // first choice was made before this connection, hence the direct call below.
    connect(m_all, &QRadioButton::toggled, this, enableRange);
    enableRange();
    // With a locked range both buttons are disabled, and enableRange keeps the two index fields
    // disabled too.
    if (m_locked) {
        m_all->setEnabled(false);
        m_part->setEnabled(false);
    }
    // The mode indexes a three-element array, so a stored 7 is taken as 2 and a negative value as
    // 0.
    const int start = std::clamp(settings.nSampleMode, 0, 2);
    m_method[start]->setChecked(true);
    // setChecked does not emit clicked, so the matching field has to be shown by hand.
    showMethod(start);
}

int CDealDeepSampling::method() const
{
    for (int k = 0; k < 3; ++k)
        if (m_method[k]->isChecked())
            return k;
    return 0;
}

void CDealDeepSampling::showMethod(int k)
{
    static const char* units[] = {"取样间隔(秒)", "取样间隔(米)", "取样间隔(点)"};
    m_unit->setText(QString::fromUtf8(units[k]));
    m_time->setVisible(k == 0);
    m_distance->setVisible(k == 1);
    m_marks->setVisible(k == 2);
    m_unit->setBuddy(k == 0 ? m_time : k == 1 ? m_distance : m_marks);
}

// The interval the chosen method takes is read by name and refused when it is not a number in its
// range; the other two methods' fields are kept when they hold one and otherwise stay as they were.
void CDealDeepSampling::accept()
{
    constexpr double kMinSeconds = 0.05, kMaxInterval = 10000;
    constexpr int kMinMarks = 1;
    const int k = method();
    // Values are gathered in a copy, so a refusal further down leaves m_settings as it was.
    SamplingSettings s = m_settings;
    s.nSampleMode = k;
    const bool taken = k == 2 ? ReadIntField(this, m_marks, kMinMarks, int(kMaxInterval), s.nMarkInterval)
                              : ReadNumberField(this, k == 0 ? m_time : m_distance, kMinSeconds, kMaxInterval,
                                                k == 0 ? s.dTimeInterval : s.dDistInterval);
    if (!taken)
        return;
    // Called for the value it stores; the result is ignored, so a bad text in a hidden field does
    // not hold back OK.
    if (k != 0)
        NumberFieldRefusal(m_time->text(), kMinSeconds, kMaxInterval, s.dTimeInterval);
    if (k != 1)
        NumberFieldRefusal(m_distance->text(), kMinSeconds, kMaxInterval, s.dDistInterval);
    if (k != 2)
        IntFieldRefusal(m_marks->text(), kMinMarks, int(kMaxInterval), s.nMarkInterval);
    s.Normalise();
    SamplingRange r = m_range;
    r.bUseRange = m_part->isChecked();
    // The order of the limits matters only when the range is used; with the whole series chosen,
    // the earlier limits are kept. Equal limits are refused: 10 to 10 fails, 10 to 11 passes.
    if (r.bUseRange) {
        r.nRangeStart = m_start->value();
        r.nRangeEnd = m_end->value();
        if (r.nRangeStart >= r.nRangeEnd) {
            QMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("取样终点必需大于取样起点"));
            return;
        }
    }
    m_settings = s;
    m_range = r;
    QDialog::accept();
}

// ---- the editor

CDealDeep::CDealDeep(DealDeepContext context, QWidget* parent) : QDialog(parent), m_context(std::move(context))
{
    setWindowTitle(QStringLiteral("采集水深取样"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // Every question and message of the editor goes through this replaceable function, which
    // returns the QMessageBox button pressed. The two dialog runners below can be replaced in the
    // same way.
    Ask = [this](int icon, const QString& textIn, int buttons) {
        QMessageBox box(icon == kIconQuestion ? QMessageBox::Question : QMessageBox::Information,
                        QStringLiteral("提示"), textIn,
                        buttons == kButtonsYesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, this);
        return box.exec();
    };
    RunSamplingDialog = [](CDealDeepSampling& d) { return d.exec() == QDialog::Accepted; };
    RunInputDialog = [](CDealDeepInput& d) { return d.exec() == QDialog::Accepted; };

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(1, 0, 1, 1);
    layout->setSpacing(1);
    buildMenuAndToolBar();
    layout->setMenuBar(m_menu);
    layout->addWidget(m_toolbar, 0, 0, 1, 2);
    m_canvas = new DealDeepCanvas(*this);
    layout->addWidget(m_canvas, 1, 0);
    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_vbar->setRange(0, DealDeepView::kVerticalRange);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_hbar->setRange(0, DealDeepView::kHorizontalRange);
    layout->addWidget(m_vbar, 1, 1);
    layout->addWidget(m_hbar, 2, 0);
    layout->setRowStretch(1, 1);
    auto* statusRow = new QHBoxLayout;
    // A width of 0 lets the last field take the remaining space. Fields 0 to 2 show date, time and
    // depth under the pointer, 3 the depth range, and 4 the editor's prompt or the file path.
    const int widths[] = {75, 75, 60, 155, 0};
    for (int k = 0; k < 5; ++k) {
        m_status[k] = new QLineEdit(this);
        m_status[k]->setReadOnly(true);
        m_status[k]->setObjectName(QStringLiteral("edit%1").arg(1123 + k));
        if (widths[k])
            m_status[k]->setFixedWidth(widths[k]);
        statusRow->addWidget(m_status[k]);
    }
    layout->addLayout(statusRow, 3, 0, 1, 2);
    // A scroll by the user goes to the view first and then asks for a repaint, which draws from
    // the new position.
    connect(m_hbar, &QScrollBar::valueChanged, this, [this](int v) {
        m_editor.view.SetHorizontalPosition(v);
        m_canvas->update();
    });
    connect(m_vbar, &QScrollBar::valueChanged, this, [this](int v) {
        m_editor.view.SetVerticalPosition(v);
        m_canvas->update();
    });
    resize(1100, 700);
}

CDealDeep::~CDealDeep() = default;

void CDealDeep::buildMenuAndToolBar()
{
    m_menu = new QMenuBar(this);
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("toolbar293"));
    std::map<int, QAction*> actions;
    for (const CommandText& c : kCommands) {
        auto* action = new QAction(QString::fromUtf8(c.menu), this);
        action->setToolTip(QString::fromUtf8(c.tip));
        action->setData(c.id);
        const int id = c.id;
        connect(action, &QAction::triggered, this, [this, id] { Command(id); });
        actions[c.id] = action;
    }
    for (const MenuGroup& g : kMenus) {
        QMenu* menu = m_menu->addMenu(QString::fromUtf8(g.title));
        // Each id needs a row in kCommands: for an unknown one, actions[id] would insert and
        // return a null action.
        for (int id : g.ids)
            if (id)
                menu->addAction(actions[id]);
            else
                menu->addSeparator();
    }
    for (int id : kToolbar) {
        if (!id) {
            m_toolbar->addSeparator();
            continue;
        }
        // The toolbar has its own actions, because they show the tip as their text where the menu
        // shows its own wording. Both kinds end in Command with the same id.
        QAction* button = m_toolbar->addAction(QString::fromUtf8(commandText(id).tip));
        button->setToolTip(QString::fromUtf8(commandText(id).tip));
        connect(button, &QAction::triggered, this, [this, id] { Command(id); });
    }
}

int CDealDeep::message(const std::string& textIn, int icon, int buttons)
{
    return Ask(icon, QString::fromStdString(textIn), buttons);
}

bool CDealDeep::requireFile()
{
    if (m_editor.IsOpen())
        return true;
    message(std::string(text::kOpenFirst));
    return false;
}

bool CDealDeep::OpenFile(const std::filesystem::path& path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const OpenOutcome outcome = m_editor.Open(path);
    // The cursor is restored before a message can appear, so the box is not shown under a wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (!outcome.strMessage.empty())
        message(outcome.strMessage);
    // Done after a failed open too, so the controls show whatever state the editor was left in.
    syncControls();
    m_canvas->update();
    return outcome.bOpened;
}

void CDealDeep::Command(int id)
{
    DealDeepView& view = m_editor.view;
    const bool open = m_editor.IsOpen();
    // A case that breaks goes on to the syncControls and repaint at the end. A case that returns
    // has done its own updating or needs none.
    switch (id) {
    case kOpen: {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("打开文件"), QString::fromStdString(m_context.dataFolder.string()),
            QStringLiteral("原始测量文件 (*.org *.ORG);;取样成果文件(*.dep *.DEP)"));
        if (!path.isEmpty())
            OpenFile(path.toStdString());
        return;
    }
    case kSave:
        if (requireFile()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const SaveOutcome outcome = m_editor.Save(m_context.convertPar);
            QApplication::restoreOverrideCursor();
            message(outcome.strMessage);
        }
        return;
    // close() leads to closeEvent, so leaving by the menu asks the same questions as closing the
    // window.
    case kExit: close(); return;
    case kSamplingMode:
        if (requireFile())
            openSampling(false);
        return;
    case kRange:
        if (requireFile())
            m_editor.StartRangeMode();
        break;
    case kAuto:
        if (!requireFile())
            return;
        m_editor.RepairSpikes();
        // The repaint is requested before the message, so the changed profile can be drawn while
        // the box is open.
        m_canvas->update();
        Ask(kIconInfo, q(text::kAutoDone), kButtonsOk);
        // Focus goes back to the canvas so that the arrow keys scroll again.
        m_canvas->setFocus();
        return;
    case kRefresh:
        if (requireFile())
            m_editor.ApplySampling();
        break;
    case kNextZero:
        // The search runs only with a file open, and the focus moves only when it reports success.
        if (requireFile() && m_editor.NextZeroDepth())
            m_canvas->setFocus();
        break;
    case kDelete: m_editor.StartDeleteMode(); break;
    case kDepthIn:
    case kDepthOut:
    case kTimeIn:
    case kTimeOut:
        if (!open)
            return; // the zoom commands say nothing without a file
        // The chosen zoom step is run as the condition; when it returns false, the repaint is
        // skipped.
        if (id == kDepthIn ? view.ZoomDepthIn() : id == kDepthOut ? view.ZoomDepthOut()
                           : id == kTimeIn  ? view.ZoomTimeIn()
                                            : view.ZoomTimeOut())
            break;
        return;
    case kHelp:
        QMessageBox::about(this, QStringLiteral("采集水深取样帮助"),
                           QStringLiteral("1.修改有问题的原始测量水深值\n"
                                          "2.按用户设定的取样方式和取样间隔，取出需要的坐标和水深数据"));
        return;
    default: return;
    }
    syncControls();
    m_canvas->update();
}

void CDealDeep::openSampling(bool rangeLocked)
{
    SamplingRange range = m_editor.range;
    // Only the local copy is switched to using the range, so cancelling the dialog leaves the
    // editor's range alone.
    if (rangeLocked)
        range.bUseRange = 1;
    CDealDeepSampling dialog(this, m_editor.settings, range, int(m_editor.workRecords.size()), rangeLocked);
    if (!RunSamplingDialog(dialog))
        return;
    // Both values must be stored before ApplySampling, which is given no arguments.
    m_editor.settings = dialog.Settings();
    m_editor.range = dialog.Range();
    m_editor.ApplySampling();
    m_canvas->update();
}

void CDealDeep::manualInput(const QPoint& p)
{
    const long index = m_editor.PickForInput(p.x(), p.y());
    // A negative index means no record was picked at this point, and no dialog opens.
    if (index < 0)
        return;
    const DealDeepStruct& r = m_editor.workRecords[std::size_t(index)];
    // The highlight holds the record's time. While it is 0 or more, paintArea draws a red line
    // there; the -1 below removes it whether the input was accepted or cancelled.
    m_editor.nEditHighlight = int(r.nTime);
    m_canvas->update();
    // Records hold the depth in hundredths of a metre and the dialog works in metres: 1234 is
    // shown as 12.34.
    CDealDeepInput dialog(this, r.nDepth / 100.0, QString::fromStdString(m_editor.base.TimeText(r.nTime)), r.dX, r.dY,
                          r.bSampled);
    if (RunInputDialog(dialog))
        m_editor.SetDepth(index, dialog.Depth(), dialog.Mark());
    m_editor.nEditHighlight = -1;
    m_canvas->update();
}

// Carries out what the editor asks for in a fixed order: the delete question, the message, then
// the sampling dialog. The status text is set last, so it shows the prompt left after those steps.
void CDealDeep::handle(const MouseOutcome& outcome)
{
    if (outcome.deleteSpan &&
        message(std::string(text::kDeleteSpan), kIconQuestion, kButtonsYesNo) == QMessageBox::Yes)
        m_editor.DeleteRecords(outcome.deleteSpan->first, outcome.deleteSpan->second);
    if (!outcome.strMessage.empty())
        message(outcome.strMessage);
    if (outcome.bOpenSamplingForRange)
        openSampling(true);
    // A prompt takes precedence over the file path; with neither a prompt nor an open file the
    // field is emptied.
    m_status[4]->setText(m_editor.strPrompt.empty() && m_editor.IsOpen()
                             ? QString::fromStdString(CConvert::ShortenPath(m_editor.szFileName.string(), 60))
                             : QString::fromStdString(m_editor.strPrompt));
    // A delete span leads to a repaint even when the user answers No.
    if (outcome.bRepaint || outcome.deleteSpan)
        m_canvas->update();
}

void CDealDeep::showStatus(const QPoint& p)
{
    if (!m_editor.IsOpen())
        return;
    std::string date, time, depth;
    m_editor.StatusTexts(p.x(), p.y(), date, time, depth);
    m_status[0]->setText(QString::fromStdString(date));
    m_status[1]->setText(QString::fromStdString(time));
    m_status[2]->setText(QString::fromStdString(depth));
}

void CDealDeep::syncControls()
{
    // Without the blockers a changed value would emit valueChanged, which sets the view again and
    // asks for another repaint. As paintArea calls this function, a paint could then cause the
    // next one.
    const QSignalBlocker h(m_hbar), v(m_vbar);
    m_hbar->setValue(m_editor.view.nHorizontalPos);
    m_vbar->setValue(m_editor.view.nVerticalPos);
    if (m_editor.IsOpen() && m_editor.lists.bWorkVisible)
        m_status[3]->setText(QString::fromStdString(m_editor.DepthRangeText()));
    // A waiting prompt is not overwritten here; handle() is what writes it.
    if (m_editor.strPrompt.empty())
        m_status[4]->setText(m_editor.IsOpen() ? QString::fromStdString(CConvert::ShortenPath(
                                                     m_editor.szFileName.string(), 60))
                                               : QString());
}

// Draws from back to front: sampling lines, edit highlight, original profile, working profile,
// markers, depth ruler and the marks of the current mouse action. PrepareDisplay must come first,
// as it is given the canvas size and the lists are read after it.
void CDealDeep::paintArea(QPainter& p, int width, int height)
{
    m_editor.PrepareDisplay(width, height);
    const DealDeepEditor& e = m_editor;
    const DealRect& area = e.view.rcDraw;
    const DisplayLists& lists = e.lists;
    for (const DealLine& l : lists.sampleLines)
        drawClipped(p, area, kSkyBlue, l.x1, l.y1, l.x2, l.y2);
    if (e.nEditHighlight >= 0) {
        int x = 0, y = 0;
        // Only x is used from this conversion; the line runs over the full height of the area.
        e.view.DataToScreen(e.nEditHighlight, 0, x, y);
        drawClipped(p, area, kRed, x, 0, x, area.height());
    }
    drawProfile(p, lists.origPoints, dotted(kYellow));
    drawProfile(p, lists.workPoints, QPen(kGreen, 1));
    for (const DealPoint& d : lists.origPoints)
        drawMarker(p, area, kGreen, Qt::SolidLine, d.x, d.y, d.szName, false);
    // New points get the large marker with their name, the others the small one.
    for (const DealPoint& d : lists.workPoints)
        drawMarker(p, area, kGreen, Qt::SolidLine, d.x, d.y, d.szName, d.bNewPoint);
    if (e.IsOpen()) {
        p.setPen(kMagenta);
        for (const auto& [y, metres] : e.view.DepthRuler()) {
            p.drawLine(area.left, y, area.left + 8, y);
            // Text is placed by its baseline, so adding the ascent puts its top at the tick and
            // the label hangs below it. 12.34 is written as 12.3.
            p.drawText(area.left + 2, y + p.fontMetrics().ascent(), QString::asprintf("%.1f", metres));
        }
    }
    paintOverlays(p);
    // The scroll bars are set after the view has been prepared and drawn, so they match the
    // picture.
    syncControls();
}

void CDealDeep::paintOverlays(QPainter& p)
{
    const DealDeepEditor& e = m_editor;
    // The first corner is kept as time and depth, so it stays on its place in the data when the
    // view moves; the opposite corner is in pixels. normalized() allows a drag up and to the left,
    // say from (200,150) to (120,90), which would otherwise give a negative size.
    if (e.state == MouseState::DeleteSecond && e.bDeleteCornerSet) {
        int x = 0, y = 0;
        e.view.DataToScreen(e.nDeleteCornerTime, e.nDeleteCornerDepth, x, y);
        p.setPen(dotted(kRed));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(x, y), QPoint(e.rubberX, e.rubberY)).normalized());
    }
    if (e.state == MouseState::DepthDrag) {
        // The index is checked because it may be negative or past the end of the records; the
        // trail is drawn in either case.
        if (e.nDragRecord >= 0 && std::size_t(e.nDragRecord) < e.workRecords.size()) {
            const DealDeepStruct& r = e.workRecords[std::size_t(e.nDragRecord)];
            int x = 0, y = 0;
            e.view.DataToScreen(r.nTime, DrawnDepth(r.nDepth), x, y);
            drawMarker(p, e.view.rcDraw, kRed, Qt::DotLine, x, y, r.szName, r.bNewPoint);
        }
        p.setPen(QPen(Qt::white, 1));
        // Starting at 1 pairs each point with the one before it, and an empty or one-point trail
        // draws nothing.
        for (std::size_t k = 1; k < e.dragTrail.size(); ++k)
            p.drawLine(e.dragTrail[k - 1].first, e.dragTrail[k - 1].second, e.dragTrail[k].first,
                       e.dragTrail[k].second);
    }
    if (e.state == MouseState::LineDrag && e.nLineCurrent >= 0) {
        int x = 0, y = 0;
        e.view.DataToScreen(e.workRecords[std::size_t(e.nLineCurrent)].nTime, 0, x, y);
        p.setPen(dotted(kRed));
        p.drawLine(x, 0, x, e.view.LineBottom());
    }
}

// The arrow keys move the scroll bars, whose valueChanged handlers move the view and repaint.
// setValue keeps within the bar's limits: from 3, a step of 5 to the left ends at 0.
void CDealDeep::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left: m_hbar->setValue(m_hbar->value() - kArrowStep); return;
    case Qt::Key_Right: m_hbar->setValue(m_hbar->value() + kArrowStep); return;
    case Qt::Key_Up: m_vbar->setValue(m_vbar->value() - kArrowStep); return;
    case Qt::Key_Down: m_vbar->setValue(m_vbar->value() + kArrowStep); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: return; // Enter never closes the editor
    // Other keys keep their dialog meaning; Escape therefore reaches reject() and its questions.
    default: QDialog::keyPressEvent(e);
    }
}

bool CDealDeep::confirmClose()
{
    if (m_editor.bModified &&
        message(std::string(text::kSaveBeforeExit), kIconQuestion, kButtonsYesNo) == QMessageBox::Yes)
        Command(kSave);
    // Asked after the save question as well, so the user can save and still stay in the editor.
    return message(std::string(text::kExit), kIconQuestion, kButtonsYesNo) != QMessageBox::No;
}

void CDealDeep::reject()
{
    // The flag keeps the questions from coming twice: QDialog::closeEvent calls reject() on a
    // visible dialog, and by then m_closing is already set, so that call passes straight through.
    if (m_closing || confirmClose()) {
        m_closing = true;
        QDialog::reject();
    }
}

void CDealDeep::closeEvent(QCloseEvent* e)
{
    if (m_closing || confirmClose()) {
        // Must be set before the base handler runs, because that handler calls the reject() above.
        m_closing = true;
        e->accept();
        QDialog::closeEvent(e);
    } else {
        // An ignored close event leaves the window open.
        e->ignore();
    }
}

} // namespace postprocess::ui

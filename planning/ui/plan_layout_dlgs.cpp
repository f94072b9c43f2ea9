/*
 * Turns typed numbers into chart lines, either parallels of a straight base line or a fan about a
 * centre. A dialog reads its boxes into m_in, a layout function computes the entities from that,
 * and ApplyLayout appends them to the host's first layer and reports the change. The parallel
 * dialog applies its layout inside accept and closes only if it was taken; the fan dialog just
 * checks its input there, and OnWiringFan computes and applies after the dialog has closed.
 * Library points and picked chart lines end up in the same boxes as typed numbers.
 */
#include "planning/ui/plan_layout_dlgs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "planning/wiring.h"
#include "platform/message_ids.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/number_field.h"

namespace planning::ui {

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// A labelled box; a refusal names it by its label, or by `name` where the label alone does not
// tell it from another (the start's and the end's coordinates).
QLineEdit* addField(QWidget* owner, QGridLayout* grid, int row, int column, const char* label, const QString& value,
                    const char* name = nullptr)
{
    auto* text = new QLabel(u8(label), owner);
    grid->addWidget(text, row, column);
    auto* edit = new QLineEdit(value, owner);
    // The box gets its name from one source, either the explicit name or the label through the
    // buddy link.
    if (name)
        edit->setAccessibleName(u8(name));
    else
        text->setBuddy(edit);
    grid->addWidget(edit, row, column + 1);
    return edit;
}

// The refusal of a box after its name.
FieldRefusal named(QLineEdit* box, const FieldRefusal& refuse)
{
    // The box pointer and the refusal are captured by copy because the returned function is used
    // after this call ends. The name is looked up only when a number is refused.
    return [box, refuse](const QString& text) { refuse(NamedRefusal(NumberFieldName(box->parentWidget(), box), text)); };
}

// Fifteen significant digits let a decimal of that length survive the trip through text, so
// 3456789.1234 put into a box is read back as the same number.
QString number(double value) { return QString::number(value, 'g', 15); }

// The three kinds of number the two dialogs take, each within the range a chart can draw.
bool readCoordinate(QLineEdit* box, double& value, const FieldRefusal& refuse)
{
    return ReadNumberField(box, -kMaxLayoutCoordinate, kMaxLayoutCoordinate, value, named(box, refuse));
}

bool readLength(QLineEdit* box, double& value, const FieldRefusal& refuse)
{
    // The range is symmetric about zero, so a minus sign alone is not refused here. The fan's
    // accept tests its radii separately when it has arcs to draw.
    return ReadNumberField(box, -kMaxLayoutLength, kMaxLayoutLength, value, named(box, refuse));
}

bool readAngle(QLineEdit* box, double& value, const FieldRefusal& refuse)
{
    return ReadNumberField(box, -kMaxLayoutAngle, kMaxLayoutAngle, value, named(box, refuse));
}


} // namespace

// True means the caller may close its dialog, and that includes a chart without a layer. False is
// kept for an empty optional, the sign of an oversized layout.
bool ApplyLayout(const LayoutHost& host, QWidget* parent, const std::optional<LayoutEntities>& layout)
{
    if (!layout) {
        host.showMessage(parent, QString::fromUtf8(kTooManyLinesText.data(), qsizetype(kTooManyLinesText.size())));
        return false;
    }
    // The shared pointer keeps the layer alive until the append and the redraw are done.
    const std::shared_ptr<chart::CLayer> layer = host.firstLayer ? host.firstLayer() : nullptr;
    if (!layer)
        return true; // a chart without a layer takes nothing
    AppendLayout(*layer, *layout);
    if (host.graphicsChanged)
        host.graphicsChanged();
    return true;
}

// ---- straight-line parallel layout

CPlanlinePara::CPlanlinePara(LayoutHost host, QWidget* parent) : QDialog(parent), m_host(std::move(host))
{
    setWindowTitle(u8("平行布线"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(new QLabel(u8("起点坐标:"), this), 0, 0);
    // addField fills two cells, so x takes columns 1 and 2, y takes 3 and 4, and the button goes
    // to column 5. Start and end share their label texts, hence the longer names for refusals.
    m_editStartX = addField(this, grid, 0, 1, "北坐标(x)", "0", "起点北坐标(x)");
    m_editStartY = addField(this, grid, 0, 3, "东坐标(y)", "0", "起点东坐标(y)");
    auto* pickStart = new QPushButton(u8("选取"), this);
    grid->addWidget(pickStart, 0, 5);
    grid->addWidget(new QLabel(u8("终点坐标:"), this), 1, 0);
    m_editEndX = addField(this, grid, 1, 1, "北坐标(x)", "0", "终点北坐标(x)");
    m_editEndY = addField(this, grid, 1, 3, "东坐标(y)", "0", "终点东坐标(y)");
    auto* pickEnd = new QPushButton(u8("选取"), this);
    grid->addWidget(pickEnd, 1, 5);
    m_editSpacing = addField(this, grid, 2, 0, "平行间距:", "0");
    grid->addWidget(new QLabel(QStringLiteral("m"), this), 2, 2);
    m_editLeft = addField(this, grid, 3, 0, "左边条数:", "0");
    m_editRight = addField(this, grid, 4, 0, "右边条数:", "0");
    m_checkBase = new QCheckBox(u8("画出基准线"), this);
    grid->addWidget(m_checkBase, 5, 0, 1, 2);
    auto* pickLine = new QPushButton(u8("屏幕选线"), this);
    grid->addWidget(pickLine, 5, 3, 1, 2);
    layout->addWidget(platform::ui::OkCancelButtons(this));
    connect(pickStart, &QPushButton::clicked, this, [this] { PickLibrary(true); });
    connect(pickEnd, &QPushButton::clicked, this, [this] { PickLibrary(false); });
    connect(pickLine, &QPushButton::clicked, this, [this] {
        if (m_host.startLinePick)
            m_host.startLinePick();
    });
}

// The chart is given this dialog's handle for a line pick, so the registration is dropped before
// the object goes.
CPlanlinePara::~CPlanlinePara() { unregisterReceiver(); }

bool CPlanlinePara::ReadControls()
{
    const auto refuse = [this](const QString& text) { m_host.showMessage(this, text); };
    // The chain stops at the first refused box, so one message appears at a time; members read
    // before it already hold their new values. The comma expression yields true whatever the check
    // box says, otherwise an unticked box would count as a failed read.
    return readCoordinate(m_editStartX, m_in.startX, refuse) && readCoordinate(m_editStartY, m_in.startY, refuse) &&
           readCoordinate(m_editEndX, m_in.endX, refuse) && readCoordinate(m_editEndY, m_in.endY, refuse) &&
           readLength(m_editSpacing, m_in.spacing, refuse) && ReadIntBox(m_editLeft, m_in.leftCount, named(m_editLeft, refuse)) &&
           ReadIntBox(m_editRight, m_in.rightCount, named(m_editRight, refuse)) && (m_in.drawBaseLine = m_checkBase->isChecked(), true);
}

// Rewrites just the coordinates, the only values a pick changes.
void CPlanlinePara::ShowControls()
{
    m_editStartX->setText(number(m_in.startX));
    m_editStartY->setText(number(m_in.startY));
    m_editEndX->setText(number(m_in.endX));
    m_editEndY->setText(number(m_in.endY));
}

void CPlanlinePara::PickLibrary(bool start)
{
    // The boxes are read first because ShowControls rewrites all four coordinates from m_in.
    // Without this, a start of 100 typed over 0 would fall back to 0 when the end point is picked.
    // One bad number therefore blocks the pick.
    if (!ReadControls() || !m_host.pickLibraryPoint)
        return;
    if (const std::optional<Coordinate> p = m_host.pickLibraryPoint(this)) {
        (start ? m_in.startX : m_in.endX) = p->x;
        (start ? m_in.startY : m_in.endY) = p->y;
        ShowControls();
    }
}

platform::LRESULT CPlanlinePara::onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam)
{
    if (msg == platform::msg::WM_PLAN_PICKLINE && lParam) {
        const auto* line = reinterpret_cast<const chart::SurveyLine*>(lParam);
        // The line replaces all four coordinates, so unlike PickLibrary this need not read the
        // boxes first. Spacing and counts stay as typed until they are next read.
        m_in.startX = line->start.x;
        m_in.startY = line->start.y;
        m_in.endX = line->end.x;
        m_in.endY = line->end.y;
        ShowControls();
    }
    return 0;
}

void CPlanlinePara::accept()
{
    if (!ReadControls())
        return;
    // A refused layout keeps the dialog open with its numbers, so they can be corrected.
    if (!ApplyLayout(m_host, this, StraightParallelLayout(m_in, m_host.PlanColour())))
        return;
    QDialog::accept();
    // A line pick may still be running when the dialog closes, so the chart is put back to no
    // tool.
    if (m_host.endPick)
        m_host.endPick();
}

// Esc and the window's close button come here too, so they also end a running pick.
void CPlanlinePara::reject()
{
    QDialog::reject();
    if (m_host.endPick)
        m_host.endPick();
}

// ---- fan layout

CPlanArcDesign::CPlanArcDesign(LayoutHost host, QWidget* parent) : QDialog(parent), m_host(std::move(host))
{
    setWindowTitle(u8("扇形布线"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // m_in is constructed before this body runs, so its defaults supply the first texts.
    m_editX = addField(this, grid, 0, 0, "北坐标(x):", number(m_in.centreX));
    m_editY = addField(this, grid, 1, 0, "东坐标(y):", number(m_in.centreY));
    auto* pick = new QPushButton(u8("选取"), this);
    grid->addWidget(pick, 0, 2);
    m_editStart = addField(this, grid, 2, 0, "起始角:", number(m_in.startAngle));
    grid->addWidget(new QLabel(u8("度"), this), 2, 2);
    m_editStep = addField(this, grid, 3, 0, "间隔角:", number(m_in.stepAngle));
    grid->addWidget(new QLabel(u8("度"), this), 3, 2);
    m_editCount = addField(this, grid, 4, 0, "布线数:", QString::number(m_in.count));
    m_editInner = addField(this, grid, 5, 0, "内弧半径:", number(m_in.innerRadius));
    m_editOuter = addField(this, grid, 6, 0, "外弧半径:", number(m_in.outerRadius));
    m_checkBoundary = new QCheckBox(u8("画边界"), this);
    grid->addWidget(m_checkBoundary, 7, 0, 1, 2);
    layout->addWidget(platform::ui::OkCancelButtons(this));
    connect(pick, &QPushButton::clicked, this, [this] {
        if (!ReadControls() || !m_host.pickLibraryPoint)
            return;
        if (const std::optional<Coordinate> p = m_host.pickLibraryPoint(this)) {
            // The point goes into the boxes only; accept reads it into m_in later.
            m_editX->setText(number(p->x));
            m_editY->setText(number(p->y));
        }
    });
}

bool CPlanArcDesign::ReadControls()
{
    const auto refuse = [this](const QString& text) { m_host.showMessage(this, text); };
    return readCoordinate(m_editX, m_in.centreX, refuse) && readCoordinate(m_editY, m_in.centreY, refuse) &&
           readAngle(m_editStart, m_in.startAngle, refuse) && readAngle(m_editStep, m_in.stepAngle, refuse) &&
           ReadIntBox(m_editCount, m_in.count, named(m_editCount, refuse)) && readLength(m_editInner, m_in.innerRadius, refuse) &&
           readLength(m_editOuter, m_in.outerRadius, refuse) &&
           (m_in.drawBoundary = m_checkBoundary->isChecked(), true);
}

void CPlanArcDesign::accept()
{
    // An oversized fan is refused here, before the dialog closes, so the count can be corrected.
    if (!ReadControls())
        return;
    if (m_in.count > kMaxLayoutLines) {
        m_host.showMessage(this, QString::fromUtf8(kTooManyLinesText.data(), qsizetype(kTooManyLinesText.size())));
        return;
    }
    // Radii matter here only when the boundary is drawn: an inner radius of 0 with an outer of 500
    // passes without it and is refused with it.
    if (m_in.drawBoundary && !(m_in.innerRadius > 0 && m_in.outerRadius > 0)) {
        m_host.showMessage(this, QString::fromUtf8(kFanArcRadiusText.data(), qsizetype(kFanArcRadiusText.size())));
        return;
    }
    QDialog::accept();
}

void OnWiringFan(const LayoutHost& host, QWidget* parent)
{
    // Asked before the dialog opens, so nobody fills in a form whose lines have nowhere to go.
    if (!host.firstLayer || !host.firstLayer())
        return;
    CPlanArcDesign dialog(host, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog has already closed, so the result is not needed; an oversized layout still brings
    // up the message over the parent.
    ApplyLayout(host, parent, FanLayout(dialog.m_in));
}

} // namespace planning::ui

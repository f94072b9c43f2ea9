/*
 * Edits the offsets of two receivers in one dialog and their antenna heights in another. For both,
 * the caller sets the public members, calls OnInitDialog() to copy them into the controls, and
 * reads the members back after OK. In the offsets dialog a group index joins the selectors,
 * fields, texts and numbers; picking a named point overwrites the three fields of its group.
 * accept() checks everything into local copies and stores the numbers together at the end, so a
 * refusal leaves all of them unchanged.
 */
#include "acquisition/ui/offset_set_dlg.h"

#include "platform/c_number.h"
#include "platform/ui/number_field.h"

#include "platform/ui/dialog_buttons.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace acquisition::ui {

namespace {
// m: the largest offset, antenna height or circle radius a vessel has; a number beyond it is a typing
// slip that would carry absurd coordinates into every record.
constexpr double kMaxOffset = 10000.0;

// Three decimals give millimetres: 1.5 becomes "1.500".
QString metres(double v) { return QString::number(v, 'f', 3); }

// Builds the head from the unit direction d and its perpendicular n: 7 pixels long and 4 to each
// side. For the arrow from (200, 220) to (200, 120), d is (0, -1), n is (1, 0), and the base
// corners fall at (204, 127) and (196, 127). The two points must differ, since d divides by their
// distance. The head is filled with the painter's current brush.
void drawArrow(QPainter& p, QPointF from, QPointF to, const QString& label)
{
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    p.drawPolygon(QPolygonF({to, to - 7 * d + 4 * n, to - 7 * d - 4 * n}));
    p.drawText(to + 6 * d + QPointF(-4, 5), label);
}

// The vessel from above, bow up, with the axes the offsets are measured along (x to starboard, y
// forward) and a receiver's antenna and survey point placed from the reference point; beside it the
// vessel from astern with h upward.
QPixmap OffsetPicture()
{
    QPixmap pixmap(240, 280);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 2));
    QPainterPath hull(QPointF(90, 30));
    // The hull is symmetric about x = 90, so both curves must change together: control points at
    // 130 and 135 here mirror those at 50 and 45 below.
    hull.cubicTo(130, 60, 135, 100, 135, 140);
    hull.lineTo(135, 240);
    hull.lineTo(45, 240);
    hull.lineTo(45, 140);
    hull.cubicTo(45, 100, 50, 60, 90, 30);
    p.drawPath(hull);
    const QPointF origin(90, 170);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    drawArrow(p, origin, origin + QPointF(70, 0), QStringLiteral("x"));
    // Pixel y grows downward, so forward is a negative step.
    drawArrow(p, origin, origin + QPointF(0, -120), QStringLiteral("y"));
    p.drawEllipse(origin, 3, 3);
    const QPointF antenna(115, 95), point(68, 205);
    p.setPen(QPen(Qt::blue, 1, Qt::DashLine));
    // Each position is reached by two dashed legs, first along x, then along y. The antenna lies
    // 25 right of and 75 above the origin, giving two positive offsets; the survey point lies 22
    // left and 35 below, giving two negative ones.
    p.drawLine(origin, QPointF(antenna.x(), origin.y()));
    p.drawLine(QPointF(antenna.x(), origin.y()), antenna);
    p.setPen(QPen(Qt::red, 1, Qt::DashLine));
    p.drawLine(origin, QPointF(point.x(), origin.y()));
    p.drawLine(QPointF(point.x(), origin.y()), point);
    p.setPen(QPen(Qt::blue, 2));
    // Without this the antenna circle would be filled with the black brush left from the arrows.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(antenna, 5, 5);
    p.drawText(antenna + QPointF(-12, -10), QStringLiteral("天线"));
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(point + QPointF(-5, -5), point + QPointF(5, 5));
    p.drawLine(point + QPointF(-5, 5), point + QPointF(5, -5));
    p.drawText(point + QPointF(-20, 22), QStringLiteral("测量点"));
    // From astern: the waterline, the mast and the height of the antenna above the reference point.
    p.setPen(QPen(Qt::darkGray, 2));
    p.drawPolyline(QPolygonF({QPointF(170, 200), QPointF(178, 240), QPointF(222, 240), QPointF(230, 200)}));
    p.setPen(QPen(Qt::darkCyan, 1, Qt::DashLine));
    p.drawLine(QPointF(160, 220), QPointF(238, 220));
    p.setPen(QPen(Qt::black, 1));
    // Restores the fill for the arrow head after the hollow shapes.
    p.setBrush(Qt::black);
    drawArrow(p, QPointF(200, 220), QPointF(200, 120), QStringLiteral("h"));
    return pixmap;
}

} // namespace

COffsetSetDlg::COffsetSetDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("偏移设置"));
    auto* outer = new QVBoxLayout(this);
    auto* sides = new QHBoxLayout;
    outer->addLayout(sides);
    auto* pictureBox = new QGroupBox(QStringLiteral("偏移示意图"), this);
    pictureBox->setObjectName(QStringLiteral("offsetPicture"));
    auto* picture = new QLabel(pictureBox);
    picture->setPixmap(OffsetPicture());
    (new QVBoxLayout(pictureBox))->addWidget(picture);
    sides->addWidget(pictureBox);
    auto* layout = new QVBoxLayout;
    sides->addLayout(layout);
    const QString receivers[] = {QStringLiteral("GPS1偏移"), QStringLiteral("GPS2偏移")};
    const QString kinds[] = {QStringLiteral("天线偏移"), QStringLiteral("测量点偏移")};
    const QString axes[] = {QStringLiteral("x:"), QStringLiteral("y:"), QStringLiteral("h:")};
    for (int r = 0; r < 2; ++r) {
        auto* box = new QGroupBox(receivers[r], this);
        auto* grid = new QGridLayout(box);
        for (int k = 0; k < 2; ++k) {
            // Yields the group order declared with kGroups: the second receiver's survey point is
            // 1 * 2 + 1 = 3.
            const int g = r * 2 + k;
            grid->addWidget(new QLabel(kinds[k], this), k * 2, 0);
            m_selectors[g] = new QComboBox(this);
            grid->addWidget(new QLabel(QStringLiteral("选择"), this), k * 2, 1);
            grid->addWidget(m_selectors[g], k * 2, 2, 1, 4);
            for (int a = 0; a < 3; ++a) {
                m_edits[g][a] = new QLineEdit(this);
                // Wide enough for a signed offset with its millimetres.
                m_edits[g][a]->setMinimumWidth(m_edits[g][a]->fontMetrics().horizontalAdvance(QStringLiteral("-0000.000")) + 12);
                // Refusals name the box by its group, its kind and its axis ("GPS1偏移 天线偏移 x").
                m_edits[g][a]->setAccessibleName(receivers[r] + QLatin1Char(' ') + kinds[k] + QLatin1Char(' ') +
                                                 axes[a].chopped(1));
                auto* row = new QHBoxLayout;
                row->addWidget(new QLabel(axes[a], this));
                row->addWidget(m_edits[g][a]);
                row->addWidget(new QLabel(QStringLiteral("米"), this));
                // Each kind takes two grid rows, with the selector above its fields. An axis spans
                // two of six columns, so h occupies columns 4 and 5, under the selector's right
                // end.
                grid->addLayout(row, k * 2 + 1, a * 2, 1, 2);
            }
            // The group is captured by value because g ends with the loop pass. The activated
            // signal comes from a user's choice, not from setCurrentIndex(), so OnInitDialog()
            // does not overwrite the texts it was handed.
            connect(m_selectors[g], &QComboBox::activated, this, [this, g](int position) { OnSelect(g, position); });
        }
        layout->addWidget(box);
    }
    m_checkCircle = new QCheckBox(QStringLiteral("显示测量圆"), this);
    m_editRadius = new QLineEdit(this);
    m_editRadius->setObjectName(QStringLiteral("circleRadius"));
    auto* circle = new QFormLayout;
    circle->addRow(m_checkCircle);
    circle->addRow(QStringLiteral("测量圆半径："), m_editRadius);
    layout->addLayout(circle);
    outer->addWidget(platform::ui::OkCancelButtons(this));
}

// Call this after the members are filled. Clearing each list first lets it run again without
// doubling the entries.
void COffsetSetDlg::OnInitDialog()
{
    for (int g = 0; g < kGroups; ++g) {
        QComboBox* s = m_selectors[g];
        s->clear();
        // The custom entry takes position 0, so offset point i stands at position i + 1;
        // OnSelect() relies on this.
        s->addItem(QStringLiteral("自定义"));
        for (const OffsetPoint& p : m_arrOffsetPoints)
            s->addItem(QString::fromStdString(p.name));
        const auto& v = m_strValues[g];
        const auto number = [](const QString& text) { return platform::parseWholeFinite(text.toStdString()).value_or(0.0); };
        // A text that does not parse counts as 0.0 for this comparison only; the field still shows
        // the text itself.
        s->setCurrentIndex(MatchingOffsetPoint(m_arrOffsetPoints, number(v[0]), number(v[1]), number(v[2])));
        // Groups 0 and 1 belong to the first receiver and stay editable. accept() later reads this
        // enabled state to decide which groups to check.
        const bool enabled = g < 2 || m_bGps2Enabled;
        s->setEnabled(enabled);
        for (QLineEdit* e : m_edits[g])
            e->setEnabled(enabled);
    }
    showMembers();
}

// The offset fields come from m_strValues, not m_dValues, so the caller has to fill both in
// agreement.
void COffsetSetDlg::showMembers()
{
    for (int g = 0; g < kGroups; ++g)
        for (int a = 0; a < 3; ++a)
            m_edits[g][a]->setText(m_strValues[g][a]);
    m_checkCircle->setChecked(m_bDisplayCircle != 0);
    m_editRadius->setText(NumberFieldText(m_dCircleRadius));
}

// Copies the texts of all groups unchecked, disabled ones included. As this runs before any check,
// m_strValues can hold refused text after a Cancel. The radius is left to accept(), which reads it
// as a number.
void COffsetSetDlg::readControls()
{
    for (int g = 0; g < kGroups; ++g)
        for (int a = 0; a < 3; ++a)
            m_strValues[g][a] = m_edits[g][a]->text();
    m_bDisplayCircle = m_checkCircle->isChecked() ? 1 : 0;
}

// "自定义" keeps what the fields hold.
void COffsetSetDlg::OnSelect(int group, int position)
{
    readControls();
    // Position 0 is the custom entry and ends here. Position 3 takes the point at index 2.
    if (position < 1 || position > static_cast<int>(m_arrOffsetPoints.size()))
        return;
    const OffsetPoint& p = m_arrOffsetPoints[static_cast<std::size_t>(position - 1)];
    m_strValues[group] = {metres(p.x), metres(p.y), metres(p.z)};
    for (int a = 0; a < 3; ++a)
        m_edits[group][a]->setText(m_strValues[group][a]);
}

void COffsetSetDlg::accept()
{
    readControls();
    // Every offset the crew can edit is a finite length within the vessel's reach, or refused.
    std::array<std::array<double, 3>, kGroups> values = m_dValues;
    // The local array starts as a copy of m_dValues, so groups skipped below keep the numbers they
    // came with.
    for (int g = 0; g < kGroups; ++g) {
        // OnInitDialog() enables the three fields of a group together, so the first one speaks for
        // all.
        if (!m_edits[g][0]->isEnabled())
            continue;
        for (int a = 0; a < 3; ++a)
            if (!ReadNumberField(this, m_edits[g][a], -kMaxOffset, kMaxOffset, values[g][a]))
                return;
    }
    // The radius is checked even when the circle is not displayed.
    double radius = m_dCircleRadius;
    if (!ReadNumberField(this, m_editRadius, 0.0, kMaxOffset, radius))
        return;
    m_dValues = values;
    m_dCircleRadius = radius;
    QDialog::accept();
}

// Takes one height per receiver, with the same sequence of filling, OnInitDialog() and OK as the
// offsets dialog.
CDialogAntHgtSetup::CDialogAntHgtSetup(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("天线高设置"));
    m_edit1 = new QLineEdit(this);
    m_edit2 = new QLineEdit(this);
    auto* layout = new QVBoxLayout(this);
    const std::pair<QString, QLineEdit*> groups[] = {{QStringLiteral("GPS1天线高"), m_edit1},
                                                     {QStringLiteral("GPS2天线高"), m_edit2}};
    for (const auto& [title, edit] : groups) {
        auto* box = new QGroupBox(title, this);
        auto* form = new QFormLayout(box);
        form->addRow(QStringLiteral("天线高(m):"), edit);
        layout->addWidget(box);
    }
    layout->addWidget(platform::ui::OkCancelButtons(this));
}

void CDialogAntHgtSetup::OnInitDialog()
{
    m_edit1->setText(NumberFieldText(m_dGps1));
    m_edit2->setText(NumberFieldText(m_dGps2));
}

void CDialogAntHgtSetup::accept()
{
    // Locals keep the pair consistent: when the second height is refused, the first is not stored
    // either. A refused first height ends the test, so only one refusal appears at a time.
    double h1 = m_dGps1, h2 = m_dGps2;
    if (!ReadNumberField(this, m_edit1, -kMaxOffset, kMaxOffset, h1) ||
        !ReadNumberField(this, m_edit2, -kMaxOffset, kMaxOffset, h2))
        return;
    m_dGps1 = h1;
    m_dGps2 = h2;
    QDialog::accept();
}

} // namespace acquisition::ui

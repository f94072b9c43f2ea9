/*
 * Shows four modal dialogs that edit plain public members. The host sets the members, calls
 * OnInitDialog to copy them into the controls, then runs the dialog. OK arrives in accept, which
 * reads the boxes into locals first and writes the members only when the last of them has been
 * taken; a refused box returns early, so the dialog stays open and the members keep their old
 * values. Cancel does not reach accept at all. Real numbers take their range from the project
 * settings key, whole numbers from fixed limits.
 */
#include "acquisition/ui/small_settings_dlgs.h"

#include "acquisition/settings_fields.h"
#include "project/survey_file_save.h"
#include "platform/ui/dialog_buttons.h"
#include "shell/ui/color_picker.h"
#include "platform/ui/number_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <string_view>

namespace acquisition::ui {

namespace {

// The box within the range its key of the project settings file holds, so that what is taken
// here always reads back; a refused text is said by the box's name and the box takes the focus.
bool readField(QDialog* dialog, QLineEdit* box, std::string_view key, double& value)
{
    const platform::NumberRange range = project::ProjectSettingsNumberRange(key);
    return ReadNumberField(dialog, box, range.min, range.max, value);
}

} // namespace

CSmoothSetting::CSmoothSetting(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("平滑设置"));
    auto* form = new QFormLayout(this);
    // The loop variable is a reference to the pointer, so each new box is stored in m_edits
    // itself. With a plain copy the array, which has no initialiser, would keep indeterminate
    // pointers.
    for (QLineEdit*& e : m_edits)
        e = new QLineEdit(this);
    form->addRow(QStringLiteral("位置平滑:"), m_edits[0]);
    form->addRow(QStringLiteral("航向平滑:"), m_edits[1]);
    form->addRow(platform::ui::OkCancelButtons(this, QStringLiteral("设置")));
}

// Qt does not call this by itself: the host has to call it after setting the members and before
// running the dialog, otherwise the boxes open empty.
void CSmoothSetting::OnInitDialog()
{
    m_edits[0]->setText(QString::number(m_nPosSmooth));
    m_edits[1]->setText(QString::number(m_nHeadingSmooth));
}

void CSmoothSetting::accept()
{
    // Locals stand in for the members until both boxes are read. If position is taken and heading
    // refused, m_nPosSmooth must not already hold the new number.
    int position = m_nPosSmooth, heading = m_nHeadingSmooth;
    // The || stops at the first refusal, so the user gets one message at a time, for the uppermost
    // bad box.
    if (!ReadIntField(this, m_edits[0], 0, kMaxSmoothCount, position) ||
        !ReadIntField(this, m_edits[1], 0, kMaxSmoothCount, heading))
        return;
    m_nPosSmooth = position;
    m_nHeadingSmooth = heading;
    QDialog::accept();
}

CWorkRangeSetup::CWorkRangeSetup(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("工作区域设置"));
    m_check = new QCheckBox(QStringLiteral("显示工作区域框"), this);
    for (QLineEdit*& e : m_edits)
        e = new QLineEdit(this);
    auto* group = new QGroupBox(QStringLiteral("工作区域"), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("宽(米)"), this), 0, 0);
    grid->addWidget(m_edits[0], 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("高(米)"), this), 0, 2);
    grid->addWidget(m_edits[1], 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("左下角平面坐标"), this), 1, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Xs ="), this), 2, 0);
    grid->addWidget(m_edits[2], 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Yw ="), this), 2, 2);
    grid->addWidget(m_edits[3], 2, 3);
    // Created without a parent on purpose: addLayout below hands it to the dialog's main layout,
    // which then owns it.
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("比例尺    1:"), m_edits[4]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_check);
    layout->addWidget(group);
    layout->addLayout(form);
    layout->addWidget(platform::ui::OkCancelButtons(this));
}

void CWorkRangeSetup::OnInitDialog()
{
    m_check->setChecked(m_bShowRange);
    // The order width, height, Xs, Yw is the index order of m_edits 0 to 3 and is repeated in
    // accept. The scale sits at index 4 and is handled apart because it is a whole number.
    const double values[4] = {m_dRangeWidth, m_dRangeHeight, m_dRangeXs, m_dRangeYw};
    for (int i = 0; i < 4; ++i)
        m_edits[i]->setText(NumberFieldText(values[i]));
    m_edits[4]->setText(QString::number(m_nRangeScale));
}

void CWorkRangeSetup::accept()
{
    double values[4] = {m_dRangeWidth, m_dRangeHeight, m_dRangeXs, m_dRangeYw};
    // Settings keys matched by index to values and m_edits. Swapping two entries would check a box
    // against the range of another key, for example the height against that of dRangeXs.
    static constexpr std::string_view kKeys[4] = {"dRangeWidth", "dRangeHeight", "dRangeXs", "dRangeYw"};
    for (int i = 0; i < 4; ++i)
        if (!readField(this, m_edits[i], kKeys[i], values[i]))
            return;
    // The scale is the number after "1:", so 1000 stands for 1:1000. It is read last, and a
    // refusal here still discards the four numbers already taken above.
    int scale = m_nRangeScale;
    if (!ReadIntField(this, m_edits[4], 0, kMaxRangeScale, scale))
        return;
    // From here nothing can fail, so the six members change together.
    m_bShowRange = m_check->isChecked();
    m_dRangeWidth = values[0];
    m_dRangeHeight = values[1];
    m_dRangeXs = values[2];
    m_dRangeYw = values[3];
    m_nRangeScale = scale;
    QDialog::accept();
}

CZoneSet::CZoneSet(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("时区设置"));
    m_edit = new QLineEdit(this);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("输出当地时区号:"), m_edit);
    form->addRow(new QLabel(QStringLiteral("如：东8区输入+8,西4区输入-4"), this));
    form->addRow(platform::ui::OkCancelButtons(this));
}

void CZoneSet::OnInitDialog()
{
    m_edit->setText(NumberFieldText(m_dTimeZone));
}

void CZoneSet::accept()
{
    // The zone is a double, so a half-hour offset such as 5.5 can be held as well as whole hours.
    double zone = m_dTimeZone;
    // The range comes from the key dGMTTime, whose name differs from that of the member; the two
    // have to be kept paired by hand.
    if (!readField(this, m_edit, "dGMTTime", zone))
        return;
    m_dTimeZone = zone;
    QDialog::accept();
}

CSystemSet::CSystemSet(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(" 系统设置"));
    // The labels follow the index order of m_colours given at kColours in the header. A new colour
    // needs a label here too: a missing entry would be a null pointer, shown as a row without
    // text.
    static const char* const kLabels[kColours] = {"背景颜色:", "网格标注颜色:", "船体颜色:", "布线颜色:",
                                                  "水深字体颜色:"};
    auto* form = new QFormLayout;
    for (int i = 0; i < kColours; ++i) {
        m_pickers[i] = new CColorPicker(this);
        m_pickers[i]->setMinimumWidth(90);
        form->addRow(QString::fromUtf8(kLabels[i]), m_pickers[i]);
    }
    m_fontSize = new QComboBox(this);
    // Offers eight sizes, 10, 20 and so on up to 80; the member's default of 30 is among them.
    for (int size = 10; size <= 80; size += 10)
        m_fontSize->addItem(QString::number(size));
    form->addRow(QStringLiteral("字体大小:"), m_fontSize);
    m_autoStart = new QCheckBox(QStringLiteral("自动启动"), this);
    m_autoStart->hide(); // the start-up project is chosen with the sounder settings
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_autoStart);
    layout->addWidget(platform::ui::OkCancelButtons(this, QStringLiteral("设置")));
}

void CSystemSet::OnInitDialog()
{
    for (int i = 0; i < kColours; ++i)
        m_pickers[i]->SetColor(m_colours[i]);
    // A stored size the list does not offer is shown as it is, and kept unless another is chosen.
    const QString size = QString::number(m_nFontSize);
    // With a stored size of 35, findText gives -1 and "35" is appended after "80". Without this
    // step setCurrentText would find no match in the list and leave another size selected.
    if (m_fontSize->findText(size) < 0)
        m_fontSize->addItem(size);
    m_fontSize->setCurrentText(size);
    // The box is hidden but still carries the flag: it is set here and read back in accept, so the
    // stored value comes through unchanged.
    m_autoStart->setChecked(m_bAutoStart);
}

void CSystemSet::accept()
{
    // A stored size out of range is shown as it is but not taken back: another must be chosen.
    int size = m_nFontSize;
    // The size is checked before any colour is taken, since it is the only input here that can be
    // refused.
    if (!ReadIntBox(this, m_fontSize, QStringLiteral("字体大小"), kMinFontSize, kMaxFontSize, size))
        return;
    m_nFontSize = size;
    for (int i = 0; i < kColours; ++i)
        m_colours[i] = m_pickers[i]->GetColor();
    m_bAutoStart = m_autoStart->isChecked();
    QDialog::accept();
}

} // namespace acquisition::ui

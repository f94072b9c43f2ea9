/*
 * Runs three input dialogs that hand their values over through public members. For the two
 * settings dialogs the caller fills the members, calls OnInitDialog() to load the controls, and
 * reads the members again once the dialog is accepted. Their accept() first reads the numbers into
 * locals and writes the members only after every check has passed, so a refused or cancelled
 * dialog changes nothing. Radio button ids are positions in the text lists and are stored as they
 * are, which ties the order of those lists to the saved settings.
 */
#include "acquisition/ui/record_settings_dlg.h"

#include "platform/ui/dialog_buttons.h"
#include "platform/ui/number_field.h"
#include "project/survey_file_save.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <limits>

namespace acquisition::ui {

namespace {

const QString kBadFileName = QStringLiteral("文件名不能包含下列任何字符之一\n\\ / : * ? \" < > |");

// Numbers the buttons from 0 in list order, so checkedId() returns the position of the chosen
// text. The group only keeps them exclusive; the layout places them.
QButtonGroup* radios(QWidget* parent, QLayout* layout, const QStringList& texts)
{
    auto* group = new QButtonGroup(parent);
    for (int i = 0; i < texts.size(); ++i) {
        auto* r = new QRadioButton(texts[i], parent);
        group->addButton(r, i);
        layout->addWidget(r);
    }
    return group;
}

void check(QButtonGroup* group, int id)
{
    // button() returns null for an id outside the group; the selection then stays as it was.
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}

// The position is the stored condition: 0 SINGLE, 1 RTD, 2 RTK. OnInitDialog() addresses the last
// one as button(2), so moving an entry changes both the saved meaning and the button that gets
// disabled.
const QStringList kConditions = {QStringLiteral("单点解(SINGLE)"), QStringLiteral("差分解(RTD)"),
                                 QStringLiteral("固定解(RTK)")};
const QStringList kModes = {QStringLiteral("按时间间隔"), QStringLiteral("按距离间隔"),
                            QStringLiteral("手工(按空格键)")};

// One receiver's group: condition, mode and the two intervals.
QGroupBox* receiverGroup(QWidget* parent, const QString& title, QButtonGroup*& condition, QButtonGroup*& mode,
                         QLineEdit*& time, QLineEdit*& distance)
{
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    auto* c = new QVBoxLayout;
    auto* m = new QVBoxLayout;
    condition = radios(parent, c, kConditions);
    mode = radios(parent, m, kModes);
    grid->addWidget(new QLabel(QStringLiteral("条件"), parent), 0, 0);
    // Adding the column to the grid also moves its radio buttons under the box as their parent.
    // That is why disabling the box disables them all, although they were created with the dialog
    // as parent.
    grid->addLayout(c, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("方式"), parent), 0, 1);
    grid->addLayout(m, 1, 1);
    time = new QLineEdit(parent);
    distance = new QLineEdit(parent);
    // The unit beside each box is no name for it: a refusal names the group and the interval.
    time->setAccessibleName(title + QStringLiteral(" 时间间隔(毫秒)"));
    // The title is part of the name because both receivers have the same two intervals, so the
    // GPS1 and GPS2 boxes stay distinguishable.
    distance->setAccessibleName(title + QStringLiteral(" 距离间隔(米)"));
    auto* intervals = new QGridLayout;
    intervals->addWidget(new QLabel(QStringLiteral("毫秒"), parent), 0, 0);
    intervals->addWidget(time, 0, 1);
    intervals->addWidget(new QLabel(QStringLiteral("米"), parent), 1, 0);
    intervals->addWidget(distance, 1, 1);
    grid->addLayout(intervals, 1, 2);
    return box;
}

} // namespace

CDataSaveSetDlg::CDataSaveSetDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("数据采集设置"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(receiverGroup(this, QStringLiteral("GPS1采集设置"), m_gps1Condition, m_gps1Mode, m_gps1Time,
                                    m_gps1Dis));
    auto* gps2 = receiverGroup(this, QStringLiteral("GPS2采集设置"), m_gps2Condition, m_gps2Mode, m_gps2Time, m_gps2Dis);
    // The whole GPS2 group is switched through this one pointer. The two check boxes lie outside
    // it; inside, they would be disabled with the group and could not open it again.
    m_gps2Controls = gps2;
    m_checkCollect = new QCheckBox(QStringLiteral("采集GPS2数据"), this);
    m_checkSync = new QCheckBox(QStringLiteral("和GPS1同步采集"), this);
    auto* gps2Checks = new QHBoxLayout;
    gps2Checks->addWidget(m_checkCollect);
    gps2Checks->addWidget(m_checkSync);
    layout->addLayout(gps2Checks);
    layout->addWidget(gps2);
    auto* depthBox = new QGroupBox(QStringLiteral("水深采集设置"), this);
    m_depthMode = radios(this, new QHBoxLayout(depthBox),
                         {QStringLiteral("瞬时水深"), QStringLiteral("最浅水深"), QStringLiteral("最深水深"),
                          QStringLiteral("平均水深")});
    layout->addWidget(depthBox);
    layout->addWidget(platform::ui::OkCancelButtons(this));
    // clicked is not sent by setChecked(), so OnInitDialog() calls applyGps2State() itself after
    // loading the boxes.
    connect(m_checkCollect, &QCheckBox::clicked, this, &CDataSaveSetDlg::applyGps2State);
    connect(m_checkSync, &QCheckBox::clicked, this, &CDataSaveSetDlg::applyGps2State);
}

// Reads m_config and the m_b flags, which must be set before the call. Changing them later has no
// effect on the controls until this runs again.
void CDataSaveSetDlg::OnInitDialog()
{
    const project::DataSaveConfig& c = m_config;
    // Id 2 is the RTK condition. It can be picked only where the receiver's flag allows it, and
    // ShownCondition() gets the same flag when the shown choice is determined.
    m_gps1Condition->button(2)->setEnabled(m_bGps1Fixed);
    m_gps2Condition->button(2)->setEnabled(m_bGps2Fixed);
    check(m_gps1Condition, ShownCondition(c.GPS1Condition, m_bGps1Fixed));
    // The second argument is the last id of the group: 2 for the three modes here, 3 for the four
    // depth choices below.
    check(m_gps1Mode, ShownChoice(c.GPS1Mode, 2));
    check(m_gps2Condition, ShownCondition(c.GPS2Condition, m_bGps2Fixed));
    check(m_gps2Mode, ShownChoice(c.GPS2Mode, 2));
    check(m_depthMode, ShownChoice(c.DeepMode, 3));
    m_gps1Time->setText(QString::number(c.GPS1Time));
    // Distances are shown with two decimals, so 2.346 appears as 2.35.
    m_gps1Dis->setText(QString::number(c.GPS1Dis, 'f', 2));
    m_gps2Time->setText(QString::number(c.GPS2Time));
    m_gps2Dis->setText(QString::number(c.GPS2Dis, 'f', 2));
    m_checkCollect->setChecked(c.GPS2Collect != 0);
    m_checkSync->setChecked(c.GPS2SaveSync != 0);
    // A disabled button keeps its check mark, so accept() still stores the depth mode shown.
    for (QAbstractButton* b : m_depthMode->buttons())
        b->setEnabled(m_bDepthEnabled);
    applyGps2State();
}

// GPS2's own rules apply only while it is collected and not taken in step with GPS1.
void CDataSaveSetDlg::applyGps2State()
{
    m_checkCollect->setEnabled(m_bGps2Enabled);
    m_checkSync->setEnabled(m_bGps2Enabled && m_checkCollect->isChecked());
    // With GPS2 enabled and both boxes checked, the sync box stays usable while the group is
    // greyed; unchecking sync opens the group. accept() later asks this state whether to read
    // GPS2's intervals.
    m_gps2Controls->setEnabled(m_bGps2Enabled && m_checkCollect->isChecked() && !m_checkSync->isChecked());
}

void CDataSaveSetDlg::accept()
{
    // A recording distance is a finite length a vessel can run between two points; GPS2's counts
    // only while its group can be edited (otherwise it keeps what it was).
    constexpr double kMaxRecordDistance = 100000.0;
    // The locals start from the present configuration, so GPS2 intervals that are not read below
    // are written back unchanged.
    double gps1Distance = m_config.GPS1Dis, gps2Distance = m_config.GPS2Dis;
    // One range, looked up under GPS1Time, serves the time boxes of both receivers.
    const platform::NumberRange times = project::ProjectSettingsIntegerRange("GPS1Time");
    int gps1Time = m_config.GPS1Time, gps2Time = m_config.GPS2Time;
    // The chain stops at the first refused field. Returning without QDialog::accept() keeps the
    // dialog open and m_config untouched.
    if (!ReadNumberField(this, m_gps1Dis, 0.0, kMaxRecordDistance, gps1Distance) ||
        !ReadIntField(this, m_gps1Time, int(times.min), int(times.max), gps1Time) ||
        (m_gps2Controls->isEnabled() && (!ReadNumberField(this, m_gps2Dis, 0.0, kMaxRecordDistance, gps2Distance) ||
                                         !ReadIntField(this, m_gps2Time, int(times.min), int(times.max), gps2Time))))
        return;
    project::DataSaveConfig& c = m_config;
    // checkedId() is -1 while no button is checked, so OnInitDialog() must have run. GPS2's
    // choices are stored even with its group disabled, since its buttons keep their marks.
    c.GPS1Condition = m_gps1Condition->checkedId();
    c.GPS1Mode = m_gps1Mode->checkedId();
    c.GPS2Condition = m_gps2Condition->checkedId();
    c.GPS2Mode = m_gps2Mode->checkedId();
    c.DeepMode = m_depthMode->checkedId();
    c.GPS1Time = gps1Time;
    c.GPS1Dis = gps1Distance;
    c.GPS2Time = gps2Time;
    c.GPS2Dis = gps2Distance;
    c.GPS2Collect = m_checkCollect->isChecked() ? 1 : 0;
    c.GPS2SaveSync = m_checkSync->isChecked() ? 1 : 0;
    QDialog::accept();
}

CDataSaveFileSetDlg::CDataSaveFileSetDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("存储设置"));
    m_message = [this](const QString& text) {
        QMessageBox(QMessageBox::Warning, QStringLiteral("提示"), text, QMessageBox::Ok, this).exec();
    };
    m_editName = new QLineEdit(this);
    m_editPath = new QLineEdit(this);
    m_editPath->setReadOnly(true);
    m_editLine = new QLineEdit(this);
    m_editPoints = new QLineEdit(this);
    // The row label stands beside a layout holding two controls and is not tied to this box, so
    // the box carries a name of its own.
    m_editPoints->setAccessibleName(QStringLiteral("单个文件储存点数"));
    m_checkUnlimited = new QCheckBox(QStringLiteral("无限制"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("文件名:"), m_editName);
    form->addRow(QStringLiteral("路径:"), m_editPath);
    form->addRow(QStringLiteral("测线号"), m_editLine);
    auto* naming = new QHBoxLayout;
    m_naming = radios(this, naming, {QStringLiteral("标准方式"), QStringLiteral("续原来点名"), QStringLiteral("测线+点名")});
    form->addRow(naming);
    auto* points = new QHBoxLayout;
    points->addWidget(m_editPoints);
    points->addWidget(m_checkUnlimited);
    form->addRow(QStringLiteral("单个文件储存点数:"), points);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(platform::ui::OkCancelButtons(this));
    // toggled is sent by setChecked() too, so loading the values also switches the points box.
    connect(m_checkUnlimited, &QCheckBox::toggled, this, [this](bool on) { m_editPoints->setEnabled(!on); });
}

void CDataSaveFileSetDlg::OnInitDialog()
{
    m_editName->setText(QString::fromStdString(m_values.fileName));
    m_editPath->setText(m_strPath);
    m_editLine->setText(QString::number(m_values.lineNumber));
    check(m_naming, ShownChoice(m_values.namingMode, 2));
    m_editPoints->setText(QString::fromStdString(m_values.pointsPerFile));
    m_checkUnlimited->setChecked(m_values.unlimited);
    // toggled comes only when the state changes. Setting the box here covers a value equal to the
    // one already shown.
    m_editPoints->setEnabled(!m_values.unlimited);
}

void CDataSaveFileSetDlg::accept()
{
    const std::string name = m_editName->text().toStdString();
    // The name is checked first, so a bad one is reported before either number is looked at.
    if (!IsPlainFileName(name)) {
        m_message(kBadFileName);
        return;
    }
    // points only receives the checked number and is then dropped; the text of the box is what
    // gets stored.
    int lineNumber = m_values.lineNumber, points = 0;
    if (!ReadIntField(this, m_editLine, 0, std::numeric_limits<int>::max(), lineNumber) ||
        (!m_checkUnlimited->isChecked() && !ReadIntField(this, m_editPoints, 0, std::numeric_limits<int>::max(), points)))
        return;
    m_values.fileName = name;
    m_values.lineNumber = lineNumber;
    m_values.namingMode = m_naming->checkedId();
    // With "无限制" checked the text is stored without being read as a number, so the previous limit
    // is still there when the box is unchecked later.
    m_values.pointsPerFile = m_editPoints->text().toStdString();
    m_values.unlimited = m_checkUnlimited->isChecked();
    QDialog::accept();
}

// messageMode changes the title only: zero gives the log note, any other value the message. The
// input and its result are the same.
CNavLogEdit::CNavLogEdit(int messageMode, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(messageMode ? QStringLiteral("发送消息") : QStringLiteral("日志注释"));
    m_edit = new QLineEdit(this);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("注释:"), m_edit);
    auto* box = platform::ui::OkCancelButtons(this, QStringLiteral("发送"), QStringLiteral("关闭"));
    m_send = box->button(QDialogButtonBox::Ok);
    form->addRow(box);
    // Follows each change of the text, so clearing the note disables sending again.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& t) { m_send->setEnabled(!t.isEmpty()); });
}

void CNavLogEdit::accept()
{
    // The note is taken over before the dialog closes, so the caller finds it when exec() returns.
    // Closing by the other button leaves m_strNote as it was.
    m_strNote = m_edit->text();
    QDialog::accept();
}

} // namespace acquisition::ui

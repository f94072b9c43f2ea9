/*
 * Shows and reads the settings for recording data: the condition, the trigger with its intervals,
 * the depth choice and the file name. SetDataSaveConfig merely stores the settings; OnInitDialog
 * turns them into members and then into controls, so it has to run afterwards. readControls goes
 * the other way and also parses the two intervals. The ids of the radio buttons are the stored
 * values themselves, which links the order of the labels to the saved settings.
 */
#include "project/ui/new_wizard_collect_dlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "project/number_text.h"
#include "project/survey_file_save.h"
#include "project/ui/qt_text.h"

namespace project::ui {
namespace {

// Ids count from 0 in label order, so checkedId is the index of the chosen label. Inserting or
// reordering labels changes what a stored number selects. With the name "mode", the second label
// gets id 1, the object name "mode1" and, when vertical, the cell one row below the first.
QButtonGroup* radios(QWidget* parent, QGridLayout* grid, int row, int column, bool vertical,
                     std::initializer_list<const char*> texts, const char* name)
{
    auto* group = new QButtonGroup(parent);
    int id = 0;
    for (const char* text : texts) {
        auto* button = new QRadioButton(QString::fromUtf8(text), parent);
        button->setObjectName(QString::fromUtf8(name) + QString::number(id));
        group->addButton(button, id);
        grid->addWidget(button, vertical ? row + id : row, vertical ? column : column + id);
        ++id;
    }
    return group;
}

// An id without a button, such as -1 or 7, changes nothing. If no button was checked before,
// checkedId goes on giving -1.
void check(QButtonGroup* group, int id)
{
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

} // namespace

CNewWizardCollectDlg::CNewWizardCollectDlg(QWidget* parent) : CWizardPage(parent)
{
    m_editDistance = lineEdit("distance");
    m_editTime = lineEdit("time");
    m_editFileName = lineEdit("saveFileName");
    m_editStoragePath = lineEdit("storagePath", true);
    m_editTime->setAccessibleName(QStringLiteral("时间间隔"));
    m_editDistance->setAccessibleName(QStringLiteral("距离间隔"));

    auto* layout = new QVBoxLayout(this);
    auto* gps = new QGroupBox(QStringLiteral("GPS数据采集"), this);
    auto* gpsLayout = new QHBoxLayout(gps);
    auto* condition = new QGroupBox(QStringLiteral("条件"), gps);
    auto* conditionGrid = new QGridLayout(condition);
    m_groupCondition =
        radios(condition, conditionGrid, 0, 0, true, {"单点解(SINGLE)", "差分解(RTD)", "固定解(RTK)"}, "condition");
    gpsLayout->addWidget(condition);
    auto* mode = new QGroupBox(QStringLiteral("方式"), gps);
    auto* modeGrid = new QGridLayout(mode);
    m_groupMode = radios(mode, modeGrid, 0, 0, true, {"按时间间隔", "按距离间隔", "手工(按空格键)"}, "mode");
    // The fields share rows 0 and 1 with the time and distance buttons, which radios placed in
    // column 0. The third button, by hand, has no interval.
    modeGrid->addWidget(m_editTime, 0, 1);
    modeGrid->addWidget(new QLabel(QStringLiteral("毫秒"), mode), 0, 2);
    modeGrid->addWidget(m_editDistance, 1, 1);
    modeGrid->addWidget(new QLabel(QStringLiteral("米"), mode), 1, 2);
    gpsLayout->addWidget(mode, 1);
    layout->addWidget(gps);

    auto* depth = new QGroupBox(QStringLiteral("水深数据采集"), this);
    auto* depthGrid = new QGridLayout(depth);
    m_groupDepth = radios(depth, depthGrid, 0, 0, false, {"瞬时水深", "最浅水深", "最深水深", "平均水深"}, "depth");
    layout->addWidget(depth);

    auto* file = new QGroupBox(QStringLiteral("数据文件"), this);
    auto* fileGrid = new QGridLayout(file);
    fileGrid->addWidget(new QLabel(QStringLiteral("文件名称"), file), 0, 0);
    fileGrid->addWidget(m_editFileName, 0, 1);
    fileGrid->addWidget(new QLabel(QStringLiteral("存储路径"), file), 1, 0);
    fileGrid->addWidget(m_editStoragePath, 1, 1);
    layout->addWidget(file);
    layout->addStretch();
}

void CNewWizardCollectDlg::SetDataSaveConfig(DataSaveConfig config)
{
    m_bLoaded = 1;
    m_SaveConfig = std::move(config);
}

void CNewWizardCollectDlg::OnInitDialog()
{
    // Without settings the members keep their defaults, an interval text of "3" for time and "5"
    // for distance, and these are what the page shows.
    if (m_bLoaded) {
        m_nCondition = m_SaveConfig.GPS1Condition;
        m_nMode = m_SaveConfig.GPS1Mode;
        m_szDistance = FormatFixed(m_SaveConfig.GPS1Dis, 3);
        m_szTime = FormatInt(m_SaveConfig.GPS1Time);
        m_nDepthMode = m_SaveConfig.DeepMode;
        m_szFileName = m_SaveConfig.strSaveFileName;
    }
    writeControls();
}

bool CNewWizardCollectDlg::readControls()
{
    // The texts are kept as typed, apart from the parsed numbers, so writeControls can show an
    // entry again even when it was refused. The storage path is not read back, since the page only
    // displays it.
    m_nCondition = m_groupCondition->checkedId();
    m_nMode = m_groupMode->checkedId();
    m_nDepthMode = m_groupDepth->checkedId();
    m_szDistance = utf8(m_editDistance->text());
    m_szTime = utf8(m_editTime->text());
    m_szFileName = utf8(m_editFileName->text());
    // The second receiver's intervals are fixed; the first one's are what this page sets.
    bool ok = readInteger(m_editTime, ProjectSettingsIntegerRange("GPS1Time"), m_nTime);
    // readNumber stands left of && so that the distance is parsed even when the time was refused.
    // With ok first, a bad time would leave m_dDistance at its earlier value.
    return readNumber(m_editDistance, ProjectSettingsNumberRange("GPS1Dis"), m_dDistance) && ok;
}

void CNewWizardCollectDlg::writeControls()
{
    check(m_groupCondition, m_nCondition);
    check(m_groupMode, m_nMode);
    check(m_groupDepth, m_nDepthMode);
    m_editDistance->setText(qs(m_szDistance));
    m_editTime->setText(qs(m_szTime));
    m_editFileName->setText(qs(m_szFileName));
    m_editStoragePath->setText(qs(m_szStoragePath));
}

} // namespace project::ui

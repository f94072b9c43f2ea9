/*
 * Lets the user enter a project's descriptive data and derives its file name and folder from the
 * project name. SetBaseInfo and SetFrameFolders hand over their data first, then OnInitDialog
 * turns it into the m_sz members and shows them. After that members and edits are kept in step by
 * hand: a slot calls readControls, changes the derived members and, where the page must show them,
 * calls writeControls. The construction date stays outside that pair, since its text follows the
 * picker through the date slot.
 */
#include "project/ui/new_wizard_info_dlg.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "project/gps_date.h"
#include "project/wizard_values.h"
#include "project/ui/dir_folder_select.h"
#include "project/ui/qt_text.h"

namespace project::ui {
namespace {

// A stored date enters the picker only when its year is later than this; otherwise the picker
// stays on the day the page was built.
constexpr int kMinimumPickerYear = 1500;

// Empty text counts as blank too, because the search then finds nothing.
bool isBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Month and day are padded to two digits, so 5 March 2024 becomes "2024-03-05" while the picker
// shows 2024/3/5.
std::string constructDateText(const QDate& date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", date.year(), date.month(), date.day());
    return text;
}

} // namespace

CNewWizardInfoDlg::CNewWizardInfoDlg(QWidget* parent) : CWizardPage(parent)
{
    m_editProjName = lineEdit("projName");
    m_editCompany = lineEdit("company");
    m_editAddress = lineEdit("address");
    m_editOperator = lineEdit("operator");
    m_editOther = lineEdit("other");
    m_editFileName = lineEdit("fileName", true);
    m_editFolder = lineEdit("folder", true);
    m_editCreateTime = lineEdit("createTime", true);
    m_editModifyTime = lineEdit("modifyTime", true);
    m_dtConstruct = new QDateEdit(this);
    m_dtConstruct->setObjectName("constructDate");
    m_dtConstruct->setCalendarPopup(true);
    m_dtConstruct->setDisplayFormat(QStringLiteral("yyyy/M/d"));
    m_dtConstruct->setDate(QDate::currentDate());

    auto* layout = new QVBoxLayout(this);
    auto* info = new QGroupBox(QStringLiteral("工程信息"), this);
    auto* infoGrid = new QGridLayout(info);
    infoGrid->setColumnStretch(1, 1);
    // Without an extra widget the field spans columns 1 and 2; with one it leaves column 2 free,
    // as the folder row does for the browse button.
    auto row = [](QGridLayout* grid, int r, const char* label, QWidget* field, QWidget* extra = nullptr) {
        grid->addWidget(new QLabel(QString::fromUtf8(label)), r, 0);
        grid->addWidget(field, r, 1, 1, extra ? 1 : 2);
        if (extra)
            grid->addWidget(extra, r, 2);
    };
    row(infoGrid, 0, "工程名称", m_editProjName);
    row(infoGrid, 1, "施工单位", m_editCompany);
    row(infoGrid, 2, "施工地点", m_editAddress);
    row(infoGrid, 3, "施工日期", m_dtConstruct);
    row(infoGrid, 4, "操 作 员", m_editOperator);
    row(infoGrid, 5, "备    注", m_editOther);
    layout->addWidget(info);

    auto* file = new QGroupBox(QStringLiteral("工程文件"), this);
    auto* fileGrid = new QGridLayout(file);
    fileGrid->setColumnStretch(1, 1);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName("browseFolder");
    browse->setFixedWidth(32);
    row(fileGrid, 0, "文件名称", m_editFileName);
    row(fileGrid, 1, "存放位置", m_editFolder, browse);
    row(fileGrid, 2, "创建时间", m_editCreateTime);
    row(fileGrid, 3, "修改时间", m_editModifyTime);
    layout->addWidget(file);
    layout->addStretch();

    // textEdited fires for typing but not for setText, so the writeControls call in
    // OnChangeProjName does not start the slot again.
    connect(m_editProjName, &QLineEdit::textEdited, this, &CNewWizardInfoDlg::OnChangeProjName);
    connect(browse, &QPushButton::clicked, this, &CNewWizardInfoDlg::OnBrowseFolder);
    connect(m_dtConstruct, &QDateEdit::dateChanged, this, &CNewWizardInfoDlg::OnDatetimechangeConstructDate);
}

void CNewWizardInfoDlg::SetBaseInfo(ProjectBaseInfo info)
{
    m_bLoaded = 1;
    m_BaseInfo = std::move(info);
}

// The root must end in a separator, because the project name is appended to it directly.
void CNewWizardInfoDlg::SetFrameFolders(std::string projectRoot, std::string projectFolder)
{
    m_szProjectRoot = std::move(projectRoot);
    m_szProjectFolder = std::move(projectFolder);
}

void CNewWizardInfoDlg::OnInitDialog()
{
    std::error_code ec;
    // A failure lands in ec and is ignored, so the page still opens when the folder cannot be
    // created.
    std::filesystem::create_directories(std::filesystem::path(m_szProjectRoot), ec);
    m_szRootFolder = m_szProjectRoot;
    if (m_bLoaded) {
        m_szProjName = m_BaseInfo.strProjName;
        m_szCompany = m_BaseInfo.strConstructCo;
        m_szAddress = m_BaseInfo.strConstructAdr;
        m_szOperator = m_BaseInfo.strOperateName;
        m_szOther = m_BaseInfo.strOther;
        m_szTimeConstruct = m_BaseInfo.timeConstruct;
        GpsDate date = ParseDateText(m_szTimeConstruct);
        if (date.year > kMinimumPickerYear) {
            // dateChanged also fires when code calls setDate. Unblocked, the slot would run
            // readControls while the edits are still empty and wipe the names just copied from
            // m_BaseInfo.
            const QSignalBlocker block(m_dtConstruct);
            m_dtConstruct->setDate(QDate(date.year, date.month, date.day));
        }
        // The stored path is used unless it is blank; then root "/data/" and name "Bay" give
        // "/data/Bay/". The open project's folder, when there is one, overrides both.
        m_szFolder = isBlank(m_BaseInfo.strProjFilePath) ? m_szRootFolder + m_szProjName + "/"
                                                         : m_BaseInfo.strProjFilePath;
        if (!m_szProjectFolder.empty())
            m_szFolder = m_szProjectFolder;
        m_szFileName = m_szProjName + ".tak";
    } else {
        m_szFolder = m_szRootFolder;
    }
    // The date the picker shows is the construction date, also when the user leaves it alone.
    if (m_szTimeConstruct.empty())
        m_szTimeConstruct = constructDateText(m_dtConstruct->date());
    // The modification time is the moment the page is initialised, not the moment the user
    // finishes.
    m_szModifyTime = WizardTimeText(std::time(nullptr));
    // A project keeps the time it was created; only a new one is created now.
    m_szCreateTime = m_bModify && m_bLoaded ? m_BaseInfo.timeCreate : m_szModifyTime;
    writeControls();
}

// No field here holds a number, so there is nothing to reject and the result is always true.
bool CNewWizardInfoDlg::readControls()
{
    m_szProjName = utf8(m_editProjName->text());
    m_szCompany = utf8(m_editCompany->text());
    m_szAddress = utf8(m_editAddress->text());
    m_szOperator = utf8(m_editOperator->text());
    m_szOther = utf8(m_editOther->text());
    m_szFileName = utf8(m_editFileName->text());
    m_szFolder = utf8(m_editFolder->text());
    m_szCreateTime = utf8(m_editCreateTime->text());
    m_szModifyTime = utf8(m_editModifyTime->text());
    return true;
}

void CNewWizardInfoDlg::writeControls()
{
    m_editProjName->setText(qs(m_szProjName));
    m_editCompany->setText(qs(m_szCompany));
    m_editAddress->setText(qs(m_szAddress));
    m_editOperator->setText(qs(m_szOperator));
    m_editOther->setText(qs(m_szOther));
    m_editFileName->setText(qs(m_szFileName));
    m_editFolder->setText(qs(m_szFolder));
    m_editCreateTime->setText(qs(m_szCreateTime));
    m_editModifyTime->setText(qs(m_szModifyTime));
}

// Typing "Bay" gives "Bay.tak" and the root followed by "Bay/". The edits are read first because
// writeControls rewrites all of them and would otherwise put back stale text.
void CNewWizardInfoDlg::OnChangeProjName()
{
    readControls();
    m_szFileName = m_szProjName + ".tak";
    m_szFolder = m_szRootFolder + m_szProjName + "/";
    writeControls();
}

// Cancelling gives nullopt, while an accepted dialog can still give an empty path, so a caller has
// to check for both.
std::optional<std::string> CNewWizardInfoDlg::ChooseFolder(const std::string& start)
{
    CDirFolderSelect dialog(this);
    dialog.m_szInitPath = start;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.m_szSelectPath;
}

void CNewWizardInfoDlg::OnBrowseFolder()
{
    readControls();
    std::optional<std::string> chosen = ChooseFolder(m_szFolder);
    // The computer item stands for no folder: a project under it would land in the working folder.
    if (!chosen || chosen->empty())
        return;
    // The choice becomes the root, so that later changes of the name build below it instead of
    // returning to the previous root.
    m_szRootFolder = *chosen;
    m_szFolder = m_szRootFolder + m_szProjName + "/";
    writeControls();
}

// Stores the picked date in the same dashed form that OnInitDialog uses when no date was loaded.
void CNewWizardInfoDlg::OnDatetimechangeConstructDate()
{
    readControls();
    m_szTimeConstruct = constructDateText(m_dtConstruct->date());
}

} // namespace project::ui

/*
 * Collects the choice between a new project and an existing one, and checks it before closing. The
 * members mirror the controls: a handler calls readControls, changes what it must and calls
 * writeControls, so nothing the user entered is overwritten with an old value. Moving the focus to
 * the name or the list also sets the mode, by way of eventFilter. List row 0 is the browse entry
 * and row i + 1 is recent project i; OnInitDialog sets up this relation and OnDblclkProjectList
 * keeps it. The caller reads the mode, name and row after an accepted exec.
 */
#include "project/ui/new_open_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <system_error>

#include "geodesy/string_table.h"
#include "platform/paths.h"
#include "platform/ui/dialog_buttons.h"
#include "project/project_name.h"
#include "project/recent_projects.h"
#include "project/ui/project_dialogs.h"
#include "project/ui/project_message_box.h"
#include "project/ui/qt_text.h"

namespace project::ui {

namespace strings = kestrova::strings;

// The recent list is held by reference: it must outlive the dialog, and browsing changes the
// caller's own list.
CNewOpenDlg::CNewOpenDlg(std::vector<std::string>& recent, std::filesystem::path projectRoot, QWidget* parent)
    : QDialog(parent), m_arrRecentProjects(recent), m_szProjectRoot(std::move(projectRoot))
{
    setWindowTitle(QStringLiteral("新建/打开工程"));
    auto* grid = new QGridLayout(this);
    grid->setColumnMinimumWidth(0, 24);

    auto icon = [this](QStyle::StandardPixmap which) {
        auto* label = new QLabel(this);
        label->setPixmap(style()->standardIcon(which).pixmap(24, 24));
        return label;
    };
    m_radioNew = new QRadioButton(QStringLiteral("新建一个工程文件"), this);
    m_radioNew->setObjectName("newMode");
    m_editName = new QLineEdit(this);
    m_editName->setObjectName("projectName");
    m_editName->setMinimumWidth(440); // a 40-character path of Chinese folder names shows whole
    m_checkOther = new QCheckBox(QStringLiteral("套用其他工程文件参数"), this);
    m_checkOther->setObjectName("useOtherProject");
    m_radioOpen = new QRadioButton(QStringLiteral("打开已有的工程文件"), this);
    m_radioOpen->setObjectName("openMode");
    m_listProjects = new QListWidget(this);
    m_listProjects->setObjectName("projectList");
    m_listProjects->setMinimumHeight(110);

    grid->addWidget(icon(QStyle::SP_FileIcon), 0, 0);
    grid->addWidget(m_radioNew, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("请输入工程文件夹名称"), this), 1, 1);
    grid->addWidget(m_editName, 2, 1);
    grid->addWidget(m_checkOther, 3, 1);
    grid->setRowMinimumHeight(4, 12);
    grid->addWidget(icon(QStyle::SP_DirOpenIcon), 5, 0);
    grid->addWidget(m_radioOpen, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("请在下面列表中选择一个工程"), this), 6, 1);
    grid->addWidget(m_listProjects, 7, 1);

    auto* buttons = platform::ui::OkCancelButtons(this, [this] { OnOK(); });
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName("ok");
    ok->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    grid->addWidget(buttons, 8, 1);

    // textEdited and clicked report only what the user does. setText and setChecked in
    // writeControls do not raise them, so the handler cannot call itself through the controls.
    connect(m_editName, &QLineEdit::textEdited, this, &CNewOpenDlg::OnChangeProjectName);
    connect(m_checkOther, &QCheckBox::clicked, this, &CNewOpenDlg::OnChangeProjectName);
    connect(m_listProjects, &QListWidget::itemDoubleClicked, this, &CNewOpenDlg::OnDblclkProjectList);
    m_editName->installEventFilter(this);
    m_listProjects->installEventFilter(this);
}

int CNewOpenDlg::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CNewOpenDlg::OnInitDialog()
{
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    m_listProjects->clear();
    m_listProjects->addItem(qs(strings::k61681));
    for (const std::string& path : m_arrRecentProjects)
        m_listProjects->addItem(qs(RecentDisplayText(platform::paths::pathText(path))));
    // Row 1, the front of the recent list, is preselected. With no recent project the list has
    // just the browse entry, and row 0 is taken.
    m_nSelProject = m_listProjects->count() > 1 ? 1 : 0;
    writeControls();
    if (m_nOpenMode == 0)
        m_editName->setFocus();
    else
        m_listProjects->setFocus();
}

void CNewOpenDlg::readControls()
{
    m_szProjectName = utf8(m_editName->text());
    m_bUseOtherProject = m_checkOther->isChecked() ? 1 : 0;
    // With neither radio button checked the mode is -1, which OnOK accepts without checking
    // anything.
    m_nOpenMode = m_radioNew->isChecked() ? 0 : m_radioOpen->isChecked() ? 1 : -1;
    m_nSelProject = m_listProjects->currentRow();
}

void CNewOpenDlg::writeControls()
{
    const QSignalBlocker blockName(m_editName);
    m_editName->setText(qs(m_szProjectName));
    m_checkOther->setChecked(m_bUseOtherProject != 0);
    m_radioNew->setChecked(m_nOpenMode == 0);
    m_radioOpen->setChecked(m_nOpenMode == 1);
    m_listProjects->setCurrentRow(m_nSelProject);
}

bool CNewOpenDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_editName)
            OnSetfocusProjectName();
        else if (watched == m_listProjects)
            OnSetfocusProjectList();
    }
    // The event is passed on, so the widget still handles its own focus; the filter merely
    // listens.
    return QDialog::eventFilter(watched, event);
}

void CNewOpenDlg::OnSetfocusProjectName()
{
    readControls();
    // The focus the dialog gives the name at its start does not choose "new".
    if (m_bFirstNameFocus)
        m_bFirstNameFocus = 0;
    else
        m_nOpenMode = 0;
    writeControls();
}

void CNewOpenDlg::OnSetfocusProjectList()
{
    readControls();
    m_nOpenMode = 1;
    writeControls();
}

// Serves the name and the check box alike: typing a name or clicking the template option switches
// the mode to "new".
void CNewOpenDlg::OnChangeProjectName()
{
    readControls();
    m_nOpenMode = 0;
    writeControls();
}

std::optional<std::string> CNewOpenDlg::BrowseProjectFile()
{
    // The root is created so that the file dialog can start in it. The error code keeps a failure
    // from throwing; browsing goes on regardless.
    std::error_code ec;
    std::filesystem::create_directories(m_szProjectRoot, ec);
    QString file = QFileDialog::getOpenFileName(this, qs(strings::k61683), qs(m_szProjectRoot.string()),
                                                FileDialogFilter(strings::k61682), nullptr,
                                                QFileDialog::ReadOnly);
    if (file.isEmpty())
        return std::nullopt;
    return platform::paths::fromDialogPath(file).string();
}

void CNewOpenDlg::OnDblclkProjectList()
{
    readControls();
    // A double click on a project row acts as OK. Only the browse entry, row 0, goes on to the
    // file dialog.
    if (m_nSelProject != 0) {
        OnOK();
        return;
    }
    std::optional<std::string> path = BrowseProjectFile();
    if (!path)
        return;
    // A file already in the list is not added again: after the message its row is selected, so a
    // match at index 2 selects row 3. The comparison is of the exact path text.
    for (std::size_t i = 0; i < m_arrRecentProjects.size(); ++i) {
        if (m_arrRecentProjects[i] == *path) {
            ShowMessageBox(this, strings::k61684, kMessageCaption);
            m_nSelProject = static_cast<int>(i) + 1;
            writeControls();
            return;
        }
    }
    // The vector and the list widget grow at matching places, index 0 and row 1. Changing one
    // without the other would shift each row against its project.
    m_arrRecentProjects.insert(m_arrRecentProjects.begin(), *path);
    m_listProjects->insertItem(1, qs(RecentDisplayText(platform::paths::pathText(*path))));
    m_nSelProject = 1;
    writeControls();
}

void CNewOpenDlg::OnOK()
{
    readControls();
    if (m_nOpenMode == 0) {
        // The form of the name is checked before the disk is asked, so ProjectFileExists sees only
        // a name that passed. For the name "Lake" it looks for "Lake.tak" in the folder "Lake"
        // under the project root.
        ProjectNameCheck check = CheckProjectName(m_szProjectName);
        m_szProjectName = TrimLeadingSpace(m_szProjectName);
        std::string_view refusal;
        if (check == ProjectNameCheck::Invalid)
            refusal = kInvalidNameMessage;
        else if (check == ProjectNameCheck::Empty)
            refusal = strings::k61685;
        else if (ProjectFileExists(m_szProjectRoot / m_szProjectName, m_szProjectName + ".tak"))
            refusal = strings::k61693;
        // Returning without accept keeps the dialog open, so the user can correct the name.
        if (!refusal.empty()) {
            ShowMessageBox(this, refusal, kMessageCaption);
            m_editName->setFocus();
            return;
        }
        accept();
    } else if (m_nOpenMode == 1) {
        // Row 0 is the browse entry and no project, and -1 means no row, so the valid rows start
        // at 1.
        if (m_nSelProject > 0 && m_nSelProject < m_listProjects->count()) {
            accept();
            return;
        }
        ShowMessageBox(this, strings::k61686, kMessageCaption);
        m_listProjects->setFocus();
    } else {
        accept();
    }
}

} // namespace project::ui

#pragma once
// The dialog before a project is created or opened: a name for a new project (optionally with the
// parameters of another project as a template), or a project of the recent list, or one browsed for.
// It only collects and checks the choice; the project flow creates or opens the project.
#include <QDialog>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace project::ui {

class CNewOpenDlg : public QDialog {
    Q_OBJECT
public:
    // recent: the frame's recent list, which a browsed project joins at the front (also when the
    // dialog is then cancelled); projectRoot: where browsing starts.
    CNewOpenDlg(std::vector<std::string>& recent, std::filesystem::path projectRoot, QWidget* parent = nullptr);

    int m_bFirstNameFocus = 1;
    int m_bUseOtherProject = 0;
    std::string m_szProjectName;
    int m_nOpenMode = 0; // 0 new, 1 open; set by the caller before exec()
    int m_nSelProject = -1;

    int exec() override;

protected:
    // The browse entry's file dialog; none when the user cancels.
    virtual std::optional<std::string> BrowseProjectFile();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void OnSetfocusProjectName();
    void OnSetfocusProjectList();
    void OnChangeProjectName();
    void OnDblclkProjectList();
    void OnOK();
    void readControls();
    void writeControls();

    std::vector<std::string>& m_arrRecentProjects;
    std::filesystem::path m_szProjectRoot;
    QRadioButton* m_radioNew;
    QRadioButton* m_radioOpen;
    QLineEdit* m_editName;
    QCheckBox* m_checkOther;
    QListWidget* m_listProjects;
};

} // namespace project::ui

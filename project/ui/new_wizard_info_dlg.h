#pragma once
// Wizard page "基本信息": the project's descriptive data, and its file name and folder.
#include <optional>
#include <string>

#include "project/project_settings.h"
#include "project/ui/wizard_page.h"

class QDateEdit;
class QLineEdit;

namespace project::ui {

class CNewWizardInfoDlg : public CWizardPage {
    Q_OBJECT
public:
    explicit CNewWizardInfoDlg(QWidget* parent = nullptr);

    void SetBaseInfo(ProjectBaseInfo info);
    // The frame's projects root, and the open project's folder ("" while creating).
    void SetFrameFolders(std::string projectRoot, std::string projectFolder);

    void OnInitDialog() override;
    bool readControls() override;
    void writeControls() override;

    // 1 when the open project is modified: it keeps its creation time.
    int m_bModify = 0;
    ProjectBaseInfo m_BaseInfo;
    std::string m_szTimeConstruct;
    std::string m_szRootFolder;
    std::string m_szProjName;
    std::string m_szCompany;
    std::string m_szAddress;
    std::string m_szOperator;
    std::string m_szOther;
    std::string m_szFileName;
    std::string m_szFolder;
    std::string m_szCreateTime;
    std::string m_szModifyTime;

    QLineEdit* m_editProjName;
    QDateEdit* m_dtConstruct;

protected:
    // The folder dialog; none when the user cancels.
    virtual std::optional<std::string> ChooseFolder(const std::string& start);

private:
    void OnChangeProjName();
    void OnBrowseFolder();
    void OnDatetimechangeConstructDate();

    std::string m_szProjectRoot;
    std::string m_szProjectFolder;
    QLineEdit* m_editCompany;
    QLineEdit* m_editAddress;
    QLineEdit* m_editOperator;
    QLineEdit* m_editOther;
    QLineEdit* m_editFileName;
    QLineEdit* m_editFolder;
    QLineEdit* m_editCreateTime;
    QLineEdit* m_editModifyTime;
};

} // namespace project::ui

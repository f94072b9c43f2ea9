#pragma once
// Wizard page "数据采集": when the first receiver records (least fix quality, by time, distance or
// by hand), which depth a record takes, and the record file name.
#include <string>

#include "project/project_settings.h"
#include "project/ui/wizard_page.h"

class QButtonGroup;
class QLineEdit;

namespace project::ui {

class CNewWizardCollectDlg : public CWizardPage {
    Q_OBJECT
public:
    explicit CNewWizardCollectDlg(QWidget* parent = nullptr);

    void SetDataSaveConfig(DataSaveConfig config);
    void OnInitDialog() override;
    bool readControls() override;
    void writeControls() override;

    DataSaveConfig m_SaveConfig;
    std::string m_szDistance = "5";
    std::string m_szTime = "3";
    // The two intervals as numbers, once readControls has taken them.
    double m_dDistance = 5.0;
    int m_nTime = 3;
    int m_nCondition = 0;
    int m_nMode = 0;
    int m_nDepthMode = 0;
    std::string m_szFileName = "Ln";
    // Shown only; the caller and the wizard set it.
    std::string m_szStoragePath;

private:
    QButtonGroup* m_groupCondition;
    QButtonGroup* m_groupMode;
    QButtonGroup* m_groupDepth;
    QLineEdit* m_editDistance;
    QLineEdit* m_editTime;
    QLineEdit* m_editFileName;
    QLineEdit* m_editStoragePath;
};

} // namespace project::ui

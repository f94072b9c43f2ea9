#pragma once
// The five-page project wizard: a project's settings are entered when it is created and edited
// again when it is modified. It holds a settings record and a coordinate-parameter set, hands their
// parts to the pages, and when the user finishes checks the name and copies the pages back.
#include <QDialog>
#include <QTimer>
#include <array>
#include <string>

#include "geodesy/convert_par.h"
#include "project/project_settings.h"

class QLabel;
class QPushButton;

namespace project::ui {

class CWizardPage;
class CNewWizardInfoDlg;
class CNewWizardProjDlg;
class CNewWizardTurnDlg;
class CNewWizardInstrumentDlg;
class CNewWizardCollectDlg;

inline constexpr int kWizardPageCount = 5;
inline constexpr int kWizardTimerId = 888;

class CNewWizardDlg : public QDialog {
    Q_OBJECT
public:
    // projectRoot: the frame's projects root; projectFolder: the open project's folder, "" when none.
    CNewWizardDlg(std::string projectRoot, std::string projectFolder, QWidget* parent = nullptr);

    void SetCoordPar(CoordPar par);
    void SetProjectSettings(ProjectSettings settings);

    // Runs OnInitDialog once, then the dialog.
    int exec() override;
    void OnInitDialog();

    void ShowPage(int n);
    void HighlightPageButton(int n);
    void OnNext();
    void OnBack();
    void OnPageButton(int n);
    void OnOK();

    CoordPar m_CoordPar;
    ProjectSettings m_ProjectSettings;
    int m_bModify = 0;
    CNewWizardInfoDlg* m_pageInfo;
    CNewWizardProjDlg* m_pageProj;
    CNewWizardTurnDlg* m_pageTurn;
    CNewWizardInstrumentDlg* m_pageInstrument;
    CNewWizardCollectDlg* m_pageCollect;
    std::array<QPushButton*, kWizardPageCount> m_btnPage{};
    std::string m_szPageNote;
    int m_nCurPage = -1;
    int m_bWaitFirstTick = 1;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnTimer();
    void refuseName(std::string_view message, bool focusName);
    // Reads the current page before another is shown; false, with the user told, when a numeric
    // field of it holds no number.
    bool leaveCurrentPage();
    // Reads every page; false, with the page of the first field that holds no number shown and
    // the user told, when there is one.
    bool readAllPages();
    void writeControls();
    CWizardPage* page(int n) const;

    bool m_bInitialised = false;
    QTimer m_timer;
    QLabel* m_labelNote;
    QPushButton* m_btnBack;
    QPushButton* m_btnNext;
    QPushButton* m_btnOk;
};

} // namespace project::ui

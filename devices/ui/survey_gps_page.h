#pragma once
// The receiver page ("GPS") of the GPS1 and GPS2 sheets: model, data format, use flag, output rate,
// and the user models of gps.def with their command lines. A thin form over CGpsPageModel.
#include "devices/gps_page_model.h"
#include "devices/ui/receiver_setup_host.h"
#include "devices/ui/typed_fields_page.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CSurveyGpsPage : public QWidget, public TypedFieldsPage {
    Q_OBJECT
public:
    CSurveyGpsPage(const std::vector<GPSDevice>& builtin, std::filesystem::path deviceFolder,
                   DialogServices services = DialogServices::standard(), QWidget* parent = nullptr);

    // Reads gps.def and shows the members; the host calls it after setting them.
    void OnInitDialog();
    // Takes the controls into the members and fills m_strFormatName (the sheet calls it on OK).
    void readControls();
    // The output rate typed while it is shown is a whole number of the rates the receiver takes (the
    // rate the page was given passes as it came).
    bool TypedNumbersAccepted() override;

    // The handlers of the page's buttons and lists, public so a test drives them as the user would.
    void OnModelChanged(int model);
    void OnCommandChosen(int line);
    void OnAddCommand();
    void OnModifyCommand();
    void OnDeleteCommand();
    void OnAddModel();
    void OnDeleteModel();
    void OnSave();

    QString m_strFormatName;
    int m_nFormatCode = 0;
    bool m_bShowUse = true;
    bool m_bShowSBAS = false;
    int m_nModel = -1;
    QString m_strCommandLine;
    bool m_bCommandHex = false;
    bool m_bUse = false;
    int m_nFormat = -1;
    QString m_strModelName;
    int m_nFrequency = 0;
    int m_nSBAS = -1;

    CGpsPageModel& model() { return m_model; }

private:
    void buildControls();
    void fillModels();
    void fillFormatsAndCommands(int formatEntry);
    void applyButtonState();
    void showMembers();
    void refused(const std::string& why);

    CGpsPageModel m_model;
    DialogServices m_services;

    QComboBox* m_cbModel;
    QComboBox* m_cbFormat;
    QCheckBox* m_checkUse;
    QLineEdit* m_editFrequency;
    QLabel* m_labelHz;
    QComboBox* m_cbSBAS;
    QLineEdit* m_editModelName;
    QListWidget* m_lbCommands;
    QLineEdit* m_editCommand;
    QCheckBox* m_checkHex;
    QPushButton* m_btnAddLine;
    QPushButton* m_btnModifyLine;
    QPushButton* m_btnDeleteLine;
    QPushButton* m_btnSave;
    QPushButton* m_btnDeleteModel;
};

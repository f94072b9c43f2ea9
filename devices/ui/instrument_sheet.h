#pragma once
// The instrument settings sheets: a device page, then the port page, with OK and Cancel. Closing
// the window is Cancel. The device pages of the instruments other than the receivers are here too;
// the receiver page is CSurveyGpsPage.
#include "devices/ui/survey_port_page.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

class CInstrumentSheet : public QDialog {
    Q_OBJECT
public:
    // The sheet owns both pages from here on; `readDevicePage` takes the device page's controls
    // into its members on OK.
    CInstrumentSheet(const QString& caption, QWidget* devicePage, const QString& deviceCaption,
                     CSurveyPortPage_2* portPage, std::function<void()> readDevicePage, QWidget* parent = nullptr);

    CSurveyPortPage_2& portPage() { return *m_portPage; }
    QTabWidget* tabs() const { return m_tabs; }

    void accept() override;
    void reject() override;

private:
    QTabWidget* m_tabs;
    CSurveyPortPage_2* m_portPage;
    std::function<void()> m_readDevicePage;
};

class CSurveyFixboxPage1 : public QWidget {
    Q_OBJECT
public:
    explicit CSurveyFixboxPage1(QWidget* parent = nullptr);
    void OnInitDialog();
    void readControls();
    void OnBinary();
    void OnAscii();
    void OnUse();

    int m_nFixboxModel = 0;
    int m_nCommandType = 0; // 0 ASCII, 1 binary
    bool m_bFixboxUse = false;
    QString m_strFixCommand;
    // Tells why the command keeps its HEX form; a warning box unless a test answers it.
    std::function<void(const QString&)> m_inform;

private:
    void showMembers();
    // The command in ASCII form when that form fits a line; false (command untouched) otherwise.
    bool toAscii();
    QComboBox* m_cbModel;
    QRadioButton* m_radioAscii;
    QRadioButton* m_radioBinary;
    QCheckBox* m_checkUse;
    QLineEdit* m_editCommand;
};

// A model list and a use check box: the compass, inclinometer and pressure-sensor pages.
class CModelUsePage : public QWidget {
    Q_OBJECT
public:
    CModelUsePage(const QString& caption, const QString& modelLabel, const QStringList& models,
                  const QString& useText, QWidget* parent = nullptr);
    virtual void OnInitDialog();
    virtual void readControls();

    int m_nModel = 0;
    bool m_bUse = false;

protected:
    QComboBox* m_cbModel;
    QCheckBox* m_checkUse;
};

CModelUsePage* NewSurveyCompassPage(QWidget* parent = nullptr);
CModelUsePage* NewSurveyPresSensorPage(QWidget* parent = nullptr);

class CSurveySlopePage : public CModelUsePage {
    Q_OBJECT
public:
    explicit CSurveySlopePage(QWidget* parent = nullptr);
    void OnInitDialog() override;
    void readControls() override;
    int m_nSlopeAxis = 1; // 0 X-axis tilt, 1 Y-axis tilt

private:
    QRadioButton* m_radioX;
    QRadioButton* m_radioY;
};

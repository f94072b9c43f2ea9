#pragma once
// The base-station dialog ("基准站设置"): the user gives the base position (typed as geodetic or
// plane coordinates, or read from the receiver), antenna height, station identifier, differential
// format and interval; "设置" sends the receiver's base commands in its dialect.
#include "devices/ui/receiver_setup_host.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CSetBase : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPlane = 0;
    static constexpr int kGeodetic = 1;

    explicit CSetBase(IReceiverSetupHost& host, DialogServices services = DialogServices::standard(),
                      QWidget* parent = nullptr);
    ~CSetBase() override;

    // A fix while the position is read: its position in the controls, in the chosen coordinates.
    void OnNewFix(const OutGpsData& fix);

    // Members, filled by the frame before the dialog is shown and read back after OK.
    QString m_strBaseID = QStringLiteral("0000");
    int m_nCoordType = kGeodetic;
    int m_nInterval = 3;
    double m_dAntennaHeight = 0.0;
    QString m_strCoord1 = QStringLiteral("0.0");
    QString m_strCoord2 = QStringLiteral("0.0");
    QString m_strCoord3 = QStringLiteral("0.0");
    int m_nDiffFormat = 0;
    bool m_bRepeatOnStart = false;
    bool m_bReading = false;

    // Shows the members in the controls (the frame calls it after filling them).
    void showMembers();

protected:
    void accept() override; // "设置"

private:
    void readControls();
    void OnReadPosition();
    void OnPlaneClicked();
    void OnGeodeticClicked();
    void setLabels();
    void planeToWgs84(const double (&plane)[3], double& latRad, double& lonRad, double& height) const;
    void showCoordinates();
    bool readTypedNumbers(double (&coords)[3]);
    void setReadingControls(bool reading);
    QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    IReceiverSetupHost& m_host;
    DialogServices m_services;
    devices::FixSubscription m_fixSubscription;

    QLabel* m_model;
    QRadioButton* m_radioPlane;
    QRadioButton* m_radioGeodetic;
    QLabel* m_label1;
    QLabel* m_label2;
    QLabel* m_label3;
    QLineEdit* m_editCoord1;
    QLineEdit* m_editCoord2;
    QLineEdit* m_editCoord3;
    QLineEdit* m_editBaseId;
    QLineEdit* m_editInterval;
    QLineEdit* m_editAntenna;
    QComboBox* m_cbFormat;
    QCheckBox* m_checkRepeat;
    QPushButton* m_btnRead;
    QPushButton* m_btnSet;
    QPushButton* m_btnCancel;
};

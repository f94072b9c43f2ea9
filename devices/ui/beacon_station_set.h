#pragma once
// The beacon receiver dialog ("信标台设置"): tunes a differential beacon receiver on the GPS1 port
// to a coast station of the table, or to automatic search, and shows the signal it reports. It
// opens its own port with the GPS1 settings, so the frame shows it only while GPS1 is closed.
#include "devices/beacon_station.h"
#include "devices/communication.h"
#include "devices/ui/receiver_setup_host.h"
#include "platform/messages.h"

#include <QDialog>
#include <QTimer>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

struct BeaconPortSettings {
    int port = 1;
    int baud = 9600;
    int parity = 0;
    int dataBits = 8;
    int stopBits = 0;
};

class CBeaconStationSet : public QDialog, public platform::MessageReceiver {
    Q_OBJECT
public:
    static constexpr int kStatusTimerMs = 1000; // timer 5560

    CBeaconStationSet(std::vector<sbxstruct> stations, BeaconPortSettings port,
                      DialogServices services = DialogServices::standard(), QWidget* parent = nullptr);
    ~CBeaconStationSet() override;

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void done(int result) override;

    // The dialog's own port.
    const CCommunication& Port() const { return m_Port; }

    // Members shown by the controls.
    int m_nStation = -1;
    float m_fFrequency = 0.0f;
    int m_nBitRate = 200;
    QString m_strArea;
    QString m_strState;
    double m_dLat = 0.0;
    double m_dLon = 0.0;
    double m_dSignal = 0.0;
    double m_dSNR = 0.0;
    int m_nRxBitRate = 0;
    double m_dRxFrequency = 0.0;

private:
    void OnStationChanged(int row);
    void OnSet();
    void OnStartQuery();
    void OnStopQuery();
    void OnStatusTimer();
    bool openPort();
    void setQuerying(bool querying);
    void readControls();
    QString typedRefusal() const;
    void showMembers();
    void closePort();

    std::vector<sbxstruct> m_stations;
    BeaconPortSettings m_portSettings;
    DialogServices m_services;
    CCommunication m_Port;
    QTimer m_statusTimer;

    QComboBox* m_cbStation;
    QLineEdit* m_editFrequency;
    QLineEdit* m_editBitRate;
    QLineEdit* m_editArea;
    QLineEdit* m_editState;
    QLineEdit* m_editLat;
    QLineEdit* m_editLon;
    QLineEdit* m_editSignal;
    QLineEdit* m_editSnr;
    QLineEdit* m_editRxBitRate;
    QLineEdit* m_editRxFrequency;
    QPushButton* m_btnSet;
    QPushButton* m_btnStart;
    QPushButton* m_btnStop;
    QPushButton* m_btnExit;
};

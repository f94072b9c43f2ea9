#pragma once
// The satellite view ("卫星信息"): the GPS1 receiver's satellites as a sky plot and a list, with the
// position, status and time of the latest fix. While it runs ("开始") it holds the GPS1 port in the
// frame's fix-dialog mode, so every fix comes to it alone; it can be closed only when stopped.
// "设置基站" closes it with OK, so the caller can set the base station up at the position shown.
// User-interface thread only.
#include "devices/out_gps_data.h"
#include "acquisition/satellite_view.h"
#include "devices/ui/receiver_setup_host.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace acquisition::ui {

// The sky plot: the disc, its rings and cross, and the satellites of the last fix while running.
class CSkyPlot : public QWidget {
    Q_OBJECT
public:
    explicit CSkyPlot(QWidget* parent = nullptr);
    void SetElevationMask(double mask) { m_dMask = mask; }
    void SetFix(const OutGpsData* fix) { m_pFix = fix; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_dMask = 0.0;
    const OutGpsData* m_pFix = nullptr; // the dialog's copy, or none
};

class CSateliteInformation : public QDialog {
    Q_OBJECT
public:
    // elevationMask: the GPS1 elevation limit (degrees), the plot's red ring.
    CSateliteInformation(IReceiverSetupHost& host, double elevationMask, QWidget* parent = nullptr);
    ~CSateliteInformation() override;

    void OnStart();
    void OnStop();
    // A fix while running: position, status, time and satellites shown.
    void OnNewFix(const OutGpsData& fix);
    bool IsRunning() const { return m_bRunning; }

    // The texts shown, for the base-station set-up that may follow.
    const SatelliteFixTexts& ShownTexts() const { return m_texts; }
    QTableWidget* satelliteList() const { return m_list; }
    QPushButton* startButton() const { return m_btnStart; }
    QPushButton* stopButton() const { return m_btnStop; }

public slots:
    void reject() override; // "退出" and the close box: only while stopped

private:
    void setRunning(bool running);

    IReceiverSetupHost& m_host;
    devices::FixSubscription m_fixSubscription;
    bool m_bRunning = false;
    OutGpsData m_fix;
    SatelliteFixTexts m_texts;
    CSkyPlot* m_plot;
    QTableWidget* m_list;
    QLabel* m_values[8];
    QPushButton* m_btnStart;
    QPushButton* m_btnStop;
    QPushButton* m_btnOk;
    QPushButton* m_btnExit;
};

} // namespace acquisition::ui

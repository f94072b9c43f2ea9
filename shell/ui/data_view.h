#pragma once
// CDataView: the live data panel at the left of the main window. It shows the current survey values
// either as a table of the user's rows (title and content rows, each content row a live value) or as
// four boxes on black: position and depth, record file, satellites with a sky plot, and a 60-second
// depth curve. It reads no port: values come from the frame's live-value map, the fix time and
// satellites from every fix, which it follows through the frame's fix feed from its construction
// to its end. User-interface thread only; each paint draws one image and shows it whole, so the
// panel repaints at the fix rate without flicker.
//
// Messages: WM_DEPTH_DATA (lParam non-zero: multi-channel sounder), WM_DATAVIEW_COMMAND with codes
// DVC_LOAD_CONFIG, DVC_RESET_CONFIG, DVC_TOGGLE_MODE.
#include <QWidget>
#include <array>

#include "devices/fix_feed.h"
#include "devices/gps_receive_data.h"
#include "platform/messages.h"
#include "shell/data_view_config.h"
#include "shell/depth_history.h"

class CPanelHost;

// One satellite of the sky plot.
struct SkySatellite {
    int number = 0;
    int elevation = 0; // degrees
    int azimuth = 0;   // degrees
    bool used = false;
};

class CDataView : public QWidget, public platform::MessageReceiver {
    Q_OBJECT
public:
    enum Command { DVC_LOAD_CONFIG = 1, DVC_RESET_CONFIG = 2, DVC_TOGGLE_MODE = 3 };
    static constexpr int kMaxSkySatellites = 56;

    explicit CDataView(CPanelHost& host, QWidget* parent = nullptr);

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;

    // A new fix: its time of day and satellites are taken.
    void OnNewFix(const OutGpsData& fix);
    void TakeFix(const GpsTimeOfDay& time, const std::vector<SkySatellite>& satellites);
    // The fix time, satellites and depth samples go: the panel shows no fix until the next one.
    void ForgetLiveData();
    const GpsTimeOfDay& FixTime() const { return m_fixTime; }
    std::size_t SatelliteCount() const { return m_satellites.size(); }
    // Draws the panel as it stands; a graphic-mode render takes a depth sample for a new fix time.
    void Render(QPainter& painter, const QSize& size);

    const shell::DataViewConfig& Config() const { return m_config; }
    void SetConfig(const shell::DataViewConfig& config) { m_config = config; }
    bool LoadConfig();
    bool SaveConfig();
    const shell::DepthHistory& History() const { return m_history; }
    bool MultiChannel() const { return m_bMultiChannel; }

    // The sky plot's satellite offset from the plot centre; false outside the horizon circle.
    static bool SkyOffset(int elevation, int azimuth, int& dx, int& dy);
    // Pixel inset of the circle of an elevation in the sky plot (radius 54).
    static int ElevationInset(double elevation);

    // The settings dialog (a double-click on the table while not recording): OK takes the rows,
    // font and colours and saves them.
    void OpenSettings();

signals:
    // The mode was switched: the panel's new width.
    void ModeWidthChanged(int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void DrawTable(QPainter& p, const QRect& client) const;
    void DrawPanels(QPainter& p, const QRect& client);
    void DrawSkyPlot(QPainter& p, int x0, int y0) const;
    void DrawDepthCurve(QPainter& p, const QRect& box);
    void DrawChannelCurves(QPainter& p, const QRect& box) const;

    CPanelHost& m_host;
    shell::DataViewConfig m_config;
    QString m_strDefaultFont = QStringLiteral("宋体");
    GpsTimeOfDay m_fixTime;
    std::vector<SkySatellite> m_satellites;
    shell::DepthHistory m_history{60.0, 0.0};
    bool m_bMultiChannel = false;
    double m_dDepthScale = 5.0;
    devices::FixSubscription m_fixSubscription;
};

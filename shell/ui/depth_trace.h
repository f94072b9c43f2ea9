#pragma once
// CToolBarFathomix_DOCK: the docked depth trace. It draws the recent depth against time (the last
// 300 s, newest at the right), the current depth and draft in large type, and the helmsman's marks
// set with the D key. It reads no port: the fix time comes from the frame's depth-trace fix feed,
// which it follows from its construction to its end, the depth from the frame's live values;
// WM_DEPTH_DATA switches between one channel and several, WM_DOCK_REDRAW repaints after new depths.
// User-interface thread only; a paint draws one image and shows it whole.
#include <QWidget>
#include <vector>

#include "devices/fix_feed.h"
#include "devices/gps_receive_data.h"
#include "platform/messages.h"
#include "shell/depth_history.h"

class CPanelHost;
namespace devices {
class MultiChnDataManager;
}

class CToolBarFathomix_DOCK : public QWidget, public platform::MessageReceiver {
    Q_OBJECT
public:
    // The trace's time axis and the least time between two samples, seconds.
    static constexpr double kTraceSpan = 300.0;
    static constexpr double kSampleStep = 0.2;
    static constexpr double kMultiChannelSpan = 60.0;

    // channels: the frame's multi-channel depth store, read for the multi-channel trace; may be null.
    CToolBarFathomix_DOCK(CPanelHost& host, const devices::MultiChnDataManager* channels, QWidget* parent = nullptr);
    ~CToolBarFathomix_DOCK() override;

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;

    void TakeFixTime(const GpsTimeOfDay& time);
    // The fix time and the depth samples go (the marks stay, undrawn without their samples).
    void ForgetLiveData();
    const GpsTimeOfDay& FixTime() const { return m_Fix; }
    // The mark key: a mark at the newest sample once the trace has been drawn.
    bool AddMark();
    // Draws the trace as it stands; a single-channel render takes a sample for a new fix time.
    void Render(QPainter& painter, const QSize& size);

    const shell::DepthHistory& History() const { return m_history; }
    const std::vector<shell::TraceMark>& Marks() const { return m_arrMark; }
    double DepthScale() const { return m_dDepthScale; }
    bool MultiChannel() const { return m_bMultiChannel; }
    int MainChannel() const { return m_nChannel; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void DrawGrid(QPainter& p, const QRect& c, int rows, double span) const;
    void DrawSingleChannel(QPainter& p, const QRect& c);
    void DrawMultiChannel(QPainter& p, const QRect& c);
    void DrawTexts(QPainter& p, const QRect& c);
    void DrawMark(QPainter& p, const QRect& c, int x, const shell::DepthSample& sample) const;

    CPanelHost& m_host;
    const devices::MultiChnDataManager* m_pMultiChnData;
    GpsTimeOfDay m_Fix;
    double m_dDraft = 0.0;
    double m_dDepthScale = 5.0;
    shell::DepthHistory m_history{kTraceSpan, kSampleStep};
    std::vector<shell::TraceMark> m_arrMark;
    bool m_bTraceDrawn = false;
    bool m_bMultiChannel = false;
    int m_nChannel = -1; // main channel of the multi-channel configuration
    devices::FixSubscription m_fixSubscription;
};

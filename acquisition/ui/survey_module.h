#pragma once
// The survey wired into the main frame: the acquisition engine on the frame's members, the survey
// commands of the menu and toolbar with their enabling, the receiver set-up commands, the status bar
// pane and message boxes.
#include <filesystem>
#include <functional>
#include <memory>

#include "acquisition/satellite_view.h"
#include "acquisition/survey_acquisition.h"
#include "chart/ui/graph_view.h"
#include "devices/ui/receiver_setup_host.h"
#include "shell/ui/main_frame.h"

class QDialog;

namespace acquisition::ui {

class CSurveyModule : public CFrameModule, public SurveyHost, public IReceiverSetupHost {
public:
    explicit CSurveyModule(CMainFrame& frame);
    ~CSurveyModule() override;

    CSurveyAcquisition& Acquisition() { return *m_engine; }

    // How the module shows its dialogs: modally; tests answer them instead. Returns the dialog's result.
    using DialogRunner = std::function<int(QDialog&)>;
    void SetDialogRunner(DialogRunner run) { m_runDialog = std::move(run); }

    // Frame commands.
    void OnNewRecordFile();
    void OnDiffFormat();
    void OnBeaconStationSelect();
    // The base-station command; `shown`, when given, is the satellite view's position, set up as a
    // geodetic base position.
    void OnBaseStationSetup(const SatelliteFixTexts* shown = nullptr);
    // "卫星分布图": the satellite view, and on its "设置基站" the base-station set-up.
    void OnSatelliteView();
    // The calibration wizard (fixed offsets).
    void OnAdjustWizard();
    void OnLineLock();
    // "展参考点": reference points from a point list (.dat) or a record file (.org) onto the chart.
    void OnPlotRefPoints();
    // "停止测量": the survey stops and the live panels let go of the last fix and depth.
    void OnStopSurvey();

    // CFrameModule
    bool OnFrameStopSurvey() override;
    // "自动换线" is ticked while the automatic line change is on.
    bool OnUpdateCommand(int id, shell::CommandState& state) override;
    void OnFrameDestroy() override;
    void OnProjectStep(ProjectStep step, const std::filesystem::path& projectFolder) override;

    // SurveyHost
    void MessageBox(std::string_view text, std::string_view caption) override;
    void SetStatusPane(std::string_view text) override;
    void SurveyStateChanged() override;
    void LiveDataLost() override;
    void VesselPositionLost() override;
    void SendViewCommand(int command) override;
    void SendMarkToSounderApp(std::string_view mark) override;
    platform::HWND PointScanWindow() override;

    // Where fix marks for the echo-sounder program go (the sounder link).
    void SetMarkSender(std::function<void(std::string_view)> sender) { m_markSender = std::move(sender); }

    // IReceiverSetupHost
    int Gps1ModelIndex() const override;
    const CDeviceTables& DeviceTables() const override;
    const ConvertPar& WorkingConvertPar() const override;
    devices::FixSubscription SetFixDialog(devices::FixListener listener) override;
    bool OpenGps1Port(int mode) override;
    void SetFixDialogMode(int mode) override;
    bool SendToGps1Port(std::string_view text) override;
    CCommunication* Gps1Port() override;

    // The frame's chart view, when it has one.
    chart::ui::CGraphView* ChartView() const;

private:
    void connectCommand(int id, std::function<void()> handler);
    // The chart steers by the survey's guidance records, and its locks and channel set-up fill them.
    void linkChart();
    // F1's check mark and enabling follow the chart's tool and the stake-out mode.
    void updateSelectLineCommand();

    CMainFrame& m_frame;
    std::unique_ptr<CSurveyAcquisition> m_engine;
    DialogRunner m_runDialog;
    std::function<void(std::string_view)> m_markSender;
};

// The frame's members the survey works on.
SurveyFrameRefs FrameRefs(CMainFrame& frame);

// Attaches the survey to the frame (once, when the program starts); the frame owns it.
CSurveyModule& AttachSurveyModule(CMainFrame& frame);
CSurveyAcquisition& AttachSurvey(CMainFrame& frame);

// For runs without a person (the suite's end-to-end test, a survey PC started from a script): opens
// the project file instead of asking with the project dialog, then connects and starts the survey
// as F5 and F6 would. False when the project did not open or the survey did not start.
bool StartSurveyUnattended(CMainFrame& frame, const std::filesystem::path& projectFile);

} // namespace acquisition::ui

#pragma once
// The survey file tools wired into the main frame's menu: results and raw data merges, dual-
// frequency optimisation, REC to ORG conversion, the track list and the survey point list. The
// work is done by the engines (data_merge, dual_freq_optimize, rec_to_org, track_select,
// survey_point_list); this module asks for the files, runs them and reports. User-interface thread.
#include <QString>

#include <filesystem>
#include <functional>

#include "acquisition/survey_acquisition.h"
#include "shell/command_ids.h"
#include "shell/ui/main_frame.h"

class QDialog;

namespace acquisition::ui {

using shell::cmd::ID_MERGE_RESULT_DATA;
using shell::cmd::ID_MERGE_RAW_DATA;
using shell::cmd::ID_DUAL_FREQ_OPTIMIZE;
using shell::cmd::ID_REC_TO_ORG;
using shell::cmd::ID_TRACK_SELECT;
using shell::cmd::ID_POINT_SCAN;

class CFileToolsModule : public CFrameModule {
public:
    CFileToolsModule(CMainFrame& frame, CSurveyAcquisition& survey);

    // How the module shows its modal dialogs; tests answer them instead. Returns the dialog's result.
    std::function<int(QDialog&)> m_runDialog;
    // A message box with the caption "提示".
    std::function<void(const QString&)> m_inform;

    void OnMergeResultData();
    void OnMergeRawData();
    void OnDualFreqOptimize();
    void OnRec2Org();
    void OnTrackSelect();
    void OnPointScan();

    // The commands' enabling by the survey flags and the project's sounder.
    void UpdateCommands();

    // CFrameModule: the point list window goes with the frame.
    void OnFrameDestroy() override;

    // The track list the user chose: kept, written to the Adjust folder, and the chart reloads it
    // when there is a chart.
    void ApplyTrackSelection(const std::vector<std::filesystem::path>& tracks);

private:
    void connectCommand(int id, std::function<void()> handler);
    QString dataFolder() const;

    CMainFrame& m_frame;
    CSurveyAcquisition& m_survey;
};

// Attaches the file tools to the frame beside the survey (once, when the program starts).
CFileToolsModule& AttachFileTools(CMainFrame& frame, CSurveyAcquisition& survey);

} // namespace acquisition::ui

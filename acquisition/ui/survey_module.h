#pragma once
// The survey wired into the main frame: the acquisition engine on the frame's members, the survey
// commands of the menu and toolbar with their enabling, the status bar pane and message boxes.
#include <filesystem>
#include <functional>
#include <memory>

#include "acquisition/survey_acquisition.h"
#include "shell/ui/main_frame.h"

namespace acquisition::ui {

class CSurveyModule : public CFrameModule, public SurveyHost {
public:
    explicit CSurveyModule(CMainFrame& frame);
    ~CSurveyModule() override;

    CSurveyAcquisition& Acquisition() { return *m_engine; }

    // CFrameModule
    bool OnFrameStopSurvey() override;
    void OnFrameDestroy() override;

    // SurveyHost
    void MessageBox(std::string_view text, std::string_view caption) override;
    void SetStatusPane(std::string_view text) override;
    void SurveyStateChanged() override;
    void SendViewCommand(int command) override;
    void SendMarkToSounderApp(std::string_view mark) override;

    // Where fix marks for the echo-sounder program go (the sounder link).
    void SetMarkSender(std::function<void(std::string_view)> sender) { m_markSender = std::move(sender); }

private:
    CMainFrame& m_frame;
    std::unique_ptr<CSurveyAcquisition> m_engine;
    std::function<void(std::string_view)> m_markSender;
};

// The frame's members the survey works on.
SurveyFrameRefs FrameRefs(CMainFrame& frame);

// Attaches the survey to the frame (once, when the program starts); the frame owns it.
CSurveyAcquisition& AttachSurvey(CMainFrame& frame);

// For runs without a person (the suite's end-to-end test, a survey PC started from a script): opens
// the project file instead of asking with the project dialog, then connects and starts the survey
// as F5 and F6 would. False when the project did not open or the survey did not start.
bool StartSurveyUnattended(CMainFrame& frame, const std::filesystem::path& projectFile);

} // namespace acquisition::ui

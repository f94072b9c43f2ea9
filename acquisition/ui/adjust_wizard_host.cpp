// Command 32789, the calibration wizard: it lives with the survey because the fixes it measures
// with (the current GPS1 fix and the received base position) are the survey's.
#include <QApplication>

#include "acquisition/ui/survey_module.h"
#include "coordtools/ui/adjust_wizard.h"

namespace acquisition::ui {

namespace {

class SurveyAdjustHost : public coordtools::ui::CAdjustWizardHost {
public:
    SurveyAdjustHost(CMainFrame& frame, const OutGpsData& fix) : m_frame(frame), m_fix(fix) {}

    ConvertPar& WorkingPar() override { return m_frame.m_ConvertPar; }
    coordtools::AdjustPoints& Points() override { return m_frame.m_AdjustPoints; }
    int& AdjustNumber() override { return m_frame.m_nAdjustNumber; }
    CConvert& Engine() override { return m_engine; }
    void WriteControlPointFile() override { m_frame.m_SurveyFileSave.WriteControlPointFile(m_frame.m_szControlPointFile); }
    void CommitCoordPar() override { m_frame.CommitCoordPar(); }
    int& AdjustNextPage() override { return m_frame.m_bAdjustNextPage; }
    // The survey ignores a base of zeros, so a base position is one that is not at the origin.
    bool BaseReceived() const override { return m_fix.dBaseLat != 0.0 || m_fix.dBaseLon != 0.0; }
    int Gps1Type() const override { return m_frame.m_ProjectSettings.nGPS1Type; }
    coordtools::CalibrationFix BasePosition() const override { return coordtools::BasePositionOf(m_fix); }
    coordtools::CalibrationFix CurrentFix() const override { return coordtools::CalibrationFixOf(m_fix); }
    devices::FixSubscription AddFixListener(devices::FixListener listener) override
    {
        return m_frame.AddFixListener(std::move(listener));
    }
    void WriteProjectSettings() override
    {
        m_frame.m_SurveyFileSave.WriteProjectSettings(m_frame.m_szProjectFolder, m_frame.m_szProjectFileName,
                                                      m_frame.m_ProjectSettings);
    }
    coordtools::ui::LibraryFolders Folders() const override { return m_frame.LibraryFolders(); }
    void Beep() override { QApplication::beep(); }

private:
    CMainFrame& m_frame;
    const OutGpsData& m_fix;
    CConvert m_engine;
};

} // namespace

void CSurveyModule::OnAdjustWizard()
{
    if (!m_frame.IsProjectOpen())
        return;
    SurveyAdjustHost host(m_frame, m_engine->m_CurrentFix);
    coordtools::ui::RunAdjustWizard(host, &m_frame);
}

} // namespace acquisition::ui

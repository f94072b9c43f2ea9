// The frame's coordinate commands: the settings, the point libraries, the control-point solution,
// the parameter browse sheet and the conversion tool. Each dialog works on copies and the frame
// stores its result, copies the working set into the project's set and writes the parameter file.
#include <QAction>

#include "coordtools/control_points.h"
#include "coordtools/coord_setup.h"
#include "coordtools/ui/control_lib_dlg.h"
#include "coordtools/ui/coord_convert_dlg.h"
#include "coordtools/ui/coord_par_setup.h"
#include "coordtools/ui/param_browse.h"
#include "coordtools/ui/point_lib_dlg.h"
#include "geodesy/point_conversion.h"
#include "project/project_session.h"
#include "shell/command_ids.h"
#include "shell/ui/main_frame.h"

// Links each command number to its handler by searching the frame's existing actions for a
// matching "commandId" property. It must therefore run after the actions are made; one created
// later would get no handler from here.
void CMainFrame::buildCoordinateCommands()
{
    const std::pair<int, void (CMainFrame::*)()> commands[] = {
        {shell::cmd::ID_COORD_SYSTEM_SETUP, &CMainFrame::OnCoordSystemSetup},
        {shell::cmd::ID_COORD_LIB, &CMainFrame::OnCoordLib},
        {shell::cmd::ID_BLH_COORD_LIB, &CMainFrame::OnLatLonLibrary},
        {shell::cmd::ID_SOLVE_PARAMETERS, &CMainFrame::OnSolveParameters},
        {shell::cmd::ID_BROWSE_PARAMETERS, &CMainFrame::OnBrowseParameters},
        {shell::cmd::ID_COORD_CONVERT, &CMainFrame::OnCoordConvert},
    };
    for (const auto& [id, handler] : commands) {
        // The search goes on after a match, because a menu and a toolbar can each hold an action
        // with the same command number and all of them need the connection. An action without the
        // property reads as 0 and is skipped.
        for (QAction* action : findChildren<QAction*>()) {
            if (action->property("commandId").toInt() != id)
                continue;
            action->setEnabled(true);
            // The member pointer is copied into the lambda, which lives on after the loop ends.
            // The project check is made at each trigger, so the actions can stay enabled while no
            // project is open.
            connect(action, &QAction::triggered, this, [this, handler = handler] {
                // The coordinate files belong to a project; without one the grid is no one's.
                if (IsProjectOpen())
                    (this->*handler)();
                else
                    m_pProjectHost->MessageBox(project::kNoProjectMessage, project::kMessageCaption,
                                               project::MsgButtons::Ok, project::MsgIcon::Information);
            });
        }
    }
}

coordtools::ui::LibraryFolders CMainFrame::LibraryFolders() const
{
    // The fields are filled by position, so the order here must match the declaration of the
    // struct.
    return {m_szAdjustFolder, m_szProjectFileName, m_szDataFolder};
}

bool CMainFrame::ConvertPointBLToXY(double latDms, double lonDms, double height, double& x, double& y,
                                    double& h) const
{
    // The leading :: selects the free function; without it the name would resolve to this member.
    // The conversion reads the working parameters, and a result of 0 becomes false.
    return ::ConvertPointBLToXY(m_ConvertPar, latDms, lonDms, height, &x, &y, &h) != 0;
}

// Last step of a command that changed the working parameters. The copy must come before the write,
// since the file is written from the project's set; in the other order the file would keep the
// previous parameters.
void CMainFrame::CommitCoordPar()
{
    m_CoordPar.convertPar = m_ConvertPar;
    m_SurveyFileSave.WriteCoordParFile(m_szCoordParFile, &m_CoordPar);
}

void CMainFrame::OnCoordSystemSetup()
{
    coordtools::ui::CCoordParSetup dlg(this);
    // The dialog is filled from the project's set, while an accepted result goes into the working
    // set and returns to the project's set through the commit. Cancelling leaves both as they
    // were.
    dlg.LoadParameters(m_CoordPar);
    if (dlg.exec() != QDialog::Accepted)
        return;
    coordtools::ApplyCoordSetup(m_ConvertPar, dlg.m_values, dlg.m_strDatumName);
    CommitCoordPar();
    // Comes last, when both parameter sets already hold the new values.
    m_pProjectHost->UpdateRefPointPlaneCoords();
}

void CMainFrame::OnCoordLib()
{
    coordtools::ui::CCoordLibDlg dlg(LibraryFolders(), this);
    // Opened from the menu, no caller waits for a chosen point, so pick mode is off and the result
    // of exec is ignored.
    dlg.m_bPickMode = 0;
    dlg.exec();
}

void CMainFrame::OnLatLonLibrary()
{
    coordtools::ui::CBLHCoordLib dlg(LibraryFolders(), this);
    dlg.m_bPickMode = 0;
    dlg.exec();
}

void CMainFrame::OnSolveParameters()
{
    // The callback lets the dialog have the project settings written while it is still open, apart
    // from the coordinate parameters, which are stored only after it is accepted.
    coordtools::ui::ControlLibContext context{
        m_ConvertPar, m_nPlaneFitMode, m_nHeightFitMode, m_ProjectSettings.nPlaneNihe, m_ProjectSettings.nCurveNihe,
        [this] { m_SurveyFileSave.WriteProjectSettings(m_szProjectFolder, m_szProjectFileName, m_ProjectSettings); },
        LibraryFolders()};
    coordtools::ui::CControlLib dlg(context, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The solution goes into the working set first; the commit then carries it to the project's
    // set and the file.
    coordtools::ApplyControlSolution(m_ConvertPar, dlg.m_solution, dlg.m_solver, dlg.m_strPath);
    CommitCoordPar();
}

void CMainFrame::OnBrowseParameters() { coordtools::ui::BrowseConversionParameters(m_ConvertPar, this); }

void CMainFrame::OnCoordConvert()
{
    // The tool is given the working parameters, and no commit follows, so this command writes no
    // parameter file.
    coordtools::ui::CDialogCoordConvert dlg(m_ConvertPar, this);
    dlg.exec();
}

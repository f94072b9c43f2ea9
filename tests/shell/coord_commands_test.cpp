// The coordinate commands of the frame on an open project: the settings write the parameter file,
// the control-point solution goes into the working set, the libraries and the tool open and close.
#include <gtest/gtest.h>

#include <QAction>
#include <QTableWidget>

#include "coordtools/ui/control_lib_dlg.h"
#include "coordtools/ui/coord_convert_dlg.h"
#include "coordtools/ui/coord_par_setup.h"
#include "coordtools/ui/param_browse.h"
#include "coordtools/ui/point_lib_dlg.h"
#include "frame_fixture.h"
#include "project/dialog_test_support.h"
#include "project/ui/new_open_dlg.h"
#include "project/ui/new_wizard_dlg.h"
#include "shell/command_ids.h"

namespace {

using namespace projecttest;
using namespace coordtools::ui;

void createProject(CMainFrame& frame)
{
    whenShown<project::ui::CNewOpenDlg>([](project::ui::CNewOpenDlg& dlg) {
        type(child<QLineEdit>(dlg, "projectName"), QStringLiteral("坐标"));
        click(dlg, "ok");
    });
    whenShown<project::ui::CNewWizardDlg>([](project::ui::CNewWizardDlg& wizard) {
        waitFirstTick(wizard);
        click(wizard, "page4");
        click(wizard, "ok");
    });
    frame.CommandAction(shell::cmd::ID_NEW_PROJECT)->trigger();
}

} // namespace

TEST(CoordCommands, WorkOnAnOpenProject)
{
    FrameFolder folder;
    MessageBoxes boxes;
    auto frame = folder.makeFrame();
    ASSERT_TRUE(frame);
    createProject(*frame);
    ASSERT_TRUE(frame->IsProjectOpen());

    // Settings: a UTM projection with a scale of its own survives the dialog and reaches the file.
    frame->m_ConvertPar.nTMode = 1;
    frame->m_ConvertPar.dTK = 0.9998;
    frame->m_CoordPar.convertPar = frame->m_ConvertPar;
    whenShown<CCoordParSetup>([](CCoordParSetup& dlg) {
        retype(child<QLineEdit>(dlg, "centralMeridian"), "117");
        click(dlg, "more0"); // four parameters, typed and confirmed
    });
    whenShown<CSysFourSetup>([](CSysFourSetup& four) {
        retype(child<QLineEdit>(four, "fourX"), "12.5");
        four.accept();
        whenShown<CCoordParSetup>([](CCoordParSetup& dlg) { dlg.accept(); });
    });
    frame->CommandAction(shell::cmd::ID_COORD_SYSTEM_SETUP)->trigger();
    EXPECT_EQ(frame->m_ConvertPar.dTK, 0.9998);
    EXPECT_EQ(frame->m_ConvertPar.dTCenter, 117.0);
    EXPECT_EQ(frame->m_ConvertPar.dFourX, 12.5);
    EXPECT_EQ(frame->m_CoordPar.convertPar, frame->m_ConvertPar);
    CoordPar stored;
    ASSERT_EQ(frame->m_SurveyFileSave.ReadCoordParFile(frame->m_szCoordParFile, &stored), 1);
    EXPECT_EQ(stored.convertPar, frame->m_ConvertPar);

    // Control points: one point used for the plane gives a translation in the offsets.
    whenShown<CControlLib>([](CControlLib& dlg) {
        dlg.m_rows = {{"A", "2500110", "500220", "5", "2500100", "500200", "7", "", "", "Y", "N"}};
        dlg.SolveParameters();
        dlg.accept();
    });
    frame->CommandAction(shell::cmd::ID_SOLVE_PARAMETERS)->trigger();
    EXPECT_EQ(frame->m_ConvertPar.nUseCorrection, 1);
    EXPECT_EQ(frame->m_ConvertPar.dCorrectionX, 10.0);
    EXPECT_EQ(frame->m_ConvertPar.nUseFour, 0);
    ASSERT_EQ(frame->m_SurveyFileSave.ReadCoordParFile(frame->m_szCoordParFile, &stored), 1);
    EXPECT_EQ(stored.convertPar.dCorrectionY, 20.0);

    // The libraries (management mode), the browse sheet and the tool open on the project.
    whenShown<CCoordLibDlg>([](CCoordLibDlg& dlg) {
        EXPECT_EQ(dlg.m_bPickMode, 0);
        EXPECT_EQ(dlg.m_strLibPath.filename(), "坐标.lib");
        click(dlg, "ok");
    });
    frame->CommandAction(shell::cmd::ID_COORD_LIB)->trigger();
    whenShown<CBLHCoordLib>([](CBLHCoordLib& dlg) {
        EXPECT_EQ(dlg.m_strLibPath.filename(), "坐标.blh");
        click(dlg, "ok");
    });
    frame->CommandAction(shell::cmd::ID_BLH_COORD_LIB)->trigger();
    whenShown<CParameterBrowseSheet>([](CParameterBrowseSheet& sheet) { sheet.accept(); });
    frame->CommandAction(shell::cmd::ID_BROWSE_PARAMETERS)->trigger();
    whenShown<CDialogCoordConvert>([](CDialogCoordConvert& dlg) { dlg.accept(); });
    frame->CommandAction(shell::cmd::ID_COORD_CONVERT)->trigger();
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(frame->closeLikeUser());
}

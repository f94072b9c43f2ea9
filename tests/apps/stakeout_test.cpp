// Point stake-out in the window a crew starts: a target taken from the project's latitude/longitude
// library lies where the project's grid puts it (held against PROJ), and the guidance steers there.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "../geodesy/proj_reference.h"
#include "composed_kestrova.h"
#include "coordtools/point_library.h"
#include "coordtools/ui/point_lib_dlg.h"
#include "geodesy/point_conversion.h"
#include "screenshot.h"
#include "shell/command_ids.h"
#include "shell/ui/guidance_panels.h"
#include "shell/ui/point_layout_dlg.h"
#include "survey_receiver.h"

namespace {

using namespace shell::cmd;

using apptest::ComposedKestrova;
using apptest::ModalWindows;

constexpr int kPort = 71;

TEST(Stakeout, ALatitudeLongitudeTargetFromTheLibraryIsWhereTheGridPutsItAndTheVesselSteersThere)
{
    apptest::SurveyingKestrova window(QStringLiteral("stakeout"), kPort);
    ASSERT_TRUE(window.ok());
    ComposedKestrova& kestrova = window.kestrova;
    ModalWindows& modals = window.modals;
    CMainFrame& frame = window.frame();

    // The project's grid is a transverse Mercator without datum shifts: PROJ can say where a point
    // lies. A point a quarter degree east of its central meridian, as the library holds it (dd.mmss).
    const ConvertPar& par = frame.m_ConvertPar;
    ASSERT_EQ(par.nTMode, 0);
    ASSERT_EQ(par.nUseSeven + par.nUseFour + par.nUseCorrection + par.nUseNihe, 0);
    const double latDeg = 30.5, lonDeg = DmsToDegrees(par.dTCenter) + 0.25, height = 12.5;
    const std::string latText = "30.3", lonText = QString::number(DegreesToDms(lonDeg, 10), 'f', 10).toStdString();
    ASSERT_TRUE(coordtools::SaveBlhLibrary(
        coordtools::LibraryPath(frame.m_szAdjustFolder, frame.m_szProjectFileName, "blh"),
        {coordtools::PointRow{"T1", "C7", latText, lonText, "12.5"}}));

    // "点放样": the latitude/longitude mode, the target picked from the library, then "进入点放样".
    modals.answerDialog<CPointLayoutDlg>([&](CPointLayoutDlg& dialog) {
        // After this answer returns: the library dialog opens from inside the stake-out dialog.
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.SelectMode(2);
            dialog.LibraryButton()->click();
            testsupport::saveScreenshot(dialog, QStringLiteral("stakeout_latlon_from_library"));
            dialog.accept();
        });
    });
    modals.answerDialog<coordtools::ui::CBLHCoordLib>([](coordtools::ui::CBLHCoordLib& library) {
        library.m_list->selectRow(0);
        library.accept();
    });
    ASSERT_TRUE(kestrova.run(ID_POINT_LAYOUT));
    EXPECT_FALSE(modals.sawBoxWith(QStringLiteral("放样点"))) << "no refusal";

    const chart::RefPoint& target = frame.m_LayoutTarget;
    ASSERT_TRUE(frame.m_bLayoutTargetSet);
    EXPECT_TRUE(frame.m_bPointLayoutOn);
    EXPECT_EQ(target.latLon, 1);
    EXPECT_EQ(target.point.name, "T1");
    EXPECT_EQ(target.code, "C7");
    EXPECT_DOUBLE_EQ(target.B, 30.3);
    EXPECT_EQ(target.H, 12.5);
    const projref::Operation grid("+proj=tmerc +lat_0=0 +lon_0=" + projref::num(DmsToDegrees(par.dTCenter)) +
                                  " +k=" + projref::num(par.dTK) + " +x_0=" + projref::num(par.dTy) +
                                  " +y_0=" + projref::num(par.dTx) + projref::ellipsoid(par.dDa, par.dDf));
    ASSERT_TRUE(grid.valid());
    const PJ_COORD en = grid.forwardDeg(lonDeg, latDeg);
    EXPECT_NEAR(target.point.x, en.enu.n, 0.001);
    EXPECT_NEAR(target.point.y, en.enu.e, 0.001);
    EXPECT_EQ(target.point.z, height);
    std::string settings;
    ASSERT_TRUE(platform::readFileBytes(frame.m_szProjectFolder / "PtLayoutConfig", settings));
    EXPECT_NE(settings.find("nSelLayoutPtMode=2"), std::string::npos);

    // The receiver at the target: the stake-out page shows the vessel on it, not thousands of
    // kilometres off.
    ASSERT_TRUE(kestrova.run(ID_CONNECT));
    const shell::StakeoutInfo& shown = frame.m_pLayoutDlg->StakeoutShown();
    for (int second = 0; !shown.active && second < 30; ++second) {
        ASSERT_TRUE(window.pty.send(apptest::ggaAt(second, latDeg, lonDeg, height)));
        testsupport::waitFor([&] { return shown.active != 0; }, 1000);
    }
    ASSERT_TRUE(shown.active);
    EXPECT_LT(shown.distance, 0.005);
    EXPECT_EQ(shown.target.point.name, "T1");
    testsupport::saveRendering(*frame.m_pLayoutDlg, {640, 120}, QStringLiteral("stakeout_page_on_target"));

    ASSERT_TRUE(kestrova.run(ID_STOP_SURVEY));
    EXPECT_TRUE(window.close());
}

} // namespace

// The coordinate dialogs driven through their widgets, offscreen: the rules they hold themselves
// (stored scale, refused texts, a save that fails, a refused number), with a screenshot of each.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "chain_reference.h"
#include "coord_test_support.h"
#include "coordtools/library_text.h"
#include "coordtools/coord_setup.h"
#include "coordtools/ui/adjust_wizard.h"
#include "coordtools/ui/control_lib_dlg.h"
#include "coordtools/ui/coord_convert_dlg.h"
#include "coordtools/ui/coord_par_setup.h"
#include "coordtools/ui/param_browse.h"
#include "coordtools/ui/point_lib_dlg.h"
#include "dialog_test_support.h"
#include "project/survey_file_save.h"
#include "screenshot.h"

using namespace coordtools;
using namespace coordtools::ui;
using projecttest::child;
using projecttest::choose;
using projecttest::MessageBoxes;
using projecttest::retype;
using projecttest::whenShown;
using coordtest::Folder;

namespace {

// Fills every value the tests later look for with something other than an empty or zero default,
// so a field that gets cleared or kept shows up. The datum name and the two ellipsoid numbers
// belong together.
CoordPar storedPar(int type, double scale)
{
    CoordPar par;
    InitCoordParDefaults(par);
    par.convertPar.nTMode = type;
    par.convertPar.dTK = scale;
    par.convertPar.dTLat = 30.3;
    par.convertPar.szDatumName = "WGS-84";
    par.convertPar.dDa = 6378137.0;
    par.convertPar.dDf = 298.257223563;
    par.convertPar.szConF = "/p/Adjust/a.cot";
    return par;
}

} // namespace

TEST(CoordDialogs, SettingsKeepTheStoredScale)
{
    MessageBoxes boxes;
    struct Case {
        int type;
        double stored;
    };
    // Type 3 shows why the pairs matter: picking it by hand sets the scale to 0.99975, so a stored
    // 0.9999 survives only if loading does not run the same step as the user's pick.
    for (const Case& c : {Case{1, 0.9998}, Case{0, 0.9999}, Case{3, 0.9999}, Case{6, 0.9997}, Case{7, 0.9995}}) {
        CCoordParSetup dlg;
        dlg.LoadParameters(storedPar(c.type, c.stored));
        dlg.show();
        // The comparison is exact, so the text in the field has to carry enough digits to read
        // back as the same double.
        EXPECT_EQ(child<QLineEdit>(dlg, "scale")->text().toDouble(), c.stored) << c.type;
        dlg.accept();
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.m_values.dTK, c.stored);
        EXPECT_EQ(dlg.m_values.nTMode, c.type); // types 6 and 7 have no list item and stay
    }
}

TEST(CoordDialogs, SettingsTypeAndEllipsoidChoices)
{
    MessageBoxes boxes;
    CCoordParSetup dlg;
    dlg.LoadParameters(storedPar(1, 0.9998));
    dlg.show();
    // With type 1 and a listed ellipsoid the axis and the scale are shown but locked, and the base
    // latitude is not offered. The steps below unlock each of them in turn.
    EXPECT_FALSE(child<QLineEdit>(dlg, "semiMajorAxis")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(dlg, "scale")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(dlg, "baseLatitude")->isHidden());

    choose(dlg.m_comboProjection, 3); // the user's pick sets the type's default scale
    EXPECT_EQ(child<QLineEdit>(dlg, "scale")->text(), "0.99975");
    EXPECT_FALSE(child<QLineEdit>(dlg, "baseLatitude")->isHidden());
    choose(dlg.m_comboProjection, 2); // type 2 keeps it and lets it be edited
    EXPECT_EQ(child<QLineEdit>(dlg, "scale")->text(), "0.99975");
    EXPECT_TRUE(child<QLineEdit>(dlg, "scale")->isEnabled());

    // The user row replaces the loaded 6378137 in the axis field and opens it for typing.
    choose(dlg.m_comboEllipsoid, kUserEllipsoidRow);
    EXPECT_EQ(child<QLineEdit>(dlg, "semiMajorAxis")->text(), "6378245");
    EXPECT_TRUE(child<QLineEdit>(dlg, "semiMajorAxis")->isEnabled());
    testsupport::saveScreenshot(dlg, "coord_par_setup");

    // A text that is no number keeps the dialog open with the focus on it.
    retype(child<QLineEdit>(dlg, "centralMeridian"), "abc");
    dlg.accept();
    // The dialog is shown rather than run with exec, so result() keeps its initial Rejected value
    // until an accept goes through.
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.texts.back(), "中央子午线：请输入一个数字。"); // named by its label
    // The same dialog is corrected and accepted, which shows that a refusal leaves it usable.
    retype(child<QLineEdit>(dlg, "centralMeridian"), "117.3");
    dlg.accept();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_strDatumName, "用户自定义");

    // The frame's side: type 0 stores no base latitude; the system name and .cot path stay; the
    // written parameter file reads back equal.
    Folder dir;
    // The project starts with base latitude 30.3, so the 0.0 expected below can only come from
    // ApplyCoordSetup. The central meridian 117.3 travels the other way, from the dialog's values
    // into the project.
    CoordPar project = storedPar(0, 1.0);
    project.convertPar.szSysName = "测区";
    ConvertPar values = dlg.m_values;
    values.nTMode = 0;
    ApplyCoordSetup(project.convertPar, values, dlg.m_strDatumName);
    EXPECT_EQ(project.convertPar.dTLat, 0.0);
    EXPECT_EQ(project.convertPar.szSysName, "测区");
    EXPECT_EQ(project.convertPar.szConF, "/p/Adjust/a.cot");
    EXPECT_EQ(project.convertPar.dTCenter, 117.3);
    project::ProjectFrameData frame;
    project::CSurveyFileSave save(frame);
    // A return of 1 means success. The assertions stop the test here, so the comparison never runs
    // on a file that was not written or read.
    ASSERT_EQ(save.WriteCoordParFile(dir.path("a.apr"), &project), 1);
    CoordPar back;
    ASSERT_EQ(save.ReadCoordParFile(dir.path("a.apr"), &back), 1);
    EXPECT_EQ(back.convertPar, project.convertPar);
}

TEST(CoordDialogs, SetDialogCancelChangesNothing)
{
    MessageBoxes boxes;
    CCoordParSetup dlg;
    dlg.LoadParameters(storedPar(0, 1.0));
    dlg.show();
    // The handler is registered before the click, because the click opens the inner dialog and the
    // handler is what closes it again.
    whenShown<CSysFourSetup>([](CSysFourSetup& four) {
        retype(child<QLineEdit>(four, "fourX"), "123.5");
        testsupport::saveScreenshot(four, "sys_four_setup");
        four.reject();
    });
    projecttest::click(dlg, "more0");
    whenShown<CSysAdjustParSetup>([](CSysAdjustParSetup& adjust) {
        retype(child<QLineEdit>(adjust, "correctionH"), "2.5");
        adjust.accept();
    });
    projecttest::click(dlg, "more3");
    dlg.accept();
    // The rejected 123.5 never reaches the outer values, while the accepted 2.5 does, although
    // both were typed into dialogs opened from the same parent.
    EXPECT_EQ(dlg.m_values.dFourX, 0.0);
    EXPECT_EQ(dlg.m_values.dCorrectionH, 2.5);
    EXPECT_EQ(dlg.m_values.nUseCorrection, 0); // the set's dialog leaves its use flag alone
}

TEST(CoordDialogs, LibraryThatCannotBeSavedStaysOpen)
{
    MessageBoxes boxes;
    Folder dir;
    std::filesystem::create_directories(dir.path("Adjust/p.lib")); // a folder where the file goes
    CCoordLibDlg lib({dir.path("Adjust"), "p.tak", dir.path("Data")});
    // Outside pick mode the ok button saves the library instead of returning selected points,
    // which is the path this test needs.
    lib.m_bPickMode = 0;
    // Nothing in this handler runs until exec below shows the library dialog. The nested handler
    // in turn waits for the add button to open the point dialog.
    whenShown<CCoordLibDlg>([&](CCoordLibDlg& d) {
        whenShown<CPointEditDlg>([](CPointEditDlg& add) {
            retype(child<QLineEdit>(add, "name"), "P,1"); // would split the file line
            retype(child<QLineEdit>(add, "first"), "10.5");
            retype(child<QLineEdit>(add, "second"), "20.25");
            retype(child<QLineEdit>(add, "third"), "1.5");
            add.accept();
            EXPECT_TRUE(add.isVisible());
            // Only the name is retyped: the refused accept kept the other three texts, as the
            // saved line shows.
            retype(child<QLineEdit>(add, "name"), "P1");
            add.accept();
        });
        projecttest::click(d, "add");
        EXPECT_EQ(d.m_list->rowCount(), 1);
        testsupport::saveScreenshot(d, "coord_lib_dlg");
        projecttest::click(d, "ok");
        EXPECT_TRUE(d.isVisible()); // the save failed: still open with the point
        // remove deletes the folder because it is empty. That frees the file name, so the second
        // ok can write the same point that the first one failed to store.
        std::filesystem::remove(dir.path("Adjust/p.lib"));
        projecttest::click(d, "ok");
    });
    EXPECT_EQ(lib.exec(), QDialog::Accepted);
    EXPECT_NE(std::find(boxes.texts.begin(), boxes.texts.end(), "创建文件失败！"), boxes.texts.end());
    EXPECT_NE(std::find(boxes.texts.begin(), boxes.texts.end(), std::string(kFieldSeparatorText)), boxes.texts.end());
    // The line holds kind 0, the name, three numbers with three decimals (10.5 becomes 10.500) and
    // an empty code before the closing comma.
    EXPECT_EQ(dir.bytes("Adjust/p.lib"), "0,P1,10.500,20.250,1.500,,\r\n");
}

TEST(CoordDialogs, PickerReturnsSelectedRows)
{
    MessageBoxes boxes;
    Folder dir;
    std::filesystem::create_directories(dir.path("Adjust"));
    dir.write("Adjust/p.lib", {"0,A,1,2,3,K,", "0,B,4,5,6,,", "0,C,7,8,9,,"});
    CCoordLibDlg lib({dir.path("Adjust"), "p.tak", dir.path("Data")});
    whenShown<CCoordLibDlg>([](CCoordLibDlg& d) {
        projecttest::click(d, "ok"); // nothing selected: stays open
        EXPECT_TRUE(d.isVisible());
        // In multi-selection mode the second selectRow adds to the first. Otherwise it would
        // replace row 0 and one point would be picked.
        d.m_list->setSelectionMode(QAbstractItemView::MultiSelection);
        d.m_list->selectRow(0);
        d.m_list->selectRow(2);
        projecttest::click(d, "ok");
    });
    ASSERT_EQ(lib.exec(), QDialog::Accepted);
    EXPECT_EQ(boxes.texts.front(), "没有选中任何点，退出请按取消按钮!");
    ASSERT_EQ(lib.m_arrPicked.size(), 2u);
    // The picks keep table order: rows 0 and 2 give A and then C, whose x is 7. The single-value
    // members checked next hold C as text, with three decimals.
    EXPECT_EQ(lib.m_arrPicked[1].x, 7.0);
    EXPECT_EQ(lib.m_strName + lib.m_strX, "C7.000");
}

TEST(CoordDialogs, ControlPointSaveFailureIsReported)
{
    MessageBoxes boxes;
    Folder dir;
    std::filesystem::create_directories(dir.path("Adjust/busy.cot"));
    ConvertPar working;
    InitCoordSystemDefaults(working);
    working.dTCenter = 114.3;
    // The dialog writes its results into these variables, as the checks after SolveParameters
    // show, so they are declared before it and outlive it.
    int planeState = 0, heightState = 0, planeNihe = 0, curveNihe = 0;
    CControlLib dlg({working, planeState, heightState, planeNihe, curveNihe, {}, {dir.path("Adjust"), "p.tak", {}}});
    // Stands in for the file chooser. The path has no ending, so the save meets the folder
    // busy.cot only because the dialog adds .cot itself.
    dlg.m_chooseFile = [&](bool, const QString&, const QString&, const QString&, const QString&) {
        return QString::fromStdString(dir.path("Adjust/busy").string());
    };
    // The last two texts are the plane and height use marks: A counts for both sets, B for the
    // plane only. Two plane points give state 2 and the single height point gives state 1.
    dlg.m_rows = {{"A", "2500110", "500220", "5", "2500100", "500200", "7", "", "", "Y", "Y"},
                  {"B", "2500310", "500420", "6", "2500300", "500400", "8", "", "", "Y", "N"}};
    // Assigning m_rows directly passes by the edit dialog, so the modified mark is set by hand.
    dlg.m_bModified = 1;
    dlg.SolveParameters();
    EXPECT_EQ(planeState, 2);
    EXPECT_EQ(heightState, 1);
    dlg.show();
    testsupport::saveScreenshot(dlg, "control_lib");
    dlg.accept(); // modified: told to save first, and the save fails
    EXPECT_EQ(boxes.texts.at(0), "当前数据进行了修改,请先保存数据！");
    EXPECT_EQ(boxes.texts.at(1), "创建文件失败！");
    // The mark outlives the failed save, so the rows still count as unsaved.
    EXPECT_EQ(dlg.m_bModified, 1);
    EXPECT_TRUE(dlg.isVisible());

    // No point used for either set: both states drop to 0 rather than keep the old solution.
    for (auto& r : dlg.m_rows)
        r.usePlane = r.useHeight = "N";
    dlg.SolveParameters();
    EXPECT_EQ(planeState, 0);
    EXPECT_EQ(heightState, 0);
}

// The order matches the edit form's field0 to field6, so a field's digit can index this list. The
// remaining columns, such as the use marks, are left out of the comparison.
std::vector<std::string> editedTexts(const ControlPointText& t)
{
    return {t.name, t.knownX, t.knownY, t.knownH, t.rawX, t.rawY, t.rawH};
}

// A control point edited to a coordinate that is not one finite number is refused by the field's
// name, the edit dialog stays open and the row keeps its values; a good coordinate is taken.
TEST(CoordDialogs, ControlPointEditTakesOnlyFiniteNumbers)
{
    MessageBoxes boxes;
    Folder dir;
    ConvertPar working;
    InitCoordSystemDefaults(working);
    working.dTCenter = 114.3;
    int planeState = 0, heightState = 0, planeNihe = 0, curveNihe = 0;
    CControlLib dlg({working, planeState, heightState, planeNihe, curveNihe, {}, {dir.path("Adjust"), "p.tak", {}}});
    dlg.m_rows = {{"A", "2500110", "500220", "5", "2500100", "500200", "7", "", "", "Y", "Y"}};
    dlg.SolveParameters();
    dlg.show();
    struct Case {
        const char* field;
        const char* typed;
        const char* refusal; // nullptr: taken
    };
    // Each refused text breaks number reading differently: not finite, too large for a double
    // (1e400), a decimal comma, trailing letters, full-width digits, nothing at all. field0 is the
    // name, so B7 needs no number check.
    const Case cases[] = {
        {"field1", "inf", "已知坐标x：请输入一个数字。"},    {"field1", "nan", "已知坐标x：请输入一个数字。"},
        {"field2", "1e400", "已知坐标y：请输入一个数字。"},  {"field3", "1,5", "已知坐标h：请输入一个数字。"},
        {"field4", "12abc", "原始坐标X：请输入一个数字。"},  {"field5", "５００", "原始坐标Y：请输入一个数字。"},
        {"field6", "", "原始坐标H：请输入一个数字。"},       {"field0", "B7", nullptr},
        {"field3", "6.25", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        // A copy, since the accepted cases change the row. Those changes also carry over: the last
        // case starts from a row already named B7.
        const ControlPointText before = dlg.m_rows.at(0);
        boxes.texts.clear();
        bool stayedOpen = false;
        whenShown<CTextFormDlg>([&](CTextFormDlg& edit) {
            retype(child<QLineEdit>(edit, c.field), QString::fromUtf8(c.typed));
            edit.accept();
            // Visibility is noted inside the handler, while the form is still there. A refused
            // form is then rejected so that it closes and the click can finish.
            stayedOpen = edit.isVisible();
            if (stayedOpen)
                edit.reject();
        });
        dlg.findChild<QTableWidget*>("points")->selectRow(0);
        projecttest::click(dlg, "edit");
        const ControlPointText& after = dlg.m_rows.at(0);
        if (c.refusal) {
            EXPECT_TRUE(stayedOpen);
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_EQ(boxes.texts[0], c.refusal);
            EXPECT_EQ(editedTexts(after), editedTexts(before));
            continue;
        }
        EXPECT_FALSE(stayedOpen);
        EXPECT_TRUE(boxes.texts.empty());
        // The last character of the field name is the index: field3 gives 3, the known height,
        // which must now read 6.25.
        EXPECT_EQ(editedTexts(after).at(std::string(c.field).back() - '0'), c.typed);
    }
}

// Height points on one line fix no surface: the matrix message, then the fallback said out loud, and
// the heights use the constant offset rather than a fit with meaningless coefficients.
TEST(CoordDialogs, SingularHeightFitFallsBackToTheOffset)
{
    MessageBoxes boxes;
    Folder dir;
    ConvertPar working;
    InitCoordSystemDefaults(working);
    int planeState = 0, heightState = 0, planeNihe = 0, curveNihe = 0;
    CControlLib dlg({working, planeState, heightState, planeNihe, curveNihe, {}, {dir.path("Adjust"), "p.tak", {}}});
    // The points are (0,0), (100,50) and (200,100), all on y = x/2. Each row sets a known height
    // of 10 against a raw 12, so one constant offset fits them all.
    for (int i = 0; i < 3; ++i)
        dlg.m_rows.push_back({"P", std::to_string(100 * i), std::to_string(50 * i), "10", "0", "0", "12", "", "", "N", "Y"});
    dlg.SolveParameters();
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[0], std::string(kMatrixSingularText));
    EXPECT_EQ(boxes.texts[1], std::string(kHeightFitFallbackText));
    EXPECT_EQ(heightState, 1);
}

TEST(CoordDialogs, ConversionStopsAtARefusedNumber)
{
    MessageBoxes boxes;
    ConvertPar working;
    InitCoordSystemDefaults(working);
    working.dTCenter = 114.3;
    CDialogCoordConvert dlg(working);
    dlg.show();
    retype(child<QLineEdit>(dlg, "local0"), "22.3");
    retype(child<QLineEdit>(dlg, "local1"), "114.2");
    ASSERT_TRUE(dlg.Convert(ToolDirection::LocalToPlane));
    // Kept as the mark of the last good conversion. A refused run must leave exactly this value
    // behind.
    const double x = dlg.m_values.plane[0];
    EXPECT_GT(x, 2400000);
    // The first field gets a new valid value before the third is spoiled, so a conversion that
    // went ahead on the fields read so far would move plane[0].
    retype(child<QLineEdit>(dlg, "local0"), "23.1");
    retype(child<QLineEdit>(dlg, "local2"), "x12");
    EXPECT_FALSE(dlg.Convert(ToolDirection::LocalToPlane));
    EXPECT_EQ(dlg.m_values.plane[0], x); // nothing converted from half-read values
    EXPECT_EQ(boxes.texts.back(), "高程H：请输入一个数字。");
    retype(child<QLineEdit>(dlg, "local2"), "12");
    // The button takes the same path with all fields readable. Raising the first value from 22.3
    // to 23.1 must increase x.
    projecttest::click(dlg, "localToPlane");
    EXPECT_GT(dlg.m_values.plane[0], x);
    testsupport::saveScreenshot(dlg, "coord_convert");

    CParameterBrowseSheet sheet(chainref::chainPar(chainref::kSevens[0]));
    sheet.show();
    EXPECT_EQ(child<QLabel>(sheet, "value1123")->text(), "使用四参数");
    EXPECT_TRUE(child<QLabel>(sheet, "value1132")->isHidden()); // azimuth only for type 6
    testsupport::saveScreenshot(sheet, "param_browse");
}

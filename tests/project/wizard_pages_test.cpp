// The project wizard's pages and checks, driven through their widgets, and pictures of the project
// dialogs to look at after a change of their layout.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "dialog_test_support.h"
#include "project/survey_file_save.h"
#include "project/wizard_values.h"
#include "project/ui/dir_folder_select.h"
#include "project/ui/new_open_dlg.h"
#include "project/ui/new_wizard_collect_dlg.h"
#include "project/ui/new_wizard_info_dlg.h"
#include "project/ui/new_wizard_instrument_dlg.h"
#include "project/ui/new_wizard_proj_dlg.h"
#include "project/ui/new_wizard_turn_dlg.h"
#include "project_test_support.h"
#include "screenshot.h"

namespace {

using namespace project;
using namespace project::ui;
using namespace projecttest;
namespace fs = std::filesystem;

// A wizard loaded as the creation flow loads it, started and shown without its own event loop.
struct Wizard {
    // Members are built in declaration order, so frame has to stand before save, which is
    // constructed from it. dlg comes last and is therefore destroyed first.
    ProjectFrameData frame;
    CSurveyFileSave save{frame};
    ProjectSettings settings;
    CoordPar par;
    std::unique_ptr<CNewWizardDlg> dlg;

    // edit runs after the defaults, the name and the path are in place and before the dialog
    // receives the records, so a test can override any of them. A nonzero bModify also hands the
    // project's own folder to the dialog; a new project passes an empty one.
    Wizard(const fs::path& root, const std::string& name, int bModify = 0,
           std::function<void(ProjectSettings&, CoordPar&)> edit = {})
    {
        save.InitProjectSettingsDefaults(settings);
        InitCoordParDefaults(par);
        settings.BaseInfo.strProjName = name;
        // Joining an empty last part leaves a trailing separator on the path. The expected folder
        // strings in the tests below are built the same way, so they compare equal as plain text.
        settings.BaseInfo.strProjFilePath = (root / name / "").string();
        if (edit)
            edit(settings, par);
        dlg = std::make_unique<CNewWizardDlg>((root / "").string(), bModify ? (root / name / "").string() : "");
        // The storage path, both records and the modify flag go in before OnInitDialog. Values set
        // later would miss the initialisation whose results the tests read from the widgets.
        dlg->m_pageCollect->m_szStoragePath = (root / name / "Data" / "").string();
        dlg->SetCoordPar(par);
        dlg->SetProjectSettings(settings);
        dlg->m_bModify = bModify;
        dlg->OnInitDialog();
        dlg->show();
        // A press on a page button is ignored until the first tick, so waiting here lets the tests
        // click "page4" straight away.
        waitFirstTick(*dlg);
    }
    CNewWizardDlg& operator*() { return *dlg; }
};

TEST(WizardFrame, NavigationAndTheFirstTick)
{
    ScratchDir dir;
    ProjectSettings settings;
    CNewWizardDlg dlg((dir / "").string(), "");
    dlg.SetProjectSettings(settings);
    dlg.SetCoordPar(CoordPar());
    dlg.OnInitDialog();
    dlg.show();
    // "基本信息" means nothing before the first tick. The button is pressed without running the
    // event loop, in which the tick could come first on a loaded machine.
    dlg.ShowPage(2);
    // An assertion, not an expectation: if the tick had already come, the ignored press below
    // would prove nothing.
    ASSERT_EQ(dlg.m_bWaitFirstTick, 1);
    dlg.OnPageButton(0);
    EXPECT_EQ(dlg.m_nCurPage, 2);
    waitFirstTick(dlg);
    // The tick does not make up for the press it ignored; a new click is needed to reach page 0.
    EXPECT_EQ(dlg.m_nCurPage, 2);
    click(dlg, "page0");
    EXPECT_EQ(dlg.m_nCurPage, 0);
    EXPECT_FALSE(child<QPushButton>(dlg, "back")->isEnabled());
    // Walks from page 1 to the last page. "ok" must stay disabled on the way and become enabled on
    // the last page, index 4.
    for (int n = 1; n < kWizardPageCount; ++n) {
        click(dlg, "next");
        EXPECT_EQ(dlg.m_nCurPage, n);
        EXPECT_EQ(child<QPushButton>(dlg, "ok")->isEnabled(), n == kWizardPageCount - 1);
    }
    EXPECT_FALSE(child<QPushButton>(dlg, "next")->isEnabled());
    click(dlg, "back");
    EXPECT_EQ(dlg.m_nCurPage, 3);
    EXPECT_NE(child<QLabel>(dlg, "pageNote")->text().indexOf(QStringLiteral("选择GPS和测深仪")), -1);
}

TEST(WizardFrame, FinishChecksTheNameAndCopiesThePages)
{
    ScratchDir dir;
    MessageBoxes boxes;
    // A folder with a project file of the same name is what makes "old" a taken name for a new
    // project, while a modified project may keep it.
    fs::create_directories(dir / "old");
    writeBytes(dir / "old" / "old.tak", "");

    // The bad names cover a lone dot, blanks that count as empty, a forbidden character and an
    // existing project. The name "old" appears twice to show that the answer depends on bModify.
    struct Case {
        const char* name;
        int bModify;
        const char* message; // "" when finishing succeeds
    } cases[] = {
        {".", 0, "工程名称无效，请输入有效的工程名称！"},
        {"  ", 0, "工程名不能为空，请输入工程名称！"},
        {"a?b", 0, "工程名称无效，请输入有效的工程名称！"},
        {"old", 0, "该工程已经存在，请重新输入工程名称！"},
        {"old", 1, ""},
        {"new", 0, ""},
    };
    for (const Case& c : cases) {
        boxes.texts.clear();
        // A fresh wizard for each case, because an accepted dialog or a changed page would carry
        // over into the next one. It starts as "seed" and takes the case's name afterwards.
        Wizard w(dir.path(), "seed", c.bModify);
        if (!c.bModify)
            retype(child<QLineEdit>(*w, "projName"), QString::fromUtf8(c.name));
        else
            w.dlg->m_pageInfo->m_szProjName = c.name; // the name field is locked; the folder is the project's
        if (c.bModify) {
            // The wizard was built for the folder "seed", so the page's members are pointed at the
            // existing project and writeControls brings the widgets in line with them before the
            // finish.
            w.dlg->m_pageInfo->m_szFolder = (dir / "old" / "").string();
            w.dlg->m_pageInfo->m_szFileName = "old.tak";
            w.dlg->m_pageInfo->writeControls();
        }
        // Finishing starts from page 4, so ending on page 0 shows that the refusal brought the
        // user back to the name field.
        click(*w, "page4");
        w.dlg->OnOK();
        if (*c.message) {
            EXPECT_EQ(boxes.texts, std::vector<std::string>{c.message}) << c.name;
            EXPECT_EQ(w.dlg->m_nCurPage, 0) << c.name;
            // Rejected is also the result of a dialog that was never closed, so this checks that
            // the refused finish did not accept.
            EXPECT_EQ(w.dlg->result(), QDialog::Rejected) << c.name;
        } else {
            EXPECT_TRUE(boxes.texts.empty()) << c.name;
            EXPECT_EQ(w.dlg->result(), QDialog::Accepted) << c.name;
        }
    }

    // Values the finish sets whatever was handed in.
    Wizard w(dir.path(), "fixed", 0, [](ProjectSettings& s, CoordPar& p) {
        // Each value here differs from the one expected after the finish, except those that must
        // survive: sounder port 7 and nUseNihe 1. GPS2Time, for instance, goes in as 3000 and has
        // to come out as 3.
        s.SaveConfig.GPS2Collect = 1;
        s.SaveConfig.GPS2SaveSync = 0;
        s.SaveConfig.GPS2Time = 3000;
        s.nSounderPort = 7;
        s.nSounderType = 2;
        p.convertPar.nTMode = 0;
        p.convertPar.dTLat = 22.3;
        p.convertPar.nUseNihe = 1;
    });
    // Type 0 is loaded, so the base latitude does not apply. Neither the 22.3 handed in nor the 30
    // typed here may reach the result, which has to be 0.
    retype(child<QLineEdit>(*w, "baseLatitude"), "30");
    click(*w, "page4");
    w.dlg->OnOK();
    ASSERT_EQ(w.dlg->result(), QDialog::Accepted);
    const DataSaveConfig& c = w.dlg->m_ProjectSettings.SaveConfig;
    EXPECT_EQ(c.GPS2Collect, 0);
    EXPECT_EQ(c.GPS2SaveSync, 1);
    EXPECT_EQ(c.GPS2Time, 3);
    EXPECT_EQ(c.GPS2Dis, 5.0);
    EXPECT_EQ(c.strSaveFilePath, (dir / "fixed" / "Data" / "").string());
    EXPECT_EQ(w.dlg->m_ProjectSettings.nSounderPort, 7);  // "内部端口" names no port
    EXPECT_EQ(w.dlg->m_ProjectSettings.nSounderType, 19); // the sounder program
    EXPECT_EQ(w.dlg->m_CoordPar.convertPar.dTLat, 0.0);   // a Gauss projection has no base latitude
    EXPECT_EQ(w.dlg->m_CoordPar.convertPar.nUseNihe, 1);  // not on the pages: kept
    EXPECT_EQ(w.dlg->m_CoordPar.convertPar.szSysName, "");
}

// A field that holds no number is named to the user, and the wizard stays on its page: leaving the
// page, changing what the page shows and finishing all refuse it, so the old value is never kept
// unseen.
TEST(WizardFrame, FieldWithoutANumberIsNamedAndKeepsItsPage)
{
    ScratchDir dir;
    MessageBoxes boxes;
    Wizard w(dir.path(), "n");
    click(*w, "next");
    QLineEdit* meridian = child<QLineEdit>(*w, "centralMeridian");
    retype(meridian, "abc");
    const std::string meridianMessage = "中央子午线：请输入一个数字。";
    // Forward, backward and a jump to another page each have to be refused with one message, so
    // the list is emptied before each click.
    for (const char* button : {"next", "back", "page4"}) {
        boxes.texts.clear();
        click(*w, button);
        EXPECT_EQ(w.dlg->m_nCurPage, 1) << button;
        EXPECT_EQ(boxes.texts, std::vector<std::string>{meridianMessage}) << button;
    }
    boxes.texts.clear();
    // A change of projection type rewrites fields of the page, so it is refused like leaving it.
    // The list was emptied first because the loop leaves its last message there.
    choose(w.dlg->m_pageProj->m_comboProjType, 1);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{meridianMessage});

    // Labels that occur twice on a page are told apart by their group.
    retype(meridian, "117");
    boxes.texts.clear();
    click(*w, "next");
    ASSERT_EQ(w.dlg->m_nCurPage, 2);
    // Switching the group on makes its fields editable. The comma in "1,5" is not taken as a
    // decimal sign, so the text counts as no number, and the message puts the group's name before
    // the label.
    click(*w, "useFour");
    retype(child<QLineEdit>(*w, "useFour0"), "1,5");
    click(*w, "next");
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"四参数 X平移(米)：请输入一个数字。"});
    EXPECT_EQ(w.dlg->m_nCurPage, 2);
    // Corrected so that the bad meridian is the one wrong field left when the finish is tried from
    // page 4.
    retype(child<QLineEdit>(*w, "useFour0"), "1.5");

    // Finishing with a field of another page that holds no number shows that page.
    click(*w, "page4");
    ASSERT_EQ(w.dlg->m_nCurPage, 4);
    boxes.texts.clear();
    meridian->setText("abc");
    w.dlg->OnOK();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{meridianMessage});
    EXPECT_EQ(w.dlg->m_nCurPage, 1);
    EXPECT_NE(w.dlg->result(), QDialog::Accepted);
    // The refused finish leaves the wizard usable: with the field corrected, the same dialog is
    // accepted and both typed numbers, 117 and 1.5, arrive in the result.
    retype(meridian, "117");
    click(*w, "page4");
    w.dlg->OnOK();
    ASSERT_EQ(w.dlg->result(), QDialog::Accepted);
    EXPECT_EQ(w.dlg->m_CoordPar.convertPar.dTCenter, 117.0);
    EXPECT_EQ(w.dlg->m_CoordPar.convertPar.dFourX, 1.5);
}

TEST(WizardPages, ProjectionPage)
{
    ScratchDir dir;
    // The loaded scale 0.9999 conflicts with type 0 on purpose: the page has to show 1, because
    // that type fixes its scale.
    Wizard w(dir.path(), "p", 0, [](ProjectSettings&, CoordPar& p) {
        p.convertPar.szDatumName = "WGS-84";
        p.convertPar.nTMode = 0;
        p.convertPar.dTK = 0.9999;
    });
    CNewWizardProjDlg& page = *w.dlg->m_pageProj;
    EXPECT_EQ(page.m_listEllipse->currentRow(), 3);
    EXPECT_EQ(child<QLineEdit>(page, "scale")->text(), "1"); // type 0 sets its scale
    click(*w, "next");

    // Type 2 leaves the scale to the user, type 1 fixes it. The typed 0.9995 is overwritten by
    // 0.9996 on the change to type 1, and going back to type 2 unlocks the field without bringing
    // 0.9995 back.
    choose(page.m_comboProjType, 2);
    EXPECT_TRUE(child<QLineEdit>(page, "scale")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(page, "baseLatitude")->isVisible());
    retype(child<QLineEdit>(page, "scale"), "0.9995");
    choose(page.m_comboProjType, 1);
    EXPECT_EQ(child<QLineEdit>(page, "scale")->text(), "0.9996");
    EXPECT_FALSE(child<QLineEdit>(page, "scale")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(page, "baseLatitude")->isVisible());
    choose(page.m_comboProjType, 2);
    EXPECT_EQ(child<QLineEdit>(page, "scale")->text(), "0.9996"); // kept, now editable

    // The user-defined ellipsoid shows the loaded axis and flattening, editable.
    page.m_listEllipse->setCurrentRow(kUserEllipsoidRow);
    EXPECT_TRUE(child<QLineEdit>(page, "semiMajorAxis")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(page, "semiMajorAxis")->text(), "6378245");
    // A built-in row replaces the loaded axis 6378245 with its own 6378388 and locks the field
    // again.
    page.m_listEllipse->setCurrentRow(9);
    EXPECT_FALSE(child<QLineEdit>(page, "semiMajorAxis")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(page, "semiMajorAxis")->text(), "6378388");

    // An empty datum name selects row 1, not row 0, because the search for the stored name starts
    // at item 1.
    Wizard empty(dir.path(), "q", 0, [](ProjectSettings&, CoordPar& p) { p.convertPar.szDatumName = ""; });
    EXPECT_EQ(empty.dlg->m_pageProj->m_listEllipse->currentRow(), 1);
}

TEST(WizardPages, InstrumentPage)
{
    ScratchDir dir;
    // Format 8 is a code, not a position: it has to select "GGK", the second entry of the list.
    // Sounder type 3 is handed in to show that the page selects item 19 all the same.
    Wizard w(dir.path(), "i", 0, [](ProjectSettings& s, CoordPar&) {
        s.nGps1Port = 4;
        s.nGPS1Type = 5;
        s.nGPS1Format = 8;
        s.nSounderType = 3;
        s.GPS1Anth = 2.0;
    });
    CNewWizardInstrumentDlg& page = *w.dlg->m_pageInstrument;
    EXPECT_EQ(page.m_gpsLine.comboPort->currentText(), "COM4");
    QStringList formats;
    for (int i = 0; i < child<QComboBox>(page, "dataFormat")->count(); ++i)
        formats << child<QComboBox>(page, "dataFormat")->itemText(i);
    // The order is that of the receiver model's own list. In format codes it reads 0, 8, 2, 1, 5,
    // 7, so an index into the box must not be used as a code.
    EXPECT_EQ(formats, (QStringList{"GGA", "GGK", "RMC", "GLL", QStringLiteral("CMC二进制"), "CSI"}));
    EXPECT_EQ(child<QComboBox>(page, "dataFormat")->currentText(), "GGK");
    EXPECT_EQ(child<QLineEdit>(page, "antennaHeight")->text(), "2.000");
    EXPECT_EQ(page.m_comboSounderModel->currentText(), QStringLiteral("Braxe测深仪"));
    EXPECT_EQ(page.m_comboSounderModel->currentIndex(), 19);
    EXPECT_EQ(page.m_sounderLine.comboPort->currentText(), QStringLiteral("内部端口"));

    w.dlg->ShowPage(3);
    // The starting state is read rather than assumed; the click has to flip it, whichever it was.
    const bool used = page.m_checkSounderUse->isChecked();
    click(*w, "sounderUse");
    EXPECT_NE(page.m_checkSounderUse->isChecked(), used);
    EXPECT_FALSE(page.m_sounderLine.comboPort->isEnabled());
    EXPECT_FALSE(page.m_comboSounderModel->isEnabled());

    // Choosing another model refills the formats.
    choose(page.m_comboReceiver, 2);
    EXPECT_EQ(child<QComboBox>(page, "dataFormat")->count(), 1);
    EXPECT_EQ(child<QComboBox>(page, "dataFormat")->currentText(), "BESTPOS");
}

TEST(WizardPages, InformationAndCollectionPages)
{
    ScratchDir dir;
    // The date is stored without leading zeros. It must still set the picker, and the text stays
    // as loaded until the picker changes, after which it is written with two digits for month and
    // day.
    Wizard w(dir.path(), "info", 0, [](ProjectSettings& s, CoordPar&) { s.BaseInfo.timeConstruct = "2013-5-7"; });
    CNewWizardInfoDlg& info = *w.dlg->m_pageInfo;
    EXPECT_EQ(info.m_dtConstruct->date(), QDate(2013, 5, 7));
    EXPECT_EQ(info.m_szTimeConstruct, "2013-5-7");
    EXPECT_EQ(child<QLineEdit>(info, "folder")->text().toStdString(), (dir / "info" / "").string());
    // Typing a name changes the file name and the last part of the folder; the root stays. The
    // storage path on the collection page follows too, from "info" to "abc", though it was set
    // before the dialog started.
    retype(info.m_editProjName, "abc");
    EXPECT_EQ(child<QLineEdit>(info, "fileName")->text(), "abc.tak");
    EXPECT_EQ(child<QLineEdit>(info, "folder")->text().toStdString(), (dir / "abc" / "").string());
    info.m_dtConstruct->setDate(QDate(2020, 1, 2));
    EXPECT_EQ(info.m_szTimeConstruct, "2020-01-02");

    // The collection page of a record handed in, and its storage path from the chosen folder.
    CNewWizardCollectDlg& collect = *w.dlg->m_pageCollect;
    click(*w, "page4");
    // These are the default settings of the record handed in, so the time reads 3000 here, whereas
    // the page that was given no record shows 3.
    EXPECT_EQ(child<QLineEdit>(collect, "distance")->text(), "5.000");
    EXPECT_EQ(child<QLineEdit>(collect, "time")->text(), "3000");
    EXPECT_EQ(child<QLineEdit>(collect, "storagePath")->text().toStdString(), (dir / "abc" / "Data" / "").string());

    // A page never loaded shows its own defaults.
    CNewWizardCollectDlg fresh;
    fresh.OnInitDialog();
    EXPECT_EQ(child<QLineEdit>(fresh, "distance")->text(), "5");
    EXPECT_EQ(child<QLineEdit>(fresh, "time")->text(), "3");
    EXPECT_EQ(child<QLineEdit>(fresh, "saveFileName")->text(), "Ln");
    EXPECT_TRUE(child<QAbstractButton>(fresh, "condition0")->isChecked());
}

// A modified project keeps its creation time; a new one is created now, also when the settings it
// starts from are another project's. The construction date is the date the picker shows.
TEST(WizardPages, CreationTimeAndConstructionDate)
{
    ScratchDir dir;
    const std::string created = "2009-01-31  08:00:00";
    // Both modes get the same old times, so the difference in the creation time comes from bModify
    // alone. The modification time has to be renewed in both.
    auto stored = [&](ProjectSettings& s, CoordPar&) {
        s.BaseInfo.timeCreate = created;
        s.BaseInfo.timeModify = created;
    };
    for (int bModify : {1, 0}) {
        Wizard w(dir.path(), "t", bModify, stored);
        const std::string now = WizardTimeText(std::time(nullptr));
        const std::string shownCreate = child<QLineEdit>(*w, "createTime")->text().toStdString();
        EXPECT_NE(child<QLineEdit>(*w, "modifyTime")->text().toStdString(), created) << bModify;
        if (bModify)
            EXPECT_EQ(shownCreate, created);
        else
            EXPECT_EQ(shownCreate.substr(0, 10), now.substr(0, 10)); // the date of today
        // Read before the finish, so that the stored text is compared with what the user saw.
        const QDate shown = w.dlg->m_pageInfo->m_dtConstruct->date();
        click(*w, "page4");
        w.dlg->OnOK();
        ASSERT_EQ(w.dlg->result(), QDialog::Accepted) << bModify;
        const ProjectBaseInfo& b = w.dlg->m_ProjectSettings.BaseInfo;
        EXPECT_EQ(b.timeCreate, shownCreate) << bModify;
        EXPECT_EQ(b.timeConstruct, shown.toString("yyyy-MM-dd").toStdString()) << bModify;
    }
}

TEST(WizardPages, TransformationChecksKeepTheirValues)
{
    ScratchDir dir;
    Wizard w(dir.path(), "t", 0, [](ProjectSettings&, CoordPar& p) {
        p.convertPar.nUseFour = 1;
        p.convertPar.dFourX = 12.5;
    });
    w.dlg->ShowPage(2);
    EXPECT_TRUE(child<QLineEdit>(*w, "useFour0")->isEnabled());
    // Switching the group off locks its fields but does not clear them: the finish stores nUseFour
    // 0 and still dFourX 12.5, so switching it on again later finds the old value.
    click(*w, "useFour");
    EXPECT_FALSE(child<QLineEdit>(*w, "useFour0")->isEnabled());
    click(*w, "page4");
    w.dlg->OnOK();
    EXPECT_EQ(w.dlg->m_CoordPar.convertPar.nUseFour, 0);
    EXPECT_EQ(w.dlg->m_CoordPar.convertPar.dFourX, 12.5);
}

TEST(ProjectScreenshots, NewOpenDialogWizardPagesAndFolderSelection)
{
    ScratchDir dir;
    std::vector<std::string> recent{"/home/survey/survey-data/BraxeKestrova测量数据/珠江口测量/珠江口测量.tak",
                                    "/home/survey/survey-data/BraxeKestrova测量数据/长江航道2024/长江航道2024.tak"};
    CNewOpenDlg open(recent, dir.path());
    open.m_nOpenMode = 1;
    // Registered before exec, which blocks until the dialog closes; the reject inside the callback
    // is what ends it. The expectations here cover that a picture was saved, not how it looks.
    whenShown<CNewOpenDlg>([](CNewOpenDlg& d) {
        QApplication::processEvents();
        EXPECT_FALSE(testsupport::saveScreenshot(d, "project_new_open").isEmpty());
        d.reject();
    });
    open.exec();

    Wizard w(dir.path(), "珠江口测量");
    // In page order, since the page number indexes this array: it needs one name for each of the
    // kWizardPageCount pages.
    const char* names[] = {"project_wizard_info", "project_wizard_projection", "project_wizard_transformation",
                           "project_wizard_instruments", "project_wizard_collection"};
    for (int n = 0; n < kWizardPageCount; ++n) {
        // The page is shown without a click on its button, so the highlight is set separately to
        // make the picture match what a user would see.
        w.dlg->HighlightPageButton(n);
        w.dlg->ShowPage(n);
        QApplication::processEvents();
        EXPECT_FALSE(testsupport::saveScreenshot(*w, names[n]).isEmpty());
    }
    // The refusal of a field that holds no number, as the user sees it.
    whenShown<QMessageBox>([](QMessageBox& box) {
        QApplication::processEvents();
        EXPECT_FALSE(testsupport::saveScreenshot(box, "project_wizard_not_a_number").isEmpty());
        box.accept();
    });
    child<QLineEdit>(*w, "centralMeridian")->setText("abc");
    w.dlg->OnOK();

    // Fixed creation and construction dates, so these two fields look the same in the picture on
    // each run.
    Wizard modify(dir.path(), "珠江口测量", 1, [](ProjectSettings& s, CoordPar&) {
        s.BaseInfo.timeCreate = "2024-05-07  08:09:10";
        s.BaseInfo.timeConstruct = "2024-05-08";
    });
    QApplication::processEvents();
    EXPECT_FALSE(testsupport::saveScreenshot(*modify, "project_wizard_modify").isEmpty());

    CDirFolderSelect folders;
    folders.m_szInitPath = (dir / "x" / "").string();
    folders.OnInitDialog();
    folders.show();
    QApplication::processEvents();
    EXPECT_FALSE(testsupport::saveScreenshot(folders, "project_folder_select").isEmpty());
}

} // namespace

// The project flow driven through its dialogs: a project created with the new/open dialog and the
// wizard, its files checked against the project-file writer, reopened, and modified; the new/open
// dialog's own rules; the folder selection tree.
#include <gtest/gtest.h>

#include <cctype>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QTest>
#include <filesystem>

#include "dialog_test_support.h"
#include "project/project_session.h"
#include "project/ui/dir_folder_select.h"
#include "project/ui/new_open_dlg.h"
#include "project/ui/new_wizard_dlg.h"
#include "project/ui/new_wizard_info_dlg.h"
#include "project/ui/project_dialogs.h"
#include "project_test_support.h"

namespace {

using namespace project;
using namespace project::ui;
namespace fs = std::filesystem;
using projecttest::bytesOf;
using projecttest::ScratchDir;
using namespace projecttest;

// One object carries both sets of data, so the host and the session, which each take two arguments
// of this kind, are handed the same frame twice and work on the same state.
struct Frame : ProjectFrameData, OpenProjectData {};

// The frame's windows half: nothing to refresh here but the title.
class WidgetHost : public ProjectDialogHost {
public:
    using ProjectDialogHost::ProjectDialogHost;
    // Keeps the last path given to RefreshTitle, so a test can compare the title with the project
    // that was opened.
    std::string title;
    void ShowPromptMessage(const std::string&, int) override {}
    void RefreshTitle(const std::string& path) override { title = path; }
    void SendViewCommand(int) override {}
    void SendDataViewCommand(int) override {}
    bool GraphicsChanged() const override { return false; }
    void ClearGraphicsChanged() override {}
    void LoadGpsDefFile() override {}
    void LoadProjectSounderDef() override {}
    void ReadPtLayoutConfig(const fs::path&) override {}
    void ReadLineLockConfig(const fs::path&) override {}
    void ResetPositionData() override {}
    void ResetSurveyDisplay() override {}
    void UpdateRefPointPlaneCoords() override {}
    void PostClose() override {}
};

// Members are built in the order they are declared, and each one is constructed from those above
// it: frame first, then save and host, then session. Reordering them would pass objects that are
// not yet constructed.
struct WidgetFlow {
    Frame frame;
    CSurveyFileSave save{frame};
    WidgetHost host{nullptr, frame, frame};
    ProjectSession session{frame, frame, save, host};
    explicit WidgetFlow(const fs::path& root)
    {
        // Everything is kept below the given root, so a second WidgetFlow on the same root finds
        // the files the first one left. The reopening steps rely on this.
        frame.m_szProjectRoot = root / "projects";
        frame.m_szUserFileFolder = frame.m_szProjectRoot;
        fs::create_directories(frame.m_szProjectRoot);
        // Messages sent to this sink are dropped; only those that reach a MessageBoxes object can
        // be checked by the tests.
        save.SetMessageSink([](const project::UserMessage&) {});
    }
};

TEST(ProjectWidgets, CreateThroughTheDialogsReopenAndModify)
{
    ScratchDir dir;
    MessageBoxes boxes;
    WidgetFlow f(dir.path());
    const QString name = QStringLiteral("珠江测量");

    // Both dialog handlers are registered before OnNewProject is called, because that call runs
    // the dialogs and does not return until they are finished.
    whenShown<CNewOpenDlg>([&](CNewOpenDlg& dlg) {
        // The two leading blanks must be gone by the time the wizard shows the name, which is
        // compared with the plain name there.
        type(child<QLineEdit>(dlg, "projectName"), QStringLiteral("  ") + name);
        click(dlg, "ok");
    });
    whenShown<CNewWizardDlg>([&](CNewWizardDlg& wizard) {
        waitFirstTick(wizard);
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("新建向导"));
        EXPECT_EQ(child<QLineEdit>(wizard, "projName")->text(), name);
        retype(child<QLineEdit>(wizard, "operator"), QStringLiteral("王五"));
        click(wizard, "next");
        // Row 3 of the list has to be the same ellipsoid as entry 3 of EllipsoidTable, from which
        // the expected datum is taken further down.
        child<QListWidget>(wizard, "ellipsoidList")->setCurrentRow(3);
        choose(child<QComboBox>(wizard, "projectionType"), 1);
        // With projection type 1 the scale is not the user's to type, so the 0.9996 expected in
        // the parameter file cannot come from this page's input.
        EXPECT_FALSE(child<QLineEdit>(wizard, "scale")->isEnabled());
        retype(child<QLineEdit>(wizard, "centralMeridian"), "117");
        click(wizard, "next");
        click(wizard, "useSeven");
        retype(child<QLineEdit>(wizard, "useSeven0"), "10.5");
        click(wizard, "next");
        choose(child<QComboBox>(wizard, "receiverModel"), 5);
        // The index in this list is not the value that is stored: entry 1, shown as GGK for
        // receiver model 5, is expected in the project file as format 8.
        choose(child<QComboBox>(wizard, "dataFormat"), 1);
        EXPECT_EQ(child<QComboBox>(wizard, "dataFormat")->currentText(), QStringLiteral("GGK"));
        retype(child<QLineEdit>(wizard, "antennaHeight"), "1.5");
        // The port is typed as text and stored as a number, so "COM3" is expected as 3.
        retype(child<QComboBox>(wizard, "gpsPort")->lineEdit(), "COM3");
        // The sounder is left as the wizard presents it: internal port, with the model locked. The
        // settings expected for this state hold sounder type 19.
        EXPECT_EQ(child<QComboBox>(wizard, "sounderPort")->currentText(), QStringLiteral("内部端口"));
        EXPECT_FALSE(child<QComboBox>(wizard, "sounderModel")->isEnabled());
        // OK stays disabled until page 4 has been shown, so the wizard cannot be finished from
        // here.
        EXPECT_FALSE(child<QPushButton>(wizard, "ok")->isEnabled());
        click(wizard, "page4");
        EXPECT_TRUE(child<QPushButton>(wizard, "ok")->isEnabled());
        click(wizard, "mode1");
        retype(child<QLineEdit>(wizard, "distance"), "2.5");
        retype(child<QLineEdit>(wizard, "saveFileName"), QStringLiteral("测线"));
        click(wizard, "ok");
    });
    f.session.OnNewProject();
    // The streamed front() is evaluated only when the expectation fails, which means there is at
    // least one text; on success the empty vector is not touched.
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();

    const fs::path folder = f.frame.m_szProjectRoot / "珠江测量";
    const std::string takPath = (folder / "珠江测量.tak").string();
    ASSERT_EQ(f.session.ProjectFilePath(), takPath);
    EXPECT_EQ(f.host.title, takPath);
    EXPECT_EQ(f.frame.m_arrRecentProjects, std::vector<std::string>{takPath});
    for (const char* sub : {"Graph", "Adjust", "Data"})
        EXPECT_TRUE(fs::is_directory(folder / sub)) << sub;

    // What the wizard should have made of the defaults, written by the project-file writer.
    Frame expectFrame;
    CSurveyFileSave expectSave(expectFrame);
    // Copied from the running frame so that the software version cannot cause a difference between
    // the two files.
    expectFrame.m_szSoftVersion = f.frame.m_szSoftVersion;
    ProjectSettings s;
    expectSave.InitProjectSettingsDefaults(s);
    // A reference into the first flow's settings, not a copy. It is read again at the end of the
    // test, so f has to keep these values until then.
    const ProjectBaseInfo& written = f.frame.m_ProjectSettings.BaseInfo;
    // "yyyy-mm-dd  hh:mm:ss": digits everywhere but the separators.
    const std::string shape = "dddd-dd-dd  dd:dd:dd";
    // The length has to be asserted first, since the loop indexes timeCreate by positions of
    // shape. For example, position 0 must be a digit and position 4 must be exactly '-'.
    ASSERT_EQ(written.timeCreate.size(), shape.size());
    for (size_t i = 0; i < shape.size(); ++i)
        EXPECT_TRUE(shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(written.timeCreate[i]))
                                    : written.timeCreate[i] == shape[i])
            << written.timeCreate;
    s.BaseInfo.strProjName = "珠江测量";
    s.BaseInfo.strOperateName = "王五";
    s.BaseInfo.strProjFileName = "珠江测量.tak";
    // Appending an empty path element adds the trailing separator, which the stored folder path is
    // expected to have.
    s.BaseInfo.strProjFilePath = (folder / "").string();
    // The construction date the picker showed, today, though the user left it alone.
    EXPECT_EQ(written.timeConstruct, written.timeCreate.substr(0, 10));
    // The three times come from the clock and cannot be predicted, so they are taken from the
    // result. The creation and construction times were checked above; the modification time is
    // only copied.
    s.BaseInfo.timeConstruct = written.timeConstruct;
    s.BaseInfo.timeCreate = written.timeCreate;
    s.BaseInfo.timeModify = written.timeModify;
    s.nGps1Port = 3;
    s.nGPS1Type = 5;
    s.nGPS1Format = 8;
    s.GPS1Anth = 1.5;
    s.nSounderType = 19; // the sounder program, after the 19 sounder formats
    s.SaveConfig.GPS1Mode = 1;
    s.SaveConfig.GPS1Dis = 2.5;
    s.SaveConfig.GPS2Time = 3;
    s.SaveConfig.strSaveFileName = "测线";
    s.SaveConfig.strSaveFilePath = (folder / "Data" / "").string();
    // Written to the scratch root under the same file name, not into the project folder, so the
    // expected file does not overwrite the one it is compared with.
    ASSERT_EQ(expectSave.WriteProjectSettings(dir.path(), "珠江测量.tak", s), 1);
    EXPECT_EQ(bytesOf(folder / "珠江测量.tak"), bytesOf(dir / "珠江测量.tak"));

    CoordPar par;
    InitCoordParDefaults(par);
    // A reference, so the changes below reach par, which is what the writer is given.
    ConvertPar& p = par.convertPar;
    const EllipseData wgs84 = EllipsoidTable()[3];
    p.szSysName.clear();
    p.szDatumName = wgs84.szName;
    p.dDa = wgs84.dA;
    p.dDf = wgs84.dInvF;
    p.nTMode = 1;
    p.dTK = 0.9996;
    p.dTCenter = 117.0;
    p.dTLat = 0.0;
    p.nUseSeven = 1;
    p.dSevenX = 10.5;
    ASSERT_EQ(expectSave.WriteCoordParFile(dir / "expected.apr", &par), 1);
    EXPECT_EQ(bytesOf(folder / "珠江测量.apr"), bytesOf(dir / "expected.apr"));
    // A new project has no control points, so the expected file is written from an empty list.
    expectSave.ClearAdjustPoints();
    ASSERT_EQ(expectSave.WriteControlPointFile(dir / "expected.adt"), 1);
    EXPECT_EQ(bytesOf(folder / "Adjust" / "珠江测量.adt"), bytesOf(dir / "expected.adt"));

    // Reopened by a fresh program: the same settings and parameters come back.
    WidgetFlow again(dir.path());
    // Reads the list the first flow left on disk; the one entry is the project just created.
    ASSERT_EQ(again.session.ReadRecentProjects(), 1);
    whenShown<CNewOpenDlg>([&](CNewOpenDlg& dlg) {
        auto* list = child<QListWidget>(dlg, "projectList");
        // Two rows for one project: row 0 is the browse entry, so the project is row 1.
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_TRUE(child<QRadioButton>(dlg, "openMode")->isChecked());
        click(dlg, "ok");
    });
    again.session.NewOrOpenProject(1, 1);
    ASSERT_EQ(again.session.ProjectFilePath(), takPath);
    EXPECT_EQ(again.frame.m_CoordPar, f.frame.m_CoordPar);
    // Both sets of settings go through the same writer under different names, so comparing the
    // bytes covers everything the writer puts out without naming each field.
    ASSERT_EQ(again.save.WriteProjectSettings(dir.path(), "reopened.tak", again.frame.m_ProjectSettings), 1);
    ASSERT_EQ(f.save.WriteProjectSettings(dir.path(), "created.tak", f.frame.m_ProjectSettings), 1);
    EXPECT_EQ(bytesOf(dir / "reopened.tak"), bytesOf(dir / "created.tak"));

    // Modified through the same wizard: the name cannot change, the folder is the project's, and
    // the project keeps the time it was created.
    again.frame.m_ProjectSettings.BaseInfo.timeCreate = "2009-01-31  08:00:00";
    whenShown<CNewWizardDlg>([&](CNewWizardDlg& wizard) {
        waitFirstTick(wizard);
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("修改工程"));
        EXPECT_FALSE(child<QLineEdit>(wizard, "projName")->isEnabled());
        EXPECT_EQ(child<QLineEdit>(wizard, "folder")->text(), QString::fromStdString((folder / "").string()));
        EXPECT_EQ(child<QLineEdit>(wizard, "operator")->text(), QStringLiteral("王五"));
        retype(child<QLineEdit>(wizard, "company"), QStringLiteral("航道局"));
        // Going straight to page 4 leaves the other pages unvisited; their values must survive, as
        // the operator and the coordinate parameters checked below show.
        click(wizard, "page4");
        click(wizard, "ok");
    });
    again.session.OnModifyProject();
    EXPECT_TRUE(boxes.texts.empty());
    // A third flow reads the project from disk, so the checks see what was saved and not what is
    // still in memory.
    WidgetFlow third(dir.path());
    ASSERT_TRUE(third.session.OpenProject(takPath));
    EXPECT_EQ(third.frame.m_ProjectSettings.BaseInfo.strConstructCo, "航道局");
    EXPECT_EQ(third.frame.m_ProjectSettings.BaseInfo.strOperateName, "王五");
    // This date was set only in memory before the modification. Finding it in the file shows that
    // saving kept the creation time and did not put in the current one.
    EXPECT_EQ(third.frame.m_ProjectSettings.BaseInfo.timeCreate, "2009-01-31  08:00:00");
    EXPECT_EQ(third.frame.m_ProjectSettings.BaseInfo.timeConstruct, written.timeConstruct);
    EXPECT_EQ(third.frame.m_CoordPar, f.frame.m_CoordPar);
}

// The new/open dialog with a browse that answers from the test.
class TestNewOpenDlg : public CNewOpenDlg {
public:
    using CNewOpenDlg::CNewOpenDlg;
    // Empty unless a test sets it, in which case BrowseProjectFile hands it to the dialog as the
    // chosen file.
    std::optional<std::string> browsed;
    int browses = 0;

protected:
    // Replaces the file chooser, which would otherwise wait for a user; the count shows whether
    // the dialog asked for a file.
    std::optional<std::string> BrowseProjectFile() override
    {
        ++browses;
        return browsed;
    }
};

TEST(NewOpenDialog, ChecksTheChoice)
{
    ScratchDir dir;
    MessageBoxes boxes;
    // The dialog changes this list itself: a browsed project appears in it after the dialog has
    // closed, as checked further down.
    std::vector<std::string> recent;

    // No recent project: the browse entry is preselected, and opening it is refused.
    {
        TestNewOpenDlg dlg(recent, dir.path());
        dlg.m_nOpenMode = 1;
        whenShown<TestNewOpenDlg>([&](TestNewOpenDlg& d) {
            EXPECT_EQ(child<QListWidget>(d, "projectList")->currentRow(), 0);
            click(d, "ok");
            EXPECT_EQ(boxes.texts.back(), "没有选择打开的工程，请在列表中选择需要打开的工程！");
            // A refused OK leaves the dialog open, so it has to be rejected here for exec to
            // return.
            d.reject();
        });
        EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    }

    // Names: refused as invalid or empty, an existing project refused, leading blanks dropped.
    fs::create_directories(dir / "taken");
    // An empty project file is enough for the name to count as taken.
    projecttest::writeBytes(dir / "taken" / "taken.tak", "");
    struct Case {
        const char* typed;
        const char* message; // "" when accepted
    } cases[] = {
        {".", "工程名称无效，请输入有效的工程名称！"},
        {"a:b", "工程名称无效，请输入有效的工程名称！"},
        {"a/b", "工程名称无效，请输入有效的工程名称！"},
        {"   ", "工程名不能为空，请输入工程名称！"},
        {"taken", "该工程已经存在，请重新输入工程名称！"},
        {"  新工程 ", ""},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the comparison below also proves that exactly one message
        // was shown.
        boxes.texts.clear();
        TestNewOpenDlg dlg(recent, dir.path());
        whenShown<TestNewOpenDlg>([&](TestNewOpenDlg& d) {
            type(child<QLineEdit>(d, "projectName"), QString::fromUtf8(c.typed));
            click(d, "ok");
            // An accepted dialog is already hidden at this point; a refused one is still visible
            // and would keep exec from returning.
            if (d.isVisible())
                d.reject();
        });
        int result = dlg.exec();
        if (*c.message) {
            EXPECT_EQ(result, QDialog::Rejected) << c.typed;
            EXPECT_EQ(boxes.texts, std::vector<std::string>{c.message}) << c.typed;
        } else {
            EXPECT_EQ(result, QDialog::Accepted) << c.typed;
            // Only leading blanks are dropped: "  新工程 " keeps its last one. A name of blanks alone
            // becomes empty, hence the message for "   ".
            EXPECT_EQ(dlg.m_szProjectName, "新工程 ");
            EXPECT_EQ(dlg.m_nOpenMode, 0);
        }
    }

    // Browsing adds a project at the front, stays after a cancel, and is reported when listed.
    boxes.texts.clear();
    recent = {(dir / "a.tak").string()};
    {
        TestNewOpenDlg dlg(recent, dir.path());
        dlg.m_nOpenMode = 1;
        dlg.browsed = (dir / "b.tak").string();
        whenShown<TestNewOpenDlg>([&](TestNewOpenDlg& d) {
            auto* list = child<QListWidget>(d, "projectList");
            // Row 0 is the browse entry, so the double click asks for a file. The list then holds
            // browse, b.tak and a.tak, with the new project selected in row 1.
            doubleClickRow(list, 0);
            EXPECT_EQ(d.browses, 1);
            EXPECT_EQ(list->count(), 3);
            EXPECT_EQ(list->currentRow(), 1);
            d.reject();
        });
        dlg.exec();
    }
    // The browsed project stays at the front although the dialog was rejected.
    EXPECT_EQ(recent, (std::vector<std::string>{(dir / "b.tak").string(), (dir / "a.tak").string()}));
    {
        TestNewOpenDlg dlg(recent, dir.path());
        dlg.m_nOpenMode = 1;
        // a.tak is second in recent by now, which makes it row 2 once the browse entry is counted.
        // Browsing to it must select that row and add nothing.
        dlg.browsed = (dir / "a.tak").string();
        whenShown<TestNewOpenDlg>([&](TestNewOpenDlg& d) {
            auto* list = child<QListWidget>(d, "projectList");
            doubleClickRow(list, 0);
            EXPECT_EQ(list->currentRow(), 2);
            EXPECT_EQ(boxes.texts, std::vector<std::string>{"该工程在列表中已经存在！"});
            // A double click on a project opens it.
            doubleClickRow(list, 2);
        });
        EXPECT_EQ(dlg.exec(), QDialog::Accepted);
        // The selection is a row number that includes the browse entry, so 2 stands for recent[1].
        EXPECT_EQ(dlg.m_nSelProject, 2);
        EXPECT_EQ(dlg.m_nOpenMode, 1);
    }
    EXPECT_EQ(recent.size(), 2u);
}

TEST(FolderSelect, TreeOfTheComputerOpensAtTheParentOfTheStart)
{
    ScratchDir dir;
    MessageBoxes boxes;
    fs::create_directories(dir / "Projects" / "Survey1");
    fs::create_directories(dir / "Projects" / "empty");
    projecttest::writeBytes(dir / "Projects" / "tool.exe", "");
    projecttest::writeBytes(dir / "Projects" / "TOOL2.EXE", "");
    projecttest::writeBytes(dir / "Projects" / "notes.txt", "");

    CDirFolderSelect dialog;
    dialog.m_szInitPath = (dir / "Projects" / "Survey1" / "").string();
    // Called directly so that the tree can be examined without running the dialog; exec follows
    // only at the end.
    dialog.OnInitDialog();
    CDirTreeFolder& tree = *dialog.m_treeFolder;
    ASSERT_NE(tree.currentItem(), nullptr);
    EXPECT_EQ(tree.GetFullPath(tree.currentItem()), (dir / "Projects" / "").string());

    // Folders with a separator at the end, shown files without; upper-case EXE is not shown.
    QTreeWidgetItem* projects = tree.currentItem();
    std::vector<std::string> paths;
    for (int i = 0; i < projects->childCount(); ++i)
        paths.push_back(tree.GetFullPath(projects->child(i)));
    // Folders come before files, and names are ordered without regard to case: a plain byte order
    // would put "Survey1" ahead of "empty".
    EXPECT_EQ(paths, (std::vector<std::string>{(dir / "Projects" / "empty" / "").string(),
                                               (dir / "Projects" / "Survey1" / "").string(),
                                               (dir / "Projects" / "tool.exe").string()}));

    // An empty folder keeps its expand button: one placeholder when expanded.
    QTreeWidgetItem* empty = tree.FindChildItem(projects, "empty");
    ASSERT_NE(empty, nullptr);
    tree.expandItem(empty);
    ASSERT_EQ(empty->childCount(), 1);
    // The placeholder has an empty path, so it cannot be taken for a real file or folder.
    EXPECT_EQ(tree.GetFullPath(empty->child(0)), "");

    // Collapsing and expanding again shows the folder as it is now.
    fs::create_directories(dir / "Projects" / "Survey2");
    // Survey2 was created after the folder had been listed, so it can only be found if expanding
    // reads the disk again.
    tree.collapseItem(projects);
    tree.expandItem(projects);
    EXPECT_NE(tree.FindChildItem(projects, "Survey2"), nullptr);

    // A name typed in another case is found; a missing element selects nothing.
    EXPECT_TRUE(tree.SelectPath((dir / "projects" / "survey1").string()));
    // The path comes back in the spelling used on disk, not as typed: "projects/survey1" gives
    // "Projects/Survey1/".
    EXPECT_EQ(tree.GetFullPath(tree.currentItem()), (dir / "Projects" / "Survey1" / "").string());
    tree.clearSelection();
    EXPECT_FALSE(tree.SelectPath((dir / "Projects" / "gone" / "x").string()));

    // OK without a selection is refused; the computer item gives "" and ends the dialog.
    whenShown<CDirFolderSelect>([&](CDirFolderSelect& d) {
        // Qt keeps the current item apart from the selection, so both are cleared to leave nothing
        // chosen.
        d.m_treeFolder->clearSelection();
        d.m_treeFolder->setCurrentItem(nullptr);
        click(d, "ok");
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"请首先选择一个文件夹"});
        d.m_treeFolder->setCurrentItem(d.m_treeFolder->m_hMyComputer);
        click(d, "ok");
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_szSelectPath, "");

    // The computer lists the root and the home folder first.
    const std::vector<std::string> places = ComputerPlaces();
    // Asserted because the next line indexes the list, which would be out of range if it were
    // empty.
    ASSERT_GE(places.size(), 2u);
    EXPECT_EQ(places[0], "/");
}

} // namespace

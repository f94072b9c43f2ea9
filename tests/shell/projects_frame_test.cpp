// The project menu of the main frame: a project created with "新建工程", reopened with "打开工程" by
// a new program run, and modified with "修改工程"; the title, the recent list and the files follow.
#include <gtest/gtest.h>

#include <QAction>
#include <QThread>
#include <QTreeWidget>
#include <thread>

#include "frame_fixture.h"
#include "project/dialog_test_support.h"
#include "project/recent_projects.h"
#include "project/ui/new_open_dlg.h"
#include "project/ui/new_wizard_dlg.h"
#include "shell/command_ids.h"
#include "shell/ui/toolbar_prompt_dlg.h"
#include "test_support.h"

namespace {

using namespace projecttest;
using project::ui::CNewOpenDlg;
using project::ui::CNewWizardDlg;

TEST(ProjectMenu, CreateReopenAndModifyFromTheMenu)
{
    FrameFolder folder;
    MessageBoxes boxes;
    std::string takPath;
    {
        auto frame = folder.makeFrame();
        ASSERT_TRUE(frame);
        QAction* newProject = frame->CommandAction(shell::cmd::ID_NEW_PROJECT);
        ASSERT_TRUE(newProject && newProject->isEnabled());
        whenShown<CNewOpenDlg>([](CNewOpenDlg& dlg) {
            type(child<QLineEdit>(dlg, "projectName"), QStringLiteral("长江测量"));
            click(dlg, "ok");
        });
        whenShown<CNewWizardDlg>([](CNewWizardDlg& wizard) {
            waitFirstTick(wizard);
            retype(child<QLineEdit>(wizard, "operator"), QStringLiteral("赵六"));
            click(wizard, "page4");
            click(wizard, "ok");
        });
        newProject->trigger();
        ASSERT_TRUE(frame->IsProjectOpen());
        takPath = (frame->m_szProjectRoot / "长江测量" / "长江测量.tak").string();
        EXPECT_EQ(frame->windowTitle(), QString::fromUtf8("水上工程－Kestrova--") + QString::fromStdString(takPath));
        EXPECT_EQ(frame->m_szProjectRoot, folder.root() / "data" / "BraxeKestrova测量数据" / "");
        std::vector<std::string> recent;
        ASSERT_EQ(project::ReadRecentProjects(frame->m_szUserFileFolder / "Recent", recent), 1);
        EXPECT_EQ(recent, std::vector<std::string>{takPath});
        frame->answer = true;
        EXPECT_TRUE(frame->closeLikeUser());
    }

    // A new run: the recent list is read at creation, and the project opens from it.
    auto frame = folder.makeFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->m_arrRecentProjects, std::vector<std::string>{takPath});
    whenShown<CNewOpenDlg>([](CNewOpenDlg& dlg) { click(dlg, "ok"); });
    frame->CommandAction(shell::cmd::ID_OPEN_PROJECT)->trigger();
    ASSERT_EQ((frame->m_szProjectFolder / frame->m_szProjectFileName).string(), takPath);
    EXPECT_EQ(frame->m_ProjectSettings.BaseInfo.strOperateName, "赵六");

    whenShown<CNewWizardDlg>([](CNewWizardDlg& wizard) {
        waitFirstTick(wizard);
        retype(child<QLineEdit>(wizard, "address"), QStringLiteral("南京"));
        click(wizard, "page4");
        click(wizard, "ok");
    });
    frame->CommandAction(shell::cmd::ID_MODIFY_PROJECT)->trigger();
    EXPECT_EQ(frame->m_ProjectSettings.BaseInfo.strConstructAdr, "南京");
    EXPECT_TRUE(boxes.texts.empty());

    // Opening it again while it is open is refused and changes nothing.
    whenShown<CNewOpenDlg>([](CNewOpenDlg& dlg) { click(dlg, "ok"); });
    frame->CommandAction(shell::cmd::ID_OPEN_PROJECT)->trigger();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"该工程已经打开！"});
    EXPECT_TRUE(frame->closeLikeUser());
}

int logLinesWith(CMainFrame& frame, const std::string& text)
{
    QTreeWidget* list = frame.m_pPromptDlg->List();
    int n = 0;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        n += list->topLevelItem(row)->text(0).endsWith(QString::fromStdString(text)) ? 1 : 0;
    return n;
}

// Recording that no longer reaches its file must stop the surveyor: the failure reaches a message
// box on the user-interface thread, from a writer on any thread, which never waits for the user.
TEST(FileMessages, RecordFileFailuresReachTheSurveyorInABox)
{
    FrameFolder folder;
    auto frame = folder.makeFrame();
    ASSERT_TRUE(frame);
    const std::filesystem::path missing = folder.root() / "no-folder" / "Ln1.org";
    const std::string text = "无法打开文件：" + missing.string() + "\n原因：文件夹不存在";
    project::OrgFileStruct record;
    record.strPtName = "1";
    record.strDate = "2009-01-31";
    record.strTime = "10:12:30.00";
    auto failTimes = [&](int n) {
        std::thread writer([&] {
            for (int i = 0; i < n; ++i)
                frame->m_SurveyFileSave.WriteOrgRecords(missing, record, true, false);
        });
        writer.join();
    };

    struct Box {
        std::string text, caption;
        bool onUiThread;
    };
    std::vector<Box> boxes;
    bool failWhileOpen = true;
    project::ui::SetMessageBoxHandler(
        [&](QWidget*, std::string_view t, std::string_view caption, project::MsgButtons buttons, project::MsgIcon) {
            boxes.push_back({std::string(t), std::string(caption), QThread::currentThread() == frame->thread()});
            // While the box is open the survey goes on failing: the same message stacks no second box.
            if (failWhileOpen) {
                failWhileOpen = false;
                failTimes(21);
                EXPECT_TRUE(testsupport::waitFor([&] { return logLinesWith(*frame, text) == 2; }));
            }
            // The question whether a project without its coordinate file opens on the defaults: yes.
            return buttons == project::MsgButtons::YesNo ? project::MsgResult::Yes : project::MsgResult::Ok;
        });

    failTimes(20);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.empty());
    failTimes(1);
    ASSERT_TRUE(testsupport::waitFor([&] { return !boxes.empty(); }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].caption, "Kestrova");
    EXPECT_TRUE(boxes[0].onUiThread);

    // Once it is closed, the next 21 failures open it again.
    failTimes(21);
    ASSERT_TRUE(testsupport::waitFor([&] { return boxes.size() == 2; }));
    EXPECT_EQ(logLinesWith(*frame, text), 3);

    // A project file that cannot be read is told the same way.
    boxes.clear();
    const std::filesystem::path empty = folder.root() / "empty";
    std::filesystem::create_directories(empty);
    frame->OpenProject(empty / "empty.tak");
    ASSERT_TRUE(testsupport::waitFor([&] { return boxes.size() >= 3; }));
    EXPECT_EQ(boxes[0].text.rfind("读测量参数文件错误!", 0), 0u) << boxes[0].text;
    EXPECT_EQ(boxes[1].text, "读配置参数文件错误");
    EXPECT_EQ(boxes[1].caption, "提示");
    project::ui::SetMessageBoxHandler({});
    EXPECT_TRUE(frame->closeLikeUser());
}

} // namespace

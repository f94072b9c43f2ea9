// The project menu of the main frame: a project created with "新建工程", reopened with "打开工程" by
// a new program run, and modified with "修改工程"; the title, the recent list and the files follow.
#include <gtest/gtest.h>

#include <QAction>

#include "frame_fixture.h"
#include "project/dialog_test_support.h"
#include "project/recent_projects.h"
#include "project/ui/new_open_dlg.h"
#include "project/ui/new_wizard_dlg.h"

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
        QAction* newProject = frame->CommandAction(project::ID_NEW_PROJECT);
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
    frame->CommandAction(project::ID_OPEN_PROJECT)->trigger();
    ASSERT_EQ((frame->m_szProjectFolder / frame->m_szProjectFileName).string(), takPath);
    EXPECT_EQ(frame->m_ProjectSettings.BaseInfo.strOperateName, "赵六");

    whenShown<CNewWizardDlg>([](CNewWizardDlg& wizard) {
        waitFirstTick(wizard);
        retype(child<QLineEdit>(wizard, "address"), QStringLiteral("南京"));
        click(wizard, "page4");
        click(wizard, "ok");
    });
    frame->CommandAction(project::ID_MODIFY_PROJECT)->trigger();
    EXPECT_EQ(frame->m_ProjectSettings.BaseInfo.strConstructAdr, "南京");
    EXPECT_TRUE(boxes.texts.empty());

    // Opening it again while it is open is refused and changes nothing.
    whenShown<CNewOpenDlg>([](CNewOpenDlg& dlg) { click(dlg, "ok"); });
    frame->CommandAction(project::ID_OPEN_PROJECT)->trigger();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"该工程已经打开！"});
    EXPECT_TRUE(frame->closeLikeUser());
}

} // namespace

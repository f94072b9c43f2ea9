// Kestrova as a crew starts it: the window main() builds, driven through its menus.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "composed_kestrova.h"
#include "shell/command_ids.h"
#include "shell/ui/data_view.h"
#include "shell/ui/toolbar_prompt_dlg.h"

namespace {

using apptest::ComposedKestrova;
using apptest::ModalWindows;

// The message log starts with the program's start line, before any project or instrument speaks.
TEST(KestrovaWindow, TheMessageLogStartsWithTheStartLine)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    QTreeWidget* log = kestrova.frame().m_pPromptDlg->List();
    ASSERT_GE(log->topLevelItemCount(), 1);
    EXPECT_TRUE(log->topLevelItem(0)->text(0).contains(QString::fromUtf8("*****Kestrova启动*****")))
        << log->topLevelItem(0)->text(0).toStdString();
}

TEST(KestrovaWindow, ANewProjectOpensFromTheMenuAndTheProgramClosesAfterAsking)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("day1")));
    modals.answerBox(QString::fromUtf8("确认退出系统?"), QMessageBox::Yes);
    EXPECT_TRUE(kestrova.close());
    EXPECT_TRUE(modals.sawBoxWith(QString::fromUtf8("确认退出系统?")));
}

// "信息列表" switches the live data panel between its compact table and its wider graphic form; the
// item names the form it turns the panel into, as the menu shows it when it opens.
TEST(KestrovaWindow, TheInformationListItemNamesTheFormThePanelTurnsInto)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    QAction* item = kestrova.frame().CommandAction(shell::cmd::ID_INFO_LIST);
    ASSERT_NE(item, nullptr);
    const CDataView& panel = *kestrova.frame().m_pDataView;
    struct Step {
        int width;
        const char* text;
    };
    // The panel starts as the compact table (the program settings' default).
    kestrova.openMenusOf(*item);
    EXPECT_EQ(item->text(), QString::fromUtf8("水深视图"));
    for (const Step& step : {Step{205, "信息列表"}, Step{150, "水深视图"}, Step{205, "信息列表"}}) {
        ASSERT_TRUE(kestrova.run(shell::cmd::ID_INFO_LIST));
        EXPECT_EQ(panel.width(), step.width);
        kestrova.openMenusOf(*item);
        EXPECT_EQ(item->text(), QString::fromUtf8(step.text)) << "panel " << step.width << " px wide";
    }
}

// The menu titles carry the access keys a crew uses from the keyboard (Alt+C opens the survey menu,
// Alt+S the settings); each command named below lives under its title.
TEST(KestrovaWindow, EachMainMenuCarriesItsAccessKeyAndItsCommands)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    const std::pair<const char*, int> menus[] = {
        {"工程(&F)", shell::cmd::ID_NEW_PROJECT}, {"测量(&C)", shell::cmd::ID_INPUT_COMPASS},
        {"视图(&V)", shell::cmd::ID_WORK_RANGE},   {"设置(&S)", shell::cmd::ID_SYSTEM_SETUP},
        {"工具(&T)", shell::cmd::ID_COORD_LIB},
    };
    for (const auto& [title, id] : menus) {
        QString holder;
        for (QAction* top : kestrova.frame().menuBar()->actions())
            if (top->menu() && top->menu()->actions().contains(kestrova.frame().CommandAction(id)))
                holder = top->text();
        EXPECT_EQ(holder, QString::fromUtf8(title)) << id;
    }
}

} // namespace

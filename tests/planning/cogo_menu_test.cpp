// The calculator's pages open from the frame's menu and store into the project's library.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "planning/ui/cogo_commands.h"
#include "planning/ui/cogo_pages.h"
#include "shell/command_ids.h"
#include "shell/frame_fixture.h"
#include "tests/screenshot.h"

using namespace planning::ui;

TEST(CogoMenu, ForwardPageFromTheToolsMenuSavesIntoTheProjectLibrary)
{
    FrameFolder folder;
    std::unique_ptr<TestFrame> frame = folder.makeFrame();
    ASSERT_TRUE(frame);
    const std::filesystem::path adjust = folder.root() / "survey" / "Adjust";
    std::filesystem::create_directories(adjust);
    frame->m_szProjectFolder = folder.root() / "survey";
    frame->m_szAdjustFolder = adjust;
    frame->m_szProjectFileName = "survey.tak";
    std::ofstream(adjust / "survey.lib", std::ios::binary) << "0,A,1.000,2.000,3.000,,\r\n";
    AttachCogoCommands(*frame);

    QAction* action = frame->CommandAction(shell::cmd::ID_COGO_FORWARD);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    QString shownMessage;
    bool pageSeen = false;
    // The page and its message box are modal: timers play the user while they run (one each, as a
    // timer does not fire again while its own slot runs the box's loop).
    QTimer boxCloser;
    QObject::connect(&boxCloser, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownMessage = box->text();
            box->accept();
        }
    });
    boxCloser.start(20);
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* page = dynamic_cast<CCogoCoordxy*>(modal); page && !pageSeen) {
            pageSeen = true;
            page->findChild<QLineEdit*>("edit1015")->setText("100");
            page->findChild<QLineEdit*>("edit1016")->setText("150");
            page->findChild<QLineEdit*>("edit1020")->setText("50");
            page->findChild<QLineEdit*>("edit1019")->setText("90");
            page->Input()->m_btnCompute->click();
            page->Result()->m_btnSave->click(); // runs the message box's own loop
            page->accept();
        }
    });
    player.start(20);
    action->trigger();
    player.stop();
    boxCloser.stop();
    EXPECT_TRUE(pageSeen);
    EXPECT_EQ(shownMessage, QString::fromUtf8("保存成功!"));
    std::stringstream bytes;
    bytes << std::ifstream(adjust / "survey.lib", std::ios::binary).rdbuf();
    EXPECT_EQ(bytes.str(), "0,A,1.000,2.000,3.000,,\r\n0,Result,100.000,200.000,0.000,,\r\n");
}

// Pictures of the main window and the About box, to look at after a change of the layout.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "shell/prompt_message.h"
#include "shell/ui/about_dlg.h"
#include "shell/ui/cool_bar.h"
#include "shell/ui/images.h"
#include <QLabel>
#include "frame_fixture.h"
#include "screenshot.h"
#include "test_support.h"

namespace {

TEST(Screenshots, MainWindowAndAboutBox)
{
    FrameFolder folder;
    auto frame = folder.makeFrame();
    ASSERT_TRUE(frame);
    frame->resize(1280, 800);
    frame->show();
    ShowPromptMessage("GPS1端口打开成功", 0);
    ShowPromptMessage("正在握手...", 1);
    ShowPromptMessage("测深仪软件未打开，或者版本太旧，连接测深仪软件失败！", 2);
    ShowPromptMessage("工程已保存", 3);
    testsupport::waitFor([] { return false; }, 300);

    const QString main = testsupport::saveScreenshot(*frame, QStringLiteral("kestrova_main"));
    ASSERT_FALSE(main.isEmpty());
    EXPECT_GT(QFileInfo(main).size(), 0);

    // As the program starts: maximised, the bars at their default sizes.
    FrameFolder startFolder;
    auto started = startFolder.makeFrame();
    ASSERT_TRUE(started);
    started->showMaximized();
    const int barHeight = started->m_wndInfoBar->DefaultSize().height();
    ASSERT_TRUE(testsupport::waitFor([&] { return started->m_wndInfoBar->height() == barHeight; }, 20000));
    ASSERT_FALSE(testsupport::saveScreenshot(*started, QStringLiteral("kestrova_started")).isEmpty());

    CAboutDlg about(frame.get());
    about.adjustSize();
    about.show();
    QCoreApplication::processEvents();
    const QString box = testsupport::saveScreenshot(about, QStringLiteral("kestrova_about"));
    ASSERT_FALSE(box.isEmpty());

    QLabel splash;
    splash.setPixmap(shell::ui::SplashPicture());
    splash.adjustSize();
    ASSERT_FALSE(testsupport::saveScreenshot(splash, QStringLiteral("kestrova_splash")).isEmpty());
}

} // namespace

// Pictures of the main window and the About box, to look at after a change of the layout.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "shell/prompt_message.h"
#include "shell/string_table.h"
#include "shell/ui/about_dlg.h"
#include "shell/ui/cool_bar.h"
#include "shell/ui/data_view.h"
#include "shell/ui/images.h"
#include "shell/ui/toolbar_prompt_dlg.h"
#include <QLabel>
#include <QMenuBar>
#include "frame_fixture.h"
#include "screenshot.h"
#include "test_support.h"

namespace {

// Whether a picture shows anything in the area (in the picture's pixels): false when every pixel there
// is the same colour, as when a panel was never painted or drew nothing.
bool showsSomething(const QImage& picture, const QRect& area)
{
    const QRect inside = area & picture.rect();
    if (inside.isEmpty())
        return false;
    const QRgb first = picture.pixel(inside.topLeft());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (picture.pixel(x, y) != first)
                return true;
    return false;
}

// The area a child widget covers in a picture of one of its ancestors.
QRect areaIn(const QWidget& ancestor, const QWidget& child)
{
    return QRect(child.mapTo(&ancestor, QPoint(0, 0)), child.size());
}

// The label among the widget's children whose text starts so; null when there is none.
QLabel* labelStartingWith(QWidget& widget, const QString& start)
{
    for (QLabel* label : widget.findChildren<QLabel*>())
        if (label->text().startsWith(start))
            return label;
    return nullptr;
}

bool hasPixelOf(const QImage& picture, const QRect& area, QColor colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.valid(x, y) && picture.pixelColor(x, y) == colour)
                return true;
    return false;
}

// Whether a line runs under most of the label's text in the picture: a row in the label's lower half
// with one unbroken run of the text's colour over more than half the text's width.
bool drawnUnderlined(const QImage& picture, const QWidget& ancestor, const QLabel& label)
{
    const QRect area = areaIn(ancestor, label) & picture.rect();
    const int textWidth = label.fontMetrics().horizontalAdvance(label.text());
    const QRgb background = picture.pixel(area.topLeft());
    for (int y = area.center().y(); y <= area.bottom(); ++y) {
        int run = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            run = picture.pixel(x, y) == background ? 0 : run + 1;
            if (run > textWidth / 2)
                return true;
        }
    }
    return false;
}

TEST(Screenshots, MainWindowAndAboutBox)
{
    FrameFolder folder;
    auto frame = folder.makeFrame();
    ASSERT_TRUE(frame);
    frame->resize(1280, 800);
    frame->show();
    auto* prompts = frame->findChild<CToolBarPromptDlg*>();
    ASSERT_NE(prompts, nullptr);
    const QStringList sent = {QStringLiteral("GPS1端口打开成功"), QStringLiteral("正在握手..."),
                              QStringLiteral("测深仪软件未打开，或者版本太旧，连接测深仪软件失败！"),
                              QStringLiteral("工程已保存")};
    for (int level = 0; level < int(sent.size()); ++level)
        ShowPromptMessage(sent[level].toStdString(), level);
    // The log's sends are synchronous here, but a line the program or the platform layer queued
    // (its own start line, a warning from another thread) may come before or among them.
    QStringList rows, ours;
    for (int i = 0; i < prompts->List()->topLevelItemCount(); ++i) {
        rows << prompts->List()->topLevelItem(i)->text(0);
        for (const QString& line : sent)
            if (rows.back().endsWith(line))
                ours << line;
    }
    // The message log holds its lines in order; the picture shows the menus and the live data panel.
    EXPECT_EQ(ours, sent) << rows.join(QLatin1Char('|')).toStdString();

    const QString main = testsupport::saveScreenshot(*frame, QStringLiteral("kestrova_main"));
    ASSERT_FALSE(main.isEmpty());
    EXPECT_GT(QFileInfo(main).size(), 0);
    const QImage mainPicture(main);
    EXPECT_TRUE(showsSomething(mainPicture, areaIn(*frame, *frame->menuBar())));
    ASSERT_NE(frame->m_pDataView, nullptr);
    EXPECT_TRUE(showsSomething(mainPicture, areaIn(*frame, *frame->m_pDataView)));

    // As the program starts: maximised, the bars at their default sizes.
    FrameFolder startFolder;
    auto started = startFolder.makeFrame();
    ASSERT_TRUE(started);
    started->showMaximized();
    const int barHeight = started->m_wndInfoBar->DefaultSize().height();
    ASSERT_TRUE(testsupport::waitFor([&] { return started->m_wndInfoBar->height() == barHeight; }, 20000));
    const QString startedPath = testsupport::saveScreenshot(*started, QStringLiteral("kestrova_started"));
    ASSERT_FALSE(startedPath.isEmpty());
    ASSERT_FALSE(started->menuBar()->actions().isEmpty());
    EXPECT_EQ(started->menuBar()->actions().first()->text(), QStringLiteral("工程(&F)"));
    // With the bars at their sizes the message log's line is drawn.
    auto* startedPrompts = started->findChild<CToolBarPromptDlg*>();
    ASSERT_NE(startedPrompts, nullptr);
    ASSERT_GT(startedPrompts->List()->topLevelItemCount(), 0);
    EXPECT_TRUE(showsSomething(QImage(startedPath), areaIn(*started, *startedPrompts->List()->viewport())));

    CAboutDlg about(frame.get());
    about.adjustSize();
    about.show();
    QCoreApplication::processEvents();
    const QString box = testsupport::saveScreenshot(about, QStringLiteral("kestrova_about"));
    ASSERT_FALSE(box.isEmpty());
    // The picture on top, and the version line under it with its text drawn.
    QLabel* version = labelStartingWith(about, QString::fromUtf8(kestrova::strings::k61212));
    ASSERT_NE(version, nullptr);
    const QImage aboutPicture(box);
    EXPECT_TRUE(showsSomething(aboutPicture, areaIn(about, *version)));
    const QLabel* picture = about.findChildren<QLabel*>().value(0);
    ASSERT_TRUE(picture && !picture->pixmap().isNull());
    EXPECT_TRUE(hasPixelOf(aboutPicture, areaIn(about, *picture), Qt::white)); // the vessel and the title
    // The web address is drawn underlined, the mail address not.
    QLabel* web = labelStartingWith(about, QString::fromUtf8(kestrova::strings::k61210));
    QLabel* mail = labelStartingWith(about, QString::fromUtf8(kestrova::strings::k61211));
    ASSERT_TRUE(web && mail);
    EXPECT_TRUE(drawnUnderlined(aboutPicture, about, *web));
    EXPECT_FALSE(drawnUnderlined(aboutPicture, about, *mail));

    QLabel splash;
    splash.setPixmap(shell::ui::SplashPicture());
    splash.adjustSize();
    const QString splashPath = testsupport::saveScreenshot(splash, QStringLiteral("kestrova_splash"));
    ASSERT_FALSE(splashPath.isEmpty());
    // The title is written in white across the top of the sky.
    EXPECT_TRUE(hasPixelOf(QImage(splashPath), QRect(0, 30, splash.width(), 50), Qt::white));
}

} // namespace

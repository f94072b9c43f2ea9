// The tide-station dialog ("验潮站数据输入") of the window a crew starts: 保存 writes the station the
// list has chosen, whatever the name field holds, and says which file it wrote.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>

#include "composed_kestrova.h"
#include "platform/paths.h"
#include "postprocess/tide_station_store.h"
#include "postprocess/ui/deal_tide_input.h"
#include "screenshot.h"
#include "shell/command_ids.h"

namespace {

using apptest::ComposedKestrova;
using apptest::ModalWindows;
using apptest::clickButton;
using postprocess::ui::CDealTideInput;

// The answers for the dialog and its message box are set up first, then the menu command runs the
// dialog and they are used; what the dialog showed is copied out and checked once the command has
// returned.
TEST(TideStations, SaveNamesTheFileOfTheListsStationAndTheHintSaysWhatSaveAndNewDo)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("tides")));
    const std::filesystem::path adjust = kestrova.frame().m_szAdjustFolder;
    // The expected path comes from the same adjust folder the project uses, so the message can be
    // compared with the full path and not just the station name.
    const std::filesystem::path station = postprocess::StationPath(adjust, "海旺码头");
    const QString saved = QString::fromUtf8("保存验潮数据文件成功：") + QString::fromStdString(platform::paths::pathText(station));
    // Set up before the command because the box appears while the click on 保存 is still being
    // handled.
    modals.answerBox(saved, QMessageBox::Ok);
    QString hint;
    modals.answerDialog<CDealTideInput>([&](CDealTideInput& input) {
        // The name has to be in its field before 新建, which creates the station under the name
        // typed there.
        input.Edit("name")->setText(QString::fromUtf8("海旺码头"));
        input.Edit("x")->setText(QStringLiteral("3400000"));
        input.Edit("y")->setText(QStringLiteral("500000"));
        clickButton(input, QString::fromUtf8("新建"));
        // A name typed afterwards names no file: 保存 writes the entry chosen in the list.
        input.Edit("name")->setText(QString::fromUtf8("别的站"));
        clickButton(input, QString::fromUtf8("保存"));
        // The text is copied into a string outside the lambda, so the checks below don't need the
        // dialog.
        hint = input.findChild<QLabel*>(QStringLiteral("fileHint"))->text();
        testsupport::saveScreenshot(input, QStringLiteral("tide_input_hint"));
        input.reject();
    });
    ASSERT_TRUE(kestrova.run(shell::cmd::ID_TIDE_INPUT));
    EXPECT_TRUE(modals.sawBoxWith(saved)) << modals.boxTexts().join('|').toStdString();
    EXPECT_TRUE(std::filesystem::exists(station));
    // Fails if 保存 followed the name field, which held 别的站 at the click.
    EXPECT_FALSE(std::filesystem::exists(postprocess::StationPath(adjust, "别的站")));
    EXPECT_TRUE(hint.contains(QString::fromUtf8("“保存”：把坐标和水位数据写入列表中选中的站的文件"))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(QString::fromUtf8("“新建”：以输入的站名新建一个站"))) << hint.toStdString();
    // Closing asks for confirmation, so its answer must be ready before close().
    modals.answerBox(QString::fromUtf8("确认退出系统?"), QMessageBox::Yes);
    EXPECT_TRUE(kestrova.close());
}

} // namespace

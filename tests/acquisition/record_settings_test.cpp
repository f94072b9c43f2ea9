// The recording settings dialogs: shown choices, GPS2 rules, record file names, the points per
// file that only a limited file takes, and the log note's send button.
#include <gtest/gtest.h>

#include "acquisition/record_settings.h"
#include "acquisition/ui/record_settings_dlg.h"
#include "acquisition/ui/settings_commands.h"
#include "screenshot.h"
#include "test_support.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace acquisition;

// These helpers take plain values and need no dialog; the dialog test below sees the same rules
// through the controls.
TEST(RecordSettings, ShownChoicesAndFileNames)
{
    // The second argument is the last valid choice, not a count: with 3, a stored 3 passes and 5
    // falls back to 0, as a negative value does.
    EXPECT_EQ(ShownChoice(5, 3), 0);
    EXPECT_EQ(ShownChoice(-1, 2), 0);
    EXPECT_EQ(ShownChoice(3, 3), 3);
    // Condition 2 needs the flag; without it the shown choice drops to 1.
    EXPECT_EQ(ShownCondition(2, false), 1);
    EXPECT_EQ(ShownCondition(2, true), 2);
    // An empty name counts as plain, while an underscore, a hyphen, a space or a non-ASCII
    // character does not.
    const std::pair<const char*, bool> names[] = {{"Line12", true}, {"", true},       {"Line_12", false},
                                                  {"Line-12", false}, {"线12", false}, {"a b", false}};
    for (const auto& [name, plain] : names)
        EXPECT_EQ(IsPlainFileName(name), plain) << name;
}

TEST(RecordSettings, DataSaveDialogShowsGps2ConditionAsRtdWithoutGps2)
{
    ui::CDataSaveSetDlg dialog;
    // The stored values go in before OnInitDialog, which fills the controls from them.
    dialog.m_config.GPS2Condition = 2;
    dialog.m_config.DeepMode = 5;
    dialog.m_bGps2Enabled = dialog.m_bGps2Fixed = false;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.gps2Condition()->checkedId(), 1);
    EXPECT_FALSE(dialog.collectGps2()->isEnabled());
    testsupport::saveScreenshot(dialog, QStringLiteral("data_save_set"));
    // OK stores what is shown, so unusable stored values are replaced: condition 2 becomes 1 and
    // DeepMode 5 becomes 0.
    dialog.accept();
    EXPECT_EQ(dialog.m_config.GPS2Condition, 1);
    EXPECT_EQ(dialog.m_config.DeepMode, 0);

    ui::CDataSaveSetDlg gps2;
    gps2.m_bGps2Enabled = true;
    gps2.OnInitDialog();
    EXPECT_FALSE(gps2.syncGps2()->isEnabled());
    // The order matters: click() has no effect on a disabled button, so collecting has to be on
    // before the sync box can be clicked. Turning sync on then disables condition 0.
    gps2.collectGps2()->click();
    EXPECT_TRUE(gps2.syncGps2()->isEnabled());
    EXPECT_TRUE(gps2.gps2Condition()->button(0)->isEnabled());
    gps2.syncGps2()->click();
    EXPECT_FALSE(gps2.gps2Condition()->button(0)->isEnabled());
}

TEST(RecordSettings, StorageTakesThePointCountOnlyWhenLimited)
{
    struct Case {
        const char* name;
        bool unlimited;
        const char* fileName;
        bool accepted;
        int count;
    } cases[] = {
        {"limited", false, "Line12", true, 250},
        {"unlimited keeps the count", true, "Line12", true, 100},
        {"underscore refused", false, "Line_12", false, 100},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        project::ProjectSettings settings;
        settings.SaveConfig.nSavePtCount = 100;
        acquisition::ui::SettingsCommandHost host;
        host.settings = &settings;
        int writes = 0;
        host.projectOpen = [] { return true; };
        host.writeProjectSettings = [&] { ++writes; };
        QStringList messages;
        // Runs in place of the modal loop, and its return value is what the command takes as the
        // user's answer.
        host.runDialog = [&](QDialog& d) {
            auto& dialog = static_cast<ui::CDataSaveFileSetDlg&>(d);
            dialog.m_message = [&](const QString& text) { messages << text; };
            dialog.fileNameEdit()->setText(QString::fromLatin1(c.fileName));
            dialog.unlimitedCheck()->setChecked(c.unlimited);
            // setText also works on a disabled edit, so the unlimited case really carries 250 in
            // the field and shows that the stored 100 survives it.
            dialog.pointsEdit()->setText(QStringLiteral("250"));
            EXPECT_EQ(dialog.pointsEdit()->isEnabled(), !c.unlimited);
            dialog.accept();
            return dialog.result();
        };
        // The refused name leaves the dialog's result at 0, so the command reports false, with one
        // message and no write.
        EXPECT_EQ(acquisition::ui::RunStorageSetup(host), c.accepted) << c.name;
        EXPECT_EQ(settings.SaveConfig.nSavePtCount, c.count) << c.name;
        EXPECT_EQ(messages.size(), c.accepted ? 0 : 1) << c.name;
        EXPECT_EQ(writes, c.accepted ? 1 : 0) << c.name;
        if (c.accepted) {
            EXPECT_EQ(settings.SaveConfig.strSaveFileName, c.fileName);
            EXPECT_EQ(settings.SaveConfig.bUnlimitSave, c.unlimited ? 1 : 0);
        }
    }
}

TEST(RecordSettings, LogNoteSendFollowsTheText)
{
    ui::CNavLogEdit note(0);
    EXPECT_TRUE(note.sendButton()->isEnabled());
    // The text is set before it is cleared because clearing an already empty line edit emits no
    // change signal, and the button would keep its initial enabled state.
    note.noteEdit()->setText(QStringLiteral("x"));
    note.noteEdit()->clear();
    EXPECT_FALSE(note.sendButton()->isEnabled());
    EXPECT_EQ(note.windowTitle(), QStringLiteral("日志注释"));
    EXPECT_EQ(ui::CNavLogEdit(1).windowTitle(), QStringLiteral("发送消息"));
}

} // namespace

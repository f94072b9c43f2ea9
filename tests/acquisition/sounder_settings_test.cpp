// The echo-sounder settings dialogs: the screen share's thumb and texts, the depth-text monitor, and
// the draft and delay ranges.
#include <gtest/gtest.h>

#include "acquisition/sounder_screen_ratio.h"
#include "acquisition/ui/sounder_settings_dlg.h"
#include "screenshot.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include "settings_command_run.h"
#include <QSlider>
#include <QTimer>

namespace {

using acquisition::ScreenRatio;
using acquisition::ui::CDelayCorr;
using acquisition::ui::CDraftSetting;
using acquisition::ui::SounderConfigOther;

TEST(SounderSettings, ThumbAndTexts)
{
    SounderConfigOther dialog;
    // 0.8867 puts the thumb at 4699.7: truncated, not rounded.
    dialog.m_dRatio = 0.8867;
    // The ratio is the first share divided by the second, so the thumb stands at 10000 * r / (1 +
    // r): 0.8867 / 1.8867 * 10000 = 4699.7. The member has to be set before this call, which
    // places the thumb from it.
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.slider()->value(), 4699);

    dialog.OnDefault();
    EXPECT_EQ(dialog.slider()->value(), 4700);
    // Thumb 4700 splits the screen 47 to 53, and 47 / 53 = 0.8868 is shown as 0.89.
    EXPECT_EQ(dialog.shownTexts(), QStringLiteral("47.00|53.00|0.89"));

    // The thumb is held between 1000 and 9000, so neither share falls below 10 percent and the
    // ratio stays between 1/9 and 9. At 10000 the second share would be zero and the ratio would
    // have no value.
    struct Case {
        int dragged;
        int held;
        const char* texts;
    } cases[] = {{10000, 9000, "90.00|10.00|9.00"}, {0, 1000, "10.00|90.00|0.11"}, {5000, 5000, "50.00|50.00|1.00"}};
    for (const Case& c : cases) {
        dialog.slider()->setValue(c.dragged);
        EXPECT_EQ(dialog.slider()->value(), c.held) << c.dragged;
        EXPECT_EQ(dialog.shownTexts(), QString::fromLatin1(c.texts)) << c.dragged;
    }
    dialog.slider()->setValue(0);
    // The member keeps the full quotient 1000 / 9000; only the text is rounded to 0.11.
    EXPECT_DOUBLE_EQ(dialog.m_dRatio, 1.0 / 9.0);
    testsupport::saveScreenshot(dialog, QStringLiteral("sounder_config_other"));
}

TEST(SounderSettings, MonitorShowsTextsOnlyWhileRunningAndStartsAgainAfter300)
{
    EXPECT_EQ(SounderConfigOther::Current(), nullptr);
    {
        SounderConfigOther dialog;
        // The constructor registers the dialog as the current one and its end clears that again,
        // hence the inner block: the last check needs the dialog gone.
        EXPECT_EQ(SounderConfigOther::Current(), &dialog);
        dialog.AppendMonitorText("DT 12.3");
        // Text that arrives while the monitor is stopped is dropped, not kept for later.
        EXPECT_EQ(dialog.monitorList()->count(), 0);
        dialog.m_bMonitorRunning = true;
        for (int i = 0; i < 300; ++i)
            dialog.AppendMonitorText("DT " + std::to_string(i) + "\r\n");
        EXPECT_EQ(dialog.monitorList()->count(), 300);
        EXPECT_EQ(dialog.monitorList()->item(0)->text(), QStringLiteral("DT 0"));
        // With 300 rows present, the next text empties both list and log and is itself lost; the
        // one after it becomes the first row.
        dialog.AppendMonitorText("DT 300");
        EXPECT_EQ(dialog.monitorList()->count(), 0);
        EXPECT_TRUE(dialog.m_monitor.m_strLog.empty());
        dialog.AppendMonitorText("DT 301");
        EXPECT_EQ(dialog.monitorList()->count(), 1);
        // The log ends each entry with a line break even when the text came without one, while the
        // list shows a text without its line break.
        EXPECT_EQ(dialog.m_monitor.m_strLog, "DT 301\r\n");

        // An empty log is saved, and a file that cannot be made is reported, not praised.
        QTemporaryDir dir;
        std::vector<QString> messages;
        dialog.m_message = [&](QMessageBox::Icon, const QString& text) { messages.push_back(text); };
        dialog.m_logFolder = [&] { return std::filesystem::path(dir.path().toStdString()); };
        std::tm when{};
        // tm_year counts from 1900 and tm_mon from 0, so 126 with a zero month and day 5 gives
        // 2026-01-05 at midnight, the file name 20260105000000.txt.
        when.tm_year = 126;
        when.tm_mday = 5;
        dialog.m_clock = [when] { return when; };
        // A directory already holding that name makes opening the file fail, even for root, whom
        // folder permissions would not stop.
        std::filesystem::create_directories(dir.path().toStdString() + "/20260105000000.txt");
        dialog.OnSave();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_FALSE(messages.back().contains(QStringLiteral("保存成功")));
    }
    EXPECT_EQ(SounderConfigOther::Current(), nullptr);
}

TEST(SounderSettings, DraftAndDelayRanges)
{
    // The draft range includes both ends, 0 and 100; the delay range excludes both, -1 and 1. A
    // refused entry leaves the value set before the dialog opened, 1.5 or 0.25.
    struct Case {
        const char* name;
        bool draft;
        const char* typed;
        bool accepted;
        double stored;
    } cases[] = {
        {"draft 0", true, "0", true, 0.0},        {"draft 100", true, "100", true, 100.0},
        {"draft 100.01", true, "100.01", false, 1.5}, {"draft -0.1", true, "-0.1", false, 1.5},
        {"draft text", true, "abc", false, 1.5},   {"delay -0.99", false, "-0.99", true, -0.99},
        {"delay 0.99", false, "0.99", true, 0.99}, {"delay 1", false, "1", false, 0.25},
        {"delay -1", false, "-1", false, 0.25},
    };
    for (const Case& c : cases) {
        acqtest::BoxAnswerer boxes;
        CDraftSetting draft;
        draft.m_dDraft = 1.5;
        draft.m_bShowDraft = 1;
        CDelayCorr delay;
        delay.m_dDelay = 0.25;
        // The two dialog types are siblings, so one branch needs the cast to give the conditional
        // a common type.
        QDialog& dialog = c.draft ? static_cast<QDialog&>(draft) : delay;
        // Initialising fills the edits from the members, so the typed text has to be set
        // afterwards or it would be overwritten.
        draft.OnInitDialog();
        delay.OnInitDialog();
        (c.draft ? draft.draftEdit() : delay.delayEdit())->setText(QString::fromLatin1(c.typed));
        dialog.show();
        // exec() blocks, so both timers act from inside its event loop. After an accepted OK the
        // dialog is destroyed before 50 ms pass as a rule, and being the timer's context it takes
        // the pending reject with it.
        QTimer::singleShot(0, &dialog, [&] { dialog.accept(); });
        QTimer::singleShot(50, &dialog, [&] { dialog.reject(); }); // a refused OK leaves it open
        dialog.exec();
        // A refusal shows a message box, an accepted value shows none.
        EXPECT_EQ(boxes.texts.isEmpty(), c.accepted) << c.name;
        EXPECT_DOUBLE_EQ(c.draft ? draft.m_dDraft : delay.m_dDelay, c.stored) << c.name;
    }
}

TEST(SounderSettings, DraftFieldFollowsTheShowSwitch)
{
    CDraftSetting draft;
    draft.m_dDraft = 2.5;
    draft.m_bShowDraft = 0;
    draft.OnInitDialog();
    EXPECT_FALSE(draft.draftEdit()->isEnabled());
    // A switched-off field is only disabled; it still shows the stored draft.
    EXPECT_EQ(draft.draftEdit()->text(), QStringLiteral("2.5"));
    draft.showCheck()->click();
    EXPECT_TRUE(draft.draftEdit()->isEnabled());
    testsupport::saveScreenshot(draft, QStringLiteral("draft_setting"));
    CDelayCorr delay;
    delay.OnInitDialog();
    testsupport::saveScreenshot(delay, QStringLiteral("delay_corr"));
}

} // namespace

#include "acquisition/multichn_layout.h"
#include "acquisition/ui/multichn_config_dlg.h"

#include <QComboBox>

namespace {

TEST(MultiChannelDialog, ShowsAtMostEightSlotsAndKeepsTheRest)
{
    // More than eight entries, or a negative count, show eight slots.
    const std::pair<int, int> counts[] = {{0, 0}, {4, 4}, {8, 8}, {9, 8}, {16, 8}, {-1, 8}};
    for (const auto& [entries, shown] : counts)
        EXPECT_EQ(acquisition::MultiChnShownCount(entries), shown) << entries;
    // The count list names the layout's own count up to 16.
    const std::pair<int, int> listed[] = {{0, 0}, {12, 12}, {16, 16}, {17, 8}, {-1, 8}};
    for (const auto& [entries, count] : listed)
        EXPECT_EQ(acquisition::MultiChnListedCount(entries), count) << entries;
    // Four slots lie symmetrically about the centre line.
    EXPECT_EQ(acquisition::MultiChnSlotCentre(0, 4, 500) + acquisition::MultiChnSlotCentre(3, 4, 500), 500);

    project::MultiChnConfig config;
    // Channel n gets n * 0.5 and -n * 0.25, so every channel has its own values: index 7 holds 4.0
    // and index 11 holds 6.0.
    for (int n = 1; n <= 12; ++n)
        config.SetChannelOffset(n, n * 0.5, -n * 0.25, 0x00FF00);
    acquisition::ui::CMultiChnConFigDlg dialog(config);
    EXPECT_EQ(dialog.ShownCount(), 8);
    EXPECT_EQ(dialog.countList()->count(), 16);
    EXPECT_EQ(dialog.countList()->currentText(), QStringLiteral("12"));
    testsupport::saveScreenshot(dialog, QStringLiteral("multichn_config"));
    // An offset that is not wholly one finite number is refused by its channel; nothing is stored.
    acqtest::BoxAnswerer boxes;
    const QString notANumber = QStringLiteral("通道8横向偏移：请输入一个数字。");
    // "inf" and "nan" are not finite, "1e400" overflows a double, "1,5" and "12abc" are numbers
    // only in part, and the last is a full-width digit.
    for (const char* typed : {"abc", "inf", "nan", "1e400", "1,5", "12abc", "１"}) {
        dialog.lateralEdit(7)->setText(QString::fromUtf8(typed));
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << typed;
        EXPECT_DOUBLE_EQ(config.Channels[7].levelOffset, 4.0) << typed;
    }
    // Each of the seven refusals raises exactly one box, naming channel 8 for index 7.
    EXPECT_EQ(boxes.texts, QStringList(7, notANumber));
    dialog.lateralEdit(7)->setText(QStringLiteral("-2.5"));
    dialog.accept();
    // Accepting writes back the eight shown slots without cutting the list to eight; channels 9 to
    // 12 keep their values.
    ASSERT_EQ(config.Channels.size(), 12u);
    EXPECT_DOUBLE_EQ(config.Channels[7].levelOffset, -2.5);
    EXPECT_DOUBLE_EQ(config.Channels[11].levelOffset, 6.0);
    EXPECT_DOUBLE_EQ(config.Channels[0].levelYOffset, -0.25);
}

TEST(MultiChannelDialog, EmptyLayoutStoresOnlyTheMainPoint)
{
    project::MultiChnConfig config;
    acquisition::ui::CMultiChnConFigDlg dialog(config);
    EXPECT_EQ(dialog.ShownCount(), 0);
    // The list has no entry for zero channels, so nothing is selected.
    EXPECT_EQ(dialog.countList()->currentIndex(), -1);
    // Resetting colours and accepting with no slots must not create channels.
    dialog.OnDefaultColours();
    dialog.accept();
    EXPECT_TRUE(config.Channels.empty());
    EXPECT_TRUE(config.DisPlayDectector);
}

} // namespace

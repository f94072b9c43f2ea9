// The main window's bars, status panes and menus, its sounder commands, and the disk check of a
// recording.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTimer>
#include <QMenuBar>
#include <QStyleOptionMenuItem>
#include <QToolButton>

#include "fixture.h"
#include "screenshot.h"
#include "sounder/bar_buttons.h"
#include "sounder/depth_para.h"
#include "sounder/fathomix_doc.h"
#include "sounder/language.h"
#include "sounder/string_table.h"
#include "sounder/ui/bars.h"
#include "sounder/ui/device_info_dlg.h"
#include "sounder/ui/fathomix_view.h"
#include "sounder/ui/main_frame.h"
#include "sounder/ui/sounder_commands.h"
#include "sounder/ui/system_set_dlg.h"
#include "test_support.h"

using namespace sounder;

namespace {

TEST(StatusBarX, PanesAreCutAtTheirRightEdge)
{
    SetChineseStrings(true);
    CStatusBarX bar;
    // The panes start with the bar's own texts.
    EXPECT_EQ(bar.PaneString(0), QStringLiteral("就绪"));
    EXPECT_EQ(bar.PaneString(1), QStringLiteral("电压（伏特）："));
    EXPECT_EQ(bar.PaneString(2), QStringLiteral("剩余空间（兆）："));
    // The pane texts are taken when the bar is built, so switching to English afterwards leaves
    // pane 2 in Chinese, which a check below relies on.
    SetChineseStrings(false);
    bar.resize(600, 40);
    bar.SetPaneString(0, QStringLiteral("Ready"));
    // Pane numbers run from 0 to 2. A text for pane 3 is dropped, and reading that pane back gives
    // an empty string.
    bar.SetPaneString(3, QStringLiteral("nowhere"));
    EXPECT_EQ(bar.PaneString(0), QStringLiteral("Ready"));
    EXPECT_EQ(bar.PaneString(2), QStringLiteral("剩余空间（兆）："));
    EXPECT_EQ(bar.PaneString(3), QString());
    // At width 600 each third is 200 pixels. Pane 1 spans 200 to 399, its text area starts 10
    // pixels in at 210, and QRect corners are inclusive, hence 399 and 39 rather than 400 and 40.
    EXPECT_EQ(bar.PaneRect(1), QRect(QPoint(210, 6), QPoint(399, 39)));
    // A text wider than its pane leaves the next pane's first column untouched.
    bar.SetPaneString(0, QString(200, QLatin1Char('W')));
    // 200 letters W are far wider than pane 0. The sample at x 205 lies between the divider at 200
    // and pane 1's text area at 210, so an uncut text would paint over it.
    const QImage image = bar.grab().toImage();
    EXPECT_EQ(image.pixelColor(bar.PaneRect(1).left() - 5, 20), QColor(73, 128, 185));
    EXPECT_EQ(image.pixelColor(200, 3), QColor(59, 108, 166)); // the divider at w/3
}

TEST(BraxeToolBar, TextUnderTheImages)
{
    SetChineseStrings(false);
    CBraxeToolBar bar;
    // The short name is on the action as soon as it is added, before SetButtonTexts is called.
    QAction* record = bar.AddCommandButton(32793);
    EXPECT_EQ(record->text(), QStringLiteral("Record"));
    EXPECT_EQ(bar.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(bar.iconSize(), QSize(32, 32));
    // A null icon would give a 0 x 0 pixmap, so the size check also proves that the command has an
    // image.
    EXPECT_EQ(CommandIcon(32793).pixmap(32, 32).size(), QSize(32, 32));
    bar.SetButtonTexts(ids::FileBarTitle);
    EXPECT_EQ(bar.windowTitle(), QStringLiteral("Filebar"));
    bar.ShowButtonText(false);
    EXPECT_EQ(bar.toolButtonStyle(), Qt::ToolButtonIconOnly);
}

// Finds a bar's action by the command id kept in its data. ASSERT macros return void and cannot be
// used in a function with a result, so a missing button is reported with ADD_FAILURE and nullptr
// is returned.
QAction* barButton(QToolBar* bar, unsigned id)
{
    for (QAction* a : bar->actions())
        if (!a->isSeparator() && a->data().toInt() == int(id))
            return a;
    ADD_FAILURE() << "no button " << id;
    return nullptr;
}

TEST(BraxeToolBar, FrameBarsFollowTheTableAndTheCommandRules)
{
    testsupport::ProgramFolders folders;
    ApplyLanguage(kLanguageEnglish);
    CFathomixDoc doc;
    CMainFrame frame(doc);
    // The order must match ToolBarLayouts(), because the loop below pairs bars and layouts by
    // index.
    QToolBar* bars[] = {frame.FileBar(), frame.ControlBar(), frame.ReplayBar()};
    const auto layouts = ToolBarLayouts();
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        EXPECT_EQ(bars[i]->windowTitle(), QString::fromStdString(LoadString(layouts[i].titleId)));
        std::vector<unsigned> ids;
        // A separator is entered as kBarSeparator instead of being skipped, so a separator that
        // the table does not have at that place fails the comparison.
        for (QAction* a : bars[i]->actions())
            ids.push_back(a->isSeparator() ? kBarSeparator : unsigned(a->data().toInt()));
        EXPECT_EQ(ids, std::vector<unsigned>(layouts[i].buttons.begin(), layouts[i].buttons.end())) << i;
    }
    QAction* record = barButton(frame.FileBar(), cmd::Record);
    QAction* mark = barButton(frame.FileBar(), cmd::Mark);
    QAction* automatic = barButton(frame.FileBar(), cmd::Auto);
    QAction* manual = barButton(frame.FileBar(), cmd::Manual);
    EXPECT_EQ(record->text(), QStringLiteral("Record"));
    EXPECT_EQ(barButton(frame.ReplayBar(), cmd::Cycle)->text(), QStringLiteral("Cyc"));

    // Nothing runs: no recording, no marks, no replay.
    EXPECT_FALSE(record->isEnabled());
    EXPECT_FALSE(mark->isEnabled());
    EXPECT_FALSE(barButton(frame.ReplayBar(), cmd::Pause)->isEnabled());
    EXPECT_FALSE(automatic->isChecked() || manual->isChecked());

    // The sounder runs in automatic mode.
    doc.m_sounderRunning = 1;
    doc.Echo().AutoMode = 1;
    frame.View()->UpdateButtons();
    EXPECT_TRUE(automatic->isChecked());
    EXPECT_FALSE(manual->isChecked());
    EXPECT_TRUE(record->isEnabled());
    EXPECT_FALSE(record->isChecked());

    // The bar's Record runs the view's command, and its tick follows the recording both ways.
    frame.View()->SetRecordFileChooser([&](const std::filesystem::path&) { return folders.root / "bar.pl1"; });
    // The same command starts and ends a recording. UpdateButtons() is not called by hand here, so
    // the command itself must bring Record's tick and Mark's enabled state up to date.
    record->trigger();
    EXPECT_EQ(doc.GetRunState(), kRecording);
    EXPECT_TRUE(record->isChecked());
    EXPECT_TRUE(mark->isEnabled());
    record->trigger();
    EXPECT_EQ(doc.GetRunState(), kIdle);
    EXPECT_FALSE(record->isChecked());
    EXPECT_FALSE(mark->isEnabled());
    // The disk dialog is a single shared instance tied to a document's Echo() data. It is dropped
    // while doc still exists, so the next test starts with a new one.
    CDiskInfoDlg::DestroyInstance();
}

TEST(MenuXPStyle, ItemsAreMeasuredAsDrawn)
{
    CMenuXPStyle style;
    QStyleOptionMenuItem item;
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.text = QStringLiteral("Survey Setting");
    item.fontMetrics = QFontMetrics(QFont());
    const QSize size = style.sizeFromContents(QStyle::CT_MenuItem, &item, {}, nullptr);
    EXPECT_EQ(size.height(), CMenuXPStyle::kItemHeight);
    // The width is the text's advance in the item's own font plus a fixed 45 pixels, so the check
    // holds whatever default font the machine has.
    EXPECT_EQ(size.width(), item.fontMetrics.horizontalAdvance(item.text) + 45);
    item.menuItemType = QStyleOptionMenuItem::Separator;
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_MenuItem, &item, {}, nullptr), QSize(16, 2));
}

// Searches the menu bar's children recursively, so entries in nested menus are found too. Actions
// that open a submenu are skipped. A missing entry gives nullptr without a failure, because some
// checks expect the absence.
QAction* findCommand(QMenuBar* bar, int id)
{
    for (QAction* a : bar->findChildren<QAction*>())
        if (a->data().toInt() == id && !a->menu())
            return a;
    return nullptr;
}

TEST(SounderCommands, MenuEntriesAndTheirCheckMarks)
{
    testsupport::ProgramFolders folders;
    ApplyLanguage(kLanguageEnglish);
    CFathomixDoc doc;
    CMainFrame frame(doc);
    for (int id : {32771, 32786, 32785, 32779, 32841, 32840, 32891, 32892, 32893, 32894, 57670})
        EXPECT_NE(findCommand(frame.menuBar(), id), nullptr) << id;
    // Commands without a menu text have no entry.
    EXPECT_EQ(findCommand(frame.menuBar(), 32778), nullptr);
    EXPECT_EQ(findCommand(frame.menuBar(), 32787), nullptr);

    QAction* five = findCommand(frame.menuBar(), 32893);
    QAction* ten = findCommand(frame.menuBar(), 32894);
    ten->trigger();
    EXPECT_EQ(DepthPara().AutoRulerTime, 600);
    // The ticks are brought up to date when the menu is about to open, so the signal is sent by
    // hand instead of popping the menu up. The cast needs the action's parent to be the QMenu that
    // holds it.
    emit static_cast<QMenu*>(ten->parent())->aboutToShow();
    EXPECT_TRUE(ten->isChecked());
    EXPECT_FALSE(five->isChecked());

    QAction* cabinet = findCommand(frame.menuBar(), 32840);
    // The command flips the setting, so the test compares with the value before it and does not
    // depend on the initial state.
    const int before = doc.m_useCabinet;
    cabinet->trigger();
    EXPECT_NE(doc.m_useCabinet, before);
    EXPECT_EQ(findCommand(frame.menuBar(), 57670)->shortcut(), QKeySequence(QKeySequence::HelpContents));
    // DepthPara() is shared by the whole program. Without this line the 600 set above would carry
    // over into later tests.
    DepthPara().AutoRulerTime = 300;
}

TEST(SounderCommands, SystemSettingsRestartTheTimedMarksAfterOkAndCancel)
{
    testsupport::ProgramFolders folders;
    ApplyLanguage(kLanguageEnglish);
    CFathomixDoc doc;
    CMainFrame frame(doc);
    CFathomixView& view = *frame.View();
    view.SetRecordFileChooser([&](const std::filesystem::path&) { return folders.root / "marks.pl1"; });
    doc.m_sounderRunning = 1;
    // Mark type 2 with a timer of 30 gives timed marks. The interval is in milliseconds, so 30
    // becomes 30000 once the recording starts.
    doc.MarkOut().MarkType = 2;
    doc.MarkOut().MarkTimer = 30;
    view.OnRecord();
    ASSERT_EQ(doc.GetRunState(), kRecording);
    EXPECT_EQ(view.MarkTimerInterval(), 30000);

    // The dialog answers from inside its own modal loop.
    auto answer = [](std::function<void(CSystemSetDlg&)> act) {
        // OpenSystemSettings blocks until the dialog closes, so the answer is queued beforehand
        // and runs when the dialog's event loop starts. act is captured by value because the
        // parameter is gone by then.
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<CSystemSetDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
    };
    // Both cases run in one recording, so their order matters: Cancel must find the timed marks
    // still set, and OK then switches them to manual. An interval of 0 means that the timer is
    // stopped.
    const struct {
        const char* name;
        std::function<void(CSystemSetDlg&)> act;
        int interval;
    } cases[] = {
        {"Cancel starts the timer again", [](CSystemSetDlg& d) { d.reject(); }, 30000},
        {"OK with manual marks stops it", [](CSystemSetDlg& d) {
             d.MarkCombo()->setCurrentIndex(0);
             d.OnOK();
         }, 0},
    };
    for (const auto& c : cases) {
        answer(c.act);
        OpenSystemSettings(frame, doc);
        EXPECT_EQ(view.MarkTimerInterval(), c.interval) << c.name;
    }
    // OnRecord toggles, so this second call ends the recording before the frame and the document
    // are destroyed.
    view.OnRecord();
    CDiskInfoDlg::DestroyInstance();
}

TEST(DiskCheck, LowDiskShowsTheDialogAndTheLimitEndsTheRecording)
{
    struct Case {
        const char* name;
        std::uint64_t free;
        bool dialogShown;
        RunState after;
    };
    // The sizes are 5 GiB, 64 MiB and 10 MiB. They show that the warning starts somewhere between
    // the first two and the forced end between the last two, without fixing the exact limits. The
    // ull suffix keeps 5 << 30 from overflowing an int.
    const Case cases[] = {
        {"enough", 5ull << 30, false, kRecording},
        {"low", 64ull << 20, true, kRecording},
        {"limit", 10ull << 20, true, kIdle},
    };
    for (const Case& c : cases) {
        testsupport::ProgramFolders folders;
        CFathomixDoc doc;
        CFathomixView view(doc, {});
        view.SetRecordFileChooser([&](const std::filesystem::path&) { return folders.root / "disk.pl1"; });
        // The reference is valid until DestroyInstance() at the end of the pass, so it is fetched
        // again for each case.
        CDiskInfoDlg& disk = CDiskInfoDlg::GetInstance(doc.Echo());
        // Replaces the real disk query, and must be set before OnRecord, which already runs the
        // check. The query gets the folder of the recording, not the file path.
        view.Session().SetDiskSpaceSource([&](const std::filesystem::path& folder) {
            EXPECT_EQ(folder, folders.root);
            return std::optional<DiskSpace>(DiskSpace{100ull << 30, c.free});
        });
        doc.m_sounderRunning = 1;
        // No event loop runs between this call and the checks, so the dialog and, in the limit
        // case, the end of the recording must come from within OnRecord itself.
        view.OnRecord();
        EXPECT_EQ(disk.isVisible(), c.dialogShown) << c.name;
        EXPECT_EQ(doc.GetRunState(), c.after) << c.name;
        // The dialog shows the full file path, and keeps it even when the limit has already ended
        // the recording.
        EXPECT_EQ(disk.Text(CDiskInfoDlg::kLocation), QString::fromStdString((folders.root / "disk.pl1").string()));
        if (c.dialogShown)
            testsupport::saveScreenshot(disk, QStringLiteral("disk_info_dlg_") + QLatin1String(c.name));
        // In the limit case the state is already idle, and another OnRecord would start a new
        // recording.
        if (doc.GetRunState() == kRecording)
            view.OnRecord();
        CDiskInfoDlg::DestroyInstance();
    }
}

} // namespace

// The sampling editor driven through its window on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>

#include <cstdio>

#include "postprocess/ui/deal_deep_dlg.h"
#include "project/org_file_struct.h"
#include "tests/apps/modal_windows.h"
#include "tests/mouse_events.h"
#include "tests/postprocess/postprocess_test_support.h"
#include "tests/screenshot.h"

using namespace postprocess;
using postprocess::ui::CDealDeep;
namespace cmd = postprocess::ui::deal_deep_cmd;

namespace {

// 40 fixes a second apart, each with the depths of the two thirds before it: records every 33 cs.
std::filesystem::path writeDay(const std::filesystem::path& folder)
{
    std::string bytes;
    for (int k = 0; k < 40; ++k) {
        project::OrgFileStruct r;
        r.strPtName = "P" + std::to_string(k);
        r.strDate = "2024-05-06";
        char buf[64];
        // The seconds are zero-padded to two digits with two decimals, so k = 7 gives
        // "10:00:07.00" and the times keep one fixed width.
        std::snprintf(buf, sizeof buf, "10:00:%05.2f", double(k));
        r.strTime = buf;
        std::snprintf(buf, sizeof buf, "%.3f", 3400000.0 + k);
        r.strX = buf;
        r.strY = "500100.000";
        r.strH = "1.000";
        // The depth cycles from 10.0 to 10.6 m, and the fix's own depth is the last of the three
        // in the list: k = 2 gives "10.15*10.18*10.20" with strDepth "10.20".
        const double d = 10.0 + 0.1 * (k % 7);
        std::snprintf(buf, sizeof buf, "%.2f*%.2f*%.2f", d - 0.05, d - 0.02, d);
        r.strDepthList = buf;
        std::snprintf(buf, sizeof buf, "%.2f", d);
        r.strDepth = buf;
        // The mark is what makes a fix start out sampled; the two soundings between fixes carry
        // none and start unsampled.
        r.strMark = "1";
        bytes += r.FileLine();
    }
    const auto path = folder / "LINE1.org";
    pptest::writeBytes(path, bytes);
    return path;
}

void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint p)
{
    // A move passes NoButton as the button and the pressed ones as held, which is how Qt itself
    // reports a move; a press or release names the button that changed.
    testsupport::SendMouse(*w, type, p, button, held);
}

void click(QWidget* w, Qt::MouseButton button, QPoint p)
{
    // During the press the button already counts as held, and at the release it no longer does, so
    // the two events differ in their held state as real ones do.
    mouse(w, QEvent::MouseButtonPress, button, button, p);
    mouse(w, QEvent::MouseButtonRelease, button, Qt::NoButton, p);
}

// Returns the first record whose time, in hundredths of a second, is exactly t, or -1. The tests
// use the result as an index without checking it, so t must be the time of a record that exists:
// 0, 33, 66, 100, 133 and so on.
long indexAt(const DealDeepRecords& r, std::int64_t t)
{
    for (std::size_t k = 0; k < r.size(); ++k)
        if (r[k].nTime == t)
            return long(k);
    return -1;
}

} // namespace

// One editing session whose steps build on each other: the depths, the moved line and the record
// count left by one step are checked again after saving and reopening. A step added in between
// must not touch the records at 1, 1.33, 2 and 3 s, or the last checks change.
TEST(DealDeepDialogTest, OpenEditSampleDeleteSaveClose)
{
    pptest::TempDir dir;
    const auto org = writeDay(dir.path());
    ui::DealDeepContext context;
    context.dataFolder = dir.path();
    context.convertPar.dDa = 6378137.0;
    context.convertPar.dDf = 298.257223563;
    context.convertPar.dTCenter = 117.0;
    context.convertPar.dTK = 1.0;
    context.convertPar.dTy = 500000.0;

    auto dlg = std::make_unique<CDealDeep>(context);
    std::vector<QString> asked;
    int answer = QMessageBox::Yes;
    // Questions and messages both arrive here, so no box waits for a user. The lambda holds answer
    // by reference, which lets the closing step switch from Yes to No later on.
    dlg->Ask = [&](int, const QString& text, int) {
        asked.push_back(text);
        return answer;
    };
    int samplingRuns = 0;
    dlg->RunSamplingDialog = [&](ui::CDealDeepSampling& d) {
        ++samplingRuns;
        // The call goes through QDialog, where accept is public; being virtual, it still runs the
        // dialog's own override, so its checks are not skipped.
        static_cast<QDialog&>(d).accept();
        return d.result() == QDialog::Accepted;
    };
    dlg->RunInputDialog = [](ui::CDealDeepInput& d) {
        // 1.15 is a telling value: 1.15 * 100 in double arithmetic is just under 115, so a
        // conversion that cut off the fraction would store 114.
        d.findChild<QLineEdit*>(QStringLiteral("edit1124"))->setText(QStringLiteral("1.15"));
        static_cast<QDialog&>(d).accept();
        return d.result() == QDialog::Accepted;
    };
    dlg->resize(1000, 600);
    dlg->show();

    // Commands that need a file say so first.
    dlg->Command(cmd::kSave);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QStringLiteral("请首先打开一个文件"));

    ASSERT_TRUE(dlg->OpenFile(org));
    DealDeepEditor& e = dlg->Editor();
    QWidget* area = dlg->Canvas();
    // The first fix has no thirds before it, hence two extra soundings for 39 of the 40 fixes: 118
    // records. With three records a second, the fix at second k has index 3k.
    ASSERT_EQ(e.workRecords.size(), 40u + 39u * 2u);
    EXPECT_EQ(e.workRecords[indexAt(e.workRecords, 100)].bSampled, 1); // marks: every fix
    EXPECT_EQ(e.workRecords[indexAt(e.workRecords, 133)].bSampled, 0);
    area->repaint();

    // Drag the depth of the record at 2 s (x = 200 at 1 px/cs) down by 40 px.
    const long dragged = indexAt(e.workRecords, 200);
    int sx = 0, sy = 0;
    // The screen position is taken from the view rather than written out, so the press lands on
    // the sounding itself. At four depth units a pixel, 10.20 m is 1020 cm and lies at y = 255.
    e.view.DataToScreen(200, e.workRecords[dragged].nDepth, sx, sy);
    mouse(area, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {sx, sy});
    EXPECT_EQ(e.state, MouseState::DepthDrag);
    mouse(area, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {sx, sy + 40});
    mouse(area, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {sx, sy + 40});
    EXPECT_EQ(e.state, MouseState::Idle);
    // The record takes the depth under the release point: (255 + 40) * 4 = 1180 cm. The factor 4
    // holds only for the depth scale the editor opens with, so this step has to come before the
    // zooming.
    EXPECT_EQ(e.workRecords[dragged].nDepth, (sy + 40) * 4);
    EXPECT_EQ(e.bModified, 1);

    // Move the sampling line of the fix at 1 s to the sounding at 1.33 s.
    mouse(area, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {100, 50});
    EXPECT_EQ(e.state, MouseState::LineDrag);
    mouse(area, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, {133, 50});
    mouse(area, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {133, 50});
    // The mark moves instead of being copied: the fix loses it and the sounding gains it.
    EXPECT_EQ(e.workRecords[indexAt(e.workRecords, 100)].bSampled, 0);
    EXPECT_EQ(e.workRecords[indexAt(e.workRecords, 133)].bSampled, 1);

    // Type a depth: 1.15 m is 115 cm.
    const long typed = indexAt(e.workRecords, 300);
    // sx and sy still hold the place of the dragged record, so they are worked out again for this
    // one.
    e.view.DataToScreen(300, e.workRecords[typed].nDepth, sx, sy);
    mouse(area, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, {sx, sy});
    // The release that follows a double click must not start or end a drag; the depth is checked
    // after it for that reason.
    mouse(area, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {sx, sy});
    EXPECT_EQ(e.workRecords[typed].nDepth, 115);

    // Range mode: a start after the end is refused, then a proper range opens the sampling dialog.
    dlg->Command(cmd::kRange);
    click(area, Qt::LeftButton, {500, 100});
    click(area, Qt::LeftButton, {400, 100});
    // The clicks at 5 s and then 4 s give an end before the start, which is reported without
    // opening the sampling dialog.
    EXPECT_EQ(asked.back(), QStringLiteral("取样范围的终点必须大于起点,请重新选择"));
    EXPECT_EQ(samplingRuns, 0);
    dlg->Command(cmd::kRange);
    click(area, Qt::LeftButton, {400, 100});
    EXPECT_EQ(e.state, MouseState::RangeEnd);
    click(area, Qt::LeftButton, {500, 100});
    EXPECT_EQ(samplingRuns, 1);
    EXPECT_EQ(e.range.bUseRange, 1);
    // The range is kept as record indexes, not times: 4 s is index 12 and 5 s is index 15.
    EXPECT_EQ(e.range.nRangeStart, indexAt(e.workRecords, 400));
    EXPECT_EQ(e.range.nRangeEnd, indexAt(e.workRecords, 500));

    // Delete the span 6 s .. 7 s: the records after 6 s up to 7 s go; the mode stays on.
    const std::size_t before = e.workRecords.size();
    dlg->Command(cmd::kDelete);
    click(area, Qt::LeftButton, {600, 100});
    // No button is held here: the band follows the plain pointer between the first and the second
    // click.
    mouse(area, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {700, 300});
    dlg->grab(); // the rubber band is drawn
    click(area, Qt::LeftButton, {700, 300});
    EXPECT_EQ(asked.back(), QStringLiteral("确定要删除该时间段的数据吗？"));
    // The start of the span is left out and its end is included: 633, 666 and 700 go while the
    // record at 600 stays, so 118 becomes 115. Indexes before the span, such as dragged, stay
    // valid.
    EXPECT_EQ(e.workRecords.size(), before - 3);
    EXPECT_EQ(e.state, MouseState::DeleteFirst);
    // The right button is the way out of delete mode, which otherwise waits for the next span.
    click(area, Qt::RightButton, {700, 300});
    EXPECT_EQ(e.state, MouseState::Idle);

    // Zoom stops at its limits.
    for (int k = 0; k < 5; ++k)
        dlg->Command(cmd::kDepthIn);
    // Both limits are powers of two and exact in a double, so comparing them with EXPECT_EQ is
    // sound.
    EXPECT_EQ(e.view.dDepthScale, 1.0);
    for (int k = 0; k < 5; ++k)
        dlg->Command(cmd::kDepthOut);
    EXPECT_EQ(e.view.dDepthScale, 0.125);
    dlg->Command(cmd::kDepthIn);

    dlg->Command(cmd::kSave);
    EXPECT_EQ(asked.back(), QStringLiteral("保存取样成果文件成功"));
    EXPECT_EQ(e.bModified, 0);
    const QString shot = testsupport::saveScreenshot(*dlg, QStringLiteral("deal_deep_editor"));
    EXPECT_FALSE(shot.isEmpty());

    // Closing asks; No keeps the editor open.
    answer = QMessageBox::No;
    dlg->close();
    // With the answer No the close request is turned down, so the same window can be closed again
    // below.
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(asked.back(), QStringLiteral("确定要退出吗?"));
    answer = QMessageBox::Yes;
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());

    // Opening the survey record file again keeps the moved line and the edited depths.
    CDealDeep again(context);
    again.Ask = [&](int, const QString&, int) { return int(QMessageBox::Ok); };
    ASSERT_TRUE(again.OpenFile(org));
    const DealDeepRecords& w = again.Editor().workRecords;
    EXPECT_EQ(w.size(), before - 3);
    EXPECT_EQ(w[indexAt(w, 100)].bSampled, 0);
    EXPECT_EQ(w[indexAt(w, 133)].bSampled, 1);
    EXPECT_EQ(w[indexAt(w, 300)].nDepth, 115);
    // The first dialog is closed but not destroyed, so e still refers to its records and supplies
    // the expected depth.
    EXPECT_EQ(w[indexAt(w, 200)].nDepth, e.workRecords[dragged].nDepth);
    // The original records are again all 118: the deletion and the edits show only in the work
    // records.
    EXPECT_EQ(again.Editor().origRecords.size(), 40u + 39u * 2u);
}

// The interval of the chosen method is one finite number in its range or it is refused by the
// field's name with the dialog left open and the settings as they were; a good one is taken.
TEST(DealDeepDialogTest, SamplingIntervalThroughTheCheckedReader)
{
    struct Case {
        // The same number picks the radio button, the edit box and the compared value, and is also
        // the nSampleMode expected afterwards, so the arrays below must keep this order.
        int method; // 0 time, 1 distance, 2 marks
        const char* typed;
        bool taken;
        const char* name;
    };
    // The refused texts cover non-finite values, overflow (1e400 for a double, 99999999999 for a
    // 32-bit int), a comma, trailing letters, full-width digits, values below the range and a
    // fraction where whole marks are counted. Spaces around a number and a leading plus are
    // accepted.
    const Case cases[] = {
        {0, "nan", false, "取样间隔(秒)"},    {0, "inf", false, "取样间隔(秒)"},
        {0, "1e400", false, "取样间隔(秒)"},  {0, "1,5", false, "取样间隔(秒)"},
        {0, "12abc", false, "取样间隔(秒)"},  {0, "１５", false, "取样间隔(秒)"},
        {0, "0.01", false, "取样间隔(秒)"},   {0, " 2.5 ", true, ""},
        {1, "-nan", false, "取样间隔(米)"},   {1, "12abc", false, "取样间隔(米)"},
        {1, "7.25", true, ""},                {2, "2.5", false, "取样间隔(点)"},
        {2, "99999999999", false, "取样间隔(点)"}, {2, "0", false, "取样间隔(点)"},
        {2, "+3", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " method " + std::to_string(c.method));
        SamplingSettings stored;
        // The stored values differ from every accepted entry, so a setting that changed by mistake
        // can't pass as unchanged.
        stored.nSampleMode = 2;
        stored.dTimeInterval = 4.0;
        stored.dDistInterval = 6.0;
        stored.nMarkInterval = 5;
        ui::CDealDeepSampling dialog(nullptr, stored, SamplingRange{}, 10, false);
        // The dialog has to be shown first, since a refusal is recognised by its still being
        // visible.
        dialog.show();
        const char* methods[] = {"时间", "距离", "打标"};
        for (QRadioButton* b : dialog.findChildren<QRadioButton*>())
            if (b->text() == QString::fromUtf8(methods[c.method]))
                b->click();
        QLineEdit* boxes[] = {dialog.m_time, dialog.m_distance, dialog.m_marks};
        boxes[c.method]->setText(QString::fromUtf8(c.typed));
        // This has to exist before accept runs, because the refusal message comes up during that
        // call.
        apptest::ModalWindows modals;
        // Calling the slot by name works whatever its access, and within one thread it runs at
        // once, so the result is ready on return.
        QMetaObject::invokeMethod(&dialog, "accept");
        QApplication::processEvents();
        const SamplingSettings s = dialog.Settings();
        if (c.taken) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(modals.boxTexts().isEmpty());
            EXPECT_EQ(s.nSampleMode, c.method);
            // Indexed by method, which works because the table has one accepted entry for each: "
            // 2.5 ", "7.25" and "+3".
            const double expected[] = {2.5, 7.25, 3};
            const double got[] = {s.dTimeInterval, s.dDistInterval, double(s.nMarkInterval)};
            EXPECT_DOUBLE_EQ(got[c.method], expected[c.method]);
        } else {
            EXPECT_TRUE(dialog.isVisible());
            // ASSERT rather than EXPECT, since the next line reads the first text.
            ASSERT_EQ(modals.boxTexts().size(), 1);
            EXPECT_TRUE(modals.boxTexts()[0].startsWith(QString::fromUtf8(c.name))) << modals.boxTexts()[0].toStdString();
            // Clicking another method's button must not leak into the settings either: the mode
            // stays 2 even when the time or distance box was refused.
            EXPECT_EQ(s.nSampleMode, 2);
            EXPECT_DOUBLE_EQ(s.dTimeInterval, 4.0);
            EXPECT_DOUBLE_EQ(s.dDistInterval, 6.0);
            EXPECT_EQ(s.nMarkInterval, 5);
        }
    }
}

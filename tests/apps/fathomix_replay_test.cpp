// Fathomix replaying a pulse file in the window main() builds: what goes out to the survey program
// while the crew works the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>
#include <string>
#include <vector>

#include "composed_fathomix.h"
#include "platform/local_link.h"
#include "platform/survey_link.h"
#include "screenshot.h"
#include "sounder/recording_session.h"
#include "sounder/ui/pulse_pic_box.h"
#include "sounder/ui/select_position_dlg.h"

namespace {

using apptest::ComposedFathomix;
using apptest::ModalWindows;
using namespace sounder;

// The survey program's end of the link, announced as the survey program announces itself: the
// depths the sounder program gives it, in the order they came.
class SurveyEnd {
public:
    SurveyEnd() : m_link(QStringLiteral("kestrova"))
    {
        m_ok = m_link.listen();
        QObject::connect(&m_link, &platform::link::LocalLink::frameReceived,
                         [this](quint32 code, const QByteArray& bytes, qint64) {
                             if (code == platform::survey_link::LINK_CD_DEPTH)
                                 depths.push_back(bytes.split(',').value(1).toStdString());
                         });
    }
    bool announce()
    {
        const QByteArray self = m_link.identity().toUtf8();
        return m_ok && platform::link::broadcast(platform::link::registerMessage(platform::survey_link::kMessageName),
                                                 std::string_view(self.constData(), std::size_t(self.size())),
                                                 m_link.identity(), platform::survey_link::kAnnounceTimeoutMs) > 0;
    }
    std::vector<std::string> depths;

private:
    platform::link::LocalLink m_link;
    bool m_ok = false;
};

std::string depthText(int cm)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06.2f", cm / 100.0);
    return text;
}

// Every depth the replay sends is the depth of the pulse it has reached: the file's depths in file
// order (a mark between pulses sends the last one again), however often the window is resized and
// the echogram drawn again meanwhile.
TEST(FathomixReplay, AResizeDuringTheReplayChangesNoDepthSent)
{
    constexpr int kPulses = 400, kFirstCm = 1000, kStepCm = 3;
    ComposedFathomix fathomix;
    ASSERT_TRUE(fathomix.ok());
    SurveyEnd survey; // in the program's runtime folder
    ASSERT_TRUE(survey.announce());
    ASSERT_TRUE(testsupport::waitFor([&] { return !fathomix.doc().MarkPipe().PeerWindow.isEmpty(); }));
    const std::filesystem::path file =
        ComposedFathomix::writePulseFile(fathomix.folders().data() / "day1.pl1", kPulses, kFirstCm, kStepCm);
    ModalWindows modals;
    modals.answerFile(QString::fromStdString(file.string()));
    ASSERT_TRUE(fathomix.run(cmd::Open));
    ASSERT_TRUE(testsupport::waitFor([&] { return g_bReplaying; }, 20000));

    // The window is resized while the replay runs: each new size draws the file's columns again.
    const QSize sizes[] = {{700, 420}, {900, 600}, {640, 380}, {1000, 700}};
    for (const QSize& size : sizes) {
        const std::size_t sent = survey.depths.size();
        ASSERT_TRUE(testsupport::waitFor([&] { return survey.depths.size() > sent + 10; }, 20000))
            << survey.depths.size() << " depths, at record " << fathomix.doc().Store().GetCurrentIndex();
        const QSize before = fathomix.view().Echogram()->Picture().size();
        fathomix.frame().showNormal();
        fathomix.frame().resize(size);
        ASSERT_TRUE(testsupport::waitFor([&] { return fathomix.view().Echogram()->Picture().size() != before; }));
    }
    // Without cycling the replay stands paused at the start once every record has gone; its timer
    // paces the records, slower on a machine loaded on every core.
    ASSERT_TRUE(testsupport::waitFor([&] { return fathomix.view().ReplayPaused(); }, 120000));
    testsupport::saveScreenshot(fathomix.view(), QStringLiteral("fathomix_replay_resized"));

    std::vector<std::string> expected;
    for (int i = 0; i < kPulses; ++i)
        expected.push_back(depthText(kFirstCm + i * kStepCm));
    std::vector<std::string> sent;
    for (const std::string& d : survey.depths)
        if (sent.empty() || sent.back() != d)
            sent.push_back(d);
    // The file-information record ahead of the first pulse sends the depth shown before.
    ASSERT_FALSE(sent.empty());
    if (sent.front() != expected.front())
        sent.erase(sent.begin());
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(fathomix.view().DepthText(), QString::number((kFirstCm + (kPulses - 1) * kStepCm) / 100.0, 'f', 2) +
                                               QStringLiteral("m"));
}

// A file of a ruler line at 10:05:07, two marks and the pulses between and after them; the record
// numbers of the two marks.
std::pair<std::int64_t, std::int64_t> writeMarkedFile(const std::filesystem::path& path)
{
    CLargeFileMapping<CESPulse> store;
    EXPECT_TRUE(store.Open(path, true));
    CESPulse record;
    record.setKind(CESPulse::kFileInfo);
    store.Append(record);
    CESPulse ruler;
    ruler.setKind(CESPulse::kRuler);
    ruler.setWord32(7, (10 * 60 + 5) * 60 + 7);
    store.Append(ruler);
    CESPulse pulse;
    pulse.setKind(CESPulse::kPulse);
    pulse.setFirst(0, 1234);
    std::int64_t marks[2] = {0, 0};
    for (int m = 0; m < 2; ++m) {
        for (int i = 0; i < 30; ++i)
            store.Append(pulse);
        CESPulse mark;
        mark.setKind(CESPulse::kMark);
        mark.setText(4, CESPulse::kSize - 4, "M" + std::to_string(m + 1) + ",12:0" + std::to_string(m) + ":00,LF,0.00,HF,12.34\r\n");
        marks[m] = store.GetCount();
        store.Append(mark);
    }
    for (int i = 0; i < 3000; ++i)
        store.Append(pulse);
    return {marks[0], marks[1]};
}

QStringList rowsOf(const CSelectPositionDlg& dialog)
{
    QStringList rows;
    for (int i = 0; i < dialog.List()->count(); ++i)
        rows << dialog.List()->item(i)->text();
    return rows;
}

// The jump list offers the file's marks and ruler lines, the one at or before the replay chosen;
// without marks the ruler line before stands chosen; nothing to offer leaves OK unavailable. OK
// takes the replay to the chosen mark.
TEST(FathomixReplay, TheJumpListOffersMarksAndRulerLinesAndTakesTheReplayThere)
{
    ComposedFathomix fathomix(ComposedFathomix::inLanguage(kLanguageChinese));
    ASSERT_TRUE(fathomix.ok());
    const std::filesystem::path file = fathomix.folders().data() / "marked.pl1";
    const auto [first, second] = writeMarkedFile(file);
    ModalWindows modals;
    modals.answerFile(QString::fromStdString(file.string()));
    ASSERT_TRUE(fathomix.run(cmd::Open));
    ASSERT_TRUE(testsupport::waitFor([&] { return g_bReplaying && fathomix.doc().Store().GetCurrentIndex() > second; }, 20000));
    ASSERT_TRUE(fathomix.run(cmd::Pause));

    QStringList all, withoutMarks;
    QString chosenAll, chosenWithoutMarks, ok;
    bool okWhenEmpty = true;
    apptest::answerLater<CSelectPositionDlg>(modals, [&](CSelectPositionDlg& dialog) {
        all = rowsOf(dialog);
        testsupport::saveScreenshot(dialog, QStringLiteral("fathomix_jump_list"));
        chosenAll = dialog.List()->currentItem() ? dialog.List()->currentItem()->text() : QString();
        ok = dialog.OkButton()->text();
        dialog.Filter(0)->setChecked(false);
        withoutMarks = rowsOf(dialog);
        chosenWithoutMarks = dialog.List()->currentItem() ? dialog.List()->currentItem()->text() : QString();
        dialog.Filter(1)->setChecked(false);
        dialog.Filter(2)->setChecked(false);
        okWhenEmpty = dialog.OkButton()->isEnabled();
        for (int kind = 0; kind < 3; ++kind) // the filters hold for the whole run
            dialog.Filter(kind)->setChecked(true);
        dialog.List()->setCurrentRow(1);
        dialog.OkButton()->click();
    });
    ASSERT_TRUE(fathomix.run(cmd::Jump));
    EXPECT_EQ(all, (QStringList{QStringLiteral("10:05:07"), QStringLiteral("M1,12:00:00"), QStringLiteral("M2,12:01:00")}));
    EXPECT_EQ(chosenAll, QStringLiteral("M2,12:01:00"));
    EXPECT_EQ(withoutMarks, QStringList{QStringLiteral("10:05:07")});
    EXPECT_EQ(chosenWithoutMarks, QStringLiteral("10:05:07"));
    EXPECT_FALSE(okWhenEmpty);
    EXPECT_EQ(ok, QStringLiteral("确定"));
    // The replay goes on from the record after the chosen mark.
    EXPECT_EQ(fathomix.doc().Store().GetCurrentIndex(), first + 1);
    fathomix.frame().CloseWithoutAsking();
}

} // namespace

// Fathomix's echogram in the window main() builds: what a recording draws from its start reads as
// the replay of the same file draws it, also when the window takes its real size only after the
// recording has begun (a window manager maximises a window some time after it is shown, and a
// program started with --record begins recording at once).
#include <gtest/gtest.h>

#include <QScreen>

#include "composed_fathomix.h"
#include "screenshot.h"
#include "sounder/pty_sounder.h"
#include "sounder/ui/pulse_pic_box.h"

namespace {

using apptest::ComposedFathomix;
using apptest::ModalWindows;
using namespace sounder;

constexpr int kSounderCom = 73;
constexpr int kPulses = 40;

std::string pulseMessage(int n)
{
    std::string m = "$ESPULS," + std::to_string(1000 + n);
    for (int k = 1; k <= 60; ++k)
        m += "," + std::to_string(900 + 4 * k) + "," + std::to_string((k * 7 + n) % 101);
    return m + "\r\n";
}

// The first picture column where the two differ, or -1.
int firstDifferentColumn(const QImage& a, const QImage& b)
{
    for (int x = 0; x < a.width(); ++x)
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y))
                return x;
    return -1;
}

// Records kPulses pulses from a sounder into `file`, the window first small and maximised half way,
// and returns the echogram's picture at the end.
QImage recordStart(const std::filesystem::path& file)
{
    testsupport::PtySounder sounder(kSounderCom);
    sounder.script([](const std::string& line) {
        return line == "$ESHAND\r\n" ? std::string("$ESOK\r\n") : std::string();
    });
    ComposedFathomix::Start start;
    start.sounderCom = kSounderCom;
    ComposedFathomix fathomix(start);
    EXPECT_TRUE(fathomix.ok());
    // The maximised window's size comes after the start, as from a window manager.
    EXPECT_TRUE(testsupport::waitFor(
        [&] { return fathomix.frame().frameGeometry() == fathomix.frame().screen()->availableGeometry(); }));
    QApplication::processEvents();
    const QSize fullSize = fathomix.view().Echogram()->size();
    fathomix.frame().showNormal();
    fathomix.frame().resize(760, 520);
    EXPECT_TRUE(testsupport::waitFor([&] { return fathomix.view().Echogram()->size() != fullSize; }));
    ModalWindows modals;
    EXPECT_TRUE(fathomix.startSounder(modals, cmd::Manual));
    modals.answerFile(QString::fromStdString(file.string()));
    fathomix.view().Button(cmd::Record)->click();
    EXPECT_EQ(fathomix.doc().GetRunState(), kRecording);
    const std::int64_t ownRecords = fathomix.doc().Store().GetCount();
    for (int n = 0; n < kPulses; ++n) {
        if (n == kPulses / 2) {
            fathomix.frame().showMaximized();
            EXPECT_TRUE(testsupport::waitFor([&] { return fathomix.view().Echogram()->size() == fullSize; }));
        }
        sounder.write(pulseMessage(n));
        EXPECT_TRUE(testsupport::waitFor([&] { return fathomix.doc().Store().GetCount() == ownRecords + n + 1; }));
    }
    const QImage picture = fathomix.view().Echogram()->Picture();
    testsupport::saveScreenshot(fathomix.view(), QStringLiteral("fathomix_recording_start"));
    fathomix.view().Button(cmd::Record)->click();
    sounder.stopScript();
    return picture;
}

QImage replayWhole(const std::filesystem::path& file)
{
    ComposedFathomix::Start start;
    start.arguments << QString::fromStdString(file.string());
    ComposedFathomix fathomix(start);
    EXPECT_TRUE(fathomix.ok());
    // Without cycling the replay stands paused at the start once every record is drawn.
    EXPECT_TRUE(testsupport::waitFor([&] { return g_bReplaying && fathomix.view().ReplayPaused(); }, 20000));
    testsupport::saveScreenshot(fathomix.view(), QStringLiteral("fathomix_replay_start"));
    return fathomix.view().Echogram()->Picture();
}

TEST(FathomixEchogram, TheStartOfARecordingReadsAsItsReplay)
{
    testsupport::PrivateFolders files;
    const std::filesystem::path file = files.root() / "start.pl1";
    const QImage recorded = recordStart(file);
    const QImage replayed = replayWhole(file);
    ASSERT_EQ(recorded.size(), replayed.size());
    // The settings block and the ruler line with its labels stand left of the pulses in both.
    const int differs = firstDifferentColumn(recorded, replayed);
    if (differs >= 0) {
        recorded.save(testsupport::screenshotPath(QStringLiteral("fathomix_recording_start_picture")));
        replayed.save(testsupport::screenshotPath(QStringLiteral("fathomix_replay_start_picture")));
    }
    EXPECT_EQ(differs, -1) << "of " << recorded.width() << " columns";
}

} // namespace

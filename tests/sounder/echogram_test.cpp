// The echogram end to end on the offscreen platform: pulses over a pseudo-terminal while recording,
// the strip they draw, a range command, and the replay of the file with a jump to a mark.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>

#include "fixture.h"
#include "pty_sounder.h"
#include "screenshot.h"
#include "sounder/column_geometry.h"
#include "sounder/fathomix_doc.h"
#include "sounder/pulse_color_control.h"
#include "sounder/ui/fathomix_view.h"
#include "sounder/ui/pulse_pic_box.h"
#include "test_support.h"

using namespace sounder;
using testsupport::PtySounder;

namespace {

// A bottom at `cm` with intensity 60, two samples wide.
std::string bottomPulse(int cm)
{
    return "$ESPULS," + std::to_string(cm) + "," + std::to_string(cm) + ",60," + std::to_string(cm + 40) + ",0\r\n";
}

QRgb rgbOf(ColorRef c) { return qRgb(int(RedOf(c)), int(GreenOf(c)), int(BlueOf(c))); }

int gridRowsIn(const QImage& picture, int x)
{
    int rows = 0;
    for (int y = 0; y < picture.height(); ++y)
        rows += picture.pixel(x, y) == qRgb(10, 103, 197);
    return rows;
}

class Echogram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sounder.ok());
        sounder.script([](const std::string& line) {
            return line == "$ESHAND\r\n" || line == "$ESOPEN\r\n" ? std::string("$ESOK\r\n") : std::string();
        });
        view.SetRecordFileChooser([this](const std::filesystem::path&) { return file; });
        view.resize(900, 500);
        view.show();
        view.OnInitialUpdate();
        view.OnSwitchMode(false);
        ASSERT_EQ(doc.m_sounderRunning, 1);
    }
    void TearDown() override { sounder.stopScript(); }

    // Sends the pulses and waits until the strip has drawn them.
    void sendPulses(std::initializer_list<int> depths)
    {
        const long before = view.Echogram()->Columns();
        for (int cm : depths)
            sounder.write(bottomPulse(cm));
        ASSERT_TRUE(testsupport::waitFor([&] { return view.Echogram()->Columns() >= before + long(depths.size()); }));
    }

    testsupport::ProgramFolders folders{"COM65"};
    PtySounder sounder{65};
    std::filesystem::path file = folders.root / "echogram.pl1";
    CFathomixDoc doc;
    CFathomixView view{doc, {}};
};

TEST_F(Echogram, LiveColumnsThenTheReplayJumpsToAMarkPixelForPixel)
{
    view.OnRecord();
    ASSERT_EQ(doc.GetRunState(), kRecording);
    const long atStart = view.Echogram()->Columns();
    EXPECT_EQ(atStart, doc.Store().GetCount() - 1) << "one column per record but the file information";

    sendPulses({1234, 1250, 1270});
    const QImage live = view.Echogram()->Picture();
    const int newest = live.width() - 1;
    const ColumnScale scale(DepthPara(), live.height());
    const int echoRow = (scale.RowOfCm(1270) + scale.RowOfCm(1310)) / 2;
    EXPECT_EQ(live.pixel(newest, echoRow), rgbOf(doc.Colors().GetPen(60, false).color)) << "the bottom's colour";
    EXPECT_EQ(live.pixel(newest, scale.RowOfCm(1270)), qRgb(255, 0, 0)) << "the digitised depth";
    EXPECT_EQ(live.pixel(newest, scale.RowOfCm(1270) - 3), qRgb(255, 255, 255));
    EXPECT_EQ(view.Echogram()->Columns(), doc.Store().GetCount() - 1);

    view.command(cmd::Mark);
    const QImage atMark = view.Echogram()->Picture();
    const int markElement = doc.Index().GetSize() - 1;
    ASSERT_EQ(doc.Index().At(markElement).kind, CPFIndexElement::kMarkLine);

    const int gridBefore = gridRowsIn(atMark, newest - 1);
    view.command(cmd::Denser);
    sendPulses({1300, 1310});
    const QImage denser = view.Echogram()->Picture();
    EXPECT_GT(gridRowsIn(denser, newest), gridBefore) << "a denser ruler draws more grid rows";
    testsupport::saveScreenshot(view, QStringLiteral("fathomix_echogram_live"));

    view.OnRecord();
    ASSERT_EQ(doc.GetRunState(), kIdle);
    view.OnReplay();
    ASSERT_TRUE(g_bReplaying);
    view.command(cmd::Pause);
    ASSERT_TRUE(view.ReplayPaused());
    view.SetJumpChooser([&](const CPulseFileIndex&, int) { return markElement; });
    view.command(cmd::Jump);
    EXPECT_TRUE(view.Echogram()->Picture() == atMark) << "the replay redraws the strip as it was recorded";
    view.OnEndReplay();
}

// A resize during a replay draws the replayed columns again at the new size: the replay stays where
// it stood, and the range the crew has set since is not replaced by the file's ruler lines.
TEST_F(Echogram, AResizeDuringAReplayRedrawsWithoutMovingIt)
{
    view.OnRecord();
    sendPulses({1234, 1250});
    view.command(cmd::Denser);
    sendPulses({1270, 1300, 1310});
    view.OnRecord();
    view.OnReplay();
    ASSERT_TRUE(g_bReplaying);
    ASSERT_TRUE(testsupport::waitFor([&] { return doc.Store().GetCurrentIndex() >= 4; }));
    view.command(cmd::Pause);
    ASSERT_TRUE(view.ReplayPaused());
    view.command(cmd::Sparser);
    const std::int64_t cursor = doc.Store().GetCurrentIndex();
    const CESPulse* current = doc.CurrentRecord();
    const DepthParaState range = DepthPara();
    const float depth = g_fCurrentDepth;
    const QSize before = view.Echogram()->size();

    view.resize(700, 400);
    ASSERT_TRUE(testsupport::waitFor([&] { return view.Echogram()->Picture().size() != before; }));
    EXPECT_EQ(view.Echogram()->Picture().size(), view.Echogram()->size());
    EXPECT_EQ(doc.Store().GetCurrentIndex(), cursor);
    EXPECT_EQ(doc.CurrentRecord(), current);
    EXPECT_EQ(DepthPara().StepIndex, range.StepIndex);
    EXPECT_EQ(DepthPara().ViewHeight, range.ViewHeight);
    EXPECT_EQ(DepthPara().LastRulerTime, range.LastRulerTime);
    EXPECT_EQ(g_fCurrentDepth, depth);
    testsupport::saveScreenshot(view, QStringLiteral("fathomix_echogram_replay_resized"));
    view.OnEndReplay();
}

// Columns of a file that is no longer open are never drawn again from the file opened since.
TEST_F(Echogram, AResizeDrawsNothingFromAFileOpenedSince)
{
    view.OnRecord();
    sendPulses({1234, 1250, 1270});
    view.OnRecord();
    const std::filesystem::path other = folders.root / "other.pl1";
    {
        CLargeFileMapping<CESPulse> store;
        ASSERT_TRUE(store.Open(other, true));
        const CESPulse pulse = testsupport::EchoPulse(3000);
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(store.Append(pulse));
    }
    ASSERT_TRUE(doc.OpenForReplay(other));
    view.resize(700, 400);
    ASSERT_TRUE(testsupport::waitFor([&] { return view.Echogram()->Picture().width() == view.Echogram()->width(); }));
    const QImage picture = view.Echogram()->Picture();
    const ColumnScale scale(DepthPara(), picture.height());
    const QRgb echo = rgbOf(doc.Colors().GetPen(60, false).color);
    for (int y = scale.RowOfCm(2900); y <= scale.RowOfCm(3100); ++y)
        EXPECT_NE(picture.pixel(picture.width() - 1, y), echo) << y;
}

TEST_F(Echogram, BottomFollowingSkipsDropouts)
{
    view.command(cmd::WindowAssistant);
    ASSERT_TRUE(view.AutoEcho());
    view.OnRecord();
    sendPulses({6000});
    const float height = DepthPara().ViewHeight;
    const std::int64_t records = doc.Store().GetCount();
    sendPulses({0, 10});
    EXPECT_FLOAT_EQ(DepthPara().ViewHeight, height) << "a pulse without a bottom keeps the window";
    EXPECT_EQ(doc.Store().GetCount(), records + 2) << "and writes no ruler line";
    view.OnRecord();
}

// The water-level difference: a tide reading makes it the change of the level; the end of a replay
// takes the survey settings back, reference depth included.
TEST(EchogramRange, TideReadingsAndTheEndOfAReplaySetTheWaterLines)
{
    testsupport::ProgramFolders folders;
    const std::filesystem::path file = folders.root / "short.pl1";
    {
        CLargeFileMapping<CESPulse> store;
        ASSERT_TRUE(store.Open(file, true));
        CESPulse pulse;
        pulse.setKind(CESPulse::kPulse);
        ASSERT_TRUE(store.Append(pulse));
    }
    CFathomixDoc doc;
    CFathomixView view(doc, {});
    doc.Echo().WaterLevel = 2.0f;
    doc.Echo().RefDepth = 5.0f;
    DepthPara().TakeSurvey(0.5f, 2.0f, 5.0f);
    const std::string tide = "$ESWATE,2.5\r\n";
    doc.WaterLevel().OnRawData(tide.data(), tide.size());
    platform::sendMessage(view.hwnd(), WM_COMMAND, cmd::TideData, 0);
    EXPECT_FLOAT_EQ(DepthPara().WaterLevel, 2.5f);
    EXPECT_FLOAT_EQ(DepthPara().WaterDiff, 0.5f);

    ASSERT_TRUE(doc.OpenForReplay(file));
    view.OnReplay();
    ASSERT_TRUE(g_bReplaying);
    view.OnEndReplay();
    EXPECT_FLOAT_EQ(DepthPara().WaterLevel, 2.0f);
    EXPECT_FLOAT_EQ(DepthPara().WaterDiff, -3.0f) << "water level 2 less reference depth 5";
}

// A file damaged where the drawing trusts it: ruler lines with impossible words, a mark with no NUL.
// The replay, the jumps and the index go on over it.
TEST(EchogramReplay, DamagedFileReplaysJumpsAndIndexes)
{
    testsupport::ProgramFolders folders;
    const std::filesystem::path file = folders.root / "damaged.pl1";
    {
        CLargeFileMapping<CESPulse> store;
        ASSERT_TRUE(store.Open(file, true));
        CESPulse pulse;
        pulse.setKind(CESPulse::kPulse);
        pulse.setFirst(0, 1234);
        pulse.setFirst(1, 1234);
        pulse.setSecond(1, 60);
        auto ruler = [&](std::uint32_t step, float height) {
            CESPulse r;
            r.setKind(CESPulse::kRuler);
            r.setWord32(1, step);
            r.setFloat32(2, height);
            return r;
        };
        CESPulse mark;
        mark.setKind(CESPulse::kMark);
        std::memset(mark.data() + 4, 'M', CESPulse::kSize - 4);
        mark.data()[8] = ',';
        mark.data()[12] = ',';
        for (const CESPulse& r : {ruler(9, 20.0f), ruler(2, -5.0f), ruler(2, std::numeric_limits<float>::quiet_NaN()),
                                  ruler(2, 0.0f), mark})
            for (int i = 0; i < 3; ++i) {
                ASSERT_TRUE(store.Append(pulse));
                ASSERT_TRUE(store.Append(r));
            }
    }
    CFathomixDoc doc;
    CFathomixView view(doc, {});
    view.resize(700, 400);
    view.show();
    view.OnInitialUpdate();
    ASSERT_TRUE(doc.OpenForReplay(file));
    // The ruler lines with a step beyond the table or a NaN height are damaged: counted, not listed.
    ASSERT_TRUE(testsupport::waitFor([&] { return !doc.Indexer().Running(); }));
    EXPECT_EQ(doc.Index().GetSize(), 9);
    EXPECT_EQ(doc.Index().DamagedRecords(), 6);
    view.OnReplay();
    ASSERT_TRUE(g_bReplaying);
    // The end of the file without the cycle flag: paused at the first record.
    ASSERT_TRUE(testsupport::waitFor([&] { return view.ReplayPaused(); }, 20000));
    EXPECT_TRUE(g_bReplaying);
    EXPECT_EQ(doc.Store().GetCurrentIndex(), 0);
    for (int element = 0; element < doc.Index().GetSize(); ++element) {
        view.SetJumpChooser([element](const CPulseFileIndex&, int) { return element; });
        view.command(cmd::Jump);
        const DepthParaState& range = DepthPara();
        ASSERT_TRUE(range.StepIndex >= 0 && range.StepIndex <= 6) << element;
        ASSERT_TRUE(range.ViewHeight >= 1.0f && range.ViewHeight <= 512.0f) << element;
    }
    view.OnEndReplay();
    EXPECT_FALSE(g_bReplaying);
}

} // namespace

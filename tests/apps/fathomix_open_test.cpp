// Opening files in Fathomix as a crew does, in the window main() builds.
#include <gtest/gtest.h>

#include <QApplication>

#include <fstream>

#include "composed_fathomix.h"
#include "screenshot.h"
#include "sounder/recording_session.h"
#include "sounder/ui/bars.h"
#include "sounder/ui/pulse_pic_box.h"

namespace {

using apptest::ComposedFathomix;
using apptest::ModalWindows;
using namespace sounder;

void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A file that is no pulse file, by its name or by what it holds, is refused with a message in the
// program's language; the replay, its echogram and the window's place and size stay as they were.
TEST(FathomixOpen, AFileThatIsNoPulseFileIsRefusedAndChangesNothing)
{
    ComposedFathomix fathomix;
    ASSERT_TRUE(fathomix.ok());
    const std::filesystem::path data = fathomix.folders().data();
    const std::filesystem::path pulses = ComposedFathomix::writePulseFile(data / "day1.pl1", 300);
    const std::string drawing = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n1.0\n 20\n2.0\n  0\nENDSEC\n  0\nEOF\n";
    writeText(data / "line7.dxf", drawing);
    writeText(data / "renamed.pl1", drawing + std::string(600, ' '));
    writeText(data / "short.pl1", "0123");
    writeText(data / "zeros.pl1", std::string(1 << 20, '\0'));
    writeText(data / "empty.pl1", "");
    // A compressed archive, and bytes whose first word passes for a pulse's kind by its high byte.
    std::string gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    std::string noise;
    for (unsigned i = 0, x = 12345; i < 4096; ++i, x = x * 1103515245u + 12345u)
        noise.push_back(char(x >> 16));
    noise[3] = '\0';
    writeText(data / "archive.pl1", gzip + noise);
    writeText(data / "noise.pl1", noise);
    ModalWindows modals;
    modals.answerFile(QString::fromStdString(pulses.string()));
    ASSERT_TRUE(fathomix.run(cmd::Open));
    ASSERT_TRUE(testsupport::waitFor([&] { return g_bReplaying && fathomix.view().ReplayPaused(); }, 30000));
    fathomix.frame().showNormal();
    fathomix.frame().setGeometry(40, 30, 820, 560);
    ASSERT_TRUE(testsupport::waitFor([&] { return fathomix.frame().geometry() == QRect(40, 30, 820, 560); }));
    QApplication::processEvents();
    const QImage picture = fathomix.view().Echogram()->Picture();
    const std::int64_t cursor = fathomix.doc().Store().GetCurrentIndex();

    const QString notPulses = QString::fromUtf8("%1 不是脉冲文件(.pl1), 未打开。");
    const QString noRecords = QString::fromUtf8("%1 中没有记录, 未打开。");
    const std::pair<const char*, QString> refused[] = {
        {"line7.dxf", notPulses},   {"renamed.pl1", notPulses}, {"short.pl1", notPulses}, {"archive.pl1", notPulses},
        {"noise.pl1", notPulses},   {"zeros.pl1", noRecords},   {"empty.pl1", noRecords},
    };
    for (const auto& [name, text] : refused) {
        SCOPED_TRACE(name);
        const int boxes = int(modals.boxTexts().size());
        modals.answerFile(QString::fromStdString((data / name).string()));
        ASSERT_TRUE(fathomix.run(cmd::Open));
        ASSERT_TRUE(testsupport::waitFor([&] { return int(modals.boxTexts().size()) > boxes; }));
        EXPECT_EQ(modals.boxTexts().back(), text.arg(QLatin1String(name)));
        QApplication::processEvents();
        EXPECT_EQ(fathomix.doc().PathName(), pulses);
        EXPECT_TRUE(fathomix.doc().Store().IsOpen());
        EXPECT_EQ(fathomix.doc().Store().GetCurrentIndex(), cursor);
        EXPECT_TRUE(g_bReplaying && fathomix.view().ReplayPaused());
        EXPECT_EQ(fathomix.frame().geometry(), QRect(40, 30, 820, 560));
        EXPECT_FALSE(fathomix.frame().windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
        EXPECT_TRUE(fathomix.view().Echogram()->Picture() == picture) << "the echogram was drawn again";
    }
    testsupport::saveScreenshot(fathomix.frame(), QStringLiteral("fathomix_open_refused"));
}

} // namespace

// A pulse file of millions of records, given on the command line as a crew starts a replay: the
// window is up and the replay runs while the file is still being indexed, the status bar tells how
// far the index has come, and the jump list ends up with every mark of the file.
TEST(FathomixOpen, ALargePulseFileIsIndexedWhileTheWindowIsUp)
{
    // 4 GB of records, sparse: a file-information record, a mark every 500000 records, a pulse near
    // the end (the empty records behind it are not counted).
    constexpr std::int64_t kRecords = 8'400'000, kMarkEvery = 500'000;
    testsupport::PrivateFolders files;
    const std::filesystem::path file = files.root() / "long.pl1";
    {
        std::ofstream out(file, std::ios::binary);
        auto put = [&](std::int64_t at, const CESPulse& r) {
            out.seekp(std::streamoff(at * std::int64_t(CESPulse::kSize)));
            out.write(reinterpret_cast<const char*>(r.data()), CESPulse::kSize);
        };
        CESPulse info;
        info.setKind(CESPulse::kFileInfo);
        put(0, info);
        for (std::int64_t at = kMarkEvery; at < kRecords; at += kMarkEvery) {
            CESPulse mark;
            mark.setKind(CESPulse::kMark);
            mark.setText(4, 508, "M" + std::to_string(at) + ",12:00:00,LF\r\n");
            put(at, mark);
        }
        CESPulse pulse;
        pulse.setKind(CESPulse::kPulse);
        pulse.setFirst(0, 1234);
        put(kRecords - 1, pulse);
        ASSERT_TRUE(out.good());
    }
    ComposedFathomix::Start start;
    start.arguments << QString::fromStdString(file.string());
    ComposedFathomix fathomix(start);
    ASSERT_TRUE(fathomix.ok());
    EXPECT_TRUE(fathomix.frame().isVisible());
    EXPECT_TRUE(fathomix.doc().Indexer().Running()) << "the window came up before the index was done";
    EXPECT_GT(fathomix.doc().Store().GetCount(), kRecords - kMarkEvery);
    const auto* status = fathomix.frame().findChild<CStatusBarX*>();
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(testsupport::waitFor([&] {
        return fathomix.doc().Indexer().Running() && status->PaneString(0).startsWith(QString::fromUtf8("正在建立脉冲文件索引: "));
    }, 60000)) << status->PaneString(0).toStdString();
    EXPECT_TRUE(g_bReplaying) << "the replay runs meanwhile";
    testsupport::saveScreenshot(fathomix.frame(), QStringLiteral("fathomix_indexing"));

    ASSERT_TRUE(testsupport::waitFor([&] { return !fathomix.doc().Indexer().Running(); }, 240000));
    EXPECT_EQ(status->PaneString(0), QString::fromUtf8("就绪"));
    const CPulseFileIndex& index = fathomix.doc().Index();
    ASSERT_EQ(index.GetSize(), int(kRecords / kMarkEvery));
    for (int i = 0; i < index.GetSize(); ++i)
        EXPECT_EQ(index.GetRecordNumber(i), (i + 1) * kMarkEvery);
}

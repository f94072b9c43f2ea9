// Opening files in Fathomix as a crew does, in the window main() builds.
#include <gtest/gtest.h>

#include <QApplication>

#include <fstream>

#include "composed_fathomix.h"
#include "screenshot.h"
#include "sounder/recording_session.h"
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

    const char* refused[] = {"line7.dxf", "renamed.pl1", "short.pl1"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        const int boxes = int(modals.boxTexts().size());
        modals.answerFile(QString::fromStdString((data / name).string()));
        ASSERT_TRUE(fathomix.run(cmd::Open));
        ASSERT_TRUE(testsupport::waitFor([&] { return int(modals.boxTexts().size()) > boxes; }));
        EXPECT_EQ(modals.boxTexts().back(), QString::fromUtf8("%1 不是脉冲文件(.pl1), 未打开。").arg(QLatin1String(name)));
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

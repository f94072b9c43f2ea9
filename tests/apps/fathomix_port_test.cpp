// Fathomix's sounder line in the window main() builds, when its device goes away and comes back.
#include <gtest/gtest.h>

#include <thread>

#include "composed_fathomix.h"
#include "pty_pair.h"
#include "sounder/ui/bars.h"

namespace {

using apptest::ComposedFathomix;
using apptest::ModalWindows;
using namespace sounder;

// The sounder's USB adapter is pulled while a recording runs and plugged in again: the status bar
// says so in the program's language, no box stops anything, and the recording takes the sounder's
// pulses again once it is back, without a restart.
TEST(FathomixPort, ASounderLineThatGoesAwayIsReadAgainWhenItIsBack)
{
    constexpr int kSounderCom = 76;
    ComposedFathomix::Start start;
    start.sounderCom = kSounderCom;
    testsupport::PrivateFolders device;
    testsupport::ReplugPty sounder(kSounderCom, device.root() / "usb-sounder-if00");
    ASSERT_TRUE(sounder.plug());
    ComposedFathomix fathomix(start);
    ASSERT_TRUE(fathomix.ok());
    ASSERT_TRUE(fathomix.doc().port(CFathomixDoc::kSounderPort).IsOpen());
    const auto* status = fathomix.frame().findChild<CStatusBarX*>();
    ASSERT_NE(status, nullptr);

    // The sounder answers the switch to manual mode, and the recording begins.
    std::thread answer([&] {
        std::string heard;
        for (int i = 0; i < 500 && heard.find("$ESHAND\r\n") == std::string::npos; ++i)
            heard += sounder.pty().drain(10);
        sounder.pty().send("$ESOK\r\n");
    });
    const bool manual = fathomix.run(cmd::Manual);
    answer.join();
    ASSERT_TRUE(manual);
    ModalWindows modals;
    modals.answerFile(QString::fromStdString((fathomix.folders().data() / "day1.pl1").string()));
    fathomix.view().Button(cmd::Record)->click();
    ASSERT_TRUE(fathomix.view().Recording());
    auto pulse = [&](int cm) {
        const std::int64_t stored = fathomix.doc().Store().GetCount();
        sounder.pty().send("$ESPULS," + std::to_string(cm) + ",1000,60\r\n");
        return testsupport::waitFor([&] { return fathomix.doc().Store().GetCount() > stored; });
    };
    ASSERT_TRUE(pulse(1111));

    sounder.unplug();
    ASSERT_TRUE(testsupport::waitFor([&] { return status->PaneString(0).contains(QString::fromUtf8("串口设备已断开")); }))
        << status->PaneString(0).toStdString();
    EXPECT_TRUE(status->PaneString(0).startsWith(QStringLiteral("COM76 (")));
    EXPECT_TRUE(fathomix.view().Recording()) << "the recording goes on";
    EXPECT_EQ(fathomix.view().DepthText(), QString()) << "the last depth is no longer shown as current";
    EXPECT_TRUE(fathomix.doc().port(CFathomixDoc::kSounderPort).IsOpen()) << "the port waits for its device";

    ASSERT_TRUE(sounder.plug());
    ASSERT_TRUE(testsupport::waitFor([&] { return status->PaneString(0).contains(QString::fromUtf8("串口设备已恢复")); },
                                     10000))
        << status->PaneString(0).toStdString();
    ASSERT_TRUE(pulse(2222)) << "the pulses of the sounder that came back are recorded";
    EXPECT_EQ(fathomix.view().DepthText(), QStringLiteral("22.22m"));
    EXPECT_TRUE(fathomix.view().Recording());
    EXPECT_TRUE(modals.boxTexts().isEmpty()) << modals.boxTexts().join(u'|').toStdString();
    fathomix.view().Button(cmd::Record)->click();
}

} // namespace

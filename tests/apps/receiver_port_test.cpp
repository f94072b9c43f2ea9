// The receiver's port in the window a crew starts: a receiver pulled out and plugged in again
// mid-survey, a port that does not open and why, the COM map corrected between two connects, and
// depths after the sounder program went away.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include <chrono>
#include <functional>
#include <fstream>
#include <unistd.h>

#include "../acquisition/sounder_peer.h"
#include "composed_kestrova.h"
#include "geodesy/point_conversion.h"
#include "platform/serial_port.h"
#include "screenshot.h"
#include "shell/command_ids.h"
#include "shell/ui/data_view.h"
#include "shell/ui/toolbar_prompt_dlg.h"
#include "survey_receiver.h"

namespace {

using namespace shell::cmd;

using apptest::SurveyingKestrova;

constexpr int kPort = 73;

std::string live(const CMainFrame& frame, const std::string& key)
{
    const auto it = frame.m_mapLiveValues.find(key);
    return it == frame.m_mapLiveValues.end() ? std::string() : it->second;
}

// The message-log lines that hold `part`.
int logged(const CMainFrame& frame, const QString& part)
{
    QTreeWidget* list = frame.m_pPromptDlg->List();
    int n = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        n += list->topLevelItem(i)->text(0).contains(part) ? 1 : 0;
    return n;
}

// The record time of the fix at 12:00 UTC plus `second`, in the project's UTC+8.
std::string recordTime(int second)
{
    char text[16];
    std::snprintf(text, sizeof text, "20:%02d:%05.2f", second / 60, double(second % 60));
    return text;
}

// Plays the receiver: the fix of `second` at one spot near the central meridian, then waits until
// `taken` holds.
bool sendFixUntil(testsupport::PtyPair& pty, const CMainFrame& frame, int second, const std::function<bool()>& taken)
{
    const double lonDeg = DmsToDegrees(frame.m_ConvertPar.dTCenter) + 0.1;
    return pty.send(apptest::ggaAt(second, 30.5, lonDeg, 10.0)) && testsupport::waitFor(taken, 10000);
}

// The fix of `second`, recorded by the survey.
bool sendFix(testsupport::PtyPair& pty, SurveyingKestrova& window, int second)
{
    const acquisition::CSurveyAcquisition& survey = window.kestrova.survey();
    return sendFixUntil(pty, window.frame(), second,
                        [&] { return survey.m_Gps1Record.strTime == recordTime(second); });
}

// The fix of `second`, shown on the live panel (connected, not recording; the panel was empty).
bool sendShownFix(testsupport::PtyPair& pty, const CMainFrame& frame, int second)
{
    return sendFixUntil(pty, frame, second, [&] { return !live(frame, "坐标x").empty(); });
}

// How many records of the file were made from the fixes of the given seconds.
int recordsOf(const std::filesystem::path& file, int firstSecond, int count)
{
    int n = 0;
    for (const auto& r : acqtest::readRecords(file))
        for (int s = firstSecond; s < firstSecond + count; ++s)
            n += r.size() > 2 && r[2] == recordTime(s) ? 1 : 0;
    return n;
}

TEST(ReceiverPort, APulledReceiverIsReportedAndItsRecordsResumeWhenItIsPluggedBackIn)
{
    SurveyingKestrova window(QStringLiteral("pulled"), kPort);
    ASSERT_TRUE(window.ok());
    CMainFrame& frame = window.frame();
    // The map names the adapter by a stable name, which the system points at whatever node it gets.
    testsupport::ReplugPty gps(kPort, window.kestrova.folders().root() / "usb-gnss-if00");
    ASSERT_TRUE(gps.plug());
    ASSERT_TRUE(window.kestrova.run(ID_START_SURVEY));
    const std::filesystem::path file = window.kestrova.survey().m_strRecordFile;
    for (int second = 0; second < 3; ++second)
        ASSERT_TRUE(sendFix(gps.pty(), window, second));
    EXPECT_FALSE(live(frame, "坐标x").empty());

    gps.unplug();
    const QString lost = QString::fromUtf8("GPS1端口的设备已断开");
    ASSERT_TRUE(testsupport::waitFor([&] { return logged(frame, lost) == 1; }));
    EXPECT_EQ(logged(frame, QString::fromStdString(gps.link().string())), 1) << "the line names the device";
    testsupport::saveScreenshot(*frame.m_pPromptDlg, QStringLiteral("message_log_receiver_pulled"));
    for (const char* key : {"时 间", "坐标x", "坐标y", "纬 度", "解算状态"})
        EXPECT_EQ(live(frame, key), "") << key << ": the last fix is no longer shown as current";
    EXPECT_EQ(frame.m_pDataView->FixTime().hour, 0);
    EXPECT_FALSE(window.kestrova.survey().m_CurrentFix.bReceiving);
    EXPECT_TRUE(frame.m_bSurveying) << "the survey goes on, waiting for its receiver";

    ASSERT_TRUE(gps.plug());
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return logged(frame, QString::fromUtf8("GPS1端口的设备已重新连接")) == 1; }, 10000));
    constexpr int kBack = 100, kEpochs = 20;
    for (int i = 0; i < kEpochs; ++i)
        ASSERT_TRUE(sendFix(gps.pty(), window, kBack + i)) << i;
    EXPECT_FALSE(live(frame, "坐标x").empty());
    ASSERT_TRUE(window.kestrova.run(ID_STOP_SURVEY));
    EXPECT_EQ(recordsOf(file, 0, 3), 3);
    EXPECT_EQ(recordsOf(file, kBack, kEpochs), kEpochs) << "every epoch after the return is recorded";
    EXPECT_EQ(logged(frame, lost), 1) << "one loss, said once";
    EXPECT_TRUE(window.close());
}

TEST(ReceiverPort, ADeviceThatTookTheReceiversPathIsLetGoWhenItSendsNothingValid)
{
    SurveyingKestrova window(QStringLiteral("impostor"), kPort);
    ASSERT_TRUE(window.ok());
    CMainFrame& frame = window.frame();
    testsupport::ReplugPty gps(kPort, window.kestrova.folders().root() / "ttyUSB0");
    ASSERT_TRUE(gps.plug());
    ASSERT_TRUE(window.kestrova.run(ID_START_SURVEY));
    const std::filesystem::path file = window.kestrova.survey().m_strRecordFile;
    ASSERT_TRUE(sendFix(gps.pty(), window, 0));

    // The receiver is pulled and a modem gets its node; the port reopens the node and finds the modem.
    testsupport::PtyPair modem(kPort + 1);
    ASSERT_TRUE(modem.ok());
    ASSERT_TRUE(gps.handOver(modem.slavePath()));
    const QString back = QString::fromUtf8("GPS1端口的设备已重新连接");
    ASSERT_TRUE(testsupport::waitFor([&] { return logged(frame, back) == 1; }, 10000));
    // The receiver comes back on another node, and the path is pointed at it again, while the
    // port still holds the modem, which talks but sends no fix.
    ASSERT_TRUE(gps.plug());
    const QString letGo = QString::fromUtf8("GPS1端口重新打开的设备");
    int polls = 0;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            if (++polls % 20 == 0)
                modem.send("OK\r\nRING\r\n");
            return logged(frame, letGo) == 1;
        },
        (acquisition::kReceiverSilentTicks + 30) * 1000))
        << "a device that sends no valid fix is let go of";
    EXPECT_EQ(logged(frame, back), 1) << "the modem was not taken for the receiver a second time";

    // The receiver's fixes are recorded again, and its return is said when its first fix came.
    constexpr int kBack = 100;
    const acquisition::CSurveyAcquisition& survey = window.kestrova.survey();
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            if (polls++ % 20 == 0)
                gps.pty().send(apptest::ggaAt(kBack, 30.5, DmsToDegrees(frame.m_ConvertPar.dTCenter) + 0.1, 10.0));
            return survey.m_Gps1Record.strTime == recordTime(kBack);
        },
        30000)); // the port opens the receiver's node again first: slower beside a load on every core
    for (int i = 1; i < 10; ++i)
        ASSERT_TRUE(sendFix(gps.pty(), window, kBack + i)) << i;
    EXPECT_EQ(logged(frame, back), 2);
    EXPECT_EQ(logged(frame, letGo), 1);
    ASSERT_TRUE(window.kestrova.run(ID_STOP_SURVEY));
    EXPECT_EQ(recordsOf(file, kBack + 1, 9), 9) << "every fix after the receiver's return is recorded";
    EXPECT_TRUE(window.close());
}

void writeMap(const std::string& line)
{
    std::ofstream(platform::SerialPortMap::userFile(), std::ios::trunc) << line << "\n";
}

TEST(ReceiverPort, ConnectSaysWhyThePortDidNotOpenAndTakesTheCorrectedMapWithoutARestart)
{
    SurveyingKestrova window(QStringLiteral("mapped"), kPort);
    ASSERT_TRUE(window.ok());
    CMainFrame& frame = window.frame();
    apptest::ModalWindows& modals = window.modals;
    const std::filesystem::path root = window.kestrova.folders().root();
    const std::string notADevice = (root / "notes.txt").string();
    std::ofstream(notADevice) << "not a serial port\n";
    const std::string locked = (root / "locked-tty").string();
    std::ofstream(locked).close();
    std::filesystem::permissions(locked, std::filesystem::perms::none);

    struct Case {
        const char* what;
        std::string path;
        const char* cause;
    };
    const Case refusals[] = {
        {"a device that is not there", (root / "ttyUSB9").string(), "串口不存在"},
        {"a file that is no serial port", notADevice, "串口参数设置失败"},
        {"a device the user may not open", locked, "没有使用该串口的权限"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.what);
        if (c.path == locked && ::geteuid() == 0)
            continue; // rights do not bind the superuser
        writeMap("COM" + std::to_string(kPort) + "=" + c.path);
        modals.answer([&c, &refusals](QWidget& w) {
            auto* box = qobject_cast<QMessageBox*>(&w);
            if (!box || !box->text().contains(QString::fromUtf8("GPS1端口设置错误")) || !box->button(QMessageBox::Ok))
                return false;
            if (&c == &refusals[0])
                testsupport::saveScreenshot(*box, QStringLiteral("gps1_port_refusal_box"));
            box->button(QMessageBox::Ok)->click();
            return true;
        });
        ASSERT_TRUE(window.kestrova.run(ID_CONNECT));
        EXPECT_FALSE(frame.m_bConnected);
        const QString box = modals.boxTexts().back();
        EXPECT_TRUE(box.startsWith(QString::fromUtf8("GPS1端口设置错误,该端口可能已被占用,请检查"))) << box.toStdString();
        EXPECT_TRUE(box.contains(QString::fromStdString(c.path))) << box.toStdString();
        EXPECT_TRUE(box.contains(QString::fromUtf8(c.cause))) << box.toStdString();
    }

    // The map corrected to the receiver's cable: the next Connect opens it.
    writeMap("COM" + std::to_string(kPort) + "=" + window.pty.slavePath());
    ASSERT_TRUE(window.kestrova.run(ID_CONNECT));
    ASSERT_TRUE(frame.m_bConnected);
    EXPECT_TRUE(sendShownFix(window.pty, frame, 0));
    ASSERT_TRUE(window.kestrova.run(ID_STOP_SURVEY));

    // The receiver moved to another cable: after the map says so, Connect reads that one.
    testsupport::PtyPair other(kPort + 1);
    ASSERT_TRUE(other.ok());
    writeMap("COM" + std::to_string(kPort) + "=" + other.slavePath());
    ASSERT_TRUE(window.kestrova.run(ID_CONNECT));
    ASSERT_TRUE(frame.m_bConnected);
    EXPECT_TRUE(sendShownFix(other, frame, 1));
    ASSERT_TRUE(window.kestrova.run(ID_STOP_SURVEY));
    EXPECT_TRUE(window.close());
}

TEST(SounderDepth, RecordsAfterTheSounderProgramWentAwayCarryNoDepth)
{
    SurveyingKestrova window(QStringLiteral("silent"), kPort);
    ASSERT_TRUE(window.ok());
    CMainFrame& frame = window.frame();
    frame.m_ProjectSettings.nSounderUse = 1; // "测深仪设置": depths from the sounder program
    auto sounder = std::make_unique<acqtest::SounderPeer>();
    ASSERT_TRUE(sounder->waitLine("ready "));
    ASSERT_TRUE(testsupport::waitFor([&] { return !frame.m_SounderLink.m_hSounderWnd.empty(); }, 30000));
    ASSERT_TRUE(window.kestrova.run(ID_START_SURVEY));
    const acquisition::CSurveyAcquisition& survey = window.kestrova.survey();
    const std::filesystem::path file = survey.m_strRecordFile;

    // A fix with the sounder's depth; a slow machine may take the fix past the depth's second, so
    // the depth is sent again until a fix carries it.
    int second = 0;
    bool carried = false;
    for (int attempt = 0; attempt < 5 && !carried; ++attempt) {
        sounder->command("depth 12.34");
        ASSERT_TRUE(testsupport::waitFor([&] { return frame.m_dCurrentDepth > 12.0; }));
        ASSERT_TRUE(sendFix(window.pty, window, second++));
        carried = survey.m_Gps1Record.strDepth == "12.340";
    }
    ASSERT_TRUE(carried);
    const int withDepth = second - 1;
    const auto lastDepth = std::chrono::steady_clock::now();

    // The sounder program goes (restarted, crashed): fixes past the sounder's rhythm have no depth.
    sounder.reset();
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return std::chrono::steady_clock::now() - lastDepth > std::chrono::milliseconds(1500); }));
    const int firstWithout = second;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(sendFix(window.pty, window, second++));
    EXPECT_EQ(live(frame, "水 深"), "");
    ASSERT_TRUE(window.kestrova.run(ID_STOP_SURVEY));

    int checked = 0;
    for (const auto& r : acqtest::readRecords(file)) {
        ASSERT_GT(r.size(), 21u);
        if (r[2] == recordTime(withDepth)) {
            EXPECT_EQ(r[21], "12.340");
            ++checked;
        }
        for (int s = firstWithout; s < second; ++s) {
            if (r[2] != recordTime(s))
                continue;
            EXPECT_EQ(r[21], "0.000") << r[2];
            EXPECT_EQ(r[20], "#0") << r[2];
            ++checked;
        }
    }
    EXPECT_EQ(checked, 4);
    EXPECT_EQ(logged(frame, QString::fromUtf8("未收到水深数据")), 0) << "the watchdog's warning keeps its own time";
    EXPECT_TRUE(window.close());
}

} // namespace

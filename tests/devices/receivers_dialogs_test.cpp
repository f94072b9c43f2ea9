// The beacon receiver and base-station dialogs driven through their widgets, against a receiver
// played on the other end of a pseudo-terminal.
#include <gtest/gtest.h>

#include "devices/communication.h"
#include "devices/base_station_setup.h"
#include "devices/device_tables.h"
#include "devices/script_line.h"
#include "devices/ui/beacon_station_set.h"
#include "devices/ui/set_base.h"
#include "geodesy/convert.h"
#include "geodesy/convert_par.h"
#include "platform/message_ids.h"
#include "pty_pair.h"
#include "screenshot.h"
#include "screenshot.h"
#include "test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <bit>
#include <cstring>

namespace {

// Records the message boxes and answers them; pauses are recorded, not slept.
struct ScriptedUser {
    struct Box {
        QMessageBox::Icon icon;
        QString caption;
        QString text;
    };
    std::vector<Box> boxes;
    std::vector<int> pauses;
    // Yes by default, so confirmation questions let the dialog go on. The box callback reads this
    // at call time, so a test may still change it after services() has been taken.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    std::function<void()> onPause; // the device reads while the program pauses

    // Both callbacks capture this. A ScriptedUser must therefore outlive the dialog it serves and
    // must not be moved or copied in between; the tests declare it ahead of the dialog.
    DialogServices services()
    {
        DialogServices s;
        s.messageBox = [this](QWidget*, QMessageBox::Icon icon, const QString& caption, const QString& text,
                              QMessageBox::StandardButtons) {
            boxes.push_back({icon, caption, text});
            return answer;
        };
        // The pause is noted before onPause runs, so a callback already sees the current one in
        // the list. No time passes here, which keeps second-long waits out of the tests.
        s.pause = [this](int ms) {
            pauses.push_back(ms);
            if (onPause)
                onPause();
        };
        return s;
    }
    // Gives an empty string while no box has appeared, so it can be polled from waitFor before the
    // first message arrives.
    QString lastText() const { return boxes.empty() ? QString() : boxes.back().text; }
};

template <class W>
W* child(QWidget& dialog, const char* name)
{
    // Looks the widget up by object name and type, so both must match the dialog. A miss is only
    // recorded as a failure and null goes back to the caller.
    W* w = dialog.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Keeps what the port sent until `text` has arrived (or the wait ran out), running the event loop:
// the dialog sends from its timers.
std::string receiveUntil(testsupport::PtyPair& pty, std::string& got, const std::string& text,
                         int timeoutMs = testsupport::kLongestWaitMs)
{
    // Bytes are appended to the caller's buffer, so a test that wants only the answer to its next
    // step clears the buffer first. The last drain may bring more than the text waited for, and
    // that stays in the result too.
    testsupport::waitFor([&] {
        got += pty.drain(10);
        return got.find(text) != std::string::npos;
    }, timeoutMs);
    return got;
}

void saveScreenshot(QWidget& dialog, const char* name)
{
    // The dialog must be shown and its pending events handled before the picture is taken, so that
    // layout and the latest field values are in it.
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(testsupport::saveScreenshot(dialog, QString::fromLatin1(name).remove(QStringLiteral(".png"))).isEmpty());
}

} // namespace

// ---- beacon receiver ----------------------------------------------------------------------

class BeaconDialog : public ::testing::Test {
protected:
    // The pseudo-terminal and the settings below must carry the same port number; that number is
    // what connects the dialog to this end of the line.
    testsupport::PtyPair pty{73};
    ScriptedUser user;
    BeaconPortSettings settings{73, 9600, 0, 8, 0};
};

TEST_F(BeaconDialog, ChoosingAStationSettingAndQuerying)
{
    ASSERT_TRUE(pty.ok());
    CBeaconStationSet dialog(BuildBeaconStationTable(), settings, user.services());
    auto* station = child<QComboBox>(dialog, "station");
    auto* frequency = child<QLineEdit>(dialog, "frequency");
    auto* bitRate = child<QLineEdit>(dialog, "bitRate");
    EXPECT_EQ(station->count(), 22);
    // Entry 0 is automatic search, entry 1 takes typed values, and entry 2 is a station whose data
    // come from the table.
    EXPECT_EQ(station->currentText(), "自动");
    EXPECT_EQ(frequency->text(), "283.5");

    station->setCurrentIndex(2);
    EXPECT_EQ(frequency->text(), "317");
    EXPECT_EQ(child<QLineEdit>(dialog, "area")->text(), "南海地区");
    EXPECT_EQ(child<QLineEdit>(dialog, "state")->text(), "二期改造");
    EXPECT_EQ(child<QLineEdit>(dialog, "latitude")->text(), "23.2");
    EXPECT_EQ(child<QLineEdit>(dialog, "longitude")->text(), "116.45");
    EXPECT_TRUE(frequency->isReadOnly());
    EXPECT_TRUE(bitRate->isReadOnly());
    // Goes to the typed entry and back, because the read-only state has to follow the selection in
    // both directions and not just start out right.
    station->setCurrentIndex(1);
    EXPECT_FALSE(frequency->isReadOnly());
    EXPECT_FALSE(bitRate->isReadOnly());
    station->setCurrentIndex(2);
    EXPECT_TRUE(frequency->isReadOnly());
    saveScreenshot(dialog, "beacon_station_set.png");

    QTest::mouseClick(child<QPushButton>(dialog, "set"), Qt::LeftButton);
    // Each mode command goes out twice around a single tuning line. The frequency is written with
    // two decimals, so 317 becomes 317.00, while the bit rate 200 is sent unchanged.
    const std::string expected = "BRAXE,BEACON\r\n\r\nBRAXE,BEACON\r\n\r\n$GPMSK,317.00,M,200,M,0\r\n\r\n"
                                 "BRAXE,OEM\r\n\r\nBRAXE,OEM\r\n\r\n";
    std::string got;
    // Waits for the doubled closing command; a single one would already match while the second was
    // still on its way. The exact comparison also catches stray bytes before or between the
    // commands.
    EXPECT_EQ(receiveUntil(pty, got, "BRAXE,OEM\r\n\r\nBRAXE,OEM\r\n\r\n"), expected);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.lastText(), "设置完成,请检查设置是否正确!");
    EXPECT_EQ(user.boxes.back().icon, QMessageBox::Information);
    // One pause of 1000 ms was requested, and only recorded.
    EXPECT_EQ(user.pauses, std::vector<int>{1000});
    // A successful setting goes straight on to querying without a click on startQuery. While that
    // runs, the only way forward is to stop it, since exit is locked as well.
    EXPECT_TRUE(child<QPushButton>(dialog, "stopQuery")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "startQuery")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "exit")->isEnabled());

    // The status query goes out once a second; the receiver's status line is shown.
    got.clear();
    EXPECT_EQ(receiveUntil(pty, got, "$PCSI,1\r\n\r\n"), "$PCSI,1\r\n\r\n");
    // 305.5 differs from the 317 just set, so the field checked below can only pass if it shows
    // what the receiver reported and not what was sent.
    ASSERT_TRUE(pty.send("\n$PCSI,CS0,PXXX-0.1,0001,305.5,D,200,0,45,18,0,0,0,0,0*00\r"));
    // The line is picked up while the event loop runs, hence the wait. Once the signal field has
    // changed, the other fields are checked without further waiting.
    ASSERT_TRUE(testsupport::waitFor([&] { return child<QLineEdit>(dialog, "signal")->text() == "45"; }));
    EXPECT_EQ(child<QLineEdit>(dialog, "snr")->text(), "18");
    EXPECT_EQ(child<QLineEdit>(dialog, "rxFrequency")->text(), "305.5");
    EXPECT_EQ(child<QLineEdit>(dialog, "rxBitRate")->text(), "200");
    saveScreenshot(dialog, "beacon_station_set_querying.png");

    // A mode reply is reported in a message box rather than a field. Polling the last text works
    // because the earlier box holds a different message.
    ASSERT_TRUE(pty.send("BRAXE,GPS,OK\r"));
    ASSERT_TRUE(testsupport::waitFor([&] { return user.lastText() == "成功转入OEM模式!"; }));

    QTest::mouseClick(child<QPushButton>(dialog, "stopQuery"), Qt::LeftButton);
    got.clear();
    // Stopping sends the mode command three times, each with one more line break than the commands
    // sent by set. The check searches instead of comparing, because a status query may come before
    // them.
    const std::string oem3 = "BRAXE,OEM\r\n\r\n\r\nBRAXE,OEM\r\n\r\n\r\nBRAXE,OEM\r\n\r\n\r\n";
    EXPECT_NE(receiveUntil(pty, got, oem3).find(oem3), std::string::npos);
    EXPECT_FALSE(child<QPushButton>(dialog, "stopQuery")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(dialog, "exit")->isEnabled());

    // Ending the dialog returns the receiver to its OEM mode once and closes the port.
    got.clear();
    // The bytes read here are thrown away. 1100 ms is longer than the one-second query period, so
    // a late query cannot end up in the exact comparison below.
    pty.drain(1100); // a status query may still have been under way
    // The click does not return until the exit handler is done, by which time the port is closed.
    // Reading from inside the pause collects the command while the line is still open.
    user.onPause = [&] { got += pty.drain(50); };
    QTest::mouseClick(child<QPushButton>(dialog, "exit"), Qt::LeftButton);
    EXPECT_EQ(got, "BRAXE,OEM\r\n\r\n");
    // Silence after the exit shows that neither another mode command nor a status query follows.
    EXPECT_EQ(pty.drain(300), "");
}

TEST_F(BeaconDialog, PortTakesTheGps1LineWithDtrRaisedAndRtsLowered)
{
    ASSERT_TRUE(pty.ok());
    // Baud rate, parity, data bits and stop bits all differ from the fixture's settings, so
    // default values could not pass the checks below.
    CBeaconStationSet dialog(BuildBeaconStationTable(), BeaconPortSettings{73, 4800, 2, 7, 2}, user.services());
    // Starting a query opens the port by itself; no setting has to be made first.
    QTest::mouseClick(child<QPushButton>(dialog, "startQuery"), Qt::LeftButton);
    ASSERT_TRUE(dialog.Port().IsThreadAlive());
    const platform::SerialSettings& s = dialog.Port().PortSettings();
    EXPECT_EQ(s.baudRate, 4800);
    EXPECT_EQ(s.parity, 2);
    EXPECT_EQ(s.dataBits, 7);
    EXPECT_EQ(s.stopBits, 2);
    EXPECT_TRUE(s.dtr);
    EXPECT_FALSE(s.rts);
}

TEST_F(BeaconDialog, AutomaticSearchIgnoresFrequencyAndBitRate)
{
    ASSERT_TRUE(pty.ok());
    CBeaconStationSet dialog(BuildBeaconStationTable(), settings, user.services());
    auto* station = child<QComboBox>(dialog, "station");
    // Values are typed under the entry that allows it and then the automatic entry is chosen, so
    // leftovers such as 299.5 would show in the command if they were still used.
    station->setCurrentIndex(1);
    child<QLineEdit>(dialog, "frequency")->setText("299.5");
    child<QLineEdit>(dialog, "bitRate")->setText("100");
    station->setCurrentIndex(0);
    QTest::mouseClick(child<QPushButton>(dialog, "set"), Qt::LeftButton);
    std::string got;
    // In automatic search both number fields go out empty and each M becomes an A.
    EXPECT_NE(receiveUntil(pty, got, "$GPMSK,,A,,A,0\r\n\r\n").find("BRAXE,BEACON\r\n\r\n$GPMSK,,A,,A,0\r\n\r\nBRAXE,OEM"),
              std::string::npos);
}

TEST_F(BeaconDialog, CustomStationSendsTypedValuesAndAFailedPortIsReported)
{
    ASSERT_TRUE(pty.ok());
    CBeaconStationSet dialog(BuildBeaconStationTable(), settings, user.services());
    child<QComboBox>(dialog, "station")->setCurrentIndex(1);
    child<QLineEdit>(dialog, "frequency")->setText("299.5");
    child<QLineEdit>(dialog, "bitRate")->setText("100");
    QTest::mouseClick(child<QPushButton>(dialog, "set"), Qt::LeftButton);
    std::string got;
    // The typed 299.5 is padded to 299.50, just as a table frequency is; the rate 100 goes out as
    // typed.
    EXPECT_NE(receiveUntil(pty, got, "$GPMSK,299.50,M,100,M,0\r\n\r\n").find("$GPMSK,299.50,M,100,M,0"), std::string::npos);

    // Points the port number at a path that cannot be opened. The map is one instance shared by
    // the whole process, so the entry is cleared again at the end of the test.
    platform::SerialPortMap::instance().setPath(79, "/nonexistent/tty-beacon");
    ScriptedUser other;
    CBeaconStationSet unplugged(BuildBeaconStationTable(), BeaconPortSettings{79, 9600, 0, 8, 0}, other.services());
    QTest::mouseClick(child<QPushButton>(unplugged, "set"), Qt::LeftButton);
    ASSERT_EQ(other.boxes.size(), 1u);
    // Only the opening words are compared; the text may go on with details of the failure.
    EXPECT_TRUE(other.lastText().startsWith("信标机设置失败")) << other.lastText().toStdString();
    EXPECT_EQ(other.boxes.back().icon, QMessageBox::Warning);
    // Querying on a port that does not open does nothing.
    QTest::mouseClick(child<QPushButton>(unplugged, "startQuery"), Qt::LeftButton);
    // A start button that is still enabled means the dialog did not enter its querying state.
    EXPECT_TRUE(child<QPushButton>(unplugged, "startQuery")->isEnabled());
    platform::SerialPortMap::instance().clear(79);
}

// ---- base station ------------------------------------------------------------------------------

namespace {

// The frame's part, over a real port on a pseudo-terminal.
class TestHost : public IReceiverSetupHost {
public:
    // The pseudo-terminal is borrowed, not owned, and may be left out. In that case nothing is
    // read at closing and wire stays empty.
    TestHost(int comPort, int model, testsupport::PtyPair* pty = nullptr)
        : m_comPort(comPort), m_model(model), m_pty(pty)
    {
        m_tables.BuildDeviceTables();
        // These are the WGS-84 ellipsoid values, with dDf holding the inverse flattening. The
        // projection is centred on 114 degrees with scale 1 and 500000 m added to the east, so
        // longitude 114.25 at latitude 30.5 lies near 524000.
        m_par.dDa = 6378137.0;
        m_par.dDf = 298.257223563;
        m_par.nTMode = 0;
        m_par.dTCenter = 114.0;
        m_par.dTy = 500000.0;
        m_par.dTK = 1.0;
    }
    int Gps1ModelIndex() const override { return m_model; }
    const CDeviceTables& DeviceTables() const override { return m_tables; }
    const ConvertPar& WorkingConvertPar() const override { return m_par; }
    devices::FixSubscription SetFixDialog(devices::FixListener listener) override
    {
        // Earlier listeners are dropped first, so a fix reaches only the one subscribed last.
        fixDialog.clear();
        return fixDialog.subscribe(std::move(listener));
    }
    bool OpenGps1Port(int mode) override
    {
        // The script is sent only when the port is newly opened; a call on an open port just
        // changes the mode. If opening fails, the mode keeps its former value.
        if (!m_port.IsThreadAlive()) {
            m_port.SetPortSettings(m_comPort, 9600, 0, 8, 0, true, true);
            if (!m_port.OpenPort())
                return false;
            // An index without a model gives null. The port then stays open with no script sent,
            // and the call still succeeds.
            if (const GPSDevice* model = m_tables.GpsDeviceAt(m_model))
                devices::SendScript(m_port, model->arrCommand, [](int) {});
        }
        fixMode = mode;
        return true;
    }
    void SetFixDialogMode(int mode) override
    {
        // Any mode other than 0 is merely recorded; 0 also closes the port.
        fixMode = mode;
        if (mode == 0) {
            if (m_pty) // the receiver reads what was sent before the port closes
                wire += m_pty->drain(100);
            m_port.ClosePort();
        }
    }
    bool SendToGps1Port(std::string_view text) override { return m_port.WriteString(text); }
    CCommunication* Gps1Port() override { return &m_port; }

    devices::FixFeed fixDialog;
    int fixMode = 0;
    // Holds what was read just before each closing. Tests append a last drain to it to get the
    // complete stream in order.
    std::string wire;
    CCommunication m_port;

private:
    int m_comPort;
    int m_model;
    testsupport::PtyPair* m_pty;
    CDeviceTables m_tables;
    ConvertPar m_par;
};

// Joins the script's plain text lines as they stand, adding no line ends. Lines with HEX: or
// DELAY: are left out because they are not sent as written, so the result is the full stream only
// for scripts without HEX: lines. The model must exist in the table.
std::string scriptOf(int model)
{
    CDeviceTables t;
    t.BuildDeviceTables();
    std::string s;
    for (const std::string& line : t.GpsDeviceAt(model)->arrCommand)
        if (line.find("HEX:") == std::string::npos && line.find("DELAY:") == std::string::npos)
            s += line;
    return s;
}

// Geodetic values are typed as degrees, then two digits of minutes, then seconds: 30.3000 is 30
// degrees 30 minutes, or 30.5, and 114.1500 is 114.25. In plane mode the same fields take metres.
void fill(CSetBase& dialog, const char* b, const char* l, const char* h, const char* antenna, int format,
          const char* id, const char* interval, bool repeat)
{
    child<QLineEdit>(dialog, "coord1")->setText(b);
    child<QLineEdit>(dialog, "coord2")->setText(l);
    child<QLineEdit>(dialog, "coord3")->setText(h);
    child<QLineEdit>(dialog, "antennaHeight")->setText(antenna);
    // The format constant is used directly as the list index, so the list order and the constants
    // must stay in step.
    child<QComboBox>(dialog, "format")->setCurrentIndex(format);
    QLineEdit* idEdit = child<QLineEdit>(dialog, "baseId");
    idEdit->clear();
    // The id is typed key by key, so the field's input limits apply as they do for a user. Key
    // clicks add to what is there, hence the clearing before.
    QTest::keyClicks(idEdit, id);
    child<QLineEdit>(dialog, "interval")->setText(interval);
    child<QCheckBox>(dialog, "repeat")->setChecked(repeat);
}

} // namespace

TEST(BaseDialog, CommaDialectSendsTheFormatLinesAfterTheScript)
{
    testsupport::PtyPair pty(74);
    ASSERT_TRUE(pty.ok());
    TestHost host(74, 2, &pty);
    ScriptedUser user;
    CSetBase dialog(host, user.services());
    EXPECT_EQ(child<QLabel>(dialog, "model")->text(), "BraxeRTK R12,R14,R17");
    fill(dialog, "30.3000", "114.1500", "20", "1.5", devices::kBaseRtca, "AB12XY", "5", false);
    EXPECT_EQ(child<QLineEdit>(dialog, "baseId")->text(), "AB12"); // at most four characters
    saveScreenshot(dialog, "set_base.png");

    QTest::mouseClick(child<QPushButton>(dialog, "set"), Qt::LeftButton);
    // Traced from the input: 30.3000 becomes 30.5 degrees, 114.1500 becomes 114.25, and the height
    // is 20 plus the antenna's 1.5, giving 21.5. The interval 5 sets the observation log, while
    // the reference log stays at 10.
    const std::string expected = scriptOf(2) +
                                 "interfacemode,com2,none,rtca,off\r\n"
                                 "fix,position,30.5000000000,114.2500000000,21.500000\r\n"
                                 "dgpstxid,rtca,\"AB12\"\r\n"
                                 "log,com2,rtcaobs,ontime,5\r\n"
                                 "log,com2,rtcaref,ontime,10\r\n"
                                 "saveconfig\r\n";
    // The bytes saved at closing come first, then whatever is left on the line. Exact equality
    // rules out extra commands.
    EXPECT_EQ(host.wire + pty.drain(100), expected);
    // The question comes first and the result second; the sequence matters as much as the texts.
    ASSERT_EQ(user.boxes.size(), 2u);
    EXPECT_EQ(user.boxes[0].text, "确定基准站设置吗?");
    EXPECT_EQ(user.boxes[1].text, "基准站设置成功");
    EXPECT_EQ(user.boxes[1].caption, "提示");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(host.fixMode, 0);
    EXPECT_FALSE(host.m_port.IsThreadAlive());
    // Both pauses come from the dialog, since the host passes its own empty callback when it sends
    // the script.
    EXPECT_EQ(user.pauses, (std::vector<int>{1000, 1000}));
}

TEST(BaseDialog, DialectsAndFormats)
{
    struct Case {
        int model;
        int format;
        bool repeat;
        std::string expected; // after the model's script
    };
    // Builds three fixed bytes, the payload size in one byte, a zero byte, the payload, and the
    // XOR of everything before it. An empty payload gives 24 3A C5 00 00 DB. The size byte limits
    // payloads to 255 bytes; the position line below has 53.
    auto frame = [](std::string payload) {
        std::string f = std::string("\x24\x3A\xC5", 3);
        f += static_cast<char>(payload.size());
        f += '\0';
        f += payload;
        unsigned char x = 0;
        for (char c : f)
            x ^= static_cast<unsigned char>(c);
        return f + static_cast<char>(x);
    };
    // Model 1 separates these fields with spaces where model 2 uses commas. The line is also the
    // payload of the repeat frame.
    const std::string blankPosition = "fix position 30.5000000000 114.2500000000 21.500000\r\n";
    // Repeat adds a frame just before saveconfig. It wraps the position line when the format sends
    // one and is empty for kBaseRox, which sends none. Model 3 gets its script and nothing more.
    const Case cases[] = {
        {2, devices::kBaseRox, true, frame("") + "saveconfig\r\n"},
        {2, devices::kBaseRox, false, "saveconfig\r\n"},
        {1, devices::kBaseCmr, false,
         "interfacemode com2 none cmr off\r\n" + blankPosition + "dgpstxid cmr \"AB12\"\r\n"
         "log com2 cmrobs ontime 5\r\nlog com2 cmrref ontime 10\r\nlog com2 cmrdesc ontime 10,1\r\n"
         "log com2 CMRGLOOBS ontime 1\r\nsaveconfig\r\n"},
        {1, devices::kBaseRtca, true,
         "interfacemode com2 none rtca off\r\n" + blankPosition + "dgpstxid rtca,\"AB12\"\r\n"
         "log com2 rtcaobs ontime 5\r\nlog com2 rtcaref ontime 10\r\n" + frame(blankPosition) + "saveconfig\r\n"},
        {2, devices::kBaseRtcmV3, false,
         "interfacemode,com2,none,rtcmv3,off\r\nfix,position,30.5000000000,114.2500000000,21.500000\r\n"
         "dgpstxid,rtcmv3,\"AB12\"\r\nlog,com2,rtcm1006,ontime,10\r\nlog,com2,rtcm1003,ontime,5\r\n"
         "log,com2,rtcm1003,ontime,5\r\nlog,com2,rtcm1012,ontime,1\r\nsaveconfig\r\n"},
        {2, devices::kBaseRtcm, false,
         "interfacemode,com2,none,rtcm,off\r\nfix,position,30.5000000000,114.2500000000,21.500000\r\n"
         "dgpstxid,rtcm,\"AB12\"\r\nlog,com2,rtcm3,ontime,10\r\nlog,com2,rtcm22,ontime,10\r\n"
         "log,com2,rtcm1819,ontime,5\r\nsaveconfig\r\n"},
        {3, devices::kBaseRtca, false, ""},
        {6, devices::kBaseRtca, false, ""}, // no such model: no script, no commands
    };
    // Port, host and dialog are built anew for each case and destroyed at its end, which frees
    // port 75 for the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " format " << c.format);
        testsupport::PtyPair pty(75);
        ASSERT_TRUE(pty.ok());
        TestHost host(75, c.model, &pty);
        ScriptedUser user;
        CSetBase dialog(host, user.services());
        fill(dialog, "30.3000", "114.1500", "20", "1.5", c.format, "AB12", "5", c.repeat);
        QTest::mouseClick(child<QPushButton>(dialog, "set"), Qt::LeftButton);
        // scriptOf needs an existing model, so index 6 is kept away from it and expects an empty
        // stream.
        const std::string script = c.model < 6 ? scriptOf(c.model) : "";
        EXPECT_EQ(host.wire + pty.drain(100), script + c.expected);
        // Success is reported for every case, including those where no format commands were sent.
        EXPECT_EQ(user.lastText(), "基准站设置成功");
    }
}

TEST(BaseDialog, BinaryDialectFrame)
{
    testsupport::PtyPair pty(76);
    ASSERT_TRUE(pty.ok());
    TestHost host(76, 0, &pty);
    ScriptedUser user;
    CSetBase dialog(host, user.services());
    fill(dialog, "30.3000", "114.1500", "20", "1.5", devices::kBaseRtcm, "AB12", "5", false);
    QTest::mouseClick(child<QPushButton>(dialog, "set"), Qt::LeftButton);
    const std::string got = host.wire + pty.drain(100);
    // The model's script takes 23 bytes and the frame 32: 5 of header, 26 of payload (1A in the
    // size byte) and 1 of checksum. The payload is three 8-byte numbers and two single bytes.
    // Stopping here on a wrong size keeps the indexing below in range.
    ASSERT_EQ(got.size(), 23u + 32u);
    const std::string f = got.substr(23);
    EXPECT_EQ(f.substr(0, 5), std::string("\x24\x3A\xC5\x1A\x00", 5));
    // Shifts in eight bytes, highest first, and reads the bits as a double, so the result does not
    // depend on the machine's byte order. The cast to unsigned char stops bytes above 7F from
    // spreading their sign.
    auto bigEndian = [&](std::size_t at) {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = (bits << 8) | static_cast<unsigned char>(f[at + i]);
        return std::bit_cast<double>(bits);
    };
    // This dialect carries angles in radians, unlike the degrees of the text commands; the height
    // stays in metres with the antenna included.
    EXPECT_NEAR(bigEndian(5), 30.5 * M_PI / 180, 1e-12);
    EXPECT_NEAR(bigEndian(13), 114.25 * M_PI / 180, 1e-12);
    EXPECT_DOUBLE_EQ(bigEndian(21), 21.5);
    EXPECT_EQ(f[29], '\x02');
    EXPECT_EQ(f[30], '\x01');
    // The checksum covers the header as well as the payload, bytes 0 to 30.
    unsigned char x = 0;
    for (int i = 0; i < 31; ++i)
        x ^= static_cast<unsigned char>(f[i]);
    EXPECT_EQ(static_cast<unsigned char>(f[31]), x);
}

TEST(BaseDialog, FailuresAreReportedNotSuccess)
{
    platform::SerialPortMap::instance().setPath(78, "/nonexistent/tty-base");
    // No pseudo-terminal is passed, because the port never opens and there is nothing to read.
    TestHost host(78, 2);
    ScriptedUser user;
    CSetBase dialog(host, user.services());
    fill(dialog, "30.3000", "114.1500", "20", "1.5", devices::kBaseRtca, "AB12", "5", false);
    QTest::mouseClick(child<QPushButton>(dialog, "set"), Qt::LeftButton);
    // The confirmation still comes first; the failure is noticed only after the user has agreed.
    ASSERT_EQ(user.boxes.size(), 2u);
    EXPECT_TRUE(user.lastText().startsWith("基准站设置失败")) << user.lastText().toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    platform::SerialPortMap::instance().clear(78);

    // "No" leaves everything as it was.
    ScriptedUser declining;
    declining.answer = QMessageBox::No;
    CSetBase other(host, declining.services());
    QTest::mouseClick(child<QPushButton>(other, "set"), Qt::LeftButton);
    // One box means the dialog stopped at the question; going on would have added a second one
    // with the result.
    EXPECT_EQ(declining.boxes.size(), 1u);
}

// Plane coordinates go to the receiver as WGS-84 degrees through the working parameters, and the
// receiver's own fix fills them in plane mode.
TEST(BaseDialog, PlaneModeSendsTheBaseInDegrees)
{
    testsupport::PtyPair pty(72);
    ASSERT_TRUE(pty.ok());
    TestHost host(72, 2, &pty);
    double x = 0, y = 0, h = 0;
    // The plane input is computed from a known position, so the dialog has to undo this conversion
    // to get back to 30.5 and 114.25.
    ASSERT_TRUE(CConvert().Wgs84ToLocalPlane(30.5, 114.25, 20.0, host.WorkingConvertPar(), &x, &y, &h));
    ScriptedUser user;
    CSetBase dialog(host, user.services());
    // The kind is set directly and then shown, in that order, so no button click converts the
    // fields on the way.
    dialog.m_nCoordType = CSetBase::kPlane;
    dialog.showMembers();
    OutGpsData fix;
    // In plane mode the fix's dX, dY and dH fill the fields, rounded to three decimals:
    // 3375123.4564 shows as 3375123.456.
    fix.dX = 3375123.4564, fix.dY = 524321.25, fix.dH = 7.0;
    dialog.OnNewFix(fix);
    EXPECT_EQ(child<QLineEdit>(dialog, "coord1")->text(), "3375123.456");
    EXPECT_EQ(child<QLineEdit>(dialog, "coord2")->text(), "524321.250");
    EXPECT_EQ(child<QLineEdit>(dialog, "coord3")->text(), "7.000");

    char plane[3][32];
    // The size is taken from plane[0], since text is only a pointer here. Six decimals keep the
    // rounding at about a micrometre, far below the 1e-8 degrees (about a millimetre) allowed
    // later.
    for (const auto& [text, value] : {std::pair{plane[0], x}, {plane[1], y}, {plane[2], h}})
        std::snprintf(text, sizeof plane[0], "%.6f", value);
    fill(dialog, plane[0], plane[1], plane[2], "1.5", devices::kBaseRtca, "AB12", "5", false);
    QTest::mouseClick(child<QPushButton>(dialog, "set"), Qt::LeftButton);
    const std::string wire = host.wire + pty.drain(100);
    // Searches for the command, because the model's script precedes it in the stream.
    const std::size_t at = wire.find("fix,position,");
    ASSERT_NE(at, std::string::npos) << wire;
    double latitude = 0, longitude = 0, height = 0;
    ASSERT_EQ(std::sscanf(wire.c_str() + at, "fix,position,%lf,%lf,%lf", &latitude, &longitude, &height), 3);
    EXPECT_NEAR(latitude, 30.5, 1e-8);
    EXPECT_NEAR(longitude, 114.25, 1e-8);
    // 20 from the conversion plus 1.5 of antenna height.
    EXPECT_NEAR(height, 21.5, 1e-5);
}

TEST(BaseDialog, ReadingPositionsAndSwitchingCoordinateKinds)
{
    testsupport::PtyPair pty(77);
    ASSERT_TRUE(pty.ok());
    TestHost host(77, 5);
    ScriptedUser user;
    CSetBase dialog(host, user.services());
    auto* read = child<QPushButton>(dialog, "readPosition");
    QTest::mouseClick(read, Qt::LeftButton);
    EXPECT_FALSE(host.fixDialog.empty());
    EXPECT_EQ(host.fixMode, 1);
    EXPECT_EQ(read->text(), "停止");
    // While positions are being read, saving, leaving and changing the coordinate kind are all
    // locked; the same button that started the reading ends it.
    EXPECT_FALSE(child<QPushButton>(dialog, "set")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "cancel")->isEnabled());
    EXPECT_FALSE(child<QRadioButton>(dialog, "plane")->isEnabled());

    OutGpsData fix;
    fix.dLatitude = 30.5;
    fix.dLongitude = 114.25;
    fix.dEllHeight = 12.3456;
    // The fix travels through the feed to the listener the dialog registered, so this also tests
    // the subscription. 30.5 degrees shows as 30.30000000, that is 30 degrees, 30 minutes and
    // seconds with four decimals.
    host.fixDialog.publish(fix, false);
    EXPECT_EQ(child<QLineEdit>(dialog, "coord1")->text(), "30.30000000");
    EXPECT_EQ(child<QLineEdit>(dialog, "coord2")->text(), "114.15000000");
    EXPECT_EQ(child<QLineEdit>(dialog, "coord3")->text(), "12.346");

    QTest::mouseClick(read, Qt::LeftButton);
    EXPECT_EQ(read->text(), "读取当前坐标");
    EXPECT_EQ(host.fixMode, 0);
    EXPECT_TRUE(child<QRadioButton>(dialog, "plane")->isEnabled());

    // Geodetic to plane and back through the working parameters: the same position.
    QTest::mouseClick(child<QRadioButton>(dialog, "plane"), Qt::LeftButton);
    const QString x = child<QLineEdit>(dialog, "coord1")->text();
    EXPECT_EQ(x.section('.', 1).size(), 3); // plane coordinates with three decimals
    // These are rough bounds that only show a projection took place; the return to the original
    // values below is the exact check.
    EXPECT_NEAR(x.toDouble(), 3375000, 20000);
    EXPECT_NEAR(child<QLineEdit>(dialog, "coord2")->text().toDouble(), 524000, 2000);
    saveScreenshot(dialog, "set_base_plane.png");
    QTest::mouseClick(child<QRadioButton>(dialog, "geodetic"), Qt::LeftButton);
    // Rounding plane values to a millimetre moves the angle by less than half of its last shown
    // digit, 0.0001 seconds or about 3 mm, so the text can be compared exactly.
    EXPECT_EQ(child<QLineEdit>(dialog, "coord1")->text(), "30.30000000");
    EXPECT_EQ(child<QLineEdit>(dialog, "coord2")->text(), "114.15000000");
    EXPECT_EQ(child<QLineEdit>(dialog, "coord3")->text(), "12.346");
}

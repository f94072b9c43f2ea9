// The receiver and network commands of the frame as the survey serves them: the differential-format
// command's bytes on the receivers' wires and its saved settings, the beacon commands' guard and
// enabling, the network rover commands' messages, the manual record key and the measured-points
// window's notice of every survey point.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QTest>

#include "acquisition/string_table.h"
#include "acquisition/ui/satellite_view_dlg.h"
#include "acquisition/ui/settings_commands.h"
#include "devices/ui/set_base.h"
#include "acquisition_support.h"
#include "devices/ui/rover_radio_format.h"
#include "pty_pair.h"
#include "shell/command_ids.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace acqtest;

namespace {

using namespace shell::cmd;

// A frame with the survey attached through its module, and a project to save into.
struct ModuleFrame {
    // Built first and destroyed last. The order of the four members matters: the module attaches
    // to a finished frame, and the survey reference is taken from the attached module.
    FixedClock clock;
    ProjectFrame pf;
    acquisition::ui::CSurveyModule& module = acquisition::ui::AttachSurveyModule(*pf.frame);
    acquisition::CSurveyAcquisition& survey = module.Acquisition();

    // Replaces the pauses between script commands with nothing, so commands sent to the receivers
    // do not slow the tests.
    ModuleFrame() { survey.SetScriptSleep([](int) {}); }
    CMainFrame& frame() { return *pf.frame; }
    project::ProjectSettings& settings() { return pf.frame->m_ProjectSettings; }
    // Reads the settings back from the project file, so a check on the result covers what was
    // stored and not just what is in memory.
    project::ProjectSettings saved()
    {
        project::ProjectSettings s;
        frame().m_SurveyFileSave.ReadProjectSettings(pf.project, "survey.tak", &s, false);
        return s;
    }
};

// A loopback server on a free port.
struct Server {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    // Binds to port 0 so that the system picks a free port, then reads the number back. Clients
    // can connect without an accept, since up to the backlog they are queued.
    Server()
    {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::listen(fd, 1);
        port = ntohs(addr.sin_port);
    }
    // Closing the socket frees the port at once, so a temporary Server yields a port number where
    // nothing listens.
    ~Server() { ::close(fd); }
};

} // namespace

TEST(FrameCommands, DiffFormatGoesToEachReceiverInItsDialectAndIsSaved)
{
    struct Case {
        const char* what;
        int gps1Model, gps2Model, gps2Use, gps1Choice, gps2Choice;
        std::string gps1Wire, gps2Wire;
    };
    // The model selects the command dialect: model 3 gets the #sic form, models 1 and 2 the
    // interfacemode form. In the last row the index -1 sends nothing to GPS1 but is still expected
    // in the saved settings.
    const Case cases[] = {
        {"GPS1 alone, RTCM3", 2, 3, 0, 3, 0, "interfacemode,com2,rtcmv3,novatel\r\n", ""},
        {"both, the #sic dialect on GPS2", 1, 3, 1, 1, 0, "interfacemode,com2,rtcm,novatel\r\n",
         "#sic,,set,gnss.rover.diff_type,cmr\r\n"},
        {"no choice in the list: nothing on the wire", 1, 1, 1, -1, 2, "", "interfacemode,com2,cmr,novatel\r\n"},
    };
    for (const Case& c : cases) {
        ModuleFrame m;
        // The numbers are the port numbers under which the frame opens these pseudo terminals
        // below.
        testsupport::PtyPair gps1(51), gps2(52);
        ASSERT_TRUE(gps1.ok() && gps2.ok());
        auto& s = m.settings();
        s.nGPS1Type = c.gps1Model, s.nGPS2Type = c.gps2Model, s.nGPS2Use = c.gps2Use;
        // Both start at 0, so an unused GPS2 must still read 0 after saving.
        s.nGPS1DifFormat = s.nGPS2DifFormat = 0;
        m.frame().m_portGps1.SetPortSettings(51, 9600, 0, 8, 0, true, false);
        m.frame().m_portGps2.SetPortSettings(52, 9600, 0, 8, 0, true, false);
        ASSERT_TRUE(m.frame().m_portGps1.OpenPort() && m.frame().m_portGps2.OpenPort());
        // Makes the choice in the dialog's lists and accepts it. An index of -1 clears the
        // selection of a combo box.
        m.module.SetDialogRunner([&](QDialog& d) {
            auto& dialog = dynamic_cast<CRoverRadioFormat&>(d);
            EXPECT_EQ(dialog.gps2List()->isEnabled(), c.gps2Use != 0) << c.what;
            dialog.gps1List()->setCurrentIndex(c.gps1Choice);
            dialog.gps2List()->setCurrentIndex(c.gps2Choice);
            dialog.accept();
            return int(QDialog::Accepted);
        });
        m.frame().CommandAction(acquisition::ID_DIFF_FORMAT)->trigger();
        // Both ports are closed before the wires are read, so no more bytes can follow the text
        // being compared.
        m.frame().m_portGps1.ClosePort();
        m.frame().m_portGps2.ClosePort();
        EXPECT_EQ(gps1.drain(), c.gps1Wire) << c.what;
        EXPECT_EQ(gps2.drain(), c.gps2Wire) << c.what;
        const project::ProjectSettings saved = m.saved();
        EXPECT_EQ(saved.nGPS1DifFormat, c.gps1Choice) << c.what;
        EXPECT_EQ(saved.nGPS2DifFormat, c.gps2Use ? c.gps2Choice : 0) << c.what << ": GPS2 unused keeps its format";
    }
}

TEST(FrameCommands, CancelledDiffFormatChangesNothing)
{
    ModuleFrame m;
    // A value other than the default, so a cancelled dialog that wrote back its list index or a
    // zero would be noticed.
    m.settings().nGPS1DifFormat = 2;
    m.module.SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    m.frame().CommandAction(acquisition::ID_DIFF_FORMAT)->trigger();
    EXPECT_EQ(m.settings().nGPS1DifFormat, 2);
    // The settings file was not there before, so its absence shows that cancelling does not even
    // save.
    EXPECT_FALSE(std::filesystem::exists(m.pf.project / "survey.tak"));
}

TEST(FrameCommands, BeaconCommandsFollowTheReceiverModelAndTheGps1Port)
{
    ModuleFrame m;
    QAction* autoMode = m.frame().CommandAction(acquisition::ID_BEACON_AUTO);
    QAction* select = m.frame().CommandAction(acquisition::ID_BEACON_STATION_SELECT);
    ASSERT_TRUE(autoMode && select);
    for (int model : {0, 3, 4, 5}) {
        m.settings().nGPS1Type = model;
        // The enabled state is worked out again on this notice; changing the model number alone
        // does not touch the actions.
        m.module.SurveyStateChanged();
        EXPECT_EQ(autoMode->isEnabled(), model == 4) << model;
        EXPECT_EQ(select->isEnabled(), model == 4) << model;
    }
    m.settings().nGPS1Type = 4;
    m.module.SurveyStateChanged();
    m.frame().m_bSurveying = 1;
    autoMode->trigger();
    EXPECT_TRUE(autoMode->isChecked()) << "the check mark follows the automatic mode";
    autoMode->trigger();
    EXPECT_FALSE(autoMode->isChecked());
    m.frame().m_bSurveying = 0;

    // The guard in front of the beacon dialog, which opens the GPS1 port itself.
    RecordingHost host;
    // A second survey object on the same frame, with a host that records message boxes, so the
    // refusal can be read instead of being shown.
    acquisition::CSurveyAcquisition survey(acquisition::ui::FrameRefs(m.frame()), host);
    EXPECT_TRUE(survey.MayShowBeaconStations());
    EXPECT_TRUE(host.boxes.empty());
    testsupport::PtyPair gps1(53);
    m.frame().m_portGps1.SetPortSettings(53, 9600, 0, 8, 0, true, false);
    // From here on the port is in use, and the same question that was just answered with yes must
    // give no and one message.
    ASSERT_TRUE(m.frame().m_portGps1.OpenPort());
    EXPECT_FALSE(survey.MayShowBeaconStations());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], "GPS1已连接,请断开GPS1后再进行信标机设置!");
    m.frame().m_portGps1.ClosePort();
}

TEST(FrameCommands, NetworkRoverCommandsSayWhereTheLinkStands)
{
    Server server;
    ModuleFrame m;
    RecordingHost host;
    acquisition::CSurveyAcquisition survey(acquisition::ui::FrameRefs(m.frame()), host);
    m.settings().strIP = "127.0.0.1";
    m.settings().lport = server.port;
    m.settings().strRoverID = "R07";
    struct Step {
        void (acquisition::CSurveyAcquisition::*command)();
        std::string_view said;
    };
    // The order of the steps is part of the test, because each answer depends on the link state
    // left by the step before: disconnecting without a link, connecting, connecting again,
    // disconnecting, and disconnecting once more.
    const Step steps[] = {
        {&acquisition::CSurveyAcquisition::OnNetDisconnect, "客户端已经断开！"},
        {&acquisition::CSurveyAcquisition::OnNetConnect, "客户端连接成功！"},
        {&acquisition::CSurveyAcquisition::OnNetConnect, "客户端已经连接！"},
        {&acquisition::CSurveyAcquisition::OnNetDisconnect, "客户端断开成功！"},
        {&acquisition::CSurveyAcquisition::OnNetDisconnect, "客户端已经断开！"},
    };
    for (const Step& step : steps) {
        // Cleared before each command, so the size check proves one message per command.
        host.prompts.clear();
        (survey.*step.command)();
        ASSERT_EQ(host.prompts.size(), 1u) << step.said;
        EXPECT_EQ(host.prompts[0], step.said);
    }
    // The client has already disconnected, but its connection and the login line it sent are still
    // waiting in the server's queue.
    const int peer = ::accept(server.fd, nullptr, nullptr);
    char login[64] = {};
    const ssize_t n = ::recv(peer, login, sizeof login - 1, 0);
    ::close(peer);
    // recv gives -1 on failure, which as a size would be huge; the test falls back to an empty
    // string and then fails on the comparison.
    EXPECT_EQ(std::string(login, n > 0 ? std::size_t(n) : 0), "BRAXE,ROVE,R07,PC,\r\n");

    // A server that is not there: no success is claimed.
    host.prompts.clear();
    m.settings().lport = Server().port; // closed again at once
    survey.OnNetConnect();
    EXPECT_TRUE(host.prompts.empty());
    EXPECT_FALSE(survey.m_SocketClient.IsConnected());
}

TEST(FrameCommands, SpaceKeyAsksForARecordOnlyWithAChart)
{
    ModuleFrame m;
    m.frame().show();
    m.frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m.frame()));
    // The frame starts with its chart; without one the key does nothing.
    const platform::HWND chart = m.frame().m_pChartView;
    ASSERT_TRUE(chart);
    // The handle was kept above, so the same chart can be put back for the second key press.
    m.frame().SetChartView({});
    QTest::keyClick(&m.frame(), Qt::Key_Space);
    EXPECT_EQ(m.frame().m_bManualRecord, 0) << "no chart view";
    m.frame().SetChartView(chart);
    QTest::keyClick(&m.frame(), Qt::Key_Space);
    EXPECT_EQ(m.frame().m_bManualRecord, 1);
}

namespace {

// The measured-points window: the names of the points it was told about.
class PointScan : public QWidget, public platform::MessageReceiver {
public:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM w, platform::LPARAM) override
    {
        // The message carries a pointer to the sender's record, so the name is copied here and the
        // pointer is not kept.
        if (msg == platform::msg::WM_POINT_RECORDED)
            names.push_back(reinterpret_cast<const project::OrgFileStruct*>(w)->strPtName);
        return 1;
    }
    std::vector<std::string> names;
};

} // namespace

TEST(FrameCommands, MeasuredPointsWindowHearsOfEverySurveyPointOnly)
{
    ModuleFrame m;
    m.frame().m_ConvertPar.dTCenter = 114.0;
    PointScan scan;
    // The frame only borrows this local window. The pointer is cleared after the loop, before the
    // window is destroyed ahead of the frame.
    m.frame().m_pPointScanDlg = &scan;
    m.settings().SaveConfig.GPS1Time = 1000;
    // Starts recording by hand, with the new-file flag, the surveying flag and a file name,
    // instead of going through the start command.
    m.survey.m_bNewRecordFile = 1;
    m.frame().m_bSurveying = 1;
    m.survey.m_strRecordFile = m.pf.project / "Data" / "scan.org";
    std::vector<std::string> points;
    for (int i = 0; i < 10; ++i) { // 2 Hz: every second fix is a point
        // Only the address of the text is handed over, so the string has to outlive the call
        // below.
        const std::string line = gga(12, 0, i * 0.5, i * 0.0001);
        m.survey.OnGps1Data(reinterpret_cast<platform::WPARAM>(line.c_str()), 1);
        // The expected names are taken from the survey's own records. Times 0 to 4.5 s in half
        // seconds give points at 0, 1, 2, 3 and 4 s, which makes five.
        if (m.survey.m_Gps1Record.strMark == "1")
            points.push_back(m.survey.m_Gps1Record.strPtName);
    }
    m.frame().m_pPointScanDlg = nullptr;
    EXPECT_EQ(points.size(), 5u);
    // Compares order as well as content, so a notice for a fix between two points, or a repeated
    // one, would fail.
    EXPECT_EQ(scan.names, points);
}

namespace {

TEST(FrameCommands, SettingsCommandsAreWiredWithTheirRules)
{
    ModuleFrame m;
    acquisition::ui::AttachSettingsCommands(m.frame(), m.survey.m_DeviceTables);
    // Smoothing has no built-in menu entry: it follows the time zone in the settings menu.
    QAction* zone = m.frame().CommandAction(ID_TIME_ZONE);
    QAction* smooth = m.frame().CommandAction(ID_SMOOTH_SETUP);
    ASSERT_NE(smooth, nullptr);
    QMenu* menu = nullptr;
    // An action can belong to toolbars and other widgets too. The cast yields null for those, and
    // the loop stops at the first menu.
    for (QObject* owner : zone->associatedObjects())
        if ((menu = qobject_cast<QMenu*>(owner)))
            break;
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_LT(actions.indexOf(zone) + 1, actions.size());
    EXPECT_EQ(actions[actions.indexOf(zone) + 1], smooth);
    EXPECT_EQ(smooth->text(), QStringLiteral("平滑设置"));

    // Port assignment and the satellite view are offered only while idle, the base information
    // only while connected, and the other six in both states.
    struct Case {
        int id;
        bool idle, connected; // enabled while idle, while connected
    } cases[] = {
        {ID_INPUT_COMPASS, true, true}, {ID_COMPASS_CORRECTION, true, true}, {ID_TIME_ZONE, true, true},
        {ID_SMOOTH_SETUP, true, true},  {ID_WORK_RANGE, true, true},         {ID_SYSTEM_SETUP, true, true},
        {ID_PORT_ASSIGN, true, false},  {ID_SATELLITE_VIEW, true, false},    {ID_BASE_INFO, false, true},
    };
    m.settings().nGPS1Type = 0;
    for (bool connected : {false, true}) {
        m.frame().m_bConnected = connected ? 1 : 0;
        // The flag alone changes nothing on screen; the actions take their new state from this
        // call.
        m.frame().UpdateCommandStates();
        for (const Case& c : cases)
            EXPECT_EQ(m.frame().CommandAction(c.id)->isEnabled(), connected ? c.connected : c.idle)
                << c.id << (connected ? " connected" : " idle");
    }
    m.frame().m_bConnected = 0;
}

TEST(FrameCommands, SatelliteViewOpensTheBaseSetupAtThePositionShown)
{
    ModuleFrame m;
    auto& s = m.settings();
    s.szBaseID = "0042";
    s.BaseAntH = 1.25;
    s.BaseInter = 5;
    s.BaseFormat = 2;
    OutGpsData fix;
    fix.dLatitude = 30.5;
    fix.dLongitude = 114.25;
    fix.dEllHeight = 21.5;
    std::vector<QString> seen;
    // Serves two dialogs in turn. The satellite view gets a position and is accepted, which makes
    // the command open the base setup, and that one comes back through this same function.
    m.module.SetDialogRunner([&](QDialog& dialog) {
        if (auto* view = dynamic_cast<acquisition::ui::CSateliteInformation*>(&dialog)) {
            view->OnNewFix(fix);
            dialog.accept();
            return dialog.result();
        }
        auto& base = dynamic_cast<CSetBase&>(dialog);
        // The values are copied out as text, since the dialog need not exist after the command has
        // returned.
        seen = {base.m_strCoord1, base.m_strCoord2, base.m_strCoord3, base.m_strBaseID,
                QString::number(base.m_dAntennaHeight), QString::number(base.m_nInterval),
                QString::number(base.m_nDiffFormat), QString::number(base.m_nCoordType)};
        // Rejecting the base setup must leave the project's base untouched, which the zero
        // latitude at the end confirms.
        return int(QDialog::Rejected);
    });
    m.frame().CommandAction(acquisition::ID_SATELLITE_VIEW)->trigger();
    // The coordinates are shown packed as degrees, minutes and seconds: 30.5° is 30°30', written
    // 30.30, and 114.25° is 114°15', written 114.15.
    EXPECT_EQ(seen, (std::vector<QString>{"30.3000000000", "114.1500000000", "21.500", "0042", "1.25", "5", "2",
                                          QString::number(CSetBase::kGeodetic)}));
    EXPECT_EQ(s.dBaseLat, 0.0); // the base dialog was cancelled
}

} // namespace

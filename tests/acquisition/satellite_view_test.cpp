// The satellite view: its list and texts from a fix, the sky plot's geometry, and the dialog fed
// live by the GPS1 pipeline in fix-dialog mode from a real receiver log, against gpsd's sky reports
// of the same stream.
#include <gtest/gtest.h>

#include "acquisition/satellite_view.h"
#include "acquisition/ui/satellite_view_dlg.h"
#include "acquisition_support.h"
#include "screenshot.h"
#include "test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTableWidget>

#include <map>
#include <tuple>

namespace {

using namespace acquisition;
using acquisition::ui::CSateliteInformation;

OutGpsData fixWith(int satellites)
{
    OutGpsData f;
    for (int i = 0; i < satellites; ++i)
        f.arrSatellites[i] = {i + 1, 10 + i, 100 + i, 30 + i, static_cast<unsigned char>(i % 2), 0};
    return f;
}

TEST(SatelliteView, RowsFollowTheTableAndClearWhatIsNoLongerTracked)
{
    OutGpsData f = fixWith(10);
    f.arrSatellites[3].nNumber = 0; // a gap in the table closes up in the list
    auto rows = SatelliteRows(f);
    EXPECT_EQ(rows[0], (SatelliteRow{"01", "10", "100", "30", "否"}));
    EXPECT_EQ(rows[1], (SatelliteRow{"02", "11", "101", "31", "是"}));
    EXPECT_EQ(rows[3][0], "05");
    EXPECT_EQ(rows[8][0], "10");
    EXPECT_EQ(rows[9], SatelliteRow{});
    rows = SatelliteRows(fixWith(8));
    EXPECT_EQ(rows[7][0], "08");
    EXPECT_EQ(rows[8], SatelliteRow{});
    EXPECT_EQ(rows[9], SatelliteRow{});
}

TEST(SatelliteView, FixTextsAndBaseStart)
{
    OutGpsData f;
    f.dLatitude = 30.5;
    f.dLongitude = -114.25;
    f.dEllHeight = 12.3456;
    f.dX = 3378000.1234;
    f.dY = 500000.5;
    f.dH = -1.0;
    f.strSolution = "固定解";
    f.tmTime = {3, 9, 5.256, 0};
    const SatelliteFixTexts t = SatelliteFixTextsOf(f);
    EXPECT_EQ(t.latitude, CConvert::RadianToDmsString(30.5 * M_PI / 180));
    EXPECT_EQ(t.height, "12.346");
    EXPECT_EQ(t.x, "3378000.123");
    EXPECT_EQ(t.h, "-1.000");
    EXPECT_EQ(t.status, "固定解");
    EXPECT_EQ(t.time, "03:09:05.26");
    const BaseStartTexts start = BaseStartTextsOf(t);
    EXPECT_EQ(start.latitude, "30.3000000000");
    EXPECT_EQ(start.longitude, "-114.1500000000");
    EXPECT_EQ(start.height, "12.346");
}

TEST(SatelliteView, SkyGeometry)
{
    struct Case {
        int elevation, azimuth, dx, dy;
    } cases[] = {{90, 0, 0, 0}, {0, 0, 0, -111}, {0, 90, 111, 0}, {0, 180, 0, 111}, {60, 270, -55, 0}};
    for (const Case& c : cases) {
        int dx = 99, dy = 99;
        EXPECT_TRUE(SkyOffset(c.elevation, c.azimuth, kSatelliteViewRadius, dx, dy)) << c.elevation << " " << c.azimuth;
        EXPECT_EQ(dx, c.dx) << c.elevation << " " << c.azimuth;
        EXPECT_EQ(dy, c.dy) << c.elevation << " " << c.azimuth;
    }
    int dx = 0, dy = 0;
    for (const auto& [elevation, azimuth] : {std::pair{120, 45}, {-5, 45}, {30, -1}, {30, 361}})
        EXPECT_FALSE(SkyOffset(elevation, azimuth, kSatelliteViewRadius, dx, dy)) << elevation << " " << azimuth;
    EXPECT_EQ(SkyRingInset(0, 111), 0);
    EXPECT_EQ(SkyRingInset(90, 111), 111);
    EXPECT_EQ(SkyRingInset(45, 111), 33);
    using Rings = std::vector<std::pair<double, bool>>;
    auto rings = [](double mask) {
        Rings out;
        for (const SkyRing& r : SkyRings(mask))
            out.emplace_back(r.elevation, r.mask);
        return out;
    };
    EXPECT_EQ(rings(10), (Rings{{10, true}, {45, false}})); // outside the 45° ring, drawn first
    EXPECT_EQ(rings(60), (Rings{{45, false}, {60, true}}));
    EXPECT_EQ(rings(0), (Rings{{45, false}}));
    EXPECT_EQ(rings(95), (Rings{{45, false}}));
    EXPECT_FALSE(SkyPlotsNumber(0));
    EXPECT_TRUE(SkyPlotsNumber(299));
    EXPECT_FALSE(SkyPlotsNumber(300));
    EXPECT_TRUE(SkySecondIcons(40));
    EXPECT_FALSE(SkySecondIcons(37));
}

// The frame's side of the fix-dialog mode, over the survey engine of the test.
class ViewHost : public IReceiverSetupHost {
public:
    explicit ViewHost(CMainFrame& frame) : m_frame(frame) {}
    int Gps1ModelIndex() const override { return 0; }
    const CDeviceTables& DeviceTables() const override { return m_tables; }
    const ConvertPar& WorkingConvertPar() const override { return m_frame.m_ConvertPar; }
    devices::FixSubscription SetFixDialog(devices::FixListener listener) override
    {
        return m_frame.SetFixDialog(std::move(listener));
    }
    bool OpenGps1Port(int mode) override
    {
        if (!portOpens)
            return false;
        m_frame.m_nFixDialogMode = mode;
        return true;
    }
    void SetFixDialogMode(int mode) override { m_frame.m_nFixDialogMode = mode; }
    bool SendToGps1Port(std::string_view) override { return false; }
    CCommunication* Gps1Port() override { return nullptr; }
    bool portOpens = true;

private:
    CMainFrame& m_frame;
    CDeviceTables m_tables;
};

using SkyEntry = std::tuple<int, int, int>; // number, elevation, azimuth

// gpsd's GPS satellites of the primary signal in a sky report.
std::map<int, SkyEntry> reportedGps(const QJsonObject& sky)
{
    std::map<int, SkyEntry> out;
    for (const QJsonValue& v : sky.value("satellites").toArray()) {
        const QJsonObject s = v.toObject();
        if (s.value("gnssid").toInt(-1) != 0 || s.contains("sigid"))
            continue;
        const int n = s.value("PRN").toInt();
        out[n] = {n, qRound(s.value("el").toDouble()), qRound(s.value("az").toDouble())};
    }
    return out;
}

std::map<int, SkyEntry> listedGps(const QTableWidget& list)
{
    std::map<int, SkyEntry> out;
    for (int row = 0; row < list.rowCount(); ++row) {
        const int n = list.item(row, 0)->text().toInt();
        if (n >= 1 && n <= 32)
            out[n] = {n, list.item(row, 1)->text().toInt(), list.item(row, 2)->text().toInt()};
    }
    return out;
}

// "$GPGSV,3,3,...": the last message of a GPS group.
bool completesGpsGroup(std::string_view line)
{
    if (line.substr(0, 7) != "$GPGSV,")
        return false;
    const std::size_t second = line.find(',', 7);
    const std::size_t third = second == std::string_view::npos ? second : line.find(',', second + 1);
    return third != std::string_view::npos && line.substr(7, second - 7) == line.substr(second + 1, third - second - 1);
}

TEST(SatelliteView, FedLiveFromReceiverLogMatchesSkyReports)
{
    acqtest::Engine e;
    ViewHost host(*e.pf.frame);
    CSateliteInformation view(host, 10.0);
    view.OnStart();
    ASSERT_TRUE(view.IsRunning());
    EXPECT_FALSE(view.startButton()->isEnabled());
    view.reject(); // "退出" while running does nothing
    EXPECT_EQ(view.result(), 0);
    EXPECT_TRUE(view.IsRunning());

    std::string bytes;
    ASSERT_TRUE(platform::readFileBytes(testsupport::sharedDir() / "data" / "nmea" / "ublox-zed-f9p-nmea.log.chk", bytes));
    std::map<int, SkyEntry> expected;
    bool lastGpsGroupComplete = false;
    int compared = 0;
    for (std::string_view line : platform::splitLines(bytes)) {
        if (!line.empty() && line.front() == '{') {
            const QJsonObject report = QJsonDocument::fromJson(QByteArray(line.data(), qsizetype(line.size()))).object();
            // The decoder's table holds the last GSV group it read: only a report right after a
            // whole GPS group is about the same satellites.
            if (report.value("class").toString() == QStringLiteral("SKY") && lastGpsGroupComplete)
                expected = reportedGps(report);
            continue;
        }
        // The decoder keeps one satellite table that each constellation's GSV group rewrites in
        // turn; the view is fed the GPS groups only, so a fix carries the satellites gpsd reported.
        if (line.substr(3, 4) == "GSV," && line.substr(0, 7) != "$GPGSV,")
            continue;
        lastGpsGroupComplete = completesGpsGroup(line);
        const std::size_t fixesBefore = e.listener.fixes.size();
        e.feed(std::string(line));
        // A fix after a sky report: the view lists what gpsd reported, and nothing the broadcast
        // listeners got, as the view holds the port alone.
        EXPECT_EQ(e.listener.fixes.size(), fixesBefore);
        if (!expected.empty() && e.pf.frame->m_nFixDialogMode == 1 && line.find("GGA") != std::string_view::npos) {
            EXPECT_EQ(listedGps(*view.satelliteList()), expected) << line;
            ++compared;
            expected.clear();
        }
    }
    EXPECT_GE(compared, 2);
    testsupport::saveScreenshot(view, QStringLiteral("satellite_view"));
    view.OnStop();
    EXPECT_EQ(e.pf.frame->m_nFixDialogMode, 0);
    view.reject();
    EXPECT_EQ(view.result(), int(QDialog::Rejected));
}

TEST(SatelliteView, PortThatDoesNotOpenLeavesTheViewIdle)
{
    acqtest::Engine e;
    ViewHost host(*e.pf.frame);
    host.portOpens = false;
    CSateliteInformation view(host, 10.0);
    view.OnStart();
    EXPECT_FALSE(view.IsRunning());
    EXPECT_TRUE(view.startButton()->isEnabled());
    EXPECT_FALSE(view.stopButton()->isEnabled());
}

} // namespace

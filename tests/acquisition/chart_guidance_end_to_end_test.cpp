// The live chart steering a survey: a real receiver log played into a pseudo-terminal, two lines in
// the chart's layer beside the track; the chart records the fixes, locks the nearer line by itself,
// and the guidance panels get the vessel's offsets from it, checked against GEOS (shapely).
#include <gtest/gtest.h>

#include <QAction>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <thread>

#include "acquisition_support.h"
#include "chart/ui/graph_view.h"
#include "pty_pair.h"

using namespace acqtest;

namespace {

constexpr int kPort = 47;

class NavPanel : public platform::MessageReceiver {
public:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM w, platform::LPARAM) override
    {
        if (msg == platform::msg::WM_NAV_INFO)
            nav.push_back(*reinterpret_cast<const shell::LineLockInfo*>(w));
        return 1;
    }
    std::vector<shell::LineLockInfo> nav;
};

// The receiver log's epochs, each starting with its RMC.
std::vector<std::string> logEpochs()
{
    std::vector<std::string> epochs;
    for (const std::string& line : receiverLogLines()) {
        if (line.rfind("$GNRMC", 0) == 0)
            epochs.emplace_back();
        if (!epochs.empty())
            epochs.back() += line + "\r\n";
    }
    return epochs;
}

// Signed offsets by the oracle, one per case "px py ax ay bx by".
std::vector<double> oracleOffsets(const std::vector<std::string>& cases)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("cases.txt"), out = dir.filePath("answers.txt");
    {
        std::ofstream f(in.toStdString());
        for (const auto& c : cases)
            f << c << "\n";
    }
    QProcess python;
    python.start("/usr/bin/python3", {QStringLiteral(SURVEY_TEST_DIR "/line_offset_oracle.py"), in, out});
    if (!python.waitForFinished(50000) || python.exitCode() != 0) {
        ADD_FAILURE() << "oracle failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    std::vector<double> answers;
    std::ifstream f(out.toStdString());
    for (std::string line; std::getline(f, line);)
        answers.push_back(std::stod(line));
    return answers;
}

chart::SurveyLine eastward(const char* name, double north, double east)
{
    chart::SurveyLine l;
    l.name = name;
    l.start.x = l.end.x = north;
    l.start.y = east - 500, l.end.y = east + 500;
    return l;
}

} // namespace

TEST(ChartGuidanceEndToEnd, NearerLineLocksAndThePanelsSteerByIt)
{
    FrameSurvey rig(kPort);
    ASSERT_TRUE(rig.pty.ok());
    CMainFrame& frame = rig.frame;
    testsupport::PtyPair& pty = rig.pty;
    acquisition::CSurveyAcquisition& survey = rig.survey;
    FixListener& listener = rig.listener;
    auto* view = chart::ui::CGraphView::FindIn(frame);
    ASSERT_NE(view, nullptr);
    NavPanel panel;
    survey.m_hNavPane = panel.hwnd();

    // The receiver sits near one spot: where is it in the grid? One fix while only connected.
    const std::vector<std::string> epochs = logEpochs();
    ASSERT_GE(epochs.size(), 20u);
    QAction* connect = frame.CommandAction(acquisition::ID_CONNECT);
    ASSERT_TRUE(connect && connect->isEnabled());
    connect->trigger();
    ASSERT_TRUE(pty.send(epochs[0]));
    ASSERT_TRUE(pumpUntil([&] { return !listener.fixes.empty(); }));
    const double north = listener.fixes[0].dX, east = listener.fixes[0].dY;
    EXPECT_EQ(view->Layer(0)->m_points.m_points.Count(), 0u) << "only connected: nothing recorded";

    // Two lines within the lock distance: 3.5 m south and 2 m north of it.
    view->Layer(0)->m_lines.m_lines.Append(eastward("FAR", north - 3.5, east));
    view->Layer(0)->m_lines.m_lines.Append(eastward("NEAR", north + 2.0, east));
    frame.bAutoSelLine = 1;
    frame.dLockDis = 5.0;
    QAction* start = frame.CommandAction(acquisition::ID_START_SURVEY);
    ASSERT_TRUE(start && start->isEnabled());
    start->trigger();
    ASSERT_TRUE(frame.m_bSurveying);
    const std::size_t before = listener.fixes.size();
    std::thread receiver([&] {
        for (std::size_t i = 1; i < epochs.size(); ++i) {
            pty.send(epochs[i]);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const bool all = pumpUntil([&] { return listener.fixes.size() >= before + epochs.size() - 1; });
    receiver.join();
    ASSERT_TRUE(all) << listener.fixes.size();
    const std::size_t sentWhileSurveying = panel.nav.size();
    frame.CommandAction(acquisition::ID_STOP_SURVEY)->trigger();
    // Stopped: the panel is handed an empty record, not left with the last fix's offsets.
    ASSERT_EQ(panel.nav.size(), sentWhileSurveying + 1);
    EXPECT_EQ(panel.nav.back().gps1.valid, 0);
    EXPECT_EQ(panel.nav.back().gps1.offsetText, "");

    const auto records = readRecords(survey.m_strRecordFile);
    ASSERT_EQ(records.size(), epochs.size() - 1);
    auto& points = view->Layer(0)->m_points.m_points;
    ASSERT_EQ(points.Count(), records.size()) << "one chart point per record";
    for (std::size_t i = 0; i < records.size(); ++i) {
        const chart::SurveyPoint p = *points.At(i);
        EXPECT_EQ(p.x, std::stod(records[i][7])) << i;
        EXPECT_EQ(p.y, std::stod(records[i][8])) << i;
        EXPECT_EQ(p.kind, records[i][25] == "1" ? chart::kSurveyPoint : chart::kTrackPoint) << i;
    }
    EXPECT_EQ(survey.m_LineLock.name, "NEAR");

    // Every fix sent the line record; from the fix after the lock on, with offsets from NEAR.
    ASSERT_GE(sentWhileSurveying, records.size());
    const auto end = panel.nav.begin() + static_cast<long>(sentWhileSurveying);
    const std::vector<shell::LineLockInfo> sent(end - static_cast<long>(records.size()), end);
    std::vector<std::string> cases;
    std::vector<std::size_t> steered;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (sent[i].gps1.offsetText.empty())
            continue; // the blank guidance before the first lock
        EXPECT_EQ(sent[i].name, "NEAR") << i;
        char c[200];
        std::snprintf(c, sizeof c, "%s %s %.17g %.17g %.17g %.17g", records[i][7].c_str(), records[i][8].c_str(),
                      sent[i].start.x, sent[i].start.y, sent[i].end.x, sent[i].end.y);
        cases.push_back(c);
        steered.push_back(i);
    }
    ASSERT_GE(steered.size(), records.size() - 1) << "locked from the second fix on";
    const std::vector<double> expected = oracleOffsets(cases);
    ASSERT_EQ(expected.size(), steered.size());
    for (std::size_t k = 0; k < steered.size(); ++k) {
        const shell::NavResult& r = sent[steered[k]].gps1;
        EXPECT_NEAR(r.offset, expected[k], 0.001) << steered[k];
        EXPECT_GT(r.offset, 0) << "south of an eastward line is its right";
    }
    listener.stop();
}

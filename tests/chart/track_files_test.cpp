// Tracks from record files written by the project's record writer: loading, its progress, and export.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "oracle.h"
#include "chart/dxf_import.h"
#include "chart/track_files.h"
#include "chart/ui/graph_view.h"
#include "platform/text.h"
#include "project/org_file_struct.h"
#include "test_support.h"

using namespace chart;
using testsupport::waitFor;
namespace fs = std::filesystem;

namespace {

std::string recordLine(const char* name, const char* time, double x, double y, bool survey,
                       const char* date = "2026-12-17")
{
    project::OrgFileStruct r;
    r.strPtName = name, r.strDate = date, r.strTime = time;
    r.strX = std::to_string(x), r.strY = std::to_string(y), r.strH = "1.5";
    r.strSolution = "固定解", r.strSatellites = "12", r.strMark = survey ? "1" : "";
    return r.FileLine(); // GBK, with its line end
}

fs::path writeRecords(const fs::path& folder, const char* name, const char* startTime, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += recordLine(("P" + std::to_string(i)).c_str(), startTime, 3400000 + i, 500000 + i * 0.5, i % 10 == 0);
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

} // namespace

TEST(TrackFiles, RecordLineFields)
{
    const SurveyPoint p = ParseRecordLine(recordLine("测点1", "08:15:30.25", 3400000.5, 500000.25, true));
    EXPECT_EQ(p.name, "测点1");
    EXPECT_EQ(p.year, 2026);
    EXPECT_EQ(p.day, 17);
    EXPECT_EQ(p.time.hour, 8);
    EXPECT_EQ(p.time.minute, 15);
    EXPECT_EQ(p.time.seconds, 30.25);
    EXPECT_EQ(p.x, 3400000.5);
    EXPECT_EQ(p.satellites, 12);
    EXPECT_EQ(p.kind, kSurveyPoint);
    EXPECT_EQ(p.colour, QualityColour("固定解"));
    EXPECT_EQ(ParseRecordLine(recordLine("a", "1:2:3", 0, 0, false)).kind, kTrackPoint);
    EXPECT_EQ(ParseRecordLine("only,a,few").x, 0.0);
}

TEST(TrackFiles, ViewLoadsTheRecordFilesWithRisingProgressWhileTheListGrows)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    std::vector<fs::path> files = {writeRecords(folder, "a.org", "09:00:00", 20000), folder / "missing.org",
                                   writeRecords(folder, "b.org", "10:00:00", 500)};
    project::ProjectSettings settings;
    ui::CGraphView view(settings);
    ui::GraphicsFilesLink link;
    link.recordFiles = [&] { return files; };
    std::vector<int> percents;
    std::vector<int> indices;
    bool finished = false;
    link.trackProgress = [&](const TrackLoadProgress& p, bool end) {
        indices.push_back(p.fileIndex);
        percents.push_back(p.percent);
        finished = end;
    };
    view.SetGraphicsFilesLink(link);
    view.Layer(0)->m_points.m_points.Append(SurveyPoint{});

    ASSERT_TRUE(view.StartTrackLoad());
    EXPECT_FALSE(view.StartTrackLoad());
    files.push_back(folder / "started-meanwhile.org"); // a survey start adds a file: the load keeps its copy
    ASSERT_TRUE(waitFor([&] { return finished; }, 120000));
    EXPECT_FALSE(view.TrackLoadRunning());
    EXPECT_EQ(view.Layer(0)->m_points.m_points.Count(), 20500u);
    EXPECT_EQ(view.Layer(0)->m_points.m_points.At(0)->kind, kSurveyPoint);
    EXPECT_EQ(view.Layer(0)->m_points.m_points.At(1)->kind, kTrackPoint);
    EXPECT_TRUE(std::is_sorted(indices.begin(), indices.end()));
    EXPECT_EQ(indices.back(), 2);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_GT(percents.size(), 3u);
    EXPECT_EQ(view.Snapshot().trackFilesPending, 0);
}

TEST(TrackFiles, ExportWritesTheSurveyPointsOfEachFileLatestFirst)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const fs::path early = writeRecords(folder, "早.org", "09:00:00", 25);
    const fs::path late = writeRecords(folder, "late.org", "10:00:00", 1);
    const fs::path out = folder / "tracks.dxf";
    const ExportResult r = ExportTracks({early, late, folder / "missing.org"}, out);
    ASSERT_TRUE(r.ok) << r.message;

    // 3 survey points of the first file, 1 of the second: per file a polyline, then per point a POINT,
    // a name text, a circle, and the base name twice (once when first and last are one point).
    const DxfImport back = ImportDxfFile(out);
    ASSERT_TRUE(back.result.ok()) << back.result.message;
    EXPECT_EQ(back.entities.points.size(), 4u);
    EXPECT_EQ(back.entities.arcs.size(), 4u);
    EXPECT_EQ(back.entities.texts.size(), 4u + 3u);
    EXPECT_EQ(back.entities.texts[0].text, "P0");
    EXPECT_EQ(back.entities.texts[1].text, "late"); // the later file comes first
    EXPECT_EQ(back.entities.texts[3].text, "早");
    ASSERT_EQ(back.entities.plines.size(), 2u); // the missing file's polyline has no vertex

    const QJsonObject o = QJsonDocument::fromJson(testsupport::RunOracle(QStringLiteral(SURVEY_TEST_DIR "/dxf_oracle.py"),
                                                                         {QStringLiteral("read"), QString::fromStdString(out.string())}))
                              .object();
    EXPECT_TRUE(o["errors"].toArray().isEmpty());
    EXPECT_EQ(o["points"].toArray().size(), 4);
    EXPECT_EQ(o["arcs"].toArray().size(), 4);
}

// A record file zero-filled after a power cut: a line of NUL bytes is an empty line, and the lines
// around it stay apart (the line reader used to look at the last byte of an empty text and join the
// NUL line to the next one). A zero-filled tail without a line end ends the file.
TEST(TrackFiles, NulBytesNeitherEndNorJoinTheRecordLines)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const std::string zeros(700, '\0');
    const fs::path damaged = folder / "damaged.org";
    std::ofstream(damaged, std::ios::binary) << recordLine("A", "09:00:00", 3400000, 500000, true) << zeros << "\r\n"
                                              << recordLine("B", "09:00:01", 3400001, 500001, true)
                                              << recordLine("C", "09:00:02", 3400002, 500002, true) << zeros;
    const fs::path out = folder / "tracks.dxf";
    const ExportResult r = ExportTracks({damaged}, out);
    ASSERT_TRUE(r.ok) << r.message;
    const DxfImport back = ImportDxfFile(out);
    ASSERT_TRUE(back.result.ok()) << back.result.message;
    ASSERT_EQ(back.entities.points.size(), 3u);
    EXPECT_EQ(back.entities.points[1].point.x, 3400001.0);
    std::vector<std::string> names;
    for (const auto& t : back.entities.texts)
        names.push_back(t.text);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "damaged", "B", "C", "damaged"}));
}

// The first record's date and time order the exported files; one that is no date or time of day
// (a damaged line) sorts as a file without records instead of overflowing the calendar's fields.
TEST(TrackFiles, AnImpossibleFirstRecordTimeSortsAsNoTime)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const fs::path good = writeRecords(folder, "good.org", "10:00:00", 1);
    struct Case {
        const char* date;
        const char* time;
    };
    for (const Case& c : {Case{"-2147483648-1-1", "10:00:00"}, Case{"2026-12-17", "10:00:1e300"},
                          Case{"2026-12-17", "99999999999:00:00"}, Case{"2026-13-17", "10:00:00"}}) {
        const fs::path odd = folder / "odd.org";
        std::ofstream(odd, std::ios::binary) << recordLine("X", c.time, 3400000, 500000, true, c.date);
        const fs::path out = folder / "tracks.dxf";
        const ExportResult r = ExportTracks({odd, good}, out);
        ASSERT_TRUE(r.ok) << r.message;
        const DxfImport back = ImportDxfFile(out);
        ASSERT_TRUE(back.result.ok()) << back.result.message;
        ASSERT_EQ(back.entities.texts.size(), 4u) << c.date << " " << c.time;
        EXPECT_EQ(back.entities.texts[1].text, "good") << c.date << " " << c.time; // the good file comes first
    }
}

// REC to ORG conversion on a headless frame with a project: REC files made from a real receiver's
// GGA lines with depth lines, converted through the survey's own fix and record path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "acquisition/rec_to_org.h"
#include "devices/solution_texts.h"
#include "acquisition_support.h"
#include "platform/c_number.h"

using namespace acqtest;
using namespace acquisition;
namespace fs = std::filesystem;

namespace {

std::string serec(const std::string& depthText)
{
    std::string line = "$SEREC,";
    line.resize(20, '0');
    return line + depthText + "*7F";
}

std::vector<std::string> skytraqGga(std::size_t count)
{
    std::ifstream in(std::string(SURVEY_SHARED_DIR) + "/data/nmea/skytraq-dgps.log", std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < count && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with("$GPGGA,"))
            lines.push_back(line);
    }
    return lines;
}

std::string fileBytes(const fs::path& path)
{
    std::string bytes;
    platform::readFileBytes(path, bytes);
    return bytes;
}

struct Conversion {
    FixedClock clock;
    ProjectFrame pf;
    RecordingHost host;
    CSurveyAcquisition survey{ui::FrameRefs(*pf.frame), host};
    CRecToOrgConverter converter{survey, ui::FrameRefs(*pf.frame)};
    std::vector<fs::path> asked;
    bool replace = true;

    Conversion()
    {
        auto& s = pf.frame->m_ProjectSettings;
        s.dGMTTime = 8;
        s.nSounderType = 3;
        s.nFixboxUse = 1;
        pf.frame->m_ConvertPar.dTCenter = -123.0; // the receiver's meridian, west
        survey.m_strRecordFile = pf.project / "Data" / "live.org";
    }
    fs::path data(const std::string& name) const { return pf.project / "Data" / name; }
    std::vector<RecFileOutcome> convert(const std::vector<std::pair<fs::path, fs::path>>& pairs)
    {
        return converter.Convert(pairs, [this](const fs::path& org) {
            asked.push_back(org);
            return replace;
        });
    }
};

void writeRec(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

TEST(RecToOrg, RecordsThroughTheSurveyPath)
{
    Conversion c;
    // 96 s of fixes: the records pass an even minute, where the writer brings its copies up to date
    // and, in a live survey, sets the clock.
    const std::vector<std::string> gga = skytraqGga(96);
    ASSERT_EQ(gga.size(), 96u);
    std::string rec = "DATE 20190407\r\n";
    for (const std::string& line : gga)
        rec += line + "\r\n" + serec("1234,567,") + "\r\n";
    writeRec(c.data("a.rec"), rec);
    // An old running copy must not survive into the new one.
    std::ofstream(c.data("a.org.bk"), std::ios::binary) << "stale,\r\n";

    const auto outcomes = c.convert({{c.data("a.rec"), c.data("a.org")}});
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].status, RecFileStatus::Converted);
    EXPECT_EQ(outcomes[0].nPoints, 96);
    EXPECT_TRUE(c.asked.empty());
    // The writer never set the clock to the old record times, and nothing went to the sounder.
    EXPECT_TRUE(c.clock.setTo.empty());
    EXPECT_TRUE(c.host.marks.empty());

    const auto records = readRecords(c.data("a.org"));
    ASSERT_EQ(records.size(), 96u);
    CConvert engine;
    const ConvertPar& par = c.pf.frame->m_ConvertPar;
    engine.SetEllipsoid(par.dDa, par.dDf);
    engine.SetProjectionParameters(par.dTx, par.dTy, par.dTCenter, par.dTK, par.dTLat, par.dTHeight, par.dTAzimuth,
                                   par.dTLon1, par.dTLon2, par.dTLat1, par.dTLat2);
    CGpsData decoder;
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& r = records[i];
        ASSERT_GE(r.size(), 35u);
        ASSERT_EQ(decoder.ParseSentence(gga[i]), CNMEA0183::kGga);
        const GpsGgaData& g = decoder.m_receiveData.gga;
        double x, y, h;
        engine.Wgs84ToLocalPlane(g.latitude, -g.longitude, g.altitude + g.geoidSeparation, par, &x, &y, &h);
        EXPECT_NEAR(platform::parseLeadingDouble(r[7]), x, 0.0006);
        EXPECT_NEAR(platform::parseLeadingDouble(r[8]), y, 0.0006);
        EXPECT_NEAR(platform::parseLeadingDouble(r[9]), h - 1.5, 0.0006);
        EXPECT_EQ(r[1], "2019-04-07"); // the date line's: the capture starts after local midnight
        EXPECT_EQ(r[2].substr(0, 3), "05:");
        EXPECT_EQ(r[10], "差分解");
        EXPECT_EQ(platform::parseLeadingDouble(r[20]), 12.34) << r[20];
        EXPECT_EQ(r[11], "");
        EXPECT_EQ(r[12], "");
        EXPECT_EQ(r[15], "");
        char hdop[16];
        std::snprintf(hdop, sizeof hdop, "%.2f", g.hdop);
        EXPECT_EQ(r[14], hdop);
    }
    EXPECT_EQ(fileBytes(project::RunningCopyOf(c.data("a.org"))), fileBytes(c.data("a.org")));
    // The survey's state is back.
    const auto& s = c.pf.frame->m_ProjectSettings;
    EXPECT_EQ(s.nSounderType, 3);
    EXPECT_EQ(s.bConverting, 0);
    EXPECT_EQ(c.survey.m_strRecordFile, c.data("live.org"));
}

TEST(RecToOrg, TargetsAreAskedAboutAndNeverTheRecFile)
{
    Conversion c;
    const std::string gga = skytraqGga(1).at(0);
    writeRec(c.data("b.rec"), "DATE 20190407\n" + gga + "\n" + serec("500,") + "\n");
    writeRec(c.data("b.org"), "kept,\r\n");

    c.replace = false;
    auto outcomes = c.convert({{c.data("b.rec"), c.data("b.org")}});
    EXPECT_EQ(outcomes.at(0).status, RecFileStatus::Kept);
    EXPECT_EQ(c.asked, std::vector<fs::path>{c.data("b.org")});
    EXPECT_EQ(fileBytes(c.data("b.org")), "kept,\r\n");

    c.replace = true;
    outcomes = c.convert({{c.data("b.rec"), c.data("b.rec")},
                          {c.data("missing.rec"), c.data("missing.org")},
                          {c.data("b.rec"), c.data("b.org")}});
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].status, RecFileStatus::SameAsRec);
    EXPECT_EQ(outcomes[1].status, RecFileStatus::RecUnreadable);
    EXPECT_EQ(outcomes[2].status, RecFileStatus::Converted);
    EXPECT_FALSE(fs::exists(c.data("missing.org")));
    EXPECT_EQ(readRecords(c.data("b.org")).size(), 1u);
    EXPECT_NE(fileBytes(c.data("b.rec")).find("$SEREC"), std::string::npos);
}

TEST(RecToOrg, PairsAndTheDateRule)
{
    // Hours 15, 16, 17 UTC in zone 8: 23, 0, 1 and one date step, at 16; a file that starts after
    // local midnight keeps its date line's date.
    struct Case {
        const char* what;
        std::vector<int> utc;
        int zone;
        std::vector<std::string> dates;
        std::vector<std::string> hours;
    } cases[] = {
        {"wraps once", {15, 16, 17}, 8, {"2019-04-07", "2019-04-08", "2019-04-08"}, {"23", "00", "01"}},
        {"starts after midnight", {17, 17, 18}, 8, {"2019-04-07", "2019-04-07", "2019-04-07"}, {"01", "01", "02"}},
        {"zone 0", {23, 0}, 0, {"2019-04-07", "2019-04-08"}, {"23", "00"}},
        {"zone west", {4, 5, 6}, -5, {"2019-04-07", "2019-04-08", "2019-04-08"}, {"23", "00", "01"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Conversion c;
        c.pf.frame->m_ProjectSettings.dGMTTime = k.zone;
        c.pf.frame->m_ConvertPar.dTCenter = 114.0; // the made-up GGA's meridian
        std::string rec = "DATE 20190407\r\n";
        for (std::size_t i = 0; i < k.utc.size(); ++i)
            rec += gga(k.utc[i], 0, double(i), double(i) * 0.01) + "\r\n" + serec("100") + "\r\n";
        writeRec(c.data("d.rec"), rec);
        c.convert({{c.data("d.rec"), c.data("d.org")}});
        const auto records = readRecords(c.data("d.org"));
        ASSERT_EQ(records.size(), k.utc.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i][1], k.dates[i]) << i;
            EXPECT_EQ(records[i][2].substr(0, 2), k.hours[i]) << i;
        }
    }

    // A GGA followed by another GGA gives no point, nor does a depth line without depths; a lower-case
    // GGA takes its depth line with it even though it does not decode.
    Conversion c;
    c.pf.frame->m_ConvertPar.dTCenter = 114.0;
    writeRec(c.data("p.rec"), "no date\r\n" + gga(1, 0, 0) + "\r\n" + gga(1, 0, 1) + "\r\n" + serec("200") + "\r\n"
                                  + gga(1, 0, 2) + "\r\n" + "$SEREC,short*00\r\n" + "$gpgga,bad\r\n" + serec("300")
                                  + "\r\n" + gga(1, 0, 3) + "\r\n" + serec("400") + "\r\n");
    const auto outcomes = c.convert({{c.data("p.rec"), c.data("p.org")}});
    EXPECT_EQ(outcomes.at(0).nPoints, 1);
    const auto records = readRecords(c.data("p.org"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(platform::parseLeadingDouble(records[0][20]), 4.0);
}

// Each file of a batch is its own track: its first point takes no speed, heading or latency
// pull from the previous file's last fix.
TEST(RecToOrg, EachFileOfABatchStartsItsOwnTrack)
{
    Conversion c;
    c.pf.frame->m_ProjectSettings.dSounderDelay = 0.5;
    std::string rec = "DATE 20190407\r\n";
    for (const std::string& line : skytraqGga(20))
        rec += line + "\r\n" + serec("1234,567,") + "\r\n";
    writeRec(c.data("a.rec"), rec);
    writeRec(c.data("b.rec"), rec);
    c.convert({{c.data("a.rec"), c.data("a.org")}, {c.data("b.rec"), c.data("b.org")}});
    const auto first = readRecords(c.data("a.org"));
    const auto second = readRecords(c.data("b.org"));
    ASSERT_EQ(first.size(), 20u);
    ASSERT_EQ(second.size(), 20u);
    for (std::size_t field : {7u, 8u, 33u, 34u})
        EXPECT_EQ(second[0].at(field), first[0].at(field)) << "field " << field;
}

// The solution text of each GGA quality, the used satellites, and the height fit taken off the
// ellipsoidal height (not added to it).
TEST(RecToOrg, SolutionSatellitesAndHeightFit)
{
    Conversion c;
    c.pf.frame->m_ConvertPar.dTCenter = 114.0;
    const struct {
        int quality;
        std::string_view solution;
    } rows[] = {{1, devices::solution_text::kSingle},
                {2, devices::solution_text::kDifferential},
                {4, devices::solution_text::kFixed},
                {5, devices::solution_text::kFloat}};
    std::string rec = "DATE 20190407\r\n";
    for (std::size_t i = 0; i < std::size(rows); ++i)
        rec += gga(1, 0, double(i), double(i) * 0.01, rows[i].quality) + "\r\n" + serec("100") + "\r\n";
    writeRec(c.data("q.rec"), rec);
    c.convert({{c.data("q.rec"), c.data("q.org")}});
    const auto plain = readRecords(c.data("q.org"));
    ASSERT_EQ(plain.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(plain[i][10], rows[i].solution) << rows[i].quality;
        EXPECT_EQ(plain[i][16], "10") << "the GGA's satellites in use";
    }

    ConvertPar& par = c.pf.frame->m_ConvertPar;
    par.nUseNihe = 1;
    par.dNiheA0 = 0.25;
    c.convert({{c.data("q.rec"), c.data("fit.org")}});
    const auto fitted = readRecords(c.data("fit.org"));
    ASSERT_EQ(fitted.size(), plain.size());
    for (std::size_t i = 0; i < fitted.size(); ++i)
        EXPECT_NEAR(platform::parseLeadingDouble(fitted[i][9]), platform::parseLeadingDouble(plain[i][9]) - 0.25, 1e-9);
}

TEST(RecToOrg, FileParts)
{
    std::vector<double> depths;
    ASSERT_TRUE(ParseSerecDepths(serec("1234,567,"), depths));
    EXPECT_EQ(depths, (std::vector<double>{12.34, 5.67, 0.0}));
    EXPECT_FALSE(ParseSerecDepths(serec(""), depths));

    struct Names {
        const char* rec;
        const char* single; // "" when the single page leaves the ORG name alone
        const char* batch;
    } names[] = {
        {"/a/b.rec", "/a/b.org", "/a/b.org"},
        {"/a/b.REC", "/a/b.org", "/a/b.org"},
        {"/a/b.txt", "", "/a/b.org"},
        {"/a/bcdef", "", "/a/bcorg"},
    };
    for (const Names& n : names) {
        EXPECT_EQ(SingleOrgName(n.rec).value_or(""), n.single) << n.rec;
        EXPECT_EQ(BatchOrgName(n.rec), n.batch) << n.rec;
    }

    const auto date = ParseRecDateLine("  DATE:20190407 \r");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->nYear, 2019);
    EXPECT_EQ(date->nMonth, 4);
    EXPECT_EQ(date->nDay, 7);
    EXPECT_FALSE(ParseRecDateLine("DATE 2019040"));
    // A date line whose digits are no calendar day is no date line: "2019XX07" once gave 2019-00-07.
    for (const char* line : {"DATE:2019XX07", "DATE:20191307", "DATE:20190231", "DATE:-0190407", "DATE:2019 4 7",
                             "DATE:18991231"})
        EXPECT_FALSE(ParseRecDateLine(line)) << line;
    EXPECT_EQ(NextDay({2019, 12, 31}).nYear, 2020);
    EXPECT_EQ(NextDay({2020, 2, 28}).nDay, 29);
    EXPECT_EQ(NextDay({0, 0, 0}).nDay, 0);
}

} // namespace

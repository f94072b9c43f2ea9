// Opening survey record files and saving / reading sampling files.
#include <gtest/gtest.h>

#include <QProcess>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

#include "geodesy/convert.h"
#include "geodesy/convert_par.h"
#include "platform/text.h"
#include "postprocess/deal_deep_records.h"
#include "postprocess/work_record.h"
#include "project/org_file_struct.h"
#include "tests/postprocess/postprocess_test_support.h"

using namespace postprocess;

namespace {

// The fields of a survey record line that the tests vary. depths lists the soundings since the
// previous fix, separated by '*', and fix is the depth at the fix itself, both in metres as text.
struct Line {
    std::string name, date, time;
    std::string depths; // field 20
    std::string fix;    // field 21
    double x = 0, y = 0, h = 0;
};

// Antenna height 1.500, solution 4 and offset 0.100 are the same on every line. The row layout
// test looks for them again in the saved row, where they can only have come from this line.
std::string orgLine(const Line& l)
{
    project::OrgFileStruct r;
    r.strPtName = l.name;
    r.strDate = l.date;
    r.strTime = l.time;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", l.x);
    r.strX = buf;
    std::snprintf(buf, sizeof buf, "%.3f", l.y);
    r.strY = buf;
    std::snprintf(buf, sizeof buf, "%.3f", l.h);
    r.strH = buf;
    r.strAntennaH = "1.500";
    r.strSolution = "4";
    r.strDepthList = l.depths;
    r.strDepth = l.fix;
    r.strMark = "1";
    r.strAntOffsetX = "0.100";
    return r.FileLine();
}

std::filesystem::path writeOrg(const pptest::TempDir& dir, const std::vector<Line>& lines, const char* name = "LINE1.org")
{
    std::string bytes;
    // The lines are written in the order given, so a case can put them out of time order. FileLine
    // has to bring the line end, as none is added here.
    for (const Line& l : lines)
        bytes += orgLine(l);
    const auto path = dir.path() / name;
    pptest::writeBytes(path, bytes);
    return path;
}

struct Expect {
    // In centiseconds from the series' base time; it can be negative.
    std::int64_t time;
    // In centimetres, while the lines give metres: "2.11" becomes 211.
    std::int32_t depth;
    int interpolated;
};

} // namespace

TEST(SurveyRecordsTest, OpeningCases)
{
    struct Case {
        const char* what;
        std::vector<Line> lines;
        std::vector<Expect> expect;
    };
    // The n listed depths divide the time since the previous fix into n parts, with fractions cut
    // off: 1000 cs by 3 gives 333 and 666. The last part ends at the fix, which takes the fix
    // depth, so 2.44 is stored at 1000 and the listed 2.33 is not used. A record with an empty
    // list is not placed but still serves as the start: from 100 to 300 the two depths fall at 200
    // and 300.
    const Case cases[] = {
        {"one record opens empty", {{"P1", "2024-05-06", "10:00:00.00", "1.0", "1.0"}}, {}},
        {"equal times: the later is not placed",
         {{"P1", "2024-05-06", "10:00:00.00", "1.0", "1.0"},
          {"P2", "2024-05-06", "10:00:00.00", "2.0", "2.0"},
          {"P3", "2024-05-06", "10:00:01.00", "3.0", "3.0"}},
         {{100, 300, 0}}},
        {"three depths over 10 s at 333 and 666",
         {{"P1", "2024-05-06", "10:00:00.00", "1.0", "1.00"},
          {"P2", "2024-05-06", "10:00:10.00", "2.11*2.22*2.33", "2.44"}},
         {{0, 100, 0}, {333, 211, 1}, {666, 222, 1}, {1000, 244, 0}}},
        {"empty depth list: not placed, the next spreads from it",
         {{"P1", "2024-05-06", "10:00:00.00", "1.0", "1.0"},
          {"P2", "2024-05-06", "10:00:01.00", "", "2.0"},
          {"P3", "2024-05-06", "10:00:03.00", "3.1*3.2", "3.3"}},
         {{0, 100, 0}, {200, 310, 1}, {300, 330, 0}}},
        {"first record without depths: next placed without soundings",
         {{"P1", "2024-05-06", "10:00:00.00", "", "1.0"},
          {"P2", "2024-05-06", "10:00:02.00", "2.1*2.2", "2.3"},
          {"P3", "2024-05-06", "10:00:04.00", "3.1*3.2", "3.3"}},
         {{200, 230, 0}, {300, 310, 1}, {400, 330, 0}}},
        {"midnight: times keep increasing",
         {{"P1", "2024-05-06", "23:59:59.50", "1.0", "1.15"},
          {"P2", "2024-05-07", "00:00:00.50", "2.0", "2.0"}},
         {{0, 115, 0}, {100, 200, 0}}},
        {"lines out of time order are sorted",
         {{"P2", "2024-05-06", "10:00:02.00", "2.0", "2.0"},
          {"P1", "2024-05-06", "10:00:01.00", "1.0", "1.0"}},
         {{-100, 100, 0}, {0, 200, 0}}},
    };
    for (const Case& c : cases) {
        pptest::TempDir dir;
        DealDeepRecords records;
        const SurveyRecordsResult result = ReadSurveyRecords(writeOrg(dir, c.lines), records);
        ASSERT_TRUE(result.bOpened) << c.what;
        // The loop below indexes the expected list by record, so a different size must stop the
        // test here.
        ASSERT_EQ(records.size(), c.expect.size()) << c.what;
        for (std::size_t k = 0; k < records.size(); ++k) {
            // The base is the first line of the file, not the earliest one. In the unsorted case
            // P2 comes first and is time 0, so P1, one second earlier, gets -100.
            EXPECT_EQ(records[k].nTime, c.expect[k].time) << c.what << " #" << k;
            EXPECT_EQ(records[k].nDepth, c.expect[k].depth) << c.what << " #" << k;
            EXPECT_EQ(records[k].bInterpolated, c.expect[k].interpolated) << c.what << " #" << k;
        }
    }
}

// Only the two impossible dates are counted. The time written with dashes is dropped without being
// counted, so five lines with three bad ones give a count of 2.
TEST(SurveyRecordsTest, ImpossibleDatesAreSkippedAndCounted)
{
    pptest::TempDir dir;
    DealDeepRecords records;
    const auto path = writeOrg(dir, {{"P1", "2024-05-06", "10:00:00.00", "1.0", "1.0", 10, 20, 1},
                                     {"BAD", "2024-02-31", "10:00:01.00", "9.0", "9.0"},
                                     {"BAD", "2024-13-01", "10:00:01.00", "9.0", "9.0"},
                                     {"SHORT", "2024-05-06", "10-00-01", "9.0", "9.0"},
                                     {"P2", "2024-05-06", "10:00:02.00", "1.5*2.0", "2.0", 20, 40, 3}});
    // A line without enough fields is skipped silently.
    pptest::writeBytes(path, pptest::readBytes(path) + "P9,2024-05-06,10:00:03.00,\r\n");
    const SurveyRecordsResult result = ReadSurveyRecords(path, records);
    EXPECT_EQ(result.nBadDates, 2);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].nTime, 100);
    // P1 and P2 are 2 s apart with two listed depths, so record 1 lies halfway between them: x is
    // (10 + 20) / 2, y is (20 + 40) / 2 and h is (1 + 3) / 2.
    EXPECT_DOUBLE_EQ(records[1].dX, 15.0);
    EXPECT_DOUBLE_EQ(records[1].dY, 30.0);
    EXPECT_DOUBLE_EQ(records[1].dH, 2.0);
    EXPECT_EQ(records[1].szName, "P1"); // an interpolated sounding carries the fix before it
    // The two fixes are marked as new points; they sit at indexes 0 and 2, around the interpolated
    // sounding.
    EXPECT_EQ(records[0].bNewPoint, 1);
    EXPECT_EQ(records[2].bNewPoint, 1);
    EXPECT_EQ(result.base.nYear, 2024);
    EXPECT_EQ(result.base.DateText(0), "2024-05-06");
    // 150 cs after the base of 10:00:00.
    EXPECT_EQ(result.base.TimeText(150), "10:00:01.50");
}

TEST(SurveyRecordsTest, SurveyRecordPathsInAnyCase)
{
    EXPECT_TRUE(IsSurveyRecordPath("/d/LINE1.ORG"));
    EXPECT_TRUE(IsSurveyRecordPath("/d/line1.org"));
    EXPECT_FALSE(IsSurveyRecordPath("/d/line1.dep"));
    // Only the extension of the file itself counts, not one in a folder name.
    EXPECT_FALSE(IsSurveyRecordPath("/d/line.org/x.dep"));
    EXPECT_EQ(SiblingFile("/d/LINE1.ORG", "dep"), std::filesystem::path("/d/LINE1.dep"));
    pptest::TempDir dir;
    pptest::writeBytes(dir.path() / "LINE2.DEP", "x");
    // A sibling already on disk is found whatever the case of its extension. Otherwise a save on a
    // case-sensitive file system would put a second file, LINE2.dep, beside LINE2.DEP.
    EXPECT_EQ(SiblingFile(dir.path() / "LINE2.ORG", "dep"), dir.path() / "LINE2.DEP");
}

namespace {

// A project grid: transverse Mercator on WGS-84 at 117 deg E, false easting 500 km.
ConvertPar testProjection()
{
    // The row layout test hands the same grid to invproj as arguments; a change here has to be
    // made there too.
    return testsupport::Wgs84TransverseMercator(117.0);
}

// A series with one fix line per record, every record its own point.
struct Series {
    DealDeepRecords records;
    DealTimeBase base;
    // Line k carries the name, date, time and position of record k, so that saving can find the
    // line belonging to each record.
    std::vector<Line> lines;
};

// fill runs after the defaults are set and before the line is built. A name, time or position it
// changes therefore reaches the line as well, and record and line still match.
Series makeSeries(std::size_t count, const std::function<void(std::size_t, DealDeepStruct&)>& fill)
{
    Series s;
    s.base.nBaseDay = 0;
    std::int64_t midnight = 0;
    LocalMidnight(2024, 5, 6, midnight);
    // LocalMidnight gives seconds, while the base is kept in centiseconds.
    s.base.nBaseDay = midnight * 100;
    // An hour is 360000 cs, so the series starts at 10:00:00.
    s.base.nBaseTime = s.base.nBaseDay + 10 * 360000;
    for (std::size_t k = 0; k < count; ++k) {
        DealDeepStruct r;
        r.szName = "P" + std::to_string(k);
        // dX is the northing and dY the easting, here 100 m east of the false easting.
        r.dX = 3400000.0 + double(k);
        r.dY = 500100.0 + double(k) * 0.5;
        r.dH = 1.25;
        r.nTime = std::int64_t(k) * 100;
        r.bNewPoint = 1;
        fill(k, r);
        s.records.push_back(r);
        // The lines carry no list of soundings and a fix depth of 0.0, so a proper depth in a
        // saved row must come from the record.
        s.lines.push_back({r.szName, s.base.DateText(r.nTime), s.base.TimeText(r.nTime), "", "0.0", r.dX, r.dY, r.dH});
    }
    return s;
}

} // namespace

// Guards the conversion between whole units and decimal text. In binary floating point 1.15 * 100
// is slightly less than 115, so cutting off the fraction instead of rounding would lose a
// centimetre. The second cycle saves what the first one read, which would show a drift that adds
// up.
TEST(SamplingFileTest, EveryCentimetreAndCentisecondSurvivesTwoCycles)
{
    const ConvertPar par = testProjection();
    RowPositioner positioner(par);
    struct Case {
        const char* what;
        std::size_t count;
        std::function<void(std::size_t, DealDeepStruct&)> fill;
    };
    // The first case covers 0 to 20000 cm, both ends included, hence 20001 records. The second
    // sets times 0 to 5999 cs, one record for each centisecond of a minute.
    const Case cases[] = {
        {"depths 0.00 to 200.00 m", 20001, [](std::size_t k, DealDeepStruct& r) { r.nDepth = std::int32_t(k); }},
        {"every centisecond of a minute", 6000, [](std::size_t k, DealDeepStruct& r) { r.nTime = std::int64_t(k); }},
    };
    for (const Case& c : cases) {
        pptest::TempDir dir;
        Series s = makeSeries(c.count, c.fill);
        const auto org = writeOrg(dir, s.lines);
        const auto dep = SiblingFile(org, "dep");
        DealDeepRecords current = s.records;
        for (int cycle = 0; cycle < 2; ++cycle) {
            const SamplingSaveResult saved = SaveSamplingFile(org, dep, {}, s.base, current, positioner);
            ASSERT_EQ(saved.status, SamplingSaveStatus::Saved) << c.what;
            EXPECT_EQ(saved.nUnwritten, 0u);
            SamplingFileContent content;
            ASSERT_EQ(ReadSamplingFile(dep, content), SamplingReadResult::Read) << c.what;
            ASSERT_EQ(content.records.size(), s.records.size()) << c.what;
            // Differences are summed and checked once per cycle, so a failure prints one number
            // and not thousands of messages.
            std::size_t differ = 0;
            for (std::size_t k = 0; k < s.records.size(); ++k)
                differ += content.records[k].nDepth != s.records[k].nDepth ||
                          content.records[k].nTime != s.records[k].nTime;
            EXPECT_EQ(differ, 0u) << c.what << " cycle " << cycle;
            current = content.records;
            // The base is carried over with the records, because their times only have a meaning
            // relative to it.
            s.base = content.base;
        }
    }
}

TEST(SamplingFileTest, RowLayoutAndPositionAgainstProj)
{
    pptest::TempDir dir;
    Series s = makeSeries(4, [](std::size_t k, DealDeepStruct& r) {
        r.nDepth = 115 + int(k);
        // Record 1 alone is left out of the sampling; it is the row examined field by field below.
        r.bSampled = k != 1;
    });
    const auto org = writeOrg(dir, s.lines);
    const auto dep = dir.path() / "LINE1.dep";
    RowPositioner positioner(testProjection());
    ASSERT_EQ(SaveSamplingFile(org, dep, {}, s.base, s.records, positioner).status, SamplingSaveStatus::Saved);
    const std::string bytes = pptest::readBytes(dep);
    const auto lines = platform::splitLines(bytes);
    ASSERT_GE(lines.size(), 5u);
    // Saving with empty settings writes the default values into the header.
    EXPECT_EQ(lines[0], "sampling,2,5.00,1,5.00,VER1,");
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    WorkRecord row;
    row.Split(lines[2]);
    EXPECT_EQ(row.Field(0), "P1");
    EXPECT_EQ(row.Field(1), "2024-05-06");
    EXPECT_EQ(row.Field(2), "10:00:01.00");
    // Fields 6, 10 and 26 are taken over from the survey record line; the series itself never sets
    // them.
    EXPECT_EQ(row.Field(6), "1.500");
    EXPECT_EQ(row.Field(10), "4");
    // The record's depth, 116 cm, written in metres.
    EXPECT_EQ(row.Field(20), "1.16");
    EXPECT_EQ(row.Field(25), "0");
    EXPECT_EQ(row.Field(26), "0.100");
    EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), ','), 32);

    // Latitude and longitude against PROJ's inverse of the same grid.
    std::ostringstream input;
    for (const DealDeepStruct& r : s.records)
        input << std::fixed << r.dY << ' ' << r.dX << '\n';
    QProcess proj;
    // The output format makes invproj print decimal degrees instead of degrees, minutes and
    // seconds. The test needs the program at exactly this path and fails at the next check without
    // it.
    proj.start("/usr/bin/invproj", {"-f", "%.12f", "+proj=tmerc", "+lat_0=0", "+lon_0=117", "+k=1", "+x_0=500000",
                                    "+y_0=0", "+ellps=WGS84"});
    ASSERT_TRUE(proj.waitForStarted(60000));
    proj.write(input.str().c_str());
    // invproj reads until its input ends. With the channel left open it would not exit, and the
    // wait below would run into its limit.
    proj.closeWriteChannel();
    ASSERT_TRUE(proj.waitForFinished(60000));
    std::istringstream out(proj.readAllStandardOutput().toStdString());
    for (std::size_t k = 0; k < s.records.size(); ++k) {
        double lon = 0, lat = 0;
        // Longitude comes out first, in keeping with easting before northing.
        out >> lon >> lat;
        WorkRecord r;
        r.Split(lines[k + 1]);
        // ConvertAngle returns radians, and the factor turns them into the degrees that invproj
        // prints.
        const double latDeg = CConvert::ConvertAngle(ParseNumber(r.Field(3)), true, 10) * 180.0 / M_PI;
        const double lonDeg = CConvert::ConvertAngle(ParseNumber(r.Field(4)), true, 10) * 180.0 / M_PI;
        // A difference of 1e-8 degrees of latitude is about a millimetre on the ground.
        EXPECT_NEAR(latDeg, lat, 1e-8) << k;
        EXPECT_NEAR(lonDeg, lon, 1e-8) << k;
    }
}

TEST(SamplingFileTest, UnmatchedRecordsAreCountedAndTheRestWritten)
{
    pptest::TempDir dir;
    Series s = makeSeries(5, [](std::size_t, DealDeepStruct&) {});
    const auto org = writeOrg(dir, s.lines);
    const auto dep = dir.path() / "LINE1.dep";
    // Gives the save an existing file to replace; the read further down would refuse this text as
    // a header.
    pptest::writeBytes(dep, "old contents\r\n");
    s.records[1].szName = "NOWHERE";
    // Leaves P0, NOWHERE, P2 and P4. nUnwritten counts records without a line, not lines without a
    // record, so the renamed P1 makes it 1 and the erased P3 adds nothing.
    s.records.erase(s.records.begin() + 3); // a deleted record leaves its line out
    RowPositioner positioner(testProjection());
    const SamplingSaveResult saved = SaveSamplingFile(org, dep, {}, s.base, s.records, positioner);
    EXPECT_EQ(saved.status, SamplingSaveStatus::Saved);
    EXPECT_EQ(saved.nWritten, 3u);
    EXPECT_EQ(saved.nUnwritten, 1u);
    SamplingFileContent content;
    ASSERT_EQ(ReadSamplingFile(dep, content), SamplingReadResult::Read);
    ASSERT_EQ(content.records.size(), 3u);
    // P4 follows P0 and P2: the rows after the unmatched record and the gap are still written, in
    // order.
    EXPECT_EQ(content.records[2].szName, "P4");

    // Without the survey record file nothing is touched.
    const SamplingSaveResult missing =
        SaveSamplingFile(dir.path() / "none.org", dep, {}, s.base, s.records, positioner);
    EXPECT_EQ(missing.status, SamplingSaveStatus::NoSurveyFile);
    // A folder that cannot take the file: reported, the old file stays.
    const SamplingSaveResult cannot =
        SaveSamplingFile(org, dir.path() / "no-folder" / "x.dep", {}, s.base, s.records, positioner);
    // The folder does not exist, so the target file cannot be created there.
    EXPECT_EQ(cannot.status, SamplingSaveStatus::CannotCreate);
}

TEST(SamplingFileTest, HeadersAndBrokenFiles)
{
    struct Case {
        const char* what;
        std::string bytes;
        SamplingReadResult result;
        std::size_t records;
        SamplingSettings settings;
    };
    // Depth 1.15 stands in field 20 and the sampled flag in field 25; the second row differs in
    // its name, its time one second later, its depth and its flag of 0.
    const std::string row = "P1,2024-05-06,10:00:00.00,0,0,0,,1,2,3,,,,,,,,,,,1.15,,,,,1,,,,,,,\r\n";
    const std::string row2 = "P2,2024-05-06,10:00:01.00,0,0,0,,1,2,3,,,,,,,,,,,1.16,,,,,0,,,,,,,\r\n";
    // In the last case each bad value is replaced on its own: 0.01 s becomes 5.0, mark interval 0
    // becomes 1 and 5000 m becomes 5.0, while the valid mode 2 is kept. In the case before it,
    // row2 stands behind the empty line and is not read, which leaves one record.
    const Case cases[] = {
        {"VER2 is accepted", "sampling,0,2.50,3,7.00,VER2,\r\n" + row, SamplingReadResult::Read, 1, {0, 2.5, 3, 7.0}},
        {"VER0 is refused", "sampling,0,2.50,3,7.00,VER0,\r\n" + row, SamplingReadResult::NotSamplingFile, 0, {}},
        {"no sixth field is refused", "sampling,0,2.50,3,7.00\r\n" + row, SamplingReadResult::NotSamplingFile, 0, {}},
        {"a survey record line is refused", row, SamplingReadResult::NotSamplingFile, 0, {}},
        {"an empty line ends the data", "sampling,1,5,1,5,VER1,\r\n" + row + "\r\n" + row2, SamplingReadResult::Read, 1,
         {1, 5, 1, 5}},
        {"header values out of range become the defaults", "sampling,2,0.01,0,5000,VER1,\r\n" + row + row2,
         SamplingReadResult::Read, 2, {2, 5.0, 1, 5.0}},
    };
    for (const Case& c : cases) {
        pptest::TempDir dir;
        const auto path = dir.path() / "a.dep";
        pptest::writeBytes(path, c.bytes);
        SamplingFileContent content;
        EXPECT_EQ(ReadSamplingFile(path, content), c.result) << c.what;
        // For a refused file only the result is checked, not what content holds.
        if (c.result != SamplingReadResult::Read)
            continue;
        ASSERT_EQ(content.records.size(), c.records) << c.what;
        EXPECT_EQ(content.records[0].nDepth, 115) << c.what;
        EXPECT_EQ(content.records[0].bSampled, 1) << c.what;
        EXPECT_EQ(content.settings.nSampleMode, c.settings.nSampleMode) << c.what;
        // Comparing doubles exactly works here because 2.5, 5 and 7 have exact binary forms.
        EXPECT_EQ(content.settings.dTimeInterval, c.settings.dTimeInterval) << c.what;
        EXPECT_EQ(content.settings.nMarkInterval, c.settings.nMarkInterval) << c.what;
        EXPECT_EQ(content.settings.dDistInterval, c.settings.dDistInterval) << c.what;
        if (c.records == 2) {
            EXPECT_EQ(content.records[1].nTime, 100);
            EXPECT_EQ(content.records[1].bSampled, 0);
        }
    }
    SamplingFileContent content;
    // A file that cannot be opened is told apart from one that opens but is not a sampling file.
    EXPECT_EQ(ReadSamplingFile("/nonexistent/a.dep", content), SamplingReadResult::CannotOpen);
}

// The editor keeps a sounding unless its flag is exactly "0": a hand-edited or foreign flag shows as
// kept (and is saved back as "1"), so nothing the user picked silently disappears from the profile.
TEST(SamplingFileTest, OnlyAFlagOfExactlyZeroLeavesASoundingOut)
{
    struct Case {
        const char* flag;
        int sampled;
    };
    // "00", "0 " and " 0" would all be zero if the flag were read as a number; they count as kept
    // because the text itself is compared.
    const Case cases[] = {{"0", 0}, {"1", 1}, {"2", 1}, {" ", 1}, {"x", 1}, {"", 1}, {"00", 1}, {"0 ", 1}, {" 0", 1}};
    for (const Case& c : cases) {
        // Puts the flag into each failure message, including those of the ASSERT lines, which do
        // not name it themselves.
        SCOPED_TRACE(std::string("flag \"") + c.flag + "\"");
        pptest::TempDir dir;
        const auto path = dir.path() / "a.dep";
        const std::string row = std::string("P1,2024-05-06,10:00:00.00,0,0,0,,1,2,3,,,,,,,,,,,1.15,,,,,") + c.flag +
                                ",,,,,,,\r\n";
        pptest::writeBytes(path, "sampling,0,5,1,5,VER1,\r\n" + row);
        SamplingFileContent content;
        ASSERT_EQ(ReadSamplingFile(path, content), SamplingReadResult::Read);
        ASSERT_EQ(content.records.size(), 1u);
        EXPECT_EQ(content.records[0].bSampled, c.sampled);
    }
}

// A row whose date or time is impossible is skipped and counted, as the survey record reader does:
// it used to give its neighbours times of about 1e11 cs (or overflow the centiseconds), and a save
// rewrote its date as 1970-01-01. The first good row is the series' base.
TEST(SamplingFileTest, RowsWithAnImpossibleDateOrTimeAreSkippedAndCounted)
{
    // Builds a complete row in which only name, date and time vary, so nothing but the date or
    // time can be the reason for skipping it.
    auto row = [](const char* name, const char* date, const char* time) {
        return std::string(name) + "," + date + "," + time + ",0,0,0,,1,2,3,,,,,,,,,,,1.15,,,,,1,,,,,,,\r\n";
    };
    struct Case {
        const char* what;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {"no such month", "2024-13-06", "10:00:00.00"},
        {"no such day", "2024-02-30", "10:00:00.00"},
        {"letters in the month", "2024-XX-06", "10:00:00.00"},
        {"an empty date", "", "10:00:00.00"},
        {"an hour past the day", "2024-05-06", "25:00:00.00"},
        {"a negative hour", "2024-05-06", "-1:00:00.00"},
        {"sixty minutes", "2024-05-06", "10:60:00.00"},
        {"absurd seconds", "2024-05-06", "10:00:1e300"},
    };
    for (const Case& c : cases) {
        // With the bad row first, the base must come from the row after it; with the bad row in
        // the middle, its neighbours must keep their times. Both orders have to give the same two
        // records.
        for (const bool badFirst : {true, false}) {
            pptest::TempDir dir;
            const auto path = dir.path() / "a.dep";
            const std::string bad = row("BAD", c.date, c.time);
            const std::string p1 = row("P1", "2024-05-06", "10:00:00.00"), p2 = row("P2", "2024-05-06", "10:00:01.00");
            pptest::writeBytes(path, "sampling,2,5,1,5,VER1,\r\n" + (badFirst ? bad + p1 + p2 : p1 + bad + p2));
            SamplingFileContent content;
            ASSERT_EQ(ReadSamplingFile(path, content), SamplingReadResult::Read) << c.what;
            // The count covers impossible times of day as well as impossible dates.
            EXPECT_EQ(content.nBadDates, 1) << c.what;
            ASSERT_EQ(content.records.size(), 2u) << c.what;
            EXPECT_EQ(content.records[0].szName, "P1") << c.what;
            // P1 is at time 0 in both orders, which shows that a skipped row never becomes the
            // base.
            EXPECT_EQ(content.records[0].nTime, 0) << c.what;
            EXPECT_EQ(content.records[1].nTime, 100) << c.what;
            EXPECT_EQ(content.base.DateText(100), "2024-05-06") << c.what;
            EXPECT_EQ(content.base.TimeText(100), "10:00:01.00") << c.what;
        }
    }
}

// The survey record reader holds the time of day to the clock as well: an hour of 1e18 overflowed
// the centiseconds.
TEST(SurveyRecordsTest, ImpossibleTimesOfDayAreSkippedAndCounted)
{
    pptest::TempDir dir;
    DealDeepRecords records;
    // An hour of about 1e18 times 360000 cs is far beyond 64 bits. "10:-5:00" is the quieter case:
    // plain arithmetic would turn it into a believable 09:55.
    const auto path = writeOrg(dir, {{"P1", "2024-05-06", "10:00:00.00", "1.0", "1.0", 10, 20, 1},
                                     {"BAD", "2024-05-06", "999999999999999999:00:01.00", "9.0", "9.0"},
                                     {"BAD", "2024-05-06", "10:00:1e308", "9.0", "9.0"},
                                     {"BAD", "2024-05-06", "10:-5:00", "9.0", "9.0"},
                                     {"P2", "2024-05-06", "10:00:02.00", "2.0", "2.0", 20, 40, 3}});
    const SurveyRecordsResult result = ReadSurveyRecords(path, records);
    EXPECT_EQ(result.nBadDates, 3);
    // P2 lists a single depth, so no sounding is interpolated between it and P1, and only the two
    // fixes remain.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].nTime, 200);
}

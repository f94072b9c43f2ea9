// The coordinate rewrite of record files, against PROJ's transverse Mercator: record and sampling
// files and control-point files made here from known latitudes and longitudes, with the
// four-parameter and height truths chosen by the test and the solution left to the code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "tests/geodesy/proj_reference.h"
#include "geodesy/convert_par.h"
#include "postprocess/record_rewrite.h"
#include "postprocess_test_support.h"

using namespace postprocess;

namespace {

constexpr double kA = pptest::kWgs84A, kInvF = pptest::kWgs84InvF;

// Must describe the same grid as the PROJ string in project(), or every expected position is off.
ConvertPar projectPar() { return pptest::Meridian114Grid(); }

// A position given as packed degrees-minutes-seconds, and its decimal degrees.
struct Dms {
    // Degrees, a point, then two digits of minutes and the seconds without a point of their own.
    std::string text;
    double degrees;
};

// The width in %08.5f keeps the seconds at two whole digits, so 5.12345 becomes 05.12345. For 22,
// 18, 5.12345 the degrees are 22 + 18/60 + 5.12345/3600 = 22.301423. Angles must be positive, and
// seconds below 59.999995, since rounding would otherwise print 60.
Dms dms(int d, int m, double s)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d%08.5f", d, m, s);
    std::string t = text;
    t.erase(t.find('.', t.find('.') + 1), 1); // "22.1805.12345" -> "22.180512345"
    return {t, d + m / 60.0 + s / 3600.0};
}

struct Point {
    Dms lat, lon;
    double H, antenna;
    double x = 0, y = 0; // PROJ's grid position
};

// PROJ returns easting first, while Point keeps the northing in x and the easting in y, hence the
// crossed assignment. Must run before anything reads x or y.
void project(Point& p)
{
    projref::Operation tm("+proj=tmerc +lat_0=0 +lon_0=114 +k=1 +x_0=500000 +y_0=0" + projref::ellipsoid(kA, kInvF));
    const PJ_COORD r = tm.forwardDeg(p.lon.degrees, p.lat.degrees);
    p.y = r.xy.x;
    p.x = r.xy.y;
}

// The fixed seed repeats the points from run to run. They lie between 22°17' and 22°20' north and
// 113°32' and 113°35' east, with heights from 8.00 to 16.99 and antennas from 1.50 to 2.49.
std::vector<Point> surveyPoints(int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<Point> points;
    for (int k = 0; k < n; ++k) {
        Point p{dms(22, 17 + int(random() % 3), double(random() % 5900000) / 1e5),
                dms(113, 32 + int(random() % 3), double(random() % 5900000) / 1e5), 8.0 + double(random() % 900) / 100,
                1.5 + double(random() % 100) / 100};
        project(p);
        points.push_back(p);
    }
    return points;
}

// A trailing comma adds no empty field, but an inner one does: "a,,b," gives a, an empty field and
// b. A record line ending in a comma therefore counts 35.
std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> f;
    std::size_t start = 0;
    for (std::size_t c; (c = line.find(',', start)) != std::string::npos; start = c + 1)
        f.push_back(line.substr(start, c - start));
    if (start < line.size())
        f.push_back(line.substr(start));
    return f;
}

// Text after the last CRLF is dropped; an empty line is kept as an empty string, so row numbers
// stay those of the file.
std::vector<std::string> lines(const std::string& bytes)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t nl; (nl = bytes.find("\r\n", start)) != std::string::npos; start = nl + 2)
        out.push_back(bytes.substr(start, nl - start));
    return out;
}

// A 35-field record line of the point with stale grid values.
std::string recordLine(int k, const Point& p)
{
    char head[200];
    // Fields 0 to 9: name, date, time, latitude, longitude, height, antenna, then the stale 1.000,
    // 2.000, 3.000 in fields 7 to 9 that the rewrite has to replace.
    std::snprintf(head, sizeof head, "P%d,2026-03-14,10:%02d:%02d.00,%s,%s,%.3f,%.3f,1.000,2.000,3.000,", k, k / 60,
                  k % 60, p.lat.text.c_str(), p.lon.text.c_str(), p.H, p.antenna);
    std::string line = head;
    // Fields 10 to 34 get varied values so that a shifted field shows up; field 20 is "10.5", to
    // see that a decimal survives as text.
    for (int f = 10; f < 35; ++f)
        line += std::to_string(f * 7 % 13) + (f == 20 ? ".5" : "") + ",";
    return line;
}

// The similarity that the control points' known positions come from.
struct Truth {
    double tx = 0, ty = 0, angle = 0, scale = 1; // four parameters
    double a0 = 0, a1 = 0, a2 = 0;               // height anomaly plane about (x0, y0)
    double x0 = 2466000, y0 = 450000;
    // Rotates by angle, scales and then shifts. The default values leave the position as it is.
    void grid(const Point& p, double& x, double& y) const
    {
        x = tx + scale * (p.x * std::cos(angle) - p.y * std::sin(angle));
        y = ty + scale * (p.x * std::sin(angle) + p.y * std::cos(angle));
    }
    // Takes the position after grid(), not the PROJ one. With a1 = 2e-5 a point 1000 m north of x0
    // gets 0.02 m more than a0.
    double zeta(double x, double y) const { return a0 + a1 * (x - x0) + a2 * (y - y0); }
};

struct RewriteCase {
    const char* name;
    RewriteSource source;
    int horizontal, height; // control points of each kind
    Truth truth;
};

// Control points: the first `horizontal` serve the plane solution, the first `height` the height one.
std::string controlFile(const RewriteCase& c, const std::vector<Point>& points)
{
    std::string text;
    for (int k = 0; k < int(points.size()); ++k) {
        const Point& p = points[std::size_t(k)];
        double x = 0, y = 0;
        c.truth.grid(p, x, y);
        // The inverse of what the solution has to find: the known height is the ellipsoidal one
        // less the anomaly at the point.
        const double h = p.H - c.truth.zeta(x, y);
        char line[300];
        // The two flags choose the points for the plane and the height solution. With horizontal 3
        // and height 4 of five points, K3 counts for height alone and K4 for neither. The refusal
        // is written once as N and once as n, so both cases are read.
        std::snprintf(line, sizeof line, "K%d,%.4f,%.4f,%.4f,%s,%s,%.4f,,,%s,%s,\r\n", k, x, y, h, p.lat.text.c_str(),
                      p.lon.text.c_str(), p.H, k < c.horizontal ? "Y" : "N", k < c.height ? "Y" : "n");
        text += line;
    }
    return text;
}

// Each case builds a control file from a chosen truth, rewrites a record file with its sampling
// file, and expects the truth back in fields 7 to 9.
TEST(RecordRewriteTest, GridFieldsFollowTheSolvedParametersAndNothingElseChanges)
{
    // The truth of project_only differs from the project grid on purpose: its control file is
    // written but must have no effect. The others go from a bare shift with one point to rotation
    // and scale with two, and a tilted height plane with four.
    const std::vector<RewriteCase> cases = {
        {"project_only", RewriteSource::Project, 3, 4, {-30, 20, 5e-5, 1.000003, 0.7, 0, 0}},
        {"one_point_each", RewriteSource::ControlPoints, 1, 1, {12.345, -3.21, 0, 1, -1.25, 0, 0}},
        {"two_points_each", RewriteSource::ControlPoints, 2, 2, {-30, 20, 5e-5, 1.000003, 0.4, 0, 0}},
        {"four_and_plane_fit", RewriteSource::ControlPoints, 3, 4, {-30.5, 20.25, -4e-5, 0.999996, 0.9, 2e-5, -3e-5}},
    };
    const std::vector<Point> records = surveyPoints(40, 3);
    // Control points around the survey area, the first two across its diagonal: rounded to the
    // millimetre in the file, they fix the solution to about a millimetre over the area.
    std::vector<Point> control;
    // Minutes of latitude and longitude. The corners 17/32 and 20/35 enclose the records, so the
    // solution is not extrapolated.
    for (const auto& [lat, lon] : std::vector<std::pair<int, int>>{{17, 32}, {20, 35}, {17, 35}, {20, 32}, {18, 33}}) {
        control.push_back({dms(22, lat, 1.5), dms(113, lon, 2.25), 10.0 + lat * 0.1, 0.0});
        project(control.back());
    }
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        pptest::TempDir dir;
        // The sampling file opens with a header line, so its record k stands in row k + 1.
        std::string org, dep = "sampling,2,5.00,1,5.00,VER1,\r\n";
        for (int k = 0; k < int(records.size()); ++k) {
            org += recordLine(k, records[std::size_t(k)]) + "\r\n";
            dep += recordLine(k, records[std::size_t(k)]) + "\r\n";
        }
        // An empty line ends the records; what follows must be carried over as it is, even though
        // it looks like short records.
        const std::string tail = "\r\nP99,after,the,empty,line,\r\nlast,\r\n";
        pptest::writeBytes(dir.path() / "L3.org", org + tail);
        pptest::writeBytes(dir.path() / "L3.dep", dep);
        pptest::writeBytes(dir.path() / "K.cot", controlFile(c, control));

        RewriteSettings settings;
        settings.project = projectPar();
        settings.source = c.source;
        settings.controlFile = dir.path() / "K.cot";
        // Counts questions and messages together, since a plain rewrite must cause neither.
        int messages = 0;
        settings.Ask = [&](std::string_view) { return ++messages, true; };
        settings.Report = [&](std::string_view) { ++messages; };
        bool sampling = false;
        // The last argument reports whether a sampling file was found and rewritten too.
        ASSERT_EQ(RewriteRecordFile(settings, dir.path() / "L3.org", &sampling), RewriteResult::Rewritten);
        EXPECT_TRUE(sampling);
        EXPECT_EQ(messages, 0);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "L3.org.tmp"));
        // The backup holds the file as it was, tail included.
        EXPECT_EQ(pptest::readBytes(dir.path() / "L3.org.bak"), org + tail);

        const bool solved = c.source == RewriteSource::ControlPoints;
        // subtractAntenna is true for the .org and false for the .dep: the antenna height comes
        // off field 9 in the record file alone. It also selects the row offset for the header. A
        // failed ASSERT leaves just this lambda, so the caller goes on.
        auto check = [&](const std::string& bytes, const std::string& original, bool subtractAntenna) {
            const auto got = lines(bytes), was = lines(original);
            ASSERT_EQ(got.size(), was.size());
            for (std::size_t k = 0; k < records.size(); ++k) {
                const std::size_t row = subtractAntenna ? k : k + 1;
                const auto f = split(got[row]), g = split(was[row]);
                ASSERT_EQ(f.size(), 35u);
                for (std::size_t i = 0; i < f.size(); ++i)
                    if (i < 7 || i > 9)
                        EXPECT_EQ(f[i], g[i]) << "line " << row << " field " << i;
                const Point& p = records[k];
                double x = p.x, y = p.y, h = p.H;
                if (solved) {
                    c.truth.grid(p, x, y);
                    // With one or two height points the truth is level, so their mean offset is the anomaly.
                    h -= c.truth.zeta(x, y);
                }
                if (subtractAntenna)
                    h -= p.antenna;
                // 1.5 mm leaves room for the roughly one millimetre that the rounded control
                // points cost.
                EXPECT_NEAR(std::atof(f[7].c_str()), x, 0.0015) << "line " << row;
                EXPECT_NEAR(std::atof(f[8].c_str()), y, 0.0015) << "line " << row;
                EXPECT_NEAR(std::atof(f[9].c_str()), h, 0.0015) << "line " << row;
            }
        };
        const std::string newOrg = pptest::readBytes(dir.path() / "L3.org");
        check(newOrg, org + tail, true);
        EXPECT_EQ(newOrg.substr(newOrg.size() - tail.size()), tail);
        const std::string newDep = pptest::readBytes(dir.path() / "L3.dep");
        EXPECT_EQ(newDep.substr(0, newDep.find("\r\n")), "sampling,2,5.00,1,5.00,VER1,");
        check(newDep, dep, false);
    }
}

// The project offsets apply when the chain adds them itself or when the user says yes to the
// question; an offset below a millimetre raises no question.
TEST(RecordRewriteTest, ProjectOffsetsAreAskedForOnlyWhenTheChainDoesNotAddThem)
{
    struct Case {
        const char* name;
        int useCorrection;
        double offsetY;
        // asked is the expected question, answer the reply it would get; where no question is due
        // the reply must go unused.
        bool asked, answer;
        double shiftY;
    };
    // With nUseCorrection 0 and -0.5 the answer decides: Yes moves y by -0.5, No by nothing. With
    // 1 the shift is there unasked.
    const Case cases[] = {
        {"asked_yes", 0, -0.5, true, true, -0.5},
        {"asked_no", 0, -0.5, true, false, 0.0},
        {"under_a_millimetre", 0, 0.0005, false, true, 0.0},
        {"chain_adds_them", 1, -0.5, false, true, -0.5},
    };
    const std::vector<Point> records = surveyPoints(3, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pptest::TempDir dir;
        std::string org;
        for (int k = 0; k < 3; ++k)
            org += recordLine(k, records[std::size_t(k)]) + "\r\n";
        pptest::writeBytes(dir.path() / "L.org", org);
        pptest::writeBytes(dir.path() / "K.cot", ""); // no point: the offsets alone matter
        RewriteSettings settings;
        settings.project = projectPar();
        settings.project.nUseCorrection = c.useCorrection;
        settings.project.dCorrectionY = c.offsetY;
        settings.source = RewriteSource::ControlPoints;
        settings.controlFile = dir.path() / "K.cot";
        int asked = 0;
        settings.Ask = [&](std::string_view q) {
            EXPECT_EQ(q, rewrite_text::kUseProjectOffsets);
            return ++asked, c.answer;
        };
        ASSERT_EQ(RewriteRecordFile(settings, dir.path() / "L.org"), RewriteResult::Rewritten);
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        // Row 1 is the second record, and field 8 is its y.
        const auto f = split(lines(pptest::readBytes(dir.path() / "L.org"))[1]);
        EXPECT_NEAR(std::atof(f[8].c_str()), records[1].y + c.shiftY, 0.0015);
    }
}

// Ask is left unset, so none of these calls may come to a question.
TEST(RecordRewriteTest, FailuresLeaveTheRecordFileAsItWas)
{
    pptest::TempDir dir;
    const auto record = dir.path() / "L.org";
    const std::string org = recordLine(0, surveyPoints(1, 2)[0]) + "\r\n";
    pptest::writeBytes(record, org);
    std::vector<std::string> messages;
    RewriteSettings settings;
    settings.project = projectPar();
    settings.Report = [&](std::string_view m) { messages.emplace_back(m); };

    EXPECT_EQ(RewriteRecordFile(settings, dir.path() / "missing.org"), RewriteResult::RecordUnreadable);
    // The new file cannot be made beside the file: a folder that takes no new file, whoever asks
    // (the kernel's own).
    const std::filesystem::path unwritableFolderFile = "/proc/version";
    const std::string before = pptest::readBytes(unwritableFolderFile);
    EXPECT_EQ(RewriteRecordFile(settings, unwritableFolderFile), RewriteResult::TempUncreatable);
    EXPECT_EQ(pptest::readBytes(unwritableFolderFile), before);
    // One message for each failure, in the order of the calls.
    EXPECT_EQ(messages, (std::vector<std::string>{std::string(rewrite_text::kOpenRecord),
                                                  std::string(rewrite_text::kCreateTemp)}));

    // Rewritten twice, the backup still holds the first original.
    settings.project.dTy = 400000.0;
    // Two different shifts make the second rewrite change the file again. A backup taken anew
    // would then hold the first rewrite instead of org.
    ASSERT_EQ(RewriteRecordFile(settings, record), RewriteResult::Rewritten);
    settings.project.dTy = 300000.0;
    ASSERT_EQ(RewriteRecordFile(settings, record), RewriteResult::Rewritten);
    EXPECT_EQ(pptest::readBytes(dir.path() / "L.org.bak"), org);
    EXPECT_NE(pptest::readBytes(record), org);
}

} // namespace

// The chart graphics files: round trips of every kind, the lines as other programs wrote them, and
// saving into a folder that refuses a file.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chart/sg_files.h"
#include "platform/text.h"

using namespace chart;
namespace fs = std::filesystem;

namespace {

void writeGbk(const fs::path& path, std::string_view utf8)
{
    std::ofstream(path, std::ios::binary) << platform::utf8ToGbk(utf8);
}

std::string readUtf8(const fs::path& path)
{
    std::string bytes;
    platform::readFileBytes(path, bytes);
    return platform::gbkToUtf8(bytes);
}

// A layer with one entity of each kind, names in Chinese, commas where a surveyor types them.
void fillLayer(CLayer& layer)
{
    SurveyText t;
    t.font = "宋体", t.size = 10.5, t.style = 1, t.rotation = -30, t.colour = 0x0000FF;
    t.anchor.x = 3400000.125, t.anchor.y = 500000.5, t.text = "水深,12.3 米";
    layer.m_texts.m_texts.Append(t);

    SurveyLine l;
    l.name = "测线,1", l.labelColour = kLabelGrey, l.penColour = 0x00FF00, l.penStyle = 2, l.penWidth = 3;
    l.start.x = 1, l.start.y = 2, l.end.x = 3.5, l.end.y = -4.25;
    layer.m_lines.m_lines.Append(l);

    auto p = std::make_shared<CDrawSurveyBasePLine>();
    p->name = "航道", p->reserved1 = 4, p->reserved2 = 5, p->penColour = 0xFF0000, p->penStyle = 1, p->penWidth = 2;
    p->vertices = {{"", 10, 20, 0}, {"", 11, 21, 0}, {"", 12.5, 22.5, 0}};
    layer.m_plines.m_plines.Append(p);

    RefPoint plane;
    plane.point.name = "控制点,A", plane.code = "KZ", plane.point.x = 7, plane.point.y = 8, plane.point.z = 9;
    RefPoint geo;
    geo.point.name = "经纬点", geo.code = "", geo.B = 30.5, geo.L = 114.25, geo.H = 12, geo.latLon = 1;
    geo.point.x = -1, geo.point.y = -1; // stale: reloading takes the position from B, L, H
    layer.m_refPoints.m_refPoints.Modify([&](auto& v) { v = {plane, geo}; });

    SurveyArc a;
    a.centre.x = 100, a.centre.y = 200, a.radius = 10, a.startAzimuth = 30, a.endAzimuth = 120;
    a.penColour = 0x123456, a.labelColour = kLabelGrey, a.penStyle = 0, a.penWidth = 1;
    CDrawSurveyArc::CompleteArc(a);
    a.name = "弧,北";
    layer.m_arcs.m_arcs.Append(a);
}

bool fakeProjection(double B, double L, double H, double& x, double& y)
{
    x = B * 1000 + H, y = L * 1000;
    return true;
}

} // namespace

TEST(SgFiles, EveryKindSurvivesSaveAndLoad)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    CLayer saved;
    fillLayer(saved);
    ASSERT_TRUE(SaveGraphicsFiles(folder, saved).empty());

    std::vector<std::string> log;
    const GraphicsFiles f = LoadGraphicsFiles(folder, fakeProjection, [&](std::string_view s, int) { log.emplace_back(s); });
    EXPECT_EQ(log, (std::vector<std::string>{"正在读取图形数据...", "成功读取图形数据！"}));

    ASSERT_EQ(f.texts.size(), 1u);
    const SurveyText& t = f.texts[0];
    EXPECT_EQ(t.text, "水深,12.3 米"); // the last field keeps its comma
    EXPECT_EQ(t.size, 10.5);
    EXPECT_EQ(t.font, "宋体");
    EXPECT_EQ(t.rotation, -30);
    EXPECT_EQ(t.colour, 0x0000FFu);
    EXPECT_EQ(t.anchor.x, 3400000.125);

    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0].name, "测线，1"); // an inner field's comma becomes the full-width one
    EXPECT_EQ(f.lines[0].penStyle, 2);
    EXPECT_EQ(f.lines[0].end.y, -4.25);

    ASSERT_EQ(f.plines.size(), 1u);
    EXPECT_EQ(f.plines[0]->name, "航道");
    EXPECT_EQ(f.plines[0]->reserved2, 5);
    ASSERT_EQ(f.plines[0]->vertices.size(), 3u);
    EXPECT_EQ(f.plines[0]->vertices[2].y, 22.5);

    ASSERT_EQ(f.refPoints.size(), 2u);
    EXPECT_EQ(f.refPoints[0].point.name, "控制点，A");
    EXPECT_EQ(f.refPoints[0].code, "KZ");
    EXPECT_EQ(f.refPoints[0].point.z, 9);
    EXPECT_EQ(f.refPoints[1].latLon, 1);
    EXPECT_EQ(f.refPoints[1].point.x, 30512);
    EXPECT_EQ(f.refPoints[1].point.y, 114250);

    ASSERT_EQ(f.arcs.size(), 1u);
    const SurveyArc& a = f.arcs[0];
    EXPECT_EQ(a.name, "弧,北");
    EXPECT_EQ(a.startAzimuth, 30);
    EXPECT_EQ(a.endAzimuth, 120);
    EXPECT_NEAR(a.midPoint.x, saved.m_arcs.m_arcs.Get()->at(0).midPoint.x, 1e-8);
    EXPECT_EQ(a.penColour, 0x123456u);

    // Loaded into a layer and saved again, the files are unchanged.
    CLayer again;
    AppendGraphics(again, LoadGraphicsFiles(folder, fakeProjection));
    QTemporaryDir second;
    ASSERT_TRUE(SaveGraphicsFiles(second.path().toStdString(), again).empty());
    for (const char* name : {kTextSg, kLineSg, kPLineSg, kRefPtSg, kArcSg})
        EXPECT_EQ(readUtf8(fs::path(second.path().toStdString()) / name), readUtf8(folder / name)) << name;
}

TEST(SgFiles, LinesAsWritten)
{
    EXPECT_EQ(TextSgLine([] {
                  SurveyText t;
                  t.size = 10.5, t.font = "Arial", t.text = "a", t.colour = 255;
                  return t;
              }()),
              "TEXT:0,0.00000000,255,10.50,Arial,0.00000000,0.00000000,a");
    RefPoint r;
    r.point.name = "A", r.code = "B", r.point.x = 1, r.point.y = 2, r.point.z = 3;
    EXPECT_EQ(RefPtSgLine(r), "REFPT:A,B,,,,,,1.00000000,2.00000000,3.00000000");
    r.latLon = 1, r.B = 1, r.L = 2, r.H = 3;
    EXPECT_EQ(RefPtSgLine(r), "LL,A,B,1.0000000000,2.0000000000,3.0000000000");
}

TEST(SgFiles, ReadsFilesOfOtherWriters)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    writeGbk(folder / kLineSg, "LINE:a,0,0,0,0,1,2,3,4\r\nLINE:b,0,0,0,0,5,6,7,8\r\nLINE:n,0,0,0,0,nan,inf,-1e999,4\r\n\r\nLINE:c,0,0,0,0,1,1,1,1\r\n");
    writeGbk(folder / kPLineSg, "PLINE:none,0,0,0,0,0,0\r\nPLINE:odd,0,0,0,0,0,0,1.5,2.5,3.5\r\n"
                                "PLINE:gap,0,0,0,0,0,0,1,2, ,4\r\nPLINE:short,0,0,0,0,0\r\n");
    writeGbk(folder / kRefPtSg, "REFPT:A,B,,,,,,1,2,3\r\nXXXXXXA,B,,,,,,4,5,6\r\nREFPT:A,B,,,,1,2,3\r\n");
    writeGbk(folder / kTextSg, "TEXT:0,0,0,abc,f,1,2,t\r\nTEXT:0,0,0,1,f,1,2\r\n");

    std::vector<std::string> log;
    GraphicsFiles f = LoadGraphicsFiles(folder, {}, [&](std::string_view s, int) { log.emplace_back(s); });
    ASSERT_EQ(f.lines.size(), 3u); // reading ends at the empty line
    EXPECT_EQ(f.lines[1].name, "b");
    // No finite number reads as 0, like no number.
    EXPECT_EQ(f.lines[2].start.x, 0.0);
    EXPECT_EQ(f.lines[2].start.y, 0.0);
    EXPECT_EQ(f.lines[2].end.x, 0.0);
    EXPECT_EQ(f.lines[2].end.y, 4.0);

    ASSERT_EQ(f.plines.size(), 3u); // the line without all fixed fields is passed over
    EXPECT_TRUE(f.plines[0]->vertices.empty());
    ASSERT_EQ(f.plines[1]->vertices.size(), 1u); // the lone third number has no partner
    EXPECT_EQ(f.plines[1]->vertices[0].y, 2.5);
    EXPECT_EQ(f.plines[2]->vertices.size(), 1u); // a blank field ends the vertices

    ASSERT_EQ(f.refPoints.size(), 2u); // any six-character prefix; 8 fields is no point
    EXPECT_EQ(f.refPoints[1].point.name, "A");
    EXPECT_EQ(f.refPoints[1].point.y, 5);

    ASSERT_EQ(f.texts.size(), 1u);
    EXPECT_EQ(f.texts[0].size, 0); // no number reads as 0
    EXPECT_EQ(log.size(), 2u);

    // Read twice into one layer, everything is there twice; without text.sg nothing is logged.
    fs::remove(folder / kTextSg);
    log.clear();
    CLayer layer;
    AppendGraphics(layer, std::move(f));
    AppendGraphics(layer, LoadGraphicsFiles(folder, {}, [&](std::string_view s, int) { log.emplace_back(s); }));
    EXPECT_EQ(layer.m_lines.m_lines.size(), 6u);
    EXPECT_TRUE(log.empty());
}

TEST(SgFiles, AFileThatCannotBeWrittenIsReportedAndKeepsItsOldContent)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    CLayer layer;
    fillLayer(layer);
    // A folder in the place of arc.sg: it cannot be replaced (a read-only folder does the same to a
    // user without root's rights, which the test may run with).
    fs::create_directories(folder / kArcSg / "keep");
    const std::vector<fs::path> failed = SaveGraphicsFiles(folder, layer);
    ASSERT_EQ(failed, std::vector<fs::path>{folder / kArcSg});
    EXPECT_TRUE(fs::exists(folder / kArcSg / "keep"));
    EXPECT_EQ(LoadGraphicsFiles(folder, fakeProjection).lines.size(), 1u); // the others are written
    for (const auto& e : fs::directory_iterator(folder))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();

    EXPECT_EQ(SaveGraphicsFiles(folder / "missing", layer).size(), 5u);

    // An empty layer writes five empty files.
    CLayer empty;
    fs::remove_all(folder / kArcSg);
    ASSERT_TRUE(SaveGraphicsFiles(folder, empty).empty());
    for (const char* name : {kTextSg, kLineSg, kPLineSg, kRefPtSg, kArcSg})
        EXPECT_EQ(fs::file_size(folder / name), 0u) << name;

    // No project, no folder: the working folder's files are neither read nor overwritten.
    ASSERT_TRUE(SaveGraphicsFiles(folder, layer).empty());
    QTemporaryDir work;
    const fs::path workFolder = work.path().toStdString();
    for (const char* name : {kTextSg, kLineSg, kPLineSg, kRefPtSg, kArcSg})
        fs::copy_file(folder / name, workFolder / name);
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    EXPECT_EQ(SaveGraphicsFiles({}, empty).size(), 5u);
    EXPECT_TRUE(LoadGraphicsFiles({}, fakeProjection).lines.empty());
    QDir::setCurrent(previous);
    EXPECT_EQ(LoadGraphicsFiles(workFolder, fakeProjection).lines.size(), 1u);
}

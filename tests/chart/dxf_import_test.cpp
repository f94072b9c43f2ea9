// DXF import against ezdxf, and files that are damaged or not DXF at all.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "endless_dxf.h"
#include "oracle.h"
#include "chart/chart_geometry.h"
#include "chart/dxf_import.h"
#include "platform/text.h"

using namespace chart;
namespace fs = std::filesystem;

namespace {

// An absolute tolerance, applied alike to coordinates, sizes, angles and colour numbers.
constexpr double kTol = 1e-9;

// In `make` mode the script both writes a drawing to `file` and prints what that drawing should
// give, so the call has to come before the import of the same file.
QJsonObject runOracle(const QString& mode, const fs::path& file)
{
    return QJsonDocument::fromJson(testsupport::RunOracle(QStringLiteral(SURVEY_TEST_DIR "/dxf_oracle.py"),
                                                          {mode, QString::fromStdString(file.string())}))
        .object();
}

std::vector<double> numbers(const QJsonArray& a)
{
    std::vector<double> v;
    for (const QJsonValue& x : a)
        v.push_back(x.toDouble());
    return v;
}

// Compares two sets of rows whatever their order, which is why both are taken by value and sorted.
// The sort itself is exact, so rows must differ by more than rounding in the first number that
// tells them apart, or the two sides may line up differently.
void expectNear(std::vector<std::vector<double>> ours, std::vector<std::vector<double>> theirs, const char* what)
{
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    // The assertion keeps `theirs[i]` in range. It leaves only this helper, so the calling test
    // goes on with its next kind.
    ASSERT_EQ(ours.size(), theirs.size()) << what;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(ours[i].size(), theirs[i].size()) << what << " " << i;
        for (std::size_t k = 0; k < ours[i].size(); ++k)
            EXPECT_NEAR(ours[i][k], theirs[i][k], kTol) << what << " " << i << "." << k;
    }
}

std::vector<std::vector<double>> rows(const QJsonArray& a)
{
    std::vector<std::vector<double>> out;
    for (const QJsonValue& r : a)
        out.push_back(numbers(r.toArray()));
    return out;
}

// The colour as the palette number ezdxf resolved: ours to its index.
double aci(ColorRef c)
{
    // Widened to double so that the colour can stand in one row with the coordinates.
    return DxfColourNumber(c);
}

std::vector<XY> vertices(const QJsonArray& a)
{
    std::vector<XY> v;
    for (const QJsonValue& p : a)
        v.push_back({"", p.toArray()[0].toDouble(), p.toArray()[1].toDouble(), 0.0});
    return v;
}

// Binary mode keeps LF, CR LF and NUL bytes exactly as the tests spell them on every platform. The
// stream is a temporary, closed at the end of the statement, so the file is complete before an
// import opens it.
void write(const fs::path& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

// ezdxf makes the drawing and states what it holds, and the import has to agree. Lines, points,
// arcs and texts are compared as sorted rows. Polylines are first sorted into the split one, the
// spline, the face and the rest, because the import reshapes the first three.
TEST(DxfImport, MatchesEzdxfForEveryKindBlocksLayersAndColours)
{
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "plan.dxf";
    const QJsonObject expected = runOracle(QStringLiteral("make"), file);
    ASSERT_FALSE(expected.isEmpty());

    const DxfImport import = ImportDxfFile(file);
    ASSERT_TRUE(import.result.ok()) << import.result.message;
    EXPECT_EQ(import.result.message, "成功读取DXF文件!");
    const DxfEntities& e = import.entities;
    // By now every insertion has been replaced by the entities of its block, so none may be left
    // over.
    EXPECT_TRUE(e.inserts.empty());

    std::vector<std::vector<double>> lines, points, arcs;
    for (const SurveyLine& l : e.lines)
        lines.push_back({l.start.x, l.start.y, l.end.x, l.end.y, aci(l.penColour)});
    expectNear(lines, rows(expected["lines"].toArray()), "lines");
    for (const RefPoint& p : e.points)
        points.push_back({p.point.x, p.point.y});
    expectNear(points, rows(expected["points"].toArray()), "points");
    for (const SurveyArc& a : e.arcs)
        arcs.push_back({a.centre.x, a.centre.y, a.radius, a.startAzimuth, a.endAzimuth, aci(a.penColour)});
    expectNear(arcs, rows(expected["arcs"].toArray()), "arcs");

    // Strings cannot stand in a row of doubles, so they are collected and compared as sorted lists
    // of their own. In the oracle's row the string is item 4 and the colour item 5.
    std::vector<std::vector<double>> texts, theirTexts;
    std::vector<std::string> ourStrings, theirStrings;
    for (const SurveyText& t : e.texts) {
        texts.push_back({t.anchor.x, t.anchor.y, t.size, t.rotation, aci(t.colour)});
        ourStrings.push_back(t.text);
    }
    for (const QJsonValue& v : expected["texts"].toArray()) {
        const QJsonArray t = v.toArray();
        theirTexts.push_back({t[0].toDouble(), t[1].toDouble(), t[2].toDouble(), t[3].toDouble(), t[5].toDouble()});
        theirStrings.push_back(t[4].toString().toStdString());
    }
    expectNear(texts, theirTexts, "texts");
    std::sort(ourStrings.begin(), ourStrings.end());
    std::sort(theirStrings.begin(), theirStrings.end());
    EXPECT_EQ(ourStrings, theirStrings);

    // Polylines: the kinds ezdxf shows as polylines match vertex for vertex; the 2D POLYLINE of 120
    // vertices comes in pieces of 50 sharing their joints; the spline through its fit points; the face
    // closed.
    std::vector<std::vector<double>> ours, theirs;
    // Flattens a polyline into x, y, x, y and so on, with the colour last. Polylines with
    // different vertex counts give rows of different length, which expectNear catches. Where the
    // colour is not compared, both sides pass 0.
    const auto flatRow = [](const std::vector<XY>& v, double colour) {
        std::vector<double> r;
        for (const XY& p : v)
            r.push_back(p.x), r.push_back(p.y);
        r.push_back(colour);
        return r;
    };
    const std::vector<XY> polyline = vertices(expected["polyline"].toArray());
    const std::vector<XY> spline = vertices(expected["spline_fit"].toArray());
    std::vector<XY> face = vertices(expected["face"].toArray());
    // The import closes a face by repeating its first corner, so four corners become the five
    // vertices looked for below.
    face.push_back(face.front());
    std::vector<XY> joined;
    int pieces = 0;
    for (const auto& p : e.plines) {
        // A piece is known by the y of its first vertex: 0, 49 and 98 for the first, second and
        // third, since each starts on the last vertex of the one before. This relies on the pieces
        // arriving in order, because `pieces` counts those already found.
        const bool inPolyline = p->vertices.size() <= 50 && p->vertices.size() > 5 && p->vertices[0].y == 0 + pieces * 49;
        if (p->vertices.size() > 5 && std::fabs(p->vertices[0].y - pieces * 49) < 1e-12 && inPolyline) {
            // From the second piece on the first vertex is skipped, as it repeats the joint. The
            // pieces of 50, 50 and 22 vertices then join to 50 + 49 + 21 = 120.
            joined.insert(joined.end(), p->vertices.begin() + (pieces ? 1 : 0), p->vertices.end());
            ++pieces;
        } else if (p->vertices.size() == spline.size() && p->vertices[1].x == spline[1].x) {
            // Compared exactly, without a tolerance: the fit points must come through as they
            // stand in the file.
            EXPECT_EQ(flatRow(p->vertices, 0), flatRow(spline, 0));
        } else if (p->vertices.size() == 5 && p->vertices[2].x == 4) {
            EXPECT_EQ(flatRow(p->vertices, 0), flatRow(face, 0));
        } else {
            // Whatever was not claimed above must match ezdxf's own list of polylines, colour
            // included.
            ours.push_back(flatRow(p->vertices, aci(p->penColour)));
        }
    }
    EXPECT_EQ(pieces, 3);
    EXPECT_EQ(flatRow(joined, 0), flatRow(polyline, 0));
    for (const QJsonValue& v : expected["plines"].toArray())
        theirs.push_back(flatRow(vertices(v.toArray()[0].toArray()), v.toArray()[1].toDouble()));
    expectNear(ours, theirs, "polylines");
}

TEST(DxfImport, DamagedFilesEndCleanlyWithAMessageAndAddNothing)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const fs::path good = folder / "good.dxf";
    ASSERT_FALSE(runOracle(QStringLiteral("make"), good).isEmpty());
    std::string bytes;
    ASSERT_TRUE(platform::readFileBytes(good, bytes));

    // The cuts run from almost nothing left to only the tail missing. Even at 0.999, with nearly
    // the whole drawing read, no entity may be handed out, because the file does not reach its
    // EOF.
    for (const double share : {0.0001, 0.3, 0.75, 0.999}) {
        const fs::path cut = folder / "cut.dxf";
        write(cut, std::string_view(bytes).substr(0, static_cast<std::size_t>(bytes.size() * share)));
        const DxfImport r = ImportDxfFile(cut);
        EXPECT_EQ(r.result.status, DxfStatus::EndedEarly) << share;
        EXPECT_EQ(r.result.message, "DXF文件不完整（文件提前结束），导入失败!");
        EXPECT_EQ(r.entities.Count(), 0u) << share;
    }

    // A DXF file is pairs of lines, a group code and then its value. Code 67 with value 1 puts an
    // entity in paper space, so in the viewport case only the last LINE counts. The case without
    // EOF holds a finished LINE and is still refused with nothing kept.
    const struct {
        const char* name;
        const char* text;
        DxfStatus status;
        std::size_t lines;
    } cases[] = {
        {"not DXF", "hello\nworld\n", DxfStatus::NotDxf, 0},
        {"empty", "", DxfStatus::EndedEarly, 0},
        {"older version", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n  0\nEOF\n",
         DxfStatus::WrongVersion, 0},
        {"codes without blanks", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1\n20\n2\n11\n3\n21\n4\n0\nENDSEC\n0\nEOF\n",
         DxfStatus::Ok, 1},
        {"model space after a viewport",
         "  0\nSECTION\n  2\nENTITIES\n  0\nVIEWPORT\n 67\n1\n 10\n0\n  0\nLINE\n 67\n1\n 10\n9\n  0\nLINE\n 10\n1\n 20\n2\n"
         " 11\n3\n 21\n4\n  0\nENDSEC\n  0\nEOF\n",
         DxfStatus::Ok, 1},
        {"no EOF", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1\n  0\nENDSEC\n", DxfStatus::EndedEarly, 0},
    };
    for (const auto& c : cases) {
        const fs::path path = folder / "case.dxf";
        write(path, c.text);
        const DxfImport r = ImportDxfFile(path);
        EXPECT_EQ(r.result.status, c.status) << c.name << ": " << r.result.message;
        EXPECT_EQ(r.entities.lines.size(), c.lines) << c.name;
    }
    // When the file cannot be opened the message starts with its path, unlike the messages about a
    // file's content.
    EXPECT_EQ(ImportDxfFile(folder / "missing.dxf").result.message, (folder / "missing.dxf").string() + "无法打开！");
}

// Odd but readable content must not fail the import: what makes no sense is skipped and the rest
// is kept, so of all these entities only two lines remain.
TEST(DxfImport, AbsentCodesShortPolylinesBadArcsAndSelfInsertingBlocks)
{
    QTemporaryDir dir;
    const fs::path path = fs::path(dir.path().toStdString()) / "odd.dxf";
    // The LWPOLYLINE announces five vertices in code 90 and brings one, which is too few to draw.
    // SELF inserts itself, and NONE is not defined in the file. The expected status is still Ok,
    // with neither insertion treated as an error.
    write(path, "  0\nSECTION\n  2\nBLOCKS\n"
                "  0\nBLOCK\n  2\nSELF\n 10\n0\n 20\n0\n"
                "  0\nLINE\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
                "  0\nINSERT\n  2\nSELF\n 10\n5\n 20\n5\n"
                "  0\nENDBLK\n  0\nENDSEC\n"
                "  0\nSECTION\n  2\nENTITIES\n"
                "  0\nLINE\n 10\n100\n 20\n200\n 11\n110\n"                       // no 21
                "  0\nLWPOLYLINE\n 90\n5\n 70\n0\n 10\n1\n 20\n2\n"                 // one vertex of five
                "  0\nARC\n 10\n0\n 20\n0\n 40\n0\n 50\n0\n 51\n90\n"               // radius 0
                "  0\nCIRCLE\n 10\n0\n 20\n0\n 40\n-3\n"                           // negative radius
                "  0\nINSERT\n  2\nSELF\n 10\n100\n 20\n0\n 50\n90\n"
                "  0\nINSERT\n  2\nNONE\n 10\n0\n 20\n0\n"
                "  0\nENDSEC\n  0\nEOF\n");
    const DxfImport r = ImportDxfFile(path);
    ASSERT_TRUE(r.result.ok()) << r.result.message;
    EXPECT_TRUE(r.entities.plines.empty());
    EXPECT_TRUE(r.entities.arcs.empty());
    ASSERT_EQ(r.entities.lines.size(), 2u); // the top-level line and the block's line, once
    // The axes swap on import: DXF x, the east value, goes to our y, and DXF y to our x. Code 11
    // therefore gives end.y 110, and the absent code 21 reads as 0 in end.x.
    EXPECT_EQ(r.entities.lines[0].end.x, 0.0);
    EXPECT_EQ(r.entities.lines[0].end.y, 110.0);
    const SurveyLine& placed = r.entities.lines[1]; // (0,0)-(N 1, E 1) turned 90 degrees at E 100
    // In DXF terms the block's line ends at (1, 1). Turned 90 degrees counter-clockwise that is
    // (-1, 1), and moved 100 east it is (99, 1), which is our x 1 and y 99. The insertion of SELF
    // inside SELF, at (5, 5), adds no line.
    EXPECT_NEAR(placed.start.x, 0, kTol);
    EXPECT_NEAR(placed.start.y, 100, kTol);
    EXPECT_NEAR(placed.end.x, 1, kTol);
    EXPECT_NEAR(placed.end.y, 99, kTol);
}

TEST(DxfImport, MTextFormatCodes)
{
    // A format code runs from its backslash to the semicolon and is dropped, as are the braces
    // around a group, while the text inside stays. A brace that is never closed gives an empty
    // string.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"{\\fArial|b1;Depth 12.3}", "Depth 12.3"},
                 {"\\pxqc;plain", "plain"},
                 {"a {\\C1;red} b", "a red b"},
                 {"{no end", ""},
                 {"plain", "plain"}};
    for (const auto& c : cases)
        EXPECT_EQ(StripMTextFormat(c.in), c.out) << c.in;
}

TEST(DxfImport, PaletteRows)
{
    // Colours are held with red in the lowest byte, so index 1, red, is 0x0000FF. Index 7 is
    // stored as black, 0x000000.
    const struct {
        int index;
        ColorRef colour;
    } cases[] = {{1, 0x0000FF}, {7, 0x000000}, {10, 0x0000FF}, {12, 0x0000E5}, {90, 0x00FF00}, {250, 0x7C7C7C}};
    for (const auto& c : cases)
        EXPECT_EQ(AciColour(c.index), c.colour) << c.index;
    // The way back is not unique: indices 1 and 10 share 0x0000FF, and 1 is the answer. A colour
    // that is not in the palette, such as 0x010203, becomes 7.
    EXPECT_EQ(DxfColourNumber(0x0000FF), 1);
    EXPECT_EQ(DxfColourNumber(0x000000), 7);
    EXPECT_EQ(DxfColourNumber(0x010203), 7);
}

namespace {

// A drawing of the given sections' bodies, as AutoCAD writes its group-code lines.
std::string drawing(std::string_view blocks, std::string_view entities)
{
    std::string s;
    // The BLOCKS section goes in front of ENTITIES, and is left out altogether when a test has no
    // blocks.
    if (!blocks.empty())
        s.append("  0\nSECTION\n  2\nBLOCKS\n").append(blocks).append("  0\nENDSEC\n");
    return s.append("  0\nSECTION\n  2\nENTITIES\n").append(entities).append("  0\nENDSEC\n  0\nEOF\n");
}

// The base point is (0, 0), so the body's coordinates are shifted by the insertion point alone.
// The body must consist of whole lines, each with its line end, or the code and value pairs slip
// out of step.
std::string block(std::string_view name, std::string_view body)
{
    return std::string("  0\nBLOCK\n  2\n").append(name).append("\n 10\n0\n 20\n0\n").append(body).append("  0\nENDBLK\n");
}

// Inserts at east 0 and the given north. Whatever is in `more` follows as further codes of the
// same INSERT, such as a scale in 41 or 42.
std::string insert(std::string_view name, std::string_view north = "0", std::string_view more = "")
{
    return std::string("  0\nINSERT\n  2\n").append(name).append("\n 10\n0\n 20\n").append(north).append("\n").append(more);
}

// Runs from DXF (1, 2) to (3, 4), so after the import start.x is 2 and start.y is 1. Tests put it
// beside bad content to see whether sound entities are kept.
const std::string kGoodLine = "  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n";

// Each call writes over the same file in the folder, so a test can make many imports one after the
// other.
DxfImport importText(const fs::path& folder, std::string_view text)
{
    const fs::path path = folder / "case.dxf";
    write(path, text);
    return ImportDxfFile(path);
}

// Every coordinate, size and angle of what an import placed: finite and within reach.
bool allWithinReach(const DxfEntities& e)
{
    bool ok = true;
    // `ok` stands first in the chain, so once a point has failed no later one can set it back to
    // true.
    const auto point = [&](const XY& p) { ok = ok && std::isfinite(p.x) && std::isfinite(p.y) && InDxfReach(p); };
    for (const SurveyLine& l : e.lines)
        point(l.start), point(l.end);
    for (const RefPoint& p : e.points)
        point(p.point);
    for (const SurveyText& t : e.texts)
        point(t.anchor), ok = ok && std::isfinite(t.size) && std::isfinite(t.rotation);
    for (const SurveyArc& a : e.arcs) {
        // The three points on the arc are checked along with the centre, because a centre and a
        // radius that are each within reach can still put a point beyond it.
        point(a.centre), point(a.startPoint), point(a.midPoint), point(a.endPoint);
        ok = ok && std::isfinite(a.radius) && a.radius <= DxfReach::kCoordinate;
    }
    for (const auto& p : e.plines)
        for (const XY& v : p->vertices)
            point(v);
    return ok;
}

} // namespace

// Each case has one entity with a single number too large or not finite. The import as a whole
// must succeed, and the report must give the entity type, the group code and the number as the
// file spells it.
TEST(DxfImport, ANumberBeyondItsFieldsReachRefusesItsEntityAndIsCounted)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    // The line starts 1e8 north, which is within the reach of 1e9, so the block is sound by itself
    // and only a scaled insertion takes it too far.
    const std::string farBlock = block("FAR", "  0\nLINE\n 10\n0\n 20\n1e8\n 11\n0\n 21\n0\n");
    const struct {
        const char* name;
        std::string blocks, entity;
        const char* first; // the refused field as the report names it
    } cases[] = {
        {"text height", "", "  0\nTEXT\n 10\n1\n 20\n2\n 40\n1e308\n  1\nDepth\n", "TEXT 40 1e308"},
        {"arc radius", "", "  0\nARC\n 10\n1\n 20\n2\n 40\n1e308\n 50\n0\n 51\n90\n", "ARC 40 1e308"},
        {"circle radius beyond a double", "", "  0\nCIRCLE\n 10\n1\n 20\n2\n 40\n1e999\n", "CIRCLE 40 1e999"},
        {"line end", "", "  0\nLINE\n 10\n1\n 20\n2\n 11\n-1e308\n 21\n4\n", "LINE 11 -1e308"},
        {"point", "", "  0\nPOINT\n 10\ninf\n 20\n2\n", "POINT 10 inf"},
        {"text rotation", "", "  0\nTEXT\n 10\n1\n 20\n2\n 40\n2\n  1\nA\n 50\n1e300\n", "TEXT 50 1e300"},
        {"insertion scale", farBlock, insert("FAR", "0", " 41\n1e308\n"), "INSERT 41 1e308"},
        {"light polyline vertex", "", "  0\nLWPOLYLINE\n 90\n2\n 70\n0\n 10\n0\n 20\n0\n 10\n1e300\n 20\n1\n",
         "LWPOLYLINE 10 1e300"},
        {"polyline vertex", "",
         "  0\nPOLYLINE\n100\nAcDb2dPolyline\n 70\n0\n  0\nVERTEX\n 10\n0\n 20\n0\n  0\nVERTEX\n 10\n1\n 20\n1e300\n"
         "  0\nSEQEND\n",
         "POLYLINE 20 1e300"},
        {"block base", "  0\nBLOCK\n  2\nBASE\n 10\n1e300\n 20\n0\n" + kGoodLine + "  0\nENDBLK\n", insert("BASE"),
         "BLOCK 10 1e300"},
        // Each number is within reach, the placed line is not: 1e8 north scaled 1e5 times.
        {"placed beyond reach", farBlock, insert("FAR", "0", " 42\n100000\n"), "INSERT FAR LINE"},
    };
    for (const auto& c : cases) {
        // The good line follows the bad entity, so finding it shows that reading went on after the
        // refusal.
        const DxfImport r = importText(folder, drawing(c.blocks, c.entity + kGoodLine));
        ASSERT_TRUE(r.result.ok()) << c.name << ": " << r.result.message;
        // One bad number counts once, however much it takes along: a bad vertex drops its whole
        // polyline, and a bad base point drops what the block would have placed.
        EXPECT_EQ(r.refused.count, 1u) << c.name;
        // In the last case no single field is at fault, so the report names the insertion, the
        // block and the entity type inside it, and gives no code or number.
        EXPECT_EQ(r.refused.first, c.first) << c.name;
        EXPECT_NE(r.refused.Message().find(c.first), std::string::npos) << c.name;
        EXPECT_EQ(r.entities.Count(), 1u) << c.name << ": only the good line is kept";
        EXPECT_EQ(r.entities.lines.size(), 1u) << c.name;
        EXPECT_TRUE(allWithinReach(r.entities)) << c.name;
    }
    // At the reach itself a value is taken, and nothing is reported.
    const DxfImport edge = importText(folder, drawing("", "  0\nLINE\n 10\n1e9\n 20\n-1e9\n 11\n0\n 21\n0\n"));
    EXPECT_EQ(edge.entities.lines.size(), 1u);
    EXPECT_EQ(edge.refused.count, 0u);
    EXPECT_EQ(edge.refused.Message(), "");
}

TEST(DxfImport, NestedBlocksExpandWithinTheBoundWithoutRecursion)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();

    // A chain of 40,000 blocks, each inserting the next one metre north: the last one's line ends up
    // 40,000 m north, however deep the chain.
    constexpr int kChain = 40000;
    std::string chain;
    // Each block holds nothing but the insertion of the next, one north of its own origin. Only
    // the last has a line, so a single line comes out of the whole chain.
    for (int i = 0; i < kChain; ++i)
        chain += block("C" + std::to_string(i), i + 1 < kChain ? insert("C" + std::to_string(i + 1), "1") : kGoodLine);
    const DxfImport deep = importText(folder, drawing(chain, insert("C0")));
    ASSERT_TRUE(deep.result.ok()) << deep.result.message;
    ASSERT_EQ(deep.entities.lines.size(), 1u);
    // The line starts 2 north within its own block and C0 is inserted at 0. The 39,999 links below
    // it add 1 each, so the start is at 2 + 39,999 = 40,001.
    EXPECT_NEAR(deep.entities.lines[0].start.x, 2 + kChain - 1, kTol);

    // Blocks that insert each other in a ring are each placed once through the ring.
    const DxfImport ring =
        importText(folder, drawing(block("A", kGoodLine + insert("B")) + block("B", kGoodLine + insert("A")), insert("A")));
    ASSERT_TRUE(ring.result.ok()) << ring.result.message;
    // A gives its line and places B, which gives the second. B's insertion of A is not followed
    // again, because A is already being placed.
    EXPECT_EQ(ring.entities.lines.size(), 2u);

    // 24 blocks each inserting the next twice ask for 2^24 lines from 2.5 KB: refused, nothing kept,
    // and the message says why.
    std::string bomb;
    for (int i = 0; i < 24; ++i)
        bomb += block("B" + std::to_string(i), i + 1 < 24 ? insert("B" + std::to_string(i + 1)) + insert("B" + std::to_string(i + 1))
                                                          : kGoodLine);
    // The good line stands before the insertion and could have been kept. The count of 0 below
    // requires that a refused import hands out nothing at all, not even what came first.
    const DxfImport refused = importText(folder, drawing(bomb, kGoodLine + insert("B0")));
    EXPECT_EQ(refused.result.status, DxfStatus::TooLarge);
    EXPECT_EQ(refused.result.message, "DXF文件的块插入展开后超过200万个图元，导入失败，图形未改变!");
    EXPECT_EQ(refused.entities.Count(), 0u);

    // A polyline's vertices count towards the bound: 10^5 insertions of a polyline of 50 vertices are
    // far fewer entities than the bound, but five million items.
    std::string fifty = "  0\nLWPOLYLINE\n 90\n50\n 70\n0\n";
    for (int i = 0; i < 50; ++i)
        fifty += " 10\n" + std::to_string(i) + "\n 20\n0\n";
    std::string tens;
    for (int i = 0; i < 10; ++i)
        tens += insert("P50");
    std::string tree = block("P50", fifty) + block("T1", tens);
    // Each level inserts the one below ten times: T1 places 10 polylines, T2 100, and T5 100,000.
    // At 50 vertices each that is 5,000,000 items against the bound of two million.
    for (int level = 2; level <= 5; ++level) {
        std::string body;
        for (int i = 0; i < 10; ++i)
            body += insert("T" + std::to_string(level - 1));
        tree += block("T" + std::to_string(level), body);
    }
    EXPECT_EQ(importText(folder, drawing(tree, insert("T5"))).result.status, DxfStatus::TooLarge);
}

// Counting items says nothing about their size: 2^19 is 524,288 texts, well below two million, but
// at 204,800 bytes each they need about 107 GB. The bound on memory, 1024 MB, has to refuse them.
TEST(DxfImport, ExpansionIsBoundByTheBytesItWouldHold)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const std::string longText = "  0\nTEXT\n 10\n1\n 20\n2\n 40\n1\n  1\n" + std::string(200 * 1024, 'W') + "\n";
    // Blocks B0..B(levels-1) each insert the next twice; the last holds the long text.
    const auto doubling = [&](int levels) {
        std::string blocks;
        // Block i refers to block i + 1, so the last one referred to is B(levels). It is appended
        // after the loop, and with n levels its text is placed 2^n times.
        for (int i = 0; i < levels; ++i)
            blocks += block("B" + std::to_string(i), insert("B" + std::to_string(i + 1)) + insert("B" + std::to_string(i + 1)));
        return blocks + block("B" + std::to_string(levels), longText);
    };
    // 2^19 placements of a 200 KB text: some 100 GB in a file of 200 KB, within the count bound:
    // refused before anything is placed, with the reason.
    const DxfImport bomb = importText(folder, drawing(doubling(19), kGoodLine + insert("B0")));
    EXPECT_EQ(bomb.result.status, DxfStatus::TooLarge);
    EXPECT_EQ(bomb.result.message, "DXF文件的块插入展开后所需内存超过1024MB，导入失败，图形未改变!");
    EXPECT_EQ(bomb.entities.Count(), 0u);

    // The same text placed 2^8 times (some 50 MB) is a drawing.
    const DxfImport fits = importText(folder, drawing(doubling(8), insert("B0")));
    ASSERT_TRUE(fits.result.ok()) << fits.result.message;
    ASSERT_EQ(fits.entities.texts.size(), 256u);
    // The last of the 256 copies must have its full length, so no text is shortened to fit the
    // bound.
    EXPECT_EQ(fits.entities.texts[255].text.size(), 200u * 1024u);
}

// A line has to end somewhere, and a reader that waits for a line end in a run of NUL bytes would
// collect them without limit. The tests try a finite run, an endless one and a single NUL within a
// group code.
TEST(DxfImport, ALineOfNulBytesMeetsTheLineBound)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    // A file of NUL bytes (no line end anywhere) is refused as no drawing.
    const DxfImport file = importText(folder, std::string(4 << 20, '\0'));
    EXPECT_EQ(file.result.status, DxfStatus::NotDxf);
    EXPECT_EQ(file.result.message, "文件不是DXF格式，导入失败!");

    // One that never ends is refused after about the bound, not read to its end; NUL bytes within a
    // drawing's own lines are no number either.
    testsupport::EndlessDxf nuls(folder, "  0\nSECTION\n  2\nENTITIES\n", std::string(64 * 1024, '\0'));
    ASSERT_TRUE(nuls.ok());
    EXPECT_EQ(ImportDxfFile(nuls.path()).result.status, DxfStatus::NotDxf);
    // The limit is 2 * 2^20 = 2,097,152 bytes, or 32 chunks of 64 KB, which leaves room for
    // buffering on top of the bound for one line.
    EXPECT_LT(nuls.fed(), std::size_t{2} << 20);
    // The group code reads "  0", NUL, " 9". Code that handles the line as a C string would stop
    // at the NUL and take it for a plain 0.
    constexpr char kNulInCode[] = "  0\nSECTION\n  2\nENTITIES\n  0\0 9\nLINE\n  0\nENDSEC\n  0\nEOF\n";
    // The length is passed because a std::string made from the bare pointer would end at the first
    // NUL. The 1 taken off is the terminator that `sizeof` counts.
    EXPECT_EQ(importText(folder, std::string(kNulInCode, sizeof kNulInCode - 1)).result.status, DxfStatus::NotDxf);
}

// Names of layers and blocks are compared with their blanks, and texts keep theirs. Only the words
// that give the file its structure, such as SECTION or TEXT, are recognised with blanks around
// them.
TEST(DxfImport, NamesAndTextsAreKeptAsTheFileHasThem)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    // Two layers whose names differ by one trailing blank. A negative colour number in code 62
    // means the layer is switched off, so texts on "Depth" are not imported.
    const std::string layers = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n"
                               "  0\nLAYER\n  2\nDepth \n 62\n3\n  0\nLAYER\n  2\nDepth\n 62\n-5\n  0\nENDTAB\n  0\nENDSEC\n";
    const auto text = [](std::string_view layer, std::string_view value) {
        return std::string("  0\nTEXT\n  8\n").append(layer).append("\n 10\n1\n 20\n2\n 40\n1\n  1\n").append(value).append("\n");
    };
    // A text of blanks is an entity, an empty one is not. With CR LF line ends the CR belongs to
    // the line end and is dropped, while the blank in front of it stays in "12.5 ".
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> texts;
    } cases[] = {
        {"blanks around a text", drawing("", text("0", " 12.5 ")), {" 12.5 "}},
        {"a text of blanks only", drawing("", text("0", "   ")), {"   "}},
        {"an empty text", drawing("", text("0", "")), {}},
        {"line ends CR LF", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nTEXT\r\n 10\r\n1\r\n 20\r\n2\r\n  1\r\n12.5 \r\n"
                            "  0\r\nENDSEC\r\n  0\r\nEOF\r\n", {"12.5 "}},
        // "Depth " is on; "Depth" is off: a layer name with a blank is another layer.
        {"layer names", layers + drawing("", text("Depth ", "on") + text("Depth", "off")), {"on"}},
        {"block names", drawing(block("P ", text("0", "in P ")) + block("P", text("0", "in P")), insert("P ")), {"in P "}},
        {"structure words with blanks", "  0\n SECTION \n  2\n ENTITIES\n  0\nTEXT \n  1\nx\n  0\nENDSEC  \n  0\nEOF\n", {"x"}},
    };
    for (const auto& c : cases) {
        const DxfImport r = importText(folder, c.file);
        ASSERT_TRUE(r.result.ok()) << c.name << ": " << r.result.message;
        std::vector<std::string> texts;
        for (const SurveyText& t : r.entities.texts)
            texts.push_back(t.text);
        EXPECT_EQ(texts, c.texts) << c.name;
    }
    // The layer's colour comes with the name as written.
    const DxfImport coloured = importText(folder, layers + drawing("", text("Depth ", "on")));
    // Stops the test here if the text is missing, since the next line reads the first element.
    ASSERT_EQ(coloured.entities.texts.size(), 1u);
    EXPECT_EQ(coloured.entities.texts[0].colour, AciColour(3));
}

// Progress and cancel go through the same ImportProgress object, which the caller may leave out. A
// cancelled import has its own status and message, and hands out no entities.
TEST(DxfImport, ProgressReachesTheEndAndACancelKeepsNothing)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    std::string lines;
    for (int i = 0; i < 5000; ++i)
        lines += kGoodLine;
    const fs::path path = folder / "many.dxf";
    // The insertion makes the import do some placing after the read, so 100 percent has to cover
    // both steps. The total is 5000 lines plus one from the block.
    write(path, drawing(block("B", kGoodLine), lines + insert("B")));

    ImportProgress progress;
    const DxfImport read = ImportDxfFile(path, &progress);
    ASSERT_TRUE(read.result.ok()) << read.result.message;
    EXPECT_EQ(read.entities.lines.size(), 5001u);
    EXPECT_EQ(progress.Percent(), 100);

    ImportProgress cancelled;
    // The cancel is set before the import starts and stays set, so the same object also serves the
    // call to FlattenDxf below.
    cancelled.Cancel();
    const DxfImport none = ImportDxfFile(path, &cancelled);
    EXPECT_EQ(none.result.status, DxfStatus::Cancelled);
    EXPECT_EQ(none.result.message, kDxfCancelledText);
    EXPECT_EQ(none.entities.Count(), 0u);

    // A cancel after the read stops the placing of the insertions too.
    CDxfReader reader;
    // The read gets no progress object and therefore runs to its end. Only the placing that
    // follows sees the cancel.
    ASSERT_TRUE(reader.ReadDxfFile(path).ok());
    const DxfImport unplaced = FlattenDxf(reader, &cancelled);
    EXPECT_EQ(unplaced.result.status, DxfStatus::Cancelled);
    EXPECT_EQ(unplaced.entities.Count(), 0u);
}

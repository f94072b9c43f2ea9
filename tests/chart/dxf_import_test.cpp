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

#include "oracle.h"
#include "chart/chart_geometry.h"
#include "chart/dxf_import.h"
#include "platform/text.h"

using namespace chart;
namespace fs = std::filesystem;

namespace {

constexpr double kTol = 1e-9;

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

void expectNear(std::vector<std::vector<double>> ours, std::vector<std::vector<double>> theirs, const char* what)
{
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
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
    return DxfColourNumber(c);
}

std::vector<XY> vertices(const QJsonArray& a)
{
    std::vector<XY> v;
    for (const QJsonValue& p : a)
        v.push_back({"", p.toArray()[0].toDouble(), p.toArray()[1].toDouble(), 0.0});
    return v;
}

void write(const fs::path& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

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
    face.push_back(face.front());
    std::vector<XY> joined;
    int pieces = 0;
    for (const auto& p : e.plines) {
        const bool inPolyline = p->vertices.size() <= 50 && p->vertices.size() > 5 && p->vertices[0].y == 0 + pieces * 49;
        if (p->vertices.size() > 5 && std::fabs(p->vertices[0].y - pieces * 49) < 1e-12 && inPolyline) {
            joined.insert(joined.end(), p->vertices.begin() + (pieces ? 1 : 0), p->vertices.end());
            ++pieces;
        } else if (p->vertices.size() == spline.size() && p->vertices[1].x == spline[1].x) {
            EXPECT_EQ(flatRow(p->vertices, 0), flatRow(spline, 0));
        } else if (p->vertices.size() == 5 && p->vertices[2].x == 4) {
            EXPECT_EQ(flatRow(p->vertices, 0), flatRow(face, 0));
        } else {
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

    for (const double share : {0.0001, 0.3, 0.75, 0.999}) {
        const fs::path cut = folder / "cut.dxf";
        write(cut, std::string_view(bytes).substr(0, static_cast<std::size_t>(bytes.size() * share)));
        const DxfImport r = ImportDxfFile(cut);
        EXPECT_EQ(r.result.status, DxfStatus::EndedEarly) << share;
        EXPECT_EQ(r.result.message, "DXF文件不完整（文件提前结束），导入失败!");
        EXPECT_EQ(r.entities.Count(), 0u) << share;
    }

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
    EXPECT_EQ(ImportDxfFile(folder / "missing.dxf").result.message, (folder / "missing.dxf").string() + "无法打开！");
}

TEST(DxfImport, AbsentCodesShortPolylinesBadArcsAndSelfInsertingBlocks)
{
    QTemporaryDir dir;
    const fs::path path = fs::path(dir.path().toStdString()) / "odd.dxf";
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
    EXPECT_EQ(r.entities.lines[0].end.x, 0.0);
    EXPECT_EQ(r.entities.lines[0].end.y, 110.0);
    const SurveyLine& placed = r.entities.lines[1]; // (0,0)-(N 1, E 1) turned 90 degrees at E 100
    EXPECT_NEAR(placed.start.x, 0, kTol);
    EXPECT_NEAR(placed.start.y, 100, kTol);
    EXPECT_NEAR(placed.end.x, 1, kTol);
    EXPECT_NEAR(placed.end.y, 99, kTol);
}

TEST(DxfImport, MTextFormatCodes)
{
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
    const struct {
        int index;
        ColorRef colour;
    } cases[] = {{1, 0x0000FF}, {7, 0x000000}, {10, 0x0000FF}, {12, 0x0000E5}, {90, 0x00FF00}, {250, 0x7C7C7C}};
    for (const auto& c : cases)
        EXPECT_EQ(AciColour(c.index), c.colour) << c.index;
    EXPECT_EQ(DxfColourNumber(0x0000FF), 1);
    EXPECT_EQ(DxfColourNumber(0x000000), 7);
    EXPECT_EQ(DxfColourNumber(0x010203), 7);
}

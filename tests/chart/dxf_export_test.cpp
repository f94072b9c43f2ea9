// DXF export read back by ezdxf and by our own import.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "oracle.h"
#include "chart/dxf_export.h"
#include "chart/dxf_import.h"
#include "platform/text.h"

using namespace chart;
namespace fs = std::filesystem;

namespace {

// Runs the oracle script in its `read` mode and parses what it prints. Output that is no JSON
// object gives an empty object, whose missing fields read as 0 or as empty arrays.
QJsonObject readByEzdxf(const fs::path& file)
{
    return QJsonDocument::fromJson(testsupport::RunOracle(QStringLiteral(SURVEY_TEST_DIR "/dxf_oracle.py"),
                                                          {QStringLiteral("read"), QString::fromStdString(file.string())}))
        .object();
}

// Puts one entity of each kind into the layer, with different palette colours and some Chinese
// text so that mix-ups show after the round trip. The expected counts in the tests below rest on
// exactly this set: another entity here changes them.
void fill(CLayer& layer)
{
    SurveyLine l;
    l.name = "测线1", l.start = {"", 3400000.5, 500000.25, 0}, l.end = {"", 3400100.75, 500050.5, 0};
    l.penColour = AciColour(3);
    layer.m_lines.m_lines.Append(l);
    SurveyText t;
    t.text = "水深 5米", t.size = 15, t.rotation = -30, t.colour = AciColour(1), t.anchor = {"", 3400010, 500010, 0};
    layer.m_texts.m_texts.Append(t);
    RefPoint r;
    r.point = {"K1", 3400020, 500020, 0}, r.code = "控制";
    layer.m_refPoints.m_refPoints.Append(r);
    SurveyArc a;
    a.centre = {"", 3400030, 500030, 0}, a.radius = 12.5, a.startAzimuth = 30, a.endAzimuth = 120;
    a.penColour = AciColour(5);
    // The call comes after the centre, the radius and both azimuths are set, since it completes
    // the record from what is already there.
    CDrawSurveyArc::CompleteArc(a);
    layer.m_arcs.m_arcs.Append(a);
    // Polylines are held by shared pointer, unlike the other kinds, which are appended by value.
    auto p = std::make_shared<CDrawSurveyBasePLine>();
    p->name = "航道", p->penColour = AciColour(30);
    p->vertices = {{"", 3400000, 500000, 0}, {"", 3400005, 500001, 0}, {"", 3400002, 500009, 0}};
    layer.m_plines.m_plines.Append(p);
}

// One row for each writer, so the same checks run on both formats. The rotations -30 and 330 are
// the same angle, a full turn apart.
struct Format {
    const char* name;
    ExportResult (*write)(const fs::path&, const CLayer&, ExportKinds);
    int count;          // model-space entities ezdxf sees
    double textRotation; // as ezdxf reads it
};

} // namespace

// Each file is read twice, by ezdxf as an independent reader and by our own import. Checks that
// hold for one format only are guarded by the row's name.
TEST(DxfExport, EzdxfAndOurImportReadWhatWeWrite)
{
    QTemporaryDir dir;
    CLayer layer;
    fill(layer);
    const Format formats[] = {
        // line, 2 labels, text, arc, point, code label, polyline, 2 labels
        {"2000", ExportDxf2000, 10, -30},
        {"R12", ExportDxfR12, 10, 330},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        const fs::path file = fs::path(dir.path().toStdString()) / (std::string(f.name) + ".dxf");
        const ExportResult r = f.write(file, layer, ExportKinds{});
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.message, "导航图形文件成功导出至DXF文件!");

        const QJsonObject o = readByEzdxf(file);
        EXPECT_TRUE(o["errors"].toArray().isEmpty()) << QJsonDocument(o["errors"].toArray()).toJson().toStdString();
        EXPECT_EQ(o["count"].toInt(), f.count);
        ASSERT_EQ(o["lines"].toArray().size(), 1);
        ASSERT_EQ(o["arcs"].toArray().size(), 1);
        // The oracle's row holds start x, start y, end x, end y and the colour number.
        const QJsonArray line = o["lines"].toArray()[0].toArray();
        EXPECT_NEAR(line[0].toDouble(), 3400000.5, 1e-4);
        EXPECT_NEAR(line[3].toDouble(), 500050.5, 1e-4);
        // The row holds centre x and y, radius, start, end and colour, with the angles already
        // turned back into azimuths. Azimuths run clockwise from north and DXF angles
        // counter-clockwise from east, so the ends swap: 90 - 120 = -30, or 330, is the DXF start,
        // and 90 - 30 = 60 the DXF end.
        const QJsonArray arc = o["arcs"].toArray()[0].toArray();
        EXPECT_NEAR(arc[2].toDouble(), 12.5, 1e-5);
        EXPECT_NEAR(arc[3].toDouble(), 30, 1e-5); // DXF 330 to 60
        EXPECT_NEAR(arc[4].toDouble(), 120, 1e-5);
        bool found = false;
        // The labels arrive as texts too, so the one wanted is looked up by its content. `found`
        // makes the test fail if the loop never meets it.
        for (const QJsonValue& v : o["texts"].toArray()) {
            const QJsonArray t = v.toArray();
            if (t[4].toString() != QStringLiteral("水深 5米"))
                continue;
            found = true;
            EXPECT_EQ(t[2].toInt(), 15);
            EXPECT_NEAR(t[3].toDouble(), f.textRotation, 1e-6);
            // The string has 8 GBK bytes: two for each of its three Chinese characters, one for
            // the blank and one for the digit. At size 15 that gives 9 * 15 / 7, about 19.29.
            if (std::string(f.name) == "2000") // the box is as wide as the text's GBK bytes
                EXPECT_NEAR(t[6].toDouble(), (8 + 1) * 15 / 7.0, 1e-6);
        }
        EXPECT_TRUE(found);
        if (std::string(f.name) == "2000") {
            EXPECT_EQ(arc[5].toInt(), 5);
            EXPECT_EQ(line[4].toInt(), 3);
            EXPECT_EQ(o["layers"].toObject()["TextLayer"].toInt(), 2);
            EXPECT_EQ(o["entity_layers"].toArray().size(), 5);
            EXPECT_EQ(o["codepage"].toString(), QStringLiteral("ANSI_936"));
        }

        // Our import gives back the geometry (the labels come as texts of their own).
        const DxfImport back = ImportDxfFile(file);
        ASSERT_TRUE(back.result.ok()) << back.result.message;
        ASSERT_EQ(back.entities.lines.size(), 1u);
        EXPECT_NEAR(back.entities.lines[0].end.x, 3400100.75, 1e-4);
        // The pen colour comes back from the 2000 format only. A line imported from the R12 file
        // has colour 0.
        EXPECT_EQ(back.entities.lines[0].penColour, std::string(f.name) == "2000" ? AciColour(3) : 0u);
        ASSERT_EQ(back.entities.arcs.size(), 1u);
        EXPECT_NEAR(back.entities.arcs[0].startAzimuth, 30, 1e-5);
        EXPECT_NEAR(back.entities.arcs[0].endAzimuth, 120, 1e-5);
        ASSERT_EQ(back.entities.points.size(), 1u);
        EXPECT_NEAR(back.entities.points[0].point.y, 500020, 1e-3);
        ASSERT_EQ(back.entities.plines.size(), 1u);
        EXPECT_EQ(back.entities.plines[0]->vertices.size(), 3u);
        EXPECT_NEAR(back.entities.plines[0]->vertices[2].y, 500009, 1e-3);
        // Six texts: the text itself, two labels of the line, the point's code and two labels of
        // the polyline.
        EXPECT_EQ(back.entities.texts.size(), 6u);
    }
}

TEST(DxfExport, AFailedExportKeepsTheOldFile)
{
    QTemporaryDir dir;
    CLayer layer;
    fill(layer);
    const fs::path folder = dir.path().toStdString();
    for (auto write : {ExportDxf2000, ExportDxfR12}) {
        // A folder in the target's place cannot be replaced (as root a read-only folder could be).
        const fs::path target = folder / "busy.dxf";
        // The second writer's pass runs this again, which is fine because create_directories
        // accepts folders that exist. The inner folder keeps the target from being empty, and its
        // survival shows that nothing was cleared away.
        fs::create_directories(target / "keep");
        const ExportResult r = write(target, layer, ExportKinds{});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, "无法创建文件" + target.string());
        EXPECT_TRUE(fs::exists(target / "keep"));
        // The parent folder `no` does not exist, so not even a temporary file can be created
        // there.
        const ExportResult missing = write(folder / "no" / "x.dxf", layer, ExportKinds{});
        EXPECT_FALSE(missing.ok);
        // Neither failure may leave a temporary file beside the target. The iterator does not
        // descend, so only the folder itself is looked at.
        for (const auto& e : fs::directory_iterator(folder))
            EXPECT_NE(e.path().extension(), ".tmp") << e.path();
    }
}

TEST(DxfExport, NothingChosenWritesAnEmptyDrawing)
{
    QTemporaryDir dir;
    CLayer layer;
    fill(layer);
    // The layer is full, so an empty drawing can only come from these five flags, one for each
    // kind.
    const ExportKinds none{false, false, false, false, false};
    const fs::path file = fs::path(dir.path().toStdString()) / "empty.dxf";
    // Both writers use the same path, so the second pass also has to replace an existing file.
    for (auto write : {ExportDxf2000, ExportDxfR12}) {
        ASSERT_TRUE(write(file, layer, none).ok);
        const QJsonObject o = readByEzdxf(file);
        EXPECT_EQ(o["count"].toInt(), 0);
        EXPECT_TRUE(o["errors"].toArray().isEmpty());
    }
}

// Entities with a value that is no finite number (left by an older import or a damaged file) are left
// out of both formats and out of the extents in the header: a DXF reader cannot take "nan" or "inf".
TEST(DxfExport, NonFiniteEntitiesAreLeftOut)
{
    QTemporaryDir dir;
    CLayer layer;
    fill(layer);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    // Each added entity has its bad value in another place: the line's start x, both anchor
    // coordinates of the text, the point's y, the arc's radius and one vertex of the polyline.
    SurveyLine l;
    l.start = {"", nan, 500000, 0}, l.end = {"", 3400000, 500000, 0};
    layer.m_lines.m_lines.Append(l);
    SurveyText t;
    t.text = "坏", t.size = 10, t.anchor = {"", inf, inf, 0};
    layer.m_texts.m_texts.Append(t);
    RefPoint r;
    r.point = {"K9", 3400000, -inf, 0};
    layer.m_refPoints.m_refPoints.Append(r);
    SurveyArc a;
    a.centre = {"", 3400000, 500000, 0}, a.radius = inf;
    layer.m_arcs.m_arcs.Append(a);
    auto p = std::make_shared<CDrawSurveyBasePLine>();
    // One bad vertex of two must drop the whole polyline, labels included.
    p->vertices = {{"", 3400000, 500000, 0}, {"", 3400001, nan, 0}};
    layer.m_plines.m_plines.Append(p);
    // The counts are those of `fill` alone, so the five bad entities and their labels must add
    // nothing.
    const Format formats[] = {{"2000", ExportDxf2000, 10, -30}, {"R12", ExportDxfR12, 10, 330}};
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        const fs::path file = fs::path(dir.path().toStdString()) / (std::string(f.name) + ".dxf");
        ASSERT_TRUE(f.write(file, layer, ExportKinds{}).ok);
        std::string bytes;
        ASSERT_TRUE(platform::readFileBytes(file, bytes));
        // The search finds these letters anywhere in the file, in names and texts as well. An
        // entity in `fill` named "info", for example, would fail here although its numbers are
        // finite.
        for (const char* word : {"nan", "NAN", "inf", "INF"})
            EXPECT_EQ(bytes.find(word), std::string::npos) << word;
        const QJsonObject o = readByEzdxf(file);
        EXPECT_TRUE(o["errors"].toArray().isEmpty());
        EXPECT_EQ(o["count"].toInt(), f.count) << "only the sound entities";
    }
}

/*
 * Turns one layer of the chart into a DXF file, either through dxflib (ExportDxf2000) or through
 * CDXF (ExportDxfR12). Each collection is taken as a snapshot and filtered by FiniteOnes, so both
 * formats leave out the same entities. Writer2000 writes straight to the file as it goes, so its
 * calls must run header, tables, entities; the last one closes the drawing with EOF. Chart points
 * hold north in x and east in y, so coordinates are handed to dxflib as y, x.
 */
#include "chart/dxf_export.h"

#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "chart/chart_geometry.h"
#include "chart/drawing_extents.h"
#include "chart/dxf.h"
#include "chart/dxf_reader.h"
#include "platform/angles.h"
#include "platform/text.h"

namespace chart {
namespace {

using platform::kPi;
const char* const kSucceeded = "导航图形文件成功导出至DXF文件!";

ExportResult cannotCreate(const std::filesystem::path& path)
{
    return {false, "无法创建文件" + path.string()};
}

struct Extents {
    double minE = 0, minN = 0, maxE = 0, maxN = 0;
};

// The layer's bounding box turned to DXF order: y (east) becomes E, x (north) becomes N. With
// nothing to measure it gives all zeros, so the header still gets plain numbers. The kinds to
// export are not asked, so leaving out a kind does not shrink the box.
Extents extentsOf(const CLayer& layer)
{
    DrawingExtents d;
    d.AddLayer(layer, false);
    if (d.Empty())
        return {};
    const WorldRect& b = d.Box();
    return {b.minY, b.minX, b.maxY, b.maxX};
}

// An entity with a value that is no finite number is left out of the file: a DXF reader cannot
// take "nan" or "inf", and one damaged entity must not cost the drawing.
bool finite(const XY& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
bool finite(const SurveyLine& l)
{
    return finite(l.start) && finite(l.end);
}
bool finite(const SurveyText& t)
{
    return finite(t.anchor) && std::isfinite(t.size) && std::isfinite(t.rotation);
}
bool finite(const RefPoint& r)
{
    return finite(r.point);
}
bool finite(const SurveyArc& a)
{
    return finite(a.centre) && finite(a.startPoint) && finite(a.midPoint) && finite(a.endPoint) &&
           std::isfinite(a.radius) && std::isfinite(a.startAzimuth) && std::isfinite(a.endAzimuth) &&
           std::isfinite(a.midAzimuth);
}
bool finite(const CDrawSurveyBasePLine& p)
{
    // One bad vertex drops the whole polyline, since leaving out the vertex alone would join its
    // neighbours by a line that is not in the chart. An empty polyline passes, so callers must
    // test for vertices before they use front or back.
    return std::all_of(p.vertices.begin(), p.vertices.end(), [](const XY& v) { return finite(v); });
}

// The finite entities of a collection, in order, with the snapshot that keeps them alive.
template <class Snapshot>
class FiniteOnes {
public:
    // Filters once, at construction. m_items points into the collection that m_all holds, so the
    // pointers are good as long as this object lives; a range-for over a temporary FiniteOnes
    // keeps it to the end of the loop.
    explicit FiniteOnes(Snapshot all) : m_all(std::move(all))
    {
        for (const auto& e : *m_all)
            if (finite(deref(e)))
                m_items.push_back(&deref(e));
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    // Two overloads let one loop serve entities stored by value and polylines stored by shared
    // pointer. For a shared pointer the second is more specialised and wins, so Item names the
    // polyline itself. A stored pointer must not be null.
    template <class T>
    static const T& deref(const T& e) { return e; }
    template <class T>
    static const T& deref(const std::shared_ptr<const T>& e) { return *e; }
    using Item = std::remove_cvref_t<decltype(deref(*std::declval<Snapshot>()->begin()))>;

    Snapshot m_all;
    std::vector<const Item*> m_items;
};

// Writes the drawing as dxflib lays out an AutoCAD 2000 file.
class Writer2000 {
public:
    Writer2000(DL_Dxf& dxf, DL_WriterA& dw) : m_dxf(dxf), m_dw(dw) {}

    void header(const Extents& e)
    {
        // writeHeader leaves the HEADER section open after the version, so the variables that
        // follow belong to it until sectionEnd.
        m_dxf.writeHeader(m_dw);
        // The texts are written in GBK; without the code page readers take them as Latin-1.
        m_dw.dxfString(9, "$DWGCODEPAGE");
        m_dw.dxfString(3, "ANSI_936");
        m_dw.dxfString(9, "$INSUNITS");
        m_dw.dxfInt(70, 4);
        m_dw.dxfString(9, "$DIMEXE");
        m_dw.dxfReal(40, 1.25);
        m_dw.dxfString(9, "$TEXTSTYLE");
        m_dw.dxfString(7, "Standard");
        point("$EXTMIN", e.minE, e.minN, -1.0001);
        point("$EXTMAX", e.maxE, e.maxN, 1.0001);
        point("$LIMMIN", e.minE, e.minN, std::nan(""));
        point("$LIMMAX", e.maxE, e.maxN, std::nan(""));
        m_dw.sectionEnd();
    }

    void tables()
    {
        m_dw.sectionTables();
        m_dxf.writeVPort(m_dw);
        static const char* const types[] = {"BYBLOCK", "BYLAYER", "CONTINUOUS", "ACAD_ISO02W100", "ACAD_ISO03W100",
                                            "ACAD_ISO04W100", "ACAD_ISO05W100", "BORDER", "BORDER2", "BORDERX2",
                                            "CENTER", "CENTER2", "CENTERX2", "DASHDOT", "DASHDOT2", "DASHDOTX2",
                                            "DASHED", "DASHED2", "DASHEDX2", "DIVIDE", "DIVIDE2", "DIVIDEX2", "DOT",
                                            "DOT2", "DOTX2"};
        // The number given to a table must match the entries written after it: 25 names in types,
        // 6 in layers below.
        m_dw.tableLinetypes(25);
        for (const char* t : types)
            m_dxf.writeLinetype(m_dw, DL_LinetypeData(t, t, 0, 0, 0.0));
        m_dw.tableEnd();
        static const struct {
            const char* name;
            int colour;
        } layers[] = {{"0", 7}, {"LineLayer", 7}, {"TextLayer", 2}, {"PolyLineLayer", 3}, {"RefPointLayer", 1}, {"ArcLayer", 5}};
        m_dw.tableLayers(6);
        for (const auto& l : layers)
            m_dxf.writeLayer(m_dw, DL_LayerData(l.name, 0), DL_Attributes("", l.colour, 100, "CONTINUOUS", 1.0));
        m_dw.tableEnd();
        m_dw.tableStyle(1);
        m_dxf.writeStyle(m_dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
        m_dw.tableEnd();
        m_dxf.writeView(m_dw);
        m_dxf.writeUcs(m_dw);
        m_dw.tableAppid(1);
        m_dxf.writeAppid(m_dw, "ACAD");
        m_dw.tableEnd();
        m_dxf.writeDimStyle(m_dw, 1, 1, 1, 1, 1);
        // The call without a name opens the BLOCK_RECORD table, the named calls add to it and the
        // tableEnd after them closes it. A name added here needs its BLOCK in the list below.
        m_dxf.writeBlockRecord(m_dw);
        m_dxf.writeBlockRecord(m_dw, "myblock1");
        m_dxf.writeBlockRecord(m_dw, "myblock2");
        m_dw.tableEnd();
        m_dw.sectionEnd();
        m_dw.sectionBlocks();
        for (const char* b : {"*Model_Space", "*Paper_Space", "*Paper_Space0", "myblock1", "myblock2"}) {
            m_dxf.writeBlock(m_dw, DL_BlockData(b, 0, 0.0, 0.0, 0.0));
            m_dxf.writeEndBlock(m_dw, b);
        }
        m_dw.sectionEnd();
    }

    // Writes the chosen kinds one after another into a single ENTITIES section, then the OBJECTS
    // section and the EOF group that complete looks for. Nothing may be written through m_dw
    // afterwards.
    void entities(const CLayer& layer, ExportKinds k)
    {
        m_dw.sectionEntities();
        if (k.lines)
            for (const SurveyLine* l : FiniteOnes(layer.m_lines.m_lines.Get())) {
                m_dxf.writeLine(m_dw, DL_LineData(l->start.y, l->start.x, 0, l->end.y, l->end.x, 0),
                                attributes("LineLayer", DxfColourNumber(l->penColour)));
                nameLabels(l->name, {l->start, l->end}, "LineLayer", DxfColourNumber(l->penColour));
            }
        // Height is the chart's size over 6, the reverse of the import's times 6: size 18 gives
        // 3.0. The width allows one byte more than the text has: two Chinese characters are 4 GBK
        // bytes, so at size 14 the box is (4 + 1) * 14 / 7 = 10 wide.
        if (k.texts)
            for (const SurveyText* t : FiniteOnes(layer.m_texts.m_texts.Get()))
                mtext(t->anchor, t->text, t->size / 6.0, (gbkLength(t->text) + 1) * t->size / 7.0, t->rotation, "TextLayer",
                      DxfColourNumber(t->colour));
        // The chart's arc runs clockwise and the DXF's counter-clockwise, so the ends trade
        // places: start 360 (north) and end 90 (east) become the DXF run from 360 to 90.
        if (k.arcs)
            for (const SurveyArc* a : FiniteOnes(layer.m_arcs.m_arcs.Get()))
                m_dxf.writeArc(m_dw, DL_ArcData(a->centre.y, a->centre.x, 0, a->radius, DxfAzimuth(a->endAzimuth), DxfAzimuth(a->startAzimuth)),
                               attributes("ArcLayer", DxfColourNumber(a->penColour)));
        if (k.refPoints)
            for (const RefPoint* r : FiniteOnes(layer.m_refPoints.m_refPoints.Get())) {
                m_dxf.writePoint(m_dw, DL_PointData(r->point.y, r->point.x, 0), attributes("RefPointLayer", 1));
                if (!r->code.empty())
                    mtext(r->point, r->code, 0.7, 0.6 * (gbkLength(r->code) + 1), 0, "RefPointLayer", 1);
            }
        if (k.plines)
            for (const CDrawSurveyBasePLine* p : FiniteOnes(layer.m_plines.m_plines.Get()))
                polyline(*p);
        m_dw.sectionEnd();
        m_dxf.writeObjects(m_dw);
        m_dxf.writeObjectsEnd(m_dw);
        m_dw.dxfEOF();
    }

private:
    static DL_Attributes attributes(const char* layer, int colour) { return DL_Attributes(layer, colour, -1, "BYLAYER", 1.0); }
    static double gbkLength(const std::string& s) { return static_cast<double>(platform::utf8ToGbk(s).size()); }

    void point(const char* name, double x, double y, double z)
    {
        m_dw.dxfString(9, name);
        m_dw.dxfReal(10, x);
        m_dw.dxfReal(20, y);
        if (!std::isnan(z))
            m_dw.dxfReal(30, z);
    }

    // The label is wrapped by DxfLabel while still UTF-8 and then converted as a whole. The
    // rotation keeps its direction, unlike arc azimuths, and only changes its unit.
    void mtext(const XY& at, const std::string& text, double height, double width, double degrees, const char* layer, int colour)
    {
        // dxflib takes the angle in radians and writes degrees to group 50.
        m_dxf.writeMText(m_dw,
                         DL_MTextData(at.y, at.x, 0, 1, 0, 0, height, width, 1, 1, 1, 0.5,
                                      platform::utf8ToGbk(DxfLabel(text)), "Standard", degrees * kPi / 180.0),
                         attributes(layer, colour));
    }

    // Puts the name, level, at each given point. The box width follows the byte count: "L1" gets
    // 0.4 * (2 + 1) = 1.2.
    void nameLabels(const std::string& name, std::initializer_list<XY> at, const char* layer, int colour)
    {
        if (name.empty())
            return;
        for (const XY& p : at)
            mtext(p, name, 0.5, 0.4 * (gbkLength(name) + 1), 0, layer, colour);
    }

    void polyline(const CDrawSurveyBasePLine& p)
    {
        if (p.vertices.empty())
            return;
        const int colour = DxfColourNumber(p.penColour);
        // The vertex count goes out ahead of the vertices and must equal the number of writeVertex
        // calls below. The last 0 is the flags: the polyline is written as open, its closing side
        // being a repeated vertex.
        m_dxf.writePolyline(m_dw, DL_PolylineData(static_cast<int>(p.vertices.size()), 0, 0, 0),
                            attributes("PolyLineLayer", colour));
        for (const XY& v : p.vertices)
            m_dxf.writeVertex(m_dw, DL_VertexData(v.y, v.x, 0, 0));
        m_dxf.writePolylineEnd(m_dw);
        nameLabels(p.name, {p.vertices.front(), p.vertices.back()}, "PolyLineLayer", colour);
    }

    DL_Dxf& m_dxf;
    DL_WriterA& m_dw;
};

// The file ends with the EOF group: nothing was cut short by a full disk.
bool complete(const std::filesystem::path& path)
{
    // Reads the temporary file back and looks for the word within its last 6 bytes, which leaves
    // room for the line ending: before a CR LF it starts 5 bytes from the end, before a lone LF 4.
    std::string bytes;
    return platform::readFileBytes(path, bytes) && bytes.size() > 4 &&
           bytes.find("EOF", bytes.size() - 6) != std::string::npos;
}

} // namespace

std::string DxfLabel(std::string_view text)
{
    return "{\\fSimSun|b0|i0|c134|p54;" + std::string(text) + "}";
}

ExportResult ExportDxf2000(const std::filesystem::path& path, const CLayer& layer, ExportKinds kinds)
{
    // Opened first, because it picks the temporary name. Every early return below leaves without
    // commit, so the target keeps its old content.
    platform::ReplacingFile out;
    if (!out.open(path))
        return cannotCreate(path);
    // The library opens its file by name: it is given the name of exactly the temporary file made.
    const std::filesystem::path temp = out.openedPath();
    {
        DL_Dxf dxf;
        std::unique_ptr<DL_WriterA> dw(dxf.out(temp.c_str(), DL_Codes::AC1015));
        if (!dw)
            return cannotCreate(path);
        Writer2000 writer(dxf, *dw);
        writer.header(extentsOf(layer));
        writer.tables();
        writer.entities(layer, kinds);
        // Closed before complete reads the file back: bytes still in the writer's buffer would
        // make a whole drawing look cut short.
        dw->close();
    }
    if (!complete(temp) || !out.commit())
        return cannotCreate(path);
    return {true, kSucceeded};
}

// Writes each kind's entities first and their labels after them. The write calls give no result; a
// write that failed comes out in Close, which is why its answer decides between success and
// failure.
ExportResult ExportDxfR12(const std::filesystem::path& path, const CLayer& layer, ExportKinds k)
{
    CDXF dxf;
    dxf.m_strFileName = path;
    if (!dxf.Open(CDXF::modeCreate | CDXF::modeWrite))
        return cannotCreate(path);
    dxf.WriteEntitiesBegin();
    const auto label = [&](const std::string& text, const XY& at, double size) {
        SurveyText t;
        t.text = text, t.anchor = at, t.size = size;
        dxf.WriteText(t);
    };
    if (k.lines) {
        // Kept in a variable because two loops use it: one snapshot, filtered once, so the labels
        // belong to exactly the lines written.
        const auto lines = FiniteOnes(layer.m_lines.m_lines.Get());
        for (const SurveyLine* l : lines)
            dxf.WriteLine(*l);
        for (const SurveyLine* l : lines)
            label(l->name, l->start, 3.0), label(l->name, l->end, 3.0);
    }
    if (k.refPoints) {
        const auto points = FiniteOnes(layer.m_refPoints.m_refPoints.Get());
        for (const RefPoint* r : points)
            dxf.WritePoint(r);
        for (const RefPoint* r : points)
            label(r->code, r->point, 4.0);
    }
    if (k.texts)
        for (const SurveyText* t : FiniteOnes(layer.m_texts.m_texts.Get()))
            dxf.WriteText(*t);
    if (k.arcs)
        for (const SurveyArc* a : FiniteOnes(layer.m_arcs.m_arcs.Get()))
            dxf.WriteArc(*a);
    if (k.plines) {
        const auto plines = FiniteOnes(layer.m_plines.m_plines.Get());
        for (const CDrawSurveyBasePLine* p : plines)
            dxf.WritePolyline(*p);
        for (const CDrawSurveyBasePLine* p : plines)
            if (!p->vertices.empty())
                label(p->name, p->vertices.front(), 3.0), label(p->name, p->vertices.back(), 3.0);
    }
    dxf.WriteEntitiesEnd();
    if (!dxf.Close())
        return cannotCreate(path);
    return {true, kSucceeded};
}

} // namespace chart

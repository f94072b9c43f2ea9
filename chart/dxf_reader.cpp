#include "chart/dxf_reader.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

#include "chart/chart_geometry.h"
#include "chart/dxf.h"
#include "platform/c_number.h"
#include "platform/text.h"

namespace chart {
namespace {

constexpr double kPi = 3.141592653589793;

// Pieces of the polyline kinds: consecutive pieces share their joining vertex.
constexpr std::size_t kPolylinePiece = 50, kSplinePiece = 51, kLwPolylinePiece = 53;

std::string trimmed(std::string_view s)
{
    const std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    return std::string(s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1));
}

// A value that is no finite number reads as 0, as text does: it must not reach the chart's geometry.
double number(const std::string& s)
{
    return platform::parseLeadingDouble(s);
}

int integer(const std::string& s)
{
    return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
}

struct Pair {
    int code = 0;
    std::string value;
};

// The pairs of one entity after its type line.
struct Entity {
    std::string type;
    std::vector<Pair> pairs;

    const std::string* find(int code) const
    {
        for (const Pair& p : pairs)
            if (p.code == code)
                return &p.value;
        return nullptr;
    }
    double real(int code, double otherwise = 0.0) const
    {
        const std::string* v = find(code);
        return v ? number(*v) : otherwise;
    }
};

enum class Read { Pair, End, BadCode };

// Group-code/value pairs from a file, line by line through a buffer.
class PairReader {
public:
    explicit PairReader(std::FILE* file) : m_file(file) {}

    Read next(Pair& p)
    {
        if (!line(m_code))
            return Read::End;
        const std::string code = trimmed(m_code);
        char* end = nullptr;
        const long n = std::strtol(code.c_str(), &end, 10);
        if (code.empty() || *end != '\0' || n < -5 || n > 1071)
            return Read::BadCode;
        if (!line(m_value))
            return Read::End;
        p.code = static_cast<int>(n);
        p.value = trimmed(m_value);
        return Read::Pair;
    }

private:
    bool line(std::string& out)
    {
        out.clear();
        char buf[4096];
        while (std::fgets(buf, sizeof buf, m_file)) {
            out += buf;
            if (!out.empty() && out.back() == '\n')
                return true;
        }
        return !out.empty(); // a last line without its ending
    }

    std::FILE* m_file;
    std::string m_code, m_value;
};

std::string utf8(const std::string& gbk)
{
    return platform::gbkToUtf8(gbk);
}

} // namespace

ColorRef AciColour(int index)
{
    return index >= 0 && index <= 255 ? DxfColourTable()[static_cast<std::size_t>(index)] : 0;
}

std::string StripMTextFormat(std::string w)
{
    // A leading format code closed by ';' goes; a group in braces keeps the text after its last
    // format code; text around groups stays in order.
    std::string out;
    for (int pass = 0; pass < 32; ++pass) {
        const auto pos = [&](char ch) {
            const std::size_t at = w.find(ch);
            return at == std::string::npos ? -1L : static_cast<long>(at);
        };
        const long c = pos(';'), d = pos('{'), e = pos('}');
        if (c == -1 && d == -1 && e == -1) {
            out += w;
            return out;
        }
        const auto before = [&](long i) { return w.substr(0, static_cast<std::size_t>(i)); };
        const auto after = [&](long i) { return w.substr(static_cast<std::size_t>(i) + 1); };
        if (c <= d && e >= c) {
            if (e > c) {
                out += before(e);
                w = after(e);
            }
            continue;
        }
        if (d < e) {
            if (d != -1)
                out += before(d);
            w = after(c);
        } else if (e == -1) {
            w = after(c);
        } else {
            out += before(e);
            w = after(c);
        }
    }
    return out;
}

// ---- the reader

class CDxfReader::Impl {
public:
    Impl(CDxfReader& r, std::FILE* f) : m_r(r), m_in(f) {}

    DxfReadResult run();

private:
    Read next() { return m_have ? (m_have = false, Read::Pair) : m_in.next(m_pair); }
    void pushBack() { m_have = true; }
    // The pairs up to the next code 0, whose value becomes the next entity's type.
    Read entity(Entity& e);
    Read skipSection();
    Read header(bool& version);
    // The items of a section up to its ENDSEC: each of the type, with its group pairs, goes to take.
    Read itemsOf(std::string_view type, const std::function<Read(Entity&)>& take);
    Read tables();
    Read blocksSection();
    Read entitiesSection(DxfEntities& into, const char* end);
    Read polyline(Entity& head, DxfEntities& into);

    // Colour of an entity; nullopt when its layer is off.
    std::optional<ColorRef> colourOf(const Entity& e) const;
    void add(const Entity& e, DxfEntities& into);
    void addArc(const Entity& e, ColorRef colour, DxfEntities& into);
    void addText(const Entity& e, ColorRef colour, DxfEntities& into);
    void addLwPolyline(const Entity& e, ColorRef colour, DxfEntities& into);
    void addSpline(const Entity& e, ColorRef colour, DxfEntities& into);
    void addPieces(const std::vector<XY>& vertices, std::size_t piece, ColorRef colour, bool dropLoneLast,
                   DxfEntities& into);

    CDxfReader& m_r;
    PairReader m_in;
    Pair m_pair;
    bool m_have = false;
};

Read CDxfReader::Impl::entity(Entity& e)
{
    e.pairs.clear();
    for (;;) {
        const Read r = next();
        if (r != Read::Pair)
            return r;
        if (m_pair.code == 0) {
            pushBack();
            return Read::Pair;
        }
        e.pairs.push_back(m_pair);
    }
}

Read CDxfReader::Impl::skipSection()
{
    for (;;) {
        const Read r = next();
        if (r != Read::Pair)
            return r;
        if (m_pair.code == 0 && m_pair.value == "ENDSEC")
            return Read::Pair;
    }
}

Read CDxfReader::Impl::header(bool& version)
{
    for (;;) {
        const Read r = next();
        if (r != Read::Pair)
            return r;
        if (m_pair.code == 0 && m_pair.value == "ENDSEC")
            return Read::Pair;
        if (m_pair.value == "AC1015")
            version = true;
    }
}

Read CDxfReader::Impl::itemsOf(std::string_view type, const std::function<Read(Entity&)>& take)
{
    Entity e;
    for (;;) {
        Read r = next();
        if (r != Read::Pair)
            return r;
        if (m_pair.code != 0)
            continue;
        if (m_pair.value == "ENDSEC")
            return Read::Pair;
        if (m_pair.value != type)
            continue;
        if ((r = entity(e)) != Read::Pair || (r = take(e)) != Read::Pair)
            return r;
    }
}

Read CDxfReader::Impl::tables()
{
    return itemsOf("LAYER", [this](Entity& e) {
        const std::string* name = e.find(2);
        const std::string* colour = e.find(62);
        if (name && colour) {
            DxfLayer layer;
            layer.name = utf8(*name);
            layer.colour = integer(*colour);
            layer.on = layer.colour >= 0;
            m_r.layers.push_back(std::move(layer));
        }
        return Read::Pair;
    });
}

Read CDxfReader::Impl::blocksSection()
{
    return itemsOf("BLOCK", [this](Entity& e) {
        DxfBlock block;
        const std::string* name = e.find(2) ? e.find(2) : e.find(3);
        block.name = name ? utf8(*name) : std::string();
        block.baseEast = e.real(10), block.baseNorth = e.real(20);
        const Read r = entitiesSection(block, "ENDBLK");
        if (r == Read::Pair && name)
            m_r.blocks.push_back(std::move(block));
        return r;
    });
}

Read CDxfReader::Impl::entitiesSection(DxfEntities& into, const char* end)
{
    Entity e;
    for (;;) {
        Read r = next();
        if (r != Read::Pair)
            return r;
        if (m_pair.code != 0)
            continue;
        if (m_pair.value == end)
            return Read::Pair;
        if (m_pair.value == "ENDSEC") { // a block without its ENDBLK
            pushBack();
            return Read::Pair;
        }
        e.type = m_pair.value;
        if ((r = entity(e)) != Read::Pair)
            return r;
        if (e.type == "POLYLINE") {
            if ((r = polyline(e, into)) != Read::Pair)
                return r;
        } else {
            add(e, into);
        }
    }
}

std::optional<ColorRef> CDxfReader::Impl::colourOf(const Entity& e) const
{
    ColorRef colour = 0;
    if (const std::string* layerName = e.find(8)) {
        const std::string name = utf8(*layerName);
        for (const DxfLayer& l : m_r.layers) {
            if (l.name != name)
                continue;
            if (!l.on)
                return std::nullopt;
            if (l.colour >= 0 && l.colour <= 255)
                colour = AciColour(l.colour);
            break;
        }
    }
    if (const std::string* aci = e.find(62)) {
        const int v = integer(*aci);
        if (v >= 1 && v <= 255)
            colour = AciColour(v);
    }
    return colour;
}

void CDxfReader::Impl::add(const Entity& e, DxfEntities& into)
{
    if (e.type == "VIEWPORT" || e.real(67) == 1.0)
        return; // paper space
    const std::optional<ColorRef> colour = colourOf(e);
    if (!colour)
        return;
    if (e.type == "LINE") {
        SurveyLine l;
        l.start.y = e.real(10), l.start.x = e.real(20), l.end.y = e.real(11), l.end.x = e.real(21);
        l.penColour = *colour, l.penWidth = 1, l.penStyle = 0;
        into.lines.push_back(std::move(l));
    } else if (e.type == "ARC" || e.type == "CIRCLE") {
        addArc(e, *colour, into);
    } else if (e.type == "TEXT" || e.type == "MTEXT") {
        addText(e, *colour, into);
    } else if (e.type == "POINT") {
        RefPoint p;
        p.point.y = e.real(10), p.point.x = e.real(20);
        into.points.push_back(std::move(p));
    } else if (e.type == "INSERT") {
        SurveyInsert s;
        const std::string* name = e.find(2);
        s.block = name ? utf8(*name) : std::string();
        s.east = e.real(10), s.north = e.real(20);
        s.scaleEast = e.real(41, 1.0), s.scaleNorth = e.real(42, 1.0), s.rotation = e.real(50);
        into.inserts.push_back(std::move(s));
    } else if (e.type == "3DFACE") {
        std::vector<XY> v;
        for (int n = 0; n < 4; ++n)
            v.push_back({"", e.real(20 + n), e.real(10 + n), 0.0});
        v.push_back(v.front());
        addPieces(v, v.size(), *colour, false, into);
    } else if (e.type == "LWPOLYLINE") {
        addLwPolyline(e, *colour, into);
    } else if (e.type == "SPLINE") {
        addSpline(e, *colour, into);
    }
}

void CDxfReader::Impl::addArc(const Entity& e, ColorRef colour, DxfEntities& into)
{
    SurveyArc a;
    a.centre.y = e.real(10), a.centre.x = e.real(20), a.radius = e.real(40);
    if (!(a.radius > 0.0) || !std::isfinite(a.radius))
        return; // no arc to draw; a zero radius would never end the arc drawing
    const bool circle = e.type == "CIRCLE";
    const double s = circle ? 0.0 : e.real(50), en = circle ? 359.9 : e.real(51);
    double m = circle ? 179.95 : s <= en ? s + (en - s) * 0.5 : s + (en + 360.0 - s) * 0.5;
    if (m > 360.0)
        m -= 360.0;
    a.startAzimuth = DxfAzimuth(en), a.endAzimuth = DxfAzimuth(s), a.midAzimuth = DxfAzimuth(m);
    const double mr = a.midAzimuth * kPi / 180.0;
    a.midPoint.x = a.centre.x + a.radius * std::cos(mr);
    a.midPoint.y = a.centre.y + a.radius * std::sin(mr);
    a.penColour = colour, a.penWidth = 1, a.penStyle = 0, a.byThreePoints = 0;
    into.arcs.push_back(std::move(a));
}

void CDxfReader::Impl::addText(const Entity& e, ColorRef colour, DxfEntities& into)
{
    SurveyText t;
    t.font = "Gulim";
    t.anchor.y = e.real(10), t.anchor.x = e.real(20);
    t.size = std::trunc(e.real(40) * 6.0);
    t.rotation = e.real(50);
    t.colour = colour;
    const std::string* value = e.find(1);
    t.text = value ? utf8(*value) : std::string();
    if (e.type == "MTEXT")
        t.text = StripMTextFormat(std::move(t.text));
    if (!t.text.empty())
        into.texts.push_back(std::move(t));
}

void CDxfReader::Impl::addPieces(const std::vector<XY>& vertices, std::size_t piece, ColorRef colour,
                                 bool dropLoneLast, DxfEntities& into)
{
    std::shared_ptr<CDrawSurveyBasePLine> current;
    const auto start = [&] {
        current = std::make_shared<CDrawSurveyBasePLine>();
        current->penColour = colour, current->penWidth = 1, current->penStyle = 0;
    };
    start();
    for (const XY& v : vertices) {
        if (current->vertices.size() == piece) {
            const XY joint = current->vertices.back();
            into.plines.push_back(std::move(current));
            start();
            current->vertices.push_back(joint);
        }
        current->vertices.push_back(v);
    }
    if (!current->vertices.empty() && !(dropLoneLast && current->vertices.size() == 1 && !into.plines.empty()))
        into.plines.push_back(std::move(current));
}

// Vertices from consecutive (east, north) pairs of the codes eastCode and eastCode + 10.
std::vector<XY> vertexPairs(const Entity& e, int eastCode)
{
    std::vector<XY> v;
    for (std::size_t i = 0; i < e.pairs.size(); ++i) {
        if (e.pairs[i].code != eastCode)
            continue;
        XY p;
        p.y = number(e.pairs[i].value);
        if (i + 1 < e.pairs.size() && e.pairs[i + 1].code == eastCode + 10)
            p.x = number(e.pairs[++i].value);
        v.push_back(p);
    }
    return v;
}

void CDxfReader::Impl::addLwPolyline(const Entity& e, ColorRef colour, DxfEntities& into)
{
    std::vector<XY> v = vertexPairs(e, 10);
    const int declared = integer(e.find(90) ? *e.find(90) : std::string("0"));
    if (declared >= 0 && static_cast<std::size_t>(declared) < v.size())
        v.resize(static_cast<std::size_t>(declared));
    if (v.size() < 2)
        return;
    if (integer(e.find(70) ? *e.find(70) : std::string("0")) & 1)
        v.push_back(v.front());
    addPieces(v, kLwPolylinePiece, colour, false, into);
}

void CDxfReader::Impl::addSpline(const Entity& e, ColorRef colour, DxfEntities& into)
{
    const bool fit = e.real(74) != 0.0;
    const std::vector<XY> v = vertexPairs(e, fit ? 11 : 10);
    if (v.size() < 2)
        return;
    addPieces(v, kSplinePiece, colour, true, into);
}

Read CDxfReader::Impl::polyline(Entity& head, DxfEntities& into)
{
    const std::optional<ColorRef> colour = colourOf(head);
    const int flags = integer(head.find(70) ? *head.find(70) : std::string("0"));
    bool markers = false, twoD = false;
    for (const Pair& p : head.pairs) {
        if (p.code == 100) {
            markers = true;
            twoD = twoD || p.value == "AcDb2dPolyline";
        }
    }
    // Files without subclass markers (R12) tell a 3D polyline or a mesh by its flags only.
    if (!markers)
        twoD = (flags & (8 | 16 | 64)) == 0;
    const bool splineFit = (flags & 4) || head.real(75) == 6.0;
    const bool closed = flags & 1;
    const bool skip = !colour || head.real(67) == 1.0;

    std::vector<XY> vertices;
    Entity v;
    for (;;) {
        Read r = next();
        if (r != Read::Pair)
            return r;
        if (m_pair.code != 0)
            continue;
        if (m_pair.value != "VERTEX")
            break;
        if ((r = entity(v)) != Read::Pair)
            return r;
        const XY p{"", v.real(20), v.real(10), 0.0};
        if (splineFit ? (v.find(70) && integer(*v.find(70)) != 16) : twoD)
            vertices.push_back(p);
    }
    if (m_pair.value == "SEQEND") {
        Entity tail;
        if (Read r = entity(tail); r != Read::Pair)
            return r;
    } else {
        pushBack(); // the next entity follows without SEQEND
    }
    if (skip || vertices.empty())
        return Read::Pair;
    if (closed)
        vertices.push_back(vertices.front());
    addPieces(vertices, kPolylinePiece, *colour, false, into);
    return Read::Pair;
}

DxfReadResult CDxfReader::Impl::run()
{
    bool sawSection = false;
    for (;;) {
        Read r = next();
        if (r == Read::Pair && m_pair.code == 0 && m_pair.value == "EOF")
            return {sawSection ? DxfStatus::Ok : DxfStatus::NotDxf,
                    sawSection ? "成功读取DXF文件!" : "文件不是DXF格式，导入失败!"};
        if (r == Read::Pair && !(m_pair.code == 0 && m_pair.value == "SECTION"))
            continue;
        if (r == Read::Pair && (r = next()) == Read::Pair && m_pair.code != 2)
            r = Read::BadCode;
        if (r == Read::BadCode)
            return {DxfStatus::NotDxf, "文件不是DXF格式，导入失败!"};
        if (r == Read::End)
            return {DxfStatus::EndedEarly, "DXF文件不完整（文件提前结束），导入失败!"};
        sawSection = true;
        const std::string name = m_pair.value;
        bool version = false;
        if (name == "HEADER")
            r = header(version);
        else if (name == "TABLES")
            r = tables();
        else if (name == "BLOCKS")
            r = blocksSection();
        else if (name == "ENTITIES")
            r = entitiesSection(m_r.entities, "ENDSEC");
        else
            r = skipSection();
        if (r == Read::Pair && name == "HEADER" && !version)
            return {DxfStatus::WrongVersion, "DXF文件并非2000格式，导入失败!"};
        if (r == Read::BadCode)
            return {DxfStatus::NotDxf, "文件不是DXF格式，导入失败!"};
        if (r == Read::End)
            return {DxfStatus::EndedEarly, "DXF文件不完整（文件提前结束），导入失败!"};
    }
}

DxfReadResult CDxfReader::ReadDxfFile(const std::filesystem::path& path)
{
    layers.clear();
    entities = {};
    blocks.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {DxfStatus::CannotOpen, path.string() + "无法打开！"};
    DxfReadResult result = Impl(*this, file).run();
    std::fclose(file);
    if (!result.ok()) {
        entities = {};
        blocks.clear();
    }
    return result;
}

} // namespace chart

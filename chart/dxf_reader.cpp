/*
 * Reads a DXF file into layers, blocks, entities and a count of refused ones. PairReader cuts the
 * file into group pairs, Impl::next hands them out, run picks a method for each section, and these
 * gather an entity's pairs into an Entity that add or polyline turns into chart records. The file
 * is read once, front to back, and colours are looked up in the layers read so far, so TABLES has
 * to come before the sections that name its layers. A number out of reach drops the entity or
 * block it belongs to, not the file.
 */
#include "chart/dxf_reader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "chart/chart_geometry.h"
#include "chart/dxf.h"
#include "platform/angles.h"
#include "platform/c_number.h"
#include "platform/text.h"

namespace chart {
namespace {

using platform::kPi;

// Pieces of the polyline kinds: consecutive pieces share their joining vertex.
constexpr std::size_t kPolylinePiece = 50, kSplinePiece = 51, kLwPolylinePiece = 53;

std::string trimmed(std::string_view s)
{
    const std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    return std::string(s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1));
}

// An integer field (flags, counts, colour numbers), clamped to an int.
int integer(std::string_view s)
{
    return static_cast<int>(std::clamp<long long>(platform::parseLeadingInt(s), INT_MIN, INT_MAX));
}

struct Pair {
    int code = 0;
    std::string value; // as the line holds it; a code 0 word without its blanks
};

// The pairs of one entity after its type line.
struct Entity {
    std::string type;
    std::vector<Pair> pairs;

    // The first pair with the code, or null when there is none. The pointer is good only until
    // pairs changes, which happens when entity fills the object again.
    const std::string* find(int code) const
    {
        for (const Pair& p : pairs)
            if (p.code == code)
                return &p.value;
        return nullptr;
    }
    // The value of whichever of the codes comes last.
    const std::string* findLast(int a, int b) const
    {
        for (auto p = pairs.rbegin(); p != pairs.rend(); ++p)
            if (p->code == a || p->code == b)
                return &p->value;
        return nullptr;
    }
    int flags(int code) const { return find(code) ? integer(*find(code)) : 0; }
};

// A value as the report shows it: its start, in plain characters (the file's bytes may be anything).
std::string shown(std::string_view text)
{
    std::string out = trimmed(text).substr(0, 40);
    // Bytes from 0x80 up become '?' whether char is signed (they are then below 0x20) or unsigned
    // (then above 0x7e).
    for (char& c : out)
        if (c < 0x20 || c > 0x7e)
            c = '?';
    return out;
}

// An entity's numbers through one check: finite and within the field's reach. The first that fails
// refuses the entity; its field and text are kept for the report.
class Numbers {
public:
    // One Numbers serves one entity: ask for its values, then call accepted before storing the
    // record. A code the entity lacks gives the otherwise value and is no refusal. A polyline's
    // vertices are checked under the head's type, so a bad one is reported as POLYLINE.
    explicit Numbers(const Entity& e) : m_e(e) {}

    double operator()(int code, double reach, double otherwise = 0.0) { return in(m_e, code, reach, otherwise); }
    // A number of another entity that belongs to this one (a polyline's vertex).
    double in(const Entity& e, int code, double reach, double otherwise = 0.0)
    {
        const std::string* text = e.find(code);
        return text ? value(code, *text, reach) : otherwise;
    }
    double value(int code, const std::string& text, double reach)
    {
        const std::optional<double> v = platform::parseLeadingFinite(text);
        if (v && std::fabs(*v) <= reach)
            return *v;
        if (m_refused.empty())
            m_refused = m_e.type + " " + std::to_string(code) + " " + shown(text);
        // The 0 only lets the caller go on filling its record; accepted then keeps that record
        // from being stored.
        return 0.0;
    }
    // True when every number was within reach; otherwise the entity is counted as refused.
    bool accepted(DxfRefusals& refusals)
    {
        if (m_refused.empty())
            return true;
        // Counting also clears the note, so a second call would answer true: ask once for each
        // entity.
        refusals.Add(std::move(m_refused));
        m_refused.clear();
        return false;
    }

private:
    const Entity& m_e;
    std::string m_refused;
};

enum class Read { Pair, End, BadCode, Stop };

// Group-code/value pairs from a file, line by line through a buffer.
class PairReader {
public:
    explicit PairReader(std::FILE* file) : m_file(file) {}

    // Reads the code line, then the value line. The code must be a whole number from -5 to 1071
    // with nothing but blanks around it; "abc" or an empty line gives BadCode, which is how a file
    // of another kind is noticed. An empty value line is valid, a missing one gives End.
    Read next(Pair& p)
    {
        if (!line(m_code))
            return m_tooLong ? Read::BadCode : Read::End;
        const std::string code = trimmed(m_code);
        char* end = nullptr;
        const long n = std::strtol(code.c_str(), &end, 10);
        if (code.empty() || end != code.c_str() + code.size() || n < -5 || n > 1071)
            return Read::BadCode;
        if (!line(m_value))
            return m_tooLong ? Read::BadCode : Read::End;
        p.code = static_cast<int>(n);
        // Only the words of code 0 are trimmed here, since they are compared as they stand; a text
        // keeps its leading blanks.
        p.value = n == 0 ? trimmed(m_value) : m_value;
        return Read::Pair;
    }
    std::uint64_t BytesRead() const { return m_bytes; }

private:
    // A line without its ending (LF, and a CR before it). No DXF line comes near the limit: a file
    // with such a line is no drawing, and is not read into memory whole. Every byte counts towards
    // the limit, NUL bytes too.
    bool line(std::string& out)
    {
        constexpr std::size_t kLongestLine = 1 << 20;
        out.clear();
        bool any = false;
        while (refill()) {
            any = true;
            const char* start = m_buffer + m_at;
            const std::size_t left = m_size - m_at;
            const auto* lf = static_cast<const char*>(std::memchr(start, '\n', left));
            const std::size_t piece = lf ? static_cast<std::size_t>(lf - start) : left;
            out.append(start, piece);
            m_at += piece + (lf ? 1 : 0);
            m_bytes += piece + (lf ? 1 : 0);
            if (out.size() > kLongestLine) {
                m_tooLong = true;
                return false;
            }
            if (lf) {
                // Tested on out and not on the buffer, so a CR that ends one buffer while its LF
                // opens the next is still removed.
                if (!out.empty() && out.back() == '\r')
                    out.pop_back();
                return true;
            }
        }
        return any && !out.empty(); // a last line without its ending
    }
    bool refill()
    {
        if (m_at < m_size)
            return true;
        m_at = 0;
        m_size = std::fread(m_buffer, 1, sizeof m_buffer, m_file);
        return m_size > 0;
    }

    std::FILE* m_file;
    std::string m_code, m_value;
    std::uint64_t m_bytes = 0;
    bool m_tooLong = false;
    char m_buffer[1 << 14];
    std::size_t m_at = 0, m_size = 0;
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
    // Each pass cuts w at a mark. "{\fSimSun|b0;Text}" has its brace at 0, so nothing goes out and
    // w becomes "Text}"; then only the closing brace is left, "Text" goes out, and the next pass
    // finds no mark and returns. "\A1;Text" loses everything up to the ';' in the first pass. The
    // bound of 32 passes ends the loop whatever the input.
    for (int pass = 0; pass < 32; ++pass) {
        const auto pos = [&](char ch) {
            // A missing mark is -1 and so sorts before every real position; the comparisons below
            // count on that.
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

bool InDxfReach(const XY& p)
{
    // NaN fails a comparison, so it is out of reach as well. z is not looked at.
    return std::fabs(p.x) <= DxfReach::kCoordinate && std::fabs(p.y) <= DxfReach::kCoordinate;
}

std::string DxfRefusals::Message() const
{
    if (count == 0)
        return {};
    return "DXF文件中" + std::to_string(count) + "个图元的数值超出范围，未导入（第一个：" + first + "）";
}

// ---- the reader

class CDxfReader::Impl {
public:
    Impl(CDxfReader& r, std::FILE* f, ImportProgress* progress, std::uint64_t size)
        : m_r(r), m_in(f), m_progress(progress), m_size(size)
    {
    }

    DxfReadResult run();

private:
    Read next();
    // Makes the next call of next return m_pair again. There is room for one pair only, and it
    // must still be the one in m_pair.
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
    DxfReadResult failure(Read r) const;

    // Colour of an entity; nullopt when its layer is off.
    std::optional<ColorRef> colourOf(const Entity& e) const;
    void add(const Entity& e, DxfEntities& into);
    void addLine(const Entity& e, ColorRef colour, DxfEntities& into);
    void addPoint(const Entity& e, DxfEntities& into);
    void addInsert(const Entity& e, DxfEntities& into);
    void addFace(const Entity& e, ColorRef colour, DxfEntities& into);
    void addArc(const Entity& e, ColorRef colour, DxfEntities& into);
    void addText(const Entity& e, ColorRef colour, DxfEntities& into);
    void addLwPolyline(const Entity& e, ColorRef colour, DxfEntities& into);
    void addSpline(const Entity& e, ColorRef colour, DxfEntities& into);
    void addPieces(const std::vector<XY>& vertices, std::size_t piece, ColorRef colour, bool dropLoneLast,
                   DxfEntities& into);

    CDxfReader& m_r;
    PairReader m_in;
    ImportProgress* m_progress;
    std::uint64_t m_size;
    std::uint64_t m_pairs = 0;
    Pair m_pair;
    bool m_have = false;
};

Read CDxfReader::Impl::next()
{
    if (m_have) {
        m_have = false;
        return Read::Pair;
    }
    // The share read and the cancel, every few thousand pairs: often enough for a bar that moves and a
    // cancel that is felt at once, rarely enough to cost nothing.
    constexpr std::uint64_t kPairsPerStep = 4096;
    if (m_progress && m_pairs++ % kPairsPerStep == 0) {
        m_progress->Report(m_in.BytesRead(), m_size);
        if (m_progress->Cancelled())
            return Read::Stop;
    }
    return m_in.next(m_pair);
}

Read CDxfReader::Impl::entity(Entity& e)
{
    e.pairs.clear();
    for (;;) {
        const Read r = next();
        if (r != Read::Pair)
            return r;
        if (m_pair.code == 0) {
            // This code 0 starts the next entity; pushed back, it is what the caller's loop reads
            // next. A file that ends before it returns End, so a half-read entity is not used.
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

// Takes AC1015 in any group of the section as the version, and reads on to ENDSEC either way,
// since run goes on from the end of a section.
Read CDxfReader::Impl::header(bool& version)
{
    for (;;) {
        const Read r = next();
        if (r != Read::Pair)
            return r;
        if (m_pair.code == 0 && m_pair.value == "ENDSEC")
            return Read::Pair;
        if (trimmed(m_pair.value) == "AC1015")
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
        e.type = m_pair.value;
        // take may read further in the file itself, as it does for blocks, so its outcome ends the
        // section just as that of entity does.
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
        const std::string* name = e.findLast(2, 3);
        block.name = name ? utf8(*name) : std::string();
        Numbers n(e);
        block.baseEast = n(10, DxfReach::kCoordinate), block.baseNorth = n(20, DxfReach::kCoordinate);
        // Read before the block is judged: its contents have to be taken from the file even when
        // the block is dropped. accepted stands last in the test below, so a block without a name
        // is not counted as refused. An insertion of a dropped block later finds no such name and
        // is passed over.
        const Read r = entitiesSection(block, "ENDBLK");
        if (r == Read::Pair && name && n.accepted(m_r.refused))
            m_r.blocks.push_back(std::move(block));
        return r;
    });
}

// Serves both the ENTITIES section (end is "ENDSEC") and the inside of a block (end is "ENDBLK").
// POLYLINE goes its own way because its vertices follow it as entities of their own.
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
            // Left for itemsOf, which has to see the ENDSEC to end its own loop.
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

// The layer gives a colour first, and the entity's own number replaces it if it is from 1 to 255.
// The numbers 0 (by block) and 256 (by layer) fall outside and keep the layer's colour; a layer
// not in the table leaves 0. A layer that is off hides the entity even when it has a colour of its
// own.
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
    if (e.type == "VIEWPORT" || e.flags(67) == 1)
        return; // paper space
    // Asked for every type, so points and insertions on a layer that is off are dropped too,
    // though they take no colour. A type not named below is passed over without being counted as
    // refused.
    const std::optional<ColorRef> colour = colourOf(e);
    if (!colour)
        return;
    if (e.type == "LINE")
        addLine(e, *colour, into);
    else if (e.type == "ARC" || e.type == "CIRCLE")
        addArc(e, *colour, into);
    else if (e.type == "TEXT" || e.type == "MTEXT")
        addText(e, *colour, into);
    else if (e.type == "POINT")
        addPoint(e, into);
    else if (e.type == "INSERT")
        addInsert(e, into);
    else if (e.type == "3DFACE")
        addFace(e, *colour, into);
    else if (e.type == "LWPOLYLINE")
        addLwPolyline(e, *colour, into);
    else if (e.type == "SPLINE")
        addSpline(e, *colour, into);
}

void CDxfReader::Impl::addLine(const Entity& e, ColorRef colour, DxfEntities& into)
{
    constexpr double reach = DxfReach::kCoordinate;
    Numbers n(e);
    SurveyLine l;
    // Code 10 is east and goes to y, code 20 is north and goes to x; the other add methods pair
    // them the same way.
    l.start.y = n(10, reach), l.start.x = n(20, reach), l.end.y = n(11, reach), l.end.x = n(21, reach);
    l.penColour = colour, l.penWidth = 1, l.penStyle = 0;
    if (n.accepted(m_r.refused))
        into.lines.push_back(std::move(l));
}

void CDxfReader::Impl::addPoint(const Entity& e, DxfEntities& into)
{
    Numbers n(e);
    RefPoint p;
    p.point.y = n(10, DxfReach::kCoordinate), p.point.x = n(20, DxfReach::kCoordinate);
    if (n.accepted(m_r.refused))
        into.points.push_back(std::move(p));
}

void CDxfReader::Impl::addInsert(const Entity& e, DxfEntities& into)
{
    Numbers n(e);
    SurveyInsert s;
    const std::string* name = e.find(2);
    s.block = name ? utf8(*name) : std::string();
    s.east = n(10, DxfReach::kCoordinate), s.north = n(20, DxfReach::kCoordinate);
    s.scaleEast = n(41, DxfReach::kScale, 1.0), s.scaleNorth = n(42, DxfReach::kScale, 1.0);
    s.rotation = n(50, DxfReach::kAngle);
    if (n.accepted(m_r.refused))
        into.inserts.push_back(std::move(s));
}

void CDxfReader::Impl::addFace(const Entity& e, ColorRef colour, DxfEntities& into)
{
    Numbers n(e);
    std::vector<XY> v;
    // Corners 0 to 3 have the codes 10 to 13 (east) and 20 to 23 (north). With the first corner
    // repeated the outline has 5 vertices, and a piece size of 5 keeps it in one polyline.
    for (int corner = 0; corner < 4; ++corner)
        v.push_back({"", n(20 + corner, DxfReach::kCoordinate), n(10 + corner, DxfReach::kCoordinate), 0.0});
    v.push_back(v.front());
    if (n.accepted(m_r.refused))
        addPieces(v, v.size(), colour, false, into);
}

void CDxfReader::Impl::addArc(const Entity& e, ColorRef colour, DxfEntities& into)
{
    Numbers n(e);
    SurveyArc a;
    a.centre.y = n(10, DxfReach::kCoordinate), a.centre.x = n(20, DxfReach::kCoordinate);
    a.radius = n(40, DxfReach::kCoordinate);
    const bool circle = e.type == "CIRCLE";
    const double s = circle ? 0.0 : n(50, DxfReach::kAngle), en = circle ? 359.9 : n(51, DxfReach::kAngle);
    // accepted is asked first, so a bad number is counted as refused, while a radius of 0 or less
    // is left out uncounted.
    if (!n.accepted(m_r.refused) || !(a.radius > 0.0))
        return; // no arc to draw; a zero radius would never end the arc drawing
    // The middle of the counter-clockwise run. From 300 to 100 the run passes 0, so it is 300 +
    // (100 + 360 - 300) * 0.5 = 380, brought back to 20 below. A circle is taken as the run from 0
    // to 359.9.
    double m = circle ? 179.95 : s <= en ? s + (en - s) * 0.5 : s + (en + 360.0 - s) * 0.5;
    if (m > 360.0)
        m -= 360.0;
    // The ends trade places with the direction: the DXF run from 0 (east) to 90 (north) becomes
    // start 360 (north) and end 90 (east), clockwise, with the middle at 45. The start and end
    // points are not set here; the import calls CompleteArc for that.
    a.startAzimuth = DxfAzimuth(en), a.endAzimuth = DxfAzimuth(s), a.midAzimuth = DxfAzimuth(m);
    const double mr = a.midAzimuth * kPi / 180.0;
    a.midPoint.x = a.centre.x + a.radius * std::cos(mr);
    a.midPoint.y = a.centre.y + a.radius * std::sin(mr);
    a.penColour = colour, a.penWidth = 1, a.penStyle = 0, a.byThreePoints = 0;
    into.arcs.push_back(std::move(a));
}

void CDxfReader::Impl::addText(const Entity& e, ColorRef colour, DxfEntities& into)
{
    Numbers n(e);
    SurveyText t;
    t.font = "Gulim";
    t.anchor.y = n(10, DxfReach::kCoordinate), t.anchor.x = n(20, DxfReach::kCoordinate);
    // Sizes are kept as whole numbers: height 2.5 gives 15, and 2.6 gives 15.6, cut to 15.
    t.size = std::trunc(n(40, DxfReach::kTextHeight) * 6.0);
    t.rotation = n(50, DxfReach::kAngle);
    t.colour = colour;
    const std::string* value = e.find(1);
    // Converted to UTF-8 before the format codes are stripped: in GBK the second byte of a
    // character can equal '{' or '}', while in UTF-8 no byte of a Chinese character can.
    t.text = value ? utf8(*value) : std::string();
    if (e.type == "MTEXT")
        t.text = StripMTextFormat(std::move(t.text));
    if (n.accepted(m_r.refused) && !t.text.empty())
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
        // A new piece begins only when another vertex is waiting, so 50 vertices with piece 50
        // stay one polyline. 120 vertices become pieces of 50, 50 and 22: the second starts again
        // with vertex 50, the third with vertex 99. piece must not be 0, as the joint is the last
        // vertex of a filled piece.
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
std::vector<XY> vertexPairs(const Entity& e, int eastCode, Numbers& n)
{
    std::vector<XY> v;
    for (std::size_t i = 0; i < e.pairs.size(); ++i) {
        // Pairs between the vertices, widths for example, are stepped over here. A north counts
        // only when it comes right after its east.
        if (e.pairs[i].code != eastCode)
            continue;
        XY p;
        p.y = n.value(eastCode, e.pairs[i].value, DxfReach::kCoordinate);
        if (i + 1 < e.pairs.size() && e.pairs[i + 1].code == eastCode + 10)
            p.x = n.value(eastCode + 10, e.pairs[++i].value, DxfReach::kCoordinate);
        v.push_back(p);
    }
    return v;
}

void CDxfReader::Impl::addLwPolyline(const Entity& e, ColorRef colour, DxfEntities& into)
{
    Numbers n(e);
    std::vector<XY> v = vertexPairs(e, 10, n);
    const int declared = e.flags(90);
    // Vertices past the declared count are dropped: when code 90 says 4 and five were read, the
    // first four stay. All five numbers have been checked by then, so a bad one among the dropped
    // still refuses the entity. The closing vertex is added afterwards and does not fall under the
    // count.
    if (declared >= 0 && static_cast<std::size_t>(declared) < v.size())
        v.resize(static_cast<std::size_t>(declared));
    if (!n.accepted(m_r.refused) || v.size() < 2)
        return;
    if (e.flags(70) & 1)
        v.push_back(v.front());
    addPieces(v, kLwPolylinePiece, colour, false, into);
}

void CDxfReader::Impl::addSpline(const Entity& e, ColorRef colour, DxfEntities& into)
{
    Numbers n(e);
    const bool fit = e.flags(74) != 0;
    // When code 74 declares fit points, those (11, 21) are used, otherwise the control points (10,
    // 20). Either way they are joined by straight lines; no curve is computed.
    const std::vector<XY> v = vertexPairs(e, fit ? 11 : 10, n);
    if (!n.accepted(m_r.refused) || v.size() < 2)
        return;
    addPieces(v, kSplinePiece, colour, true, into);
}

// Reads on past the head through its vertices to SEQEND. This happens for a polyline that is
// skipped too, so that the caller goes on behind it; the numbers of a skipped one are not checked
// and cannot count as refused.
Read CDxfReader::Impl::polyline(Entity& head, DxfEntities& into)
{
    const std::optional<ColorRef> colour = colourOf(head);
    const int flags = head.flags(70);
    bool markers = false, twoD = false;
    for (const Pair& p : head.pairs) {
        if (p.code == 100) {
            markers = true;
            twoD = twoD || trimmed(p.value) == "AcDb2dPolyline";
        }
    }
    // Files without subclass markers (R12) tell a 3D polyline or a mesh by its flags only.
    if (!markers)
        twoD = (flags & (8 | 16 | 64)) == 0;
    const bool splineFit = (flags & 4) || head.flags(75) == 6;
    const bool closed = flags & 1;
    const bool skip = !colour || head.flags(67) == 1;

    Numbers n(head);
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
        if (skip)
            continue;
        const XY p{"", n.in(v, 20, DxfReach::kCoordinate), n.in(v, 10, DxfReach::kCoordinate), 0.0};
        // A spline-fitted polyline keeps the vertices that carry flags other than exactly 16, the
        // mark of the frame's control points. Without a fit only a 2D polyline keeps its vertices:
        // a 3D one or a mesh ends up with none and is left out below.
        if (splineFit ? (v.find(70) && v.flags(70) != 16) : twoD)
            vertices.push_back(p);
    }
    if (m_pair.value == "SEQEND") {
        Entity tail;
        if (Read r = entity(tail); r != Read::Pair)
            return r;
    } else {
        pushBack(); // the next entity follows without SEQEND
    }
    // skip is also true when there is no colour, so past this line *colour has a value.
    if (skip || !n.accepted(m_r.refused) || vertices.empty())
        return Read::Pair;
    if (closed)
        vertices.push_back(vertices.front());
    addPieces(vertices, kPolylinePiece, *colour, false, into);
    return Read::Pair;
}

DxfReadResult CDxfReader::Impl::failure(Read r) const
{
    if (r == Read::Stop)
        return {DxfStatus::Cancelled, kDxfCancelledText};
    if (r == Read::BadCode)
        return {DxfStatus::NotDxf, "文件不是DXF格式，导入失败!"};
    return {DxfStatus::EndedEarly, "DXF文件不完整（文件提前结束），导入失败!"};
}

DxfReadResult CDxfReader::Impl::run()
{
    bool sawSection = false;
    for (;;) {
        Read r = next();
        // The EOF group is the only good ending, and only after at least one section: a file of
        // pairs without a section is not taken for a drawing.
        if (r == Read::Pair && m_pair.code == 0 && m_pair.value == "EOF")
            return {sawSection ? DxfStatus::Ok : DxfStatus::NotDxf,
                    sawSection ? "成功读取DXF文件!" : "文件不是DXF格式，导入失败!"};
        if (r == Read::Pair && !(m_pair.code == 0 && m_pair.value == "SECTION"))
            continue;
        // A SECTION must be followed at once by its name under code 2. r takes the outcome of this
        // second read, so a file that ends or a cancel at this point reaches failure below.
        if (r == Read::Pair && (r = next()) == Read::Pair && m_pair.code != 2)
            r = Read::BadCode;
        if (r != Read::Pair)
            return failure(r);
        sawSection = true;
        const std::string name = trimmed(m_pair.value);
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
        // Tested only when there is a HEADER: a file that goes straight to its ENTITIES is read
        // without a version.
        if (r == Read::Pair && name == "HEADER" && !version)
            return {DxfStatus::WrongVersion, "DXF文件并非2000格式，导入失败!"};
        if (r != Read::Pair)
            return failure(r);
    }
}

DxfReadResult CDxfReader::ReadDxfFile(const std::filesystem::path& path, ImportProgress* progress)
{
    layers.clear();
    entities = {};
    blocks.clear();
    refused = {};
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    const std::unique_ptr<std::FILE, Close> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return {DxfStatus::CannotOpen, path.string() + "无法打开！"};
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    DxfReadResult result = Impl(*this, file.get(), progress, ec ? 0 : size).run();
    // Reports come only once in several thousand pairs, so the last one falls short of the end;
    // this one completes the bar.
    if (progress && result.ok())
        progress->Report(1, 1);
    // Entities were stored as they were read, so a reading that broke off leaves part of a
    // drawing, which must not reach the caller.
    if (!result.ok()) {
        entities = {};
        blocks.clear();
        refused = {};
    }
    return result;
}

} // namespace chart

/*
 * Turns the five kinds of drawn entities into comma-separated text lines and back, one line
 * builder and one reader for each kind. Fields carry no names and are taken by position, so a
 * builder and its reader must agree on order and count. Saving formats a snapshot of each
 * collection and commits one file per kind. Loading decodes a file, cuts its lines into fields and
 * collects the entities in a GraphicsFiles, where latitude/longitude points then get their plane
 * position. AppendGraphics moves that result into a layer; no state is kept here between calls.
 */
#include "chart/sg_files.h"

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/c_number.h"
#include "platform/text.h"

namespace chart {
namespace {

constexpr std::string_view kFullWidthComma = "，";

// The attribute makes the compiler check the arguments against the format string. It needs this
// separate declaration because GCC does not accept it after the declarator of a definition.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...)
{
    char buf[128];
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    // vsnprintf returns the length it wanted to write, which can exceed the buffer. The minimum
    // keeps the copy within the 127 characters actually stored.
    return n < 0 ? std::string() : std::string(buf, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1));
}

// Builds a new string because the replacement may be longer than the one byte it replaces: the
// full-width comma takes three bytes in UTF-8. The reserved size is therefore only a starting
// point.
std::string replaced(std::string_view s, char what, std::string_view by)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == what)
            out += by;
        else
            out += c;
    }
    return out;
}

// A name or code in a field that another field follows.
std::string innerField(std::string_view s)
{
    // The order of the three replacements does not matter, since no replacement contains a
    // character that another one looks for. A CR LF pair becomes two blanks.
    return replaced(replaced(replaced(s, ',', kFullWidthComma), '\r', " "), '\n', " ");
}

// The last field of a line: commas stay, line breaks would end the record.
std::string lastField(std::string_view s)
{
    return replaced(replaced(s, '\r', " "), '\n', " ");
}

// Starts with the separator, so it can follow any field and be chained: (1.5, 2) gives
// ",1.50000000,2.00000000".
std::string points(const XY& p)
{
    return format(",%.8f,%.8f", p.x, p.y);
}

// The variadic format call converts nothing to fit its format string, so the colour has to be made
// the long that %ld reads.
long colour(ColorRef c)
{
    return static_cast<long>(c);
}

// ---- reading

// An integer field read as atoi reads it, through the platform's reader: one beyond the range of
// the field's 32 bits is clamped, never wrapped.
long toInt(const std::string& s)
{
    return static_cast<long>(std::clamp<long long>(platform::parseLeadingInt(s), INT32_MIN, UINT32_MAX));
}

// A field that is no finite number reads as 0, as text does: "nan" or "1e999" in a hand-edited file
// must not reach the chart's geometry.
double toReal(const std::string& s)
{
    return platform::parseLeadingDouble(s);
}

// The lines of a .sg file (UTF-8) up to the first empty one; none when the file is missing.
std::vector<std::string> fileLines(const std::filesystem::path& path)
{
    std::string bytes;
    std::vector<std::string> lines;
    if (!platform::readFileBytes(path, bytes))
        return lines;
    // Splitting before decoding cannot cut a character in two: the second byte of a GBK pair is
    // 0x40 or higher, never a line break.
    for (std::string_view l : platform::splitLines(bytes)) {
        // The builders start each line with a fixed prefix, so a saved entity never yields an
        // empty line that would end the reading early.
        if (l.empty())
            break;
        lines.push_back(platform::gbkToUtf8(l));
    }
    return lines;
}

// The fields after the first occurrence of key, split at commas; with restAt >= 0 the field of that
// number takes the rest of the line, commas included. Empty when the line has no key.
std::vector<std::string> keyedFields(const std::string& line, std::string_view key, int restAt = -1)
{
    std::vector<std::string> fields;
    const std::size_t at = line.find(key);
    if (at == std::string::npos)
        return fields;
    std::size_t start = at + key.size();
    for (;;) {
        const std::size_t comma = line.find(',', start);
        // With restAt 7, once seven fields are stored the text "a,b" is kept whole as field 7. The
        // default -1 never equals the count, so the line is split at every comma.
        if (comma == std::string::npos || static_cast<int>(fields.size()) == restAt) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

// The count check is what lets each parse function index its fixed fields without testing them. A
// line without the key yields no fields and fails the same check.
template <class Parse>
void readKeyed(const std::filesystem::path& path, std::string_view key, std::size_t fixedFields, int restAt,
               Parse&& parse)
{
    for (const std::string& line : fileLines(path)) {
        std::vector<std::string> f = keyedFields(line, key, restAt);
        if (f.size() >= fixedFields)
            parse(f);
    }
}

// Keeps empty fields, so n commas always give n + 1 fields. ReadRefPtSg depends on this, as it
// tells its layouts apart by the count.
std::vector<std::string> splitAll(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.emplace_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

bool blank(const std::string& s)
{
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace

// Eight fields, the text last at index 7, as ReadTextSg expects. The size keeps two decimals,
// while rotation and anchor keep eight.
std::string TextSgLine(const SurveyText& t)
{
    return "TEXT:" + format("%d,%.8f,%ld,%.2f,", t.style, t.rotation, colour(t.colour), t.size) + innerField(t.font) +
           format(",%.8f,%.8f,", t.anchor.x, t.anchor.y) + lastField(t.text);
}

std::string LineSgLine(const SurveyLine& l)
{
    return "LINE:" + innerField(l.name) +
           format(",%ld,%ld,%d,%d", colour(l.labelColour), colour(l.penColour), l.penStyle, l.penWidth) +
           points(l.start) + points(l.end);
}

// Seven fixed fields, then one x,y pair per vertex. No vertex count is written; the reader goes on
// until the pairs end.
std::string PLineSgLine(const CDrawSurveyBasePLine& p)
{
    std::string s = "PLINE:" + innerField(p.name) +
                    format(",%d,%d,%ld,%ld,%d,%d", p.reserved1, p.reserved2, colour(p.labelColour),
                           colour(p.penColour), p.penStyle, p.penWidth);
    for (const XY& v : p.vertices)
        s += points(v);
    return s;
}

std::string RefPtSgLine(const RefPoint& r)
{
    const std::string names = innerField(r.point.name) + "," + innerField(r.code);
    // Only latitude, longitude and height are written for such a point. Its plane position is not
    // stored and is worked out again in LoadGraphicsFiles.
    if (r.latLon == 1)
        return "LL," + names + format(",%.10f,%.10f,%.10f", r.B, r.L, r.H);
    // The run of commas leaves fields 2 to 6 empty and puts x, y and z at 7 to 9, ten fields in
    // all. Changing their number would make the reader skip the line.
    return "REFPT:" + names + ",,,,," + format(",%.8f,%.8f,%.8f", r.point.x, r.point.y, r.point.z);
}

// The order is not grouped by meaning: end, middle and start point lie apart, with colours and pen
// values between them. ReadArcSg uses the same indices, 0 to 17, so both have to change together.
std::string ArcSgLine(const SurveyArc& a)
{
    return "ARC:" +
           format("%d,%.8f,%.8f,%.8f,%.8f,%.8f,%.8f", a.byThreePoints, a.centre.x, a.centre.y, a.endAzimuth,
                  a.midAzimuth, a.radius, a.startAzimuth) +
           points(a.endPoint) + format(",%ld", colour(a.labelColour)) + points(a.midPoint) +
           format(",%ld,%d,%d", colour(a.penColour), a.penStyle, a.penWidth) + points(a.startPoint) + "," +
           lastField(a.name);
}

std::vector<std::filesystem::path> SaveGraphicsFiles(const std::filesystem::path& folder, const CLayer& layer)
{
    std::vector<std::filesystem::path> failed;
    // Each call holds its snapshot until its file is done, so edits made meanwhile do not disturb
    // the loop. The five snapshots are taken one after another and need not show the same moment.
    // A failure is noted and the remaining files are still tried.
    auto save = [&](const char* name, auto&& items, auto&& lineOf) {
        // No project, no folder: the files would land in the program's working folder.
        if (folder.empty()) {
            failed.push_back(name);
            return;
        }
        platform::TextFileWriter writer;
        for (const auto& item : *items)
            writer.line(lineOf(item));
        // Reached for an empty collection too. Skipping it would leave the entities of the
        // previous save in the file.
        const std::filesystem::path path = folder / name;
        if (!writer.commit(path))
            failed.push_back(path);
    };
    save(kTextSg, layer.m_texts.m_texts.Get(), TextSgLine);
    save(kLineSg, layer.m_lines.m_lines.Get(), LineSgLine);
    save(kPLineSg, layer.m_plines.m_plines.Get(),
         [](const std::shared_ptr<const CDrawSurveyBasePLine>& p) { return PLineSgLine(*p); });
    save(kRefPtSg, layer.m_refPoints.m_refPoints.Get(), RefPtSgLine);
    save(kArcSg, layer.m_arcs.m_arcs.Get(), ArcSgLine);
    return failed;
}

void ReadTextSg(const std::filesystem::path& folder, GraphicsFiles& out)
{
    readKeyed(folder / kTextSg, "TEXT:", 8, 7, [&](const std::vector<std::string>& f) {
        SurveyText t;
        t.style = static_cast<std::int32_t>(toInt(f[0]));
        t.rotation = toReal(f[1]);
        t.colour = static_cast<ColorRef>(toInt(f[2]));
        t.size = toReal(f[3]);
        t.font = f[4];
        t.anchor.x = toReal(f[5]);
        t.anchor.y = toReal(f[6]);
        t.text = f[7];
        out.texts.push_back(std::move(t));
    });
}

void ReadLineSg(const std::filesystem::path& folder, GraphicsFiles& out)
{
    // Nine fields are required and no field takes the rest, so anything after the ninth is
    // ignored.
    readKeyed(folder / kLineSg, "LINE:", 9, -1, [&](const std::vector<std::string>& f) {
        SurveyLine l;
        l.name = f[0];
        l.labelColour = static_cast<ColorRef>(toInt(f[1]));
        l.penColour = static_cast<ColorRef>(toInt(f[2]));
        l.penStyle = static_cast<std::int32_t>(toInt(f[3]));
        l.penWidth = static_cast<std::int32_t>(toInt(f[4]));
        l.start.x = toReal(f[5]), l.start.y = toReal(f[6]);
        l.end.x = toReal(f[7]), l.end.y = toReal(f[8]);
        out.lines.push_back(std::move(l));
    });
}

void ReadPLineSg(const std::filesystem::path& folder, GraphicsFiles& out)
{
    readKeyed(folder / kPLineSg, "PLINE:", 7, -1, [&](const std::vector<std::string>& f) {
        auto p = std::make_shared<CDrawSurveyBasePLine>();
        p->name = f[0];
        p->reserved1 = static_cast<std::int32_t>(toInt(f[1]));
        p->reserved2 = static_cast<std::int32_t>(toInt(f[2]));
        p->labelColour = static_cast<ColorRef>(toInt(f[3]));
        p->penColour = static_cast<ColorRef>(toInt(f[4]));
        p->penStyle = static_cast<std::int32_t>(toInt(f[5]));
        p->penWidth = static_cast<std::int32_t>(toInt(f[6]));
        // Eleven fields give two vertices, at 7-8 and 9-10; with ten, the lone last coordinate is
        // dropped. A blank coordinate ends the list, since toReal would otherwise turn it into a
        // false vertex at 0.
        for (std::size_t k = 7; k + 1 < f.size() && !blank(f[k]) && !blank(f[k + 1]); k += 2) {
            XY v;
            v.x = toReal(f[k]), v.y = toReal(f[k + 1]);
            p->vertices.push_back(v);
        }
        // The polyline is filled first and stored as a pointer to const, so holders of the list
        // cannot change it through that pointer.
        out.plines.push_back(std::move(p));
    });
}

void ReadRefPtSg(const std::filesystem::path& folder, GraphicsFiles& out)
{
    for (const std::string& line : fileLines(folder / kRefPtSg)) {
        const std::vector<std::string> f = splitAll(line);
        RefPoint r;
        // The field count alone picks the layout: ten for plane coordinates, six for latitude and
        // longitude. The prefix is not tested.
        if (f.size() == 10) {
            // The first field still carries "REFPT:", six characters, so "REFPT:A1" gives "A1" and
            // a bare prefix gives an empty name.
            r.point.name = f[0].size() > 6 ? f[0].substr(6) : std::string();
            r.code = f[1];
            r.point.x = toReal(f[7]), r.point.y = toReal(f[8]), r.point.z = toReal(f[9]);
            r.latLon = 0;
        } else if (f.size() == 6) {
            r.point.name = f[1];
            r.code = f[2];
            r.B = toReal(f[3]), r.L = toReal(f[4]), r.H = toReal(f[5]);
            r.latLon = 1;
        } else {
            continue;
        }
        out.refPoints.push_back(std::move(r));
    }
}

void ReadArcSg(const std::filesystem::path& folder, GraphicsFiles& out)
{
    // An unnamed arc still passes the count of 18, because the comma before the name yields an
    // empty last field.
    readKeyed(folder / kArcSg, "ARC:", 18, 17, [&](const std::vector<std::string>& f) {
        SurveyArc a;
        a.byThreePoints = static_cast<std::int32_t>(toInt(f[0]));
        a.centre.x = toReal(f[1]), a.centre.y = toReal(f[2]);
        a.endAzimuth = toReal(f[3]);
        a.midAzimuth = toReal(f[4]);
        a.radius = toReal(f[5]);
        a.startAzimuth = toReal(f[6]);
        a.endPoint.x = toReal(f[7]), a.endPoint.y = toReal(f[8]);
        a.labelColour = static_cast<ColorRef>(toInt(f[9]));
        a.midPoint.x = toReal(f[10]), a.midPoint.y = toReal(f[11]);
        a.penColour = static_cast<ColorRef>(toInt(f[12]));
        a.penStyle = static_cast<std::int32_t>(toInt(f[13]));
        a.penWidth = static_cast<std::int32_t>(toInt(f[14]));
        a.startPoint.x = toReal(f[15]), a.startPoint.y = toReal(f[16]);
        a.name = f[17];
        out.arcs.push_back(std::move(a));
    });
}

GraphicsFiles LoadGraphicsFiles(const std::filesystem::path& folder, const LatLonToPlane& toPlane,
                                const std::function<void(std::string_view, int)>& log)
{
    GraphicsFiles files;
    if (folder.empty())
        return files;
    std::error_code ec;
    // The error_code overload reports an unreadable folder as false instead of throwing. Testing
    // log here also keeps an empty function from being called below.
    const bool announce = std::filesystem::exists(folder / kTextSg, ec) && log;
    if (announce)
        log("正在读取图形数据...", 0);
    ReadTextSg(folder, files);
    ReadLineSg(folder, files);
    ReadPLineSg(folder, files);
    ReadRefPtSg(folder, files);
    ReadArcSg(folder, files);
    if (toPlane) {
        // Plane points are skipped before toPlane is called. On failure both coordinates are
        // reset, because toPlane receives them by reference and may already have written one.
        for (RefPoint& r : files.refPoints)
            if (r.latLon == 1 && !toPlane(r.B, r.L, r.H, r.point.x, r.point.y))
                r.point.x = r.point.y = 0.0;
    }
    if (announce)
        log("成功读取图形数据！", 0);
    return files;
}

void AppendGraphics(CLayer& layer, GraphicsFiles files)
{
    auto append = [](auto& shared, auto&& items) {
        // Modify copies the whole collection and publishes it again, which would be wasted work
        // with nothing to add.
        if (items.empty())
            return;
        // New items go behind the existing ones in file order. They are moved out of this
        // function's own GraphicsFiles, which was passed by value.
        shared.Modify([&](auto& target) {
            target.insert(target.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        });
    };
    append(layer.m_texts.m_texts, files.texts);
    append(layer.m_lines.m_lines, files.lines);
    append(layer.m_plines.m_plines, files.plines);
    append(layer.m_refPoints.m_refPoints, files.refPoints);
    append(layer.m_arcs.m_arcs, files.arcs);
}

} // namespace chart

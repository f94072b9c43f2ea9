#include "chart/point_imports.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/c_number.h"
#include "platform/text.h"

namespace chart {
namespace {

constexpr ColorRef kLabelBlue = 0xFF0000;
constexpr std::string_view kFullWidthComma = "，";

// A value the file gives: "nan", "inf" or an overflow read as 0 like any other text that is no
// number, so that nothing non-finite reaches the drawing or the graphics files.
double number(const std::string& s)
{
    return platform::parseLeadingDouble(s);
}

std::string printed(const char* format, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// Tokens cut at runs of spaces and commas.
std::vector<std::string> tokens(std::string_view line)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == ','))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != ',')
            ++i;
        if (i > start)
            out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

// Comma-separated fields; a field past the end is empty.
std::vector<std::string> fields(std::string_view line, std::size_t count)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t comma = line.find(',', start);
        out.emplace_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    out.resize(std::max(out.size(), count));
    return out;
}

SurveyText label(const char* font, double size, double north, double east, std::string text)
{
    SurveyText t;
    t.font = font, t.size = size, t.colour = kLabelBlue;
    t.anchor.x = north, t.anchor.y = east;
    t.text = std::move(text);
    return t;
}

// The file's lines (UTF-8); false when it cannot be read.
bool fileLines(const std::filesystem::path& path, std::vector<std::string>& lines)
{
    std::string bytes;
    if (!platform::readFileBytes(path, bytes))
        return false;
    for (std::string_view l : platform::splitLines(bytes))
        lines.push_back(platform::gbkToUtf8(l));
    return true;
}

void readXyzBlc(const std::vector<std::string>& lines, bool depth, GraphicsFiles& out)
{
    for (const std::string& line : lines) {
        const std::vector<std::string> t = tokens(std::string_view(line).substr(0, 199));
        if (t.size() < 3)
            continue;
        out.texts.push_back(depth ? label("Gulim", 5.0, number(t[1]), number(t[0]), printed("%.1f", number(t[2])))
                                  : label("宋体", 3.0, number(t[1]), number(t[0]), t[2]));
    }
}

void readMif(const std::vector<std::string>& lines, GraphicsFiles& out)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("Region") == std::string::npos || i + 1 >= lines.size())
            continue;
        const long n = std::strtol(lines[i + 1].c_str(), nullptr, 10);
        // The vertices, the pen clause and the two clauses after it must all be there.
        if (n < 0 || i + 2 + static_cast<std::size_t>(n) + 3 > lines.size())
            break;
        auto p = std::make_shared<CDrawSurveyBasePLine>();
        std::size_t at = i + 2;
        for (long k = 0; k < n; ++k, ++at) {
            const std::vector<std::string> t = tokens(lines[at]);
            XY v;
            v.y = t.size() > 0 ? number(t[0]) : 0.0;
            v.x = t.size() > 1 ? number(t[1]) : 0.0;
            p->vertices.push_back(v);
        }
        const std::string& pen = lines[at];
        const std::size_t open = pen.find('(');
        const std::vector<std::string> v = fields(open == std::string::npos ? "" : pen.substr(open + 1), 3);
        p->penColour = static_cast<ColorRef>(std::strtol(v[2].c_str(), nullptr, 10));
        p->penWidth = 1, p->penStyle = 0;
        out.plines.push_back(std::move(p));
        i = at + 2;
    }
}

void readDatSsd(const std::vector<std::string>& lines, bool ssd, GraphicsFiles& out)
{
    for (const std::string& line : lines) {
        if (ssd && line.find("TRACK") != std::string::npos)
            break;
        if (line.empty())
            continue;
        const std::vector<std::string> f = fields(line, 5);
        out.texts.push_back(label("宋体", 10.0, number(f[3]), number(f[2]), printed("%.2f", number(f[4]))));
    }
}

std::string innerName(std::string s)
{
    // A bare comma would cut the name in the graphics files.
    for (std::size_t at; (at = s.find(',')) != std::string::npos;)
        s.replace(at, 1, kFullWidthComma);
    return s;
}

PointImport finished(const std::filesystem::path& path, bool opened, GraphicsFiles files)
{
    PointImport r;
    r.opened = opened;
    r.files = std::move(files);
    r.message = opened ? "数据导入完毕! 共导入" + std::to_string(r.files.Count()) + "项。"
                       : path.string() + "无法打开！";
    return r;
}

PointImport loadRefPoints(const std::filesystem::path& path, bool recordFile)
{
    std::vector<std::string> lines;
    GraphicsFiles files;
    if (!fileLines(path, lines))
        return finished(path, false, {});
    for (const std::string& line : lines) {
        if (line.empty())
            continue;
        const std::vector<std::string> f = fields(line, 10);
        RefPoint r;
        r.point.name = innerName(f[0]);
        r.code = recordFile ? "00000000" : innerName(f[1]);
        r.point.y = number(recordFile ? f[8] : f[2]);
        r.point.x = number(recordFile ? f[7] : f[3]);
        r.point.z = number(recordFile ? f[9] : f[4]);
        files.refPoints.push_back(std::move(r));
    }
    return finished(path, true, std::move(files));
}

} // namespace

std::string UpperExtension(const std::filesystem::path& path)
{
    std::string e = path.extension().string();
    if (!e.empty())
        e.erase(0, 1);
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return e;
}

PointImport ImportPointFile(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    GraphicsFiles files;
    if (!fileLines(path, lines))
        return finished(path, false, {});
    const std::string kind = UpperExtension(path);
    if (kind == "XYZ" || kind == "BLC")
        readXyzBlc(lines, kind == "XYZ", files);
    else if (kind == "MIF")
        readMif(lines, files);
    else if (kind == "DAT" || kind == "SSD")
        readDatSsd(lines, kind == "SSD", files);
    return finished(path, true, std::move(files));
}

PointImport LoadRefPointsCsv(const std::filesystem::path& path)
{
    return loadRefPoints(path, false);
}

PointImport LoadRefPointsOrg(const std::filesystem::path& path)
{
    return loadRefPoints(path, true);
}

} // namespace chart

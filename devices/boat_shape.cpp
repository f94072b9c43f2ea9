#include "devices/boat_shape.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/c_number.h"
#include "platform/text.h"

namespace devices {

namespace {

constexpr std::string_view kSegmentWord = "ARC";
constexpr std::string_view kAnchorWord = "ANC";
constexpr std::string_view kOffsetWord = "OFFSET";
constexpr std::string_view kBlanks = " \t\r\n\v\f";

std::string_view trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

std::string_view leftTrimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(kBlanks);
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

// Field k: the text between the k-th and the (k+1)-th single space.
std::string_view field(std::string_view line, int k)
{
    std::size_t start = 0;
    for (int i = 0; i < k; ++i) {
        const auto space = line.find(' ', start);
        if (space == std::string_view::npos)
            return {};
        start = space + 1;
    }
    const auto end = line.find(' ', start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Field k as a length of the vessel: a text that is no number reads as 0; a number that is not
// finite or lies beyond kMaxBoatMetres makes the item unusable (false), and the reader leaves it out
// rather than draw a hull a billion metres long.
bool length(std::string_view line, int k, double& value)
{
    return platform::readBoundedDouble(field(line, k), kMaxBoatMetres, value);
}

bool lengths(std::string_view line, std::initializer_list<std::pair<int, double*>> wanted)
{
    for (const auto& [k, value] : wanted)
        if (!length(line, k, *value))
            return false;
    return true;
}

bool contains(std::string_view line, std::string_view word)
{
    return line.find(word) != std::string_view::npos;
}

// The non-blank lines: each LF-ended piece trimmed, a last piece without LF as it stands.
std::vector<std::string_view> nonBlankLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const auto lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            const std::string_view last = text.substr(start);
            if (!last.empty())
                lines.push_back(last);
            return lines;
        }
        const std::string_view piece = trimmed(text.substr(start, lf - start));
        if (!piece.empty())
            lines.push_back(piece);
        start = lf + 1;
    }
}

void readCountForm(CBoatShape& shape, const std::vector<std::string_view>& lines)
{
    const std::string_view head = lines[0];
    if (contains(head, kSegmentWord) || contains(head, kAnchorWord) || contains(head, kOffsetWord))
        return;
    const long long n = platform::parseLeadingInt(head);
    std::vector<BoatDesignShape> vertices; // x1, y1 used
    for (long long i = 1; i < (long long)lines.size() && i <= n; ++i) {
        const std::string_view line = trimmed(lines[std::size_t(i)]);
        BoatDesignShape v;
        if (lengths(line, {{0, &v.x1}, {1, &v.y1}}))
            vertices.push_back(v);
    }
    if (vertices.size() < 2)
        return;
    for (std::size_t k = 0; k + 1 < vertices.size(); ++k)
        shape.outline.push_back({vertices[k].x1, vertices[k].y1, vertices[k + 1].x1, vertices[k + 1].y1});
    shape.outline.push_back({vertices.front().x1, vertices.front().y1, vertices.back().x1, vertices.back().y1});
}

// The keyword is field 0 and nothing else: a name that holds the letters of a keyword (an anchor
// called MARC, an offset called ANC1) must not turn its line into another kind of item.
void readKeywordLine(CBoatShape& shape, std::string_view line)
{
    const std::string_view keyword = field(line, 0);
    BoatDesignShape s;
    BoatDesignPoint p;
    if (keyword == kSegmentWord && lengths(line, {{1, &s.x1}, {2, &s.y1}, {3, &s.x2}, {4, &s.y2}})) {
        shape.outline.push_back(s);
    } else if (keyword == kAnchorWord && lengths(line, {{1, &p.x}, {2, &p.y}})) {
        p.name = platform::gbkToUtf8(leftTrimmed(field(line, 3)));
        shape.anchors.push_back(std::move(p));
    } else if (keyword == kOffsetWord && lengths(line, {{1, &p.x}, {2, &p.y}, {3, &p.z}})) {
        p.name = platform::gbkToUtf8(leftTrimmed(field(line, 4)));
        shape.offsets.push_back(std::move(p));
    }
}

std::string formatted(const char* format, double a, double b, double c = 0.0, double d = 0.0)
{
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

} // namespace

void CBoatShape::ReadShapeFile(std::filesystem::path path)
{
    std::error_code error;
    // A folder of that name cannot be read as a file, though a stream may open it.
    if (!std::filesystem::exists(path, error) || std::filesystem::is_directory(path, error))
        return;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return;
    outline.clear();
    anchors.clear();
    offsets.clear();
    polygons.clear();
    text.resize(std::string_view(text.c_str()).size()); // a NUL ends the text
    const auto lines = nonBlankLines(text);
    if (lines.empty())
        return;
    readCountForm(*this, lines);
    for (std::string_view line : lines)
        readKeywordLine(*this, line);
}

int CBoatShape::WriteShapeFile(const std::filesystem::path& path) const
{
    platform::TextFileWriter out;
    out.line("");
    for (const auto& s : outline)
        out.line("ARC " + formatted("%.2f %.2f %.2f %.2f", s.x1, s.y1, s.x2, s.y2));
    out.line("");
    for (const auto& a : anchors)
        out.line("ANC " + formatted("%.2f %.2f", a.x, a.y) + " " + a.name);
    out.line("");
    for (const auto& o : offsets)
        out.line("OFFSET " + formatted("%.2f %.2f %.2f", o.x, o.y, o.z) + " " + o.name);
    return out.commit(path) ? 1 : 0;
}

const char* BoatPointNameRefusal(std::string_view name)
{
    if (name.find_first_of(kBlanks) != std::string_view::npos)
        return kBoatNameSpaceMessage;
    if (!platform::fitsGbk(name))
        return kBoatNameCharacterMessage;
    return nullptr;
}

CBoatShape& CBoatShape::Copy(const CBoatShape& other)
{
    outline = other.outline;
    anchors = other.anchors;
    offsets = other.offsets;
    return *this;
}

} // namespace devices

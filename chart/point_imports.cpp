#include "chart/point_imports.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "platform/c_number.h"
#include "platform/text.h"

namespace chart {
namespace {

constexpr ColorRef kLabelBlue = 0xFF0000;
constexpr std::string_view kFullWidthComma = "，";
// XYZ, BLC and MIF lines are read into a buffer of 200 characters; the other kinds have no limit of
// their own, but one line without an end must not fill the memory.
constexpr std::size_t kShortLine = 199;
constexpr std::size_t kLongLine = 1 << 20;
constexpr std::size_t kLinesBetweenChecks = 1024;

// The lines of a file read through a fixed buffer: each line's first `keep` bytes without its CR LF;
// the rest of a longer line is passed over.
class LineStream {
public:
    LineStream(const std::filesystem::path& path, std::size_t keep) : m_keep(keep)
    {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec))
            return;
        m_file.reset(std::fopen(path.c_str(), "rb"));
        if (m_file)
            m_total = std::filesystem::file_size(path, ec);
    }
    bool opened() const { return m_file != nullptr; }
    std::uint64_t consumed() const { return m_consumed; }
    std::uint64_t total() const { return m_total; }

    // False at the end of the file (or at a read error).
    bool next(std::string& line)
    {
        line.clear();
        bool any = false;
        while (refill()) {
            any = true;
            const char* start = m_buffer + m_at;
            const std::size_t left = m_size - m_at;
            const auto* lf = static_cast<const char*>(std::memchr(start, '\n', left));
            const std::size_t piece = lf ? static_cast<std::size_t>(lf - start) : left;
            if (line.size() < m_keep)
                line.append(start, std::min(piece, m_keep - line.size()));
            m_at += piece + (lf ? 1 : 0);
            m_consumed += piece + (lf ? 1 : 0);
            if (lf)
                break;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return any;
    }

private:
    bool refill()
    {
        if (m_at < m_size)
            return true;
        m_at = 0;
        m_size = m_file ? std::fread(m_buffer, 1, sizeof m_buffer, m_file.get()) : 0;
        return m_size > 0;
    }

    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> m_file;
    std::size_t m_keep;
    std::uint64_t m_total = 0, m_consumed = 0;
    char m_buffer[1 << 16];
    std::size_t m_at = 0, m_size = 0;
};

// The lines of one import, with its progress reported and its cancelling looked at between lines.
class Reading {
public:
    Reading(LineStream& in, ImportProgress* progress) : m_in(in), m_progress(progress) {}
    bool next(std::string& line)
    {
        if (m_progress && m_lines++ % kLinesBetweenChecks == 0) {
            if (m_progress->Cancelled()) {
                m_cancelled = true;
                return false;
            }
            m_progress->Report(m_in.consumed(), m_in.total());
        }
        return m_in.next(line);
    }
    bool cancelled() const { return m_cancelled; }

private:
    LineStream& m_in;
    ImportProgress* m_progress;
    std::size_t m_lines = 0;
    bool m_cancelled = false;
};

// A row's place: a text that is no number reads as 0; a number that is not finite or lies beyond
// the grid refuses the row (false).
bool place(std::string_view north, std::string_view east, XY& at)
{
    return platform::readBoundedDouble(north, kMaxGridCoordinate, at.x) &&
           platform::readBoundedDouble(east, kMaxGridCoordinate, at.y);
}

std::string printed(const char* format, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// Tokens cut at runs of spaces and commas (GBK trail bytes are never either).
std::vector<std::string_view> tokens(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == ','))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != ',')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Comma-separated fields; a field past the end is empty.
std::vector<std::string_view> fields(std::string_view line, std::size_t count)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t comma = line.find(',', start);
        out.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    out.resize(std::max(out.size(), count));
    return out;
}

// The file's word in a line, looked for in its own text (a GBK character may hold the bytes).
bool holds(const std::string& gbkLine, std::string_view word)
{
    return gbkLine.find(word) != std::string::npos && platform::gbkToUtf8(gbkLine).find(word) != std::string::npos;
}

SurveyText label(const char* font, double size, const XY& at, std::string text)
{
    SurveyText t;
    t.font = font, t.size = size, t.colour = kLabelBlue;
    t.anchor.x = at.x, t.anchor.y = at.y;
    t.text = std::move(text);
    return t;
}

struct Imported {
    GraphicsFiles files;
    std::size_t refused = 0;
};

void readXyzBlc(Reading& in, bool depth, Imported& out)
{
    for (std::string line; in.next(line);) {
        const std::vector<std::string_view> t = tokens(line);
        if (t.size() < 3)
            continue;
        XY at;
        double value = 0.0;
        if (!place(t[1], t[0], at) || (depth && !platform::readBoundedDouble(t[2], kMaxImportHeight, value))) {
            ++out.refused;
            continue;
        }
        out.files.texts.push_back(depth ? label("Gulim", 5.0, at, printed("%.1f", value))
                                        : label("宋体", 3.0, at, platform::gbkToUtf8(t[2])));
    }
}

// One region after its "Region" line: false when the file ends inside it.
bool readRegion(Reading& in, Imported& out)
{
    std::string line;
    if (!in.next(line))
        return false;
    const long long n = platform::parseLeadingInt(line);
    auto p = std::make_shared<CDrawSurveyBasePLine>();
    bool valid = n >= 0;
    for (long long k = 0; k < n; ++k) {
        if (!in.next(line))
            return false;
        const std::vector<std::string_view> t = tokens(line);
        XY v;
        valid = place(t.size() > 1 ? t[1] : "", t.empty() ? "" : t[0], v) && valid;
        if (valid)
            p->vertices.push_back(v);
    }
    if (!in.next(line))
        return false;
    const std::size_t open = line.find('(');
    const std::vector<std::string_view> pen = fields(open == std::string::npos ? "" : std::string_view(line).substr(open + 1), 3);
    p->penColour = static_cast<ColorRef>(platform::parseLeadingInt(pen[2]));
    p->penWidth = 1, p->penStyle = 0;
    // The brush and centre clauses must be there too.
    if (!in.next(line) || !in.next(line))
        return false;
    if (valid)
        out.files.plines.push_back(std::move(p));
    else
        ++out.refused;
    return true;
}

void readMif(Reading& in, Imported& out)
{
    for (std::string line; in.next(line);)
        if (holds(line, "Region") && !readRegion(in, out))
            return;
}

void readDatSsd(Reading& in, bool ssd, Imported& out)
{
    for (std::string line; in.next(line);) {
        if (ssd && holds(line, "TRACK"))
            return;
        if (line.empty())
            continue;
        const std::vector<std::string_view> f = fields(line, 5);
        XY at;
        double height = 0.0;
        if (!place(f[3], f[2], at) || !platform::readBoundedDouble(f[4], kMaxImportHeight, height)) {
            ++out.refused;
            continue;
        }
        out.files.texts.push_back(label("宋体", 10.0, at, printed("%.2f", height)));
    }
}

std::string innerName(std::string_view gbk)
{
    std::string s = platform::gbkToUtf8(gbk);
    // A bare comma would cut the name in the graphics files.
    for (std::size_t at; (at = s.find(',')) != std::string::npos;)
        s.replace(at, 1, kFullWidthComma);
    return s;
}

void readRefPoints(Reading& in, bool recordFile, Imported& out)
{
    for (std::string line; in.next(line);) {
        if (line.empty())
            continue;
        const std::vector<std::string_view> f = fields(line, 10);
        RefPoint r;
        if (!place(recordFile ? f[7] : f[3], recordFile ? f[8] : f[2], r.point) ||
            !platform::readBoundedDouble(recordFile ? f[9] : f[4], kMaxImportHeight, r.point.z)) {
            ++out.refused;
            continue;
        }
        r.point.name = innerName(f[0]);
        r.code = recordFile ? "00000000" : innerName(f[1]);
        out.files.refPoints.push_back(std::move(r));
    }
}

std::string doneMessage(const std::filesystem::path& path, const Imported& read)
{
    if (read.files.Count() == 0 && read.refused == 0)
        return path.string() + kPointImportNothing;
    std::string text = "数据导入完毕! 共导入" + std::to_string(read.files.Count()) + "项。";
    if (read.refused > 0)
        text += "另有" + std::to_string(read.refused) + "项数值无效，未导入。";
    return text;
}

// Opens the file, runs the reader and says what happened; nothing is kept of a cancelled read or of
// one that ran out of memory.
template <class Read>
PointImport runImport(const std::filesystem::path& path, std::size_t keep, ImportProgress* progress, Read&& read)
{
    PointImport r;
    try {
        LineStream stream(path, keep);
        r.opened = stream.opened();
        if (!r.opened) {
            r.message = path.string() + "无法打开！";
            return r;
        }
        Reading in(stream, progress);
        Imported out;
        read(in, out);
        r.cancelled = in.cancelled();
        if (r.cancelled) {
            r.message = kPointImportCancelled;
            return r;
        }
        r.message = doneMessage(path, out);
        r.nothing = out.files.Count() == 0;
        r.refused = out.refused;
        r.files = std::move(out.files);
        if (progress)
            progress->Report(1, 1);
    } catch (const std::bad_alloc&) {
        r.files = {}, r.failed = true;
        r.message = path.string() + kPointImportNoMemory;
    } catch (const std::exception&) {
        r.files = {}, r.failed = true;
        r.message = path.string() + "导入失败！";
    }
    return r;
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

bool IsPointImportFile(const std::filesystem::path& path)
{
    const std::string kind = UpperExtension(path);
    return kind == "XYZ" || kind == "BLC" || kind == "MIF" || kind == "DAT" || kind == "SSD";
}

PointImport ImportPointFile(const std::filesystem::path& path, ImportProgress* progress)
{
    const std::string kind = UpperExtension(path);
    const bool pointFile = kind == "DAT" || kind == "SSD";
    const bool shortLines = kind == "XYZ" || kind == "BLC" || kind == "MIF";
    PointImport r = runImport(path, shortLines ? kShortLine : kLongLine, progress, [&kind](Reading& in, Imported& out) {
        if (kind == "XYZ" || kind == "BLC")
            readXyzBlc(in, kind == "XYZ", out);
        else if (kind == "MIF")
            readMif(in, out);
        else if (kind == "DAT" || kind == "SSD")
            readDatSsd(in, kind == "SSD", out);
    });
    // A file that held nothing to place ends with what it held, not with the closing box.
    if (r.opened && !r.failed && !r.cancelled && !r.nothing)
        r.closing = pointFile ? kPointFileImportDone : kBackgroundImportDone;
    return r;
}

PointImport LoadRefPointsCsv(const std::filesystem::path& path)
{
    return runImport(path, kLongLine, nullptr, [](Reading& in, Imported& out) { readRefPoints(in, false, out); });
}

PointImport LoadRefPointsOrg(const std::filesystem::path& path)
{
    return runImport(path, kLongLine, nullptr, [](Reading& in, Imported& out) { readRefPoints(in, true, out); });
}

} // namespace chart

/*
 * Turns the records of a correction run into result files. MakeResultWriter picks the class for
 * the format; the caller then runs Open, Write once per record in order, and Finish. Paths are
 * worked out in the constructors, so Files() answers before anything is opened. The text writers
 * build each line in a member string that keeps its capacity between records and pass it to a
 * ReplacingFile, which Finish commits; the DXF writer passes entities to chart::CDXF instead.
 */
#include "postprocess/result_writers.h"

#include <cstdio>
#include <filesystem>

#include "chart/dxf.h"
#include "platform/text.h"
#include "project/number_text.h"

namespace postprocess {
namespace {

using Path = std::filesystem::path;
constexpr std::string_view kEnd = "\r\n";

// Gives empty text when s is shorter than n, where the plain subtraction would wrap around. Taking
// 3 from "line1.tmp" leaves "line1." with its dot, so an extension can be appended directly;
// taking 4 leaves the bare name.
std::string withoutLast(std::string_view s, std::size_t n)
{
    return std::string(s.substr(0, s.size() >= n ? s.size() - n : 0));
}

// The width is a minimum: 12.5 with width 10 becomes four blanks and "12.500", while a longer
// number is written in full and widens its column.
void appendFixed3(std::string& out, double value, int width = 0)
{
    char room[kFixedRoom];
    const std::size_t n = FormatFixed3(value, room);
    if (int(n) < width)
        out.append(std::size_t(width) - n, ' ');
    out.append(room, n);
}

// Commits in list order and stops at the first failure, whose path goes into error. Files earlier
// in the list are in place by then.
bool commitAll(std::initializer_list<platform::ReplacingFile*> files, std::string& error)
{
    for (platform::ReplacingFile* f : files)
        if (!f->commit()) {
            error = std::string(result_text::kWriteFailed) + f->target().string();
            return false;
        }
    return true;
}

class DatWriter : public ResultWriter {
public:
    explicit DatWriter(const ResultOptions& o)
    {
        const Path w(o.strWorkFile);
        const std::string stem = withoutLast(w.filename().string(), 4);
        m_bottomPath = w.parent_path() / ("h_" + stem + ".dat");
        m_depthPath = w.parent_path() / ("d_" + stem + ".dat");
    }
    bool Open(std::string& error) override
    {
        if (!m_bottom.open(m_bottomPath))
            error = result_text::kCreateBottomDat;
        else if (!m_depth.open(m_depthPath))
            error = result_text::kCreateDepthDat;
        // Success is judged by the message alone, so error must be empty on entry.
        return error.empty();
    }
    void Write(const WorkRecord& r) override
    {
        line(m_bottom, r, field::kBottom);
        line(m_depth, r, field::kBelowDatum);
    }
    bool Finish(std::string& error) override { return commitAll({&m_bottom, &m_depth}, error); }
    std::vector<std::string> Files() const override { return {m_bottomPath.string(), m_depthPath.string()}; }

private:
    // The two files differ only in the last column. Field texts are copied as they stand in the
    // record, without parsing or rounding.
    void line(platform::ReplacingFile& file, const WorkRecord& r, int last)
    {
        m_line.assign(r.Field(field::kName));
        m_line += ",00000000,";
        (m_line += r.Field(field::kEast)) += ',';
        (m_line += r.Field(field::kNorth)) += ',';
        (m_line += r.Field(last)) += kEnd;
        file.write(m_line);
    }
    Path m_bottomPath, m_depthPath;
    platform::ReplacingFile m_bottom, m_depth;
    std::string m_line;
};

// Each record gives a sounding line and a track line, but all track lines must follow all
// soundings. Soundings go straight to the result file while track lines wait in a temporary file,
// so memory does not grow with the number of records.
class SsdWriter : public ResultWriter {
public:
    explicit SsdWriter(const ResultOptions& o) : m_path(withoutLast(o.strWorkFile, 3) + "ssd") {}
    ~SsdWriter() override
    {
        // Closing a tmpfile stream also deletes its file. The pointer is null if Open never ran or
        // could not create it.
        if (m_track)
            std::fclose(m_track);
    }
    bool Open(std::string& error) override
    {
        m_track = std::tmpfile(); // the track section, written after the soundings
        if (!m_track || !m_file.open(m_path))
            error = result_text::kCreateSsd;
        return error.empty();
    }
    void Write(const WorkRecord& r) override;
    bool Finish(std::string& error) override;
    std::vector<std::string> Files() const override { return {m_path.string()}; }

private:
    Path m_path;
    platform::ReplacingFile m_file;
    std::FILE* m_track = nullptr;
    bool m_first = true;
    std::string m_date, m_time, m_line;
};

void SsdWriter::Write(const WorkRecord& r)
{
    // The track header carries the date and time of the first record, kept here until Finish
    // writes it. A run without records gets a header with both left empty.
    if (m_first) {
        m_date.assign(r.Field(field::kDate));
        m_time.assign(r.Field(field::kTime));
        m_first = false;
    }
    m_line.assign(r.Field(field::kName));
    m_line += ",    ,";
    // East comes before north here; the track line below has them the other way round.
    appendFixed3(m_line, r.Number(field::kEast), 15);
    m_line += ',';
    appendFixed3(m_line, r.Number(field::kNorth), 15);
    // The fourth value is the water level, bottom elevation plus depth: a bottom of -3.2 under 5.0
    // of water gives 1.800.
    for (double v : {r.Number(field::kBelowDatum), r.Number(field::kBottom), r.Number(field::kDepth),
                     r.Number(field::kBottom) + r.Number(field::kDepth)}) {
        m_line += ',';
        appendFixed3(m_line, v, 10);
    }
    m_line += kEnd;
    m_file.write(m_line);

    m_line.clear();
    for (int f : {field::kName, field::kTime, field::kNorth, field::kEast, field::kPdop})
        (m_line += r.Field(f)) += ',';
    (m_line += r.Field(field::kSatellites)) += ",,,";
    (m_line += r.Field(field::kElevation)) += kEnd;
    std::fwrite(m_line.data(), 1, m_line.size(), m_track);
}

bool SsdWriter::Finish(std::string& error)
{
    m_file.write("TRACK\r\n" + m_date + "," + m_time + ",\r\n");
    char block[1 << 16];
    // A C stream must be repositioned between writing and reading; this also starts the copy at
    // the first track line.
    std::rewind(m_track);
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, m_track)) > 0;)
        m_file.write(std::string_view(block, n));
    // fread returns 0 at the end and on a read error alike, so this test keeps a cut-off track
    // section from being committed.
    if (std::ferror(m_track)) {
        error = std::string(result_text::kWriteFailed) + m_path.string();
        return false;
    }
    return commitAll({&m_file}, error);
}

class DxfWriter : public ResultWriter {
public:
    explicit DxfWriter(const ResultOptions& o)
        : m_path(withoutLast(o.strWorkFile, 3) + "dxf"), m_bLabelElevation(o.bLabelElevation), m_dTextSize(o.dTextSize)
    {
    }
    bool Open(std::string& error) override
    {
        m_dxf.m_strFileName = m_path;
        if (!m_dxf.Open(chart::CDXF::modeCreate | chart::CDXF::modeWrite)) {
            error = result_text::kCreateDxf;
            return false;
        }
        // Points and texts belong inside the entities section, which stays open from here until
        // Finish ends it.
        m_dxf.WriteEntitiesBegin();
        return true;
    }
    void Write(const WorkRecord& r) override
    {
        chart::RefPoint point;
        // Record text is GBK and the drawing takes UTF-8. The converted name also serves as the
        // label when elevations are not wanted.
        point.point.name = platform::gbkToUtf8(r.Field(field::kName));
        // North goes to x and east to y. The label anchor copies these values, so a swap must be
        // made here for both to stay together.
        point.point.x = r.Number(field::kNorth);
        point.point.y = r.Number(field::kEast);
        point.point.z = r.Number(field::kBottom);
        m_dxf.WritePoint(&point);
        chart::SurveyText label;
        // Only the label is rounded to two decimals; the point keeps the full z. A bottom of
        // -3.456 is labelled "-3.46".
        label.text = m_bLabelElevation ? project::FormatFixed(point.point.z, 2) : point.point.name;
        label.anchor.x = point.point.x;
        label.anchor.y = point.point.y;
        label.size = m_dTextSize;
        label.style = 1;
        label.colour = 0xFFFF;
        m_dxf.WriteText(label);
    }
    bool Finish(std::string& error) override
    {
        m_dxf.WriteEntitiesEnd();
        if (m_dxf.Close())
            return true;
        error = std::string(result_text::kWriteFailed) + m_path.string();
        return false;
    }
    std::vector<std::string> Files() const override { return {m_path.string()}; }

private:
    Path m_path;
    bool m_bLabelElevation;
    double m_dTextSize;
    chart::CDXF m_dxf;
};

// Writes a positioning file and, if the format asks for it, a depth file, each line laid out by a
// list of item codes. The constructor dereferences pFormat, so it must not be null.
class UserFormatWriter : public ResultWriter {
public:
    explicit UserFormatWriter(const ResultOptions& o);
    bool Open(std::string& error) override
    {
        if (!m_pos.open(m_posPath))
            error = result_text::kCreatePos;
        else if (m_bDepthFile && !m_depth.open(m_depthPath))
            error = result_text::kCreateDepth;
        return error.empty();
    }
    void Write(const WorkRecord& r) override
    {
        // Numbers start at 1, and the depth file continues after the positioning file: in a run of
        // 100 records the first one is number 1 there and 101 in the depth file. This needs
        // nRecords set before the writer is made.
        ++m_nCounter;
        line(m_pos, r, m_posCodes, m_nCounter);
        if (m_bDepthFile)
            line(m_depth, r, m_depthCodes, m_nRecords + m_nCounter);
    }
    bool Finish(std::string& error) override
    {
        return m_bDepthFile ? commitAll({&m_pos, &m_depth}, error) : commitAll({&m_pos}, error);
    }
    std::vector<std::string> Files() const override
    {
        if (m_bDepthFile)
            return {m_posPath.string(), m_depthPath.string()};
        return {m_posPath.string()};
    }

private:
    void item(const WorkRecord& r, int code, long long number);
    void line(platform::ReplacingFile& file, const WorkRecord& r, const std::vector<int>& codes, long long number)
    {
        m_line.clear();
        for (std::size_t k = 0; k < codes.size(); ++k) {
            // The separator stands before every item but the first, so a line-break item has one
            // on each side when it lies between others.
            if (k > 0)
                m_line += m_separator;
            item(r, codes[k], number);
        }
        m_line += kEnd;
        file.write(m_line);
    }

    Path m_posPath, m_depthPath;
    bool m_bDepthFile;
    bool m_bTide;
    std::string m_separator; // GBK
    std::vector<int> m_posCodes, m_depthCodes;
    long long m_nRecords, m_nCounter = 0;
    platform::ReplacingFile m_pos, m_depth;
    std::string m_line;
};

UserFormatWriter::UserFormatWriter(const ResultOptions& o)
    : m_posPath(withoutLast(o.strWorkFile, 3) + o.pFormat->strPosExt),
      m_depthPath(withoutLast(o.strWorkFile, 3) + o.pFormat->strDepthExt), m_bDepthFile(o.pFormat->bDepthFile == 1),
      m_bTide(o.bTide), m_separator(platform::utf8ToGbk(o.pFormat->strSeparator)), m_nRecords(o.nRecords)
{
    // The code lists are parsed once here, and line() then walks them for each record.
    ParseItemCodes(o.pFormat->strPosCodes, m_posCodes);
    ParseItemCodes(o.pFormat->strDepthCodes, m_depthCodes);
}

void UserFormatWriter::item(const WorkRecord& r, int code, long long number)
{
    // Data item -> record field, for the items that copy a field (-1: computed).
    static constexpr int kFieldOfItem[kDealItemCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 32, 33, -1,
                                                         13, 16, 11, 12, 14, 15, 10, 20, -1, -1};
    // The code indexes the table unchecked and must lie from 0 to kDealItemCount - 1. Item 10, for
    // example, copies record field 32. Without tide the water-level item adds no text, but its
    // separators remain, so later columns keep their places.
    if (kFieldOfItem[code] >= 0)
        m_line += r.Field(kFieldOfItem[code]);
    else if (code == kItemLineBreak)
        m_line += kEnd;
    else if (code == kItemRecordNumber)
        m_line += std::to_string(number);
    else if (m_bTide) // the water level
        appendFixed3(m_line, r.Number(field::kBottom) + r.Number(field::kDepth));
}

} // namespace

// The count matters only when a depth file is written and its own codes include the record number;
// numbers in the positioning file need no total. It parses the codes itself, as the answer is
// needed before a writer exists.
bool NeedsRecordCount(const DealFormatFileStruct& format)
{
    std::vector<int> codes;
    ParseItemCodes(format.strDepthCodes, codes);
    return format.bDepthFile == 1 && std::find(codes.begin(), codes.end(), kItemRecordNumber) != codes.end();
}

std::unique_ptr<ResultWriter> MakeResultWriter(const ResultOptions& o)
{
    // Any value other than 0, 1 or 2 reaches the user format, negative ones included, and
    // therefore needs pFormat.
    switch (o.nFormat) {
    case 0: return std::make_unique<DatWriter>(o);
    case 1: return std::make_unique<SsdWriter>(o);
    case 2: return std::make_unique<DxfWriter>(o);
    default: return std::make_unique<UserFormatWriter>(o);
    }
}

} // namespace postprocess

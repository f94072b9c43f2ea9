/*
 * Moves points between the library, export and import files and the text rows shown in a list.
 * Each format has its own column order, and the readers and writers here map it to the row's
 * first, second and third values, so a change on one side needs the same change on the other.
 * Plane libraries go through numeric LibCoordinate records, while geodetic ones stay as text. The
 * search works on numeric copies of the rows that remember where they came from.
 */
#include "coordtools/point_library.h"

#include <algorithm>
#include <cctype>

#include "coordtools/library_text.h"
#include "platform/c_number.h"
#include "platform/text.h"
#include "project/number_text.h"

namespace coordtools {

namespace {

using platform::parseLeadingDouble;

// The comparisons made with this are case-sensitive and do not ask for a dot: "a.dat" and "adat"
// both end in "dat", "a.DAT" does not.
std::string lastThree(const std::filesystem::path& path)
{
    const std::string s = path.string();
    return s.size() >= 3 ? s.substr(s.size() - 3) : s;
}

// Each text followed by a comma, as every point file writes its fields.
void writeFields(platform::TextFileWriter& out, std::initializer_list<std::string_view> fields)
{
    std::string line;
    for (std::string_view f : fields) {
        line += f;
        line += ',';
    }
    out.line(line);
}

void writeLibraryPoint(platform::TextFileWriter& out, const LibCoordinate& p, int kind)
{
    writeFields(out, {project::FormatInt(kind), p.name, Fixed3(p.x), Fixed3(p.y), Fixed3(p.h), p.code});
}

// Only a to z change and the length stays the same, so UTF-8 multi-byte characters are untouched
// and a position found here is valid in the original text.
std::string upperAscii(std::string_view text)
{
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A missing library is an empty one; one that exists but cannot be read is reported.
LibraryRead readLibraryLines(const std::filesystem::path& path, std::string& text, std::vector<std::string_view>& lines)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return LibraryRead::Missing;
    return ReadPointFileLines(path, text, lines) ? LibraryRead::Read : LibraryRead::Failed;
}

} // namespace

// Swaps the last three characters and keeps the dot: "job.abc" with "lib" gives "job.lib". ext is
// therefore passed without a dot, and a name shorter than three characters is reduced to the
// extension alone.
std::filesystem::path LibraryPath(const std::filesystem::path& adjustFolder, const std::string& projectFileName,
                                  std::string_view ext)
{
    std::string name = projectFileName;
    name.resize(name.size() >= 3 ? name.size() - 3 : 0);
    return adjustFolder / (name + std::string(ext));
}

LibraryRead ReadCoordLibrary(const std::filesystem::path& path, PlaneLibrary& lib)
{
    // Emptied before reading, so Missing and Failed both leave an empty library; the caller has to
    // tell them apart by the result before saving over the file.
    lib = {};
    std::string text;
    std::vector<std::string_view> lines;
    if (const LibraryRead r = readLibraryLines(path, text, lines); r != LibraryRead::Read)
        return r;
    lib.kind0.reserve(lines.size());
    for (std::string_view line : lines) {
        const auto f = SplitFields(line);
        LibCoordinate p;
        p.name = Field(f, 2);
        p.x = parseLeadingDouble(Field(f, 3));
        p.y = parseLeadingDouble(Field(f, 4));
        p.h = parseLeadingDouble(Field(f, 5));
        p.code = Field(f, 6);
        // Points of kind 1 are kept apart because ListPlaneRows does not show them, yet
        // SaveCoordLibrary has to write them back.
        if (Field(f, 1) == "1") {
            p.kind = 1;
            lib.kind1.push_back(std::move(p));
        } else {
            // The number is kept even when it is not 0, so saving writes the same kind again.
            p.kind = project::ParseInt(Field(f, 1));
            lib.kind0.push_back(std::move(p));
        }
    }
    return LibraryRead::Read;
}

// Kind 1 goes first, so a file that mixed the kinds comes back grouped, with the order inside each
// group kept.
bool SaveCoordLibrary(const std::filesystem::path& path, const PlaneLibrary& lib)
{
    platform::TextFileWriter out;
    for (const LibCoordinate& p : lib.kind1)
        writeLibraryPoint(out, p, p.kind);
    for (const LibCoordinate& p : lib.kind0)
        writeLibraryPoint(out, p, p.kind);
    return out.commit(path);
}

// Row i is kind0[i]. The texts have three decimals, so a point rebuilt by PointFromRow is exact
// only to the millimetre.
std::vector<PointRow> ListPlaneRows(const PlaneLibrary& lib)
{
    std::vector<PointRow> rows;
    rows.reserve(lib.kind0.size());
    for (const LibCoordinate& p : lib.kind0)
        rows.push_back(PointRow{p.name, p.code, Fixed3(p.x), Fixed3(p.y), Fixed3(p.h)});
    return rows;
}

LibCoordinate PointFromRow(const PointRow& row, int kind)
{
    return LibCoordinate{kind, row.name, parseLeadingDouble(row.first), parseLeadingDouble(row.second),
                         parseLeadingDouble(row.third), row.code};
}

bool ExportDatFile(const std::filesystem::path& path, const std::vector<PointRow>& rows)
{
    platform::TextFileWriter out;
    // The file has the second value before the first: a row with 100, 200, 5 is written as name,
    // code, 200, 100, 5. ReadPlaneImport swaps them back by taking field 4 before field 3.
    for (const PointRow& r : rows)
        writeFields(out, {r.name, r.code, r.second, r.first, r.third});
    return out.commit(path);
}

ImportLayout LayoutForPath(const std::filesystem::path& path, ImportLayout previous)
{
    const std::string ending = lastThree(path);
    if (ending == "dat")
        return ImportLayout::Dat;
    if (ending == "org")
        return ImportLayout::Record;
    // Any other ending, upper-case ones included, keeps the layout already chosen.
    return previous;
}

// A record file holds every fix of a survey line; only the lines marked as recorded points are
// points a user wants in the library.
bool ReadPlaneImport(const std::filesystem::path& path, ImportLayout layout, std::vector<PointRow>& rows)
{
    std::string text;
    std::vector<std::string_view> lines;
    if (!ReadPointFileLines(path, text, lines))
        return false;
    // Imported points are added behind the rows already there; nothing is cleared and duplicate
    // names are not looked for.
    for (std::string_view line : lines) {
        const auto f = SplitFields(line);
        if (layout == ImportLayout::Dat) {
            rows.push_back(PointRow{std::string(Field(f, 1)), std::string(Field(f, 2)), std::string(Field(f, 4)),
                                    std::string(Field(f, 3)), std::string(Field(f, 5))});
        } else if (TrimBlanks(Field(f, 26)) == "1") {
            rows.push_back(PointRow{std::string(Field(f, 1)), "00000000", std::string(Field(f, 8)),
                                    std::string(Field(f, 9)), std::string(Field(f, 10))});
        }
    }
    return true;
}

LibraryRead ReadBlhLibrary(const std::filesystem::path& path, std::vector<PointRow>& rows)
{
    rows.clear();
    std::string text;
    std::vector<std::string_view> lines;
    if (const LibraryRead r = readLibraryLines(path, text, lines); r != LibraryRead::Read)
        return r;
    rows.reserve(lines.size());
    for (std::string_view line : lines) {
        const auto f = SplitFields(line);
        // The code is the fifth field here but the second member of a row, matching the order
        // SaveBlhLibrary writes.
        rows.push_back(PointRow{std::string(Field(f, 1)), std::string(Field(f, 5)), std::string(Field(f, 2)),
                                std::string(Field(f, 3)), std::string(Field(f, 4))});
    }
    return LibraryRead::Read;
}

bool SaveBlhLibrary(const std::filesystem::path& path, const std::vector<PointRow>& rows)
{
    platform::TextFileWriter out;
    for (const PointRow& r : rows)
        writeFields(out, {r.name, r.first, r.second, r.third, r.code});
    return out.commit(path);
}

BlhImportKind BlhKindForPath(const std::filesystem::path& path)
{
    const std::string ending = lastThree(path);
    if (ending == "RTK")
        return BlhImportKind::Receiver;
    if (ending == "org")
        return BlhImportKind::Record;
    // With None, ReadBlhImport still reads the file but adds no row.
    return BlhImportKind::None;
}

bool ReadBlhImport(const std::filesystem::path& path, BlhImportKind kind, std::vector<PointRow>& rows)
{
    std::string text;
    std::vector<std::string_view> lines;
    if (!ReadPointFileLines(path, text, lines))
        return false;
    for (std::string_view line : lines) {
        const auto f = SplitFields(line);
        if (kind == BlhImportKind::Record && TrimBlanks(Field(f, 26)) == "1") {
            // The stored height is the difference of two columns: 105.300 and 1.800 give
            // "103.500". Receiver lines do the same with fields 4 and 6.
            const double h = parseLeadingDouble(Field(f, 6)) - parseLeadingDouble(Field(f, 7));
            rows.push_back(PointRow{std::string(Field(f, 1)), "00000000", std::string(Field(f, 4)),
                                    std::string(Field(f, 5)), Fixed3(h)});
        } else if (kind == BlhImportKind::Receiver && !line.starts_with("Rem ")) {
            const double h = parseLeadingDouble(Field(f, 4)) - parseLeadingDouble(Field(f, 6));
            rows.push_back(PointRow{std::string(Field(f, 1)), std::string(Field(f, 5)), std::string(Field(f, 2)),
                                    std::string(Field(f, 3)), Fixed3(h)});
        }
    }
    return true;
}

// Each candidate keeps its row index, so a hit can be traced to its list row after FindByName has
// filtered and reordered the matches.
std::vector<CoordinateFind> FindCandidates(const std::vector<PointRow>& rows)
{
    std::vector<CoordinateFind> all;
    all.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CoordinateFind c;
        // Assigns only the LibCoordinate part; the search members keep their defaults until they
        // are set.
        static_cast<LibCoordinate&>(c) = PointFromRow(rows[i], 0);
        c.row = static_cast<int>(i);
        all.push_back(std::move(c));
    }
    return all;
}

std::vector<CoordinateFind> FindByName(const std::vector<CoordinateFind>& all, std::string_view text)
{
    // An empty search text returns every candidate in list order.
    if (text.empty())
        return all;
    const std::string needle = upperAscii(text);
    std::vector<CoordinateFind> matches;
    for (const CoordinateFind& c : all) {
        const std::size_t pos = upperAscii(c.name).find(needle);
        if (pos == std::string::npos)
            continue;
        matches.push_back(c);
        matches.back().matchPos = static_cast<int>(pos);
    }
    // Earlier matches come first and the stable sort keeps list order among equals: searching "a1"
    // in BA1, A10, a1 gives A10, a1, BA1.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const CoordinateFind& a, const CoordinateFind& b) { return a.matchPos < b.matchPos; });
    return matches;
}

} // namespace coordtools

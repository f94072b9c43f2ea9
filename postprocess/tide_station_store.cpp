/*
 * Reads, writes, lists, deletes and imports the text files that hold one tide station each.
 * describe and describePosition name the fields of a line once, and loading and saving both run
 * through them, so the two keep one layout. Imported rows take another path: importFields cuts the
 * line and importedRow puts the pieces in station order. LevelText and LevelCmOfText convert
 * between stored centimetres and shown metres, and import sends its levels through both.
 */
#include "postprocess/tide_station_store.h"

#include <algorithm>
#include <cctype>

#include "platform/c_number.h"
#include "platform/text.h"
#include "postprocess/adjust_files.h"
#include "postprocess/file_extension.h"

namespace postprocess {
namespace {

// V is a CommaLineReader or a CommaLineWriter, and the order of the calls is the order of the
// fields in the file. row is not const because a reader fills it.
template <class V>
void describe(V& v, TideRow& row)
{
    v.text(row.strDate);
    v.text(row.strTime);
    v.fixed(row.dLevelCm, 0);
}

template <class V>
void describePosition(V& v, TideStationFile& s)
{
    v.fixed(s.x, 3);
    v.fixed(s.y, 3);
}

std::string trimmed(std::string_view s)
{
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return {};
    return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// The first five fields of a line split at sep, trimmed of spaces.
std::vector<std::string> importFields(std::string_view line, char sep)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (int k = 0; k < 5; ++k) {
        // start one past the end marks a used-up line, while start equal to the size still yields
        // the empty field after a closing separator. Missing fields come back empty, so callers
        // can index 0 to 4 without a size check.
        if (start > line.size()) {
            fields.emplace_back();
            continue;
        }
        const std::size_t end = line.find(sep, start);
        fields.push_back(trimmed(line.substr(start, end - start)));
        start = end == std::string_view::npos ? line.size() + 1 : end + 1;
    }
    return fields;
}

TideRow importedRow(TideImportFormat format, const std::vector<std::string>& f)
{
    TideRow row;
    if (format == TideImportFormat::Cxx) {
        // The month comes first: "03-14-2026" splits into 03, 14 and 2026 and becomes
        // "2026-03-14".
        const auto d = importFields(f[0], '-');
        row.strDate = d[2] + "-" + d[0] + "-" + d[1];
    } else {
        row.strDate = f[0];
    }
    const bool text = format == TideImportFormat::Text;
    // A text line such as "2026-03-14 - 10:30 - 123" has dashes in fields 1 and 3, so the time is
    // field 2 and the level field 4. A doubled space adds an empty field and shifts the rest.
    row.strTime = f[text ? 2 : 1];
    row.dLevelCm = LevelCmOfText(LevelText(platform::parseLeadingDouble(f[text ? 4 : 2])));
    return row;
}

} // namespace

std::string StationNameOf(const std::filesystem::path& file)
{
    const std::string name = file.filename().string();
    // Differs from ListTideStations for names with more dots: "S1.2024.tdd" gives "S1" here.
    return name.substr(0, name.find('.'));
}

std::filesystem::path StationPath(const std::filesystem::path& adjustDir, std::string_view name)
{
    return adjustDir / (std::string(name) + std::string(adjust::kStationExtension));
}

std::vector<std::string> ListTideStations(const std::filesystem::path& adjustDir)
{
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened sets ec and gives an empty range, so the list is empty and
    // the constructor does not throw.
    for (const auto& entry : std::filesystem::directory_iterator(adjustDir, ec)) {
        const std::string file = entry.path().filename().string();
        const std::size_t extension = adjust::kStationExtension.size();
        // The size test runs first, because on a shorter name the subtraction would wrap around.
        // The comparison is case-sensitive.
        const bool tdd = file.size() >= extension &&
                         file.compare(file.size() - extension, extension, adjust::kStationExtension) == 0;
        // The name is the whole file name before ".tdd": "S1.2024.tdd" is station "S1.2024", so the
        // station loaded, saved or deleted is the file listed, not some "S1.tdd" beside it.
        if (tdd && !entry.is_directory(ec))
            names.push_back(file.substr(0, file.size() - extension));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool ReadStationFile(const std::filesystem::path& path, TideStationFile& station)
{
    std::vector<std::string> lines;
    if (!ReadTextLines(path, lines))
        return false;
    // Reset after the lines were read, so a failed read leaves the caller's station as it was.
    station = TideStationFile();
    if (lines.empty())
        return true;
    CommaLineReader header(lines[0]);
    describePosition(header, station);
    station.bHasPosition = true;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        CommaLineReader reader(lines[i]);
        station.rows.emplace_back();
        describe(reader, station.rows.back());
    }
    return true;
}

bool WriteStationFile(const std::filesystem::path& path, const TideStationFile& station)
{
    // describe and describePosition take non-const references, so they work on a copy of the
    // caller's const station.
    TideStationFile s = station;
    std::string text;
    CommaLineWriter header(text, LineForm::JoinedByCommas);
    describePosition(header, s);
    text += "\r\n";
    for (TideRow& row : s.rows) {
        CommaLineWriter writer(text, LineForm::EachFollowedByComma);
        describe(writer, row);
        text += "\r\n";
    }
    platform::TextFileWriter out;
    out.text(text);
    return out.commit(path);
}

bool DeleteStation(const std::filesystem::path& adjustDir, std::string_view name)
{
    std::error_code ec;
    // remove also returns false, without setting an error, when no such file exists.
    return std::filesystem::remove(StationPath(adjustDir, name), ec);
}

std::string LevelText(double levelCm)
{
    return project::FormatFixed(levelCm / 100.0, 2);
}

// In a double, 1.15 * 100 falls slightly under 115; formatting with no decimals rounds it to 115,
// where truncation would give 114.
double LevelCmOfText(std::string_view metres)
{
    // The file keeps whole centimetres ("%.0f"), so a level saved and read back is this value.
    return platform::parseLeadingDouble(project::FormatFixed(platform::parseLeadingDouble(metres) * 100.0, 0));
}

TideImportFormat ImportFormatOf(const std::filesystem::path& path)
{
    // The file's own extension: a folder named like old.tdd says nothing of the files in it.
    if (HasExtension(path, ".tdd"))
        return TideImportFormat::StationFile;
    if (HasExtension(path, ".cxx"))
        return TideImportFormat::Cxx;
    if (HasExtension(path, ".txt"))
        return TideImportFormat::Text;
    return TideImportFormat::Unknown;
}

bool ImportTideFile(const std::filesystem::path& path, TideStationFile& station)
{
    const TideImportFormat format = ImportFormatOf(path);
    std::vector<std::string> lines;
    if (format == TideImportFormat::Unknown || !ReadTextLines(path, lines))
        return false;
    std::size_t first = 0;
    if (format == TideImportFormat::StationFile && !lines.empty()) {
        CommaLineReader header(lines[0]);
        describePosition(header, station);
        station.bHasPosition = true;
        // The position line is not a tide row; the other formats have rows from their first line.
        first = 1;
    }
    station.rows.clear();
    for (std::size_t i = first; i < lines.size(); ++i)
        station.rows.push_back(importedRow(format, importFields(lines[i], format == TideImportFormat::Text ? ' ' : ',')));
    return true;
}

} // namespace postprocess

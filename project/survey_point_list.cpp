/*
 * Turns survey records into rows for a point list, either from a record in memory or from a record
 * file. Both routes pick their columns through the same index table and choose the image from the
 * solution text, so the order of OrgFileStruct::Columns() must match the comma-separated fields of
 * the file.
 */
#include "project/survey_point_list.h"

#include "devices/solution_texts.h"
#include "platform/text.h"

namespace project {

namespace {

// The record fields (counted from 0) that fill the columns, and the mark's.
constexpr int kColumnFields[kPointListColumns] = {0, 2, 7, 8, 9, 20, 10, 11, 12, 16};
// This is the highest index used, so it also sets how many fields the file reader splits.
constexpr int kMarkField = 25;
constexpr int kSolutionField = 10;

} // namespace

int SolutionImageIndex(std::string_view solution)
{
    namespace t = devices::solution_text;
    if (solution == t::kFixed)
        return 2;
    if (solution == t::kFloat)
        return 3;
    if (solution == t::kDifferential)
        return 4;
    return 5;
}

PointListRow PointListRowOf(const OrgFileStruct& record)
{
    const auto columns = record.Columns();
    PointListRow row;
    for (int i = 0; i < kPointListColumns; ++i)
        row.columns[i] = *columns[kColumnFields[i]];
    row.nImage = SolutionImageIndex(record.strSolution);
    return row;
}

// Gives nullopt when the file can't be read, but an empty vector when it holds no marked line.
std::optional<std::vector<PointListRow>> ReadPointListFile(const std::filesystem::path& path)
{
    std::string bytes;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || !platform::readFileBytes(path, bytes))
        return std::nullopt;
    const std::string text = platform::gbkToUtf8(bytes);
    std::vector<PointListRow> rows;
    for (std::string_view line : platform::splitLines(text)) {
        if (line.empty())
            break;
        // Fields a short line lacks stay empty, so its mark is not "1" and the line is skipped.
        std::array<std::string_view, kMarkField + 1> fields{};
        std::size_t start = 0;
        for (int i = 0; i <= kMarkField && start <= line.size(); ++i) {
            const std::size_t comma = line.find(',', start);
            fields[i] = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            // Moving past the end stops the loop: for "a,b" start goes 0, 2, 4, and 4 exceeds the
            // length 3.
            start = comma == std::string_view::npos ? line.size() + 1 : comma + 1;
        }
        if (fields[kMarkField] != "1")
            continue;
        PointListRow row;
        for (int i = 0; i < kPointListColumns; ++i)
            row.columns[i] = std::string(fields[kColumnFields[i]]);
        row.nImage = SolutionImageIndex(fields[kSolutionField]);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace project

/*
 * Loads, saves and checks the correction files. Loading splits the file's bytes into lines and
 * lets describe() pull the fields out of a CommaLineReader; saving lets the same describe() fill a
 * line through a CommaLineWriter, and replaceWith puts the finished text in the file. The savers
 * take their values by copy because describe() wants references it may write to. No saver calls
 * CheckCorrectionTable, so a caller has to run it before SaveCorrectionTable.
 */
#include "postprocess/adjust_files.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/text.h"
#include "platform/c_number.h"

namespace postprocess {

CommaLineReader::CommaLineReader(std::string_view line) : m_rest(line) {}

// The field after the last comma is the rest of the line, possibly empty, and from then on m_done
// makes every call return an empty view. "1.5,2," gives "1.5", "2" and "", so a describe() asking
// for more fields than the line has still ends normally.
std::string_view CommaLineReader::next()
{
    if (m_done)
        return {};
    const std::size_t comma = m_rest.find(',');
    const std::string_view field = m_rest.substr(0, comma);
    if (comma == std::string_view::npos)
        m_done = true;
    else
        m_rest.remove_prefix(comma + 1);
    return field;
}

bool ReadTextLines(const std::filesystem::path& path, std::vector<std::string>& lines)
{
    std::string bytes;
    if (!platform::readFileBytes(path, bytes))
        return false;
    lines.clear();
    // Lines can be split before the conversion because the second byte of a GBK character is never
    // CR or LF.
    for (std::string_view line : platform::splitLines(bytes)) {
        if (line.empty())
            break;
        lines.push_back(platform::gbkToUtf8(line));
    }
    return true;
}

namespace {

template <class T>
bool loadFirstLine(const std::filesystem::path& path, T& value)
{
    std::vector<std::string> lines;
    if (!ReadTextLines(path, lines))
        return false;
    // A short line still sets every field: "0.5," for a DepthCorrection gives ds 0.5 and dMs 0,
    // not the default 1.
    if (!lines.empty()) {
        CommaLineReader reader(lines[0]);
        describe(reader, value);
    }
    return true;
}

template <class T>
std::string lineOf(T& value, LineForm form)
{
    std::string line;
    CommaLineWriter writer(line, form);
    describe(writer, value);
    return line;
}

bool replaceWith(const std::filesystem::path& path, std::string_view utf8)
{
    platform::TextFileWriter out;
    out.text(utf8);
    return out.commit(path);
}

std::string trimmed(std::string_view s)
{
    const std::size_t b = s.find_first_not_of(" \t\r\n\f\v");
    // Blank text leaves here, since npos must not enter the length below. For " 1,0 " b is 1 and
    // the last character is at 3, so 3 - 1 + 1 = 3 characters are kept.
    if (b == std::string_view::npos)
        return {};
    return std::string(s.substr(b, s.find_last_not_of(" \t\r\n\f\v") - b + 1));
}

} // namespace

bool LoadCoordCorrection(const std::filesystem::path& path, CoordCorrection& value)
{
    return loadFirstLine(path, value);
}

bool SaveCoordCorrection(const std::filesystem::path& path, CoordCorrection value)
{
    return replaceWith(path, lineOf(value, LineForm::EachFollowedByComma) + "\r\n");
}

bool LoadDepthCorrection(const std::filesystem::path& path, DepthCorrection& value)
{
    return loadFirstLine(path, value);
}

bool SaveDepthCorrection(const std::filesystem::path& path, DepthCorrection value)
{
    return replaceWith(path, lineOf(value, LineForm::EachFollowedByComma) + "\r\n");
}

bool LoadCorrectionTable(const std::filesystem::path& path, std::vector<DealCorrectionPar>& rows)
{
    std::vector<std::string> lines;
    if (!ReadTextLines(path, lines))
        return false;
    rows.clear();
    for (const std::string& line : lines) {
        DealCorrectionPar row;
        CommaLineReader reader(line);
        describe(reader, row);
        rows.push_back(std::move(row));
    }
    return true;
}

bool SaveCorrectionTable(const std::filesystem::path& path, std::vector<DealCorrectionPar> rows)
{
    std::string text;
    for (DealCorrectionPar& row : rows)
        text += lineOf(row, LineForm::EachFollowedByComma) + "\r\r\n";
    return replaceWith(path, text);
}

bool LoadCorrectionSwitches(const std::filesystem::path& path, CorrectionSwitches& value)
{
    std::string bytes;
    if (!platform::readFileBytes(path, bytes))
        return false;
    const auto lines = platform::splitLines(bytes);
    // The reader keeps a view into this string, so the trimmed copy must live as long as the
    // reader.
    const std::string line = lines.empty() ? std::string() : trimmed(lines[0]);
    if (!line.empty()) {
        CommaLineReader reader(line);
        describe(reader, value);
    }
    return true;
}

bool SaveCorrectionSwitches(const std::filesystem::path& path, CorrectionSwitches value)
{
    return replaceWith(path, lineOf(value, LineForm::JoinedByCommas));
}

void DropSwitchesWithoutTables(const std::filesystem::path& adjustDir, CorrectionSwitches& value)
{
    // nTide has no table file among those tested here and stays as loaded.
    auto missing = [&](std::string_view name) { return !std::filesystem::exists(adjustDir / name); };
    if (missing(adjust::kSpeedFile))
        value.nSpeed = 0;
    if (missing(adjust::kCoordFile))
        value.nCoord = 0;
    if (missing(adjust::kDepthFile))
        value.nDepth = 0;
    if (missing(adjust::kSounderFile))
        value.nSounder = 0;
}

bool IsNumberText(std::string_view text, double* value)
{
    const std::optional<double> number = platform::parseWholeFinite(text);
    if (number && value)
        *value = *number;
    return number.has_value();
}

TableProblem CheckCorrectionTable(const std::vector<DealCorrectionPar>& rows)
{
    double previous = 0.0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        double argument = 0.0;
        if (!IsNumberText(rows[i].strArgument, &argument) || !IsNumberText(rows[i].strCorrection))
            return {TableProblem::Kind::NotANumber, row};
        // The first row has nothing to rise above and may be negative. Equal arguments are
        // refused: 1, 2, 2 reports row 3.
        if (i > 0 && !(argument > previous))
            return {TableProblem::Kind::NotRising, row};
        previous = argument;
    }
    return {};
}

std::string TableProblemText(const TableProblem& problem)
{
    switch (problem.kind) {
    case TableProblem::Kind::NotANumber:
        return "第" + std::to_string(problem.nRow) + "行: 不是数字";
    case TableProblem::Kind::NotRising:
        return "第" + std::to_string(problem.nRow) + "行: 第一列没有严格递增";
    case TableProblem::Kind::None:
        break;
    }
    return {};
}

} // namespace postprocess

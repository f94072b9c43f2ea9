#include "postprocess/adjust_files.h"

#include "platform/text.h"

namespace postprocess {

CommaLineReader::CommaLineReader(std::string_view line) : m_rest(line) {}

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

} // namespace postprocess

/*
 * Splits, trims, reads and checks the text of comma-separated point files. The pieces are views,
 * not copies: fields point into their line, and lines point into the storage string that
 * ReadPointFileLines fills, so that string must outlive them unchanged.
 */
#include "coordtools/library_text.h"

#include "platform/text.h"
#include "project/number_text.h"

namespace coordtools {

std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        // After a trailing comma start equals the line's length, which substr accepts, and the
        // last field comes out empty.
        start = comma + 1;
    }
}

std::string_view Field(const std::vector<std::string_view>& fields, std::size_t n)
{
    // Testing n >= 1 first keeps n - 1 from wrapping around for field 0.
    return (n >= 1 && n <= fields.size()) ? fields[n - 1] : std::string_view{};
}

std::string_view TrimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool ReadPointFileLines(const std::filesystem::path& path, std::string& storage, std::vector<std::string_view>& lines)
{
    std::string bytes;
    if (!platform::readFileBytes(path, bytes))
        return false;
    storage = platform::gbkToUtf8(bytes);
    lines.clear();
    for (std::string_view line : platform::splitLines(storage)) {
        if (line.empty())
            break;
        lines.push_back(line);
    }
    return true;
}

std::string_view StorableFieldRefusal(std::string_view text)
{
    // A text with both problems gets the separator message, as that test comes first.
    if (text.find_first_of(",\r\n") != std::string_view::npos)
        return kFieldSeparatorText;
    if (!platform::fitsGbk(text))
        return kFieldCharacterText;
    return {};
}

std::string Fixed3(double value) { return project::FormatFixed(value, 3); }

} // namespace coordtools

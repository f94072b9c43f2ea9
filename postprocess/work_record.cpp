#include "postprocess/work_record.h"

#include <charconv>
#include <cmath>

#include "platform/c_number.h"

namespace postprocess {

std::size_t FormatFixed3(double value, char* out)
{
    // Agrees with printf's "%.3f" (both round the exact binary value, ties to even).
    const auto result = std::to_chars(out, out + kFixedRoom, value, std::chars_format::fixed, 3);
    return std::size_t(result.ptr - out);
}

double ParseNumber(std::string_view text)
{
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The plain form a writer left is read at once; anything else by atof's rules.
    if (result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value))
        return value;
    return platform::parseLeadingDouble(text);
}

void WorkRecord::Split(std::string_view line)
{
    std::size_t start = 0;
    for (int k = 0; k < field::kWorkFields; ++k) {
        if (start > line.size()) {
            m_fields[k] = {};
            continue;
        }
        const std::size_t comma = line.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
        m_fields[k] = line.substr(start, end - start);
        start = end + 1;
    }
    m_fields[field::kBottom] = m_fields[field::kBelowDatum] = {};
}

int WorkRecord::slotOf(int index)
{
    switch (index) {
    case field::kNorth: return 0;
    case field::kEast: return 1;
    case field::kElevation: return 2;
    case field::kDepth: return 3;
    case field::kBottom: return 4;
    default: return 5; // field::kBelowDatum
    }
}

double WorkRecord::SetNumber(int index, double value)
{
    char* room = m_room[slotOf(index)].data();
    const std::size_t n = FormatFixed3(value, room);
    m_fields[index] = std::string_view(room, n);
    return ParseNumber(m_fields[index]);
}

} // namespace postprocess

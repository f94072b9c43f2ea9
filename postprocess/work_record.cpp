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

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A plain decimal "-123.456" of at most 15 digits: its digits as an integer and the count of
// decimals. Such an integer and the power of ten are both exact doubles, so one division gives the
// correctly rounded value, as strtod does (Clinger's fast path).
bool plainDecimal(std::string_view text, double& value)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    i += negative;
    long long digits = 0;
    int count = 0, decimals = -1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + (c - '0');
            ++count;
            decimals += decimals >= 0;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (count == 0 || count > 15)
        return false;
    value = double(digits) / kPowersOfTen[decimals < 0 ? 0 : decimals];
    value = negative ? -value : value;
    return true;
}

} // namespace

double ParseNumber(std::string_view text)
{
    double value = 0.0;
    if (plainDecimal(text, value))
        return value;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The plain form a writer left is read at once; anything else by atof's rules.
    if (result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value))
        return value;
    return platform::parseLeadingDouble(text);
}

void WorkRecord::Split(std::string_view line)
{
    // One scan for the commas; a line is about 200 bytes and field after field is short.
    const char* p = line.data();
    const std::size_t size = line.size();
    std::size_t start = 0;
    int k = 0;
    for (std::size_t i = 0; i < size && k < field::kWorkFields; ++i)
        if (p[i] == ',') {
            m_fields[k++] = std::string_view(p + start, i - start);
            start = i + 1;
        }
    if (k < field::kWorkFields)
        m_fields[k++] = std::string_view(p + start, size - start);
    for (; k < field::kResultFields; ++k)
        m_fields[k] = {};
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

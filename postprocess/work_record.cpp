#include "postprocess/work_record.h"

#include <charconv>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/c_number.h"

namespace postprocess {

namespace {

static_assert(std::numeric_limits<long double>::digits >= 63,
              "FormatFixed3's short path needs the product of a double and 1000 to be exact");
constexpr double kShortFixedLimit = 1e12; // |value| below it: the digits fit a double exactly

// The digits of "%.3f" as one integer. value x 1000 rounded in double is the answer unless the exact
// product lies close to a half, where the double's rounding could cross it; there the product is
// taken in long double, where it is exact (53 + 10 bits), and rounded half to even as printf rounds.
long long thousandths(double value)
{
    const double q = std::fabs(value) * 1000.0;
    const long long n = static_cast<long long>(q + 0.5); // q < 2^50: the sum is exact
    const double rest = q - double(n);
    if (std::fabs(rest) < 0.5 - q * 0x1p-50)
        return value < 0 ? -n : n;
    return std::llrint(static_cast<long double>(value) * 1000.0L);
}

std::size_t printThousandths(long long n, bool negative, char* out)
{
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    unsigned long long u = static_cast<unsigned long long>(n < 0 ? -n : n);
    while (u >= 100) {
        const unsigned pair = unsigned(u % 100) * 2;
        u /= 100;
        *--p = kPairs[pair + 1];
        *--p = kPairs[pair];
    }
    if (u >= 10) {
        *--p = kPairs[u * 2 + 1];
        *--p = kPairs[u * 2];
    } else {
        *--p = char('0' + u);
    }
    while (end - p < 4)
        *--p = '0';
    std::size_t length = 0;
    if (negative)
        out[length++] = '-';
    const std::size_t whole = std::size_t(end - p) - 3;
    std::memcpy(out + length, p, whole);
    length += whole;
    out[length++] = '.';
    std::memcpy(out + length, p + whole, 3);
    return length + 3;
}

} // namespace

std::size_t FormatFixed3(double value, char* out)
{
    if (std::fabs(value) < kShortFixedLimit)
        return printThousandths(thousandths(value), std::signbit(value), out);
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
            if (++count > 15)
                return false;
            digits = digits * 10 + (c - '0');
            decimals += decimals >= 0;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (count == 0)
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
    // One scan for the commas, 16 bytes at a time where the processor allows.
    const char* p = line.data();
    const std::size_t size = line.size();
    std::size_t start = 0, i = 0;
    int k = 0;
    auto comma = [&](std::size_t at) {
        m_fields[k++] = std::string_view(p + start, at - start);
        start = at + 1;
    };
#ifdef __SSE2__
    const __m128i commas = _mm_set1_epi8(',');
    for (; i + 16 <= size && k < field::kWorkFields; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        for (unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, commas)));
             mask != 0 && k < field::kWorkFields; mask &= mask - 1)
            comma(i + unsigned(__builtin_ctz(mask)));
    }
#endif
    for (; i < size && k < field::kWorkFields; ++i)
        if (p[i] == ',')
            comma(i);
    if (k < field::kWorkFields)
        m_fields[k++] = std::string_view(p + start, size - start);
    for (; k < field::kResultFields; ++k)
        m_fields[k] = {};
    m_known = {};
}

int WorkRecord::slotOf(int index)
{
    switch (index) {
    case field::kNorth: return 0;
    case field::kEast: return 1;
    case field::kElevation: return 2;
    case field::kDepth: return 3;
    case field::kBottom: return 4;
    case field::kBelowDatum: return 5;
    default: return -1;
    }
}

double WorkRecord::Number(int index) const
{
    const int slot = slotOf(index);
    if (slot < 0)
        return ParseNumber(m_fields[index]);
    if (!m_known[slot]) {
        m_values[slot] = ParseNumber(m_fields[index]);
        m_known[slot] = true;
    }
    return m_values[slot];
}

double WorkRecord::SetNumber(int index, double value)
{
    const int slot = slotOf(index);
    char* room = m_room[slot].data();
    double read;
    std::size_t n;
    if (std::fabs(value) < kShortFixedLimit) {
        const long long digits = thousandths(value);
        n = printThousandths(digits, std::signbit(value), room);
        // What atof makes of that text: the digits are exact, so one division rounds correctly.
        read = double(digits < 0 ? -digits : digits) / 1000.0;
        read = std::signbit(value) ? -read : read;
    } else {
        n = FormatFixed3(value, room);
        read = ParseNumber(std::string_view(room, n));
    }
    m_fields[index] = std::string_view(room, n);
    m_values[slot] = read;
    m_known[slot] = true;
    return read;
}

} // namespace postprocess

#pragma once
// Splitting of receiver sentences into fields, and the number reading every text decoder shares.
//
// Numbers read the way the C library's atoi and atof do (the receivers' sentences have always been
// read that way): the leading number counts, the rest of the field is ignored, and an empty or
// non-numeric field reads as 0. Unlike the C library, nothing a device sends can produce an
// infinity, a NaN or an out-of-range integer: such a value reads as 0 (floating) or saturates
// (integer). Nothing here allocates.
#include <array>
#include <cstddef>
#include <string_view>

namespace devices {

// The fields of one sentence, split at commas, as views into the line. The first N fields are
// split once into an array on the stack; a field after them (only a long variable-length sentence
// asks for one) is found by scanning the rest of the line. A field the line does not have is empty.
template <std::size_t N>
class SentenceFields {
public:
    explicit SentenceFields(std::string_view line)
    {
        std::size_t start = 0;
        while (m_count < N) {
            const std::size_t comma = line.find(',', start);
            m_fields[m_count++] = line.substr(start, comma == std::string_view::npos ? comma : comma - start);
            if (comma == std::string_view::npos)
                return;
            start = comma + 1;
        }
        m_rest = line.substr(start);
        m_hasRest = true;
    }

    std::string_view operator[](std::size_t index) const
    {
        if (index < m_count)
            return m_fields[index];
        if (!m_hasRest)
            return {};
        std::string_view rest = m_rest;
        for (std::size_t skip = index - N; skip > 0; --skip) {
            const std::size_t comma = rest.find(',');
            if (comma == std::string_view::npos)
                return {};
            rest.remove_prefix(comma + 1);
        }
        return rest.substr(0, rest.find(','));
    }

private:
    std::array<std::string_view, N> m_fields{};
    std::size_t m_count = 0;
    std::string_view m_rest;  // the text after field N-1, when the line has more fields
    bool m_hasRest = false;
};

// atoi (platform::parseLeadingInt), saturating at the limits of int.
int readInt(std::string_view text);

// atof (platform::parseLeadingDouble): 0 when there is no number or it is not finite.
double readDouble(std::string_view text);

// readDouble rounded to single precision; 0 when the value does not fit a float.
float readFloat(std::string_view text);

// A value cut to a whole number toward zero, saturating at the limits of int.
int wholeNumber(double value);

// ddmm.mmmm (degreeDigits 2) or dddmm.mmmm (degreeDigits 3): the integer value of the first
// degreeDigits characters plus the value of the rest divided by 60. No sign is applied.
double readDegreesMinutes(std::string_view text, std::size_t degreeDigits);

// The first character of a field (a hemisphere or status letter), '\0' for an empty field.
inline char firstChar(std::string_view text) { return text.empty() ? '\0' : text.front(); }

} // namespace devices

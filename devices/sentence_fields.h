#pragma once
// Splitting of receiver sentences into fields, and the number reading every text decoder shares.
//
// The free readers read the way the C library's atoi and atof do: the leading number counts, the
// rest of the field is ignored, and an empty or non-numeric field reads as 0. Unlike the C library,
// nothing a device sends can produce an infinity, a NaN or an out-of-range integer: such a value
// reads as 0 (floating) or saturates (integer).
//
// The sentence decoders read through FieldReader instead, which also says whether every field was
// a number within its range, so that a sentence with a valid checksum but an impossible value
// (latitude minutes of 99, an hour of 25, an altitude of "abc") never becomes a fix.
// Nothing here allocates.
#include "devices/gps_receive_data.h"

#include <array>
#include <cstddef>
#include <limits>
#include <string_view>

namespace devices {

// The fields of one sentence, split at commas, as views into the line. The first N fields are
// split once into an array on the stack; a field after them (only a long variable-length sentence
// asks for one) is found by scanning the rest of the line. A field the line does not have is empty.
template <std::size_t N>
class SentenceFields {
public:
    // One pass over the characters: fields are short, and a library search per field would cost
    // more in calls than in the search.
    explicit SentenceFields(std::string_view line)
    {
        std::size_t start = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] != ',')
                continue;
            m_fields[m_count++] = line.substr(start, i - start);
            start = i + 1;
            if (m_count == N) {
                m_rest = line.substr(start);
                m_hasRest = true;
                return;
            }
        }
        m_fields[m_count++] = line.substr(start);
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

// Reads the numeric fields of one sentence and remembers whether each was what its field must hold.
// An empty field reads as 0 and is accepted: receivers leave out what they do not know yet, and the
// parsers decide which fields a sentence needs. Any other field must be wholly a decimal number (an
// optional sign, digits, at most one decimal point; the checksum "*hh" may follow the last field)
// within its range, else it reads as 0 and the reader is out of range from then on.
class FieldReader {
public:
    double number(std::string_view field, double low = -std::numeric_limits<double>::max(),
                  double high = std::numeric_limits<double>::max());
    // A number cut toward zero to a whole number, as atoi reads "12.5".
    int integer(std::string_view field, int low = std::numeric_limits<int>::min(),
                int high = std::numeric_limits<int>::max());
    // A number rounded to single precision.
    float single(std::string_view field);
    // ddmm.mmmm and dddmm.mmmm: whole degrees in the first 2 (3) digits, minutes below 60 after
    // them; at most 90 (180) degrees in all. Unsigned: the hemisphere letter gives the sign.
    double latitude(std::string_view field);
    double longitude(std::string_view field);
    // Signed decimal degrees, as the receivers' logs write them: at most 90 (180) either way.
    double signedLatitude(std::string_view field);
    double signedLongitude(std::string_view field);
    // hhmmss.ss: hours below 24, minutes and seconds below 60.
    void timeOfDay(std::string_view field, GpsTimeOfDay& time);

    bool inRange() const { return m_inRange; }

private:
    double degreesMinutes(std::string_view field, std::size_t degreeDigits, double maxDegrees);
    int digits(std::string_view text, int high);
    double reject()
    {
        m_inRange = false;
        return 0.0;
    }

    bool m_inRange = true;
};

// Characters of a field by position (a field read by column, as hhmmss.ss), empty where the field
// is shorter.
inline std::string_view fieldPart(std::string_view field, std::size_t pos, std::size_t count = std::string_view::npos)
{
    return pos >= field.size() ? std::string_view() : field.substr(pos, count);
}

// The first character of a field (a hemisphere or status letter), '\0' for an empty field.
inline char firstChar(std::string_view text) { return text.empty() ? '\0' : text.front(); }

} // namespace devices

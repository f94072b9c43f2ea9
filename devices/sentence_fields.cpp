/*
 * Turns the text fields of receiver sentences into bounded numbers in two ways. The free functions
 * take whatever number leads the text and replace or saturate what does not fit. The FieldReader
 * methods check the whole field and call reject() on a fault, which returns 0 and clears
 * m_inRange. Nothing here sets that flag again, so one reader serves one sentence, and inRange()
 * is asked after its last field.
 */
#include "devices/sentence_fields.h"

#include "platform/c_number.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace devices {

int readInt(std::string_view text)
{
    // Clamped while still a long long, since narrowing first would lose the size: 3000000000 reads
    // as 2147483647.
    return static_cast<int>(std::clamp<long long>(platform::parseLeadingInt(text), std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

double readDouble(std::string_view text) { return platform::parseLeadingDouble(text); }

float readFloat(std::string_view text)
{
    const double value = readDouble(text);
    // Converting a double beyond the float range is undefined, so it is tested first; 1e39 reads
    // as 0.
    if (std::fabs(value) > std::numeric_limits<float>::max())
        return 0.0f;
    return static_cast<float>(value);
}

int wholeNumber(double value)
{
    if (!(value < 2147483648.0)) // also catches NaN
        return value > 0 ? std::numeric_limits<int>::max() : 0;
    // Values between -2147483649 and -2147483648 still cut to the lowest int, so the limit lies
    // one below that int.
    if (value <= -2147483649.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The field without the checksum that may follow the last field of a sentence. Fields are a few
// characters long: a plain loop costs less than a call into the library's search.
std::string_view withoutChecksum(std::string_view field)
{
    std::size_t n = 0;
    while (n < field.size() && field[n] != '*')
        ++n;
    return field.substr(0, n);
}

// An optional sign (when allowed), digits and at most one decimal point, with at least one digit.
bool isDecimal(std::string_view text, bool signAllowed)
{
    // A sign alone, a point alone or an empty text fails for want of a digit, while "5." and ".5"
    // pass.
    if (signAllowed && !text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    bool digit = false;
    bool point = false;
    for (const char c : text) {
        if (isDigit(c))
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

constexpr double kMaxLatitude = 90.0;
constexpr double kMaxLongitude = 180.0;
constexpr double kMinutesPerDegree = 60.0;
constexpr double kSecondsPerMinute = 60.0;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;

} // namespace

double FieldReader::number(std::string_view field, double low, double high)
{
    field = withoutChecksum(field);
    if (field.empty())
        return 0.0;
    // The whole field is checked first because parseLeadingDouble would take the 12 of "12abc".
    if (!isDecimal(field, true))
        return reject();
    const double value = platform::parseLeadingDouble(field);
    if (!(value >= low && value <= high))
        return reject();
    return value;
}

int FieldReader::integer(std::string_view field, int low, int high)
{
    // The range is tested before the cut, so with a high of 12 the field "12.5" is refused, not
    // read as 12.
    return static_cast<int>(number(field, low, high));
}

float FieldReader::single(std::string_view field)
{
    return static_cast<float>(number(field, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()));
}

double FieldReader::latitude(std::string_view field) { return degreesMinutes(field, 2, kMaxLatitude); }
double FieldReader::longitude(std::string_view field) { return degreesMinutes(field, 3, kMaxLongitude); }
double FieldReader::signedLatitude(std::string_view field) { return number(field, -kMaxLatitude, kMaxLatitude); }
double FieldReader::signedLongitude(std::string_view field) { return number(field, -kMaxLongitude, kMaxLongitude); }

// Whole degrees and minutes are read apart, so that neither can hide the other's fault: 9952.65
// is 99 degrees, not 99.877.
double FieldReader::degreesMinutes(std::string_view field, std::size_t degreeDigits, double maxDegrees)
{
    field = withoutChecksum(field);
    const std::string_view minutesText = fieldPart(field, degreeDigits);
    if (!minutesText.empty() && !isDecimal(minutesText, false))
        return reject();
    const int degrees = digits(field.substr(0, degreeDigits), static_cast<int>(maxDegrees));
    const double minutes = minutesText.empty() ? 0.0 : platform::parseLeadingDouble(minutesText);
    // 4807.038 gives 48 + 7.038 / 60 = 48.1173. A latitude of 9000.5 passes the degree check, but
    // its sum, 90.0083, exceeds 90 and is rejected below.
    const double value = degrees + minutes / kMinutesPerDegree;
    if (minutes >= kMinutesPerDegree || value > maxDegrees)
        return reject();
    return value;
}

void FieldReader::timeOfDay(std::string_view field, GpsTimeOfDay& time)
{
    field = withoutChecksum(field);
    // 123519.5 splits into 12, 35 and 19.5. Parts the field is too short for are empty and read as
    // 0.
    time.hour = digits(fieldPart(field, 0, 2), kLastHour);
    time.minute = digits(fieldPart(field, 2, 2), kLastMinute);
    const std::string_view secondsText = fieldPart(field, 4);
    // Set before the early returns, so no earlier value stays in time.
    time.seconds = 0.0;
    if (secondsText.empty())
        return;
    if (!isDecimal(secondsText, false)) {
        reject();
        return;
    }
    time.seconds = platform::parseLeadingDouble(secondsText);
    if (time.seconds >= kSecondsPerMinute)
        time.seconds = reject();
}

// Unsigned digits only (a part of a field that holds whole units), at most `high`.
int FieldReader::digits(std::string_view text, int high)
{
    // Callers pass at most three characters, so value stays at or below 999 and cannot overflow.
    int value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return static_cast<int>(reject());
        value = value * 10 + (c - '0');
    }
    if (value > high)
        return static_cast<int>(reject());
    return value;
}

} // namespace devices

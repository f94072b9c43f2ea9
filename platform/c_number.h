#pragma once
// The C library's leading-number conversions (atoi, atol, strtol, atof), on string views.
//
// Stored files, dialogs and devices rely on their rules: leading blanks are skipped, a sign is
// taken, the number ends at the first character that cannot continue it, and a text that starts
// with no number reads as 0. Unlike atof these never give an infinity or a NaN (such a text reads as
// 0), and unlike atoi an integer out of range is clamped instead of being undefined.
#include <optional>
#include <string_view>

namespace platform {

// The values a field may hold, both ends included.
struct NumberRange {
    double min;
    double max;
    bool holds(double value) const { return value >= min && value <= max; }
};

// strtol with the given base (2 to 36); base 16 accepts an optional "0x" prefix as strtol does.
long long parseLeadingInt(std::string_view text, int base = 10);

// atof, finite values only.
double parseLeadingDouble(std::string_view text);

// atof for a reader that refuses what it cannot hold: a text that starts with a number too large
// for a double, an infinity or a NaN gives nullopt; a text with no number reads as 0.
std::optional<double> parseLeadingFinite(std::string_view text);

// A typed or stored field that must be one number as a whole: blanks around it are allowed, nothing
// else (no trailing text or unit, no second sign, no "inf" or "nan"). The number is written as the C
// library writes decimals ("-12", "1.5", ".5", "2e3"); a number too large for a double gives nullopt,
// one too small for it reads as 0.
std::optional<double> parseWholeFinite(std::string_view text);
// The same for a field whose own unit text may follow the number ("12.5m", "25°C", "12.5 m").
std::optional<double> parseWholeFinite(std::string_view text, std::string_view unit);

// A field of a file that is read as atof reads it, but must give a usable value: true with value set
// for a text with no number (0) or a finite number within [-limit, limit]; false for any other.
bool readBoundedDouble(std::string_view text, double limit, double& value);

// The same as parseWholeFinite for a whole number in decimal digits ("42", " -7 ", "+3"); nullopt
// for any other text, a point or an exponent included, and beyond the range of long long.
std::optional<long long> parseWholeInt(std::string_view text);

} // namespace platform

#pragma once
// Metric and imperial display of lengths. Values are held in metres everywhere in the program; this
// module converts them for display in the process-wide display class and converts typed values
// back. Conversions are exact inverses (one factor per unit type, multiplied one way and divided
// the other), so a value shown and read back is the same number of metres up to rounding of the
// double.
#include <optional>
#include <string>
#include <string_view>

namespace sounder {

// Kinds of quantity: lengths in metres, page lengths (cm or inch), printer logical units
// (0.1 mm or 0.01 inch).
enum UnitType { kUnitLength = 0, kUnitPage = 2, kUnitPrinter = 4 };

class CUnitCtrl {
public:
    // 0 metric, 1 imperial.
    static void SetLogicClass(int unitClass);
    static int GetLogicClass();
    // The unit text of the current class for a typed text (the length unit).
    static void GetUnitString(const std::string& text, std::string& unit);
};

class CLengthCtrl {
public:
    // The value converted to the current class, formatted with `format`, followed directly by the
    // unit text ("12.34m", "40.49ft").
    static void GetLogicString(std::string& out, const char* format, double metres, int type, int flag);
    static double GetLogicValue(double metres, int type);
    static double GetMetricValue(double value, int type);
    // A typed length: the whole text one number in the current class, written bare or followed by
    // the class's unit text of the type ("12.50m", "12.5"; blanks around it allowed). Metres, or none
    // for any other text (trailing text, a second number, "inf", "nan", a number no double holds).
    static std::optional<double> ReadMetricValue(std::string_view text, int type);
    static std::string UnitText(int type);
};

} // namespace sounder

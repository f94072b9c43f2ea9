#pragma once
// One record of a correction run, as the result writers see it: the 32 comma fields of a sampled
// sounding (GBK bytes, as the source holds them) with the bottom elevation (32) and the depth below
// the datum (33) appended. A number the run changes is held as its "%.3f" text, and a later step
// reads it back from that text, so a run gives exactly what rewriting a work file step by step
// would.
#include <array>
#include <string_view>

namespace postprocess {

// Fields of a record.
namespace field {
inline constexpr int kName = 0, kDate = 1, kTime = 2, kNorth = 7, kEast = 8, kElevation = 9, kSolution = 10,
                     kHorizontalPrecision = 11, kHeightPrecision = 12, kPdop = 13, kHdop = 14, kVdop = 15,
                     kSatellites = 16, kDepth = 20, kFixDepth = 21, kSampled = 25, kBottom = 32, kBelowDatum = 33;
inline constexpr int kWorkFields = 32;
inline constexpr int kResultFields = 34;
} // namespace field

// "%.3f" of value into out (at least kFixedRoom bytes); the text's length.
inline constexpr std::size_t kFixedRoom = 340; // the longest finite double in "%.3f"
std::size_t FormatFixed3(double value, char* out);
// The C library's atof.
double ParseNumber(std::string_view text);

class WorkRecord {
public:
    // Splits a line into its first 32 comma fields (missing ones empty); 33 and 34 become empty.
    void Split(std::string_view line);
    std::string_view Field(int index) const { return m_fields[index]; }
    void SetField(int index, std::string_view text)
    {
        m_fields[index] = text;
        if (const int slot = slotOf(index); slot >= 0)
            m_known[slot] = false;
    }
    // The field as atof reads it; the fields a run changes are read once.
    double Number(int index) const;
    // Replaces a field by "%.3f" of value; the value as the new text reads.
    double SetNumber(int index, double value);

private:
    static int slotOf(int index);

    std::array<std::string_view, field::kResultFields> m_fields{};
    std::array<std::array<char, kFixedRoom>, 6> m_room{};
    mutable std::array<double, 6> m_values{};
    mutable std::array<bool, 6> m_known{};
};

} // namespace postprocess

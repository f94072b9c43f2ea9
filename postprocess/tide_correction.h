#pragma once
// The water level at a sounding from the chosen tide stations.
//
// In time: each station's level is interpolated in its table with AkimaInterpolate; a station serves
// a sounding only when its table spans the sounding's time (first row <= t <= last row), whatever
// the calendar day. In space, by the number of stations that serve:
// - one: its level;
// - two: the level varies linearly along the line through them and is constant across it,
//   T = T1 + (T2 - T1) u with u = (P - S1).(S2 - S1) / |S2 - S1|^2 (extrapolated beyond either
//   station); stations at one place count as the first alone;
// - three: the plane through the three levels, T = T1 + a (x - x1) + b (y - y1), solved with
//   SolveLinearSystem; stations sharing a place fall back to two (or one), and stations on one line
//   (the third less than a micrometre off the line of the other two) to the two farthest apart;
// - with four or more chosen stations, the serving stations within 200 km of the sounding (all of
//   them when none is), and of those the three nearest (the earlier in the list among equal
//   distances).
// Times are whole GPS seconds (since 1980-01-06); levels are centimetres.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "postprocess/akima_interpolate.h"

namespace postprocess {

// Seconds since the GPS epoch of a date "year-month-day" and a time "hours:minutes:seconds"
// (seconds with a fraction; missing parts 0). The date's part is kept for the next call, as
// consecutive records share their date.
class RecordClock {
public:
    double Seconds(std::string_view date, std::string_view time);
    // The tide tables and the tide step count whole seconds: the fraction of the record's seconds
    // is dropped (times before the epoch do not occur).
    double WholeSeconds(std::string_view date, std::string_view time) { return std::trunc(Seconds(date, time)); }

private:
    std::string m_date;
    double m_dayStart = 0.0;
    bool m_valid = false;
};

struct TideStationTable {
    std::string strPath;
    double x = 0.0, y = 0.0;
    AkimaTable level; // centimetres over rising times
};

class TideModel {
public:
    // nChosen: how many stations the user chose (the rule for four or more needs it); stations: the
    // usable ones among them, in list order.
    TideModel(int nChosen, std::vector<TideStationTable> stations);
    // The level at time t and position (x north, y east); false when no station spans t.
    bool LevelAt(double t, double x, double y, double& levelCm);

private:
    double level(int station, double t) const;
    double two(int a, int b, double t, double x, double y) const;
    double three(int a, int b, int c, double t, double x, double y) const;
    void keepNearest(double x, double y);
    struct Triangle {
        int a = -1, b = -1, c = -1;
        bool collinear = false;
        int farthest = 0; // the pair that spans a collinear layout: 0 ab, 1 ac, 2 bc
    };
    const Triangle& triangle(int a, int b, int c) const;

    int m_nChosen;
    std::vector<TideStationTable> m_stations;
    std::vector<int> m_serving;        // working list, kept between calls
    std::vector<double> m_distances;   // the same
    mutable Triangle m_triangle;       // the layout of the last three stations
};

inline constexpr double kStationReach = 200000.0; // metres

} // namespace postprocess

/*
 * Turns a sounding's time and position into one water level in centimetres. LevelAt lists the
 * stations whose tables cover the time, keepNearest thins that list when four or more were chosen,
 * and level, two or three then interpolates for the number left. three drops to two, and two to
 * level, when stations coincide or lie on a line. The working lists and the cached triangle change
 * during a call, so one TideModel cannot serve two threads at once.
 */
#include "postprocess/tide_correction.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "geodesy/convert.h"
#include "postprocess/akima_interpolate.h"

namespace postprocess {
namespace {

constexpr double kCollinearOffset = 1e-6; // metres off the line

// Compares exactly; two relies on it to avoid dividing by a squared distance of zero.
bool samePlace(const TideStationTable& a, const TideStationTable& b)
{
    return a.x == b.x && a.y == b.y;
}

double distance(const TideStationTable& a, const TideStationTable& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

double RecordClock::Seconds(std::string_view date, std::string_view time)
{
    if (!m_valid || date != m_date) {
        double secondsOfWeek = 0.0;
        const int week = CConvert::DateTimeToGpsTime(date, "0:0:0", &secondsOfWeek);
        // Week and second of the week become one running count, so differences stay right across a
        // week boundary.
        m_dayStart = week * 604800.0 + secondsOfWeek;
        m_date.assign(date);
        m_valid = true;
    }
    int hours = 0, minutes = 0;
    double seconds = 0.0;
    CConvert::SplitDegMinSec(time, &hours, &minutes, &seconds, ':');
    return m_dayStart + hours * 3600.0 + minutes * 60.0 + seconds;
}

TideModel::TideModel(int nChosen, std::vector<TideStationTable> stations)
    : m_nChosen(nChosen), m_stations(std::move(stations))
{
    m_serving.reserve(m_stations.size());
    // Indexed by station number, not by place in m_serving, so entries of stations that do not
    // serve are stale.
    m_distances.resize(m_stations.size());
}

double TideModel::level(int station, double t) const
{
    return m_stations[station].level(t);
}

double TideModel::two(int a, int b, double t, double x, double y) const
{
    const TideStationTable& s1 = m_stations[a];
    const TideStationTable& s2 = m_stations[b];
    const double t1 = level(a, t);
    if (samePlace(s1, s2))
        return t1;
    const double dx = s2.x - s1.x, dy = s2.y - s1.y;
    // With S1 at (0, 0), S2 at (100, 0) and the sounding at (25, 40), along is 2500 / 10000 =
    // 0.25, and levels of 100 and 140 give 110.
    const double along = ((x - s1.x) * dx + (y - s1.y) * dy) / (dx * dx + dy * dy);
    return t1 + (level(b, t) - t1) * along;
}

double TideModel::three(int a, int b, int c, double t, double x, double y) const
{
    const TideStationTable& s1 = m_stations[a];
    const TideStationTable& s2 = m_stations[b];
    const TideStationTable& s3 = m_stations[c];
    if (samePlace(s1, s2) && samePlace(s1, s3))
        return level(a, t);
    if (samePlace(s1, s2))
        return two(a, c, t, x, y);
    if (samePlace(s3, s1))
        return two(a, b, t, x, y);
    if (samePlace(s2, s3))
        return two(a, c, t, x, y);
    const Triangle& layout = triangle(a, b, c);
    const double t1 = level(a, t);
    double m[4] = {s2.x - s1.x, s2.y - s1.y, s3.x - s1.x, s3.y - s1.y};
    // Levels are taken relative to the first station; the solver leaves the slopes along x and y
    // in rhs.
    double rhs[2] = {level(b, t) - t1, level(c, t) - t1};
    int work[2];
    if (layout.collinear || !SolveLinearSystem(m, 2, rhs, work)) {
        if (layout.farthest == 0)
            return two(a, b, t, x, y);
        return layout.farthest == 1 ? two(a, c, t, x, y) : two(b, c, t, x, y);
    }
    return t1 + rhs[0] * (x - s1.x) + rhs[1] * (y - s1.y);
}

const TideModel::Triangle& TideModel::triangle(int a, int b, int c) const
{
    // The layout depends on positions alone, which stay fixed after construction, so the three
    // indices are key enough. The initial -1 matches no station.
    if (m_triangle.a == a && m_triangle.b == b && m_triangle.c == c)
        return m_triangle;
    const TideStationTable& s1 = m_stations[a];
    const TideStationTable& s2 = m_stations[b];
    const TideStationTable& s3 = m_stations[c];
    const double d12 = distance(s1, s2), d13 = distance(s1, s3), d23 = distance(s2, s3);
    // cross is twice the triangle's area, so cross over the longest side is the height above that
    // side. Scaling the limit by the side instead avoids a division by zero.
    const double cross = (s2.x - s1.x) * (s3.y - s1.y) - (s2.y - s1.y) * (s3.x - s1.x);
    m_triangle = {a, b, c, std::fabs(cross) <= kCollinearOffset * std::max({d12, d13, d23}),
                  d12 >= d13 && d12 >= d23 ? 0 : d13 >= d23 ? 1 : 2};
    return m_triangle;
}

void TideModel::keepNearest(double x, double y)
{
    for (int k : m_serving)
        m_distances[k] = std::hypot(m_stations[k].x - x, m_stations[k].y - y);
    auto farther = [this](int k) { return m_distances[k] > kStationReach; };
    // When every serving station is out of reach the list stays whole, so the sounding still gets
    // a level.
    if (!std::all_of(m_serving.begin(), m_serving.end(), farther))
        m_serving.erase(std::remove_if(m_serving.begin(), m_serving.end(), farther), m_serving.end());
    if (m_serving.size() <= 3)
        return;
    std::stable_sort(m_serving.begin(), m_serving.end(), [this](int p, int q) { return m_distances[p] < m_distances[q]; });
    m_serving.resize(3);
}

bool TideModel::LevelAt(double t, double x, double y, double& levelCm)
{
    m_serving.clear();
    for (int k = 0; k < int(m_stations.size()); ++k) {
        const auto& time = m_stations[k].level.x();
        if (!time.empty() && t >= time.front() && t <= time.back())
            m_serving.push_back(k);
    }
    if (m_serving.empty())
        return false;
    if (m_nChosen >= 4)
        keepNearest(x, y);
    switch (m_serving.size()) {
    case 1: levelCm = level(m_serving[0], t); break;
    case 2: levelCm = two(m_serving[0], m_serving[1], t, x, y); break;
    default: levelCm = three(m_serving[0], m_serving[1], m_serving[2], t, x, y); break;
    }
    return true;
}

} // namespace postprocess

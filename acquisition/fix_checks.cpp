// Speed and heading of the GPS1 fix, the record interval test, the distance of the vessel to a
// polyline, and the quality gate and completeness check of records.
#include "acquisition/survey_acquisition.h"

#include <cmath>
#include <cstdio>

#include "acquisition/formatted_text.h"
#include "acquisition/string_table.h"
#include "platform/angles.h"
#include "project/plane_geometry.h"

namespace acquisition {

namespace {

using platform::kPi;

double dmsToDegrees(double dms)
{
    return CConvert::ConvertAngle(dms, true, 10) * 180.0 / kPi;
}

// Days from 1 January 1970 in the Gregorian calendar, negative before it. Years are counted from
// March, which puts the leap day last, and grouped into eras of 400 years with 146097 days each. 1
// January 1970 becomes year 1969, era 4, year 369 and day 306 of it: 584388 + 135080 - 719468 = 0.
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    // Division truncates towards zero, so negative years are first moved down by 399 to land in
    // the right era.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March counts as month 0 and February as 11; (153 * month + 2) / 5 gives the days before it,
    // for April 155 / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The angle at a vertex between the directions to two points, in 0 to pi.
double angleBetween(double dirDeg1, double dirDeg2)
{
    double d = (dirDeg1 - dirDeg2) * kPi / 180.0;
    if (d < 1e-9)
        d += 2 * kPi;
    // Takes the shorter way round: directions of 350 and 10 degrees differ by 340, which becomes
    // 20.
    if (d > kPi)
        d = 2 * kPi - d;
    return d;
}

double direction(XY from, XY to)
{
    double a = std::atan2(to.y - from.y, to.x - from.x) * 180.0 / kPi;
    if (a < 1e-9)
        a += 360.0;
    return a;
}

} // namespace

// Whole seconds on one continuous scale, so differences stay right across midnight and month ends.
// A month or day out of range counts as 1, and the fraction of a second is dropped.
long long InstantSeconds(int year, int month, int day, const GpsTimeOfDay& time)
{
    const unsigned m = month >= 1 && month <= 12 ? unsigned(month) : 1u;
    const unsigned d = day >= 1 && day <= 31 ? unsigned(day) : 1u;
    return daysFromCivil(year, m, d) * 86400LL + time.hour * 3600LL + time.minute * 60LL
           + static_cast<long long>(std::floor(time.seconds));
}

// Takes the triangle's area from its three sides (Heron) and divides twice the area by the base
// ab. For p (3, 4), a (0, 0) and b (10, 0) the area is 20 and the distance 4. The distance is to
// the endless line through a and b; the result is 1 only when the foot of the perpendicular lies
// between them.
int PointToSegmentDistance(XY p, XY a, XY b, double* distance)
{
    const double ap = std::hypot(p.x - a.x, p.y - a.y);
    const double bp = std::hypot(p.x - b.x, p.y - b.y);
    const double ab = std::hypot(b.x - a.x, b.y - a.y);
    if (ab < 1e-12) {
        *distance = ap;
        return 0;
    }
    const double s = (ab + bp + ap) / 2;
    // Rounding can make the product slightly negative for a point on the line: its distance is 0.
    const double product = s * (s - ap) * (s - bp) * (s - ab);
    *distance = product > 0 ? 2 * std::sqrt(product) / ab : 0.0;
    // A right or obtuse angle at either end puts the foot at or beyond that end. With p at (-3, 4)
    // in the example above, the angle at a is about 127 degrees and the result 0, although the
    // distance is still 4.
    const double atB = angleBetween(direction(b, a), direction(b, p));
    const double atA = angleBetween(direction(a, b), direction(a, p));
    return atB < kPi / 2 && atA < kPi / 2 ? 1 : 0;
}

// The smallest distance among the segments that p lies beside. With fewer than two vertices, or
// with p beside none of them, the result is 0 and *distance is left untouched, so callers must
// test the result first.
int DistanceToPolyline(XY p, const std::vector<XY>& vertices, double* distance)
{
    bool found = false;
    double best = 0;
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        double d = 0;
        if (PointToSegmentDistance(p, vertices[i - 1], vertices[i], &d) && (!found || d < best)) {
            best = d;
            found = true;
        }
    }
    if (found)
        *distance = best;
    return found ? 1 : 0;
}

double CSurveyAcquisition::GetCurrentSpeed()
{
    const GpsReceiveData& r = m_gps1Text.m_receiveData;
    // Knots to km/h to metres per second: 10 knots give 18.52 km/h, or 5.14 m/s.
    if (r.rmc.valid)
        return r.rmc.speedKnots * 1.852 / 3.6;
    if (r.vtg.valid)
        return r.vtg.speedKmh / 3.6;
    if (m_PrevFix.bValid) {
        const OutGpsData& f = m_CurrentFix;
        const double d = std::sqrt((f.dX - m_PrevFix.x) * (f.dX - m_PrevFix.x) + (f.dY - m_PrevFix.y) * (f.dY - m_PrevFix.y)
                                   + (f.dH - m_PrevFix.h) * (f.dH - m_PrevFix.h));
        const double t = double(InstantSeconds(f.nYear, f.nMonth, f.nDay, f.tmTime)
                                - InstantSeconds(m_PrevFix.nYear, m_PrevFix.nMonth, m_PrevFix.nDay, m_PrevFix.time));
        // Both times are whole seconds, so two fixes within one second give t = 0; that and a
        // clock running backwards yield speed 0.
        return t >= 0.0001 ? d / t : 0.0;
    }
    return 0.0;
}

// Heading in degrees from the first source that applies: the sources chosen in the settings come
// first, then the receiver's own data, and last the movement since the previous fix. The order of
// the tests is the priority.
double CSurveyAcquisition::GetCurrentHeading()
{
    const auto& s = settings();
    const GpsReceiveData& r = m_gps1Text.m_receiveData;
    if (s.nCompassUse)
        return m_CompassRecord.dHeading + dmsToDegrees(s.dCompassCor);
    if (s.bInputCompass)
        return dmsToDegrees(s.dInputCompass);
    if (s.nGPS2Use) {
        // A chosen second antenna without reception ends the search with 0; the receiver's data
        // below are not consulted.
        if (!m_Gps2Fix.bReceiving)
            return 0.0;
        // Vessel frame (along, across) to grid (north, east) by the two antennas.
        CConvert& c = m_HeadingConverter;
        // The converter is a member and keeps its point pairs between calls; old pairs would
        // distort the new solution.
        c.m_fourPoints.clear();
        convertfour p1, p2;
        p1.dSrcX = s.GPS1Offsety, p1.dSrcY = s.GPS1Offsetx, p1.dDstX = m_CurrentFix.dAntX, p1.dDstY = m_CurrentFix.dAntY;
        p2.dSrcX = s.GPS2Offsety, p2.dSrcY = s.GPS2Offsetx, p2.dDstX = m_Gps2Fix.dAntX, p2.dDstY = m_Gps2Fix.dAntY;
        c.m_fourPoints.push_back(p1);
        c.m_fourPoints.push_back(p2);
        // The solver leaves its rotation packed dd.mmss; setting the solution turns it into radians.
        c.SolveFourParameters();
        c.SetFourParameters(c.m_dFourDx, c.m_dFourDy, c.m_dFourAngle, c.m_dFourK);
        // The vessel's origin and a point 5 units ahead are carried into the grid. Both get the
        // same shift, so only the rotation decides the azimuth between them.
        double x1 = 0, y1 = 0, x2 = 5, y2 = 0;
        c.ApplyFourParameters(&x1, &y1);
        c.ApplyFourParameters(&x2, &y2);
        double heading = project::CalcAzimuth(x2, y2, x1, y1);
        // North is reported as 360, not 0.
        if (heading < 0.000001)
            heading += 360.0;
        if (heading > 360.0001)
            heading -= 360.0;
        return heading;
    }
    if (r.attitude.valid)
        return r.attitude.heading;
    if (r.heading.valid)
        return r.heading.heading + dmsToDegrees(s.dCompassCor);
    if (r.rmc.valid)
        return r.rmc.course;
    if (r.vtg.valid)
        return r.vtg.courseTrue;
    if (m_PrevFix.bValid)
        return project::CalcAzimuth(m_CurrentFix.dX, m_CurrentFix.dY, m_PrevFix.x, m_PrevFix.y);
    return 0.0;
}

namespace {

// The distance rule: due beyond the interval, or when less than half a second's run is left of it.
int distanceDue(const OutGpsData& f, const LastSurveyPoint& last, double interval)
{
    const double d = std::hypot(f.dX - last.x, f.dY - last.y);
    const double r = interval - d;
    // With an interval of 10, a distance of 8.2 and a speed of 4, the rest of 1.8 is below 2, so
    // this fix is taken rather than a later one further past the mark.
    return r < 0.0001 || r < 0.5 * f.dSpeed ? 1 : 0;
}

// Without a last survey point the fix is due; mode 0 asks timeDue(whole seconds since that point),
// mode 1 the distance rule, any other mode (manual) says no.
template <class TimeDue>
int recordDue(const OutGpsData& f, const LastSurveyPoint& last, int mode, double distance, TimeDue timeDue)
{
    if (!last.bValid)
        return 1;
    if (mode == 0)
        return timeDue(InstantSeconds(f.nYear, f.nMonth, f.nDay, f.tmTime)
                       - InstantSeconds(last.nYear, last.nMonth, last.nDay, last.time));
    if (mode == 1)
        return distanceDue(f, last, distance);
    return 0;
}

} // namespace

int CSurveyAcquisition::IsGps1RecordDue() const
{
    const auto& c = settings().SaveConfig;
    const OutGpsData& f = m_CurrentFix;
    const LastSurveyPoint& last = m_LastGps1Point;
    return recordDue(f, last, c.GPS1Mode, c.GPS1Dis, [&](long long seconds) {
        const auto millis = [](double s) { return static_cast<long long>((s - std::floor(s)) * 1000.0); };
        // Puts back the fractions that InstantSeconds drops: from 10.9 s to 12.1 s is 2000 + 100 -
        // 900 = 1200 ms. Cutting to whole milliseconds can lose one on the way, which the 4 ms of
        // tolerance below absorb. The absolute value makes a record due after a large step back in
        // time too.
        const long long e = seconds * 1000 + millis(f.tmTime.seconds) - millis(last.time.seconds);
        return std::llabs(e) + 4 >= c.GPS1Time ? 1 : 0;
    });
}

int CSurveyAcquisition::IsGps2RecordDue() const
{
    const auto& c = settings().SaveConfig;
    // Whole seconds here, where GPS1 counts milliseconds.
    return recordDue(m_Gps2Fix, m_LastGps2Point, c.GPS2Mode, c.GPS2Dis,
                     [&](long long seconds) { return seconds >= c.GPS2Time ? 1 : 0; });
}

int CSurveyAcquisition::CheckGps2Quality() const
{
    using namespace kestrova::strings;
    const std::string& t = m_Gps2Fix.strSolution;
    switch (settings().SaveConfig.GPS2Condition) {
    case 0: return t != k61248;
    case 1: return t == k61250 || t == k61251 || t == k61252 || t == k61317 || t == k61318;
    case 2: return t == k61252;
    default: return 0;
    }
}

int CSurveyAcquisition::CheckGps1Quality()
{
    using namespace kestrova::strings;
    const std::string& t = m_CurrentFix.strSolution;
    switch (settings().SaveConfig.GPS1Condition) {
    case 0:
        return t != k61248;
    case 1: {
        const bool accepted = t == k61250 || t == k61251 || t == k61253 || t == k61254 || t == k61252
                              || t == k61317 || t == k61318;
        if (!accepted || settings().nGPS1Format != kFormatCsi)
            return accepted;
        // No early return below, so the operator is told of each limit that is exceeded. A value
        // exactly at its limit passes.
        bool ok = true;
        if (m_CurrentFix.fResidual > 0.4f) {
            m_host.Prompt(FormatText(text::kResidualTooLarge.data(), double(m_CurrentFix.fResidual)), 0);
            ok = false;
        }
        if (m_CurrentFix.dHDOP > 3.0) {
            m_host.Prompt(FormatText(text::kHdopTooLarge.data(), m_CurrentFix.dHDOP), 0);
            ok = false;
        }
        if (m_CurrentFix.dVDOP > 3.0) {
            m_host.Prompt(FormatText(text::kVdopTooLarge.data(), m_CurrentFix.dVDOP), 0);
            ok = false;
        }
        return ok;
    }
    case 2:
        // Wider than the same condition for GPS2, which accepts k61252 alone.
        return t == k61252 || t == k61254;
    default:
        return 0;
    }
}

int CSurveyAcquisition::CheckRecordFields(const project::OrgFileStruct& r)
{
    // A record without a date passes with its other columns unchecked; with a date, one empty
    // column among those listed is enough to fail it.
    if (r.strDate.empty())
        return 1;
    for (const std::string* column : {&r.strTime, &r.strLat, &r.strLon, &r.strEllipsoidH, &r.strX, &r.strY, &r.strH})
        if (column->empty())
            return 0;
    return 1;
}

} // namespace acquisition

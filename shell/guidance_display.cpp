/*
 * Turns guidance records into what the panels paint: scale, marker position, captions and value
 * texts. NavOffsetMagnitude supplies the distance that ChooseNavScale needs, and the chosen scale
 * then goes to NavMarkerX. The functions keep no state, so the caller must hold the current scale
 * and pass it back in.
 */
#include "shell/guidance_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "geodesy/convert.h"

namespace shell {

double ChooseNavScale(double m, double current)
{
    if (m > kNavScaleMax)
        return kNavScaleMax;
    const auto& s = kNavScaleSteps;
    // Growing takes the smallest step that holds m. One is found, since m is at most the last step
    // here.
    if (m > current) {
        for (double step : s)
            if (m <= step)
                return step;
    }
    // Shrinking waits for the 80 % margin: from scale 100, m = 30 lies between 20 and 40 and gives
    // 50, while m = 45 matches no step and keeps 100.
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (i == 0 && m < 0.8 * s[0])
            return s[0];
        if (m > s[i] && m < 0.8 * s[i + 1])
            return s[i + 1];
    }
    return current;
}

double NavOffsetMagnitude(const LineLockInfo& info, bool secondReceiverUsed)
{
    double m = std::fabs(info.gps1.offset);
    if (secondReceiverUsed && info.gps2.valid)
        m = std::max(m, std::fabs(info.gps2.offset));
    return m;
}

int NavMarkerX(double d, int x0, int x1, double scale)
{
    if (std::fabs(d) > kNavScaleMax)
        return d > 0 ? x1 : x0;
    // With x0 = 0, x1 = 200 and scale 50, d = 25 gives 100 + 50 = 150. The clamp catches a d
    // beyond the scale but within 10 km.
    const int half = (x1 - x0) / 2;
    const int x = x0 + int(half + half * d / scale);
    return std::clamp(x, x0, x1);
}

double ShownValue(double value, int decimals)
{
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, std::fabs(value));
    // The text of the magnitude decides, so the test agrees with the printed rounding: with two
    // decimals -0.004 prints as 0.00 and becomes 0, while -0.006 is returned unrounded.
    return std::strspn(digits, "0.") == std::strlen(digits) ? 0.0 : value;
}

std::string NavMarkerText(double d)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", ShownValue(d, 2));
    return text;
}

const LineTableCaptions& LineNavigationCaptions()
{
    static const LineTableCaptions captions = {{
        {"锁定线名", "偏航距", "偏航角", "偏航距2", "偏航角2"},
        {"", "起点距", "终点距", "起点距2", "终点距2"},
        {"", "x差值", "y差值", "x差值2", "y差值2"},
    }};
    return captions;
}

std::string_view LineNavigationValue(const LineLockInfo& info, int row, int pair)
{
    // Pair 3 in row 1 is the second receiver's distance to the end. The view points into info,
    // which must outlive it.
    const NavResult& r = pair < 2 ? info.gps1 : info.gps2;
    const bool first = pair % 2 == 0;
    switch (row) {
    case 0: return first ? r.offsetText : r.angleText;
    case 1: return first ? r.fromStartText : r.toEndText;
    default: return first ? r.northText : r.eastText;
    }
}

StakeoutCaptions StakeoutTableCaptions(bool latLonTarget)
{
    return {{
        {"放样点名", latLonTarget ? "纬度" : "坐标x", latLonTarget ? "经度" : "坐标y", "高程h"},
        {"", "x差值", "y差值", "H差值"},
        {"", "放样方位", "平面距离", "所需时间"},
    }};
}

std::array<std::string, 3> StakeoutTargetValues(const chart::RefPoint& target)
{
    char h[64];
    if (target.latLon) {
        std::snprintf(h, sizeof h, "%.3f", target.H);
        return {CConvert::RadianToDmsString(CConvert::ConvertAngle(target.B, true, 10)),
                CConvert::RadianToDmsString(CConvert::ConvertAngle(target.L, true, 10)), h};
    }
    char x[64], y[64];
    std::snprintf(x, sizeof x, "%.3f", target.point.x);
    std::snprintf(y, sizeof y, "%.3f", target.point.y);
    std::snprintf(h, sizeof h, "%.3f", target.point.z);
    return {x, y, h};
}

std::string_view StakeoutValue(const StakeoutInfo& info, int row, int cell)
{
    // Both branches of the conditionals below must be std::string lvalues. With a literal instead
    // of this static, they would yield a temporary string and the returned view would dangle.
    static const std::string empty;
    if (row == 1) {
        const std::string* texts[] = {&info.northText, &info.eastText, &info.heightText};
        return cell >= 0 && cell < 3 ? *texts[cell] : empty;
    }
    if (row == 2) {
        const std::string* texts[] = {&info.azimuthText, &info.distanceText, &info.timeText};
        return cell >= 0 && cell < 3 ? *texts[cell] : empty;
    }
    return empty;
}

} // namespace shell

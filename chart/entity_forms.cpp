/*
 * Turns entity values into the texts a dialog shows and back, and compares two versions of an
 * entity to tell whether it changed. The functions keep no state, so they may be called in any
 * order. Angles pass through radians on the way between packed and decimal degrees. The
 * comparisons take names and pens exactly, and coordinates within a tolerance.
 */
#include "chart/entity_forms.h"

#include <cmath>
#include <cstdio>

#include "geodesy/convert.h"
#include "platform/angles.h"
#include "platform/c_number.h"
#include "project/plane_geometry.h"

namespace chart {

namespace {

using platform::kPi;
constexpr double kPlaneTolerance = 0.000001;    // metres and degrees of rotation
// One second is 0.0001 in this notation, so the tolerance is a millionth of a second of arc.
constexpr double kLatLonTolerance = 0.0000000001; // dd.mmss

bool differs(double a, double b, double tolerance)
{
    return std::fabs(a - b) > tolerance;
}

bool penDiffers(ColorRef c1, int w1, int s1, ColorRef c2, int w2, int s2)
{
    return c1 != c2 || w1 != w2 || s1 != s2;
}

} // namespace

std::string LineAzimuthText(const SurveyLine& line)
{
    // With x as north and y as east this is the clockwise azimuth, in (-pi, pi]. The western half
    // comes out negative and is lifted by a full turn: due west, -90 degrees, becomes 270.
    double azimuth = std::atan2(line.end.y - line.start.y, line.end.x - line.start.x);
    if (azimuth < 0.000001)
        azimuth += 2 * kPi;
    return project::FormatDegreesDms(azimuth * 180.0 / kPi);
}

std::string LineLengthText(const SurveyLine& line)
{
    return Fixed3(std::hypot(line.end.x - line.start.x, line.end.y - line.start.y));
}

double DmsTextToDegrees(std::string_view text)
{
    return CConvert::ConvertAngle(platform::parseLeadingDouble(text), true) * 180.0 / kPi;
}

std::string DegreesToDmsText(double degrees)
{
    char text[64];
    // Four decimals hold minutes and seconds; the other four are fractions of a second, down to
    // 0.0001.
    std::snprintf(text, sizeof text, "%.8f", CConvert::ConvertAngle(degrees * kPi / 180.0, false, 10));
    return text;
}

std::string Fixed3(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

bool LineEdited(const SurveyLine& a, const SurveyLine& b)
{
    return a.name != b.name || differs(a.start.x, b.start.x, kPlaneTolerance) ||
           differs(a.start.y, b.start.y, kPlaneTolerance) || differs(a.end.x, b.end.x, kPlaneTolerance) ||
           differs(a.end.y, b.end.y, kPlaneTolerance) ||
           penDiffers(a.penColour, a.penWidth, a.penStyle, b.penColour, b.penWidth, b.penStyle);
}

bool PolylineEdited(const CDrawSurveyBasePLine& a, const CDrawSurveyBasePLine& b)
{
    // The sizes must be found equal before the loop below, which indexes both lists by the first
    // one's length.
    if (a.name != b.name || penDiffers(a.penColour, a.penWidth, a.penStyle, b.penColour, b.penWidth, b.penStyle) ||
        a.vertices.size() != b.vertices.size())
        return true;
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
        if (std::fabs(a.vertices[i].x - b.vertices[i].x) >= kPlaneTolerance ||
            std::fabs(a.vertices[i].y - b.vertices[i].y) >= kPlaneTolerance)
            return true;
    return false;
}

bool ArcEdited(const SurveyArc& a, const SurveyArc& b)
{
    return a.name != b.name || penDiffers(a.penColour, a.penWidth, a.penStyle, b.penColour, b.penWidth, b.penStyle);
}

bool TextEdited(const SurveyText& a, const SurveyText& b)
{
    return a.text != b.text || differs(a.anchor.x, b.anchor.x, kPlaneTolerance) ||
           differs(a.anchor.y, b.anchor.y, kPlaneTolerance) || a.font != b.font || a.style != b.style ||
           a.size != b.size || differs(a.rotation, b.rotation, kPlaneTolerance) || a.colour != b.colour;
}

bool RefPointEdited(const RefPoint& a, const RefPoint& b)
{
    if (a.point.name != b.point.name || a.code != b.code)
        return true;
    // The edited point's own mode picks the coordinates that count: with latLon 1 a change of x, y
    // or z alone is no edit, otherwise a change of B, L or H alone is none.
    if (b.latLon == 1)
        return differs(a.B, b.B, kLatLonTolerance) || differs(a.L, b.L, kLatLonTolerance) ||
               differs(a.H, b.H, kLatLonTolerance);
    return differs(a.point.x, b.point.x, kPlaneTolerance) || differs(a.point.y, b.point.y, kPlaneTolerance) ||
           differs(a.point.z, b.point.z, kPlaneTolerance);
}

bool NameFitsGraphicsFile(std::string_view name)
{
    return name.find(',') == std::string_view::npos;
}

} // namespace chart

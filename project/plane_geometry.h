#pragma once
// Plane geometry of the survey: X is the northing, Y the easting, and azimuths and headings are
// degrees clockwise from north (from the X axis towards the Y axis).
#include <cmath>
#include <string>
#include "platform/angles.h"

namespace project {

using platform::kPi;

// Places a point given in the vessel's own frame: first and second are positions on the vessel
// (for example the antenna and the survey point), base the plane position of first; output gets the
// plane position of second at the given heading. Only X and Y are read and written. Returns 1.
template <class Point>
int RotatePlanePoint(double heading, const Point& first, const Point& second, const Point& base, Point& output)
{
    const double theta = heading * kPi / 180.0;
    const double dX = second.X - first.X;
    const double dY = second.Y - first.Y;
    output.X = base.X + std::cos(theta) * dY - std::sin(theta) * dX;
    output.Y = base.Y + std::sin(theta) * dY + std::cos(theta) * dX;
    return 1;
}

// Azimuth in [0, 360) of the direction from point 2 to point 1; 0 for equal points.
double CalcAzimuth(double x1, double y1, double x2, double y2);

// The size of an angle as degrees, minutes and seconds with the given decimals: 30°30'0" (the sign
// is not shown). Rounded to the last second shown, which carries: 59.9999" is 1'00" at 0 decimals.
// A non-finite or absurd angle (beyond 1e9 degrees) gives an empty text.
std::string FormatDms(double angle, int secondDecimals);

// The size of an angle in whole seconds: FormatDms with no decimals.
std::string FormatDegreesDms(double angle);

} // namespace project

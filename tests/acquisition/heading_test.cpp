// The dual-antenna heading: the two antennas' grid positions placed here for a known heading, the
// heading read back.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "acquisition_support.h"

using namespace acqtest;

namespace {

// Grid position (north, east) of a vessel-frame offset (starboard, bow) for a heading in degrees.
void placeOnGrid(double starboard, double bow, double heading, double* north, double* east)
{
    const double a = heading * std::numbers::pi / 180.0;
    *north = 3377000.0 + bow * std::cos(a) - starboard * std::sin(a);
    *east = 500000.0 + bow * std::sin(a) + starboard * std::cos(a);
}

TEST(DualAntennaHeading, FollowsTheAntennasAtEveryHeading)
{
    struct Antennas {
        const char* what;
        double gps1Starboard, gps1Bow, gps2Starboard, gps2Bow;
    };
    const Antennas layouts[] = {
        {"GPS2 2 m ahead of GPS1 on the centre line", 0, 0, 0, 2},
        {"antennas off the centre line, GPS2 aft and to port", 0.75, 1.5, -1.25, -3.0},
    };
    // A heading of 0 is reported as 360.
    const double headings[] = {0, 10, 45, 90, 180, 270, 300, 359.9};
    Engine e;
    auto& s = e.settings();
    s.nGPS2Use = 1;
    e.survey.m_Gps2Fix.bReceiving = 1;
    for (const Antennas& l : layouts) {
        s.GPS1Offsetx = l.gps1Starboard, s.GPS1Offsety = l.gps1Bow;
        s.GPS2Offsetx = l.gps2Starboard, s.GPS2Offsety = l.gps2Bow;
        for (double heading : headings) {
            placeOnGrid(l.gps1Starboard, l.gps1Bow, heading, &e.survey.m_CurrentFix.dAntX, &e.survey.m_CurrentFix.dAntY);
            placeOnGrid(l.gps2Starboard, l.gps2Bow, heading, &e.survey.m_Gps2Fix.dAntX, &e.survey.m_Gps2Fix.dAntY);
            EXPECT_NEAR(e.survey.GetCurrentHeading(), heading == 0 ? 360.0 : heading, 1e-6) << l.what << ", " << heading;
        }
    }
}

TEST(DualAntennaHeading, NoGps2DataGivesNoHeading)
{
    Engine e;
    e.settings().nGPS2Use = 1;
    e.settings().GPS2Offsety = 2;
    e.survey.m_Gps2Fix.bReceiving = 0;
    e.survey.m_Gps2Fix.dAntY = 2;
    EXPECT_EQ(e.survey.GetCurrentHeading(), 0.0);
}

} // namespace

// Packed dd.mmss angles, their texts, GPS time, azimuth and distance, rounding and path shortening.
#include "geodesy/convert.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {
constexpr double kDeg = std::numbers::pi / 180.0;
}

TEST(AnglesTest, PackedDmsBothWays)
{
    struct Row {
        double packed, degrees;
    };
    const Row rows[] = {
        {30.3, 30.5},                                  // held just below 30.30: keeps its minute
        {114.302512, 114.0 + 30.0 / 60 + 25.12 / 3600},
        {23.0759123, 23.0 + 7.0 / 60 + 59.123 / 3600},
        {-45.1530, -(45.0 + 15.0 / 60 + 30.0 / 3600)},
        {0.0001, 1.0 / 3600},
        {179.5959999, 179.0 + 59.0 / 60 + 59.999 / 3600},
    };
    for (const Row& r : rows) {
        EXPECT_NEAR(CConvert::ConvertAngle(r.packed, true, 10), r.degrees * kDeg, 1e-15) << r.packed;
        EXPECT_NEAR(CConvert::ConvertAngle(r.degrees * kDeg, false, 10), r.packed, 1e-10) << r.packed;
    }
    // Magnitudes up to 1e-9 are zero in both directions; -1e-12 is not negative.
    EXPECT_EQ(CConvert::ConvertAngle(-0.0000000005, true, 10), 0.0);
    EXPECT_EQ(CConvert::ConvertAngle(-0.0000000005, false, 10), 0.0);
    EXPECT_EQ(CConvert::ConvertAngle(-1e-12, true, 10), 0.0);
    // 12 59' 59.99995" carries to 13 degrees.
    const double nearly13 = (12.0 + 59.0 / 60 + 59.99995 / 3600) * kDeg;
    EXPECT_EQ(CConvert::ConvertAngle(nearly13, false, 10), 13.0);
    EXPECT_EQ(CConvert::ConvertAngle(-nearly13, false, 4), -13.0);
    // Rounding to the requested decimals.
    EXPECT_EQ(CConvert::ConvertAngle(30.5 * kDeg + 1e-9, false, 4), 30.3);
    EXPECT_EQ(CConvert::RoundDecimal(2.675, 2), 2.67); // 2.675 is held below, as printf rounds it
    EXPECT_EQ(CConvert::RoundDecimal(-1.25, 1), -1.2);
    EXPECT_EQ(CConvert::RoundDecimal(123.456, 0), 123.0);
}

TEST(AnglesTest, ProjectionAnglesFollowEveryChange)
{
    // The survey sets the same projection before every fix. Each packed angle changed on its own
    // between two calls must still reach its member in degrees.
    using Angles = std::array<double, 7>; // central, base latitude, azimuth, lat2, lon2, lat1, lon1
    const Angles first{114.3, 22.3, 30.0, 32.0, 116.0, 29.0, 113.0};
    const auto members = [](const CConvert& c) {
        return Angles{c.m_dCentralMeridian, c.m_dBaseLat, c.m_dAzimuth, c.m_dLat2, c.m_dLon2, c.m_dLat1, c.m_dLon1};
    };
    const auto set = [](CConvert& c, const Angles& a) {
        c.SetProjectionParameters(0, 500000, a[0], 1, a[1], 0, a[2], a[3], a[4], a[5], a[6]);
    };
    for (std::size_t i = 0; i < first.size(); ++i) {
        Angles second = first;
        second[i] = -10.3;
        CConvert engine, fresh;
        set(engine, first);
        set(engine, second);
        set(fresh, second);
        SCOPED_TRACE(i);
        EXPECT_NEAR(members(engine)[i], -10.5, 1e-12);
        EXPECT_EQ(members(engine), members(fresh));
        set(engine, first);
        const Angles firstDegrees{114.5, 22.5, 30.0, 32.0, 116.0, 29.0, 113.0};
        EXPECT_NEAR(members(engine)[i], firstDegrees[i], 1e-12);
    }
}

TEST(AnglesTest, Texts)
{
    EXPECT_EQ(CConvert::DegreeToDmsString(114.5), "114:30:00.000000");
    EXPECT_EQ(CConvert::DegreeToDmsString(-23.0 - 7.0 / 60 - 59.123 / 3600), "-023:07:59.123000");
    // Less than half a millionth of a second below a minute prints 60 seconds.
    EXPECT_EQ(CConvert::DegreeToDmsString(10.0 + 29.0 / 60 + (60.0 - 2e-7) / 3600), "010:29:60.000000");
    EXPECT_EQ(CConvert::DegreeToPackedDms(114.0 + 30.0 / 60 + 25.126 / 3600, 1), "114302512");
    EXPECT_EQ(CConvert::DegreeToPackedDms(-(23.0 + 7.0 / 60 + 5.5 / 3600), 2), "-23070550");
    EXPECT_EQ(CConvert::DegreeToPackedDms(23.0, 3), "");
    EXPECT_EQ(CConvert::RadianToDmsString(114.5 * kDeg + 1e-12), "114:30:00.0000");
    EXPECT_EQ(CConvert::RadianToDmsString(-(1.0 + 2.0 / 60 + 3.25 / 3600) * kDeg - 1e-13), "-001:02:03.2500");

    EXPECT_DOUBLE_EQ(CConvert::DmsTextToDegree("12:30:00", ':'), 12.5);
    EXPECT_DOUBLE_EQ(CConvert::DmsTextToDegree("-12:30:00", ':'), -12.5);
    EXPECT_DOUBLE_EQ(CConvert::DmsTextToDegree("12:30:-00", ':'), -12.5);
    EXPECT_DOUBLE_EQ(CConvert::DmsTextToDegree("12 30 36", ' '), 12.51);
    EXPECT_DOUBLE_EQ(CConvert::DmsTextToDegree("7", ':'), 7.0);
    int d, m, a, b, c;
    double s;
    CConvert::SplitDegMinSec("120,05,33.25", &d, &m, &s, ',');
    EXPECT_EQ(d, 120);
    EXPECT_EQ(m, 5);
    EXPECT_EQ(s, 33.25);
    CConvert::SplitIntTriple("2024-3", &a, &b, &c, '-');
    EXPECT_EQ(a, 2024);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 0);
}

TEST(AnglesTest, GpsWeekAndSeconds)
{
    struct Row {
        const char* date;
        const char* time;
        int week;
        double seconds;
    };
    const Row rows[] = {
        {"1981-1-1", "0:0:0", 51, 4 * 86400.0},      // a Thursday
        {"1999-8-22", "00:00:00", 1024, 0.0},        // the first week roll-over
        {"2000-3-1", "12:30:15", 1051, 3 * 86400.0 + 45015.0},
        {"2019-04-07", "00:00:01", 2048, 1.0},       // the second roll-over
        {"2024-12-31", "23:59:59", 2347, 2 * 86400.0 + 86399.0},
    };
    for (const Row& r : rows) {
        double sec = -1;
        EXPECT_EQ(CConvert::DateTimeToGpsTime(r.date, r.time, &sec), r.week) << r.date;
        EXPECT_EQ(sec, r.seconds) << r.date;
    }
}

TEST(AnglesTest, AzimuthAndDistance)
{
    struct Row {
        double x1, y1, azimuth;
    };
    const Row rows[] = {{10, 0, 360}, {0, 10, 90}, {-10, 0, 180}, {0, -10, 270}, {10, 10, 45}, {-10, -10, 225}};
    for (const Row& r : rows) {
        double az, dist;
        CConvert::CalcAzimuthDistance(100 + r.x1, 200 + r.y1, 100, 200, &az, &dist);
        EXPECT_NEAR(az, r.azimuth, 1e-12);
        EXPECT_NEAR(dist, std::hypot(r.x1, r.y1), 1e-12);
    }
}

TEST(AnglesTest, ShortenPath)
{
    const std::string path = "D:\\survey\\projects\\harbour\\data.tak";
    EXPECT_EQ(CConvert::ShortenPath(path, int(path.size()) - 2), path);
    EXPECT_EQ(CConvert::ShortenPath(path, 20), "D:\\…\\harbour\\data.tak");
    EXPECT_EQ(CConvert::ShortenPath("/home/user/工程/港口/data.tak", 20), "/ho…/工程/港口/data.tak");
    // No separator after the cut: the path is shown as it is.
    EXPECT_EQ(CConvert::ShortenPath("abcdefghijklmnopqrstuvwxyz", 5), "abcdefghijklmnopqrstuvwxyz");
    // A GBK character whose second byte is 0x5C is no separator.
    const std::string tricky = "/data/乗乗乗乗乗乗/x"; // 乗 is 81 5C in GBK
    EXPECT_EQ(CConvert::ShortenPath(tricky, 12), "/da…/x");
}

// The base-station information: the base's grid position, plane distance and azimuth against PROJ's
// transverse Mercator, the spatial distance against PROJ's geocentric conversion, the reference
// point, and the dialog's subscription to the fixes.
#include <gtest/gtest.h>

#include "acquisition/base_info.h"
#include "acquisition/ui/base_info_dlg.h"
#include "geodesy/convert.h"
#include "platform/angles.h"
#include "platform/message_ids.h"
#include "proj_reference.h"
#include "screenshot.h"
#include "settings_command_run.h"
#include "wgs84_grid.h"

#include <QCheckBox>
#include <QLineEdit>

#include <cmath>
#include <algorithm>
#include <vector>

namespace {

using namespace acquisition;
using acquisition::ui::BaseInfoHost;
using acquisition::ui::CDialogBaseInfo;
using acquisition::ui::CDialogBaseInputRef;

using platform::kRadToDeg;

// Gauss-Krueger about 114° E on WGS-84, false easting 500 km.
ConvertPar gaussKrueger()
{
    return testsupport::Wgs84TransverseMercator(114.0);
}

// The projection is built at the first call and shared by the tests, since the operation never
// changes. Its meridian, scale and false easting have to match gaussKrueger() above; change one
// alone and the comparisons no longer measure the same grid.
const projref::Operation& tmerc()
{
    static const projref::Operation op("+proj=tmerc +lat_0=0 +lon_0=114 +k=1 +x_0=500000 +y_0=0" +
                                       projref::ellipsoid(6378137.0, 298.257223563));
    return op;
}

// Degrees of a degrees-minutes-seconds text.
double degreesOf(const std::string& dms) { return CConvert::DmsTextToDegree(dms, ':'); }

// std::stod throws on a text that doesn't start with a number, so an empty result ends the test
// with an exception, not with a failed comparison.
double number(const std::string& text) { return std::stod(text); }

// Builds a fix whose grid position comes from PROJ, so the plane distance is tested against a
// rover position the code under test did not compute. dX and dY keep their defaults; a test of the
// reference point has to set them itself.
OutGpsData fixAt(double baseLat, double baseLon, double baseH, double lat, double lon, double h)
{
    OutGpsData f;
    f.dBaseLat = baseLat, f.dBaseLon = baseLon, f.dBaseHeight = baseH;
    f.dLatitude = lat, f.dLongitude = lon, f.dEllHeight = h;
    const PJ_COORD rover = tmerc().forwardDeg(lon, lat);
    // The grid's X is the northing and Y the easting, the reverse of PROJ's east, north order.
    f.dProjX = rover.enu.n;
    f.dProjY = rover.enu.e;
    f.strBaseType = "RTCM3";
    f.strBaseId = "0012";
    return f;
}

TEST(BaseInfo, AgreesWithProj)
{
    const projref::Operation cart("+proj=cart +ellps=WGS84");
    struct Case {
        const char* name;
        double baseLat, baseLon, baseH, lat, lon, h;
    } cases[] = {
        {"rover north-east", 30.5, 114.2, 20.0, 30.51, 114.21, 25.0},
        {"rover south-west, far", -33.9, 113.1, 50.0, -34.2, 112.6, 10.0},
        {"close by", 45.0, 114.0, 100.0, 45.00001, 114.00002, 100.5},
    };
    // The fourth decimal is there to be dropped: 3378000.1234 has to show as 3378000.123 below.
    project::AdjustPoint known;
    known.dKnowx = 3378000.1234, known.dKnowy = 512000.5, known.dKnowh = 7.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OutGpsData f = fixAt(c.baseLat, c.baseLon, c.baseH, c.lat, c.lon, c.h);
        BaseInfoTexts t;
        // The empty reference argument leaves the reference point off, which is why refDistance is
        // expected to be empty at the end of the loop.
        ASSERT_TRUE(UpdateBaseInfo(f, gaussKrueger(), known, {}, t));
        const PJ_COORD base = tmerc().forwardDeg(c.baseLon, c.baseLat);
        // The tolerance is just over one step of a three-decimal text, so rounding passes and an
        // error of a few millimetres doesn't.
        EXPECT_NEAR(number(t.x), base.enu.n, 0.0011);
        EXPECT_NEAR(number(t.y), base.enu.e, 0.0011);
        const double dn = f.dProjX - base.enu.n, de = f.dProjY - base.enu.e;
        EXPECT_NEAR(number(t.planeDistance), std::hypot(dn, de), 0.0011);
        // With east as the first argument the angle runs clockwise from north, in -180 to 180.
        // Adding 360 to zero and below gives a range above 0 up to 360: a rover equally far south
        // and west gives -135, hence 225, and one due north gives 360, not 0.
        double azimuth = std::atan2(de, dn) * kRadToDeg;
        if (azimuth <= 0)
            azimuth += 360;
        // Half an arc second, the rounding error of a text in whole seconds.
        EXPECT_NEAR(degreesOf(t.azimuth), azimuth, 0.5 / 3600);
        const PJ_COORD b = cart.forwardDeg(c.baseLon, c.baseLat, c.baseH);
        const PJ_COORD r = cart.forwardDeg(c.lon, c.lat, c.h);
        // The straight line through space between the two antennas, heights included, so it
        // differs from the plane distance even at close range: in the last case the rover is 0.5 m
        // higher.
        const double spatial = std::hypot(b.xyz.x - r.xyz.x, b.xyz.y - r.xyz.y, b.xyz.z - r.xyz.z);
        EXPECT_NEAR(number(t.spatialDistance), spatial, 0.0011);
        EXPECT_NEAR(degreesOf(t.latitude), c.baseLat, 0.5 / 3600);
        EXPECT_EQ(t.height, t.h);
        EXPECT_EQ(t.knownX, "3378000.123");
        EXPECT_EQ(t.knownY, "512000.500");
        EXPECT_EQ(t.diffFormat, "RTCM3");
        EXPECT_EQ(t.baseId, "0012");
        EXPECT_EQ(t.refDistance, "");
    }
}

TEST(BaseInfo, AzimuthConventionAndReferencePoint)
{
    // Base and rover on one meridian: the rover north of the base is 360, south of it 180.
    BaseInfoTexts north, south;
    // 114° is also the projection's central meridian, so both points have an easting of 500000 and
    // the azimuth is free of meridian convergence. That allows the tight tolerance below.
    ASSERT_TRUE(UpdateBaseInfo(fixAt(30.5, 114.0, 0, 30.6, 114.0, 0), gaussKrueger(), {}, {}, north));
    ASSERT_TRUE(UpdateBaseInfo(fixAt(30.5, 114.0, 0, 30.4, 114.0, 0), gaussKrueger(), {}, {}, south));
    EXPECT_NEAR(degreesOf(north.azimuth), 360.0, 1e-6);
    EXPECT_NEAR(degreesOf(south.azimuth), 180.0, 1e-6);

    OutGpsData f = fixAt(30.5, 114.0, 0, 30.6, 114.0, 0);
    // The reference distance is taken from dX and dY, not from dProjX and dProjY: from (200, 100)
    // to (100, 100) is 100 m along X and nothing along Y.
    f.dX = 100, f.dY = 100;
    BaseInfoTexts t;
    ASSERT_TRUE(UpdateBaseInfo(f, gaussKrueger(), {}, {true, 200, 100}, t));
    EXPECT_EQ(t.refDistance, "100.000");
    EXPECT_NEAR(degreesOf(t.refAzimuth), 180.0, 1e-6); // from the reference, north of the point
    // No base position: nothing changes, the reference texts included.
    OutGpsData noBase = f;
    // Half a millionth of a degree already counts as no base, though it is not exactly zero and
    // the base latitude is still 30.5.
    noBase.dBaseLon = 0.0000005;
    // Starts from filled texts, so that a call which cleared or rewrote them would show.
    BaseInfoTexts kept = t;
    EXPECT_FALSE(UpdateBaseInfo(noBase, gaussKrueger(), {}, {}, kept));
    EXPECT_EQ(kept.refDistance, "100.000");
    // Switched off: the reference texts empty with the next fix that carries a base.
    ASSERT_TRUE(UpdateBaseInfo(f, gaussKrueger(), {}, {false, 200, 100}, kept));
    EXPECT_EQ(kept.refDistance, "");
    EXPECT_EQ(kept.refAzimuth, "");
}

// The callbacks capture this and return references to the members, so a run must not be copied or
// moved and has to outlive the dialog that uses its host.
struct DialogRun {
    devices::FixFeed fixes;
    ConvertPar par = gaussKrueger();
    project::AdjustPoint known;
    BaseInfoHost host;
    DialogRun()
    {
        host.fixes = &fixes;
        host.convertPar = [this]() -> const ConvertPar& { return par; };
        host.knownBase = [this]() -> const project::AdjustPoint& { return known; };
    }
};

TEST(BaseInfo, DialogFollowsFixesWhileOpenAndKeepsReferenceOnCancel)
{
    DialogRun run;
    int entries = 0;
    // Stands in for the modal loop, which would wait for a user. The first entry confirms 200 /
    // 100; a later one types 999 and cancels, so a value leaking out of a cancelled entry would
    // show up in Reference().
    run.host.runDialog = [&](QDialog& d) {
        auto& entry = static_cast<CDialogBaseInputRef&>(d);
        if (++entries == 1) {
            testsupport::saveScreenshot(entry, QStringLiteral("base_reference_point"));
            entry.northEdit()->setText(QStringLiteral("200"));
            entry.eastEdit()->setText(QStringLiteral("100"));
            static_cast<QDialog&>(entry).accept();
        } else {
            entry.northEdit()->setText(QStringLiteral("999"));
            entry.reject();
        }
        return entry.result();
    };
    CDialogBaseInfo dialog(run.host);
    ASSERT_TRUE(dialog.Subscribed());
    dialog.referenceCheck()->click(); // on, entry confirmed
    EXPECT_EQ(dialog.Reference().x, 200);
    dialog.referenceCheck()->click(); // off
    dialog.referenceCheck()->click(); // on again, entry cancelled: the switch stays, the point too
    EXPECT_TRUE(dialog.Reference().on);
    EXPECT_EQ(dialog.Reference().x, 200);
    OutGpsData f = fixAt(30.5, 114.2, 20.0, 30.51, 114.21, 25.0);
    f.dX = 100, f.dY = 100;
    // Publishing reaches the dialog through its own subscription; the test never calls
    // UpdateBaseInfo here. The confirmed point (200, 100) against the fix's (100, 100) gives
    // 100.000.
    run.fixes.publish(f, false);
    EXPECT_EQ(dialog.Texts().refDistance, "100.000");
    EXPECT_FALSE(dialog.Texts().planeDistance.empty());
    testsupport::saveScreenshot(dialog, QStringLiteral("base_info"));
    dialog.reject();
    // Closing has to release the subscription, or the feed would go on calling a dialog that is no
    // longer in use.
    EXPECT_TRUE(run.fixes.empty());
}

TEST(BaseInfo, ReferenceEntryRefusesNoNumber)
{
    DialogRun run;
    acqtest::BoxAnswerer boxes;
    CDialogBaseInputRef entry(run.host);
    entry.OnInitDialog();
    entry.northEdit()->setText(QStringLiteral("north"));
    static_cast<QDialog&>(entry).accept();
    // 0 is QDialog::Rejected and also the result of a dialog not yet finished, so a refused entry
    // leaves it as it was; an accepted one would give 1.
    EXPECT_EQ(entry.result(), 0);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("北坐标：请输入一个数字。")});
}

} // namespace

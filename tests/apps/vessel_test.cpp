// The vessel on the chart of the program a crew starts: designed in "船形设计", its receiver's
// offsets typed in "偏移设置", and placed where a fix from a receiver on a serial line puts it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/acquisition_support.h"
#include "acquisition/survey_acquisition.h"
#include "acquisition/ui/boat_design_module.h"
#include "acquisition/ui/offset_set_dlg.h"
#include "chart/ui/graph_view.h"
#include "composed_kestrova.h"
#include "devices/ui/boat_design_dlg.h"
#include "geodesy/point_conversion.h"
#include "mouse_events.h"
#include "pty_pair.h"
#include "screenshot.h"
#include "shell/command_ids.h"
#include "survey_receiver.h"

namespace {

using namespace shell::cmd;

using apptest::ComposedKestrova;
using apptest::ModalWindows;
using apptest::clickButton;
using devices::ui::CBoatShapeDesignDlg;

constexpr int kGps1Port = 61;
constexpr double kHeading = 30.0;        // the receiver's course over ground

// The vessel's offsets as typed, (across, along) metres; the survey circle's radius.
constexpr double kAntennaAcross = 1.5, kAntennaAlong = 2.0;
constexpr double kPointAcross = -1.0, kPointAlong = -3.0;
constexpr double kCircleRadius = 6.0;

std::string nmea(const std::string& body)
{
    return acqtest::withChecksum(body) + "\r\n";
}

// One epoch of a receiver sailing at kHeading: its course, then its position.
std::string epoch(int second)
{
    char time[16];
    std::snprintf(time, sizeof time, "0400%02d.00", second);
    return nmea(std::string("GPRMC,") + time + ",A,3030.00000,N,11415.00000,E,5.0,30.0,120419,,,A") +
           nmea(std::string("GPGGA,") + time + ",3030.00000,N,11415.00000,E,4,12,0.9,10.0,M,0.0,M,,");
}

// A click of the design dialog's drawing at a point of the vessel (metres).
void clickDesign(CBoatShapeDesignDlg& dialog, double across, double along)
{
    const devices::PixelPoint at = dialog.View().ModelToPixel(across, along);
    QWidget& canvas = *dialog.Canvas();
    testsupport::SendMouse(canvas, QEvent::MouseButtonPress, QPoint(at.x, at.y), Qt::LeftButton, Qt::LeftButton);
    testsupport::SendMouse(canvas, QEvent::MouseButtonRelease, QPoint(at.x, at.y), Qt::LeftButton, Qt::NoButton);
}

// The world position of a point of the vessel, from the antenna's position and the heading, as the
// receiver's offsets place the vessel.
struct VesselFrame {
    double antX, antY, heading;
    QPointF at(double across, double along) const
    {
        const double h = heading * 3.141592653589793 / 180.0, c = std::cos(h), s = std::sin(h);
        const double across0 = across - kAntennaAcross, along0 = along - kAntennaAlong;
        return {antX + along0 * c - across0 * s, antY + along0 * s + across0 * c};
    }
};

bool colourNear(const QImage& image, QPoint p, QColor colour, int reach = 1)
{
    for (int dx = -reach; dx <= reach; ++dx)
        for (int dy = -reach; dy <= reach; ++dy)
            if (image.valid(p + QPoint(dx, dy)) && QColor(image.pixel(p + QPoint(dx, dy))) == colour)
                return true;
    return false;
}

} // namespace

TEST(Vessel, TheChartDrawsTheDesignedVesselAtTheMeasuringPoint)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("hull")));
    CMainFrame& frame = kestrova.frame();
    chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(frame);
    ASSERT_NE(view, nullptr);

    // The crew draws a hull of its own in cells of the design grid: a beam of two cells, the stern
    // two cells aft, the bow three cells forward; one anchor a cell aft of the origin.
    double cell = 0.0;
    modals.answerBox(QStringLiteral("是否要清除所有数据？"), QMessageBox::Ok);
    modals.answerBox(QStringLiteral("数据已经改变,是否需要保存?"), QMessageBox::Ok);
    modals.answerDialog<CBoatShapeDesignDlg>([&cell](CBoatShapeDesignDlg& dialog) {
        // Its questions are answered while it runs, so the work goes on after this answer returns.
        QTimer::singleShot(0, &dialog, [&cell, &dialog] {
            dialog.OnClear();
            cell = dialog.View().scale.cellMetres;
            const double m = cell;
            dialog.SelectTool(devices::ui::kToolSegment);
            const double hull[][2] = {{-m, -2 * m}, {m, -2 * m}, {m, m}, {0, 3 * m}, {-m, m}, {-m, -2 * m}};
            for (std::size_t i = 0; i + 1 < std::size(hull); ++i) {
                clickDesign(dialog, hull[i][0], hull[i][1]);
                clickDesign(dialog, hull[i + 1][0], hull[i + 1][1]);
            }
            dialog.SelectTool(devices::ui::kToolAnchor);
            clickDesign(dialog, 0, -m);
            clickButton(dialog, QStringLiteral("确定"));
        });
    });
    ASSERT_TRUE(kestrova.run(acquisition::ui::ID_BOAT_DESIGN));
    ASSERT_GT(cell, 0.0);
    const double m = cell;
    devices::CBoatShape saved;
    saved.ReadShapeFile(frame.m_szProjectFolder / "Boat");
    ASSERT_EQ(saved.outline.size(), 5u) << "the design is the project's Boat file";
    ASSERT_EQ(saved.anchors.size(), 1u);

    // The receiver's antenna and the measuring point on the vessel, with the survey circle.
    modals.answerDialog<acquisition::ui::COffsetSetDlg>([](acquisition::ui::COffsetSetDlg& dialog) {
        const double values[2][2] = {{kAntennaAcross, kAntennaAlong}, {kPointAcross, kPointAlong}};
        for (int group = 0; group < 2; ++group)
            for (int axis = 0; axis < 2; ++axis)
                dialog.valueEdit(group, axis)->setText(QString::number(values[group][axis]));
        dialog.findChild<QCheckBox*>()->setChecked(true);
        dialog.findChild<QLineEdit*>(QStringLiteral("circleRadius"))->setText(QString::number(kCircleRadius));
        dialog.accept();
    });
    ASSERT_TRUE(kestrova.run(ID_OFFSETS));
    ASSERT_EQ(frame.m_ProjectSettings.GPS1Offsety, kAntennaAlong);

    // The receiver on its cable; the chart keeps the vessel in its centre, zoomed in to see the hull.
    testsupport::PtyPair receiver(kGps1Port);
    ASSERT_TRUE(receiver.ok());
    frame.m_ProjectSettings.nGps1Port = kGps1Port; // the GPS1 cable, as the port settings store it
    ASSERT_TRUE(kestrova.run(acquisition::ID_CONNECT));
    ASSERT_TRUE(kestrova.run(ID_BOAT_CENTRED));
    // The fixes as the survey hands them to the chart.
    acqtest::FixListener fixes;
    fixes.follow(frame);
    auto fixAt = [&fixes](double seconds) {
        return !fixes.fixes.empty() && fixes.fixes.back().tmTime.seconds == seconds;
    };
    ASSERT_TRUE(receiver.send(epoch(0)));
    ASSERT_TRUE(testsupport::waitFor([&] { return fixAt(0); }, 20000));
    for (int i = 0; i < 40 && view->Transform().Transform().scale > 0.05; ++i)
        ASSERT_TRUE(kestrova.run(ID_ZOOM_IN));
    ASSERT_TRUE(receiver.send(epoch(1)));
    ASSERT_TRUE(testsupport::waitFor([&] { return fixAt(1); }, 20000));
    const OutGpsData fix = fixes.fixes.back();
    fixes.stop();
    EXPECT_EQ(fix.dHeading, kHeading) << "the receiver's course is the heading";

    // Where the design lies on the chart: placed from the antenna, so that the measuring point is
    // where the survey puts the fix.
    const VesselFrame vessel{fix.dAntX, fix.dAntY, fix.dHeading};
    const QPointF point = vessel.at(kPointAcross, kPointAlong);
    EXPECT_NEAR(point.x(), fix.dX, 1e-6);
    EXPECT_NEAR(point.y(), fix.dY, 1e-6);
    auto pixel = [&](QPointF world) { return view->Transform().WorldToScreen(world.x(), world.y()); };
    auto vesselPixel = [&](double across, double along) { return pixel(vessel.at(across, along)); };
    const double scale = view->Transform().Transform().scale;
    const QPoint measuring = pixel(point);
    struct Mark {
        std::string what;
        QPoint at;
        QColor colour;
    };
    std::vector<Mark> marks;
    for (const devices::BoatDesignShape& s : saved.outline)
        marks.push_back({"hull side", vesselPixel((s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2), QColor(255, 0, 0)});
    const devices::BoatDesignPoint& anchor = saved.anchors[0];
    marks.push_back({"anchor", vesselPixel(anchor.x, anchor.y) + QPoint(7, 0), QColor(0, 255, 0)});
    marks.push_back({"antenna", vesselPixel(kAntennaAcross, kAntennaAlong) + QPoint(7, 0), QColor(0, 0, 255)});
    marks.push_back({"measuring point", measuring + QPoint(-4, 0), QColor(0, 200, 255)});
    marks.push_back({"survey circle", measuring + QPoint(int(kCircleRadius / scale), 0), QColor(0, 200, 255)});
    auto drawn = [&](const QImage& image) {
        for (const Mark& mark : marks)
            if (!colourNear(image, mark.at, mark.colour))
                return false;
        return true;
    };
    // The frame composed for the last fix shows them.
    ASSERT_TRUE(testsupport::waitFor([&] { return drawn(view->NewestFrame()); }, 20000)) << "cell " << m;
    const QImage image = view->NewestFrame();
    EXPECT_FALSE(testsupport::saveScreenshot(frame, QStringLiteral("vessel_on_chart")).isEmpty());
    image.save(QStringLiteral(SURVEY_SCREENSHOT_DIR "/vessel_chart_frame.png"));
    // Not the default hull: its cross line and centre line meet at the vessel's origin, inside this hull.
    EXPECT_FALSE(colourNear(image, vesselPixel(0, 0), QColor(255, 0, 0), 2));
    EXPECT_FALSE(colourNear(image, vesselPixel(0, -m / 2), QColor(255, 0, 0), 2));

    modals.answerBox(QStringLiteral("确认退出系统?"), QMessageBox::Yes);
    EXPECT_TRUE(kestrova.close());
}

// The vessel is drawn while it has a position: from its first fix until the watchdog finds the
// receiver silent, again from the next fix, and not in another project the crew then opens.
TEST(Vessel, TheVesselGoesWhenItsReceiverFallsSilentAndWhenAnotherProjectOpens)
{
    apptest::SurveyingKestrova window(QStringLiteral("quiet"), 62);
    ASSERT_TRUE(window.ok());
    CMainFrame& frame = window.frame();
    chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(frame);
    ASSERT_NE(view, nullptr);
    auto shown = [view] { return view->CurrentFrameInputs().vesselShown; };
    EXPECT_FALSE(shown()) << "no fix yet";
    ASSERT_TRUE(window.kestrova.run(acquisition::ID_CONNECT));
    const double lonDeg = DmsToDegrees(frame.m_ConvertPar.dTCenter) + 0.1;
    int second = 0;
    auto fixUntilShown = [&] {
        for (int sent = 0; !shown() && sent < 30; ++sent)
            if (!window.pty.send(apptest::ggaAt(second++, 30.5, lonDeg, 10.0)) || testsupport::waitFor(shown, 1000))
                break;
        return shown();
    };
    ASSERT_TRUE(fixUntilShown());

    // The watchdog's ticks, a second apart in the program, given at once (its own timer may add one
    // or two meanwhile): the 16th after the last data finds GPS1 silent.
    int ticks = 0;
    for (; shown() && ticks <= acquisition::kReceiverSilentTicks; ++ticks)
        window.kestrova.survey().OnTimer(acquisition::TIMER_DATA_WATCHDOG);
    EXPECT_FALSE(shown()) << "the receiver is silent";
    EXPECT_GE(ticks, acquisition::kReceiverSilentTicks - 3) << "not before the watchdog's warning";
    ASSERT_TRUE(fixUntilShown()) << "the next fix brings it back";

    ASSERT_TRUE(window.kestrova.run(acquisition::ID_STOP_SURVEY));
    EXPECT_TRUE(shown()) << "stopping keeps the last position";
    ASSERT_TRUE(window.kestrova.createProject(window.modals, QStringLiteral("next")));
    EXPECT_FALSE(shown()) << "the vessel of the project before";
    EXPECT_TRUE(window.close());
}

// A new project in the program a crew starts, for the vessel's dialogs.
class VesselDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kestrova.ok());
        ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("vessel")));
    }
    ComposedKestrova kestrova;
    ModalWindows modals;
};

// "另存" names a copy of the vessel ".shp" unless its name already holds "shp" anywhere; a folder
// that holds "shp" does not count, or the copy there would have no extension.
TEST_F(VesselDialogs, ACopySavedAsIsNamedShpUnlessItsNameHoldsShp)
{
    const std::filesystem::path folder = kestrova.frame().m_szProjectFolder;
    std::filesystem::create_directory(folder / "shpfiles");
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {{"boat1", "boat1.shp"}, {"shpcopy", "shpcopy"}, {"myshp2", "myshp2"}, {"shpfiles/boat2", "shpfiles/boat2.shp"}};
    for (const auto& c : cases) {
        modals.answerFile(QString::fromUtf8(c.typed));
        modals.answerBox(QStringLiteral("船形数据保存成功！"), QMessageBox::Ok);
    }
    modals.answerDialog<CBoatShapeDesignDlg>([](CBoatShapeDesignDlg& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog] {
            for (std::size_t i = 0; i < 4; ++i)
                clickButton(dialog, QStringLiteral("另存"));
            dialog.reject();
        });
    });
    ASSERT_TRUE(kestrova.run(acquisition::ui::ID_BOAT_DESIGN));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / c.written));
        EXPECT_FALSE(std::filesystem::exists(folder / (std::string(c.written) + ".shp")));
    }
    EXPECT_EQ(modals.boxTexts().count(QStringLiteral("船形数据保存成功！")), 4);
}

// The offsets dialog shows its picture of the offsets, captioned, beside the fields.
TEST_F(VesselDialogs, TheOffsetsDialogShowsThePictureOfTheOffsets)
{
    bool pictured = false;
    modals.answerDialog<acquisition::ui::COffsetSetDlg>([&pictured](acquisition::ui::COffsetSetDlg& dialog) {
        auto* box = dialog.findChild<QGroupBox*>(QStringLiteral("offsetPicture"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title(), QStringLiteral("偏移示意图"));
        auto* picture = box->findChild<QLabel*>();
        ASSERT_NE(picture, nullptr);
        const QImage image = picture->pixmap().toImage();
        for (int y = 0; y < image.height() && !pictured; ++y)
            for (int x = 0; x < image.width() && !pictured; ++x)
                pictured = image.pixel(x, y) != image.pixel(0, 0);
        testsupport::saveScreenshot(dialog, QStringLiteral("offsets_dialog"));
        dialog.reject();
    });
    ASSERT_TRUE(kestrova.run(ID_OFFSETS));
    EXPECT_TRUE(pictured);
}

// The live data panel: its settings file, its rows, the depth history and what it draws.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <fstream>
#include <map>

#include "devices/multichn_data_manager.h"
#include "platform/message_ids.h"
#include "platform/text.h"
#include "screenshot.h"
#include "shell/ui/data_view.h"
#include "shell/ui/panel_host.h"
#include "test_support.h"

namespace {

using shell::DepthHistory;

// A stand-alone host whose answers are plain public fields. The view holds on to the host it is
// given, so a test changes a field between two renders and the next paint picks it up without any
// notification.
class TestHost : public CPanelHost {
public:
    std::string LiveValue(std::string_view key) const override
    {
        // The map's default comparison takes only std::string, so the view is copied into one for
        // the lookup. A key that was never set yields an empty text, not an error.
        auto it = values.find(std::string(key));
        return it == values.end() ? std::string() : it->second;
    }
    bool TableMode() const override { return table; }
    void SetTableMode(bool t) override { table = t; }
    std::filesystem::path ProjectFolder() const override { return folder; }
    bool Recording() const override { return recording; }
    double Draft() const override { return 0.5; }
    bool ShowDraft() const override { return showDraft; }
    double ElevationMask() const override { return 10; }
    unsigned DepthTextColor() const override { return 0x00FF00; }
    const devices::MultiChnDataManager* ChannelStore() const override { return channels; }
    // Colours carry red in the low byte: channel 1 is green, and 0xFF0000 for the other channels
    // is blue, which the curve test reads back as QColor(0, 0, 255).
    unsigned ChannelColor(int channel) const override { return channel == 1 ? 0x00FF00 : 0xFF0000; }

    // Borrowed, and null unless a test sets it. The store has to outlive the view that reads it,
    // so the test declares it before the host and the view.
    const devices::MultiChnDataManager* channels = nullptr;
    std::map<std::string, std::string> values;
    bool table = true, recording = false, showDraft = false;
    std::filesystem::path folder;
};

// Seconds are stored as given and not carried into minutes: at(10, 0, 100.0) and at(10, 1, 40)
// name the same moment, which the history test relies on.
GpsTimeOfDay at(int hour, int minute, double seconds)
{
    GpsTimeOfDay t;
    t.hour = hour;
    t.minute = minute;
    t.seconds = seconds;
    return t;
}

TEST(DataViewConfig, RoundTripInGbkAndMissingColourKeysKeepTheirColours)
{
    QTemporaryDir temp;
    struct {
        std::filesystem::path p;
        const std::filesystem::path& path() const { return p; }
    } dir{temp.path().toStdString()};
    shell::DataViewConfig config = shell::DefaultDataViewConfig();
    config.fontSize = 12;
    // Written to the file in decimal: 0x123456 is 1193046, the number looked for in the bytes
    // below.
    config.back = 0x123456;
    config.items.push_back("CONTENT:水位高");
    std::string error;
    ASSERT_TRUE(shell::SaveDataViewConfig(dir.path(), config, error)) << error;
    std::string bytes;
    {
        // Binary mode keeps the carriage returns, so the CR LF line ends can be checked. The block
        // closes the file before it is loaded and later rewritten.
        std::ifstream in(dir.path() / "DataViewConfig", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(bytes.rfind("[DataViewConfig]\r\nFontName=", 0), 0u);
    EXPECT_NE(bytes.find(platform::utf8ToGbk("SHOW0=TITLE:点位质量\r\n")), std::string::npos);
    EXPECT_NE(bytes.find("BKColor=1193046\r\n"), std::string::npos);

    shell::DataViewConfig read;
    // Starts with a value unlike the expected one, so the check below proves the name was read
    // from the file.
    read.fontName = "x";
    ASSERT_TRUE(shell::LoadDataViewConfig(dir.path(), read));
    EXPECT_EQ(read.fontName, "宋体");
    EXPECT_EQ(read.fontSize, 12);
    EXPECT_EQ(read.back, 0x123456);
    EXPECT_EQ(read.items, config.items);

    // A file written without colour keys, a row with a carriage return, no SHOW2.
    {
        // Two things shorten the list here: the text of SHOW1 ends at its carriage return, and the
        // missing SHOW2 ends the reading, so SHOW3 is not picked up although it is present. Two
        // items remain.
        std::ofstream out(dir.path() / "DataViewConfig", std::ios::binary);
        out << platform::utf8ToGbk("[DataViewConfig]\nFontName=黑体\nSHOW0=TITLE:甲\nSHOW1=CONTENT:乙\r丙\nSHOW3=CONTENT:丁\n");
    }
    shell::DataViewConfig kept;
    kept.title = 77;
    kept.form = 88;
    ASSERT_TRUE(shell::LoadDataViewConfig(dir.path(), kept));
    EXPECT_EQ(kept.fontName, "黑体");
    EXPECT_EQ(kept.title, 77);
    EXPECT_EQ(kept.form, 88);
    EXPECT_EQ(kept.items, (std::vector<std::string>{"TITLE:甲", "CONTENT:乙"}));

    // A load that fails, whether from a folder that does not exist or from an empty path, must
    // leave the caller's rows as they were.
    shell::DataViewConfig untouched = kept;
    EXPECT_FALSE(shell::LoadDataViewConfig(dir.path() / "none", untouched));
    EXPECT_FALSE(shell::LoadDataViewConfig({}, untouched));
    EXPECT_EQ(untouched.items, kept.items);
}

TEST(DataViewConfig, RowsAreTitlesOrContentsWhereverTheirMarkerStands)
{
    // The marker is searched for anywhere in the entry, but the text is cut at a fixed position,
    // the marker's own length from the start. In "abcTITLE:x" six characters are dropped, which
    // leaves "LE:x". A carriage return ends the text, and an entry without a marker gives None
    // with an empty text.
    struct Case {
        std::string entry;
        shell::TableRow::Kind kind;
        std::string text;
    } const cases[] = {
        {"TITLE:点位质量", shell::TableRow::Title, "点位质量"},
        {"CONTENT:水 深", shell::TableRow::Content, "水 深"},
        {"abcTITLE:x", shell::TableRow::Title, "LE:x"},
        {"CONTENT:坐标x\rmore", shell::TableRow::Content, "坐标x"},
        {"坐标x", shell::TableRow::None, ""},
    };
    for (const Case& c : cases) {
        const shell::TableRow row = shell::ParseTableRow(c.entry);
        EXPECT_EQ(row.kind, c.kind) << c.entry;
        EXPECT_EQ(row.text, c.text) << c.entry;
    }
    EXPECT_EQ(shell::DisplayItemKeys()[32], "经 度2");
    EXPECT_EQ(shell::DisplayItemKeys()[52], "基站距离2");
    EXPECT_EQ(shell::DisplayItemKeys()[58], "残差");
}

TEST(DepthHistory, KeepsOneSamplePerNewFixTimeOverItsSpan)
{
    // A 10 Hz receiver: the 60-s curve holds 60 s of samples, not 61 samples.
    DepthHistory history(60.0, 0.0);
    // Offers 1001 samples, from 0 to 100 s in steps of 0.1 s. The last 60 s hold 601 of them
    // counting both ends, and the bounds below leave one spare for rounding. The oldest one kept
    // is at least 60 s old, so the curve reaches the far end of its span.
    for (int i = 0; i <= 1000; ++i)
        history.Offer(5.0, 0.0, at(10, 0, i * 0.1));
    EXPECT_GT(history.Samples().size(), 600u);
    EXPECT_LE(history.Samples().size(), 602u);
    EXPECT_GE(shell::SampleAgeExact(at(10, 1, 40), history.Samples().front()), 60.0);
    // A repaint without a new fix adds nothing.
    const size_t held = history.Samples().size();
    // The depth differs but the time equals that of the last sample, and it is the time that
    // decides.
    EXPECT_EQ(history.Offer(6.0, 0.0, at(10, 1, 40)), DepthHistory::Outcome::TooSoon);
    EXPECT_EQ(history.Samples().size(), held);

    // The depth trace: at least 0.2 s apart; 3 s back keeps, 6 s back clears.
    DepthHistory trace(300.0, 0.2);
    EXPECT_EQ(trace.Offer(1, 0, at(8, 0, 10.0)), DepthHistory::Outcome::Added);
    EXPECT_EQ(trace.Offer(1, 0, at(8, 0, 10.2)), DepthHistory::Outcome::TooSoon);
    EXPECT_EQ(trace.Offer(1, 0, at(8, 0, 10.25)), DepthHistory::Outcome::Added);
    EXPECT_EQ(trace.Offer(1, 0, at(8, 0, 7.25)), DepthHistory::Outcome::TooSoon);
    EXPECT_EQ(trace.Samples().size(), 2u);
    // The sample that triggers the clearing is not stored either, so the trace is empty afterwards
    // and begins again with the next offer.
    EXPECT_EQ(trace.Offer(1, 0, at(8, 0, 4.25)), DepthHistory::Outcome::Cleared);
    EXPECT_TRUE(trace.Empty());
    // Across midnight the hour difference counts.
    trace.Offer(1, 0, at(23, 59, 59.5));
    // Ages do not wrap at midnight: 0.4 s minus 86399.5 s is about -86399, a large negative age
    // instead of one second.
    EXPECT_EQ(shell::SampleAge(at(0, 0, 0.4), trace.Samples().back()), -86399);
}

TEST(DepthHistory, ScalesFollowTheDeepestSample)
{
    // A scale is the depth of one grid row. The data view draws five rows, so 24.9 m still fits on
    // scale 5, which covers 25 m, while 25 m moves up to 10. The three scales change at different
    // depths, and depth 0 has values of its own. From 600 m to 1000.5 m the trace and panel scales
    // no longer grow, but the multi-channel one does.
    struct Case {
        double depth, trace, multi, panel;
    } const cases[] = {
        {0, 5, 15, 10}, {14.9, 5, 5, 5}, {15, 10, 5, 5},   {20, 10, 5, 5},     {20.5, 10, 15, 5},
        {24.9, 10, 15, 5}, {25, 10, 15, 10}, {300, 200, 250, 100}, {600, 500, 250, 200}, {1000.5, 500, 400, 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::TraceDepthScale(c.depth), c.trace) << c.depth;
        EXPECT_EQ(shell::MultiChannelTraceScale(c.depth), c.multi) << c.depth;
        EXPECT_EQ(shell::DataViewDepthScale(c.depth), c.panel) << c.depth;
    }
}

TEST(DepthHistory, ChannelCurvesJoinCloseSamplesOfTheLastMinuteOnly)
{
    // Samples at 0, 30 .. 59 (one a second), a 4-s gap to 63, then 64; now is 100 s.
    std::deque<devices::MultiChnDataRecord> samples;
    // Splits a running second into minute and second, so 63 becomes 10:01:03.
    auto add = [&](int second, double depth) {
        devices::MultiChnDataRecord r;
        r.time = at(10, second / 60, second % 60);
        r.depth = depth;
        samples.push_back(r);
    };
    add(0, 1.0);
    for (int s = 30; s < 60; ++s)
        add(s, 2.0);
    add(63, 3.0);
    add(64, 4.0);
    const auto pieces = shell::RecentSegments(samples, at(10, 1, 40), 60.0);
    ASSERT_FALSE(pieces.empty());
    // Newest first: 63 -> 64; the 4-s gap 59 -> 63 is not joined.
    EXPECT_EQ(pieces.front().olderAge, 37);
    EXPECT_EQ(pieces.front().newerAge, 36);
    EXPECT_EQ(pieces.front().newerDepth, 4.0);
    // The second piece is 58 -> 59 s, whose older end is 100 - 58 = 42 s old; the pair across the
    // gap left no entry.
    EXPECT_EQ(pieces[1].olderAge, 42);
    // The walk ends at the first pair reaching beyond the minute (39 -> 40 s, ages 61 and 60);
    // the 30-s jump from 0 s is never looked at.
    EXPECT_EQ(pieces.back().olderAge, 61);
    // One piece for 63 -> 64, then the twenty pairs from 58 -> 59 back to 39 -> 40.
    EXPECT_EQ(pieces.size(), 1u + 20u);
}

TEST(DataView, MultiChannelCurvesInTheirColoursUntilAChannelFallsSilent)
{
    devices::MultiChnDataManager store;
    devices::MultiChnDataRecord sample;
    for (int s = 0; s <= 30; ++s) {
        sample.time = at(9, 0, s);
        sample.depth = 10.0;
        store.AddSample(1, sample);
        sample.depth = 20.0;
        store.AddSample(2, sample);
    }
    // Only channel 2 goes on, to 9:01:35. The record is reused, so its depth is still the 20.0 set
    // last in the loop above.
    for (int s = 31; s <= 95; ++s) {
        sample.time = at(9, s / 60, s % 60);
        store.AddSample(2, sample);
    }
    TestHost host;
    host.table = false;
    host.channels = &store;
    CDataView view(host);
    view.resize(205, 560);
    platform::sendMessage(view.hwnd(), platform::msg::WM_DEPTH_DATA, 0, 1);
    ASSERT_TRUE(view.MultiChannel());
    QImage image(view.size(), QImage::Format_RGB32);
    // The fix goes in first because sample ages are counted back from its time. The painter ends
    // with the lambda, so the image is complete when its pixels are read.
    auto render = [&](int seconds) {
        view.TakeFix(at(9, seconds / 60, seconds % 60), {});
        QPainter painter(&image);
        view.Render(painter, view.size());
    };
    const QRect box(QPoint(4, 371), QPoint(199, 538));
    const int r = box.right() + 1, gy = box.top() + 15;
    // Repeats the panel's rounding so the probes hit the exact pixels. The box is 196 by 168,
    // corners included, which gives rh = 28 and W = 166. An age of 10 s then lies 28 pixels left
    // of the time axis's right end, and 10 m lies 56 pixels below the top line.
    const int rh = int(std::floor((box.height() - 30) / 5.0 + 0.5)), W = box.width() - 30;
    auto x = [&](int age) { return r - 25 - int(std::floor(age * double(W) / 60.0 + 0.5)); };
    auto y = [&](double depth) { return gy + int(std::floor(depth * rh / 5.0 + 0.5)); }; // store max 20: scale 5
    render(30);
    EXPECT_EQ(image.pixelColor(x(10), y(10.0)), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(x(10), y(20.0)), QColor(0, 0, 255));
    testsupport::saveScreenshot(view, QStringLiteral("data_view_channels"));
    // Channel 1 silent for more than a minute: it is drawn (off the axis) and channel 2 waits.
    render(95); // 9:01:35
    // Channel 2 does have a sample 10 s back, at 9:01:25. The image still holds the blue pixel of
    // the first render, so this also requires the second one to paint over it.
    EXPECT_NE(image.pixelColor(x(10), y(20.0)), QColor(0, 0, 255));
}

TEST(DataView, GraphicBoxesSkyPlotAndDepthCurve)
{
    TestHost host;
    host.table = false;
    // The depth reaches the panel as text with a leading blank; the curve checks below depend on
    // it being read as 12.345.
    host.values["水 深"] = " 12.345";
    host.values["经 度"] = "121:30:00.0000";
    CDataView view(host);
    view.resize(205, 560);
    // Elevation 90 stands at the centre, azimuth 90 on the horizon to the right.
    int dx = 0, dy = 0;
    ASSERT_TRUE(CDataView::SkyOffset(90, 0, dx, dy));
    EXPECT_EQ(std::pair(dx, dy), std::pair(0, 0));
    ASSERT_TRUE(CDataView::SkyOffset(0, 90, dx, dy));
    EXPECT_EQ(std::pair(dx, dy), std::pair(54, 0));
    // The inset from the horizon is not linear in the elevation: half of 90 degrees would then
    // give 27 of the 54 pixels. 16 agrees with a cosine projection, 54 * (1 - cos 45) = 15.8.
    EXPECT_EQ(CDataView::ElevationInset(45), 16);

    view.TakeFix(at(9, 0, 0), {{5, 90, 0, true}, {70, 0, 90, false}});
    QImage image(view.size(), QImage::Format_RGB32);
    for (int second = 1; second <= 30; ++second) {
        view.TakeFix(at(9, 0, second), {{5, 90, 0, true}, {70, 0, 90, false}});
        QPainter painter(&image);
        view.Render(painter, view.size());
    }
    // Samples are taken while rendering. The fix at second 0 was never rendered, so only the 30
    // renders of the loop count.
    EXPECT_EQ(view.History().Samples().size(), 30u);
    // Box outlines in blue at their left edges; black inside.
    for (int top : {10, 160, 221, 371})
        EXPECT_EQ(image.pixelColor(4, top + 20), QColor(0, 0, 255)) << top;
    EXPECT_EQ(image.pixelColor(2, 20), QColor(242, 242, 242));
    // The used satellite's mark covers the plot's centre (x0 + 59, y0 + 64), the other the right
    // end of the horizontal line.
    const int x0 = 4, y0 = 221;
    EXPECT_EQ(image.pixelColor(x0 + 52, y0 + 64), QColor(0, 220, 0));
    EXPECT_NE(image.pixelColor(x0 + 59 + 54 + 2, y0 + 64), QColor(198, 198, 198));
    // The depth curve: 12.345 m on scale 5 lies 2.47 rows down, drawn in red up to the right end.
    const QRect box(QPoint(4, 371), QPoint(199, 538));
    const int gx = box.left() + 5, gy = box.top() + 15;
    // Four columns of 42 pixels span the minute, so one column is 15 s. With 30 s of history the
    // curve fills two columns, and the probe three columns back must miss it. The row height is
    // 28, which puts 12.345 m 69 pixels below the top line.
    const int cw = int(std::floor((box.width() - 30) / 4.0 + 0.5)), rh = int(std::floor((box.height() - 30) / 5.0 + 0.5));
    const int y = gy + int(std::floor(12.345 * rh / 5 + 0.5));
    EXPECT_EQ(image.pixelColor(gx + 4 * cw - 1, y), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(gx + 4 * cw - cw, y), QColor(255, 0, 0)); // 15 s ago
    EXPECT_NE(image.pixelColor(gx + 4 * cw - 3 * cw, y), QColor(255, 0, 0)); // 45 s ago: none yet
    image.save(QStringLiteral(SURVEY_SCREENSHOT_DIR "/data_view_graphic.png"));

    // More than 56 satellites: none drawn, the circles stay.
    view.TakeFix(at(9, 0, 31), std::vector<SkySatellite>(57, {5, 90, 0, true}));
    QPainter painter(&image);
    view.Render(painter, view.size());
    EXPECT_EQ(image.pixelColor(x0 + 59 + 12, y0 + 64), QColor(198, 198, 198));
}

TEST(DataView, TableRowShowsItsLiveValueAndTheModeToggles)
{
    TestHost host;
    CDataView view(host);
    view.resize(165, 300);
    shell::DataViewConfig config = shell::DefaultDataViewConfig();
    config.items = {"TITLE:位置", "CONTENT:坐标x"};
    view.SetConfig(config);
    // Grabbing paints the view without showing it. Between the two grabs only the host's value
    // changes, so whatever pixels differ come from that value.
    const QImage empty = view.grab().toImage();
    host.values["坐标x"] = "3512345.678";
    const QImage filled = view.grab().toImage();
    // The value column changes, in the content colour; the label column does not.
    const int S = 165 * 2 / 5;
    int valuePixels = 0, labelChanges = 0;
    for (int x = 0; x < 165; ++x)
        for (int y = 0; y < 80; ++y) {
            if (filled.pixelColor(x, y) == empty.pixelColor(x, y))
                continue;
            (x > S + 1 ? valuePixels : labelChanges) += 1;
        }
    EXPECT_GT(valuePixels, 20);
    EXPECT_EQ(labelChanges, 0);
    testsupport::saveScreenshot(view, QStringLiteral("data_view_table"));

    platform::sendMessage(view.hwnd(), platform::msg::WM_DATAVIEW_COMMAND, CDataView::DVC_TOGGLE_MODE);
    EXPECT_FALSE(host.table);
    EXPECT_EQ(view.width(), 205);
    platform::sendMessage(view.hwnd(), platform::msg::WM_DATAVIEW_COMMAND, CDataView::DVC_TOGGLE_MODE);
    EXPECT_TRUE(host.table);
    // Switching back sets the table's own width of 150; the 165 given at the start is not
    // restored.
    EXPECT_EQ(view.width(), 150);
}

} // namespace

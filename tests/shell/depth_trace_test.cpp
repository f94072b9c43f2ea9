// The depth trace: sampling by fix time, marks, the shallow-water colour and the drawn curve.
#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <map>

#include "devices/multichn_data_manager.h"
#include "platform/message_ids.h"
#include "project/multichn_config.h"
#include "screenshot.h"
#include "shell/ui/depth_trace.h"
#include "shell/ui/panel_host.h"

namespace {

class TraceHost : public CPanelHost {
public:
    std::string LiveValue(std::string_view key) const override { return key == "水 深" ? depth : std::string(); }
    bool TableMode() const override { return true; }
    void SetTableMode(bool) override {}
    std::filesystem::path ProjectFolder() const override { return {}; }
    bool Recording() const override { return false; }
    double Draft() const override { return 1.5; }
    bool ShowDraft() const override { return showDraft; }
    double ElevationMask() const override { return 0; }
    unsigned DepthTextColor() const override { return 0x00FF00; }
    unsigned ChannelColor(int channel) const override { return channel == 3 ? 0xFF8000 : 0x0000FF; }
    void SetDepthTraceWnd(platform::HWND hwnd) override { traceWnd = hwnd; }

    std::string depth;
    bool showDraft = false;
    platform::HWND traceWnd{};
};

GpsTimeOfDay at(int minute, double seconds)
{
    GpsTimeOfDay t;
    t.hour = 12;
    t.minute = minute;
    t.seconds = seconds;
    return t;
}

void paintOnce(CToolBarFathomix_DOCK& trace, QImage& image)
{
    QPainter painter(&image);
    trace.Render(painter, image.size());
}

TEST(DepthTrace, SamplesMarksAndTheCurveFollowTheFixTime)
{
    TraceHost host;
    platform::HWND registered;
    {
        CToolBarFathomix_DOCK trace(host, nullptr);
        registered = host.traceWnd;
        EXPECT_TRUE(registered);
        trace.resize(600, 150);
        QImage image(trace.size(), QImage::Format_RGB32);

        // No depth: no sample, and the mark key does nothing.
        trace.TakeFixTime(at(0, 0));
        paintOnce(trace, image);
        EXPECT_TRUE(trace.History().Empty());
        EXPECT_FALSE(trace.AddMark());

        host.depth = "12.0";
        for (int s = 0; s <= 20; ++s) {
            trace.TakeFixTime(at(0, s));
            paintOnce(trace, image);
            paintOnce(trace, image); // a repaint without a new fix takes nothing
        }
        EXPECT_EQ(trace.History().Samples().size(), 21u);
        EXPECT_EQ(trace.DepthScale(), 5);

        // D twice without a new sample: one mark.
        QKeyEvent d(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
        QCoreApplication::sendEvent(&trace, &d);
        QCoreApplication::sendEvent(&trace, &d);
        EXPECT_EQ(trace.Marks().size(), 1u);

        // A gap of 4 s is not joined; 3 s is.
        trace.TakeFixTime(at(0, 24));
        paintOnce(trace, image);
        trace.TakeFixTime(at(0, 27));
        paintOnce(trace, image);
        const int P = 150 / 3;
        const double S = 600 / 300.0;
        const int y = int(12.0 * P / 5 + 0.5);
        auto red = [&](int age) { return image.pixelColor(600 - int(age * S + 0.5) - 1, y) == QColor(255, 0, 0); };
        EXPECT_TRUE(red(1));   // between 27 s and 24 s
        EXPECT_FALSE(red(5));  // between 24 s and 20 s
        EXPECT_TRUE(red(10));  // between 20 s and 0 s
        // The mark at 20 s: a cyan line through the whole height.
        const int markX = 600 - int(7 * S + 0.5);
        EXPECT_EQ(image.pixelColor(markX, 5), QColor(0, 255, 255));
        testsupport::saveScreenshot(trace, QStringLiteral("depth_trace"));

        // The fix time 6 s back clears the samples; the marks stay.
        trace.TakeFixTime(at(0, 21));
        paintOnce(trace, image);
        EXPECT_TRUE(trace.History().Empty());
        EXPECT_EQ(trace.Marks().size(), 1u);
    }
    EXPECT_FALSE(host.traceWnd) << "the frame no longer reaches a trace that is gone";
}

TEST(DepthTrace, ALiveDepthThatIsNoFiniteNumberIsNotDrawn)
{
    TraceHost host;
    CToolBarFathomix_DOCK trace(host, nullptr);
    trace.resize(600, 150);
    QImage image(trace.size(), QImage::Format_RGB32);
    int second = 0;
    for (const char* text : {"inf", "-inf", "nan", "1e400", " inf"}) {
        host.depth = text;
        trace.TakeFixTime(at(0, second++));
        paintOnce(trace, image);
        EXPECT_TRUE(trace.History().Empty()) << text;
    }
    host.depth = "12.5";
    trace.TakeFixTime(at(0, second));
    paintOnce(trace, image);
    ASSERT_EQ(trace.History().Samples().size(), 1u);
    EXPECT_EQ(trace.DepthScale(), 5);
}

TEST(DepthTrace, ShallowDepthTurnsTheDepthTextRed)
{
    for (auto [depth, shallow] : {std::pair{"2.0", true}, {"2.01", false}}) {
        TraceHost host;
        host.depth = depth;
        CToolBarFathomix_DOCK trace(host, nullptr);
        trace.resize(400, 120);
        trace.TakeFixTime(at(0, 1));
        QImage image(trace.size(), QImage::Format_RGB32);
        paintOnce(trace, image);
        int red = 0, green = 0;
        for (int x = 0; x < 400; ++x)
            for (int y = 30; y < 60; ++y) {
                const QColor c = image.pixelColor(x, y);
                red += c == QColor(255, 0, 0);
                green += c == QColor(0, 255, 0);
            }
        EXPECT_EQ(red > 20, shallow) << depth;
        EXPECT_EQ(green > 20, !shallow) << depth;
    }
}

TEST(DepthTrace, MultiChannelModeFollowsTheDepthMessage)
{
    TraceHost host;
    CToolBarFathomix_DOCK trace(host, nullptr);
    project::MultiChnConfig config;
    config.MainChannel = 3;
    EXPECT_EQ(platform::sendMessage(trace.hwnd(), platform::msg::WM_DEPTH_DATA, platform::WPARAM(&config), 1), 1);
    EXPECT_TRUE(trace.MultiChannel());
    EXPECT_EQ(trace.MainChannel(), 3);
    QImage image(300, 100, QImage::Format_RGB32);
    paintOnce(trace, image);
    EXPECT_EQ(trace.DepthScale(), 15); // an empty store
    EXPECT_EQ(platform::sendMessage(trace.hwnd(), platform::msg::WM_DEPTH_DATA, 0, 0), 1);
    EXPECT_FALSE(trace.MultiChannel());
}

TEST(DepthTrace, MultiChannelTraceDrawsTheMainChannelInItsColour)
{
    // Channel 3 (the main one) at 10 m for the last 20 s, channel 1 at 40 m; the store has seen
    // 40 m, so the scale is 15 and channel 3 lies 10 / 15 of a division down.
    devices::MultiChnDataManager store;
    for (int s = 0; s <= 20; ++s) {
        devices::MultiChnDataRecord sample;
        sample.time = at(0, s);
        sample.depth = 10.0;
        store.AddSample(3, sample);
        sample.depth = 40.0;
        store.AddSample(1, sample);
    }
    TraceHost host;
    CToolBarFathomix_DOCK trace(host, &store);
    project::MultiChnConfig config;
    config.MainChannel = 3;
    platform::sendMessage(trace.hwnd(), platform::msg::WM_DEPTH_DATA, platform::WPARAM(&config), 1);
    trace.TakeFixTime(at(0, 20));
    QImage image(600, 160, QImage::Format_RGB32);
    paintOnce(trace, image);
    EXPECT_EQ(trace.DepthScale(), 15);
    const int y = int(10.0 * (160 / 4) / 15 + 0.5);
    const QColor orange(0x00, 0x80, 0xFF); // COLORREF 0xFF8000: blue high, red low
    const double S = 600 / 60.0;
    EXPECT_EQ(image.pixelColor(600 - int(10 * S + 0.5), y), orange);  // 10 s ago
    EXPECT_NE(image.pixelColor(600 - int(30 * S + 0.5), y), orange);  // before the first sample
    const int y1 = int(40.0 * (160 / 4) / 15 + 0.5);
    EXPECT_NE(image.pixelColor(600 - int(10 * S + 0.5), y1), QColor(255, 0, 0)) << "only the main channel";
}

} // namespace

// The track load's progress window: what a progress step shows, the keys it swallows, and the view
// opening it for a load with files and closing it after the last hand-over.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "chart/ui/graph_view.h"
#include "chart/ui/track_progress_dlg.h"
#include "screenshot.h"
#include "test_support.h"

using namespace chart;
namespace fs = std::filesystem;

TEST(TrackProgress, StepShowsFileAndPercentAndKeysDoNothing)
{
    ui::CGraphViewReadFileProgressDlg dlg;
    dlg.show();
    // The index is counted from 0, so index 2 of 5 files reads as "3/5".
    dlg.OnProgressStep({5, 2, "/data/c.org", 40});
    EXPECT_EQ(dlg.Text(), "3/5\n/data/c.org");
    EXPECT_EQ(dlg.BarValue(), 40);
    testsupport::saveScreenshot(dlg, "dialog_track_progress");
    // A percent outside 0 to 100 still updates the text, but the bar keeps its last valid value,
    // here the 40 set above.
    for (int percent : {-1, 101}) {
        dlg.OnProgressStep({5, 3, "/data/d.org", percent});
        EXPECT_EQ(dlg.Text(), "4/5\n/data/d.org");
        EXPECT_EQ(dlg.BarValue(), 40) << percent << " leaves the bar";
    }
    // A plain QDialog rejects itself on Escape and clicks its default button on Return or Enter,
    // so these keys must be swallowed for the window to stay open.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(&dlg, key);
        EXPECT_TRUE(dlg.isVisible()) << "the user cannot end the window";
    }
}

TEST(TrackProgress, ViewShowsTheWindowOnlyWhileFilesLoad)
{
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "a.org";
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 3000; ++i)
            out << "P" << i << ",2026-12-17,08:00:00,,,,1.5," << 3400000 + i << ",500000,1.5,固定解,,,,,,12,,,,,,,,,1\r\n";
    }
    project::ProjectSettings settings;
    ui::CGraphView view(settings);
    view.resize(400, 300);
    view.show();
    std::vector<fs::path> files;
    ui::GraphicsFilesLink link;
    // The lambda captures the list by reference, so assigning to files later changes what the next
    // StartTrackLoad reads. The list must outlive each load's start.
    link.recordFiles = [&] { return files; };
    view.SetGraphicsFilesLink(link);

    ASSERT_TRUE(view.StartTrackLoad());
    EXPECT_EQ(view.TrackProgressWindow(), nullptr) << "an empty list shows no window";
    // The first load has to end before the list changes and a second load is started.
    ASSERT_TRUE(testsupport::waitFor([&] { return !view.TrackLoadRunning(); }, 60000));

    files = {file};
    ASSERT_TRUE(view.StartTrackLoad());
    // A QPointer turns null when its dialog is destroyed. That lets the end of the test check the
    // deletion itself, apart from the view having let go of the window.
    QPointer<QDialog> window = view.TrackProgressWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(testsupport::waitFor([&] { return !view.TrackLoadRunning(); }, 60000));
    EXPECT_EQ(view.TrackProgressWindow(), nullptr) << "a load of one file ends its window after that file";
    EXPECT_TRUE(testsupport::waitFor([&] { return window.isNull(); }, 60000));
    // Each of the 3000 rows written above gives one point, so no row was dropped or taken twice.
    EXPECT_EQ(view.Layer(0)->m_points.m_points.Count(), 3000u);
}

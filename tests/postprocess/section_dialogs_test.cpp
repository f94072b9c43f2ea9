// The dredging design, the section graph and the tide-zone editor driven offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>

#include "postprocess/ui/dredge_crosssection_dlg.h"
#include "postprocess/ui/edit_area_graph.h"
#include "postprocess/ui/section_graph.h"
#include "tests/postprocess/postprocess_test_support.h"
#include "tests/screenshot.h"

using namespace postprocess;
using namespace postprocess::ui;

TEST(SectionDialogsTest, DesignSavedSetAndDrawn)
{
    pptest::TempDir dir;
    std::filesystem::path current;
    CDredgeCrosssection dlg(nullptr, dir.path(), current);
    std::vector<QString> said;
    dlg.Ask = [&](const QString& text, bool) {
        said.push_back(text);
        return true;
    };
    const QString file = QString::fromStdString((dir.path() / "a.dmf").string());
    dlg.ChooseFile = [&](bool) { return file; };
    dlg.OnNew();
    dlg.m_start[0]->setText("100");
    dlg.m_end[0]->setText("200");
    const std::pair<double, double> points[] = {{-12, 0}, {12, 0}, {-8, -7}, {8, -7}};
    for (const auto& [d, e] : points) {
        dlg.m_distance->setText(QString::number(d));
        dlg.m_elevation->setText(QString::number(e));
        dlg.OnAddPoint();
    }
    // Order: -12, -8, 8, 12 after moving 12 down twice.
    dlg.m_list->selectRow(1);
    dlg.OnMoveDown();
    dlg.m_list->selectRow(2);
    dlg.OnMoveDown();
    dlg.m_list->selectRow(3);
    dlg.OnMoveDown(); // the last row cannot move down
    dlg.WriteSectionFile();
    EXPECT_EQ(said.back(), QStringLiteral("断面文件保存成功!"));
    EXPECT_EQ(pptest::readBytes(dir.path() / "a.dmf"), "100.0000,0.0000\r\n200.0000,0.0000\r\n-12.0000,0.0000\r\n"
                                                       "-8.0000,-7.0000\r\n8.0000,-7.0000\r\n12.0000,0.0000\r\n");
    dlg.OnSetCurrent();
    EXPECT_EQ(current, dir.path() / "a.dmf");

    CDredgeCrossGraph graph(nullptr, current);
    const QImage picture = graph.Section()->Composed();
    EXPECT_EQ(picture.pixelColor(300, 200), QColor(255, 0, 0)); // the centre line of the grid
    EXPECT_EQ(picture.pixelColor(300 - 160, 349).rgb() & 0xFFFF00, QColor(255, 255, 0).rgb() & 0xFFFF00);
    EXPECT_FALSE(testsupport::saveScreenshot(graph, QStringLiteral("dredge_cross_graph")).isEmpty());

    // A design file that cannot be created is reported.
    dlg.m_fileName->setText(QString::fromStdString((dir.path() / "none" / "b.dmf").string()));
    dlg.WriteSectionFile();
    EXPECT_EQ(said.back(), QStringLiteral("创建断面文件失败!"));

    // A new design named without an extension is a .dmf file, so that Open lists it.
    const QString typed = QString::fromStdString((dir.path() / "channel2").string());
    dlg.ChooseFile = [&](bool) { return typed; };
    dlg.OnNew();
    EXPECT_EQ(dlg.m_fileName->text(), typed + QStringLiteral(".dmf"));
}

// A station number is read whole: a number past the stations takes the first, anything that is not
// one whole number chooses none, a negative one leaves the name as it was.
TEST(SectionDialogsTest, ZoneEditorStationNumberIsReadWhole)
{
    pptest::TempDir dir;
    const struct {
        const char* typed;
        const char* name;
        const char* shown;
    } cases[] = {{"2", "B", "2"},     {" 3 ", "C", " 3 "},   {"7", "A", "1"},       {"0", "", "0"},
                 {"12abc", "", "12abc"}, {"inf", "", "inf"}, {"1e400", "", "1e400"}, {"１", "", "１"},
                 {"2.0", "", "2.0"},  {"99999999999", "", "99999999999"}, {"-1", "B", "-1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CEditAreaGraph dlg(nullptr, dir.path(), {"A", "B", "C"});
        dlg.m_station[0]->setText("2");
        dlg.StationChanged(0);
        dlg.m_station[0]->setText(QString::fromUtf8(c.typed));
        dlg.StationChanged(0);
        EXPECT_EQ(dlg.m_stationName[0]->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(dlg.m_station[0]->text(), QString::fromUtf8(c.shown));
    }
}

TEST(SectionDialogsTest, ZoneEditorKeepsTheFileAndReportsAFailedWrite)
{
    pptest::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Adjust");
    const auto zone = dir.path() / "Adjust" / "PolyGon.txt";
    const std::string file = "POLYGON\r\n0.00,0.00\r\n1000.00,0.00\r\n1000.00,500.00\r\n0.00,500.00\r\nEND\r\n";
    pptest::writeBytes(zone, file);
    {
        CEditAreaGraph dlg(nullptr, dir.path(), {"A", "B", "C"});
        dlg.Area()->setFixedSize(600, 400);
        dlg.show();
        ASSERT_EQ(dlg.Editor().view.width, 600);
        dlg.m_station[0]->setText("7");
        dlg.StationChanged(0);
        EXPECT_EQ(dlg.m_stationName[0]->text(), QStringLiteral("A"));
        EXPECT_FALSE(testsupport::saveScreenshot(dlg, QStringLiteral("edit_area_graph")).isEmpty());
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(pptest::readBytes(zone), file);

    // A zone file that cannot be written: said, and the editor stays open.
    std::filesystem::remove(zone);
    std::filesystem::create_directory(zone); // a folder where the file should go
    CEditAreaGraph dlg(nullptr, dir.path(), {"A", "B", "C"});
    QString said;
    dlg.Inform = [&](const QString& text) { said = text; };
    dlg.show();
    dlg.accept();
    EXPECT_FALSE(said.isEmpty());
    EXPECT_TRUE(dlg.isVisible());
}

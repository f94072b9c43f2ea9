// The tide-station dialog over a real Adjust folder: switching stations saves the one left, never
// over another station and never losing rows to a failed save; refused names and intervals; rows
// that pass midnight.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

#include "platform/paths.h"
#include "postprocess/tide_rows.h"
#include "postprocess/tide_station_store.h"
#include "postprocess/ui/deal_tide_input.h"
#include "postprocess_test_support.h"
#include "tests/screenshot.h"

using namespace postprocess;
using namespace postprocess::ui;

namespace {

class TideInputTest : public ::testing::Test {
protected:
    TideInputTest()
    {
        for (const char* name : {"A", "B"}) {
            TideStationFile s;
            s.bHasPosition = true;
            s.x = 2558000.5;
            s.y = 435000.25;
            s.rows = {{"2026-03-14", "08:00", name[0] == 'A' ? 538.0 : 120.0}};
            WriteStationFile(StationPath(dir.path(), name), s);
        }
    }
    std::unique_ptr<CDealTideInput> dialog()
    {
        auto d = std::make_unique<CDealTideInput>(dir.path());
        d->prompts = {[this](const QString& q) { return asked.push_back(q), true; },
                      [this](const QString& m) { told.push_back(m); }};
        return d;
    }
    std::string file(const char* name) { return pptest::readBytes(StationPath(dir.path(), name)); }
    static QString cell(CDealTideInput& d, int r, int c) { return d.Rows()->item(r, c)->text(); }

    pptest::TempDir dir;
    std::vector<QString> asked, told;
};

TEST_F(TideInputTest, StationsSwitchWithoutLosingOrMixingRows)
{
    auto d = dialog();
    testsupport::saveScreenshot(*d, "deal_tide_input");
    ASSERT_EQ(d->Stations()->count(), 2);
    EXPECT_EQ(cell(*d, 0, 2), QStringLiteral("5.38"));
    d->Edit("interval")->setText("60");
    d->Rows()->item(0, 1)->setText("23:30");
    d->OnAddRow(); // past midnight: the next day's date
    EXPECT_EQ(cell(*d, 1, 0), QStringLiteral("2026-03-15"));
    EXPECT_EQ(cell(*d, 1, 1), QStringLiteral("00:30"));

    // The save of A fails: A stays current with its rows.
    // (a folder stands in the file's place)
    std::filesystem::remove(dir.path() / "A.tdd");
    std::filesystem::create_directories(dir.path() / "A.tdd" / "busy");
    d->Stations()->setCurrentRow(1);
    EXPECT_EQ(d->Current(), 0);
    EXPECT_EQ(d->Stations()->currentRow(), 0);
    EXPECT_EQ(d->Rows()->rowCount(), 2);
    EXPECT_EQ(told.back(), q(tide_text::kSaveError));
    std::filesystem::remove_all(dir.path() / "A.tdd");
    d->Stations()->setCurrentRow(1);
    EXPECT_EQ(d->Current(), 1);
    EXPECT_EQ(file("A"), "2558000.500,435000.250\r\n2026-03-14,23:30,538,\r\n2026-03-15,00:30,538,\r\n");

    // B's file goes away: B shows no rows, and leaving it writes nothing under its name.
    d->Stations()->setCurrentRow(0);
    std::filesystem::remove(StationPath(dir.path(), "B"));
    d->Stations()->setCurrentRow(1);
    EXPECT_EQ(told.back(), q(tide_text::kOpenStationError));
    EXPECT_EQ(d->Rows()->rowCount(), 0);
    d->Stations()->setCurrentRow(0);
    EXPECT_FALSE(std::filesystem::exists(StationPath(dir.path(), "B")));
    EXPECT_EQ(d->Rows()->rowCount(), 2);
}

TEST_F(TideInputTest, RefusedNamesAndIntervals)
{
    auto d = dialog();
    for (const char* bad : {"", "../x", "A.1", "a/b", "c:"}) {
        d->Edit("name")->setText(QString::fromUtf8(bad));
        d->OnNewStation();
    }
    EXPECT_EQ(d->Stations()->count(), 2);
    EXPECT_EQ(ListTideStations(dir.path()), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "x.tdd"));

    d->Edit("name")->setText(QStringLiteral("海旺码头"));
    d->OnNewStation();
    EXPECT_EQ(d->Current(), 2);
    EXPECT_EQ(file("海旺码头"), "2558000.500,435000.250\r\n");

    for (const char* interval : {"0", "-30", "x"}) {
        d->Edit("interval")->setText(interval);
        d->OnBatchAdd(); // would never end
        EXPECT_EQ(told.back(), q(tide_text::kBadInterval));
    }
    EXPECT_EQ(d->Rows()->rowCount(), 0);
    d->Edit("interval")->setText("30");
    d->Edit("start")->setText("08:00");
    d->Edit("end")->setText("09:00");
    d->Edit("startLevel")->setText("1");
    d->Edit("endLevel")->setText("2");
    d->OnBatchAdd();
    ASSERT_EQ(d->Rows()->rowCount(), 3);
    EXPECT_EQ(cell(*d, 1, 1), QStringLiteral("08:30"));
    EXPECT_EQ(cell(*d, 1, 2), QStringLiteral("1.50"));
    d->setVisible(true);
    d->reject(); // Yes to saving
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(file("海旺码头").substr(0, 24), "2558000.500,435000.250\r\n");
}

TEST_F(TideInputTest, ImportSavesTheShownStationAndAsksForAPosition)
{
    auto d = dialog();
    d->Rows()->item(0, 2)->setText("6.00"); // not yet saved
    std::filesystem::path chosen;
    d->ChooseImportFile = [&] { return chosen; };
    int asked = 0;
    d->AskPosition = [&](double& x, double& y) {
        ++asked;
        EXPECT_EQ(x, 2558000.5); // the shown station's, to start from
        x = 100.0;
        y = 200.0;
        return true;
    };
    const auto foreign = dir.path() / "in";
    std::filesystem::create_directories(foreign / "old.tdd");
    pptest::writeBytes(foreign / "N1.CXX", "01-15-2005,08:30,538\r\n");
    pptest::writeBytes(foreign / "old.tdd" / "bad.dat", "2558000,435000\r\n");
    pptest::writeBytes(foreign / "A.txt", "2005-01-15  08:30  538\r\n");

    for (const char* refused : {"old.tdd/bad.dat", "A.txt", "missing.CXX"}) {
        chosen = foreign / refused;
        d->OnImport();
        EXPECT_EQ(d->Stations()->count(), 2) << refused;
    }
    EXPECT_EQ(told, (std::vector<QString>{q(tide_text::kImportError),
                                          QStringLiteral("请导入文件名不同于当前已存在的验潮站名的文件"),
                                          q(tide_text::kImportError)}));
    EXPECT_EQ(asked, 0);

    chosen = foreign / "N1.CXX";
    d->OnImport();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(file("A"), "2558000.500,435000.250\r\n2026-03-14,08:00,600,\r\n");
    EXPECT_EQ(file("N1"), "100.000,200.000\r\n2005-01-15,08:30,538,\r\n");
    ASSERT_EQ(d->Stations()->count(), 3);
    EXPECT_EQ(d->Current(), 2);
    EXPECT_EQ(cell(*d, 0, 0), QStringLiteral("2005-01-15"));
}

} // namespace

namespace {

// A station whose file name holds a point, beside the station its first part names: the list shows
// the file's whole name, and loading, saving and deleting act on that file (they used to act on
// "S1.tdd", the other station).
TEST_F(TideInputTest, AStationNameWithAPointActsOnTheFileShown)
{
    for (const auto& [name, level] : {std::pair{"S1.2024", 212.0}, std::pair{"S1", 999.0}}) {
        TideStationFile s;
        s.bHasPosition = true;
        s.x = 1.5;
        s.y = 2.5;
        s.rows = {{"2024-06-01", "12:00", level}};
        ASSERT_TRUE(WriteStationFile(StationPath(dir.path(), name), s));
    }
    const std::string other = file("S1");
    auto d = dialog();
    QStringList shown;
    for (int r = 0; r < d->Stations()->count(); ++r)
        shown << d->Stations()->item(r)->text();
    ASSERT_EQ(shown, (QStringList{"A", "B", "S1", "S1.2024"}));
    d->Stations()->setCurrentRow(3);
    ASSERT_EQ(d->Current(), 3);
    EXPECT_EQ(cell(*d, 0, 2), QStringLiteral("2.12"));
    testsupport::saveScreenshot(*d, "deal_tide_input_point_name");
    d->Rows()->item(0, 2)->setText(QStringLiteral("2.30"));
    d->OnSaveStation();
    EXPECT_EQ(file("S1.2024"), "1.500,2.500\r\n2024-06-01,12:00,230,\r\n");
    d->OnDeleteStation();
    EXPECT_FALSE(std::filesystem::exists(StationPath(dir.path(), "S1.2024")));
    EXPECT_EQ(file("S1"), other);
    EXPECT_EQ(ListTideStations(dir.path()), (std::vector<std::string>{"A", "B", "S1"}));
    // The box names the file written: the list's entry, whatever the name field holds.
    const QString written = QString::fromStdString(platform::paths::pathText(StationPath(dir.path(), "S1.2024")));
    EXPECT_EQ(told, (std::vector<QString>{QStringLiteral("保存验潮数据文件成功：") + written}));
}

} // namespace

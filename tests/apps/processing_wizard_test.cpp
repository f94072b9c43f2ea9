// The processing wizard ("综合后处理向导") of the window a crew starts: the record files its pages
// list, chosen again through their open buttons, and the tide stations of its mode page, entered
// through "验潮站数据输入".
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <fstream>

#include "composed_kestrova.h"
#include "geodesy/convert.h"
#include "postprocess/ui/deal_tide_input.h"
#include "postprocess/ui/deal_wizard.h"
#include "screenshot.h"
#include "shell/command_ids.h"

namespace {

using apptest::ComposedKestrova;
using apptest::ModalWindows;
using apptest::clickButton;
using postprocess::ui::CDealTideInput;
using postprocess::ui::CDealWizardSheet;
using postprocess::ui::WizardFileList;

// What a page's list showed: each row's text, status and tick.
struct Row {
    QString text, status;
    bool checked;
    bool operator==(const Row&) const = default;
};
std::vector<Row> rowsOf(const WizardFileList& list)
{
    std::vector<Row> rows;
    for (int r = 0; r < list.rowCount(); ++r)
        rows.push_back({list.item(r, 0)->text(), list.columnCount() > 1 ? list.item(r, 1)->text() : QString(),
                        list.item(r, 0)->checkState() == Qt::Checked});
    return rows;
}

QString shortened(const std::filesystem::path& file, int length)
{
    return QString::fromStdString(CConvert::ShortenPath(file.string(), length));
}

// What the wizard showed on its way from the record files to the tide stations.
struct Seen {
    std::vector<Row> recordsListed, recordsOpened, samplingOpened;
    QStringList stations;
    bool stationsEnabled = false;
    QSize helpSketch; // the picture of the mode page's help
};

void walkTheWizard(CDealWizardSheet& wizard, Seen& seen)
{
    using namespace postprocess::ui;
    wizard.Route()->Choice(1)->click(); // coordinate post-processing first
    wizard.next();
    wizard.Source()->Choice(1)->click(); // with the project's parameters
    wizard.next();
    ASSERT_EQ(wizard.currentId(), kPageRecords);
    seen.recordsListed = rowsOf(*wizard.Records()->List());
    clickButton(*wizard.Records(), QStringLiteral("打开测量文件"));
    seen.recordsOpened = rowsOf(*wizard.Records()->List());
    clickButton(*wizard.Records(), QStringLiteral("全不选")); // nothing rewritten: asked, and Yes
    wizard.next();
    ASSERT_EQ(wizard.currentId(), kPageSampling);
    clickButton(*wizard.Sampling(), QStringLiteral("打开文件"));
    seen.samplingOpened = rowsOf(*wizard.Sampling()->List());
    clickButton(*wizard.Sampling(), QStringLiteral("全选"));
    wizard.next();
    ASSERT_EQ(wizard.currentId(), kPageMode);
    clickButton(*wizard.Mode(), QStringLiteral("验潮站数据输入"));
    QListWidget& stations = *wizard.Mode()->Stations();
    for (int i = 0; i < stations.count(); ++i)
        seen.stations << stations.item(i)->text() + (stations.item(i)->checkState() == Qt::Checked ? "+" : "");
    seen.stationsEnabled = stations.isEnabled();
    testsupport::saveScreenshot(wizard, QStringLiteral("processing_wizard_stations"));
    clickButton(*wizard.Mode(), QStringLiteral("帮助"));
    wizard.reject();
}

TEST(ProcessingWizard, OpenButtonsListTheChosenRecordFilesAndStationInputRefreshesTheStations)
{
    ComposedKestrova kestrova;
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    ASSERT_TRUE(kestrova.createProject(modals, QStringLiteral("processing")));
    const std::filesystem::path data = kestrova.frame().m_szDataFolder;
    for (const char* name : {"a.org", "b.org", "c.org", "b.dep"})
        std::ofstream(data / name) << "\r\n";

    modals.answerFile(QStringLiteral("\"c.org\" \"a.org\""));
    modals.answerBox(QString::fromUtf8("没有选择原始测量文件"), QMessageBox::Yes);
    modals.answerFile(QStringLiteral("\"b.org\""));
    modals.answerDialog<CDealTideInput>([](CDealTideInput& input) {
        input.Edit("name")->setText(QStringLiteral("T1"));
        input.Edit("x")->setText(QStringLiteral("3400000"));
        input.Edit("y")->setText(QStringLiteral("500000"));
        clickButton(input, QStringLiteral("新建"));
        input.reject();
    });
    Seen seen;
    modals.answerDialog<postprocess::ui::CDealWizardModeHelp>([&seen](postprocess::ui::CDealWizardModeHelp& help) {
        if (auto* sketch = help.findChild<QLabel*>(QStringLiteral("sketch")))
            seen.helpSketch = sketch->pixmap().size();
        testsupport::saveScreenshot(help, QStringLiteral("processing_wizard_mode_help"));
        help.reject();
    });
    modals.answerDialog<CDealWizardSheet>([&seen](CDealWizardSheet& wizard) { walkTheWizard(wizard, seen); });
    ASSERT_TRUE(kestrova.run(shell::cmd::ID_DEAL_WIZARD));

    // Page 3 lists the Data folder's record files, all ticked; its open button replaces them with
    // the chosen ones, in the dialog's order, all ticked.
    ASSERT_EQ(seen.recordsListed.size(), 3u);
    EXPECT_TRUE(seen.recordsListed[0].checked);
    const std::vector<Row> opened = {{shortened(data / "c.org", 50), {}, true}, {shortened(data / "a.org", 50), {}, true}};
    EXPECT_EQ(seen.recordsOpened, opened);
    // Page 4's open button shows the chosen file with its sampling state, not ticked.
    const std::vector<Row> sampling = {{shortened(data / "b.org", 40), QStringLiteral("已取样"), false}};
    EXPECT_EQ(seen.samplingOpened, sampling);
    // The station entered is listed at once, not ticked, in tide mode.
    EXPECT_EQ(seen.stations, QStringList{QStringLiteral("T1")});
    EXPECT_TRUE(seen.stationsEnabled);
    // The help's first text speaks of the sketch beside it.
    EXPECT_FALSE(seen.helpSketch.isEmpty());
}

} // namespace

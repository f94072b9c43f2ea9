// A DXF drawing imported through "导入图形" in the program main() builds: what the crew is told about
// a file that is no drawing, one that would take more memory than the boat PC has, and a good one;
// the progress window and its cancel; and the program closed while a file is being read.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

#include <fstream>
#include <random>
#include <string>

#include "chart/ui/graph_view.h"
#include "chart/ui/import_progress_dlg.h"
#include "composed_kestrova.h"
#include "endless_dxf.h"
#include "screenshot.h"
#include "shell/command_ids.h"
#include "shell/frame_rules.h"
#include "shell/string_table.h"
#include "shell/ui/toolbar_prompt_dlg.h"

namespace {

using namespace shell::cmd;

namespace fs = std::filesystem;
using apptest::ComposedKestrova;
using apptest::ModalWindows;
using testsupport::qs;
using testsupport::waitFor;

chart::ui::CGraphView& chartOf(const ComposedKestrova& k)
{
    return *chart::ui::CGraphView::FindIn(k.frame());
}

std::size_t linesOf(const ComposedKestrova& k)
{
    return chartOf(k).Layer(0)->m_lines.m_lines.size();
}

bool logged(const ComposedKestrova& k, const QString& text)
{
    QTreeWidget* list = k.frame().m_pPromptDlg->List();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0).contains(text))
            return true;
    return false;
}

// The file chosen in the import's file dialog; true once the import has handed over.
bool importThroughTheMenu(ComposedKestrova& k, ModalWindows& modals, const fs::path& file)
{
    modals.answerFile(QString::fromStdString(file.string()));
    return k.run(ID_IMPORT_GRAPHICS) && waitFor([&] { return k.chartIdle() && !chartOf(k).ImportBusy(); }, 30000);
}

// The program with a new project open and its chart idle.
bool withProject(ComposedKestrova& k, ModalWindows& modals, const QString& name)
{
    return k.ok() && k.createProject(modals, name) && waitFor([&] { return k.chartIdle(); }, 30000);
}

std::string bombText()
{
    std::string s = "  0\nSECTION\n  2\nBLOCKS\n";
    for (int i = 0; i < 24; ++i) {
        const std::string next = "  0\nINSERT\n  2\nB" + std::to_string(i + 1) + "\n 10\n0\n 20\n0\n";
        s += "  0\nBLOCK\n  2\nB" + std::to_string(i) + "\n 10\n0\n 20\n0\n" +
             (i < 23 ? next + next : "  0\nLINE\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n") + "  0\nENDBLK\n";
    }
    return s + "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  2\nB0\n  0\nENDSEC\n  0\nEOF\n";
}

// One 200 KB text in a block that 19 doubling insertions place 2^19 times: 200 KB of file, 100 GB
// of chart, within the count bound.
std::string textBombText()
{
    std::string s = "  0\nSECTION\n  2\nBLOCKS\n";
    for (int i = 0; i < 19; ++i) {
        const std::string next = "  0\nINSERT\n  2\nB" + std::to_string(i + 1) + "\n 10\n0\n 20\n0\n";
        s += "  0\nBLOCK\n  2\nB" + std::to_string(i) + "\n 10\n0\n 20\n0\n" + next + next + "  0\nENDBLK\n";
    }
    s += "  0\nBLOCK\n  2\nB19\n 10\n0\n 20\n0\n  0\nTEXT\n 10\n0\n 20\n0\n 40\n1\n  1\n" + std::string(200 * 1024, 'W') +
         "\n  0\nENDBLK\n";
    return s + "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  2\nB0\n  0\nENDSEC\n  0\nEOF\n";
}

std::string randomBytes()
{
    std::mt19937 random(17);
    std::string s(64 * 1024, '\0');
    for (char& c : s)
        c = static_cast<char>(random());
    return s;
}

} // namespace

TEST(DxfImportCommand, TellsTheCrewWhatBecameOfTheFileAndKeepsTheChartWhenItFails)
{
    ComposedKestrova k;
    ModalWindows modals;
    ASSERT_TRUE(withProject(k, modals, QStringLiteral("dxf")));

    // A good drawing: its line on the chart, and the reader's word in the message log, no box.
    const fs::path folder = k.folders().root();
    std::ofstream(folder / "plan.dxf", std::ios::binary)
        << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n500100\n 20\n3380100\n 11\n500200\n 21\n3380200\n"
           "  0\nENDSEC\n  0\nEOF\n";
    ASSERT_TRUE(importThroughTheMenu(k, modals, folder / "plan.dxf"));
    EXPECT_EQ(linesOf(k), 1u);
    EXPECT_TRUE(waitFor([&] { return logged(k, QStringLiteral("成功读取DXF文件!")); }, 30000));
    EXPECT_TRUE(modals.boxTexts().isEmpty()) << modals.boxTexts().join(QLatin1Char('|')).toStdString();

    const struct {
        const char* file;
        std::string bytes;
        QString message;
    } cases[] = {
        {"notes.dxf", "Soundings of the harbour, 2014\nsee the chart\n", QStringLiteral("文件不是DXF格式，导入失败!")},
        {"noise.dxf", randomBytes(), QStringLiteral("文件不是DXF格式，导入失败!")},
        {"bomb.dxf", bombText(), QStringLiteral("DXF文件的块插入展开后超过200万个图元，导入失败，图形未改变!")},
        {"text-bomb.dxf", textBombText(), QStringLiteral("DXF文件的块插入展开后所需内存超过1024MB，导入失败，图形未改变!")},
        {"nul.dxf", std::string(4 << 20, '\0'), QStringLiteral("文件不是DXF格式，导入失败!")},
    };
    for (const auto& c : cases) {
        std::ofstream(folder / c.file, std::ios::binary) << c.bytes;
        modals.seen.clear();
        ASSERT_TRUE(importThroughTheMenu(k, modals, folder / c.file)) << c.file;
        EXPECT_TRUE(waitFor([&] { return modals.sawBoxWith(c.message); }, 30000)) << c.file;
        EXPECT_TRUE(waitFor([&] { return logged(k, c.message); }, 30000)) << c.file;
        EXPECT_EQ(linesOf(k), 1u) << c.file << ": the chart stays as it was";
        EXPECT_TRUE(k.enabled(ID_IMPORT_GRAPHICS)) << c.file << ": the program goes on";
    }
}

// A drawing over 50 MB (whole megabytes, rounded down) is read only after the crew agrees; the
// question names the size. The files are sparse: no disk space is used.
TEST(DxfImportCommand, AFileOverFiftyMegabytesIsReadOnlyAfterAsking)
{
    ComposedKestrova k;
    ModalWindows modals;
    ASSERT_TRUE(withProject(k, modals, QStringLiteral("large")));
    const QString question = QStringLiteral("是否继续导入该文件？");
    const QString notDxf = QStringLiteral("文件不是DXF格式，导入失败!");
    const struct {
        const char* file;
        std::uintmax_t bytes;
        QMessageBox::StandardButton answer; // NoButton: no question expected
        bool read;
    } cases[] = {
        {"fifty.dxf", 51u * 1048576u - 1u, QMessageBox::NoButton, true},
        {"fifty-one.dxf", 51u * 1048576u, QMessageBox::No, false},
        {"fifty-one-yes.dxf", 51u * 1048576u, QMessageBox::Yes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = k.folders().root() / c.file;
        std::ofstream(file, std::ios::binary).put('\0');
        fs::resize_file(file, c.bytes);
        modals.seen.clear();
        if (c.answer != QMessageBox::NoButton)
            modals.answerBox(question, c.answer);
        ASSERT_TRUE(importThroughTheMenu(k, modals, file));
        EXPECT_EQ(modals.sawBoxWith(question), c.answer != QMessageBox::NoButton);
        if (c.answer != QMessageBox::NoButton)
            EXPECT_TRUE(modals.sawBoxWith(QStringLiteral("DXF文件大小为51M")));
        if (c.read)
            EXPECT_TRUE(waitFor([&] { return modals.sawBoxWith(notDxf); }, 30000));
        else
            EXPECT_FALSE(modals.sawBoxWith(notDxf));
    }
}

TEST(DxfImportCommand, TheProgressWindowCancelsAndClosingTheProgramEndsTheRead)
{
    ComposedKestrova k;
    ModalWindows modals;
    ASSERT_TRUE(withProject(k, modals, QStringLiteral("endless")));
    testsupport::EndlessDxf endless(k.folders().root());
    ASSERT_TRUE(endless.ok());

    // A file that never ends is read until the crew cancels it; the chart keeps what it had.
    modals.answerFile(QString::fromStdString(endless.path().string()));
    ASSERT_TRUE(k.run(ID_IMPORT_GRAPHICS));
    ASSERT_TRUE(waitFor([&] {
        const auto* window = chartOf(k).ImportProgressWindow();
        return window && window->isVisible() && endless.fed() > 100000;
    }, 30000));
    EXPECT_FALSE(k.enabled(ID_IMPORT_GRAPHICS)) << "one import at a time";
    testsupport::saveScreenshot(k.frame(), QStringLiteral("dxf_import_progress_in_frame"));
    chartOf(k).ImportProgressWindow()->CancelButton()->click();
    ASSERT_TRUE(waitFor([&] { return k.chartIdle() && !chartOf(k).ImportBusy(); }, 30000));
    EXPECT_EQ(linesOf(k), 0u);
    EXPECT_TRUE(waitFor([&] { return logged(k, qs(chart::kDxfCancelledText)); }, 30000));
    EXPECT_FALSE(modals.sawBoxWith(qs(chart::kDxfCancelledText)));

    // Closing the program while such a file is read: asked, and the read ends with the program
    // (a read that went on would keep the program from ever ending).
    const std::size_t before = endless.fed();
    modals.answerFile(QString::fromStdString(endless.path().string()));
    ASSERT_TRUE(k.run(ID_IMPORT_GRAPHICS));
    ASSERT_TRUE(waitFor([&] { return endless.fed() > before + 100000; }, 30000));
    modals.answerBox(qs(shell::kExitWhileLoadingDxf), QMessageBox::Yes);
    modals.answerBox(qs(kestrova::strings::k61411), QMessageBox::Yes);
    EXPECT_TRUE(k.close());
}

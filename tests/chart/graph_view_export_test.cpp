// The view's DXF export command and its kind choice: the format the file dialog chose, the kinds
// kept from one export to the next, cancel at either question, and the message of a failure.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "chart/dxf_import.h"
#include "chart/ui/export_dxf_type_dlg.h"
#include "chart/ui/graph_view.h"
#include "platform/message_ids.h"
#include "project/org_file_struct.h"
#include "screenshot.h"

using namespace chart;
using namespace chart::view_commands;
namespace fs = std::filesystem;

// Checks that the confirm button copies the boxes into the dialog's members. The five flags are
// added as numbers, so the sum counts the kinds chosen: 5 after 全选, 1 after one box is ticked by
// hand.
TEST(ExportDxfType, SelectAllAndNoneThenConfirm)
{
    ui::CExportDxfType dlg;
    // A mixed start: two kinds are off, so 全选 has something to change before the sum can be 5.
    dlg.SetKinds(ExportKinds{true, false, true, false, true});
    dlg.show();
    testsupport::saveScreenshot(dlg, "dialog_export_dxf_type");
    // Buttons are found by the caption they show, so a caption changed in the dialog must be
    // changed in this test too. No match gives null.
    auto button = [&](const char* text) {
        for (QPushButton* b : dlg.findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(text))
                return b;
        // The cast gives both returns the same type; a bare nullptr would make the lambda's
        // deduced return types disagree and stop the compile.
        return static_cast<QPushButton*>(nullptr);
    };
    button("全选")->click();
    button("确认")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_bLines + dlg.m_bPlines + dlg.m_bRefPoints + dlg.m_bTexts + dlg.m_bArcs, 5);
    // The dialog has already been accepted once. Using it again shows that a second confirm reads
    // the boxes afresh instead of keeping the earlier five.
    button("全不选")->click();
    dlg.findChildren<QCheckBox*>().front()->setChecked(true); // one box ticked by hand
    button("确认")->click();
    EXPECT_EQ(dlg.m_bLines + dlg.m_bPlines + dlg.m_bRefPoints + dlg.m_bTexts + dlg.m_bArcs, 1);
}

// The dialog hooks capture the locals by reference, so each step sets target, chosen or kindsOk
// first and then sends the same command. The steps build on each other: the counts in results and
// offered run through the whole test.
TEST(GraphViewExport, CommandWritesTheChosenFormatAndKeepsTheKinds)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    project::ProjectSettings settings;
    ui::CGraphView view(settings);
    // One entity of a kind that will be exported and one of a kind that will not, so the files can
    // show that the choice was obeyed.
    view.Layer(0)->m_lines.m_lines.Append(LineFromClicks({"", 1, 2, 0}, {"", 3, 4, 0}));
    view.Layer(0)->m_refPoints.m_refPoints.Append(RefPointAt(5, 6));

    std::optional<ui::ExportTarget> target;
    std::vector<ExportKinds> offered;
    ExportKinds chosen;
    // Differs from the view's first offer, where every kind is on; otherwise the second offer
    // could not show that the choice was kept.
    chosen.refPoints = false;
    bool kindsOk = true;
    std::vector<ExportResult> results;
    ui::DrawDialogs d;
    d.chooseExportFile = [&] { return target; };
    d.chooseExportKinds = [&](ExportKinds& k) {
        // Recorded before it is overwritten: k brings in the kinds the view offers and takes back
        // the user's choice.
        offered.push_back(k);
        k = chosen;
        return kindsOk;
    };
    d.exportDone = [&](const ExportResult& r) { results.push_back(r); };
    view.SetDrawDialogs(d);

    // target is still empty here, which stands for a cancelled file dialog.
    view.OnViewCommand(vc::kExportGraphics);
    EXPECT_TRUE(offered.empty()) << "a cancelled file question ends the command";

    // The first pass writes cad2000.dxf and expects one result in all, the second writes r12.dxf
    // and expects two.
    for (bool r12 : {false, true}) {
        target = ui::ExportTarget{folder / (r12 ? "r12.dxf" : "cad2000.dxf"), r12};
        view.OnViewCommand(vc::kExportGraphics);
        ASSERT_EQ(results.size(), r12 ? 2u : 1u);
        EXPECT_TRUE(results.back().ok) << results.back().message;
        const DxfImport back = ImportDxfFile(target->path);
        ASSERT_TRUE(back.result.ok()) << back.result.message;
        EXPECT_EQ(back.entities.lines.size(), 1u);
        EXPECT_TRUE(back.entities.points.empty()) << "reference points were not chosen";
        // The importer's result does not tell the formats apart, so the raw text is searched.
        // AC1015 is the version mark of an AutoCAD 2000 DXF: it must be in the first file and
        // missing from the R12 one.
        std::ifstream in(target->path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text.find("AC1015") != std::string::npos, !r12);
    }
    // Two offers for three commands, since the cancelled one never reached the kind question.
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_TRUE(offered[0].refPoints) << "every kind at first";
    EXPECT_FALSE(offered[1].refPoints) << "the last choice is offered again";

    // target still holds the R12 path, so the file question is answered and it is the kind
    // question that cancels.
    kindsOk = false;
    view.OnViewCommand(vc::kExportGraphics);
    EXPECT_EQ(results.size(), 2u) << "a cancelled kind choice writes nothing";

    kindsOk = true;
    // The folder is never created, so opening the output fails after both questions were answered.
    // The failure must still reach exportDone, with the path in its text.
    target = ui::ExportTarget{folder / "no-such-folder" / "x.dxf", true};
    view.OnViewCommand(vc::kExportGraphics);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_FALSE(results.back().ok);
    EXPECT_EQ(results.back().message, "无法创建文件" + target->path.string());
}

// The track export reached by its message: both questions start in the project's Data folder, either
// cancel writes nothing, and the end is reported whether the file was written or not.
TEST(GraphViewExport, TrackExportMessageAsksForFilesAndReports)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    project::OrgFileStruct record;
    record.strPtName = "P1", record.strDate = "2026-12-17", record.strTime = "09:00:00";
    record.strX = "100", record.strY = "200", record.strMark = "1";
    // One record in the program's own line format; binary mode keeps its line ending as FileLine
    // made it.
    std::ofstream(folder / "a.org", std::ios::binary) << record.FileLine();
    project::ProjectSettings settings;
    ui::CGraphView view(settings);
    ui::GraphicsFilesLink link;
    link.dataFolder = [&] { return folder; };
    view.SetGraphicsFilesLink(link);

    // An empty list stands for a cancel at the first question, an empty output for a cancel at the
    // second.
    std::vector<fs::path> files;
    std::optional<fs::path> output;
    std::vector<fs::path> askedIn;
    std::vector<ExportResult> results;
    ui::DrawDialogs d;
    d.chooseTrackFiles = [&](const fs::path& start) {
        askedIn.push_back(start);
        return files;
    };
    d.chooseTrackExportFile = [&](const fs::path& start) {
        askedIn.push_back(start);
        return output;
    };
    d.exportDone = [&](const ExportResult& r) { results.push_back(r); };
    view.SetDrawDialogs(d);

    // Calls the message handler directly. The answer is 1 even when the user cancels, because it
    // says that the message was handled, not that a file was written.
    auto exportTracks = [&] { return view.onMessage(platform::msg::WM_VIEW_TRACKEXPORT, 0, 0); };
    EXPECT_EQ(exportTracks(), 1);
    EXPECT_EQ(askedIn, std::vector<fs::path>{folder}) << "no record file chosen: no output asked";
    files = {folder / "a.org"};
    exportTracks();
    // One question from the first run and two from the second make three.
    EXPECT_EQ(askedIn.size(), 3u);
    EXPECT_TRUE(results.empty()) << "the output question cancelled";

    output = folder / "tracks.dxf";
    exportTracks();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(results[0].message, "导航图形文件成功导出至DXF文件!");
    // Read back, the single record file has become one polyline.
    const DxfImport back = ImportDxfFile(*output);
    EXPECT_EQ(back.entities.plines.size(), 1u) << back.result.message;

    output = folder / "no-such-folder" / "tracks.dxf";
    exportTracks();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[1].ok) << "a file that cannot be made is said, never reported as written";
}

// The processing wizard's sampling page in the window a crew starts: the sampling editor it opens,
// and what the page lists and ticks once a record file has been sampled there.
#include <gtest/gtest.h>

#include <QPushButton>

#include <cstdio>
#include <fstream>

#include "composed_kestrova.h"
#include "postprocess/ui/deal_deep_dlg.h"
#include "postprocess/ui/deal_wizard.h"
#include "project/org_file_struct.h"
#include "screenshot.h"
#include "shell/command_ids.h"

namespace {

using namespace shell::cmd;
namespace fs = std::filesystem;
using apptest::ComposedKestrova;
using apptest::ModalWindows;
using postprocess::ui::CDealDeep;
using postprocess::ui::CDealWizardSheet;

// A line of 20 fixes a second apart, each with its depth, as a survey writes it.
fs::path writeRecordFile(const fs::path& dataFolder)
{
    // Depth, time and position derive from k alone, so each run writes the same bytes.
    std::string bytes;
    for (int k = 0; k < 20; ++k) {
        project::OrgFileStruct r;
        r.strPtName = "P" + std::to_string(k);
        r.strDate = "2024-05-06";
        char text[64];
        // Seconds are zero-padded to five characters: k = 7 gives 10:00:07.00. With k below 20
        // they never reach 60, so no carry into the minutes is needed.
        std::snprintf(text, sizeof text, "10:00:%05.2f", double(k));
        r.strTime = text;
        std::snprintf(text, sizeof text, "%.3f", 3400000.0 + k);
        r.strX = text;
        r.strY = "500100.000";
        r.strH = "1.000";
        // The depth repeats every five fixes, 10.00 up to 10.40: k = 7 gives 7 % 5 = 2, so 10.20.
        std::snprintf(text, sizeof text, "%.2f", 10.0 + 0.1 * (k % 5));
        r.strDepth = text;
        r.strDepthList = text;
        r.strMark = "1";
        bytes += r.FileLine();
    }
    const fs::path path = dataFolder / "LINE1.org";
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Matches the exact caption among all descendants of the page, not just its direct children. The
// result is null when no caption matches, so callers check it before clicking.
QPushButton* buttonOf(QWidget& page, const QString& text)
{
    for (QPushButton* b : page.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

TEST(DealWizardSampling, TheEditorOpensEmptyAndASampledFileComesBackUnticked)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    ModalWindows modals;
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("sampling")));
    const fs::path org = writeRecordFile(k.frame().m_szDataFolder);
    // Replaces the extension on a copy, so org still names LINE1.org while dep names LINE1.dep
    // beside it.
    const fs::path dep = fs::path(org).replace_extension(".dep");

    // Filled in by the dialog handlers and checked once the command has returned. The starting
    // values are ones the expectations reject, so a handler that leaves early fails the test
    // instead of passing unnoticed.
    struct Seen {
        int listed = -1, tickedAtOpening = -1, tickedAfterEditor = -1;
        bool editorEmpty = false, editorOpenedTheFile = false, refusedWithNothingTicked = false;
        QString status;
        std::vector<fs::path> processing;
    } seen;
    // Registered before the command runs, because the handler has to be waiting when the wizard
    // appears.
    modals.answerDialog<CDealWizardSheet>([&](CDealWizardSheet& wizard) {
        wizard.next(); // depth processing only: straight to the record files and their sampling
        if (wizard.currentId() != postprocess::ui::kPageSampling)
            return wizard.reject();
        auto* rows = wizard.Sampling()->List();
        seen.listed = rows->rowCount();
        seen.tickedAtOpening = int(rows->CheckedFiles().size());

        // The editor comes up with no file open; the crew opens the record file and saves its sample.
        modals.answerDialog<CDealDeep>([&](CDealDeep& editor) {
            seen.editorEmpty = !editor.Editor().IsOpen();
            // The file answer is queued before kOpen, which asks for the file.
            modals.answerFile(QString::fromStdString(org.filename().string()));
            editor.Command(postprocess::ui::deal_deep_cmd::kOpen);
            std::error_code ec;
            // Compares the files themselves, not the spelling of their paths. With the error code,
            // a path that does not exist gives false instead of an exception.
            seen.editorOpenedTheFile = fs::equivalent(editor.Editor().szFileName, org, ec);
            editor.Command(postprocess::ui::deal_deep_cmd::kSave);
            modals.answerBox(QStringLiteral("确定要退出吗?"), QMessageBox::Yes);
            editor.close();
        });
        QPushButton* sampling = buttonOf(*wizard.Sampling(), QStringLiteral("采集水深取样"));
        if (!sampling)
            return wizard.reject();
        sampling->click();
        // An empty list has no item to read, so the status stays empty and the later comparison
        // reports it.
        seen.status = rows->rowCount() ? rows->item(0, 1)->text() : QString();
        seen.tickedAfterEditor = int(rows->CheckedFiles().size());
        testsupport::saveScreenshot(wizard, QStringLiteral("deal_wizard_sampled"));

        modals.answerBox(QStringLiteral("当前没有选中测量文件，请首先选择测量文件"), QMessageBox::Ok);
        wizard.next();
        seen.refusedWithNothingTicked = wizard.currentId() == postprocess::ui::kPageSampling;
        rows->SetAllChecked(true);
        wizard.next();
        // Both sides of the later comparison are normalised, so a different spelling of the same
        // path does not fail it.
        for (const fs::path& f : wizard.Sampling()->ProcessingList())
            seen.processing.push_back(f.lexically_normal());
        wizard.reject();
    });
    ASSERT_TRUE(k.run(ID_DEAL_WIZARD));

    EXPECT_EQ(seen.listed, 1);
    EXPECT_EQ(seen.tickedAtOpening, 1) << "listed and ticked at the opening";
    EXPECT_TRUE(seen.editorEmpty) << "the editor starts with nothing open";
    EXPECT_TRUE(seen.editorOpenedTheFile);
    EXPECT_TRUE(fs::exists(dep)) << "the sample was saved";
    EXPECT_EQ(seen.status, QStringLiteral("已取样"));
    EXPECT_EQ(seen.tickedAfterEditor, 0) << "rebuilt unticked after the editor";
    EXPECT_TRUE(seen.refusedWithNothingTicked);
    EXPECT_TRUE(modals.sawBoxWith(QStringLiteral("当前没有选中测量文件，请首先选择测量文件")));
    // Comparing whole vectors also fails on an extra entry, such as the .org file listed beside
    // its sample.
    EXPECT_EQ(seen.processing, std::vector<fs::path>{dep.lexically_normal()}) << "ticked again, the sample is what is processed";
    modals.answerBox(QStringLiteral("确认退出系统?"), QMessageBox::Yes);
    EXPECT_TRUE(testsupport::waitFor([&] { return k.chartIdle(); }, 30000));
    EXPECT_TRUE(k.close());
}

// The sampling editor and the corrections read and write the open project's files with its
// coordinate system: without a project their commands stay grey.
TEST(PostProcessingCommands, WaitForAProject)
{
    ComposedKestrova k;
    ASSERT_TRUE(k.ok());
    // One list serves both loops, so the same commands are checked before and after the project is
    // created.
    const int commands[] = {ID_DEAL_DEEP, ID_TIDE_INPUT, ID_RESULT_OUTPUT, ID_DEAL_WIZARD};
    for (int id : commands)
        EXPECT_FALSE(k.enabled(id)) << id;
    ModalWindows modals;
    ASSERT_TRUE(k.createProject(modals, QStringLiteral("post")));
    for (int id : commands)
        EXPECT_TRUE(k.enabled(id)) << id;
}

} // namespace

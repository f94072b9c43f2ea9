// The processing wizard driven offscreen through its pages over a generated project: the
// navigation table, the record rewrite of page 3, the processing list of page 4, check.eor after
// the switch edge cases of page 5, and the run of page 6 with its progress, stop and closing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <future>
#include <thread>

#include "correction_project.h"
#include "postprocess/record_rewrite.h"
#include "postprocess/ui/deal_wizard.h"
#include "tests/screenshot.h"

using namespace postprocess;
using namespace postprocess::ui;

namespace {

// The wizard and the direct RewriteRecordFile call of the seven-page test take the same grid from
// here, so their rewritten files can be compared byte for byte.
ConvertPar projectPar() { return pptest::Meridian114Grid(); }

// Fixture with a project folder and a factory for the wizard. sheet() puts lambdas in place of the
// prompts and editors: questions are logged in asked and answered with nextAnswer, messages are
// logged in told, so no dialog waits for a user. The lambdas hold the fixture's this pointer, so a
// sheet must not outlive the test it was made in.
class DealWizardTest : public ::testing::Test {
protected:
    // dir has to stay declared before project, because members are built in declaration order and
    // project takes its path.
    DealWizardTest() : project(dir.path())
    {
        // Five record files r1 to r5; r2 has been sampled already.
        for (int k = 1; k <= 5; ++k)
            std::filesystem::copy_file(project.recordFile(), data() / ("r" + std::to_string(k) + ".org"));
        // With this file r2 is listed as sampled, and the processing list names r2.dep instead of
        // r2.org.
        std::filesystem::copy_file(project.samplingFile(), data() / "r2.dep");
        // The generated pair goes once it has been copied, so the lists hold r1 to r5 and the
        // tests can count on five rows.
        std::filesystem::remove(project.recordFile());
        std::filesystem::remove(project.samplingFile());
        // The upper-case extension is deliberate input: the control-point page has to list this
        // file although its filter text says *.cot.
        pptest::writeBytes(project.adjust() / "K.COT", "K1,2558100.000,434900.000,10.000,,,,,Y,Y,\r\n");
    }
    std::filesystem::path data() const { return dir.path() / "Data"; }
    std::filesystem::path file(const std::string& name) const { return data() / name; }
    std::unique_ptr<CDealWizardSheet> sheet()
    {
        auto s = std::make_unique<CDealWizardSheet>(
            DealWizardContext{data(), project.adjust(), project.formatFile(), projectPar(), 0, 0});
        // The comma expression logs the question first and then returns nextAnswer, which is read
        // at the moment of asking, so a test may change it between two steps.
        s->prompts = {[this](const QString& q) { return asked.push_back(q), nextAnswer; },
                      [this](const QString& m) { told.push_back(m); }};
        s->ChooseControlFile = [this] { return chosenControl; };
        s->EditStations = [] {};
        // Stands in for sampling r3. copy_file throws when the target exists, so the editor can
        // run once per test.
        s->RunSamplingEditor = [this] { std::filesystem::copy_file(file("r2.dep"), file("r3.dep")); };
        // Whatever switch asks for its table, this writes the sounder table and reports success;
        // the tests turn on no other switch that lacks one.
        s->Mode()->Switches()->EditTable = [this](int) {
            SaveCorrectionTable(project.adjust() / adjust::kSounderFile, {{"0", "0.1"}, {"10", "0.2"}});
            return true;
        };
        // A QWizard has no current page before it is shown, and next() and currentId() need one.
        s->show();
        return s;
    }
    std::string checkFile() { return pptest::readBytes(project.adjust() / adjust::kSwitchFile); }
    void shoot(CDealWizardSheet& s, const char* name) { testsupport::saveScreenshot(s, QString("deal_wizard_") + name); }

    pptest::TempDir dir;
    pptest::CorrectionProject project;
    std::vector<QString> asked, told;
    bool nextAnswer = true; // the answer to every question
    std::filesystem::path chosenControl;
};

// Walks each row of the table forward and back with a fresh wizard. Choice buttons can be clicked
// before their page is reached, since the pages exist from the start.
TEST_F(DealWizardTest, NextAndBackFollowTheRouteAndTheParameterSource)
{
    struct Case {
        const char* name;
        int route, source;
        std::vector<int> forward; // pages reached by Next from page 0
        std::vector<int> back;    // pages reached by Back from there
    };
    // The source matters on route 1 alone: source 0 passes the control-point page, source 1 skips
    // it in both directions, and route 0 goes straight to sampling.
    const Case cases[] = {
        {"depth processing only", 0, 0, {kPageSampling}, {kPageRoute}},
        {"control points", 1, 0, {kPageSource, kPageControl, kPageRecords, kPageSampling},
         {kPageRecords, kPageControl, kPageSource, kPageRoute}},
        {"project parameters", 1, 1, {kPageSource, kPageRecords, kPageSampling}, {kPageRecords, kPageSource}},
    };
    const std::string before = pptest::readBytes(file("r1.org"));
    for (const Case& c : cases) {
        auto s = sheet();
        s->Route()->Choice(c.route)->click();
        s->Source()->Choice(c.source)->click();
        for (int page : c.forward) {
            // Example, row "control points": with page equal to kPageSampling the wizard still
            // stands on kPageRecords. The first next() is answered No and stays there; the one
            // after this block is answered Yes and reaches kPageSampling.
            if (s->currentId() == kPageRecords) {
                // Nothing checked: No stays, Yes goes on without rewriting.
                s->Records()->List()->SetAllChecked(false);
                nextAnswer = false;
                s->next();
                EXPECT_EQ(s->currentId(), kPageRecords) << c.name;
                EXPECT_EQ(asked.back(), QString::fromUtf8(wizard_text::kNoRecordFile.data())) << c.name;
                nextAnswer = true;
            }
            s->next();
            EXPECT_EQ(s->currentId(), page) << c.name;
        }
        // Starts from the last page of the forward list, so a page skipped on the way there must
        // be skipped on the way back too.
        for (int page : c.back) {
            s->back();
            EXPECT_EQ(s->currentId(), page) << c.name;
        }
    }
    // Every pass over the record page had nothing checked, so even the Yes answers must leave
    // r1.org alone.
    EXPECT_EQ(pptest::readBytes(file("r1.org")), before) << "no record file was rewritten";
}

// The source is not clicked here, so the default source has to lead to the control-point page.
TEST_F(DealWizardTest, ControlPointPageTakesAListedFileInAnyCaseAndRefusesOthers)
{
    auto s = sheet();
    s->Route()->Choice(1)->click();
    s->next();
    s->next();
    ASSERT_EQ(s->currentId(), kPageControl);
    ASSERT_EQ(s->Control()->List()->count(), 1);
    EXPECT_EQ(s->Control()->ControlFile(), project.adjust() / "K.COT");
    shoot(*s, "page2");
    // The file need not exist: its extension alone is enough for Next to refuse it.
    chosenControl = dir.path() / "points.txt";
    s->Control()->OnOpenFile();
    s->next();
    EXPECT_EQ(s->currentId(), kPageControl);
    EXPECT_EQ(told.back(), QStringLiteral("请打开控制点文件(*.cot),然后点下一步"));
    // Selecting the listed file takes the place of the refused one, and Next goes on.
    s->Control()->List()->setCurrentRow(0);
    s->next();
    EXPECT_EQ(s->currentId(), kPageRecords);
}

// One pass over the pages with project parameters and tides. The rewrite of page 3 and the results
// of page 6 are compared with direct engine calls on copies, so the test needs no stored expected
// files.
TEST_F(DealWizardTest, SevenPagesFromRecordFilesToResultFiles)
{
    // What the engine makes of the same files, for comparison: a rewrite of copies.
    std::filesystem::create_directories(dir.path() / "ref");
    // r2.dep must lie beside r2.org, because the rewrite of a record file takes its sampling file
    // along.
    for (const char* name : {"r1.org", "r2.org", "r2.dep"})
        std::filesystem::copy_file(file(name), dir.path() / "ref" / name);
    RewriteSettings rewrite;
    rewrite.project = projectPar();
    for (const char* name : {"r1.org", "r2.org"})
        ASSERT_EQ(RewriteRecordFile(rewrite, dir.path() / "ref" / name), RewriteResult::Rewritten);
    // All five switches start on while the three tables are missing. On reaching page 5 the middle
    // three must therefore drop to 0, which gives "1,0,0,0,1".
    pptest::writeBytes(project.adjust() / adjust::kSwitchFile, "1,1,1,1,1");
    for (std::string_view table : {adjust::kSounderFile, adjust::kSpeedFile, adjust::kDepthFile})
        std::filesystem::remove(project.adjust() / table);

    auto s = sheet();
    EXPECT_FALSE(s->button(QWizard::BackButton)->isVisible());
    shoot(*s, "page0");
    s->Route()->Choice(1)->click();
    s->next();
    shoot(*s, "page1");
    // Project parameters, so the next page is the record list and not the control points.
    s->Source()->Choice(1)->click();
    s->next();
    ASSERT_EQ(s->currentId(), kPageRecords);
    ASSERT_EQ(s->Records()->List()->rowCount(), 5);
    // Only r1 and r2 are rewritten; r3 stays out as the witness for an unchecked file.
    s->Records()->List()->SetAllChecked(false);
    s->Records()->List()->item(0, 0)->setCheckState(Qt::Checked);
    s->Records()->List()->item(1, 0)->setCheckState(Qt::Checked);
    shoot(*s, "page3");
    const std::string untouched = pptest::readBytes(file("r3.org"));
    s->next();
    ASSERT_EQ(s->currentId(), kPageSampling);
    // r2.dep was never ticked itself; it must have followed r2.org.
    for (const char* name : {"r1.org", "r2.org", "r2.dep"})
        EXPECT_EQ(pptest::readBytes(file(name)), pptest::readBytes(dir.path() / "ref" / name)) << name;
    // r1 and r3 were copies of one file, so the bytes of r3 are what r1 held before the rewrite.
    EXPECT_NE(pptest::readBytes(file("r1.org")), untouched) << "the grid fields were rewritten";
    EXPECT_EQ(pptest::readBytes(file("r3.org")), untouched);

    // Page 4: checked as listed; after the sampling editor the rows are unchecked, statuses new.
    WizardFileList* rows = s->Sampling()->List();
    // Row k shows r(k+1): row 1 is r2, which has its .dep, and row 2 is r3, which gets one from
    // the sampling editor below.
    ASSERT_EQ(rows->rowCount(), 5);
    EXPECT_EQ(rows->item(1, 1)->text(), QStringLiteral("已取样"));
    EXPECT_EQ(rows->item(2, 1)->text(), QStringLiteral("未取样"));
    EXPECT_EQ(rows->CheckedFiles().size(), 5u);
    s->Sampling()->OnSampling();
    EXPECT_EQ(rows->item(2, 1)->text(), QStringLiteral("已取样"));
    EXPECT_TRUE(rows->CheckedFiles().empty());
    // The editor left nothing checked, so Next is refused with a message, unlike page 3, which
    // asks a question.
    s->next();
    EXPECT_EQ(told.back(), QStringLiteral("当前没有选中测量文件，请首先选择测量文件"));
    EXPECT_EQ(s->currentId(), kPageSampling);
    rows->SetAllChecked(true);
    shoot(*s, "page4");
    s->next();
    ASSERT_EQ(s->currentId(), kPageMode);
    // A sampled file is processed from its .dep and the others from their .org; r3 has moved to
    // .dep through the editor run.
    EXPECT_EQ(s->Sampling()->ProcessingList(),
              (std::vector<std::filesystem::path>{file("r1.org"), file("r2.dep"), file("r3.dep"), file("r4.org"),
                                                  file("r5.org")}));

    // Page 5: a switch stays on only while its table exists.
    CDealWizardMode* mode = s->Mode();
    EXPECT_EQ(checkFile(), "1,0,0,0,1");
    struct SwitchStep {
        const char* name;
        std::function<void()> act;
        const char* check;
    };
    // The steps build on each other and must keep their order. In check.eor the first digit
    // follows the coordinate switch, the third the sounder and the last the tide mode. Yes to the
    // question runs EditTable, which makes the table, so the sounder digit becomes 1; after No it
    // stays 0.
    const SwitchStep steps[] = {
        {"sounder on without its table, No", [&] { nextAnswer = false, mode->Switches()->Switch(kSwitchSounder)->click(); },
         "1,0,0,0,1"},
        {"sounder on, Yes and the table made", [&] { nextAnswer = true, mode->Switches()->Switch(kSwitchSounder)->click(); },
         "1,0,1,0,1"},
        {"no-tide mode", [&] { mode->Choice(1)->click(); }, "1,0,1,0,0"},
        {"coordinates off", [&] { mode->Switches()->Switch(kSwitchCoord)->click(); }, "0,0,1,0,0"},
        {"tide mode", [&] { mode->Choice(0)->click(); }, "0,0,1,0,1"},
    };
    for (const SwitchStep& step : steps) {
        step.act();
        EXPECT_EQ(checkFile(), step.check) << step.name;
    }
    // Still the sounder question, so the three later steps asked nothing.
    EXPECT_EQ(asked.back(), QStringLiteral("请首先设置测深仪系统误差参数,现在就设置吗?"));
    EXPECT_TRUE(mode->Stations()->isEnabled());
    s->next();
    EXPECT_EQ(told.back(), QStringLiteral("验潮站数目不能少于1个!"));
    mode->Stations()->item(0)->setCheckState(Qt::Checked);
    // A decimal comma is not taken as a number, so the page stays until the datum reads 0.5.
    mode->DatumEdit()->setText("1,5");
    s->next();
    EXPECT_EQ(told.back(), QStringLiteral("请输入一个数字."));
    EXPECT_EQ(s->currentId(), kPageMode);
    mode->DatumEdit()->setText("0.5");
    shoot(*s, "page5");
    s->next();
    ASSERT_EQ(s->currentId(), kPageOutput);

    // Page 6: the run, against the engine on copies of the same inputs.
    CDealWizardOutput* out = s->Output();
    EXPECT_TRUE(out->FolderText().endsWith(QStringLiteral("Data/")));
    EXPECT_EQ(out->Settings().stationFiles, std::vector<std::string>{project.station("S1")});
    EXPECT_EQ(out->Settings().dDatum, 0.5);
    EXPECT_EQ(out->Settings().bSounder, 1);
    out->FormatBox()->Combo()->setCurrentIndex(3);
    std::vector<std::string> inputs;
    std::filesystem::create_directories(dir.path() / "engine");
    // Taken before the run and pointed at copies, because results are written beside their input
    // and the engine's must not overwrite the wizard's.
    CorrectionRunSettings reference = out->Settings();
    for (std::string& f : reference.files) {
        // The original bytes are kept to show afterwards that the run leaves its inputs unchanged.
        inputs.push_back(pptest::readBytes(f));
        const auto copy = dir.path() / "engine" / std::filesystem::path(f).filename();
        std::filesystem::copy_file(f, copy);
        f = copy.string();
    }
    shoot(*s, "page6");
    // OnStart returns while the worker is busy. Until WaitForRun the buttons that leave the page,
    // and Start itself, are locked.
    ASSERT_TRUE(out->OnStart());
    EXPECT_FALSE(s->button(QWizard::FinishButton)->isEnabled());
    EXPECT_FALSE(s->button(QWizard::BackButton)->isEnabled());
    EXPECT_FALSE(s->button(QWizard::CancelButton)->isEnabled());
    EXPECT_FALSE(out->StartButton()->isEnabled());
    out->WaitForRun();
    EXPECT_TRUE(s->button(QWizard::FinishButton)->isEnabled());
    EXPECT_TRUE(s->button(QWizard::BackButton)->isEnabled());
    EXPECT_EQ(told.back(), QStringLiteral("全部文件处理完毕"));
    shoot(*s, "page6_done");

    CDealDeepCorrection engine;
    // The same index as the combo box above, whatever the settings copy held.
    reference.nResultFormat = 3;
    engine.SetFrame({project.adjust(), project.formats().formats});
    engine.m_arrStationFiles = reference.stationFiles;
    for (int i = 0; i < 5; ++i) {
        const std::string name = std::filesystem::path(reference.files[std::size_t(i)]).stem().string();
        EXPECT_EQ(out->FileList()->Cell(i, 1), QStringLiteral("处理完毕"));
        // The two trailing spaces belong to the cell text. r2.dep has the stem r2, so its result
        // is r2.txt.
        EXPECT_EQ(out->FileList()->Cell(i, 2), QString::fromStdString(name + ".txt  "));
        EXPECT_EQ(pptest::readBytes(s->Sampling()->ProcessingList()[std::size_t(i)]), inputs[std::size_t(i)]);
        CorrectionRun::CorrectFile(engine, reference, i);
        EXPECT_EQ(pptest::readBytes(file(name + ".txt")), pptest::readBytes(dir.path() / "engine" / (name + ".txt")))
            << name;
    }
}

// Holds the worker at a known point so that stop and close can be tested without timing.
// secondStarted tells the test that file 2 has begun, and release lets the worker go on. A promise
// can be set and give out its future once, so a test may take the worker through file 2 a single
// time.
class DealWizardRunTest : public DealWizardTest {
protected:
    // Through the depth-only route to page 6, in no-tide mode, with five record files.
    std::unique_ptr<CDealWizardSheet> atOutput()
    {
        // The default route skips the record page, and the sampling page starts with every file
        // checked, so two Next lead to page 5.
        auto s = sheet();
        s->next();
        s->next();
        // Without tides no station is needed; in tide mode Next would refuse here.
        s->Mode()->Choice(1)->click();
        s->next();
        EXPECT_EQ(s->currentId(), kPageOutput);
        s->Output()->FormatBox()->Combo()->setCurrentIndex(1);
        // The worker waits at the start of file 2 until the test lets it go and the stop has been
        // asked for, so the stop falls inside file 2 however fast the worker runs.
        CorrectionRunTable* table = s->Output()->FileList();
        // Must be set before OnStart, and runs on the worker's thread. i counts from 0, so 1 is
        // the second file and the others pass at once.
        table->WorkerFileStarted = [this, table](int i) {
            if (i != 1)
                return;
            secondStarted.set_value();
            release.get_future().wait();
            // release alone is not enough: in the closing test it is given before the answer that
            // leads to the stop request.
            while (!table->StopRequested())
                std::this_thread::yield();
        };
        return s;
    }
    // The first `done` rows must be finished and have their .ssd file, the rest neither. With done
    // = 2, r1.ssd and r2.ssd exist and r3 to r5 are still marked unprocessed.
    void expectRows(CDealWizardSheet& s, int done)
    {
        for (int r = 0; r < 5; ++r) {
            const std::string ssd = "r" + std::to_string(r + 1) + ".ssd";
            EXPECT_EQ(s.Output()->FileList()->Cell(r, 1), r < done ? QStringLiteral("处理完毕") : QStringLiteral("未处理"))
                << r;
            EXPECT_EQ(std::filesystem::exists(file(ssd)), r < done) << ssd;
        }
    }
    std::promise<void> secondStarted, release;
};

// A stop lets the file in progress finish, so two files are done and not one.
TEST_F(DealWizardRunTest, StopDuringTheSecondFileEndsTheRunAfterIt)
{
    auto s = atOutput();
    ASSERT_TRUE(s->Output()->OnStart());
    EXPECT_EQ(asked.back(), QStringLiteral("没有验潮站，确定使用无验潮模式?"));
    // Without this wait the stop could come before file 2 has begun.
    secondStarted.get_future().wait();
    s->Output()->OnStop();
    EXPECT_EQ(asked.back(), QStringLiteral("确定要终止数据处理吗?"));
    // Must come before WaitForRun, which would otherwise wait for a worker that waits for release.
    release.set_value();
    s->Output()->WaitForRun();
    expectRows(*s, 2);
    // A stopped run ends with the same message as a full one.
    EXPECT_EQ(told.back(), QStringLiteral("全部文件处理完毕"));
    EXPECT_TRUE(s->Output()->StartButton()->isEnabled());
}

TEST_F(DealWizardRunTest, ClosingDuringTheRunAsksStopsAfterTheFileInProgressAndWaits)
{
    auto s = atOutput();
    ASSERT_TRUE(s->Output()->OnStart());
    secondStarted.get_future().wait();
    nextAnswer = false;
    s->reject();
    EXPECT_TRUE(s->isVisible()) << "No keeps the wizard and its run";
    EXPECT_EQ(asked.back(), QStringLiteral("正在进行改正，确定要终止数据处理并关闭吗?"));
    // Certain at this point, because the worker is still held inside file 2.
    EXPECT_TRUE(s->Output()->IsRunning());
    // Yes: the worker is let go only now, and goes on once the stop has been asked for.
    s->prompts.AskYesNo = [this](const QString&) {
        release.set_value();
        return true;
    };
    s->reject();
    EXPECT_FALSE(s->isVisible());
    // reject() came back only after the worker had ended, so the files can be counted at once.
    EXPECT_FALSE(s->Output()->IsRunning());
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(std::filesystem::exists(file("r" + std::to_string(r + 1) + ".ssd")), r < 2) << r;
}

} // namespace

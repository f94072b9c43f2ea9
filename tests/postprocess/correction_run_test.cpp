// Runs of the correction engine over several files on the run's worker: the order of the progress
// calls, a stop during a file, the end of a run whose owner goes away, and results equal to the
// engine's own on the same files, the inputs left byte for byte.
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>

#include "correction_project.h"
#include "postprocess/correction_run.h"

using namespace postprocess;

namespace {

// Follows a run on its worker thread through the observer's callbacks and compares what it leaves
// with the engine used directly. Events turns the callbacks into text lines under a mutex, so that
// a test can compare the whole order with one expected list once the run has finished. The fixture
// makes the input copies and settings, and expectResults repeats the corrected files in a second
// folder and compares bytes. Two tests stop the run from inside the second file's start callback
// or while it is held there, so the point of the stop does not depend on timing.
constexpr int kFiles = 5;

// What the observer was told, from the worker, in order.
class Events {
public:
    // The callbacks keep a pointer to this object, so it must outlive the run; the tests declare
    // it before the run for that reason.
    CorrectionRunObserver observer(std::function<void(int)> onStart = {})
    {
        return {[this, onStart](int i) {
                    add("start " + std::to_string(i));
                    // Called after add() has released the mutex, so a callback that blocks or
                    // stops the run does not hold up readers of the events.
                    if (onStart)
                        onStart(i);
                },
                [this](const CorrectionFileResult& r) {
                    // One lock for both lists, so a reader never sees a result without its "done"
                    // line.
                    std::lock_guard lock(m_mutex);
                    m_results.push_back(r);
                    m_events.push_back("done " + std::to_string(r.nIndex));
                },
                [this](int n, bool stopped) {
                    // Before the lock below, as add() takes the same mutex and std::mutex cannot
                    // be locked twice by one thread. It also puts the last event in the list
                    // before a waiter wakes.
                    add("finished " + std::to_string(n) + (stopped ? " stopped" : ""));
                    std::lock_guard lock(m_mutex);
                    m_finished = true;
                    m_changed.notify_all();
                }};
    }
    void waitFinished()
    {
        std::unique_lock lock(m_mutex);
        // The flag is tested first, so a run that finished before this call does not leave the
        // test waiting.
        m_changed.wait(lock, [this] { return m_finished; });
    }
    std::vector<std::string> events()
    {
        std::lock_guard lock(m_mutex);
        // Returns a copy made under the lock, which the caller can compare while the worker goes
        // on.
        return m_events;
    }
    std::vector<CorrectionFileResult> results()
    {
        std::lock_guard lock(m_mutex);
        return m_results;
    }

private:
    void add(std::string e)
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(e));
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_finished = false;
    std::vector<std::string> m_events;
    std::vector<CorrectionFileResult> m_results;
};

class CorrectionRunTest : public ::testing::Test {
protected:
    // m_dir is declared before m_project, which writes into it while being built.
    CorrectionRunTest() : m_project(m_dir.path()) {}

    // Five sampling files of different names in a folder of their own.
    std::vector<std::string> copies(const std::string& folder)
    {
        const auto dir = m_dir.path() / folder;
        std::filesystem::create_directories(dir);
        std::vector<std::string> files;
        for (int k = 1; k <= kFiles; ++k) {
            const auto path = dir / ("line" + std::to_string(k) + ".dep");
            // copy_file throws if the target exists, so a folder name can be used once per test.
            std::filesystem::copy_file(m_project.samplingFile(), path);
            files.push_back(path.string());
        }
        return files;
    }

    // Not a plain getter: each call creates the folder and its five inputs.
    CorrectionRunSettings settings(const std::string& folder)
    {
        CorrectionRunSettings s;
        s.frame = {m_project.adjust(), m_project.formats().formats};
        s.files = copies(folder);
        s.bSounder = s.bSpeed = s.bCoord = s.bDepth = 1;
        s.bTide = 1;
        s.dDatum = 0.4;
        // The first user format, one file with the extension txt, which expectResults looks for.
        s.nResultFormat = 3;
        s.stationFiles = {m_project.station("S1"), m_project.station("S2")};
        return s;
    }

    // expectedEvents(2, true) gives start 0, done 0, start 1, done 1, "finished 2 stopped": a file
    // is done before the next starts, and the number is that of corrected files.
    static std::vector<std::string> expectedEvents(int corrected, bool stopped)
    {
        std::vector<std::string> e;
        for (int i = 0; i < corrected; ++i)
            e.insert(e.end(), {"start " + std::to_string(i), "done " + std::to_string(i)});
        e.push_back("finished " + std::to_string(corrected) + (stopped ? " stopped" : ""));
        return e;
    }

    // The first `corrected` files have the results the engine gives alone; the rest none; every
    // input is as the project made it.
    void expectResults(const CorrectionRunSettings& s, const std::vector<CorrectionFileResult>& results, int corrected)
    {
        const std::string source = pptest::readBytes(m_project.samplingFile());
        // The counter gives each check a new folder, which copies() needs.
        const CorrectionRunSettings alone = settings("alone" + std::to_string(m_checks++));
        CDealDeepCorrection engine;
        engine.SetFrame(alone.frame);
        engine.m_arrStationFiles = alone.stationFiles;
        // Guards the indexing below. A failed ASSERT leaves this helper, not the test that called
        // it.
        ASSERT_EQ(int(results.size()), corrected);
        for (int i = 0; i < kFiles; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(pptest::readBytes(s.files[std::size_t(i)]), source);
            // The input's own path with another extension: line3.dep gives line3.txt in the same
            // folder.
            const auto mine = std::filesystem::path(s.files[std::size_t(i)]).replace_extension(".txt");
            if (i >= corrected) {
                EXPECT_FALSE(std::filesystem::exists(mine));
                continue;
            }
            // One engine serves all the files in turn, so nothing of one file may leak into the
            // next here either.
            const CorrectionFileResult reference = CorrectionRun::CorrectFile(engine, alone, i);
            ASSERT_EQ(results[std::size_t(i)].resultFiles.size(), reference.resultFiles.size());
            ASSERT_FALSE(reference.resultFiles.empty());
            for (std::size_t f = 0; f < reference.resultFiles.size(); ++f) {
                const std::filesystem::path got = results[std::size_t(i)].resultFiles[f];
                // File names alone are compared, since the two folders differ.
                EXPECT_EQ(got.filename(), std::filesystem::path(reference.resultFiles[f]).filename());
                EXPECT_EQ(pptest::readBytes(got), pptest::readBytes(reference.resultFiles[f]));
            }
        }
    }

    pptest::TempDir m_dir;
    pptest::CorrectionProject m_project;
    int m_checks = 0;
};

TEST_F(CorrectionRunTest, EveryFileIsCorrectedAsTheEngineCorrectsIt)
{
    Events events;
    CorrectionRun run(events.observer());
    const CorrectionRunSettings s = settings("run");
    ASSERT_TRUE(run.Start(s));
    EXPECT_FALSE(run.Start(s)) << "a second run while the first goes on";
    events.waitFinished();
    // "finished" is reported from the worker while it is still running, so the wait is needed
    // before IsRunning() can be expected to be false.
    run.Wait();
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(events.events(), expectedEvents(kFiles, false));
    expectResults(s, events.results(), kFiles);

    // Started again, the whole list is corrected again.
    Events again;
    // Works on the same inputs with the first run's results still beside them, so existing results
    // must not stop a file.
    CorrectionRun second(again.observer());
    ASSERT_TRUE(second.Start(s));
    again.waitFinished();
    EXPECT_EQ(again.events(), expectedEvents(kFiles, false));
}

TEST_F(CorrectionRunTest, StopDuringTheSecondFileFinishesItAndTouchesNoOther)
{
    Events events;
    // Declared empty first so that the callback can refer to it; the callback is called after
    // Start, when the pointer has been set.
    std::unique_ptr<CorrectionRun> run;
    run = std::make_unique<CorrectionRun>(events.observer([&run](int i) {
        // Index 1 is the second file. The stop comes after its start was reported, so it is still
        // completed and two files count as corrected.
        if (i == 1)
            run->RequestStop();
    }));
    const CorrectionRunSettings s = settings("run");
    ASSERT_TRUE(run->Start(s));
    events.waitFinished();
    run->Wait();
    EXPECT_EQ(events.events(), expectedEvents(2, true));
    expectResults(s, events.results(), 2);
}

TEST_F(CorrectionRunTest, ARunWhoseOwnerGoesAwayEndsAfterTheFileInProgress)
{
    Events events;
    std::promise<void> secondStarted;
    // A plain pointer, because reset() empties the unique_ptr before it destroys the run, and the
    // worker would then read null through it. The object itself stays valid while its destructor
    // waits for the worker.
    CorrectionRun* self = nullptr;
    auto run = std::make_unique<CorrectionRun>(events.observer([&](int i) {
        if (i != 1)
            return;
        // A promise can be set once; the test for index 1 above sees to that.
        secondStarted.set_value();
        // Holds file 2 until the owner has asked to stop, so the stop falls inside it.
        while (!self->StopRequested())
            std::this_thread::yield();
    }));
    // Must be set before Start, as the worker reads it.
    self = run.get();
    const CorrectionRunSettings s = settings("run");
    ASSERT_TRUE(run->Start(s));
    // Without this the owner could go away before the second file began, and the expected events
    // would not hold.
    secondStarted.get_future().wait();
    run.reset(); // stops and waits
    // No waitFinished() here: the worker has ended when reset() returns.
    EXPECT_EQ(events.events(), expectedEvents(2, true));
    expectResults(s, events.results(), 2);
}

TEST(CorrectionRunFilesTest, ExtensionsMatchInAnyCase)
{
    pptest::TempDir dir;
    // Created out of order, b before a, while the list is expected sorted by name. e.org.bak and
    // f.orgx contain ".org" but do not end in it.
    for (const char* name : {"b.ORG", "a.org", "c.Org", "d.dep", "e.org.bak", "f.orgx"})
        pptest::writeBytes(dir.path() / name, "x");
    // A folder with a matching name must not be listed.
    std::filesystem::create_directory(dir.path() / "g.org");
    std::vector<std::string> names;
    for (const auto& p : ListFilesWithExtension(dir.path(), ".org"))
        names.push_back(p.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"a.org", "b.ORG", "c.Org"}));
    EXPECT_TRUE(HasExtension("X.TDD", ".tdd"));
    // The dot in the folder name plays no part.
    EXPECT_TRUE(HasExtension("dir.x/K.Cot", ".cot"));
    EXPECT_FALSE(HasExtension("K.cot1", ".cot"));
    // The dot belongs to the extension, so ending in the same letters is not enough.
    EXPECT_FALSE(HasExtension("Kcot", ".cot"));
}

} // namespace

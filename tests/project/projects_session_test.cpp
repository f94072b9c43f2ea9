// The project flow on the engine: opening, creating, modifying, the new/open request, the recent
// list, the version check and the name rules, with a host that records what the frame was asked.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/text.h"
#include "project/project_name.h"
#include "project/project_session.h"
#include "project/project_version.h"
#include "project/recent_projects.h"
#include "project_test_support.h"

namespace {

using namespace project;
namespace fs = std::filesystem;
using projecttest::bytesOf;
using projecttest::ScratchDir;

// Holds what one message box said. The buttons and the icon are not kept, so a test can check the
// wording and the caption but not which choice was offered.
struct Box {
    std::string text;
    std::string caption;
};

// The frame as the flow sees it: answers prepared by the test, every call recorded.
class FakeHost : public ProjectHost {
public:
    std::vector<Box> boxes;
    // Taken from the front, one per question. An answer that no question used stays and goes to
    // the next question, so the tests assign the whole queue right before the step that asks.
    std::deque<MsgResult> answers; // for boxes with a choice; Ok/Yes when none is left
    // One log for prompts, view commands, loads, resets and the close request, in the order they
    // came in, so a test can check the order across all of them. Boxes, titles and the two dialogs
    // are not logged here.
    std::vector<std::string> calls;
    std::string title;
    bool graphicsChanged = false;
    // A dialog that returns false counts as cancelled. A test that sets nothing here therefore
    // runs the cancel path, which the start-up and changed-graphics tests rely on.
    std::function<bool(NewOpenChoice&)> newOpen = [](NewOpenChoice&) { return false; };
    std::function<bool(WizardRequest&)> wizard = [](WizardRequest&) { return false; };
    // Empty stands for a file choice the user cancelled; CreateProject then gives 0.
    std::optional<fs::path> templateFile;
    fs::path protectedDisk; // folders below it are lost at a restart

    MsgResult MessageBox(std::string_view text, std::string_view caption, MsgButtons buttons, MsgIcon) override
    {
        boxes.push_back({std::string(text), std::string(caption)});
        // A plain notice returns before the queue is touched, so a notice shown between two
        // questions does not use up the answer meant for the second one.
        if (buttons == MsgButtons::Ok)
            return MsgResult::Ok;
        // With nothing prepared the fake agrees. That is how tests that set no answers get past
        // the question about a missing coordinate file.
        if (answers.empty())
            return buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
        MsgResult r = answers.front();
        answers.pop_front();
        return r;
    }
    void ShowPromptMessage(const std::string& text, int level) override
    {
        calls.push_back("prompt " + std::to_string(level) + " " + text);
    }
    void RefreshTitle(const std::string& path) override { title = path; }
    bool RunNewOpenDialog(NewOpenChoice& choice) override { return newOpen(choice); }
    bool RunWizard(WizardRequest& request) override { return wizard(request); }
    std::optional<fs::path> ChooseTemplateFile(const fs::path&) override { return templateFile; }
    // Recording is all that happens: a save command such as "view 16" does not lower
    // graphicsChanged. In this fake only ClearGraphicsChanged does, so a test can tell whether the
    // flow called it.
    void SendViewCommand(int code) override { calls.push_back("view " + std::to_string(code)); }
    void SendDataViewCommand(int code) override { calls.push_back("dataview " + std::to_string(code)); }
    bool GraphicsChanged() const override { return graphicsChanged; }
    void ClearGraphicsChanged() override { graphicsChanged = false; }
    void LoadGpsDefFile() override { calls.push_back("gps.def"); }
    void LoadProjectSounderDef() override { calls.push_back("sounder.def"); }
    void ReadPtLayoutConfig(const fs::path&) override { calls.push_back("layout"); }
    void ReadLineLockConfig(const fs::path&) override { calls.push_back("linelock"); }
    bool LostAtRestart(const fs::path& folder) const override
    {
        // Compares the paths as text. The empty case has to be ruled out first, because each
        // string starts with the empty string and every folder would then count as protected.
        return !protectedDisk.empty() && folder.string().starts_with(protectedDisk.string());
    }
    void ResetPositionData() override { calls.push_back("reset position"); }
    void ResetSurveyDisplay() override { calls.push_back("reset display"); }
    void UpdateRefPointPlaneCoords() override { calls.push_back("ref points"); }
    void PostClose() override { calls.push_back("close"); }
};

// Joins both data interfaces in one object. Flow passes that object to the session twice, so
// whatever the session writes through either one can be read back through a single frame.
struct Frame : ProjectFrameData, OpenProjectData {};

// The whole project flow wired up for one test. Members are built in the order they are declared,
// and session takes frame, save and host, so those three must stay above it.
struct Flow {
    Frame frame;
    CSurveyFileSave save{frame};
    FakeHost host;
    ProjectSession session{frame, frame, save, host};
    std::vector<std::string> readerMessages;
    // The user folder and the project root are the same folder here, so the "Recent" file lies
    // beside the project folders. "projects" is the only entry this makes in the scratch folder,
    // which a later test counts on.
    Flow(const fs::path& root)
    {
        frame.m_szProjectRoot = root / "projects";
        frame.m_szUserFileFolder = frame.m_szProjectRoot;
        fs::create_directories(frame.m_szProjectRoot);
        // The sink keeps a pointer to this Flow, so a Flow must stay where it was built; a copy or
        // a move would leave the sink adding to the old object's list.
        save.SetMessageSink([this](const UserMessage& m) { readerMessages.push_back(m.text); });
    }
    // A wizard that accepts what it is given, as the wizard does for a name the user leaves alone.
    void acceptWizard(std::function<void(WizardRequest&)> edit = {})
    {
        // The edit is captured by value because the host keeps this function long after
        // acceptWizard has returned. The file name is filled in for a new project only; when
        // modifying, the request's own name stays.
        host.wizard = [edit](WizardRequest& r) {
            ProjectBaseInfo& b = r.settings.BaseInfo;
            if (!r.bModify)
                b.strProjFileName = b.strProjName + ".tak";
            // Runs last, so the edit sees the finished request, file name included, and can still
            // change it. The check is needed because calling an empty std::function throws.
            if (edit)
                edit(r);
            return true;
        };
    }
};

// Takes UTF-8 and stores GBK through the program's own writer. ASSERT_TRUE leaves only this helper
// when it fails: the test is marked as failed but goes on with its next line.
void writeGbk(const fs::path& path, const std::string& utf8)
{
    platform::TextFileWriter w;
    w.text(utf8);
    ASSERT_TRUE(w.commit(path));
}

// The parts are compared as numbers, from the year down. "2014.8.8" equals "2014.08.08", though as
// text it would sort after it. A part that decides early makes the rest needless: "2015" is newer
// by its year, "2014.09" by its month. Text that does not begin with a number counts as older.
TEST(ProjectVersion, ComparesYearMonthDayAsNumbers)
{
    struct Case {
        const char* project;
        ProjectAge age;
    } cases[] = {
        {"2014.08.08", ProjectAge::Same},
        {"2014.8.8", ProjectAge::Same},
        {"2014.08.08(beta 2)", ProjectAge::Same},
        {"2014.08.07", ProjectAge::Older},
        {"2013.12.31", ProjectAge::Older},
        {"", ProjectAge::Older},
        {"V3.2 测深版", ProjectAge::Older},
        {"2015", ProjectAge::Newer},
        {"2014.09", ProjectAge::Newer},
        {"2014.08.09(x)", ProjectAge::Newer},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareProjectVersion(c.project, "2014.08.08"), c.age) << c.project;
}

// A missing file or key gives the program's own version, so a file written by hand opens without a
// version question. A key that is present but empty gives the empty string, which compares as
// older and leads to the upgrade message.
TEST(ProjectVersion, UnreadableFileOrMissingKeyCountsAsOwnVersion)
{
    ScratchDir dir;
    EXPECT_EQ(ReadProjectVersion(dir / "none.tak", "2014.08.08"), "2014.08.08");
    writeGbk(dir / "a.tak", "[BaseInformation]\r\nstrProjName=a\r\n");
    EXPECT_EQ(ReadProjectVersion(dir / "a.tak", "2014.08.08"), "2014.08.08");
    writeGbk(dir / "b.tak", "[SoftInfo]\r\nszSoftVersion=\r\n");
    EXPECT_EQ(ReadProjectVersion(dir / "b.tak", "2014.08.08"), "");
}

// Leading blanks are dropped before the rules apply: " ." is refused just as "." is, and a name of
// blanks alone is Empty rather than Invalid. A tab further inside is not trimmed and makes the
// name Invalid.
TEST(ProjectName, RulesInPlaceOfAProbeFile)
{
    struct Case {
        const char* typed;
        ProjectNameCheck result;
    } cases[] = {
        {"survey1", ProjectNameCheck::Ok},
        {"  珠江口 2024", ProjectNameCheck::Ok},
        {"name with trailing blank ", ProjectNameCheck::Ok},
        {"", ProjectNameCheck::Empty},
        {" \t\r\n", ProjectNameCheck::Empty},
        {".", ProjectNameCheck::Invalid},
        {"..", ProjectNameCheck::Invalid},
        {" .", ProjectNameCheck::Invalid},
        {"/", ProjectNameCheck::Invalid},
        {"\\", ProjectNameCheck::Invalid},
        {"a/b", ProjectNameCheck::Invalid},
        {"a\\b", ProjectNameCheck::Invalid},
        {"c:x", ProjectNameCheck::Invalid},
        {"what?", ProjectNameCheck::Invalid},
        {"a*b", ProjectNameCheck::Invalid},
        {"a\"b", ProjectNameCheck::Invalid},
        {"a<b>", ProjectNameCheck::Invalid},
        {"a|b", ProjectNameCheck::Invalid},
        {"tab\tinside", ProjectNameCheck::Invalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckProjectName(c.typed), c.result) << '"' << c.typed << '"';
    // The limit leaves room for the extension: 251 bytes and the four of ".tak" make 255, the
    // longest file name that common Linux file systems take. One byte more is refused.
    EXPECT_EQ(CheckProjectName(std::string(251, 'a')), ProjectNameCheck::Ok);
    EXPECT_EQ(CheckProjectName(std::string(252, 'a')), ProjectNameCheck::Invalid);
    // Only the front is trimmed. The trailing blank stays, in line with the name above that ends
    // in a blank and is accepted.
    EXPECT_EQ(TrimLeadingSpace(" \t x y "), "x y ");
}

TEST(RecentProjects, GapEndsTheListAndMissingFilesAreDropped)
{
    ScratchDir dir;
    for (const char* name : {"a.tak", "c.tak", "d.tak"})
        writeGbk(dir / name, "");
    const std::string a = (dir / "a.tak").string(), b = (dir / "b.tak").string(), c = (dir / "c.tak").string(),
                      d = (dir / "d.tak").string();
    // b is gone; RECENT3 is missing, so d after the gap is not read.
    writeGbk(dir / "Recent", "[Recent Project File]\r\nRECENT0=" + a + "\r\nRECENT1=" + b + "\r\nRECENT2=" + c
                                 + "\r\nRECENT4=" + d + "\r\n");
    // The old entry must be gone after reading, which shows that the reader empties the list
    // before it fills it.
    std::vector<std::string> list{"stale"};
    // The two kinds of gap differ. RECENT1 is there but its file is not, so the entry is dropped
    // and reading goes on to RECENT2. RECENT3 has no key at all, and that ends the list before
    // RECENT4.
    EXPECT_EQ(ReadRecentProjects(dir / "Recent", list), 1);
    EXPECT_EQ(list, (std::vector<std::string>{a, c}));

    // Writing renumbers without gaps and leaves out the missing ones.
    EXPECT_EQ(WriteRecentProjects(dir / "Recent", {b, c, a, c}), 1);
    // From b, c, a, c the missing b is left out and the others are numbered 0 to 2. The second c
    // is written too: the writer does not remove duplicates, so keeping a project on the list once
    // is up to the caller.
    EXPECT_EQ(bytesOf(dir / "Recent"), platform::utf8ToGbk("[Recent Project File]\r\nRECENT0=" + c + "\r\nRECENT1=" + a
                                                           + "\r\nRECENT2=" + c + "\r\n"));
    // An empty list is a valid one: it succeeds and leaves the section heading alone in the file,
    // so the earlier entries are gone.
    EXPECT_EQ(WriteRecentProjects(dir / "Recent", {}), 1);
    EXPECT_EQ(bytesOf(dir / "Recent"), "[Recent Project File]\r\n");

    // A list file that cannot be read gives 0 and also empties the list, so entries from an
    // earlier read do not stay behind.
    EXPECT_EQ(ReadRecentProjects(dir / "none", list), 0);
    EXPECT_TRUE(list.empty());
    // The writer does not create the folder; without it the write fails with 0.
    EXPECT_EQ(WriteRecentProjects(dir / "no-folder" / "Recent", {a}), 0);
}

TEST(RecentProjects, WindowsDriveLetterPathsAreReadAsLocalOnes)
{
    ScratchDir dir;
    // The data root takes the place of drive D: in stored paths, with either case of the letter.
    // It is a setting of the whole process, so it is put back to empty once the list has been
    // read; later tests would otherwise inherit it.
    platform::paths::setDataRoot(dir / "data");
    fs::create_directories(dir / "data" / "测量数据" / "港口");
    // The file has to exist, since the reader drops entries whose file is missing. Of the three
    // entries below only this one is left: the second names a file that is gone and the third is
    // empty.
    writeGbk(dir / "data" / "测量数据" / "港口" / "港口.tak", "");
    // The Windows program's list: its own drive-letter paths, one of a project that is gone.
    writeGbk(dir / "Recent", "[Recent Project File]\r\nRECENT0=D:\\测量数据\\港口\\港口.tak\r\n"
                             "RECENT1=d:\\测量数据\\gone\\gone.tak\r\nRECENT2=\r\n");
    std::vector<std::string> list;
    EXPECT_EQ(ReadRecentProjects(dir / "Recent", list), 1);
    platform::paths::setDataRoot({});
    EXPECT_EQ(list, std::vector<std::string>{(dir / "data" / "测量数据" / "港口" / "港口.tak").string()});
}

// In GBK the second byte of 淺 is the backslash's code: a project path in the stored list splits into
// folder and file name at its real separators only.
TEST(RecentProjects, ACharacterWhoseSecondByteIsABackslashSplitsNoPath)
{
    ScratchDir dir;
    platform::paths::setDataRoot(dir / "data");
    const fs::path folder = dir / "data" / "测量数据" / "淺水区";
    fs::create_directories(folder);
    writeGbk(dir / "Recent", "[Recent Project File]\r\nRECENT0=D:\\测量数据\\淺水区\\淺水区.tak\r\n");
    // Guards the test itself: unless the stored list really holds the bytes 0x9C 0x5C, the checks
    // below would pass without having tried the difficult case.
    ASSERT_NE(bytesOf(dir / "Recent").find("\x9c\\"), std::string::npos); // 淺 as GBK holds 0x5C
    Flow f(dir.path());
    ProjectSettings settings;
    f.save.InitProjectSettingsDefaults(settings);
    // Joining an empty name adds a trailing separator. std::filesystem treats "x" and "x/" as
    // different paths, so the expected folders in these tests are built the same way as the ones
    // the session stores.
    ASSERT_EQ(f.save.WriteProjectSettings(folder / "", "淺水区.tak", settings), 1);
    ASSERT_EQ(ReadRecentProjects(dir / "Recent", f.frame.m_arrRecentProjects), 1);
    ASSERT_EQ(f.frame.m_arrRecentProjects.size(), 1u);
    ASSERT_TRUE(f.session.OpenProject(f.frame.m_arrRecentProjects[0]));
    platform::paths::setDataRoot({});
    EXPECT_EQ(f.frame.m_szProjectFolder, folder / "");
    EXPECT_EQ(f.frame.m_szProjectFileName, "淺水区.tak");
    EXPECT_EQ(f.frame.m_szCoordParFile, folder / "淺水区.apr");
}

TEST(RecentProjects, DisplayTextKeepsTheTailFromASeparator)
{
    EXPECT_EQ(RecentDisplayText("/short/path.tak"), "/short/path.tak");
    const std::string forty = "/" + std::string(31, 'x') + "/abc.tak"; // 1 + 31 + 8 = 40
    ASSERT_EQ(forty.size(), 40u);
    EXPECT_EQ(RecentDisplayText(forty), forty);
    // At 41 characters the text is over the limit of 40. The cut falls on the first separator that
    // leaves at most 40, here right after the "h". The three dots come on top, so the result has
    // 43 characters.
    EXPECT_EQ(RecentDisplayText("h" + forty), "..." + forty);
    // 47 characters, but the only separator is the first one, and a tail from there is still too
    // long. With no place to cut, the text comes back whole.
    const std::string noSeparator = "/a" + std::string(45, 'y');
    EXPECT_EQ(RecentDisplayText(noSeparator), noSeparator);
    // Characters, not bytes: 40 Chinese characters after one more separator.
    std::string wide;
    // 39 characters and the separator before them make exactly 40, so the tail fits, although it
    // is 118 bytes in UTF-8 (1 + 39 * 3). A limit counted in bytes would find no place to cut.
    for (int i = 0; i < 39; ++i)
        wide += "测";
    EXPECT_EQ(RecentDisplayText("/root/" + wide), ".../" + wide);
}

TEST(OpenProject, HandWrittenGbkFileWithMissingKeysGivesDefaultsNotThePreviousProject)
{
    ScratchDir dir;
    Flow f(dir.path());
    // A previous project whose values differ from the defaults everywhere we look.
    ProjectSettings& s = f.frame.m_ProjectSettings;
    // s refers to the frame's own settings, so after OpenProject the checks read the new project's
    // values through it. Any old value still seen there would have leaked from the previous
    // project.
    f.save.InitProjectSettingsDefaults(s);
    s.nGps1Port = 9;
    s.nGps1Bandrate = 4800;
    s.BaseInfo.strOperateName = "前任";
    s.SaveConfig.strSaveFileName = "旧测线";
    s.bShowNode = 1;
    // The point count and the record files live in the frame outside the settings, so resetting
    // the settings alone would not clear them.
    f.frame.m_nGPS1PtCount = 77;
    f.frame.m_arrRecordFiles = {"/old/Data/Ln1.org"};

    // Opening makes no folders, so Adjust has to be there already or the default control-point
    // file below could not be written.
    fs::create_directories(dir / "hand" / "Adjust");
    writeGbk(dir / "hand" / "hand.tak",
             // Without a version: a file of this version is whole, this one is written by hand.
             "[BaseInformation]\r\nstrProjName=手写工程\r\n"
             "strConstructCo=长江航道局\r\n\r\n[GPS1 Port]\r\nnGps1Port=5\r\n");
    ASSERT_TRUE(f.session.OpenProject(dir / "hand" / "hand.tak"));

    ProjectSettings defaults;
    f.save.InitProjectSettingsDefaults(defaults);
    EXPECT_EQ(s.BaseInfo.strProjName, "手写工程");
    EXPECT_EQ(s.BaseInfo.strConstructCo, "长江航道局");
    EXPECT_EQ(s.nGps1Port, 5);
    EXPECT_EQ(s.nGps1Bandrate, defaults.nGps1Bandrate);
    EXPECT_EQ(s.BaseInfo.strOperateName, "");
    EXPECT_EQ(s.SaveConfig.strSaveFileName, "Ln");
    EXPECT_EQ(f.frame.m_bShowNode, defaults.bShowNode);
    EXPECT_EQ(f.frame.m_nGPS1PtCount, 0);
    EXPECT_TRUE(f.frame.m_arrRecordFiles.empty());

    // The project's paths, and the parameter files written with their defaults.
    EXPECT_EQ(f.frame.m_szProjectFolder, dir / "hand" / "");
    EXPECT_EQ(f.frame.m_szProjectFileName, "hand.tak");
    EXPECT_EQ(f.frame.m_szDataFolder, dir / "hand" / "Data" / "");
    EXPECT_EQ(f.frame.m_szCoordParFile, dir / "hand" / "hand.apr");
    EXPECT_EQ(f.frame.m_szControlPointFile, dir / "hand" / "Adjust" / "hand.adt");
    EXPECT_TRUE(fs::exists(dir / "hand" / "hand.apr"));
    EXPECT_TRUE(fs::exists(dir / "hand" / "Adjust" / "hand.adt"));
    CoordPar defaultsPar;
    InitCoordParDefaults(defaultsPar);
    // The frame holds the conversion parameters twice, inside m_CoordPar and as m_ConvertPar.
    // Opening has to bring both to the new project's values.
    EXPECT_EQ(f.frame.m_CoordPar, defaultsPar);
    EXPECT_EQ(f.frame.m_ConvertPar, defaultsPar.convertPar);
    // The coordinate file it lacks is replaced by the defaults on the crew's yes only.
    ASSERT_EQ(f.host.boxes.size(), 1u);
    EXPECT_EQ(f.host.boxes[0].text, RefusedFileText(kReadCoordParFailedMessage, dir / "hand" / "hand.apr",
                                                    kCoordParMissingReason) + "\n" + std::string(kCoordParDefaultsQuestion));
    // The whole log in order: the project's definitions and configurations are loaded first, and
    // only then are the two views told to refresh.
    EXPECT_EQ(f.host.calls, (std::vector<std::string>{"gps.def", "sounder.def", "layout", "linelock", "view 21",
                                                      "dataview 1"}));
}

TEST(OpenProject, TheTrackSelectionIsReadBeforeTheChartLoadsIt)
{
    ScratchDir dir;
    Flow f(dir.path());
    fs::create_directories(dir / "day" / "Adjust");
    fs::create_directories(dir / "day" / "Data");
    writeGbk(dir / "day" / "Data" / "Ln1.org", "P1,2019-04-12,20:00:01.00\r\n");
    writeGbk(dir / "day" / "Data" / "Ln2.org", "P1,2019-04-12,20:10:01.00\r\n");
    // Entries are relative to the project folder and use backslashes. Ln1.org exists but is not
    // listed, and Gone.org is listed but does not exist, so only Ln2.org meets both conditions.
    writeGbk(dir / "day" / "Adjust" / "TrackSelectFile", "Data\\Ln2.org\r\nData\\Gone.org\r\n");
    f.frame.m_arrRecordFiles = {"/old/Data/Ln1.org"};
    ASSERT_TRUE(f.session.OpenProject(dir / "day" / "day.tak"));
    // The listed file that still exists, not the other file of the folder nor the previous project's.
    EXPECT_EQ(f.frame.m_arrRecordFiles, std::vector<fs::path>{dir / "day" / "Data" / "Ln2.org"});
    EXPECT_EQ(f.host.calls.back(), "dataview 1");
    EXPECT_EQ(f.host.calls[f.host.calls.size() - 2], "view 21");

    // A project without a selection shows no tracks and says nothing about it.
    fs::create_directories(dir / "bare" / "Adjust");
    // readerMessages grows over the life of the Flow. Remembering its length limits the check
    // below to what the second opening said.
    const std::size_t messages = f.readerMessages.size();
    ASSERT_TRUE(f.session.OpenProject(dir / "bare" / "bare.tak"));
    EXPECT_TRUE(f.frame.m_arrRecordFiles.empty());
    for (std::size_t i = messages; i < f.readerMessages.size(); ++i)
        EXPECT_NE(f.readerMessages[i], kReadRecordListFailedMessage);
}

TEST(OpenProject, MissingSettingsFileGivesDefaultsWrittenBack)
{
    ScratchDir dir;
    Flow f(dir.path());
    // The settings file does not exist, yet this counts as opening: defaults are used and written
    // out. A file that exists but cannot be understood is refused instead, as the next test shows.
    ASSERT_TRUE(f.session.OpenProject(dir / "new.tak"));
    // The readers' messages, and the control-point file that has no Adjust folder to go to.
    EXPECT_EQ(f.readerMessages, (std::vector<std::string>{std::string(kReadSettingsFailedMessage),
                                                          std::string(kReadControlPointsFailedMessage),
                                                          std::string(kWriteControlPointsFailedMessage)}));
    // The missing coordinate file is asked about (the fake answers yes) before anything is taken.
    ASSERT_EQ(f.host.boxes.size(), 1u);
    // rfind with position 0 looks at the start of the text only, so this is a prefix check; the
    // path and the reason that follow the message are left open.
    EXPECT_EQ(f.host.boxes[0].text.rfind(std::string(kReadCoordParFailedMessage), 0), 0u) << f.host.boxes[0].text;
    EXPECT_TRUE(fs::exists(dir / "new.tak"));
    EXPECT_TRUE(fs::exists(dir / "new.apr"));
    EXPECT_FALSE(fs::exists(dir / "Adjust")); // opening creates no folder
    EXPECT_EQ(f.frame.m_ProjectSettings.SaveConfig.strSaveFileName, "Ln");
}

TEST(OpenProject, ADamagedSettingsFileIsToldByNameAndTheOpenProjectStays)
{
    ScratchDir dir;
    Flow f(dir.path());
    fs::create_directories(dir / "good" / "Adjust");
    writeGbk(dir / "good" / "good.tak", "[GPS1 Port]\r\nnGps1Port=5\r\n");
    ASSERT_TRUE(f.session.OpenProject(dir / "good" / "good.tak"));
    f.host.calls.clear();
    f.host.boxes.clear(); // the question about its missing coordinate file

    // Bytes that are no settings file: opening on the defaults would record on the default ports in
    // the default grid, and writing the defaults back would lose what might be recovered.
    fs::create_directories(dir / "bad" / "Adjust");
    std::string noise;
    // A fixed pattern, so each run sees the same bytes. 7919 is odd, so each stretch of 256 steps
    // gives every byte value once, zero included; the first two are 13 and 252.
    for (int i = 0; i < 2048; ++i)
        noise += static_cast<char>((i * 7919 + 13) & 0xFF);
    {
        // Written directly, since the text writer would convert the bytes. The enclosing block
        // closes the stream, so the file is complete on disk before OpenProject reads it.
        std::ofstream out(dir / "bad" / "bad.tak", std::ios::binary);
        out << noise;
    }
    EXPECT_FALSE(f.session.OpenProject(dir / "bad" / "bad.tak"));
    ASSERT_EQ(f.host.boxes.size(), 1u);
    EXPECT_EQ(f.host.boxes[0].text, std::string(kReadProjectFailedMessage) + "\n" + (dir / "bad" / "bad.tak").string() +
                                        "\n" + std::string(kNotSettingsTextReason));
    EXPECT_EQ(f.host.boxes[0].caption, kErrorCaption);
    EXPECT_EQ(bytesOf(dir / "bad" / "bad.tak"), noise);
    EXPECT_FALSE(fs::exists(dir / "bad" / "bad.apr"));
    EXPECT_EQ(f.frame.m_szProjectFolder, dir / "good" / "");
    EXPECT_EQ(f.frame.m_ProjectSettings.nGps1Port, 5);
    EXPECT_TRUE(f.host.calls.empty()) << "nothing of the damaged project is loaded";

    // Through the recent list the same: the list is kept, the title names the project still open.
    f.frame.m_arrRecentProjects = {(dir / "good" / "good.tak").string(), (dir / "bad" / "bad.tak").string()};
    f.host.newOpen = [](NewOpenChoice& c) {
        // Rows count from 1, so 2 picks the second entry of the list, the damaged project.
        c.m_nSelProject = 2;
        return true;
    };
    f.session.NewOrOpenProject(0, 1);
    EXPECT_EQ(f.host.boxes.size(), 2u);
    EXPECT_EQ(f.frame.m_szProjectFolder, dir / "good" / "");
    EXPECT_EQ(f.host.title, (dir / "good" / "good.tak").string());
}

TEST(OpenProject, AFileCutShortOrACoordinateParameterNoConversionCanUseIsToldByNameAndTheOpenProjectStays)
{
    ScratchDir dir;
    Flow f(dir.path());
    fs::create_directories(dir / "good" / "Adjust");
    writeGbk(dir / "good" / "good.tak", "[GPS1 Port]\r\nnGps1Port=5\r\n");
    ASSERT_TRUE(f.session.OpenProject(dir / "good" / "good.tak"));

    // A project as the program leaves it, then damaged in one of its two files.
    fs::create_directories(dir / "p" / "Adjust");
    ProjectSettings settings;
    f.save.InitProjectSettingsDefaults(settings);
    // Both files come from the program's own writers, so they are complete and the damage done
    // below is the only reason left for refusing them.
    ASSERT_EQ(f.save.WriteProjectSettings(dir / "p" / "", "p.tak", settings), 1);
    CoordPar par;
    InitCoordParDefaults(par);
    par.convertPar.dTCenter = 114.0;
    ASSERT_EQ(f.save.WriteCoordParFile(dir / "p" / "p.apr", &par), 1);
    const std::string tak = bytesOf(dir / "p" / "p.tak");
    const std::string apr = bytesOf(dir / "p" / "p.apr");
    std::string infinite = apr;
    // 12 is the length of "114.00000000", so exactly the number is replaced and the rest of the
    // file stays as written. The value 114 was set above to give a text that can be found.
    infinite.replace(infinite.find("114.00000000"), 12, "inf");
    const struct {
        const char* file;
        std::string bytes;
        const char* named; // in the message, after the file's path
    } cases[] = {{"p.tak", tak.substr(0, tak.size() / 3), "\n"},
                 {"p.apr", infinite, "[ProjectPar] dTCenter=inf"}};
    for (const auto& c : cases) {
        // Both files are restored in each round, so a round has one damaged file and the one from
        // the round before cannot cause the refusal.
        projecttest::writeBytes(dir / "p" / "p.tak", tak);
        projecttest::writeBytes(dir / "p" / "p.apr", apr);
        {
            std::ofstream out(dir / "p" / c.file, std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        f.host.boxes.clear();
        f.host.calls.clear();
        EXPECT_FALSE(f.session.OpenProject(dir / "p" / "p.tak")) << c.file;
        ASSERT_EQ(f.host.boxes.size(), 1u) << c.file;
        const std::string told = std::string(kReadProjectFailedMessage) + "\n" + (dir / "p" / c.file).string() + "\n";
        EXPECT_EQ(f.host.boxes[0].text.rfind(told, 0), 0u) << f.host.boxes[0].text;
        EXPECT_NE(f.host.boxes[0].text.find(c.named), std::string::npos) << f.host.boxes[0].text;
        EXPECT_EQ(bytesOf(dir / "p" / c.file), c.bytes) << "the file is left for recovery";
        EXPECT_EQ(f.frame.m_szProjectFolder, dir / "good" / "");
        EXPECT_EQ(f.frame.m_ProjectSettings.nGps1Port, 5);
        EXPECT_TRUE(f.host.calls.empty()) << "nothing of the damaged project is loaded";
    }
}

TEST(OpenProject, VersionQuestionsAndUpgrade)
{
    ScratchDir dir;
    Flow f(dir.path());
    // A file of this version, as the program writes it: whole.
    ProjectSettings first;
    f.save.InitProjectSettingsDefaults(first);
    first.BaseInfo.strProjName = "first";
    ASSERT_EQ(f.save.WriteProjectSettings(dir.path(), "first.tak", first), 1);
    CoordPar par;
    InitCoordParDefaults(par);
    // With these files in place the question about missing coordinate parameters does not come up,
    // so the boxes counted below are version questions only.
    for (const char* apr : {"first.apr", "newer.apr", "older.apr"})
        ASSERT_EQ(f.save.WriteCoordParFile(dir / apr, &par), 1);
    ASSERT_TRUE(f.session.OpenProject(dir / "first.tak"));

    // Newer, cancelled: the first project stays open, untouched.
    writeGbk(dir / "newer.tak", "[SoftInfo]\r\nszSoftVersion=2020.01.01\r\n[BaseInformation]\r\nstrProjName=newer\r\n");
    f.host.answers = {MsgResult::Cancel};
    // The question is asked before anything is taken over, so a cancel leaves the open project's
    // name and settings as they were.
    EXPECT_FALSE(f.session.OpenProject(dir / "newer.tak"));
    ASSERT_EQ(f.host.boxes.size(), 1u);
    EXPECT_EQ(f.host.boxes[0].text, kNewerVersionQuestion);
    EXPECT_EQ(f.host.boxes[0].caption, kWarningCaption);
    EXPECT_EQ(f.frame.m_szProjectFileName, "first.tak");
    EXPECT_EQ(f.frame.m_ProjectSettings.BaseInfo.strProjName, "first");

    // Newer, confirmed: opened, the version kept.
    f.host.answers = {MsgResult::Ok};
    EXPECT_TRUE(f.session.OpenProject(dir / "newer.tak"));
    EXPECT_EQ(f.frame.m_ProjectSettings.szSoftVersion, "2020.01.01");

    // Older (an empty version counts as older): told, and upgraded in memory.
    f.host.boxes.clear();
    writeGbk(dir / "older.tak", "[SoftInfo]\r\nszSoftVersion=\r\n");
    EXPECT_TRUE(f.session.OpenProject(dir / "older.tak"));
    ASSERT_EQ(f.host.boxes.size(), 1u);
    EXPECT_EQ(f.host.boxes[0].text, kOlderVersionMessage);
    // The new version is in the frame only at this point; the check does not look at the file.
    EXPECT_EQ(f.frame.m_ProjectSettings.szSoftVersion, "2014.08.08");
}

TEST(CreateProject, WritesFoldersAndFilesAndOpensTheNewProject)
{
    ScratchDir dir;
    Flow f(dir.path());
    f.acceptWizard();
    ASSERT_EQ(f.session.CreateProject("测区A", 0), 1);
    const fs::path folder = f.frame.m_szProjectRoot / "测区A";
    for (const char* sub : {"Graph", "Adjust", "Data"})
        EXPECT_TRUE(fs::is_directory(folder / sub)) << sub;
    EXPECT_TRUE(fs::exists(folder / "测区A.tak"));
    EXPECT_TRUE(fs::exists(folder / "测区A.apr"));
    EXPECT_TRUE(fs::exists(folder / "Adjust" / "测区A.adt"));
    EXPECT_EQ(f.session.ProjectFilePath(), (folder / "测区A.tak").string());
    // Unlike opening, creating a project loads no definitions or configurations through the host.
    // It only sends these three view commands, in this order.
    EXPECT_EQ(f.host.calls, (std::vector<std::string>{"dataview 2", "view 37", "view 33"}));
}

TEST(CreateProject, CancelOrRefusedOverwriteLeavesNoProjectAndWritesNothing)
{
    ScratchDir dir;
    Flow f(dir.path());
    // A project is open at the start to show the difference from OpenProject: a failed opening
    // keeps the current project, while a creation that is given up leaves none open.
    ASSERT_TRUE(f.session.OpenProject(dir / "old.tak"));
    ASSERT_TRUE(f.session.IsProjectOpen());

    // Wizard cancelled.
    EXPECT_EQ(f.session.CreateProject("x", 0), 0);
    EXPECT_FALSE(f.session.IsProjectOpen());
    EXPECT_EQ(f.frame.m_szProjectFileName, "");
    EXPECT_EQ(f.frame.m_szCoordParFile, fs::path());

    // A settings file already there, overwrite refused: nothing touched, nothing left open.
    const fs::path folder = f.frame.m_szProjectRoot / "y";
    fs::create_directories(folder);
    writeGbk(folder / "y.tak", "keep");
    f.acceptWizard();
    f.host.answers = {MsgResult::No};
    EXPECT_EQ(f.session.CreateProject("y", 0), 0);
    EXPECT_EQ(f.host.boxes.back().text, kOverwriteQuestion);
    EXPECT_EQ(bytesOf(folder / "y.tak"), "keep");
    // The overwrite question comes before the sub-folders are made, so a refusal leaves the folder
    // just as it was found.
    EXPECT_FALSE(fs::exists(folder / "Graph"));
    EXPECT_FALSE(f.session.IsProjectOpen());
    EXPECT_EQ(f.frame.m_szProjectFileName, "");
    EXPECT_EQ(f.frame.m_szDataFolder, fs::path());

    // Overwrite accepted: files in the sub-folders stay, the project files are new.
    fs::create_directories(folder / "Data");
    writeGbk(folder / "Data" / "Ln1.org", "record");
    f.host.answers = {MsgResult::Yes};
    EXPECT_EQ(f.session.CreateProject("y", 0), 1);
    EXPECT_EQ(bytesOf(folder / "Data" / "Ln1.org"), "record");
    EXPECT_NE(bytesOf(folder / "y.tak"), "keep");
}

// A project folder on the write-protected system disk would lose the survey at the next restart:
// the crew is stopped and told, in a box and in the message log, and nothing is made there.
TEST(CreateProject, AFolderOnTheProtectedSystemDiskIsRefusedAndNothingIsMade)
{
    ScratchDir dir;
    Flow f(dir.path());
    f.acceptWizard();
    // Protects the root, and with it any project folder below it, so the name passed to
    // CreateProject makes no difference.
    f.host.protectedDisk = f.frame.m_szProjectRoot;
    EXPECT_EQ(f.session.CreateProject("测区B", 0), 0);
    ASSERT_EQ(f.host.boxes.size(), 1u);
    EXPECT_EQ(f.host.boxes[0].text, kProtectedDiskMessage);
    EXPECT_EQ(f.host.boxes[0].caption, kInfoCaption);
    EXPECT_EQ(f.host.calls, (std::vector<std::string>{"prompt 2 " + std::string(kProtectedDiskMessage)}));
    EXPECT_FALSE(fs::exists(f.frame.m_szProjectRoot / "测区B"));
    // No project is left open on the refused folder, so closing the program writes nothing there.
    EXPECT_FALSE(f.session.IsProjectOpen());
    EXPECT_EQ(f.frame.m_szProjectFileName, "");
}

TEST(CreateProject, TemplateTakesTheOtherProjectsParameters)
{
    ScratchDir dir;
    Flow f(dir.path());
    f.acceptWizard();
    ASSERT_EQ(f.session.CreateProject("src", 0), 1);
    f.frame.m_ProjectSettings.nGps1Bandrate = 38400;
    f.frame.m_CoordPar.convertPar.dTCenter = 117.0;
    // The template is read from disk, so the changes made in memory have to be written first.
    // Settings and coordinate parameters are separate files and need a write each.
    ASSERT_EQ(f.session.WriteProjectSettings(), 1);
    ASSERT_EQ(f.save.WriteCoordParFile(f.frame.m_szCoordParFile, &f.frame.m_CoordPar), 1);

    WizardRequest seen;
    // The edit copies the request as the wizard receives it. It holds seen by reference, so seen
    // has to outlive the creations that run this wizard.
    f.acceptWizard([&](WizardRequest& r) { seen = r; });
    // Taken before the next creation, because ProjectFilePath follows the open project and would
    // no longer name the source afterwards.
    f.host.templateFile = fs::path(f.session.ProjectFilePath());
    ASSERT_EQ(f.session.CreateProject("dst", 1), 1);
    EXPECT_EQ(seen.settings.nGps1Bandrate, 38400);
    EXPECT_EQ(seen.coordPar.convertPar.dTCenter, 117.0);
    // The name and the paths belong to the new project; only the parameters come from the
    // template. Otherwise the new project would write into the folder of the old one.
    EXPECT_EQ(seen.settings.BaseInfo.strProjName, "dst");
    EXPECT_EQ(seen.settings.BaseInfo.strProjFilePath, (f.frame.m_szProjectRoot / "dst" / "").string());
    EXPECT_EQ(seen.storagePath, (f.frame.m_szProjectRoot / "dst" / "Data" / "").string());

    // A file of another type ends creation; the type is compared without regard to case.
    f.host.templateFile = dir / "params.TXT";
    EXPECT_EQ(f.session.CreateProject("dst2", 1), 0);
    EXPECT_EQ(f.host.boxes.back().text, kTemplateTypeMessage);
    f.host.templateFile.reset();
    EXPECT_EQ(f.session.CreateProject("dst3", 1), 0);
    EXPECT_FALSE(f.session.IsProjectOpen());
}

TEST(CreateProject, OutsideTemplatesPresetTheWizard)
{
    ScratchDir dir;
    Flow f(dir.path());
    WizardRequest seen;
    f.acceptWizard([&](WizardRequest& r) { seen = r; });

    writeGbk(dir / "field.PAR", "[TouYin Par]\r\nszdCenter=117.5\r\n");
    f.host.templateFile = dir / "field.PAR";
    ASSERT_EQ(f.session.CreateProject("p", 1), 1);
    // The file gives decimal degrees and the wizard gets degrees and minutes: 117.5 is 117 degrees
    // and 30 minutes, written 117.30. The result is calculated, so it is compared with a small
    // tolerance.
    EXPECT_NEAR(seen.coordPar.convertPar.dTCenter, 117.3, 1e-9);

    writeGbk(dir / "field.cp", "[Convertpar.project.dN]-2000\r\n");
    f.host.templateFile = dir / "field.cp";
    ASSERT_EQ(f.session.CreateProject("c", 1), 1);
    EXPECT_EQ(seen.coordPar.convertPar.dTx, -2000);

    writeGbk(dir / "old.spj", "[Port Setup]\r\nnGPort=2\r\n");
    f.host.templateFile = dir / "old.spj";
    ASSERT_EQ(f.session.CreateProject("s", 1), 1);
    // The port number goes up by one on the way in: 2 in the old file becomes 3 in the settings.
    EXPECT_EQ(seen.settings.nGps1Port, 3);

    // An unreadable file is reported and the wizard still runs with the defaults.
    const std::size_t boxes = f.host.boxes.size();
    f.host.templateFile = dir / "gone.spj";
    ASSERT_EQ(f.session.CreateProject("s2", 1), 1);
    ASSERT_EQ(f.host.boxes.size(), boxes + 1);
    EXPECT_EQ(f.host.boxes.back().text, kTemplateSpjFailedMessage);
    f.host.templateFile = dir / "gone.par";
    ASSERT_EQ(f.session.CreateProject("p2", 1), 1);
    EXPECT_EQ(f.host.boxes.back().text, kTemplateParFailedMessage);
}

TEST(ModifyProject, RewritesTheFilesAndEmptiesTheControlPoints)
{
    ScratchDir dir;
    Flow f(dir.path());
    f.acceptWizard();
    ASSERT_EQ(f.session.CreateProject("m", 0), 1);
    f.frame.m_nAdjustNumber = 2;
    f.frame.m_AdjustPoints[0].dKnowx = 100.0;
    // Puts two control points on disk first, so that the zero found at the end can only come from
    // the modification having rewritten the file.
    ASSERT_EQ(f.save.WriteControlPointFile(f.frame.m_szControlPointFile), 1);

    f.acceptWizard([](WizardRequest& r) {
        EXPECT_EQ(r.bModify, 1);
        r.settings.BaseInfo.strOperateName = "李四";
        r.coordPar.convertPar.dTCenter = 114.0;
    });
    f.host.calls.clear();
    f.session.OnModifyProject();
    EXPECT_EQ(f.frame.m_nAdjustNumber, 0);
    EXPECT_EQ(f.frame.m_ConvertPar.dTCenter, 114.0);
    EXPECT_EQ(f.host.calls, (std::vector<std::string>{"ref points"}));

    // A second flow on the same root shares nothing in memory with the first, so what it reads
    // shows that the changes reached the files.
    Flow g(dir.path());
    ASSERT_TRUE(g.session.OpenProject(f.session.ProjectFilePath()));
    EXPECT_EQ(g.frame.m_ProjectSettings.BaseInfo.strOperateName, "李四");
    EXPECT_EQ(g.frame.m_CoordPar.convertPar.dTCenter, 114.0);
    EXPECT_EQ(g.frame.m_nAdjustNumber, 0);
}

TEST(ProjectSettingsCommands, WriteNothingWithoutAnOpenProject)
{
    ScratchDir dir;
    Flow f(dir.path());
    const fs::path cwd = fs::current_path();
    // With an empty project folder a bare file name would land in the current directory. Moving
    // that into the scratch folder makes such a stray file show up in the count below.
    fs::current_path(dir.path());
    EXPECT_EQ(f.session.WriteProjectSettings(), 0);
    EXPECT_EQ(f.save.WriteProjectSettings("", "x.tak", f.frame.m_ProjectSettings), 0);
    fs::current_path(cwd);
    // Counts the entries of the scratch folder. The one allowed is the folder that Flow made, so
    // any file written by the two calls above would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1); // "projects"
}

TEST(NewOrOpenProject, NewProjectGoesToTheFrontOfTheRecentListAndTheTitle)
{
    ScratchDir dir;
    Flow f(dir.path());
    f.acceptWizard();
    f.host.newOpen = [](NewOpenChoice& c) {
        EXPECT_EQ(c.m_nOpenMode, 0);
        c.m_szProjectName = "p1";
        return true;
    };
    f.session.OnNewProject();
    const std::string p1 = (f.frame.m_szProjectRoot / "p1" / "p1.tak").string();
    EXPECT_EQ(f.frame.m_arrRecentProjects, (std::vector<std::string>{p1}));
    EXPECT_EQ(f.host.title, p1);
    std::vector<std::string> stored;
    // Read back from disk into a list of its own, which shows that the stored list was updated
    // along with the one in memory.
    ReadRecentProjects(f.frame.m_szUserFileFolder / "Recent", stored);
    EXPECT_EQ(stored, f.frame.m_arrRecentProjects);
    EXPECT_EQ(f.host.calls.back(), "reset display");
}

TEST(NewOrOpenProject, OpeningFromTheListReordersAndRefusesTheOpenOne)
{
    ScratchDir dir;
    Flow f(dir.path());
    f.acceptWizard();
    ASSERT_EQ(f.session.CreateProject("a", 0), 1);
    const std::string a = f.session.ProjectFilePath();
    ASSERT_EQ(f.session.CreateProject("b", 0), 1);
    const std::string b = f.session.ProjectFilePath();
    f.frame.m_arrRecentProjects = {b, a};

    // Captured by reference, so changing row is enough to make the same dialog pick something else
    // in each of the three steps.
    int row = 2;
    f.host.newOpen = [&](NewOpenChoice& c) {
        EXPECT_EQ(c.m_nOpenMode, 1);
        c.m_nSelProject = row;
        return true;
    };
    f.session.OnOpenProject();
    EXPECT_EQ(f.session.ProjectFilePath(), a);
    EXPECT_EQ(f.frame.m_arrRecentProjects, (std::vector<std::string>{a, b}));
    EXPECT_EQ(f.host.title, a);

    // The open one again: told, nothing else changes.
    row = 1;
    // Cleared so that a refresh would show. For the project already open the title is not set
    // again, while the failed pick further down does set it, to the project still open.
    f.host.title.clear();
    f.session.OnOpenProject();
    EXPECT_EQ(f.host.boxes.back().text, kAlreadyOpenMessage);
    EXPECT_EQ(f.host.title, "");
    EXPECT_EQ(f.frame.m_arrRecentProjects, (std::vector<std::string>{a, b}));

    // A row beyond the list.
    row = 5;
    f.session.OnOpenProject();
    EXPECT_EQ(f.host.boxes.back().text, kReadProjectFailedMessage);
    EXPECT_EQ(f.host.title, a);
}

TEST(NewOrOpenProject, AtStartUpACancelClosesTheProgram)
{
    ScratchDir dir;
    Flow f(dir.path());
    f.host.graphicsChanged = true; // not asked at start-up
    // The first argument marks start-up. The default dialog cancels, and with no project to fall
    // back on the program is asked to close. The changed graphics raise no question here.
    f.session.NewOrOpenProject(1, 1);
    EXPECT_EQ(f.host.calls, (std::vector<std::string>{"close"}));
    EXPECT_TRUE(f.host.boxes.empty());

    // A new project whose wizard is cancelled closes it too.
    f.host.calls.clear();
    f.host.newOpen = [](NewOpenChoice& c) {
        // The dialog was asked for with mode 1, but the user may switch to a new project inside
        // it; the flow goes by the mode that comes back.
        c.m_nOpenMode = 0;
        c.m_szProjectName = "n";
        return true;
    };
    f.session.NewOrOpenProject(1, 1);
    EXPECT_EQ(f.host.calls.front(), "close");
}

TEST(NewOrOpenProject, ChangedGraphicsAreSavedOrDroppedFirst)
{
    ScratchDir dir;
    Flow f(dir.path());
    f.host.graphicsChanged = true;
    // Ok saves the drawing, seen as "view 16". The dialog after it is cancelled by default, and
    // the fake's flag stays raised, so the next step starts with changed graphics again.
    f.host.answers = {MsgResult::Ok};
    f.session.OnOpenProject();
    EXPECT_EQ(f.host.boxes.at(0).text, kGraphicsChangedQuestion);
    EXPECT_EQ(f.host.calls.at(0), "view 16");

    // Declined, and the dialog cancelled too: the drawing is still the open project's, unsaved.
    f.host.answers = {MsgResult::Cancel};
    f.host.calls.clear();
    f.session.OnOpenProject();
    EXPECT_TRUE(f.host.graphicsChanged);
    EXPECT_TRUE(f.host.calls.empty());

    // Declined, and a new project made: its empty chart has nothing to save.
    f.acceptWizard();
    f.host.newOpen = [](NewOpenChoice& c) {
        c.m_nOpenMode = 0;
        c.m_szProjectName = "other";
        return true;
    };
    f.host.answers = {MsgResult::Cancel};
    f.session.OnNewProject();
    EXPECT_EQ(f.host.boxes.back().text, kGraphicsChangedQuestion);
    ASSERT_TRUE(f.session.IsProjectOpen());
    // Only ClearGraphicsChanged lowers the flag in the fake, so the flow must have called it. If
    // the flag stayed up, the new project would be asked about a drawing that belonged to the old
    // one.
    EXPECT_FALSE(f.host.graphicsChanged);
}

} // namespace

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fstream>

#include "platform/paths.h"
#include "platform/text.h"

TEST(Paths, StoredWindowsPathsResolveLocally)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "paths_test_root";
    platform::paths::setDataRoot(root);
    const fs::path project = "/srv/projects/harbour";

    struct Case {
        const char* stored;
        fs::path local;
    };
    const Case cases[] = {
        {"D:\\BraxeKestrova测量数据\\港口\\港口.tak", root / "BraxeKestrova测量数据" / "港口" / "港口.tak"},
        {"d:/a/b.org", root / "a" / "b.org"},
        {"Data\\line1.org", project / "Data" / "line1.org"},
        {"Data/./x.org", project / "Data" / "x.org"},
        {"/home/crew/x.org", "/home/crew/x.org"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::paths::fromStoredPath(c.stored, project), c.local) << c.stored;

    EXPECT_EQ(platform::paths::toStoredPath(root / "工程" / "a.tak"), "D:\\工程\\a.tak");
    EXPECT_EQ(platform::paths::toStoredPath("/elsewhere/a.tak"), "/elsewhere/a.tak");
    platform::paths::setDataRoot({});
    fs::remove_all(root);
}

namespace {

// "测量" as a Windows machine names a folder (GBK), which is what a plain copy brings to Linux.
const std::string kGbk = "\xB2\xE2\xC1\xBF";

} // namespace

// A GBK-named folder keeps its bytes through the shared files: written as text that GBK turns back
// into the same bytes, and read back to the folder that exists, while a UTF-8 name stays UTF-8.
TEST(Paths, AGbkNamedFolderSurvivesAsItsBytes)
{
    namespace fs = std::filesystem;
    QTemporaryDir dir;
    const fs::path top = dir.path().toStdString();
    fs::create_directories(top / kGbk / "Data");
    fs::create_directories(top / "工程" / "Data");

    EXPECT_EQ(platform::paths::pathText(top / kGbk / "a.tak"), (top / "测量" / "a.tak").string());
    EXPECT_EQ(platform::paths::pathText(top / "工程"), (top / "工程").string());
    EXPECT_EQ(platform::paths::pathText(top / "工程" / kGbk / "数据"), (top / "工程" / "测量" / "数据").string());
    fs::create_directories(top / "工程" / kGbk / "数据");
    EXPECT_EQ(platform::paths::onDisk(top / "工程" / "测量" / "数据"), top / "工程" / kGbk / "数据");
    EXPECT_EQ(platform::utf8ToGbk(platform::paths::pathText(top / kGbk)), platform::utf8ToGbk(top.string()) + "/" + kGbk);

    struct Case {
        fs::path text; // as read from a file or typed
        fs::path disk;
    };
    const Case cases[] = {
        {top / "测量" / "Data" / "T1.org", top / kGbk / "Data" / "T1.org"}, // the file need not exist yet
        {top / "工程" / "Data", top / "工程" / "Data"},                      // UTF-8 on disk too
        {top / "测量", top / kGbk},
        {top / "无此" / "测量", top / "无此" / "测量"},                       // below a missing folder
        {top / kGbk / "Data", top / kGbk / "Data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::paths::onDisk(c.text), c.disk) << c.text;
    // What a stored path reads back to.
    EXPECT_EQ(platform::paths::fromStoredPath(platform::paths::pathText(top / kGbk / "Data" / "x.org"), "/"),
              top / kGbk / "Data" / "x.org");

    // Where both forms exist, the one written is the one meant.
    fs::create_directories(top / "测量");
    EXPECT_EQ(platform::paths::onDisk(top / "测量" / "Data"), top / "测量" / "Data");
}

// Qt shows a name that is no UTF-8 with replacement characters; the dialog's answer is matched to
// the entry shown that way, unless two entries look the same.
TEST(Paths, AFileDialogAnswerFindsTheFolderItShowed)
{
    namespace fs = std::filesystem;
    QTemporaryDir dir;
    const fs::path top = dir.path().toStdString();
    fs::create_directories(top / kGbk);
    std::ofstream(top / kGbk / "a.tak") << "x";
    const QString shown = dir.path() + QLatin1Char('/') + QFile::decodeName(QByteArray::fromStdString(kGbk)) + QStringLiteral("/a.tak");
    ASSERT_TRUE(shown.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(platform::paths::fromDialogPath(shown), top / kGbk / "a.tak");
    EXPECT_EQ(platform::paths::fromDialogPath(dir.path() + QStringLiteral("/工程/b.tak")), top / "工程" / "b.tak");

    // Another folder that Qt shows the same way: which one was meant cannot be told.
    fs::create_directories(top / "\xB3\xE2\xC1\xBF");
    EXPECT_FALSE(fs::exists(platform::paths::fromDialogPath(shown)));
}

#include <gtest/gtest.h>

#include "platform/paths.h"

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

// A project's coordinate-parameter file as a crew's disk may hold it: cut short, with a key lost, or
// gone. Opening the project in the window a crew starts never puts it on a default grid unasked.
#include <gtest/gtest.h>

#include <QMessageBox>

#include <filesystem>
#include <fstream>
#include <memory>

#include "composed_kestrova.h"
#include "platform/text.h"
#include "project/project_session.h"

namespace {

namespace fs = std::filesystem;
using apptest::ComposedKestrova;
using apptest::ModalWindows;
using apptest::bytesOf;
using apptest::closeAnswering;

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes without the line that starts with `key`.
std::string withoutLine(const std::string& bytes, const std::string& key)
{
    const std::size_t at = bytes.find(key);
    return at == std::string::npos ? bytes : bytes.substr(0, at) + bytes.substr(bytes.find('\n', at) + 1);
}

struct MadeProject {
    std::shared_ptr<testsupport::PrivateFolders> folders = std::make_shared<testsupport::PrivateFolders>();
    fs::path settingsFile, coordParFile;
    std::string settings, coordPar; // the bytes the program wrote
};

// A project made through the wizard, and the program closed.
MadeProject madeProject()
{
    MadeProject p;
    ComposedKestrova kestrova(p.folders);
    ModalWindows modals;
    EXPECT_TRUE(kestrova.createProject(modals, QStringLiteral("harbour")));
    CMainFrame& frame = kestrova.frame();
    p.settingsFile = frame.m_szProjectFolder / frame.m_szProjectFileName;
    p.coordParFile = frame.m_szProjectFolder / project::CoordParFileName(frame.m_szProjectFileName);
    EXPECT_TRUE(closeAnswering(kestrova, modals));
    p.settings = bytesOf(p.settingsFile);
    p.coordPar = bytesOf(p.coordParFile);
    EXPECT_NE(p.coordPar.find("dFourX="), std::string::npos);
    return p;
}

TEST(CoordParOpen, AFileCutShortIsRefusedByNameAndAMissingOneIsReplacedOnlyOnTheCrewsYes)
{
    const MadeProject made = madeProject();
    const std::size_t four = made.coordPar.find("[FourPar]");
    ASSERT_NE(four, std::string::npos);
    const struct {
        const char* what;
        std::string coordPar; // empty: no file
        const char* box;      // the part of the box the crew answers
        QMessageBox::StandardButton answer;
        bool opens;
    } cases[] = {
        {"cut before [FourPar]", made.coordPar.substr(0, four), "缺少：[FourPar] nUseFour", QMessageBox::Ok, false},
        {"[FourPar] overwritten", made.coordPar.substr(0, four) + "\x01\x02garbage" + made.coordPar.substr(four + 9),
         "缺少：[FourPar] nUseFour", QMessageBox::Ok, false},
        {"dFourX= removed", withoutLine(made.coordPar, "dFourX="), "缺少：[FourPar] dFourX", QMessageBox::Ok, false},
        {"missing, the crew says no", "", "以默认坐标系统参数", QMessageBox::No, false},
        {"missing, the crew says yes", "", "以默认坐标系统参数", QMessageBox::Yes, true},
    };
    for (const auto& c : cases) {
        std::error_code ec;
        fs::remove(made.coordParFile, ec);
        if (!c.coordPar.empty())
            writeBytes(made.coordParFile, c.coordPar);
        ComposedKestrova kestrova(made.folders);
        ASSERT_TRUE(kestrova.ok()) << c.what;
        ModalWindows modals;
        modals.answerBox(QString::fromUtf8(c.box), c.answer);
        EXPECT_EQ(kestrova.openRecentProject(modals), c.opens) << c.what;
        EXPECT_TRUE(modals.sawBoxWith(QString::fromUtf8(c.box))) << c.what;
        if (c.opens) {
            EXPECT_EQ(bytesOf(made.coordParFile).find("[FourPar]") != std::string::npos, true) << "defaults written";
        } else {
            EXPECT_EQ(fs::exists(made.coordParFile), !c.coordPar.empty()) << c.what;
            if (!c.coordPar.empty())
                EXPECT_EQ(bytesOf(made.coordParFile), c.coordPar) << c.what << ": nothing written over it";
        }
        EXPECT_TRUE(closeAnswering(kestrova, modals)) << c.what;
    }
}

// An older version's project may have a coordinate-parameter file without a key: it opens, the key
// at its default and the rest as the file holds it.
TEST(CoordParOpen, AnOlderProjectsFileWithoutAKeyReadsItsDefault)
{
    const MadeProject made = madeProject();
    std::string older = made.settings;
    const std::size_t version = older.find("szSoftVersion=");
    ASSERT_NE(version, std::string::npos);
    older = older.substr(0, version) + "szSoftVersion=2009.01.01\r\n" + older.substr(older.find('\n', version) + 1);
    writeBytes(made.settingsFile, older);
    const std::string lostKey = withoutLine(withoutLine(made.coordPar, "dFourK="), "dTCenter=");
    const std::size_t tx = lostKey.find("dTx=");
    writeBytes(made.coordParFile, lostKey.substr(0, tx) + "dTCenter=117.00000000\r\n" + lostKey.substr(tx));

    ComposedKestrova kestrova(made.folders);
    ASSERT_TRUE(kestrova.ok());
    ModalWindows modals;
    modals.answerBox(QString::fromUtf8("当前工程为以前版本!"), QMessageBox::Ok);
    ASSERT_TRUE(kestrova.openRecentProject(modals)) << modals.boxTexts().join('|').toStdString();
    EXPECT_EQ(kestrova.frame().m_ConvertPar.dFourK, 1.0);
    EXPECT_EQ(kestrova.frame().m_ConvertPar.dTCenter, 117.0);
    EXPECT_TRUE(closeAnswering(kestrova, modals));
}

} // namespace

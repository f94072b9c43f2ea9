// The protection's state from the mount table, the next boot's setting in the lower root, and what
// ewfmgr reports and changes on scratch trees.
#include <gtest/gtest.h>

#include <QStringList>

#include "ewftool/boot_setting.h"
#include "ewftool/ewfmgr_cli.h"
#include "ewftool/overlay_root.h"
#include "ewftool_support.h"
#include "platform/mountinfo.h"

using namespace ewftool;
using ewftest::readFile;
using ewftest::tempPath;
using ewftest::writeFile;

namespace {

// What overlayroot leaves in the table after booting with overlayroot="tmpfs".
constexpr const char* kProtectedTable =
    "24 1 0:22 / / rw,relatime shared:1 - overlay overlayroot rw,lowerdir=/media/root-ro,upperdir=/media/root-rw/overlay,workdir=/media/root-rw/overlay-workdir/_\n"
    "25 24 8:1 / /media/root-ro ro,relatime shared:2 - ext4 /dev/sda1 ro\n"
    "26 24 0:23 / /media/root-rw rw,relatime shared:3 - tmpfs tmpfs-root rw\n"
    "27 24 0:5 / /dev rw,nosuid,relatime shared:4 - devtmpfs udev rw,size=4026520k\n";

constexpr const char* kPlainTable =
    "24 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro\n"
    "27 24 0:5 / /dev rw,nosuid,relatime shared:4 - devtmpfs udev rw,size=4026520k\n";

} // namespace

TEST(Mountinfo, ProtectedAndPlainRoots)
{
    const OverlayLayout shielded = overlayLayout(parseMountInfo(kProtectedTable), "/");
    EXPECT_TRUE(shielded.overlay);
    EXPECT_EQ(shielded.lower, "/media/root-ro");
    EXPECT_EQ(shielded.upper, "/media/root-rw/overlay");
    ASSERT_TRUE(shielded.lowerMount);
    EXPECT_TRUE(shielded.lowerMount->readOnly());
    EXPECT_TRUE(shielded.lowerMount->superblockReadOnly());
    EXPECT_TRUE(shielded.problem.empty());

    const OverlayLayout plain = overlayLayout(parseMountInfo(kPlainTable), "/");
    EXPECT_FALSE(plain.overlay);
    EXPECT_EQ(plain.lower, "/");
    ASSERT_TRUE(plain.lowerMount);
    EXPECT_FALSE(plain.lowerMount->readOnly());
}

TEST(Mountinfo, LaterMountsCoverEarlierOnesAndEscapesAreRead)
{
    // A root mounted over another one: the later entry is what the system sees. Paths with blanks
    // and commas come escaped; a bind mount can be read-only while its disk is writable.
    const std::string table = std::string(kPlainTable)
        + "40 1 0:40 / / rw - overlay overlay rw,lowerdir=/srv/low\\054er\\040dir:/srv/base,upperdir=/srv/up,workdir=/srv/work\n"
          "41 40 8:2 /x /srv/low,er\\040dir ro,relatime - ext4 /dev/sdb1 rw\n"
          "malformed line\n";
    const std::vector<MountEntry> mounts = parseMountInfo(table);
    ASSERT_EQ(mounts.size(), 4u);
    const OverlayLayout layout = overlayLayout(mounts, "/");
    EXPECT_TRUE(layout.overlay);
    EXPECT_EQ(layout.lower, "/srv/low,er dir");
    EXPECT_FALSE(layout.problem.empty()) << "two lower layers cannot be committed into one";
    ASSERT_TRUE(layout.lowerMount);
    EXPECT_TRUE(layout.lowerMount->readOnly());
    EXPECT_FALSE(layout.lowerMount->superblockReadOnly());
    EXPECT_FALSE(overlayLayout(mounts, "/srv/").overlay);
}

TEST(BootSetting, LastAssignmentOfTheShellFileCounts)
{
    const struct {
        const char* text;
        std::optional<std::string> value;
    } cases[] = {
        {"overlayroot=\"tmpfs\"\n", "tmpfs"},
        {"overlayroot=''\n", ""},
        {"overlayroot=tmpfs # in memory\n", "tmpfs"},
        {"  export overlayroot=\"disabled\"\n", "disabled"},
        {"overlayroot=\"tmpfs\"\noverlayroot=\"disabled\"\n", "disabled"},
        {"# overlayroot=\"tmpfs\"\noverlayroot_cfgdisk=\"disabled\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(overlayrootValue(c.text), c.value) << c.text;
}

TEST(BootSetting, LocalFileOverridesAndWritingKeepsOtherLines)
{
    QTemporaryDir dir;
    const auto lower = tempPath(dir);
    EXPECT_FALSE(readBootSetting(lower).protect) << "no files: overlayroot is off";
    writeFile(lower / kOverlayrootConf, "overlayroot=\"tmpfs\"\noverlayroot_cfgdisk=\"disabled\"\n");
    EXPECT_TRUE(readBootSetting(lower).protect);

    writeFile(lower / kOverlayrootLocalConf, "# kept\noverlayroot=\"tmpfs\"\nfoo=1\noverlayroot=tmpfs\n");
    ASSERT_EQ(writeBootSetting(lower, false), "");
    EXPECT_EQ(readFile(lower / kOverlayrootLocalConf), "# kept\noverlayroot=\"disabled\"\nfoo=1\n");
    EXPECT_FALSE(readBootSetting(lower).protect);
    EXPECT_EQ(readBootSetting(lower).value, "disabled");
    ASSERT_EQ(writeBootSetting(lower, true), "");
    EXPECT_TRUE(readBootSetting(lower).protect);
    EXPECT_EQ(readFile(lower / kOverlayrootConf), "overlayroot=\"tmpfs\"\noverlayroot_cfgdisk=\"disabled\"\n")
        << "the package's own file is never changed";
}

// A scratch system whose root is an overlay by the mount table: the status counts the upper layer
// and reads the boot setting from the lower root, never from the overlay's view.
TEST(OverlayRootFilter, StatusOfAScratchOverlay)
{
    QTemporaryDir dir;
    const auto base = tempPath(dir);
    writeFile(base / "root" / kOverlayrootConf, "overlayroot=\"tmpfs\"\n");
    writeFile(base / "lower" / kOverlayrootConf, "overlayroot=\"\"\n");
    writeFile(base / "upper/etc/hostname", "boat\n");
    writeFile(base / "upper/var/log/syslog", std::string(3000, 'x'));
    writeFile(base / "mountinfo", "30 1 0:40 / " + (base / "root").string() + " rw - overlay overlayroot rw,lowerdir="
                                      + (base / "lower").string() + ",upperdir=" + (base / "upper").string() + ",workdir=/w\n");

    OverlayRootFilter filter({base / "root", base / "mountinfo", {}});
    const FilterStatus status = filter.status();
    EXPECT_TRUE(status.protectedNow);
    EXPECT_EQ(status.lowerRoot, base / "lower");
    EXPECT_EQ(status.changes.entries, 5u); // etc, etc/hostname, var, var/log, var/log/syslog
    EXPECT_EQ(status.changes.bytes, 3005u);
    EXPECT_FALSE(status.protectNextBoot);
    const std::string report = formatStatus(status);
    EXPECT_NE(report.find("写保护      已打开"), std::string::npos) << report;
    EXPECT_NE(report.find("下次开机    已关闭"), std::string::npos) << report;
}

// ewfmgr on a scratch root that is not protected: -enable writes the setting into the root itself
// (it is the lasting root then), -commitanddisable has nothing to commit and turns it off again.
TEST(Ewfmgr, EnableAndDisableOnAPlainScratchRoot)
{
    QTemporaryDir dir;
    const auto root = tempPath(dir);
    writeFile(root / kOverlayrootConf, "overlayroot=\"\"\n");
    const QStringList rootArgs{QStringLiteral("--root"), QString::fromStdString(root.string()), QStringLiteral("c:")};
    std::string out;

    EXPECT_EQ(runEwfmgr(rootArgs + QStringList{QStringLiteral("-all")}, {}, out), kEwfmgrOk);
    EXPECT_NE(out.find("写保护      已关闭"), std::string::npos) << out;

    EXPECT_EQ(runEwfmgr(rootArgs + QStringList{QStringLiteral("-ENABLE")}, {}, out), kEwfmgrOk) << out;
    EXPECT_EQ(overlayrootValue(readFile(root / kOverlayrootLocalConf)), "tmpfs");
    EXPECT_NE(out.find("下次开机    已打开（overlayroot=\"tmpfs\"）"), std::string::npos) << out;

    EXPECT_EQ(runEwfmgr(rootArgs + QStringList{QStringLiteral("-commitanddisable")}, {}, out), kEwfmgrOk) << out;
    EXPECT_EQ(overlayrootValue(readFile(root / kOverlayrootLocalConf)), "disabled");
    EXPECT_NE(out.find("没有要提交的改动"), std::string::npos) << out;

    for (const QStringList& wrong : {QStringList{QStringLiteral("-all")}, QStringList{QStringLiteral("d:")},
                                     QStringList{QStringLiteral("c:"), QStringLiteral("-format")}})
        EXPECT_EQ(runEwfmgr(wrong, {}, out), kEwfmgrUsage) << wrong.join(' ').toStdString();
}

// Without overlayroot the simulation answers: whatever was asked, it never claims a protection.
TEST(Ewfmgr, SimulationNeverReportsAProtection)
{
    QTemporaryDir dir;
    const auto base = tempPath(dir);
    std::filesystem::create_directories(base / "root");
    FilterPaths paths{base / "root", "/proc/self/mountinfo", base / "state"};
    std::unique_ptr<WriteFilter> filter = makeWriteFilter(paths);
    ASSERT_TRUE(filter->enableOnNextBoot().ok);
    const FilterStatus status = filter->status();
    EXPECT_EQ(status.backend, "模拟");
    EXPECT_FALSE(status.protectedNow);
    EXPECT_FALSE(status.protectNextBoot);
    EXPECT_NE(status.note.find("enable"), std::string::npos) << "the request is remembered as a request";
    EXPECT_EQ(formatStatus(status).find("已打开"), std::string::npos) << formatStatus(status);
    EXPECT_FALSE(filter->changesNeedAdministrator());
}

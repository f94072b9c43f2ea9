// Which folders lose their files at a restart: those on an overlay whose upper layer is in memory.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/mountinfo.h"

namespace {

using platform::lostAtRestart;
using platform::parseMountInfo;

// Booted with overlayroot="tmpfs": the disk's root read-only below /, the changes in memory; a data
// disk mounted at /data and /tmp in memory of its own.
constexpr const char* kProtectedRoot =
    "24 1 0:22 / / rw,relatime shared:1 - overlay overlayroot rw,lowerdir=/media/root-ro,upperdir=/media/root-rw/overlay,workdir=/media/root-rw/overlay-workdir/_\n"
    "25 24 8:1 / /media/root-ro ro,relatime shared:2 - ext4 /dev/sda1 ro\n"
    "26 24 0:23 / /media/root-rw rw,relatime shared:3 - tmpfs tmpfs-root rw\n"
    "28 24 8:17 / /data rw,relatime shared:5 - ext4 /dev/sdb1 rw\n"
    "29 24 0:30 / /tmp rw,nosuid,nodev shared:6 - tmpfs tmpfs rw\n";

// A container's root: an overlay whose upper layer lies on a disk the table does not show.
constexpr const char* kContainerRoot =
    "600 550 0:50 / / rw,relatime - overlay overlay rw,lowerdir=/var/lib/docker/overlay2/l/AB:/var/lib/docker/overlay2/l/CD,upperdir=/var/lib/docker/overlay2/ef/diff,workdir=/var/lib/docker/overlay2/ef/work\n";

// An overlay kept on a disk of its own (overlayroot="device:dev=/dev/sdc1"): the changes last.
constexpr const char* kDiskUpper =
    "24 1 0:22 / / rw,relatime - overlay overlayroot rw,lowerdir=/media/root-ro,upperdir=/media/root-rw/overlay,workdir=/media/root-rw/overlay-workdir/_\n"
    "25 24 8:1 / /media/root-ro ro,relatime - ext4 /dev/sda1 ro\n"
    "26 24 8:33 / /media/root-rw rw,relatime - ext4 /dev/sdc1 rw\n";

constexpr const char* kPlainRoot = "24 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro\n";

TEST(Mountinfo, OnlyFoldersOnAnOverlayKeptInMemoryAreLostAtRestart)
{
    struct Case {
        const char* table;
        const char* folder;
        bool lost;
    } cases[] = {
        {kProtectedRoot, "/home/crew/survey-data/测区A/", true},
        {kProtectedRoot, "/", true},
        {kProtectedRoot, "/data/survey/测区A/", false}, // a disk of its own
        {kProtectedRoot, "/database/测区A/", true},     // not below /data: on the root
        {kProtectedRoot, "/tmp/测区A/", false},         // in memory, but no disk is protected there
        {kContainerRoot, "/home/crew/测区A/", false},
        {kDiskUpper, "/home/crew/测区A/", false},
        {kPlainRoot, "/home/crew/测区A/", false},
        {"", "/home/crew/测区A/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lostAtRestart(parseMountInfo(c.table), c.folder), c.lost) << c.folder << "\n" << c.table;
}

} // namespace

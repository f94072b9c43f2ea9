// Committing a real overlay: a scratch system is mounted the way overlayroot mounts the boat PC's
// root (the disk read-only below, an overlay over it), changed through the overlay and committed
// with ewfmgr; the disk must then hold exactly what the overlay showed. The mounts live in a private
// mount namespace, so they vanish with the script and never touch the machine's own tree.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <sys/stat.h>

#include "ewftool/boot_setting.h"
#include "ewftool_support.h"

using ewftest::readFile;
using ewftest::tempPath;
using ewftest::writeFile;
namespace fs = std::filesystem;

namespace {

constexpr int kCannotMount = 77;

// $1 scratch folder, $2 seed of the disk, $3 result folder, $4 ewfmgr. The disk is a tmpfs of its
// own, read-only as a whole, as overlayroot leaves the real disk.
constexpr const char* kSessionScript = R"SH(
set -e
T=$1; SEED=$2; OUT=$3; EWFMGR=$4
mkdir -p "$T"
mount -t tmpfs scratch "$T" 2>/dev/null || exit 77
mkdir "$T/lower" "$T/rw" "$T/root"
mount -t tmpfs disk "$T/lower"
cp -a "$SEED/." "$T/lower/"
mount -o remount,ro "$T/lower"
mkdir "$T/rw/upper" "$T/rw/work"
mount -t overlay overlayroot -o "lowerdir=$T/lower,upperdir=$T/rw/upper,workdir=$T/rw/work" "$T/root" || exit 77
cd "$T/root"
echo added > new.txt                      # a new file
mkdir -p newdir/deep && echo x > newdir/deep/f
echo edited >> etc/hostname               # an edit
rm usr/old.txt                            # a deletion (whiteout)
rm -r var/cache                           # a deleted folder
rm -r opt/app && mkdir opt/app && echo v2 > opt/app/bin   # a replaced folder (opaque)
rm etc/motd && ln -s hostname etc/motd    # a file replaced by a link
ln -s ../new.txt usr/link-to-new          # a new link
chmod 0600 usr/keep.txt                   # metadata only
rm srv/was-folder -r && echo now-a-file > srv/was-folder
echo one > usr/hard1 && ln usr/hard1 usr/hard2
cd /
cp -a "$T/root/." "$OUT/merged/"
"$EWFMGR" --root "$T/root" c: -all > "$OUT/before.txt"
"$EWFMGR" --root "$T/root" c: -commitanddisable > "$OUT/commit.txt"
cp -a "$T/lower/." "$OUT/lower/"
grep " $T/lower " /proc/self/mountinfo > "$OUT/lower-mount.txt"
)SH";

// One line per entry: path, kind, mode, owner, size or link target, and a file's text.
std::map<std::string, std::string> manifest(const fs::path& top)
{
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
        struct stat st{};
        ::lstat(it->path().c_str(), &st);
        std::string line = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid);
        if (S_ISLNK(st.st_mode))
            line += " -> " + fs::read_symlink(it->path()).string();
        else if (S_ISREG(st.st_mode))
            line += " " + readFile(it->path()) + " links " + std::to_string(st.st_nlink);
        entries[it->path().lexically_relative(top).string()] = line;
    }
    return entries;
}

void seedDisk(const fs::path& seed)
{
    writeFile(seed / ewftool::kOverlayrootConf, "overlayroot=\"tmpfs\"\n");
    writeFile(seed / "etc/hostname", "boat\n");
    writeFile(seed / "etc/motd", "welcome\n");
    writeFile(seed / "usr/old.txt", "old\n");
    writeFile(seed / "usr/keep.txt", "keep\n");
    writeFile(seed / "var/cache/a/b.bin", "cached\n");
    writeFile(seed / "opt/app/bin", "v1\n");
    writeFile(seed / "opt/app/lib/old.so", "lib\n");
    writeFile(seed / "srv/was-folder/inner", "inner\n");
}

} // namespace

TEST(OverlayCommit, DiskEqualsTheOverlayAfterCommit)
{
    QTemporaryDir dir;
    const fs::path base = tempPath(dir);
    seedDisk(base / "seed");
    fs::create_directories(base / "out/merged");
    fs::create_directories(base / "out/lower");

    QProcess session;
    session.setProcessChannelMode(QProcess::MergedChannels);
    session.start(QStringLiteral("unshare"),
                  {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"), QStringLiteral("sh"),
                   QStringLiteral("-c"), QString::fromLatin1(kSessionScript), QStringLiteral("session"),
                   QString::fromStdString((base / "t").string()), QString::fromStdString((base / "seed").string()),
                   QString::fromStdString((base / "out").string()), QStringLiteral(EWFMGR_BINARY)});
    ASSERT_TRUE(session.waitForFinished(50000));
    const std::string said = session.readAll().toStdString();
    if (session.exitCode() == kCannotMount || (session.exitCode() != 0 && said.find("unshare:") == 0))
        GTEST_SKIP() << "mounting is not permitted here: " << said;
    ASSERT_EQ(session.exitCode(), 0) << said;

    const std::string before = readFile(base / "out/before.txt");
    EXPECT_NE(before.find("写保护      已打开"), std::string::npos) << before;
    EXPECT_NE(before.find("（只读）"), std::string::npos) << before;
    const std::string commit = readFile(base / "out/commit.txt");
    EXPECT_NE(commit.find("请立即重启系统"), std::string::npos) << commit;
    EXPECT_NE(commit.find("下次开机    已关闭"), std::string::npos) << commit;
    EXPECT_NE(readFile(base / "out/lower-mount.txt").find(" ro"), std::string::npos) << "the disk is read-only again";

    // The disk now holds the overlay's view; only the boot setting differs, as the commit turned it off.
    std::map<std::string, std::string> merged = manifest(base / "out/merged");
    std::map<std::string, std::string> lower = manifest(base / "out/lower");
    EXPECT_EQ(ewftool::overlayrootValue(readFile(base / "out/lower" / ewftool::kOverlayrootLocalConf)), "disabled");
    lower.erase(ewftool::kOverlayrootLocalConf);
    EXPECT_EQ(lower, merged);
    EXPECT_EQ(lower.count("usr/old.txt") + lower.count("var/cache") + lower.count("opt/app/lib"), 0u);
    EXPECT_EQ(lower["usr/link-to-new"].substr(lower["usr/link-to-new"].find("->")), "-> ../new.txt");
    EXPECT_NE(lower["usr/hard2"].find("links 2"), std::string::npos) << "two names of one file stay one file";
}

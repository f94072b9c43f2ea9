/*
 * Works out from the mount table whether the root is an overlay and which folder is its lasting
 * lower root, then reports on that layout or changes it. Each public operation derives the layout
 * afresh, so nothing about the mounts is cached between calls. The two commands hold a
 * WritableLower while they write, so an early return also tries to make the lower root read-only
 * again. A commit copies the upper layer down first and changes the boot setting second. That
 * setting is read from and written to the lower root, the part that outlasts the session.
 */
#include "ewftool/overlay_root.h"

#include <QProcess>
#include <QStringList>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "ewftool/boot_setting.h"
#include "ewftool/overlay_commit.h"
#include "platform/text.h"

namespace ewftool {
namespace {

constexpr int kMountCommandWaitMs = 60000;
constexpr const char* kDropCaches = "/proc/sys/vm/drop_caches";

// Empty when `mount -o options point` succeeded, else what it said.
std::string remount(const std::string& options, const std::filesystem::path& point)
{
    QProcess mount;
    // Merged so that what mount prints on stderr is in the text returned at the end.
    mount.setProcessChannelMode(QProcess::MergedChannels);
    mount.start(QStringLiteral("mount"), {QStringLiteral("-o"), QString::fromStdString(options),
                                          QString::fromStdString(point.string())});
    if (!mount.waitForStarted())
        return "mount: " + mount.errorString().toStdString();
    // After a timeout the process is killed and waited for again, so that it is reaped before the
    // QProcess goes out of scope.
    if (!mount.waitForFinished(kMountCommandWaitMs)) {
        mount.kill();
        mount.waitForFinished();
        return "mount -o " + options + "：没有响应";
    }
    if (mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0)
        return {};
    return QString::fromLocal8Bit(mount.readAll()).trimmed().toStdString();
}

// Makes the lower root writable for as long as it lives and read-only again after, the way it was:
// overlayroot mounts the disk read-only as a whole; a read-only bind mount only blocks this place.
class WritableLower {
public:
    explicit WritableLower(const std::optional<MountEntry>& mount)
    {
        // With no mount at the lower root, or one already writable, m_restore stays empty and
        // restore() later has nothing to undo.
        if (!mount || !mount->readOnly())
            return;
        // The matching pair of options matters: "bind" limits the change to this mount point,
        // while a plain remount changes the filesystem itself. A disk mounted read-only as a whole
        // gets "remount,rw" now and "remount,ro" later.
        const bool wholeDisk = mount->superblockReadOnly();
        m_point = mount->mountPoint;
        m_restore = wholeDisk ? "remount,ro" : "remount,bind,ro";
        // If this fails, nothing was opened up, so the restore step is cancelled and the caller
        // finds the reason in error().
        m_error = remount(wholeDisk ? "remount,rw" : "remount,bind,rw", m_point);
        if (!m_error.empty())
            m_restore.clear();
    }
    ~WritableLower() { restore(); }
    // Makes the lower root read-only again; empty when it is, else a warning for the report.
    std::string restore()
    {
        // Also makes a second call harmless: the destructor does nothing once a caller has
        // restored explicitly to obtain the warning.
        if (m_restore.empty())
            return {};
        ::sync();
        std::string error = remount(m_restore, m_point);
        if (!error.empty()) {
            // The kernel refuses while files replaced on the disk are still held by the overlay's
            // cached entries; dropping the unused entries lets them go.
            std::ofstream(kDropCaches) << "2\n";
            error = remount(m_restore, m_point);
        }
        // Cleared even after a failed second try, so the destructor does not repeat it; the
        // returned text is then the only notice that the place is still writable.
        m_restore.clear();
        return error.empty() ? error : "\n警告：重启之前 " + m_point.string() + " 一直可写：" + error;
    }
    WritableLower(const WritableLower&) = delete;
    WritableLower& operator=(const WritableLower&) = delete;

    const std::string& error() const { return m_error; }

private:
    std::filesystem::path m_point;
    std::string m_restore;
    std::string m_error;
};

// The first layer of an overlay's lowerdir; layers are separated by ':', which a path escapes.
std::string topLowerLayer(const std::string& lowerdir, bool& more)
{
    std::string layer;
    more = false;
    for (std::size_t i = 0; i < lowerdir.size(); ++i) {
        if (lowerdir[i] == '\\' && i + 1 < lowerdir.size()) {
            layer += lowerdir[++i];
        } else if (lowerdir[i] == ':') {
            more = true;
            break;
        } else {
            layer += lowerdir[i];
        }
    }
    return layer;
}

} // namespace

// A root that is no overlay is its own lower root. An overlay without lowerdir or upperdir keeps
// overlay false but sets problem, which makes a commit stop instead of treating the root as
// unprotected.
OverlayLayout overlayLayout(const std::vector<MountEntry>& mounts, const std::filesystem::path& root)
{
    OverlayLayout layout;
    layout.lower = root;
    const std::optional<MountEntry> rootMount = visibleMountAt(mounts, root);
    if (!rootMount || rootMount->fsType != "overlay") {
        layout.lowerMount = rootMount;
        return layout;
    }
    const std::optional<std::string> lower = rootMount->superOption("lowerdir");
    const std::optional<std::string> upper = rootMount->superOption("upperdir");
    if (!lower || !upper) {
        layout.problem = "根目录是没有可写上层的 overlay";
        return layout;
    }
    bool moreLayers = false;
    layout.overlay = true;
    layout.lower = topLowerLayer(*lower, moreLayers);
    layout.upper = *upper;
    layout.lowerMount = visibleMountAt(mounts, layout.lower);
    // The layout stays filled in for status reports; only a commit is ruled out, since it would
    // write into the top lower layer alone.
    if (moreLayers)
        layout.problem = "该 overlay 有不止一个下层";
    return layout;
}

// Folders, links and whiteouts count as entries, but only regular files add bytes. A folder
// holding a 100-byte file and a link gives 3 entries and 100 bytes.
ChangeSize measureChanges(const std::filesystem::path& upper)
{
    namespace fs = std::filesystem;
    ChangeSize size;
    std::error_code ec;
    fs::recursive_directory_iterator it(upper, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        size.complete = false;
        return size;
    }
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) {
            size.complete = false;
            break;
        }
        ++size.entries;
        struct stat st{};
        // lstat looks at the link itself, so a link's target, which may lie outside the upper
        // layer, is not added.
        if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
            size.bytes += static_cast<std::uint64_t>(st.st_size);
    }
    return size;
}

OverlayRootFilter::OverlayRootFilter(FilterPaths paths) : m_paths(std::move(paths)) {}

OverlayLayout OverlayRootFilter::layout() const
{
    std::string table;
    platform::readFileBytes(m_paths.mountInfo, table);
    return overlayLayout(parseMountInfo(table), m_paths.root);
}

FilterStatus OverlayRootFilter::status()
{
    const OverlayLayout layout = this->layout();
    FilterStatus status;
    status.backend = "overlayroot";
    status.protectedNow = layout.overlay;
    status.lowerRoot = layout.lower;
    status.lowerReadOnly = layout.lowerMount && layout.lowerMount->readOnly();
    status.upperDir = layout.upper;
    if (layout.overlay)
        status.changes = measureChanges(layout.upper);
    // Read from the lower root because setNextBoot() and commitAndDisable() write it there.
    const BootSetting boot = readBootSetting(layout.lower);
    status.protectNextBoot = boot.protect;
    status.nextBootValue = boot.value;
    status.note = layout.problem;
    return status;
}

Outcome OverlayRootFilter::setNextBoot(const OverlayLayout& layout, bool protect)
{
    WritableLower writable(layout.lowerMount);
    if (!writable.error().empty())
        return {false, "无法使 " + layout.lower.string() + " 可写：" + writable.error()};
    if (std::string error = writeBootSetting(layout.lower, protect); !error.empty())
        return {false, error};
    // restore() is called here rather than left to the destructor, which would drop its warning.
    return {true, (protect ? "从下次开机起根目录受写保护。" : "下次开机后根目录不再受写保护。")
                      + writable.restore()};
}

Outcome OverlayRootFilter::enableOnNextBoot() { return setNextBoot(layout(), true); }

Outcome OverlayRootFilter::commitAndDisable()
{
    const OverlayLayout layout = this->layout();
    // Tested before the overlay flag, because a layout can have a problem while overlay is false.
    if (!layout.problem.empty())
        return {false, "未提交：" + layout.problem + "。"};
    if (!layout.overlay) {
        Outcome outcome = setNextBoot(layout, false);
        if (outcome.ok)
            outcome.message = "没有要提交的改动：根目录未受写保护。" + outcome.message;
        return outcome;
    }
    WritableLower writable(layout.lowerMount);
    if (!writable.error().empty())
        return {false, "无法使 " + layout.lower.string() + " 可写：" + writable.error()};
    const CommitResult commit = commitUpperLayer(layout.upper, layout.lower);
    // Returning here leaves the boot setting as it was, so a failed commit does not also turn off
    // protection for the next start.
    if (!commit.ok)
        return {false, "提交失败：" + commit.error + "\n开机设置未更改。"};
    // By now the changes are already on the disk, so the message reports the commit as done even
    // though the setting failed.
    if (std::string error = writeBootSetting(layout.lower, false); !error.empty())
        return {false, "已提交，但" + error};
    const std::string warning = writable.restore();
    // The kernel does not promise a consistent view once a lower layer changed beneath a mounted
    // overlay, so the session must end here.
    return {true, "已将 " + std::to_string(commit.entries) + " 项改动提交到 " + layout.lower.string()
                      + "；下次开机后根目录不再受写保护。\n"
                      + "运行中的 overlay 之下的系统盘已写入，请立即重启系统。" + warning};
}

} // namespace ewftool

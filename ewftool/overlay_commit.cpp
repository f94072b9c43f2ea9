#include "ewftool/overlay_commit.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/temporary_files.h"
#include "platform/file_error.h"

namespace ewftool {
namespace fs = std::filesystem;
namespace {

// The overlay keeps its own bookkeeping in these attributes (user.* with the userxattr option).
constexpr std::string_view kOverlayAttributePrefixes[] = {"trusted.overlay.", "user.overlay."};

bool isOverlayAttribute(std::string_view name)
{
    for (std::string_view prefix : kOverlayAttributePrefixes)
        if (name.substr(0, prefix.size()) == prefix)
            return true;
    return false;
}

std::vector<std::string> attributeNames(const fs::path& path)
{
    std::vector<std::string> names;
    const ssize_t size = ::llistxattr(path.c_str(), nullptr, 0);
    if (size <= 0)
        return names;
    std::string list(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::llistxattr(path.c_str(), list.data(), list.size());
    for (std::size_t at = 0; got > 0 && at < static_cast<std::size_t>(got);) {
        names.emplace_back(list.c_str() + at);
        at += names.back().size() + 1;
    }
    return names;
}

bool readAttribute(const fs::path& path, const std::string& name, std::string& value)
{
    const ssize_t size = ::lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
    if (size < 0)
        return false;
    value.assign(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
    if (got < 0)
        return false;
    value.resize(static_cast<std::size_t>(got));
    return true;
}

// The value of the overlay's own attribute `feature` ("opaque"), under either prefix.
bool overlayAttribute(const fs::path& path, std::string_view feature, std::string& value)
{
    for (std::string_view prefix : kOverlayAttributePrefixes)
        if (readAttribute(path, std::string(prefix) + std::string(feature), value))
            return true;
    return false;
}

bool isWhiteout(const struct stat& st) { return S_ISCHR(st.st_mode) && st.st_rdev == makedev(0, 0); }

bool isOpaque(const fs::path& dir)
{
    std::string value;
    return overlayAttribute(dir, "opaque", value) && value == "y";
}

class Committer {
public:
    Committer(fs::path upper, fs::path lower) : m_upper(std::move(upper)), m_lower(std::move(lower)) {}

    CommitResult run()
    {
        if (checkSupported({}) && mergeFolder({}))
            m_result.ok = true;
        return m_result;
    }

private:
    bool fail(const std::string& what, const fs::path& path, int error)
    {
        m_result.error = what + " " + path.string() + "：" + platform::fileErrorText(error);
        return false;
    }

    std::vector<fs::path> children(const fs::path& rel)
    {
        std::vector<fs::path> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(m_upper / rel, ec))
            names.push_back(rel / entry.path().filename());
        if (ec)
            fail("无法读取", m_upper / rel, ec.value());
        return names;
    }

    // Walks the whole layer before anything is written, so a refused layer leaves the disk as it was.
    bool checkSupported(const fs::path& rel)
    {
        std::string value;
        for (const char* feature : {"redirect", "metacopy"})
            if (overlayAttribute(m_upper / rel, feature, value)) {
                m_result.error = "overlay 只改名或只复制了 " + (m_upper / rel).string() + " 的元数据（" + feature
                                 + "），请手工提交";
                return false;
            }
        struct stat st{};
        if (::lstat((m_upper / rel).c_str(), &st) != 0)
            return fail("无法读取", m_upper / rel, errno);
        if (!S_ISDIR(st.st_mode))
            return true;
        const std::vector<fs::path> names = children(rel);
        if (!m_result.error.empty())
            return false;
        for (const fs::path& child : names)
            if (!checkSupported(child))
                return false;
        return true;
    }

    bool mergeFolder(const fs::path& rel)
    {
        const std::vector<fs::path> names = children(rel);
        if (!m_result.error.empty())
            return false;
        for (const fs::path& child : names)
            if (!apply(child))
                return false;
        return true;
    }

    bool apply(const fs::path& rel)
    {
        const fs::path from = m_upper / rel;
        const fs::path to = m_lower / rel;
        struct stat st{};
        if (::lstat(from.c_str(), &st) != 0)
            return fail("无法读取", from, errno);
        ++m_result.entries;
        if (isWhiteout(st))
            return removeTree(to);
        if (S_ISDIR(st.st_mode))
            return applyFolder(rel, st);
        return replaceWithCopy(from, to, st);
    }

    bool applyFolder(const fs::path& rel, const struct stat& st)
    {
        const fs::path from = m_upper / rel;
        const fs::path to = m_lower / rel;
        struct stat existing{};
        const bool folderThere = ::lstat(to.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode);
        // An opaque folder hides everything the lower folder held: it was deleted and made anew.
        const bool keepLower = folderThere && !isOpaque(from);
        if (!keepLower) {
            if (!removeTree(to))
                return false;
            if (::mkdir(to.c_str(), 0700) != 0)
                return fail("无法创建", to, errno);
        }
        // Times last: filling the folder changes them.
        return mergeFolder(rel) && copyMetadata(from, to, st);
    }

    bool removeTree(const fs::path& path)
    {
        std::error_code ec;
        fs::remove_all(path, ec);
        return !ec || fail("无法删除", path, ec.value());
    }

    // A file, link or device node is made under a temporary name beside its place and renamed over
    // it, so the old one stays whole until the new one is complete.
    bool replaceWithCopy(const fs::path& from, const fs::path& to, const struct stat& st)
    {
        // A fresh name: each way of making the copy below fails on a name that exists, so nothing
        // already there (a link left in the disk's tree) is followed or replaced.
        const fs::path temp = platform::temporaryNameBeside(to);
        std::error_code ec;
        if (!makeCopy(from, temp, st)) {
            fs::remove(temp, ec);
            return false;
        }
        struct stat existing{};
        if (::lstat(to.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode) && !removeTree(to))
            return false;
        if (::rename(temp.c_str(), to.c_str()) != 0)
            return fail("无法替换", to, errno);
        return true;
    }

    bool makeCopy(const fs::path& from, const fs::path& temp, const struct stat& st)
    {
        // Names of one file in the layer stay names of one file on the disk.
        const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
        if (S_ISREG(st.st_mode) && st.st_nlink > 1) {
            if (auto first = m_linked.find(id); first != m_linked.end())
                return ::link(first->second.c_str(), temp.c_str()) == 0 || fail("无法链接", temp, errno);
            m_linked.emplace(id, m_lower / from.lexically_relative(m_upper));
        }
        if (S_ISREG(st.st_mode)) {
            std::error_code ec;
            if (!fs::copy_file(from, temp, ec))
                return fail("无法复制", from, ec.value());
        } else if (S_ISLNK(st.st_mode)) {
            std::error_code ec;
            const fs::path target = fs::read_symlink(from, ec);
            if (ec || ::symlink(target.c_str(), temp.c_str()) != 0)
                return fail("无法复制链接", from, ec ? ec.value() : errno);
        } else if (::mknod(temp.c_str(), st.st_mode, st.st_rdev) != 0) {
            return fail("无法复制设备节点", from, errno);
        }
        return copyMetadata(from, temp, st);
    }

    // Owner before mode (a change of owner clears the set-id bits), attributes after the owner (it
    // clears file capabilities), times last.
    bool copyMetadata(const fs::path& from, const fs::path& to, const struct stat& st)
    {
        if (::lchown(to.c_str(), st.st_uid, st.st_gid) != 0)
            return fail("无法设置属主", to, errno);
        if (!S_ISLNK(st.st_mode) && ::chmod(to.c_str(), st.st_mode & 07777) != 0)
            return fail("无法设置权限", to, errno);
        if (!copyAttributes(from, to))
            return false;
        const timespec times[2] = {st.st_atim, st.st_mtim};
        if (::utimensat(AT_FDCWD, to.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
            return fail("无法设置时间", to, errno);
        return true;
    }

    bool copyAttributes(const fs::path& from, const fs::path& to)
    {
        std::set<std::string> kept;
        std::string value;
        for (const std::string& name : attributeNames(from)) {
            if (isOverlayAttribute(name) || !readAttribute(from, name, value))
                continue;
            kept.insert(name);
            if (::lsetxattr(to.c_str(), name.c_str(), value.data(), value.size(), 0) != 0 && errno != ENOTSUP)
                return fail("无法设置属性 " + name, to, errno);
        }
        for (const std::string& name : attributeNames(to))
            if (!kept.count(name) && !isOverlayAttribute(name))
                ::lremovexattr(to.c_str(), name.c_str());
        return true;
    }

    fs::path m_upper;
    fs::path m_lower;
    CommitResult m_result;
    std::map<std::pair<dev_t, ino_t>, fs::path> m_linked; // first copy of each multiply linked file
};

} // namespace

CommitResult commitUpperLayer(const fs::path& upper, const fs::path& lower)
{
    return Committer(upper, lower).run();
}

} // namespace ewftool

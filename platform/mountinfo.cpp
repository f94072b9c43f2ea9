/*
 * Turns the text of the mount table into entries and answers which mount a path falls under,
 * purely by comparing path text. LostAtRestart supplies the two inputs, the kernel's table and a
 * path with its links resolved, and lostAtRestart decides from them alone. That decision climbs
 * from the path to its nearest mount, and for an overlay climbs again from its upper directory.
 * The order of the entries carries meaning, because a later line covers an earlier one at the same
 * place.
 */
#include "platform/mountinfo.h"

#include <fstream>
#include <iterator>

#include "platform/text.h"

namespace platform {
namespace {

// The kernel writes space, tab, newline, backslash (and, inside overlay options, the comma) as a
// backslash and three octal digits.
std::string unescapeOctal(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // The third digit sits at i + 3, so an escape cut off by the end of the field is copied as
        // it stands. "\040" gives 0, then 4, then 32, a space.
        if (field[i] == '\\' && i + 3 < field.size()) {
            int value = 0;
            bool digits = true;
            for (std::size_t k = 1; k <= 3; ++k) {
                const char c = field[i + k];
                digits = digits && c >= '0' && c <= '7';
                value = value * 8 + (c - '0');
            }
            if (digits) {
                out += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// The parts are views into `text`, which must outlive them. Runs of spaces yield no empty parts,
// so field numbers stay fixed; with a comma, empty parts are kept.
std::vector<std::string_view> splitOn(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(separator, start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (separator != ' ' || stop > start)
            parts.push_back(text.substr(start, stop - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

bool hasOption(std::string_view options, std::string_view name)
{
    for (std::string_view option : splitOn(options, ','))
        if (option == name)
            return true;
    return false;
}

std::optional<MountEntry> parseLine(std::string_view line)
{
    const std::vector<std::string_view> fields = splitOn(line, ' ');
    // id parent major:minor root mount-point options [optional fields...] - type source super-options
    std::size_t dash = 6;
    // The search starts at 6 because the optional fields vary in number. In "36 35 98:0 / /mnt ro
    // - ext4 /dev/sda1 rw" the dash is field 6, the type 7, the source 8 and the super-options 9.
    while (dash < fields.size() && fields[dash] != "-")
        ++dash;
    // Without a dash the index stops at or beyond the field count, so this one test also rejects
    // short lines and makes fields 4 and 5 certain to exist below.
    if (dash + 2 >= fields.size())
        return std::nullopt;
    MountEntry entry;
    entry.mountPoint = unescapeOctal(fields[4]);
    // Both option strings stay escaped, since superOption has to split them at real commas first.
    entry.mountOptions = std::string(fields[5]);
    entry.fsType = unescapeOctal(fields[dash + 1]);
    entry.source = unescapeOctal(fields[dash + 2]);
    if (dash + 3 < fields.size())
        entry.superOptions = std::string(fields[dash + 3]);
    return entry;
}

} // namespace

// Whole options are compared, so "errors=remount-ro" does not count as "ro".
bool MountEntry::superblockReadOnly() const { return hasOption(superOptions, "ro"); }

bool MountEntry::readOnly() const { return hasOption(mountOptions, "ro") || superblockReadOnly(); }

std::optional<std::string> MountEntry::superOption(std::string_view name) const
{
    // Split before unescaping: an escaped comma inside a path is not a separator.
    for (std::string_view option : splitOn(superOptions, ',')) {
        // The longer size keeps option[name.size()] in range, and the '=' test stops "upper" from
        // matching "upperdir=/x". "upperdir=" gives an empty string, not nullopt.
        if (option.size() > name.size() && option.substr(0, name.size()) == name && option[name.size()] == '=')
            return unescapeOctal(option.substr(name.size() + 1));
    }
    return std::nullopt;
}

std::vector<MountEntry> parseMountInfo(std::string_view text)
{
    std::vector<MountEntry> mounts;
    for (std::string_view line : platform::splitLines(text))
        if (auto entry = parseLine(line))
            mounts.push_back(std::move(*entry));
    return mounts;
}

std::filesystem::path comparablePath(const std::filesystem::path& path)
{
    // Works on the text only: symbolic links are not followed, and the path need not exist.
    std::filesystem::path normal = path.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path(); // "/a/b/" and "/a/b" are one place
    return normal;
}

std::optional<MountEntry> visibleMountAt(const std::vector<MountEntry>& mounts, const std::filesystem::path& point)
{
    const std::filesystem::path wanted = comparablePath(point);
    for (auto it = mounts.rbegin(); it != mounts.rend(); ++it)
        if (comparablePath(it->mountPoint) == wanted)
            return *it;
    return std::nullopt;
}

std::optional<MountEntry> mountHolding(const std::vector<MountEntry>& mounts, const std::filesystem::path& path)
{
    for (std::filesystem::path place = comparablePath(path);; place = place.parent_path()) {
        if (std::optional<MountEntry> mount = visibleMountAt(mounts, place))
            return mount;
        // The root is looked up before this stops the climb: "/a/b", "/a", "/", then nullopt.
        // Without the test the loop would never end, as the parent of "/" is "/".
        if (!place.has_relative_path())
            return std::nullopt;
    }
}

bool lostAtRestart(const std::vector<MountEntry>& mounts, const std::filesystem::path& path)
{
    const std::optional<MountEntry> mount = mountHolding(mounts, path);
    // A path directly on tmpfs also answers false; only an overlay is examined further.
    if (!mount || mount->fsType != "overlay")
        return false;
    const std::optional<std::string> upper = mount->superOption("upperdir");
    if (!upper)
        return false; // a read-only overlay keeps nothing at all, which the write itself reports
    const std::optional<MountEntry> upperMount = mountHolding(mounts, *upper);
    return upperMount && upperMount->fsType == "tmpfs";
}

bool LostAtRestart(const std::filesystem::path& path)
{
    std::ifstream in("/proc/self/mountinfo", std::ios::binary);
    if (!in)
        return false;
    const std::string table{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Through symbolic links to where the files would lie; a folder still to be made counts by its
    // nearest existing parent.
    std::error_code ec;
    std::filesystem::path place = std::filesystem::absolute(path, ec);
    // The mount lookup compares text, so a link has to be resolved first or the mount holding the
    // link would be judged. If resolving fails, the absolute path is used.
    if (std::filesystem::path real = std::filesystem::weakly_canonical(place, ec); !ec)
        place = std::move(real);
    return lostAtRestart(parseMountInfo(table), place);
}

} // namespace platform

#pragma once
// The kernel's table of mounts as /proc/self/mountinfo gives it: which filesystem is mounted where,
// with which options.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct MountEntry {
    std::filesystem::path mountPoint;
    std::string mountOptions; // per mount: "ro,relatime"
    std::string fsType;       // "overlay", "ext4"
    std::string source;
    std::string superOptions; // of the filesystem: "rw,lowerdir=...,upperdir=..."

    // True when writes through this mount are refused, by the mount or by its filesystem.
    bool readOnly() const;
    bool superblockReadOnly() const;
    // A filesystem option's value ("lowerdir"), unescaped; nullopt when the option is absent.
    std::optional<std::string> superOption(std::string_view name) const;
};

// Parses the whole table; malformed lines are passed over.
std::vector<MountEntry> parseMountInfo(std::string_view text);

// A path as the mount table names places: normalised, without a trailing separator.
std::filesystem::path comparablePath(const std::filesystem::path& path);

// The mount that is visible at `point`: the last one mounted there, since each covers the earlier.
std::optional<MountEntry> visibleMountAt(const std::vector<MountEntry>& mounts, const std::filesystem::path& point);

// The mount that holds the absolute `path` (which need not exist yet): the one visible at the path or
// at its nearest parent.
std::optional<MountEntry> mountHolding(const std::vector<MountEntry>& mounts, const std::filesystem::path& path);

// True when what is written under `path` only lives in memory, above a write-protected disk: the
// path lies on an overlay whose upper layer is on tmpfs (the protected system disk of overlayroot),
// so it is gone at the next restart.
bool lostAtRestart(const std::vector<MountEntry>& mounts, const std::filesystem::path& path);
// The same for this system's mounts as the kernel reports them now; false when it cannot tell.
bool LostAtRestart(const std::filesystem::path& path);

} // namespace platform

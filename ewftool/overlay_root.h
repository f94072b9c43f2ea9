#pragma once
// The overlay root as Debian's overlayroot builds it from the initramfs: the disk's root mounted
// read-only (the lower root, /media/root-ro) and / an overlay whose upper layer lives in memory.
#include <optional>

#include "ewftool/write_filter.h"
#include "platform/mountinfo.h"

namespace ewftool {

using platform::MountEntry;
using platform::parseMountInfo;
using platform::visibleMountAt;

// What the mount table says about the root.
struct OverlayLayout {
    bool overlay = false; // the root is an overlay with an upper layer
    std::filesystem::path lower; // the lasting root: the overlay's lower layer, or the root itself
    std::filesystem::path upper;
    std::optional<MountEntry> lowerMount; // the mount at the lower root, when it is one
    std::string problem; // why a commit cannot be done on this layout
};

OverlayLayout overlayLayout(const std::vector<MountEntry>& mounts, const std::filesystem::path& root);

// Counts what the upper layer holds.
ChangeSize measureChanges(const std::filesystem::path& upper);

class OverlayRootFilter : public WriteFilter {
public:
    explicit OverlayRootFilter(FilterPaths paths);
    FilterStatus status() override;
    Outcome enableOnNextBoot() override;
    Outcome commitAndDisable() override;
    bool changesNeedAdministrator() const override { return true; }

    OverlayLayout layout() const;

private:
    Outcome setNextBoot(const OverlayLayout& layout, bool protect);

    FilterPaths m_paths;
};

} // namespace ewftool

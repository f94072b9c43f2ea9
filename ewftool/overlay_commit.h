#pragma once
// Writing a session's changes to the disk: the overlay's upper layer copied into its lower layer,
// so that the lower tree becomes what the overlay showed. Files, folders and links are copied with
// their owner, mode, times and extended attributes; a whiteout deletes what it hides; an opaque
// folder replaces the lower folder's contents. Renamed folders and metadata-only copies (the
// overlay's redirect and metacopy features) would need the lower layer to be read through the
// overlay's rules, so a layer that uses them is refused before anything is written.
#include <cstdint>
#include <filesystem>
#include <string>

namespace ewftool {

struct CommitResult {
    bool ok = false;
    std::string error;
    std::uint64_t entries = 0; // upper-layer entries applied
};

CommitResult commitUpperLayer(const std::filesystem::path& upper, const std::filesystem::path& lower);

} // namespace ewftool

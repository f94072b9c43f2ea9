#pragma once
// DXF import into the chart: reads a file with CDxfReader, places every block insertion as plain
// entities (nested insertions included) and hands the result to the layer in one step.
//
// Insertion transform of a block point (N, E), block base (Nb, Eb), insertion point (N0, E0), scales
// sN (code 42) and sE (code 41), rotation r degrees counter-clockwise in the DXF plane:
//   N' = N0 + (N - Nb) cos r sN + (E - Eb) sin r sE,   E' = E0 + (E - Eb) cos r sE - (N - Nb) sin r sN.
// Radii, text sizes and pen widths are not scaled; texts turn by r, arc azimuths by -r. An insertion
// places its block once (no columns and rows) and its entities keep their own colours. A block that
// inserts itself, directly or through others, is placed without that insertion. Blocks are expanded
// with a stack of their own, never by recursion, so a chain of any depth costs no thread stack; a
// placed entity that would leave the coordinates' reach is refused and counted.
//
// Threads: ImportDxfFile runs on any thread and touches only its own data; AppendDxf changes the layer
// and belongs on the thread that changes layers (the user-interface thread).
#include <cstddef>
#include <filesystem>
#include <string>

#include "chart/dxf_reader.h"

namespace chart {

// Expansion is refused beyond this many placed items (an entity counts one, each polyline vertex one
// more): nested insertions multiply, and a file of a few kilobytes could otherwise ask for more than
// a boat PC holds. Two million items take some 0.3 to 0.8 GB (arcs are the largest records), four
// times what the largest file the program suggests (50 MB) holds of its own.
inline constexpr std::size_t kMaxPlacedEntities = 2'000'000;
// The same expansion is refused beyond this many bytes of placed records, their texts and vertices
// included: one long text placed a million times is few items but more memory than the PC has.
inline constexpr std::size_t kMaxPlacedBytes = std::size_t{1} << 30;

struct DxfImport {
    DxfReadResult result; // the reader's outcome, or the expansion's failure
    DxfEntities entities; // flat: no insertions left; empty after a failure
    DxfRefusals refused;  // entities left out, read or placed beyond reach
};

// The entities of the ENTITIES section and of every insertion, arcs completed. With a progress, the
// read reports its share and a cancel ends the import (status Cancelled, nothing kept).
DxfImport ImportDxfFile(const std::filesystem::path& path, ImportProgress* progress = nullptr);
// The same for a reader that has read its file.
DxfImport FlattenDxf(CDxfReader& reader, const ImportProgress* progress = nullptr);
// The import as a worker thread runs it: whatever goes wrong, memory included, comes back as a
// failed import instead of leaving the thread.
DxfImport ImportDxfFileOnWorker(const std::filesystem::path& path, ImportProgress* progress) noexcept;

// Appends to the layer's collections, one publication per kind.
void AppendDxf(CLayer& layer, DxfEntities entities);

} // namespace chart

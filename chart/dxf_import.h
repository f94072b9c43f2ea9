#pragma once
// DXF import into the chart: reads a file with CDxfReader, places every block insertion as plain
// entities (nested insertions included) and hands the result to the layer in one step.
//
// Insertion transform of a block point (N, E), block base (Nb, Eb), insertion point (N0, E0), scales
// sN (code 42) and sE (code 41), rotation r degrees counter-clockwise in the DXF plane:
//   N' = N0 + (N - Nb) cos r sN + (E - Eb) sin r sE,   E' = E0 + (E - Eb) cos r sE - (N - Nb) sin r sN.
// Radii, text sizes and pen widths are not scaled; texts turn by r, arc azimuths by -r. An insertion
// places its block once (no columns and rows) and its entities keep their own colours. A block that
// inserts itself, directly or through others, is placed without that insertion.
//
// Threads: ImportDxfFile runs on any thread and touches only its own data; AppendDxf changes the layer
// and belongs on the thread that changes layers (the user-interface thread).
#include <cstddef>
#include <filesystem>
#include <string>

#include "chart/dxf_reader.h"

namespace chart {

// Expansion stops beyond this many placed entities: nested insertions multiply, and a small file
// could otherwise ask for more entities than memory holds.
inline constexpr std::size_t kMaxPlacedEntities = 20'000'000;

struct DxfImport {
    DxfReadResult result; // the reader's outcome, or the expansion's failure
    DxfEntities entities; // flat: no insertions left; empty after a failure
};

// The entities of the ENTITIES section and of every insertion, arcs completed.
DxfImport ImportDxfFile(const std::filesystem::path& path);
// The same for a reader that has read its file.
DxfImport FlattenDxf(CDxfReader& reader);

// Appends to the layer's collections, one publication per kind.
void AppendDxf(CLayer& layer, DxfEntities entities);

} // namespace chart

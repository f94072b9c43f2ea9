#pragma once
// Point and background imports of the chart: soundings as depth labels (XYZ), background labels
// (BLC), background polygons (MIF regions), surveyed heights (DAT, SSD) and reference points (a
// comma-separated point list, or the lines of a survey record file). Values are placed as read, in
// the project grid (x north, y east); nothing is converted.
//
// Each import reads its whole file into a GraphicsFiles that the caller appends to the layer in one
// step (AppendGraphics), and says what happened: the count of entities read, or that the file could
// not be opened. Incomplete lines (fewer than three values, a MIF region cut short) are passed over.
//
// Threads: any thread; touches only its own data.
#include <filesystem>
#include <string>

#include "chart/sg_files.h"

namespace chart {

struct PointImport {
    bool opened = false;
    GraphicsFiles files;
    std::string message; // for the user: the count read, or the failure
};

// By the file's extension, upper-cased: XYZ, BLC, MIF, DAT or SSD; another gives nothing.
PointImport ImportPointFile(const std::filesystem::path& path);
// Reference points: "name,code,east,north,height" lines.
PointImport LoadRefPointsCsv(const std::filesystem::path& path);
// Reference points from a survey record file: name field 0, north 7, east 8, height 9; code "00000000".
PointImport LoadRefPointsOrg(const std::filesystem::path& path);

// The extension upper-cased, without its dot.
std::string UpperExtension(const std::filesystem::path& path);

} // namespace chart

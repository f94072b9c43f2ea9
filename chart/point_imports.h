#pragma once
// Point and background imports of the chart: soundings as depth labels (XYZ), background labels
// (BLC), background polygons (MIF regions), surveyed heights (DAT, SSD) and reference points (a
// comma-separated point list, or the lines of a survey record file). Values are placed as read, in
// the project grid (x north, y east); nothing is converted.
//
// Each import streams its file line by line (a file of any size costs the memory of what it adds,
// never a copy of the file) into a GraphicsFiles that the caller appends to the layer in one step
// (AppendGraphics), and says what happened: the count of entities read, or that the file could not
// be opened, or that it held no readable point. Incomplete lines (fewer than three values, a MIF region cut short) are passed over. A
// text that is no number reads as 0, as these files have always been read; but a row holding a
// number that is no finite value within its field's range (a coordinate beyond kMaxGridCoordinate,
// a depth or height beyond kMaxImportHeight) is refused whole, counted and reported, never stored.
//
// Threads: any thread; touches only its own data and the ImportProgress it is given, whose Cancel()
// stops the read between two lines (the result then holds nothing). No exception leaves an import:
// running out of memory is reported as a failure.
#include <filesystem>
#include <string>

#include "chart/import_progress.h"
#include "chart/sg_files.h"

namespace chart {

inline constexpr double kMaxGridCoordinate = 1e9; // metres: any projected grid, zone prefix included
inline constexpr double kMaxImportHeight = 1e6;   // metres: depths and heights

inline constexpr const char* kPointImportCancelled = "数据导入已取消。";
inline constexpr const char* kPointImportNoMemory = "数据过多，内存不足，导入失败！";
inline constexpr const char* kPointImportNothing = "中没有可读的点，未导入任何数据！"; // after the file's path
// The closing box of a background file (XYZ, BLC, MIF) and of a point file (DAT, SSD).
inline constexpr const char* kBackgroundImportDone = "数据导入完毕!";
inline constexpr const char* kPointFileImportDone = "数据导入完毕";

struct PointImport {
    bool opened = false;
    bool cancelled = false;
    bool failed = false; // the read broke off (out of memory): nothing is kept
    bool nothing = false; // read to its end, but no row of it could be placed
    GraphicsFiles files;
    std::size_t refused = 0; // rows (MIF: regions) with a value that is not finite or out of range
    std::string message;     // for the user: the count read, or the failure
    std::string closing;     // the closing box of a file the import command read; empty otherwise
};

// By the file's extension, upper-cased: XYZ, BLC, MIF, DAT or SSD; another gives nothing.
PointImport ImportPointFile(const std::filesystem::path& path, ImportProgress* progress = nullptr);
// Reference points: "name,code,east,north,height" lines.
PointImport LoadRefPointsCsv(const std::filesystem::path& path);
// Reference points from a survey record file: name field 0, north 7, east 8, height 9; code "00000000".
PointImport LoadRefPointsOrg(const std::filesystem::path& path);

// The extension upper-cased, without its dot.
std::string UpperExtension(const std::filesystem::path& path);
// XYZ, BLC, MIF, DAT or SSD: a file ImportPointFile reads.
bool IsPointImportFile(const std::filesystem::path& path);

} // namespace chart

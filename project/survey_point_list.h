#pragma once
// The rows of the survey point list: the marked points (field 26 exactly "1") of a record file, and
// of each record as the recording path stores it. No state; any thread.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/org_file_struct.h"

namespace project {

inline constexpr int kPointListColumns = 10;

struct PointListRow {
    // Point name, time, x, y, h, depths, solution, HRMS, VRMS, satellites (UTF-8).
    std::array<std::string, kPointListColumns> columns;
    int nImage = 5; // picture of the solution status
};

// 2 fixed, 3 float, 4 differential, 5 anything else.
int SolutionImageIndex(std::string_view solution);

PointListRow PointListRowOf(const OrgFileStruct& record);

// The marked points of a record file, read up to its first empty line; none when it cannot be read.
std::optional<std::vector<PointListRow>> ReadPointListFile(const std::filesystem::path& path);

} // namespace project

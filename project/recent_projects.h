#pragma once
// The list of projects used on this PC: full paths of project settings files, most recent first,
// kept in the file "Recent" of the user file folder.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace project {

inline constexpr std::string_view kRecentFileName = "Recent";
inline constexpr std::string_view kRecentSection = "Recent Project File";

// Reads the list; keys run from RECENT0 without gaps, and a path whose file is gone is skipped.
// Stored Windows paths ("D:\...") are read as local paths.
// 1, or 0 when the file is missing or cannot be loaded (the list is then empty).
int ReadRecentProjects(const std::filesystem::path& file, std::vector<std::string>& list);

// Rewrites the file with the entries whose project file still exists, numbered anew. 1, or 0 when
// it cannot be written (the file then stays as it was).
int WriteRecentProjects(const std::filesystem::path& file, const std::vector<std::string>& list);

// How a path is shown in the project list: whole up to 40 characters, else "..." and the tail of
// its last 40 characters from the first separator in them on.
std::string RecentDisplayText(std::string_view path);

} // namespace project

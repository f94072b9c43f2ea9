#pragma once
// File kinds by extension, in any case: project folders come from Windows machines, where LINE1.ORG
// and line1.org are the same file. Plain functions; any thread.
#include <filesystem>
#include <string_view>
#include <vector>

namespace postprocess {

// True when the path's extension (from its last ".") is ext (".dep", ".org", ".tdd", ".cot") in any case.
bool HasExtension(const std::filesystem::path& path, std::string_view ext);
// The regular files of a folder with that extension, sorted by name.
std::vector<std::filesystem::path> ListFilesWithExtension(const std::filesystem::path& folder, std::string_view ext);

} // namespace postprocess

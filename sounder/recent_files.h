#pragma once
// The program's recent-file list in its profile (at most four paths, the newest first). A new
// recording enters it; pulse files are taken out of it at every start.
#include <string>
#include <vector>

namespace sounder {

inline constexpr std::size_t kRecentFiles = 4;

std::vector<std::string> ReadRecentFiles();
// Puts `path` first; an entry already in the list moves up instead of appearing twice, and the
// oldest falls off a full list. Written at once, so a crash keeps it.
void AddRecentFile(const std::string& path);
// Removes every entry whose extension (after the last '.', compared exactly) is "pl1"; a list
// that was never written stays unwritten.
void CleanRecentFiles();

} // namespace sounder

#pragma once
// The rows of the track selection: the project's track list first (ticked), then the other record
// files of the Data folder (unticked). Record files are matched by their ".org" ending in any letter
// case, since Linux file names keep the case the Windows programs ignored.
#include <filesystem>
#include <vector>

namespace project {

struct TrackRow {
    std::filesystem::path path;
    bool bTicked = false;
};

// The record files of a folder in the order the file system gives them; none for a missing folder.
std::vector<std::filesystem::path> RecordFilesIn(const std::filesystem::path& dataFolder);

// The listed files (even when they no longer exist), then each record file of the Data folder
// whose whole path text differs from every listed one.
std::vector<TrackRow> TrackRowsOf(const std::vector<std::filesystem::path>& listed,
                                  const std::filesystem::path& dataFolder);

// The ticked rows' paths in row order.
std::vector<std::filesystem::path> TickedTracks(const std::vector<TrackRow>& rows);

} // namespace project

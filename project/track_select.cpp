/*
 * Builds the rows offered for track selection by joining the project's listed files with a scan of
 * the Data folder, and turns the rows back into the paths of the ticked ones.
 */
#include "project/track_select.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace project {

namespace fs = std::filesystem;

namespace {

// A file named just ".org" has no extension for std::filesystem and is left out; "L1.ORG" passes.
bool hasOrgEnding(const fs::path& p)
{
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".org";
}

} // namespace

std::vector<fs::path> RecordFilesIn(const fs::path& dataFolder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec))
        if (hasOrgEnding(it->path()) && !it->is_directory(ec))
            files.push_back(it->path());
    return files;
}

std::vector<TrackRow> TrackRowsOf(const std::vector<fs::path>& listed, const fs::path& dataFolder)
{
    std::vector<TrackRow> rows;
    for (const fs::path& p : listed)
        rows.push_back({p, true});
    // Paths compare as text, so "Data/a.org" and "./Data/a.org" count as two files and both get a
    // row.
    for (const fs::path& p : RecordFilesIn(dataFolder))
        if (std::none_of(listed.begin(), listed.end(), [&](const fs::path& l) { return l.string() == p.string(); }))
            rows.push_back({p, false});
    return rows;
}

std::vector<fs::path> TickedTracks(const std::vector<TrackRow>& rows)
{
    std::vector<fs::path> ticked;
    for (const TrackRow& r : rows)
        if (r.bTicked)
            ticked.push_back(r.path);
    return ticked;
}

} // namespace project

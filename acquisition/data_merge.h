#pragma once
// Joining survey files of a project into one file: result files (point and chart files) line by
// line with their track sections kept together, and record files (.org) whole, oldest first.
//
// Both write to a temporary file beside the output and rename it over the output only when every
// input was read, so a failure never leaves a half-merged file, and an output that is also an input
// is refused before anything is read. Blocking file work on the calling (user-interface) thread.
#include <filesystem>
#include <limits>
#include <vector>

namespace acquisition {

// ---- result files (.dat, .ssd)

// A line containing this text starts a file's track section.
inline constexpr char kTrackMarker[] = "TRACK";

struct ResultMergeOutcome {
    bool bWritten = false;                            // the output was written
    std::vector<std::filesystem::path> arrUnreadable; // inputs that could not be read, left out
};

// Point lines of every input in the order given, then "TRACK" and the track lines: all of the first
// file with a track section, and of every further file all but the line after each of its "TRACK"
// lines (the header that the first such file already gave). Empty lines are passed over. Lines end
// in CR LF.
ResultMergeOutcome MergeResultFiles(const std::vector<std::filesystem::path>& inputs,
                                    const std::filesystem::path& output);

// ---- record files (.org)

// year*10000 + month*100 + day + hour*0.01 + minute*0.0001 + seconds*0.000001 of a record file's
// first record; a file without a record sorts after every other (infinity).
double RawFileSortKey(const std::filesystem::path& file);
inline constexpr double kNoRecordKey = std::numeric_limits<double>::infinity();

// The files by ascending key; equal keys keep the given order.
std::vector<std::filesystem::path> SortRawFilesByTime(const std::vector<std::filesystem::path>& files);

enum class RawMergeStatus {
    Done,
    OutputIsInput,   // refused before anything was read; `file` is the output
    InputUnreadable, // `file` could not be read; no output left
    OutputFailed,    // the output could not be written; no output left
};

struct RawMergeOutcome {
    RawMergeStatus status = RawMergeStatus::Done;
    std::filesystem::path file;
};

// Copies the inputs, in the order given, byte for byte into the output; an input whose last line
// has no ending gets CR LF, so it is never glued to the next file's first record.
RawMergeOutcome MergeRawFiles(const std::vector<std::filesystem::path>& inputs, const std::filesystem::path& output);

} // namespace acquisition

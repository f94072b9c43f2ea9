/*
 * Merges survey files in two ways. Result files are read whole, and their lines are sorted into a
 * point buffer and a track buffer that are written one after the other. Record files are streamed
 * block by block without a look at their content. MergeRawFiles keeps the order it is given, so a
 * caller that wants the oldest first runs SortRawFilesByTime before it. Output goes through a
 * ReplacingFile, which has to be committed at the end.
 */
#include "acquisition/data_merge.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "acquisition/survey_acquisition.h"
#include "platform/text.h"

namespace acquisition {

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool sameFile(const fs::path& a, const fs::path& b)
{
    // equivalent() recognises one file under two names, but fails while either path does not
    // exist, as with a new output. The comparison of the resolved paths below covers that case.
    std::error_code ec;
    if (fs::equivalent(a, b, ec))
        return true;
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

} // namespace

ResultMergeOutcome MergeResultFiles(const std::vector<fs::path>& inputs, const fs::path& output)
{
    ResultMergeOutcome outcome;
    std::string points, tracks;
    // The first file with a track section gives the section's header; later ones drop theirs.
    bool headerTaken = false;
    for (const fs::path& input : inputs) {
        std::string bytes;
        std::error_code ec;
        if (!fs::is_regular_file(input, ec) || !platform::readFileBytes(input, bytes)) {
            outcome.arrUnreadable.push_back(input);
            continue;
        }
        bool inTracks = false;
        bool skipHeader = false;
        for (std::string_view line : platform::splitLines(bytes)) {
            // Comes before the header test, so an empty line between the marker and the header
            // does not use up the skip.
            if (line.empty())
                continue;
            if (line.find(kTrackMarker) != std::string_view::npos) {
                inTracks = true;
                skipHeader = headerTaken;
                continue;
            }
            if (skipHeader) {
                skipHeader = false;
                continue;
            }
            std::string& target = inTracks ? tracks : points;
            target.append(line);
            target.append(platform::kCrLf);
        }
        // Set only after the whole file, so the first file with tracks keeps the line after each
        // of its markers.
        headerTaken = headerTaken || inTracks;
    }

    platform::ReplacingFile out;
    if (!out.open(output))
        return outcome;
    out.write(points);
    if (!tracks.empty()) {
        out.write(kTrackMarker);
        out.write(platform::kCrLf);
        out.write(tracks);
    }
    outcome.bWritten = out.commit();
    return outcome;
}

double RawFileSortKey(const fs::path& file)
{
    CalendarDate date;
    GpsTimeOfDay time;
    if (!CSurveyAcquisition::ReadOrgFileTime(file, &date, &time))
        return kNoRecordKey;
    // Each part has its own decimal digits, so number order is time order: 15 March 2024, 08:30:20
    // gives 20240315.083020. A double still resolves a few milliseconds at this size.
    return date.nYear * 10000.0 + date.nMonth * 100.0 + date.nDay + time.hour * 0.01 + time.minute * 0.0001
           + time.seconds * 0.000001;
}

std::vector<fs::path> SortRawFilesByTime(const std::vector<fs::path>& files)
{
    // Keys are computed once per file, since comparing by RawFileSortKey directly would read the
    // files again and again.
    std::vector<std::pair<double, fs::path>> keyed;
    keyed.reserve(files.size());
    for (const fs::path& f : files)
        keyed.emplace_back(RawFileSortKey(f), f);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<fs::path> sorted;
    sorted.reserve(keyed.size());
    for (auto& [key, f] : keyed)
        sorted.push_back(std::move(f));
    return sorted;
}

RawMergeOutcome MergeRawFiles(const std::vector<fs::path>& inputs, const fs::path& output)
{
    for (const fs::path& input : inputs)
        if (sameFile(input, output))
            return {RawMergeStatus::OutputIsInput, output};

    platform::ReplacingFile out;
    if (!out.open(output))
        return {RawMergeStatus::OutputFailed, output};
    std::string block(1 << 22, '\0');
    for (const fs::path& input : inputs) {
        FilePtr in(std::fopen(input.c_str(), "rb"));
        if (!in)
            return {RawMergeStatus::InputUnreadable, input};
        // Starts as a line end so that an empty input adds no stray CR LF.
        char last = '\n';
        std::size_t n = 0;
        while ((n = std::fread(block.data(), 1, block.size(), in.get())) > 0) {
            if (!out.write(std::string_view(block.data(), n)))
                return {RawMergeStatus::OutputFailed, output};
            last = block[n - 1];
        }
        // fread returns 0 at the end of the file and on an error alike; only ferror tells them
        // apart.
        if (std::ferror(in.get()))
            return {RawMergeStatus::InputUnreadable, input};
        if (last != '\n' && !out.write(platform::kCrLf))
            return {RawMergeStatus::OutputFailed, output};
    }
    if (!out.commit())
        return {RawMergeStatus::OutputFailed, output};
    return {RawMergeStatus::Done, output};
}

} // namespace acquisition

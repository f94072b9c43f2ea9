#pragma once
// Room left for recording: the free bytes of the pulse file's disk as size and recording time, and
// whether the recording should warn (low) or stop (at the limit).
//
// Free-space queries go through a source the caller may replace (tests hand in fixed numbers).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace sounder {

// " 500 Byte", " 64.0 MB", " 5.0 GB".
std::string FormatByteSize(std::uint64_t bytes);
// Recording time the bytes allow at 3584 bytes a second: " 5.2 Hour", in the current language.
std::string FormatRecordTime(std::uint64_t bytes);

enum DiskStatus { kDiskEnough = 0, kDiskLow = 1, kDiskAtLimit = 2 };
// Status of `freeBytes` against the low mark and the limit; 4 GiB or more free is always enough.
DiskStatus DiskStatusOf(std::uint64_t freeBytes, std::uint64_t low, std::uint64_t limit);

struct DiskSpace {
    std::uint64_t total = 0;
    std::uint64_t free = 0;
};
// Total and free bytes of the disk holding `folder`; none when it cannot be asked.
using DiskSpaceSource = std::function<std::optional<DiskSpace>(const std::filesystem::path& folder)>;
std::optional<DiskSpace> QueryDiskSpace(const std::filesystem::path& folder);

// The three texts and the status of one refresh.
struct DiskReport {
    std::string total, free, recordTime;
    DiskStatus status = kDiskEnough;
};
// The folder of `location` (the location itself when it names none); empty texts and status 0 when
// the source has no answer.
DiskReport RefreshDiskReport(const std::filesystem::path& location, const DiskSpaceSource& source,
                             std::uint64_t low, std::uint64_t limit);

} // namespace sounder

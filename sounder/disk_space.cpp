/*
 * Reports the room left on a disk as size, recording time and a status. RefreshDiskReport finds
 * the folder, asks the given source, or QueryDiskSpace when the source is empty, and passes the
 * free bytes to the formatters and DiskStatusOf. Sizes use units of 1024.
 */
#include "sounder/disk_space.h"

#include <cstdio>
#include <system_error>

#include "sounder/string_table.h"

namespace sounder {
namespace {

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = kKiB * 1024;
constexpr std::uint64_t kGiB = kMiB * 1024;
constexpr std::uint64_t k4GiB = 4 * kGiB;
constexpr std::uint64_t kBytesPerMinute = 3584 * 60;
constexpr std::uint64_t kBytesPerHour = kBytesPerMinute * 60;
constexpr std::uint64_t kBytesPerDay = kBytesPerHour * 24;

std::string amount(double value, const std::string& unit)
{
    char text[64];
    std::snprintf(text, sizeof text, " %.1lf %s", value, unit.c_str());
    return text;
}

} // namespace

std::string FormatByteSize(std::uint64_t n)
{
    if (n < kKiB) {
        char text[32];
        std::snprintf(text, sizeof text, " %u Byte", unsigned(n));
        return text;
    }
    if (n < kMiB)
        return amount(double(n) / double(kKiB), "KB");
    if (n < kGiB)
        return amount(double(n) / double(kMiB), "MB");
    if (n < 256 * k4GiB)
        return amount(double(n) / double(kGiB), "GB");
    // 256 times 4 GiB is 1 TiB, so 2 TiB gives 512 / 256 = 2.0.
    return amount(double(n) / double(k4GiB) / 256.0, "TB");
}

std::string FormatRecordTime(std::uint64_t n)
{
    if (n < kBytesPerHour)
        return amount(double(n) / double(kBytesPerMinute), LoadString(ids::MinuteUnit));
    if (n < kBytesPerDay)
        return amount(double(n) / double(kBytesPerHour), LoadString(ids::HourUnit));
    // 26 times 4 GiB lasts about 361 days at this rate and counts as one year.
    if (n < 26 * k4GiB)
        return amount(double(n) / double(kBytesPerDay), LoadString(ids::DayUnit));
    return amount(double(n) / double(k4GiB) / 26.0, LoadString(ids::YearUnit));
}

DiskStatus DiskStatusOf(std::uint64_t freeBytes, std::uint64_t low, std::uint64_t limit)
{
    // This test comes first, so marks set above 4 GiB have no effect from there on.
    if (freeBytes >= k4GiB)
        return kDiskEnough;
    // The limit is tested before the low mark because a value at the limit usually passes both
    // tests, and the stronger status must win.
    if (freeBytes <= limit)
        return kDiskAtLimit;
    if (freeBytes <= low)
        return kDiskLow;
    return kDiskEnough;
}

std::optional<DiskSpace> QueryDiskSpace(const std::filesystem::path& folder)
{
    std::error_code error;
    const auto info = std::filesystem::space(folder, error);
    if (error)
        return std::nullopt;
    // The available figure is what an ordinary process may use, which can be less than the disk's
    // free space.
    return DiskSpace{info.capacity, info.available};
}

DiskReport RefreshDiskReport(const std::filesystem::path& location, const DiskSpaceSource& source,
                             std::uint64_t low, std::uint64_t limit)
{
    DiskReport report;
    // "data/run1" asks about "data"; a bare name has no parent and is passed on as it is.
    const std::filesystem::path folder = location.has_parent_path() ? location.parent_path() : location;
    const auto space = source ? source(folder) : QueryDiskSpace(folder);
    if (!space)
        return report;
    report.total = FormatByteSize(space->total);
    report.free = FormatByteSize(space->free);
    report.recordTime = FormatRecordTime(space->free);
    report.status = DiskStatusOf(space->free, low, limit);
    return report;
}

} // namespace sounder

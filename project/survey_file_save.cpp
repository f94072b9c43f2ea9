// Survey records to their record files and running copies.
//
// Every record reaches its record file within the call that hands it in: the file stays open for
// the survey and each line is one append, so a crash leaves every line handed in complete and no
// half line. A line that cannot be written whole is cut off again, and it waits with the lines
// after it for the next call. The running copies (.bk) follow every two minutes of record time and
// at each flush; both files are flushed to the disk then, which bounds what a power cut can take.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

#include "platform/diagnostics.h"
#include "platform/file_error.h"
#include "platform/text.h"
#include "platform/system_clock.h"
#include "project/gps_date.h"
#include "project/number_text.h"
#include "project/survey_file_save.h"

namespace project {
namespace {

constexpr long long kCopyPeriodSeconds = 120;
constexpr size_t kMaxOpenRecordFiles = 64;
// The clock is set when it is further than this from the record's time.
constexpr double kClockToleranceSeconds = 5.0;

struct RecordTime {
    std::tm fields{};
    bool valid = false;
};

RecordTime parseRecordTime(const OrgFileStruct& record)
{
    RecordTime t;
    if (record.strDate.empty())
        return t;
    auto split = [](std::string_view text, char sep, std::string_view parts[3]) {
        for (int i = 0; i < 3; ++i) {
            size_t p = text.find(sep);
            parts[i] = text.substr(0, p);
            text = p == std::string_view::npos ? std::string_view() : text.substr(p + 1);
        }
    };
    std::string_view date[3];
    std::string_view time[3];
    split(record.strDate, '-', date);
    split(record.strTime, ':', time);
    int year = ParseInt(date[0]), month = ParseInt(date[1]), day = ParseInt(date[2]);
    int hour = ParseInt(time[0]), minute = ParseInt(time[1]), second = ParseInt(time[2]);
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0
        || minute > 59 || second < 0 || second > 59)
        return t;
    t.fields.tm_year = year - 1900;
    t.fields.tm_mon = month - 1;
    t.fields.tm_mday = day;
    t.fields.tm_hour = hour;
    t.fields.tm_min = minute;
    t.fields.tm_sec = second;
    t.valid = true;
    return t;
}

// The two-minute period of the record's clock reading (even minutes start a period).
long long copyPeriod(const std::tm& fields, int secondsBack)
{
    std::tm utc = fields;
    utc.tm_isdst = 0;
    long long seconds = static_cast<long long>(::timegm(&utc)) - secondsBack;
    return seconds >= 0 ? seconds / kCopyPeriodSeconds : (seconds - kCopyPeriodSeconds + 1) / kCopyPeriodSeconds;
}

// Record times are local times of the project's zone (UTC plus its whole hours), whatever zone
// the computer keeps; the clock is set from the instant they stand for, so a PC on any zone ends
// right.
std::time_t recordInstant(const std::tm& fields, double zoneHours)
{
    std::tm local = fields;
    local.tm_isdst = 0;
    const std::time_t asUtc = ::timegm(&local);
    if (asUtc == static_cast<std::time_t>(-1))
        return asUtc;
    return asUtc - ZoneOffsetSeconds(zoneHours);
}

} // namespace

// A file opened for appending whole lines.
struct WaitingLine {
    std::filesystem::path path;
    std::string line; // GBK, with its CR LF
};

struct CSurveyFileSave::RecordSet {
    std::vector<WaitingLine> m_arrOrg; // not yet in their record file (only after a failure)
    std::vector<WaitingLine> m_arrBk;  // not yet in the running copy
    std::filesystem::path m_szOrgPath;
    std::vector<std::pair<std::filesystem::path, std::unique_ptr<platform::AppendFile>>> openFiles;
    std::optional<long long> copyPeriod; // the period of the last copy write
    bool bSyncCopies = true; // a copy write hands the copies and record files to the disk
    // Written lines keep their room here for the next records, so that a steady survey allocates
    // nothing per record; utf8 is the working room of the line being formed.
    std::vector<WaitingLine> spare;
    std::string utf8;

    // A new entry at the end of the list, from the spare ones when there are any.
    WaitingLine& take(std::vector<WaitingLine>& list)
    {
        if (spare.empty()) {
            list.emplace_back();
        } else {
            list.push_back(std::move(spare.back()));
            spare.pop_back();
        }
        return list.back();
    }

    platform::AppendFile* recordFile(const std::filesystem::path& path, int& error)
    {
        for (auto& [p, file] : openFiles)
            if (p == path)
                return file.get();
        auto file = platform::AppendFile::open(path, error);
        if (!file)
            return nullptr;
        // A set writes one file, or one per sounder channel; a long run that moves on to new
        // files without a flush closes the oldest rather than gather descriptors.
        if (openFiles.size() >= kMaxOpenRecordFiles)
            openFiles.erase(openFiles.begin());
        openFiles.emplace_back(path, std::move(file));
        return openFiles.back().second.get();
    }
    void dropRecordFile(const std::filesystem::path& path)
    {
        std::erase_if(openFiles, [&](const auto& entry) { return entry.first == path; });
    }
    void syncRecordFiles()
    {
        for (auto& entry : openFiles)
            entry.second->sync();
    }
};

namespace {

struct Failure {
    std::filesystem::path path;
    int error = 0;
};

// Writes the waiting lines in the order they were handed in; the lines of a file that fails stay,
// in order, and the file is named once in the result.
// Written lines go to spare with their room.
template <class FileFor, class OnFailure>
std::vector<Failure> drain(std::vector<WaitingLine>& list, std::vector<WaitingLine>& spare, FileFor&& fileFor,
                           OnFailure&& onFailure)
{
    std::vector<Failure> failures;
    std::size_t kept = 0; // the lines that stay are moved to the front, in order
    for (std::size_t i = 0; i < list.size(); ++i) {
        WaitingLine& w = list[i];
        auto failed = [&](const Failure& f) { return f.path == w.path; };
        bool stays = std::any_of(failures.begin(), failures.end(), failed);
        if (!stays) {
            int error = 0;
            auto* file = fileFor(w.path, error);
            if (!file || !file->append(w.line, error)) {
                failures.push_back({w.path, error});
                onFailure(w.path);
                stays = true;
            }
        }
        if (stays) {
            if (kept != i)
                std::swap(list[kept], w);
            ++kept;
        }
    }
    for (std::size_t i = kept; i < list.size(); ++i)
        spare.push_back(std::move(list[i]));
    list.resize(kept);
    return failures;
}

} // namespace

std::string RecordFileFailedText(const std::filesystem::path& path, int error)
{
    return std::string(kRecordFileFailedMessage) + path.string() + "\n" + std::string(kFailureCauseLabel) +
           platform::fileErrorText(error);
}

bool CSurveyFileSave::writeWaiting(RecordSet& set)
{
    if (set.m_arrOrg.empty())
        return true;
    auto failures = drain(
        set.m_arrOrg, set.spare, [&](const std::filesystem::path& p, int& e) { return set.recordFile(p, e); },
        [&](const std::filesystem::path& p) { set.dropRecordFile(p); });
    int& failCount = m_frame.m_ProjectSettings.nOpenFailCount;
    if (failures.empty()) {
        failCount = 0;
        return true;
    }
    m_orgStatus.failed = true;
    m_orgStatus.failedPath = failures.front().path;
    m_orgStatus.error = platform::fileErrorText(failures.front().error);
    for (const Failure& f : failures) {
        if (++failCount > kRecordFailuresBeforeMessage) {
            failCount = 0;
            m_orgStatus.failureThresholdReached = true;
            // Recording has stopped reaching the disk: this needs the surveyor, not only a log line.
            showMessage(RecordFileFailedText(f.path, f.error), kApplicationName, MsgIcon::Exclamation);
        }
    }
    return false;
}

void CSurveyFileSave::writeCopies(RecordSet& set)
{
    std::vector<std::pair<std::filesystem::path, std::unique_ptr<platform::AppendFile>>> copies;
    auto copyFor = [&](const std::filesystem::path& path, int& error) -> platform::AppendFile* {
        for (auto& [p, file] : copies)
            if (p == path)
                return file.get();
        auto file = platform::AppendFile::open(RunningCopyOf(path), error);
        if (!file)
            return nullptr;
        copies.emplace_back(path, std::move(file));
        return copies.back().second.get();
    };
    // A copy that cannot be written is skipped; its lines wait for the next turn.
    drain(set.m_arrBk, set.spare, copyFor, [](const std::filesystem::path&) {});
    if (set.bSyncCopies) {
        for (auto& entry : copies)
            entry.second->sync();
        set.syncRecordFiles();
    }
    m_tLastCopyWrite = platform::currentTime();
    m_orgStatus.copiesWritten = true;
}

CSurveyFileSave::CSurveyFileSave(ProjectFrameData& frame)
    : m_frame(frame), m_set1(std::make_unique<RecordSet>()), m_set2(std::make_unique<RecordSet>())
{
    m_tLastCopyWrite = m_tLastRecord = platform::currentTime();
}

CSurveyFileSave::~CSurveyFileSave() = default;

void CSurveyFileSave::showMessage(std::string_view text, std::string_view caption, MsgIcon icon) const
{
    if (m_messageSink)
        m_messageSink(UserMessage{std::string(text), caption, icon});
    else
        platform::warn(std::string(text));
}

int CSurveyFileSave::WriteOrgRecords(const std::filesystem::path& path, const OrgFileStruct& record,
                                     bool bFirstSet, bool bFlushNow)
{
    m_orgStatus = OrgWriteStatus();
    RecordSet& set = bFirstSet ? *m_set1 : *m_set2;

    if (bFlushNow) {
        bool ok = writeWaiting(set);
        writeCopies(set);
        // The survey ends here: its files are closed; the next survey opens them again.
        if (ok)
            set.openFiles.clear();
        return ok ? 1 : 0;
    }

    // An empty record is never written.
    if (!record.IsEmpty()) {
        // A path is assigned only when it differs: assigning one allocates even into a path that
        // has the room.
        auto setPath = [&](std::filesystem::path& p) {
            if (p != path)
                p = path;
        };
        WaitingLine& copy = set.take(set.m_arrBk);
        setPath(copy.path);
        record.FileLine(set.utf8, copy.line);
        WaitingLine& waiting = set.take(set.m_arrOrg);
        setPath(waiting.path);
        waiting.line = copy.line;
    }
    if (set.m_szOrgPath != path)
        set.m_szOrgPath = path;
    const std::time_t now = platform::currentTime();
    m_tLastRecord = now;
    const bool written = writeWaiting(set);

    RecordTime t = parseRecordTime(record);
    if (!t.valid) {
        m_orgStatus.invalidTime = true;
        return written ? 1 : 0;
    }
    // The copies follow once per two minutes of record time. The first record of a set counts as
    // coming one second after the previous period, so a survey that starts on an even minute at
    // second 0 writes its copy at once, as it always did.
    const long long period = copyPeriod(t.fields, 0);
    if (!set.copyPeriod)
        set.copyPeriod = copyPeriod(t.fields, 1);
    if (period != *set.copyPeriod) {
        set.copyPeriod = period;
        // A conversion replays hours of records in seconds and can be run again: its files reach
        // the disk at its flush, not at every two minutes of record time.
        set.bSyncCopies = m_frame.m_ProjectSettings.bConverting == 0;
        writeCopies(set);
        set.bSyncCopies = true;
        // Only a live survey sets the clock; converted and imported records carry old times.
        const std::time_t recordTime = recordInstant(t.fields, m_frame.m_ProjectSettings.dGMTTime);
        const double d = std::difftime(recordTime, now);
        if (m_frame.m_ProjectSettings.bConverting == 0 && std::fabs(d) > kClockToleranceSeconds
            && recordTime != static_cast<std::time_t>(-1)) {
            if (platform::setSystemClock(recordTime))
                m_orgStatus.clockSet = true;
            else
                m_orgStatus.clockRefused = true;
        }
    }
    return written ? 1 : 0;
}

} // namespace project

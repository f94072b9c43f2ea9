/*
 * Turns recorded text lines into survey points, for loading into the chart and for export to DXF.
 * The loader works on a thread of its own: run takes the files in order, readFile parses them into
 * batches, and push queues these, waiting while the queue is full until TakeBatches makes room.
 * The mutex guards the queue, the finished mark and the progress, and the notify callback tells
 * the consumer to look at them. The export uses the same line reader and parser but runs wholly in
 * the caller's thread.
 */
#include "chart/track_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "chart/dxf.h"
#include "platform/c_number.h"
#include "platform/text.h"
#include "project/date_checks.h"
#include "project/number_text.h"

namespace chart {
namespace {

// Empty fields are kept, so positions hold: "a,,b" gives three parts and an empty text gives one
// empty part. The parts point into s, which must outlive them.
std::vector<std::string_view> split(std::string_view s, char by)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(by, start);
        out.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return out;
        start = at + 1;
    }
}

// The C reading of a field, finite and within int: a damaged line gives no infinity to draw.
double real(std::string_view s) { return platform::parseLeadingDouble(s); }

int whole(std::string_view s) { return project::ParseInt(s); }

// Calls line(text) for each line of a record file up to its first empty line; false when the file
// cannot be read. Lines are read by their length, so a NUL byte (a file zero-filled after a power
// cut) neither ends the reading nor joins a line to the next; a line ends at its first NUL, as the
// recorder's C strings did, and one that starts with a NUL counts as empty.
template <class Line>
bool forEachLine(const std::filesystem::path& path, bool stopAtEmpty, Line&& line)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char* buffer = nullptr;
    std::size_t capacity = 0;
    std::string text;
    for (ssize_t n; (n = ::getline(&buffer, &capacity, f)) >= 0;) {
        text.assign(buffer, std::size_t(n));
        // Without a NUL, find returns npos, the largest size, and the minimum keeps the whole
        // text. The cut comes before the line end is stripped, so a line that starts with a NUL is
        // empty below.
        text.resize(std::min(text.size(), text.find('\0')));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (text.empty()) {
            // The loader stops at the first empty line; the export passes over it and reads on.
            if (stopAtEmpty)
                break;
            continue;
        }
        // A false from the callback ends the reading early, but the file still counts as read.
        if (!line(text))
            break;
    }
    std::free(buffer);
    std::fclose(f);
    return true;
}

} // namespace

// Fields are taken by position from the comma-separated line. They are views into the local UTF-8
// text, so whatever the point keeps is copied into its own strings.
SurveyPoint ParseRecordLine(std::string_view gbkLine)
{
    const std::string line = platform::gbkToUtf8(gbkLine);
    std::vector<std::string_view> f = split(line, ',');
    // Pads a short line with empty fields so that every index up to 25 exists; a longer line keeps
    // its extra fields, which are ignored.
    f.resize(std::max<std::size_t>(f.size(), 26));
    SurveyPoint p;
    p.name = std::string(f[0]);
    std::vector<std::string_view> d = split(f[1], '-');
    // Exactly three parts, whatever the field held: missing ones become empty, surplus ones are
    // dropped.
    d.resize(3);
    p.year = whole(d[0]), p.month = whole(d[1]), p.day = whole(d[2]);
    std::vector<std::string_view> t = split(f[2], ':');
    t.resize(3);
    p.time.hour = whole(t[0]), p.time.minute = whole(t[1]), p.time.seconds = real(t[2]);
    p.antennaHeight = static_cast<float>(real(f[6]));
    p.x = real(f[7]), p.y = real(f[8]);
    p.h = static_cast<float>(real(f[9]));
    p.solution = std::string(f[10]);
    p.hrms = static_cast<float>(real(f[11])), p.vrms = static_cast<float>(real(f[12]));
    p.pdop = static_cast<float>(real(f[13])), p.hdop = static_cast<float>(real(f[14]));
    p.vdop = static_cast<float>(real(f[15]));
    p.satellites = whole(f[16]);
    p.depth = std::string(f[20]);
    // Needs the exact text "1", so a line cut short before this field becomes a track point.
    p.kind = f[25] == "1" ? kSurveyPoint : kTrackPoint;
    p.colour = QualityColour(p.solution);
    return p;
}

// ---- loader

TrackLoader::~TrackLoader()
{
    m_stop = true;
    m_taken.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool TrackLoader::Start(std::vector<std::filesystem::path> files, std::function<void()> notify)
{
    // Test and set in one step: of two simultaneous callers one goes on, and the other gets false
    // with nothing changed.
    if (m_running.exchange(true))
        return false;
    // The previous run clears m_running shortly before its thread ends, and assigning to a thread
    // that is still joinable would terminate the program. The join also lets the last notify
    // finish before m_notify is replaced. As notify runs on the loader thread, it must not call
    // Start, which would join its own thread.
    if (m_thread.joinable())
        m_thread.join();
    {
        std::lock_guard lock(m_mutex);
        m_batches.clear();
        m_finished = false;
        m_progress = TrackLoadProgress{static_cast<int>(files.size()), 0, {}, 0};
    }
    m_notify = std::move(notify);
    // Set before the thread exists, because run counts it down, and before the list is moved into
    // the thread.
    m_pending = static_cast<int>(files.size());
    m_thread = std::thread([this, files = std::move(files)]() mutable { run(std::move(files)); });
    return true;
}

std::vector<TrackLoader::Batch> TrackLoader::TakeBatches(bool& done, std::size_t most)
{
    std::vector<Batch> out;
    {
        std::lock_guard lock(m_mutex);
        const std::size_t n = std::min(most, m_batches.size());
        out.assign(std::make_move_iterator(m_batches.begin()), std::make_move_iterator(m_batches.begin() + n));
        m_batches.erase(m_batches.begin(), m_batches.begin() + n);
        // Read under the same lock as the removal, so done means that nothing is left beyond what
        // this call returns. With five batches waiting after the last file and most = 3, the first
        // call returns three and done = false, the second returns two and done = true.
        done = m_finished && m_batches.empty();
    }
    m_taken.notify_all();
    return out;
}

std::size_t TrackLoader::BatchesWaiting() const
{
    std::lock_guard lock(m_mutex);
    return m_batches.size();
}

TrackLoadProgress TrackLoader::Progress() const
{
    std::lock_guard lock(m_mutex);
    return m_progress;
}

void TrackLoader::setProgress(const TrackLoadProgress& p)
{
    {
        std::lock_guard lock(m_mutex);
        m_progress = p;
    }
    // Called after the lock is released, so the callback may itself call Progress or TakeBatches;
    // under the lock that would deadlock.
    if (m_notify)
        m_notify();
}

bool TrackLoader::push(std::vector<SurveyPoint>& points)
{
    {
        std::unique_lock lock(m_mutex);
        // Holds the reading back while kMaxPending batches wait, which bounds the memory used when
        // the consumer is slower than the file.
        m_taken.wait(lock, [&] { return m_stop.load() || m_batches.size() < kMaxPending; });
        if (m_stop)
            return false;
        m_batches.push_back({std::move(points)});
    }
    // A moved-from vector has unspecified contents; clearing it makes it ready for the next batch.
    points.clear();
    if (m_notify)
        m_notify();
    return true;
}

void TrackLoader::readFile(const std::filesystem::path& path, int index, int count)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // An empty file or an unknown size counts as length 1, which keeps the division below defined.
    const double length = ec || size == 0 ? 1.0 : static_cast<double>(size);
    TrackLoadProgress progress{count, index, path, 0};
    setProgress(progress);
    std::vector<SurveyPoint> points;
    double bytes = 0;
    forEachLine(path, true, [&](const std::string& line) {
        points.push_back(ParseRecordLine(line));
        bytes += static_cast<double>(line.size());
        const int percent = static_cast<int>(bytes * 100.0 / length + 0.5);
        // Reports in steps of two percent or more, to spare the consumer a notification for each
        // line. At 10000 bytes the first report comes with 150 bytes read, as 1.5 + 0.5 gives 2.
        if (percent - progress.percent >= 2) {
            progress.percent = percent;
            setProgress(progress);
        }
        // Below a full batch, reading just goes on; a push refused because of a stop returns false
        // and ends it.
        return points.size() < kBatchPoints || push(points);
    });
    // Sends the last, partly filled batch. After a stop the refused points are still here, and
    // this push is refused too.
    if (!points.empty())
        push(points);
}

void TrackLoader::run(std::vector<std::filesystem::path> files)
{
    const int count = static_cast<int>(files.size());
    for (int i = 0; i < count && !m_stop; ++i) {
        std::error_code ec;
        if (std::filesystem::exists(files[static_cast<std::size_t>(i)], ec))
            readFile(files[static_cast<std::size_t>(i)], i, count);
        // Counted down for a missing file as well, so the pending number reaches zero when the
        // list has been worked through.
        --m_pending;
        TrackLoadProgress done = Progress();
        done.percent = 100;
        setProgress(done);
    }
    {
        std::lock_guard lock(m_mutex);
        // Set after the last push and before the final notify, so a TakeBatches call prompted by
        // that notify can report done.
        m_finished = true;
    }
    m_running = false;
    if (m_notify)
        m_notify();
}

// ---- export

namespace {

struct TrackFile {
    std::filesystem::path path;
    std::time_t first = 0;
};

std::time_t firstRecordTime(const std::filesystem::path& path)
{
    std::optional<SurveyPoint> first;
    forEachLine(path, false, [&](const std::string& line) {
        first = ParseRecordLine(line);
        // One non-empty line is enough.
        return false;
    });
    // A file whose first line holds no date and time of day sorts as one without records.
    if (!first || !project::IsCalendarDate(first->year, first->month, first->day) ||
        !project::IsTimeOfDay(first->time.hour, first->time.minute, first->time.seconds))
        return 0;
    std::tm tm{};
    tm.tm_year = first->year - 1900, tm.tm_mon = first->month - 1, tm.tm_mday = first->day;
    tm.tm_hour = first->time.hour, tm.tm_min = first->time.minute, tm.tm_sec = static_cast<int>(first->time.seconds);
    // timegm reads the fields as UTC, so the order of the files does not depend on the machine's
    // time zone.
    return timegm(&tm);
}

void writeTrack(CDXF& dxf, const TrackFile& file)
{
    std::vector<SurveyPoint> points;
    forEachLine(file.path, false, [&](const std::string& line) {
        // Parses at most the first 499 bytes; fields beyond them read as empty.
        SurveyPoint p = ParseRecordLine(std::string_view(line).substr(0, 499));
        if (p.kind == kSurveyPoint)
            points.push_back(std::move(p));
        return true;
    });
    CDrawSurveyBasePLine pline;
    for (const SurveyPoint& p : points)
        pline.vertices.push_back({"", p.x, p.y, 0.0});
    dxf.WritePolyline(pline);
    for (const SurveyPoint& p : points) {
        RefPoint r;
        r.point.x = p.x, r.point.y = p.y;
        dxf.WritePoint(&r);
    }
    const std::string base = file.path.stem().string();
    for (std::size_t i = 0; i < points.size(); ++i) {
        SurveyText t;
        t.text = points[i].name, t.anchor = {"", points[i].x, points[i].y, 0}, t.size = 1.0, t.style = 1;
        dxf.WriteText(t);
        // The file name marks both ends of the track, 5 m south and 5 m west of the point. A track
        // of one point meets both conditions at once and gets a single label.
        if (i == 0 || i + 1 == points.size()) {
            SurveyText b;
            b.text = base, b.anchor = {"", points[i].x - 5, points[i].y - 5, 0}, b.size = 4.0, b.style = 1, b.colour = 0xFFFF;
            dxf.WriteText(b);
        }
    }
    for (const SurveyPoint& p : points) {
        SurveyArc a;
        // A nearly closed circle of 1 m around the point. CompleteArc takes the centre form, as
        // byThreePoints is 0, and sets the middle azimuth to 359.9 / 2 = 179.95.
        a.centre = {"", p.x, p.y, 0}, a.radius = 1.0, a.startAzimuth = 0, a.endAzimuth = 359.9;
        a.labelColour = kLabelGrey;
        CDrawSurveyArc::CompleteArc(a);
        dxf.WriteArc(a);
    }
}

} // namespace

ExportResult ExportTracks(std::vector<std::filesystem::path> paths, const std::filesystem::path& output)
{
    std::vector<TrackFile> files;
    for (auto& p : paths)
        files.push_back({p, firstRecordTime(p)});
    // Newest track first; files without a usable time carry 0 and so follow those dated after
    // 1970. The stable sort keeps the caller's order among equals.
    std::stable_sort(files.begin(), files.end(), [](const TrackFile& a, const TrackFile& b) { return a.first > b.first; });
    CDXF dxf;
    dxf.m_strFileName = output;
    if (!dxf.Open(CDXF::modeCreate | CDXF::modeWrite))
        return {false, "无法创建文件" + output.string()};
    dxf.WriteEntitiesBegin();
    for (const TrackFile& f : files)
        writeTrack(dxf, f);
    dxf.WriteEntitiesEnd();
    // Success is reported only once the file has closed without error, not as soon as the entities
    // are written.
    if (!dxf.Close())
        return {false, "无法创建文件" + output.string()};
    return {true, "导航图形文件成功导出至DXF文件!"};
}

} // namespace chart

/*
 * Corrects the depths of one source file record by record and hands the results to a writer for
 * the chosen format. PrepareWorkFile and SetOptions come before Run, which checks the format,
 * loads the tables that are switched on, and streams the source through them. Tables holds what
 * was loaded and Pass what is carried from one record to the next. Problems are gathered as report
 * lines; a missing table drops its own step, whereas a bad format or a source that cannot be read
 * ends the run.
 */
#include "postprocess/deal_deep_correction.h"

#include <cmath>
#include <optional>

#include "geodesy/convert.h"
#include "postprocess/adjust_files.h"
#include "postprocess/akima_interpolate.h"
#include "postprocess/line_source.h"
#include "postprocess/result_writers.h"
#include "postprocess/tide_correction.h"
#include "postprocess/tide_station_store.h"
#include "postprocess/work_record.h"

namespace postprocess {
namespace {

// A knot is 1852 m per hour, so 5 m/s is about 9.72 knots.
constexpr double kKnotsPerMetrePerSecond = 3600.0 / 1852.0;
constexpr std::string_view kSamplingHeader = "sampling,";


// The rows of a station as times (GPS seconds) and levels (cm).
void stationRows(const TideStationFile& station, std::vector<double>& time, std::vector<double>& level)
{
    RecordClock clock;
    for (const TideRow& row : station.rows) {
        time.push_back(clock.WholeSeconds(row.strDate, row.strTime));
        level.push_back(row.dLevelCm);
    }
}

std::string rowText(const std::filesystem::path& path, int row)
{
    return path.string() + std::string(deal_text::kRow) + std::to_string(row) + std::string(deal_text::kRowEnd);
}

} // namespace

// An empty member means its step is skipped, either because it is switched off or because its
// table was refused.
struct CDealDeepCorrection::Tables {
    std::optional<CoordCorrection> coord;
    std::optional<DepthCorrection> depth;
    std::optional<AkimaTable> sounder;
    std::optional<AkimaTable> speed;
    std::optional<TideModel> tide;
};

// The state of one pass over the source.
struct CDealDeepCorrection::Pass {
    RecordClock clock;
    WorkRecord record;
    bool hasPrevious = false;
    double previousX = 0.0, previousY = 0.0, previousTime = 0.0, speedKnots = 0.0;
    long long written = 0, leftOut = 0;

    // Both the draft and the tide step may ask for the time; streamSource clears this flag after
    // each Split, or a record would get the time of the one before.
    bool timeKnown = false;
    double time = 0.0;

    // The record's time, worked out once per record.
    double seconds()
    {
        if (!timeKnown)
            time = clock.Seconds(record.Field(field::kDate), record.Field(field::kTime));
        timeKnown = true;
        return time;
    }
    void dynamicDraft(const AkimaTable& table);
    bool bottom(std::optional<TideModel>& tide, double datum);
};

// Adds the draft read from the table at the vessel's speed, which is the distance from the record
// before over the time elapsed: 10 m in 2 s is 5 m/s, looked up at 9.72 knots. The first record
// has no predecessor and is looked up at speed 0.
void CDealDeepCorrection::Pass::dynamicDraft(const AkimaTable& table)
{
    const double x = record.Number(field::kNorth), y = record.Number(field::kEast);
    const double t = seconds();
    // With no time elapsed since the record before (or a time that goes back), the vessel keeps the
    // speed it had.
    if (hasPrevious && t > previousTime) {
        const double dx = x - previousX, dy = y - previousY;
        speedKnots = std::sqrt(dx * dx + dy * dy) / (t - previousTime) * kKnotsPerMetrePerSecond;
    }
    const double depth = record.Number(field::kDepth);
    record.SetNumber(field::kDepth, depth + table(speedKnots));
    // Stored even when the speed was kept, so the next speed is always measured from the record
    // directly before.
    previousX = x, previousY = y, previousTime = t;
    hasPrevious = true;
}

bool CDealDeepCorrection::Pass::bottom(std::optional<TideModel>& tide, double datum)
{
    double elevation;
    if (tide) {
        double levelCm = 0.0;
        // The dynamic draft measures speed over the fractions of seconds; the tide step does not.
        if (!tide->LevelAt(std::trunc(seconds()), record.Number(field::kNorth), record.Number(field::kEast), levelCm)) {
            ++leftOut;
            return false;
        }
        elevation = levelCm / 100.0 - record.Number(field::kDepth);
    } else {
        // Without a tide model the record's own elevation takes the place of the water level.
        elevation = record.Number(field::kElevation) - record.Number(field::kDepth);
    }
    record.SetNumber(field::kBottom, elevation);
    record.SetNumber(field::kBelowDatum, datum - elevation);
    ++written;
    return true;
}

void CDealDeepCorrection::SetOptions(int bSounder, int bSpeed, int bCoord, int bDepth, int bTide, double dDatum,
                                     int nResultFormat)
{
    m_bSounderCorrection = bSounder;
    m_bSpeedCorrection = bSpeed;
    m_bCoordCorrection = bCoord;
    m_bDepthCorrection = bDepth;
    m_bTideCorrection = bTide;
    m_dDatum = dDatum;
    m_nResultFormat = nResultFormat;
}

void CDealDeepCorrection::PrepareWorkFile(const std::string& source)
{
    m_report.clear();
    m_strSource = source;
    // Replaces the last three characters and keeps the dot: "line.dat" becomes "line.tmp". A name
    // of fewer than three characters becomes just "tmp".
    m_strWorkFile = source.substr(0, source.size() >= 3 ? source.size() - 3 : 0) + "tmp";
    // Opened only to see whether it can be; Run relies on this flag and opens the source again
    // itself.
    m_bSourceReady = LineSource(source).isOpen();
    if (!m_bSourceReady)
        report(2, std::string(deal_text::kOpenSource));
}

int CDealDeepCorrection::CountTableLines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    // -1 tells a file that cannot be read from an empty one, which gives 0.
    return ReadTextLines(path, lines) ? int(lines.size()) : -1;
}

bool CDealDeepCorrection::ReadTable(const std::filesystem::path& path, std::vector<double>& x, std::vector<double>& y,
                                    int mode)
{
    x.clear();
    y.clear();
    // Mode 0 reads a correction table of argument and correction; other modes read a tide station
    // as time and level.
    if (mode == 0) {
        std::vector<DealCorrectionPar> rows;
        if (!LoadCorrectionTable(path, rows))
            return false;
        for (const DealCorrectionPar& row : rows) {
            x.push_back(platform::parseLeadingDouble(row.strArgument));
            y.push_back(platform::parseLeadingDouble(row.strCorrection));
        }
        return true;
    }
    TideStationFile station;
    if (!ReadStationFile(path, station))
        return false;
    stationRows(station, x, y);
    return true;
}

// "01:02:03.5" gives 3600 + 120 + 3.5 = 3723.5. Missing parts count as zero, so "12:30" is 45000,
// and text after a third colon is ignored.
double CDealDeepCorrection::TimeToSeconds(std::string_view time)
{
    double parts[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < 3; ++k) {
        const std::size_t colon = time.find(':');
        parts[k] = platform::parseLeadingDouble(time.substr(0, colon));
        if (colon == std::string_view::npos)
            break;
        time.remove_prefix(colon + 1);
    }
    return parts[0] * 3600.0 + parts[1] * 60.0 + parts[2];
}

bool CDealDeepCorrection::loadTable(std::string_view name, std::string_view openError, std::vector<double>& x,
                                    std::vector<double>& y)
{
    const std::filesystem::path path = m_frame.adjustPath / name;
    if (!ReadTable(path, x, y, 0)) {
        report(2, std::string(openError));
        return false;
    }
    // Checked before a table is built, since two equal arguments would make the interpolation
    // divide by zero. The index counts from 0 and the reported row from 1.
    const int bad = FirstNonAscendingRow(x.data(), int(x.size()));
    if (bad >= 0) {
        report(2, std::string(deal_text::kTableNotRising) + rowText(path, bad + 1));
        return false;
    }
    return true;
}

// Each station that cannot be used is reported and passed over, so one bad file does not cost the
// others.
void CDealDeepCorrection::loadStations(Tables& tables)
{
    std::vector<TideStationTable> usable;
    for (const std::string& file : m_arrStationFiles) {
        TideStationFile station;
        std::vector<double> time, level;
        if (!ReadStationFile(file, station)) {
            report(2, std::string(deal_text::kStationFile) + ": " + file);
            continue;
        }
        if (!station.bHasPosition) {
            report(2, std::string(deal_text::kStationNoPosition) + file);
            continue;
        }
        stationRows(station, time, level);
        const int bad = FirstNonAscendingRow(time.data(), int(time.size()));
        if (bad >= 0) {
            report(2, std::string(deal_text::kTableNotRising) + rowText(file, bad + 2));
            continue;
        }
        usable.push_back({file, station.x, station.y, AkimaTable(std::move(time), std::move(level))});
    }
    // The model gets the number of stations asked for as well as the usable ones. It is set even
    // when none is usable, so that bottom asks the model for a level and does not fall back on the
    // record's own elevation.
    tables.tide.emplace(int(m_arrStationFiles.size()), std::move(usable));
}

void CDealDeepCorrection::loadTables(Tables& tables)
{
    const std::filesystem::path& adjust = m_frame.adjustPath;
    if (m_bCoordCorrection) {
        CoordCorrection c;
        if (LoadCoordCorrection(adjust / adjust::kCoordFile, c))
            tables.coord = c;
        else
            report(2, std::string(deal_text::kCoordTable));
    }
    if (m_bDepthCorrection) {
        DepthCorrection c;
        if (LoadDepthCorrection(adjust / adjust::kDepthFile, c))
            tables.depth = c;
        else
            report(2, std::string(deal_text::kDepthTable));
    }
    // Shared by both tables: ReadTable clears them at its start, and emplace copies them, so the
    // second load cannot disturb the first table.
    std::vector<double> x, y;
    if (m_bSounderCorrection && loadTable(adjust::kSounderFile, deal_text::kSounderTable, x, y))
        tables.sounder.emplace(x, y);
    if (m_bSpeedCorrection && loadTable(adjust::kSpeedFile, deal_text::kSpeedTable, x, y))
        tables.speed.emplace(x, y);
    if (m_bTideCorrection)
        loadStations(tables);
}

// Numbers below kBuiltInFormatCount are built in and leave format null; the first number after
// them is entry 0 of the frame's formats.
bool CDealDeepCorrection::checkFormat(const DealFormatFileStruct*& format)
{
    format = nullptr;
    if (m_nResultFormat < 0 || m_nResultFormat >= kBuiltInFormatCount + int(m_frame.formats.size())) {
        report(2, std::string(deal_text::kNoSuchFormat));
        return false;
    }
    if (m_nResultFormat < kBuiltInFormatCount)
        return true;
    // Points into the frame's own list, which must therefore stay unchanged until the run is over.
    format = &m_frame.formats[std::size_t(m_nResultFormat - kBuiltInFormatCount)];
    const std::string problem = DealFormatProblem(*format);
    if (!problem.empty()) {
        report(2, format->strFormatName + ": " + problem);
        return false;
    }
    return true;
}

// Takes each sampled record through the steps in a fixed order: shift, scale, sounder, draft,
// bottom. Each step reads what the one before wrote, so a changed order changes the result. With a
// null writer the records are only counted. Returns false when reading the source failed.
bool CDealDeepCorrection::streamSource(Tables& tables, ResultWriter* writer, Pass& pass)
{
    LineSource source(m_strSource);
    std::string_view line;
    bool first = true, sampling = false;
    while (source.next(line)) {
        if (first) {
            first = false;
            // A sampling file's first line is its header, whatever the file or its folder is called.
            sampling = line.substr(0, kSamplingHeader.size()) == kSamplingHeader;
            if (sampling)
                continue;
        }
        WorkRecord& r = pass.record;
        r.Split(line);
        pass.timeKnown = false;
        // Skipped before anything in the pass is touched, so the speed is measured between sampled
        // records only.
        if (r.Field(field::kSampled) != "1")
            continue;
        // A survey record holds the depths since the previous fix in field 20; the fix's own depth
        // is field 21.
        if (!sampling)
            r.SetField(field::kDepth, r.Field(field::kFixDepth));
        // Done first, because the tide step looks up its level at the shifted position.
        if (const auto& c = tables.coord) {
            r.SetNumber(field::kNorth, r.Number(field::kNorth) + c->dx);
            r.SetNumber(field::kEast, r.Number(field::kEast) + c->dy);
            r.SetNumber(field::kElevation, r.Number(field::kElevation) + c->dh);
        }
        // With a scale of 1.01 and an offset of 0.2, a depth of 10 m becomes 10.3 m.
        if (const auto& c = tables.depth)
            r.SetNumber(field::kDepth, r.Number(field::kDepth) * c->dMs + c->ds);
        if (const auto& s = tables.sounder) {
            // The table is entered with the scaled depth, before the draft is added.
            const double depth = r.Number(field::kDepth);
            r.SetNumber(field::kDepth, depth + (*s)(depth));
        }
        if (tables.speed)
            pass.dynamicDraft(*tables.speed);
        // bottom stands on the left so that it runs, and counts, without a writer too.
        if (pass.bottom(tables.tide, m_dDatum) && writer)
            writer->Write(r);
    }
    return !source.failed();
}

// Leaves the record count alone; Run fills it in when the format needs it.
ResultOptions CDealDeepCorrection::resultOptions(const DealFormatFileStruct* format) const
{
    ResultOptions options;
    options.nFormat = m_nResultFormat;
    options.strWorkFile = m_strWorkFile;
    options.pFormat = format;
    options.bTide = m_bTideCorrection != 0;
    options.bLabelElevation = m_bLabelElevation != 0;
    options.dTextSize = m_dTextSize;
    return options;
}

void CDealDeepCorrection::Run()
{
    // Filled again only at the very end, so an empty list after Run means that no result was
    // completed.
    m_arrResultFiles.clear();
    if (!m_bSourceReady) {
        report(2, std::string(deal_text::kSourceSkipped) + m_strSource);
        return;
    }
    const DealFormatFileStruct* format = nullptr;
    if (!checkFormat(format))
        return;
    Tables tables;
    loadTables(tables);
    ResultOptions options = resultOptions(format);
    Pass pass;
    if (format && NeedsRecordCount(*format)) {
        // The depth file numbers its records after the positioning file's, so count them first.
        Pass counting;
        streamSource(tables, nullptr, counting);
        options.nRecords = counting.written;
    }
    std::unique_ptr<ResultWriter> writer = MakeResultWriter(options);
    // Must come before Open, while the source has not yet been touched by the writer.
    for (const std::string& file : writer->Files())
        if (std::filesystem::path(file) == std::filesystem::path(m_strSource)) {
            report(2, std::string(deal_text::kResultOverSource));
            return;
        }
    std::string error;
    if (!writer->Open(error)) {
        report(2, error);
        return;
    }
    // A read failure returns before Finish, so a partly read source is not passed off as a
    // finished result.
    if (!streamSource(tables, writer.get(), pass)) {
        report(2, std::string(deal_text::kReadSource) + m_strSource);
        return;
    }
    // Records without a tide level do not fail the run; the report tells whether all or only some
    // were left out, and how many.
    if (pass.leftOut > 0) {
        report(2, std::string(pass.written == 0 ? deal_text::kTideNone : deal_text::kTidePart));
        report(0, std::string(deal_text::kLeftOut) + std::to_string(pass.leftOut));
    }
    if (!writer->Finish(error)) {
        report(2, error);
        return;
    }
    m_arrResultFiles = writer->Files();
}

} // namespace postprocess

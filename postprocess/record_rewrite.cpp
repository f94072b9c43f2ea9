/*
 * Recomputes the grid coordinates of record files in memory and puts the result in place of the
 * original. RewriteRecordFile fills one LineConverter with the working set and offsets; rewriteOne
 * reads a file whole, rewriteBytes passes its lines through LineConverter::convert, and a
 * ReplacingFile takes the new bytes. The same converter serves the record file and then its
 * sampling file, so both get the same parameters and the same answer from the user. The sampling
 * file is touched only after the record file has been rewritten.
 */
#include "postprocess/record_rewrite.h"

#include <cmath>
#include <system_error>
#include <vector>

#include "coordtools/control_points.h"
#include "geodesy/convert.h"
#include "geodesy/point_conversion.h"
#include "platform/c_number.h"
#include "platform/text.h"
#include "postprocess/deal_deep_records.h"
#include "project/number_text.h"

namespace postprocess {

namespace {

// An offset counts as set only above this magnitude: 0.0005 is taken as zero, -0.25 is not.
constexpr double kOffsetThreshold = 0.001;
// Positions count from 0 after splitting at commas. Fields 3 to 6 are only read; 7 to 9 are
// replaced.
constexpr std::size_t kLatField = 3, kLonField = 4, kHeightField = 5, kAntennaField = 6, kGridXField = 7;
constexpr std::size_t kFirstFieldAfterGrid = 10;

// The working set and offsets one file is converted with, and a converter loaded with them.
struct LineConverter {
    ConvertPar working;
    ControlPointOffsets offsets;
    bool addProjectOffsets = false;
    CConvert engine;

    // Rewrites fields 7 to 9 of one line (without its ending); false when the projection refused
    // the point, the line then being kept as it is.
    bool convert(std::string_view line, bool subtractAntenna, std::string& out)
    {
        // A trailing comma yields no extra empty field: "a,b," splits into two, and the comma
        // written after each field below restores it.
        std::vector<std::string_view> f;
        for (std::size_t start = 0; start < line.size();) {
            const std::size_t comma = line.find(',', start);
            if (comma == std::string_view::npos) {
                f.push_back(line.substr(start));
                break;
            }
            f.push_back(line.substr(start, comma - start));
            start = comma + 1;
        }
        // A missing field reads as empty text, so a short line never indexes past the vector.
        auto field = [&](std::size_t i) { return i < f.size() ? f[i] : std::string_view(); };
        using platform::parseLeadingDouble;
        double x = 0, y = 0, h = 0;
        if (!engine.Wgs84ToLocalPlane(DmsToDegrees(parseLeadingDouble(field(kLatField))),
                                      DmsToDegrees(parseLeadingDouble(field(kLonField))),
                                      parseLeadingDouble(field(kHeightField)), working, &x, &y, &h))
            return false;
        // These are zero unless a control-point solution set them, so they can be added without
        // asking for the source.
        x += offsets.dx;
        y += offsets.dy;
        h += offsets.dh;
        if (addProjectOffsets) {
            x += working.dCorrectionX;
            y += working.dCorrectionY;
            h += working.dCorrectionH;
        }
        // The anomaly is taken at the shifted x and y, so this step must stay behind both offset
        // additions.
        h -= HeightAnomaly(engine, working, x, y);
        if (subtractAntenna)
            h -= parseLeadingDouble(field(kAntennaField));
        // Going through field() pads a short line with empty fields, which keeps the new x at
        // position 7.
        for (std::size_t i = 0; i < kGridXField; ++i)
            (out += field(i)) += ',';
        for (double v : {x, y, h})
            (out += project::FormatFixed(v, 3)) += ',';
        // Starting at 10 drops the old x, y and height: a line of 12 fields becomes 7 copied, 3
        // new and 2 copied.
        for (std::size_t i = kFirstFieldAfterGrid; i < f.size(); ++i)
            (out += f[i]) += ',';
        return true;
    }
};

// The new bytes of a file: every line converted up to the first empty one, the rest as it stands.
// A sampling file's first line is its header.
std::string rewriteBytes(std::string_view bytes, LineConverter& converter, bool samplingFile)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    bool first = true;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        // The end lies behind the LF, or at the end of the bytes for a last line without one.
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        std::string_view whole = bytes.substr(start, end - start), line = whole;
        if (!line.empty() && line.back() == '\n')
            line.remove_suffix(1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A line holding only CR LF counts as empty too. It is copied along with everything after
        // it.
        if (line.empty()) {
            out += bytes.substr(start);
            break;
        }
        // Cutting back to this mark removes whatever a refused conversion may have appended before
        // the old line is copied.
        const std::size_t mark = out.size();
        if ((first && samplingFile) || !converter.convert(line, !samplingFile, out)) {
            out.resize(mark);
            out += line;
        }
        // Since line is the front part of whole, this is exactly the original ending: CR LF, LF
        // alone or nothing.
        out += whole.substr(line.size());
        first = false;
        start = end;
    }
    return out;
}

// Appends to the full name instead of replacing the extension, so "a.txt" gives "a.txt.bak".
std::filesystem::path withSuffix(const std::filesystem::path& path, std::string_view suffix)
{
    std::filesystem::path out = path;
    out += std::string(suffix);
    return out;
}

void report(const RewriteSettings& settings, std::string_view message)
{
    if (settings.Report)
        settings.Report(message);
}

RewriteResult rewriteOne(const RewriteSettings& settings, const std::filesystem::path& file,
                         LineConverter& converter, bool samplingFile)
{
    std::string bytes;
    if (!platform::readFileBytes(file, bytes)) {
        report(settings, rewrite_text::kOpenRecord);
        return RewriteResult::RecordUnreadable;
    }
    platform::ReplacingFile out;
    if (!out.open(file)) {
        report(settings, rewrite_text::kCreateTemp);
        return RewriteResult::TempUncreatable;
    }
    // The first original is kept: a second rewrite must not replace it by the first one's output.
    const std::filesystem::path backup = withSuffix(file, ".bak");
    // Without options copy_file refuses an existing target, so the existence test has to come
    // first or a second rewrite would fail here.
    std::error_code error;
    const bool backedUp = std::filesystem::exists(backup, error) ||
                          std::filesystem::copy_file(file, backup, error);
    // The chain stops at the first failure, so commit is reached only with a backup present and
    // the new bytes written.
    if (!backedUp || !out.write(rewriteBytes(bytes, converter, samplingFile)) || !out.commit()) {
        report(settings, rewrite_text::kWriteFailed);
        return RewriteResult::WriteFailed;
    }
    return RewriteResult::Rewritten;
}

} // namespace

bool SolveControlPointParameters(const std::filesystem::path& controlFile, ConvertPar& working, int planeFitIndex,
                                 int surfaceFitIndex, ControlPointOffsets& offsets)
{
    CConvert projector;
    std::vector<coordtools::ControlPointText> rows;
    if (!coordtools::ReadControlPointFile(controlFile, working, projector, rows))
        return false;
    // The same solver object has to go through both calls, as ApplyControlSolution receives it
    // together with the solution.
    CConvert solver;
    coordtools::ControlPointSolution solution;
    coordtools::SolveParameters(rows, planeFitIndex, surfaceFitIndex, solver, solution);
    // The solution as the project would store it; only the sets that were solved are taken over.
    ConvertPar solved = working;
    coordtools::ApplyControlSolution(solved, solution, solver, controlFile.string());
    // Clears values from an earlier call, so a part that is not solved adds nothing.
    offsets = {};
    offsets.nHorizontalMode = solution.nPlaneSolution;
    offsets.nHeightMode = solution.nHeightSolution;
    // Either the shift or the four parameters take effect, not both: in mode 2 dx and dy stay
    // zero.
    if (solution.nPlaneSolution == 1) {
        offsets.dx = solution.dx;
        offsets.dy = solution.dy;
    } else if (solution.nPlaneSolution == 2) {
        working.nUseFour = 1;
        working.dFourX = solved.dFourX;
        working.dFourY = solved.dFourY;
        working.dFourA = solved.dFourA;
        working.dFourK = solved.dFourK;
    }
    // Height is decided independently of the plane. After a singular fit dh stays zero and the
    // height fitting already in working is kept.
    if (solution.nHeightSolution == 1) {
        offsets.dh = solution.dHeightOffset;
    } else if (solution.nHeightSolution == 2 && !solution.fitSingular) {
        working.nUseNihe = 1;
        working.dNiheA0 = solved.dNiheA0;
        working.dNiheA1 = solved.dNiheA1;
        working.dNiheA2 = solved.dNiheA2;
        working.dNiheA3 = solved.dNiheA3;
        working.dNiheA4 = solved.dNiheA4;
        working.dNiheA5 = solved.dNiheA5;
        working.dNiheX0 = solved.dNiheX0;
        working.dNiheY0 = solved.dNiheY0;
    }
    return true;
}

RewriteResult RewriteRecordFile(const RewriteSettings& settings, const std::filesystem::path& recordFile,
                                bool* samplingRewritten)
{
    if (samplingRewritten)
        *samplingRewritten = false;
    LineConverter converter;
    converter.working = settings.project;
    if (settings.source == RewriteSource::ControlPoints) {
        // When the control file cannot be read, the run reports it and goes on with the project's
        // set and zero offsets.
        if (!SolveControlPointParameters(settings.controlFile, converter.working, settings.nPlaneFitIndex,
                                         settings.nSurfaceFitIndex, converter.offsets))
            report(settings, rewrite_text::kReadControl);
        const ConvertPar& p = settings.project;
        // With the correction switch on, the chain adds the offsets already: asking would add them twice.
        const bool offsetsSet = std::fabs(p.dCorrectionX) > kOffsetThreshold ||
                                std::fabs(p.dCorrectionY) > kOffsetThreshold ||
                                std::fabs(p.dCorrectionH) > kOffsetThreshold;
        if (p.nUseCorrection != 1 && offsetsSet && settings.Ask)
            converter.addProjectOffsets = settings.Ask(rewrite_text::kUseProjectOffsets);
    }
    const RewriteResult result = rewriteOne(settings, recordFile, converter, false);
    // Stopping here leaves the sampling file in step with the unchanged record file.
    if (result != RewriteResult::Rewritten)
        return result;
    const std::filesystem::path sampling = SiblingFile(recordFile, "dep");
    std::error_code error;
    if (std::filesystem::is_regular_file(sampling, error)) {
        // A failure here does not alter the returned result, because the record file is already
        // replaced; it shows in samplingRewritten and in a second message after rewriteOne's own.
        const bool done = rewriteOne(settings, sampling, converter, true) == RewriteResult::Rewritten;
        if (!done)
            report(settings, std::string(rewrite_text::kSamplingFailed) + sampling.filename().string());
        if (samplingRewritten)
            *samplingRewritten = done;
    }
    return result;
}

} // namespace postprocess

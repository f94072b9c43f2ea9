/*
 * Works out how raw control points map onto known ones and carries the result into the project's
 * parameter set. The list rows are parsed to numbers once, the plane and height sets are solved
 * separately, and each solved set gives a residual per row that goes back as text and is checked
 * against its limit. The solver engine keeps the four-parameter and fitted coefficients, so
 * ApplyControlSolution needs the engine that SolveParameters just used, before another solve
 * overwrites it. The .cot routines store raw x, y as latitude and longitude and project them again
 * on reading.
 */
#include "coordtools/control_points.h"

#include <cmath>

#include "coordtools/library_text.h"
#include "geodesy/point_conversion.h"
#include "platform/c_number.h"
#include "platform/text.h"
#include "project/number_text.h"

namespace coordtools {

namespace {

using platform::parseLeadingDouble;

// The working values of one row.
struct Row {
    double rawX, rawY, rawH, knownX, knownY, knownH;
    bool usePlane, useHeight;
};

// Only the exact text "Y" puts a row into a solution; an empty or lower-case flag leaves it out.
Row parseRow(const ControlPointText& t)
{
    return Row{parseLeadingDouble(t.rawX),   parseLeadingDouble(t.rawY),   parseLeadingDouble(t.rawH),
               parseLeadingDouble(t.knownX), parseLeadingDouble(t.knownY), parseLeadingDouble(t.knownH),
               t.usePlane == "Y",            t.useHeight == "Y"};
}

// A residual as the list shows it and as the limits judge it.
double rounded3(double v) { return parseLeadingDouble(Fixed3(v)); }

// The number of marked points picks the method, but residuals are computed for every row, marked
// or not, so an unused point serves as a check and can still end up over the limit.
void solvePlane(const std::vector<Row>& rows, CConvert& solver, ControlPointSolution& s, std::vector<double>& res)
{
    solver.m_fourPoints.clear();
    for (const Row& r : rows)
        if (r.usePlane)
            solver.m_fourPoints.push_back(convertfour{r.rawX, r.rawY, r.knownX, r.knownY});
    const std::size_t np = solver.m_fourPoints.size();
    s.dx = s.dy = 0.0;
    // NAN stands for "no residual"; showResiduals turns it into an empty text.
    res.assign(rows.size(), NAN);
    if (np == 0) {
        s.nPlaneSolution = 0;
        return;
    }
    // One point fixes only a shift: raw (100, 200) and known (101.5, 198) give dx = 1.5 and dy =
    // -2. Its own residual is then zero, and the other rows show how far the shift misses them.
    if (np == 1) {
        const convertfour& p = solver.m_fourPoints.front();
        s.dx = p.dDstX - p.dSrcX;
        s.dy = p.dDstY - p.dSrcY;
        s.nPlaneSolution = 1;
        for (std::size_t i = 0; i < rows.size(); ++i)
            res[i] = std::hypot(rows[i].rawX + s.dx - rows[i].knownX, rows[i].rawY + s.dy - rows[i].knownY);
        return;
    }
    solver.SolveFourParameters();
    // The solved values are loaded as the active set before the loop below applies them to each
    // raw point.
    solver.SetFourParameters(solver.m_dFourDx, solver.m_dFourDy, solver.m_dFourAngle, solver.m_dFourK);
    s.nPlaneSolution = 2;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        double x = rows[i].rawX, y = rows[i].rawY;
        solver.ApplyFourParameters(&x, &y);
        res[i] = std::hypot(x - rows[i].knownX, y - rows[i].knownY);
    }
}

// Height points are fitted at their known x, y, so this does not depend on the plane solution.
// With planeIndex 1 a surface needs 4 marked points; with 3 the constant offset is used instead.
void solveHeight(const std::vector<Row>& rows, int planeIndex, int curveIndex, CConvert& solver,
                 ControlPointSolution& s, std::vector<double>& res)
{
    solver.m_fitPoints.clear();
    for (const Row& r : rows)
        if (r.useHeight)
            solver.m_fitPoints.push_back(convertnihe{0, 0, r.rawH, r.knownH, r.knownX, r.knownY});
    const std::size_t nh = solver.m_fitPoints.size();
    const std::size_t planeMin = static_cast<std::size_t>(planeIndex + 3);
    s.dHeightOffset = 0.0;
    s.fitSingular = false;
    res.assign(rows.size(), NAN);
    if (nh == 0) {
        s.nHeightSolution = 0;
        return;
    }
    if (nh >= planeMin) {
        solver.SetFitPointThresholds(planeIndex + 3, curveIndex + 6);
        s.fitSingular = solver.FitHeightParameters() == CConvert::kFitSingular;
        // Points on one line or at one place fix no surface: the heights fall back to the constant
        // offset, which they do determine, rather than a fit with meaningless coefficients.
        if (!s.fitSingular) {
            s.nHeightSolution = 2;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                double zeta = 0;
                solver.GetHeightFitValue(rows[i].knownX, rows[i].knownY, &zeta);
                // The fitted value is subtracted from the raw height, the same sense in which the
                // conversion tool goes from plane to grid, whereas the constant offset further
                // down is added.
                res[i] = rounded3(rows[i].rawH - zeta) - rows[i].knownH;
            }
            return;
        }
    }
    // The offset is the mean of known minus raw: differences of 0.10 and 0.20 give 0.15 and leave
    // residuals of +0.05 and -0.05.
    double sum = 0;
    for (const convertnihe& p : solver.m_fitPoints)
        sum += p.dKnownH - p.dSrcH;
    s.dHeightOffset = sum / static_cast<double>(nh);
    s.nHeightSolution = 1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        res[i] = rows[i].rawH + s.dHeightOffset - rows[i].knownH;
}

// Writes a residual column and collects the points over the limit (a residual equal to it passes).
void showResiduals(const std::vector<double>& res, double limit, std::string ControlPointText::*column,
                   std::vector<ControlPointText>& texts, std::vector<int>& over)
{
    over.clear();
    for (std::size_t i = 0; i < res.size(); ++i) {
        if (std::isnan(res[i])) {
            texts[i].*column = "";
            continue;
        }
        // The limit judges the rounded value, so the list and the warning agree: 0.1004 becomes
        // 0.100 and passes a limit of 0.1, while 0.1006 becomes 0.101 and is reported.
        const double r = rounded3(res[i]);
        texts[i].*column = Fixed3(r);
        if (std::fabs(r) > limit)
            over.push_back(static_cast<int>(i) + 1);
    }
}

} // namespace

void SolveParameters(std::vector<ControlPointText>& texts, int planeIndex, int curveIndex, CConvert& solver,
                     ControlPointSolution& solution)
{
    std::vector<Row> rows;
    rows.reserve(texts.size());
    for (const ControlPointText& t : texts)
        rows.push_back(parseRow(t));
    std::vector<double> planeRes, heightRes;
    solvePlane(rows, solver, solution, planeRes);
    solveHeight(rows, planeIndex, curveIndex, solver, solution, heightRes);
    showResiduals(planeRes, kPlaneResidualLimit, &ControlPointText::planeResidual, texts, solution.planeOverLimit);
    showResiduals(heightRes, kHeightResidualLimit, &ControlPointText::heightResidual, texts,
                  solution.heightOverLimit);
}

// Every plane and height value is first reset to a neutral one and then filled from the solved
// state, so nothing from an earlier solution survives a change of method.
void ApplyControlSolution(ConvertPar& par, const ControlPointSolution& s, const CConvert& solver,
                          const std::string& cotPath)
{
    par.szConF = cotPath;
    par.nUseFour = s.nPlaneSolution == 2 ? 1 : 0;
    par.dFourX = par.dFourY = par.dFourA = 0.0;
    // The neutral scale is 1, not 0, because it is a factor.
    par.dFourK = 1.0;
    par.dCorrectionX = par.dCorrectionY = 0.0;
    if (s.nPlaneSolution == 1) {
        par.dCorrectionX = s.dx;
        par.dCorrectionY = s.dy;
    } else if (s.nPlaneSolution == 2) {
        par.dFourX = solver.m_dFourDx;
        par.dFourY = solver.m_dFourDy;
        par.dFourA = CConvert::ConvertAngle(solver.m_dFourAngle, false, 10);
        par.dFourK = solver.m_dFourK;
    }
    par.nUseNihe = s.nHeightSolution == 2 ? 1 : 0;
    par.dNiheA0 = par.dNiheA1 = par.dNiheA2 = par.dNiheA3 = par.dNiheA4 = par.dNiheA5 = 0.0;
    par.dNiheX0 = par.dNiheY0 = 0.0;
    par.dCorrectionH = 0.0;
    if (s.nHeightSolution == 1) {
        par.dCorrectionH = s.dHeightOffset;
    } else if (s.nHeightSolution == 2) {
        par.dNiheA0 = solver.m_dFitA0;
        par.dNiheA1 = solver.m_dFitA1;
        par.dNiheA2 = solver.m_dFitA2;
        par.dNiheA3 = solver.m_dFitA3;
        par.dNiheA4 = solver.m_dFitA4;
        par.dNiheA5 = solver.m_dFitA5;
        par.dNiheX0 = solver.m_dFitX0;
        par.dNiheY0 = solver.m_dFitY0;
    }
    // One flag covers both plane and height offsets. With a four-parameter plane set and a
    // constant height it is 1, and the zeroed dCorrectionX and dCorrectionY then add nothing to
    // the plane.
    par.nUseCorrection = (s.nPlaneSolution == 1 || s.nHeightSolution == 1) ? 1 : 0;
}

// A point over both limits gets two lines, since all plane warnings come before the height
// warnings; the text is empty when no point is over.
std::string OverLimitText(const ControlPointSolution& s)
{
    std::string text;
    for (int k : s.planeOverLimit)
        text += "第" + std::to_string(k) + "点水平精读因子超限\r\n";
    for (int k : s.heightOverLimit)
        text += "第" + std::to_string(k) + "点高程精度因子超限\r\n";
    return text;
}

// The projection is loaded on every call, so the engine's earlier setup does not matter. x and y
// are written only on success; a refused point leaves them as they were.
bool ProjectRawPoint(const ConvertPar& par, CConvert& projector, double latDms, double lonDms, std::string& x,
                     std::string& y)
{
    LoadProjection(projector, par);
    double px = 0, py = 0;
    if (!ProjectDms(projector, par.nTMode, latDms, lonDms, &px, &py))
        return false;
    x = Fixed3(px);
    y = Fixed3(py);
    return true;
}

bool ReadControlPointFile(const std::filesystem::path& path, const ConvertPar& par, CConvert& projector,
                          std::vector<ControlPointText>& rows)
{
    std::string text;
    std::vector<std::string_view> lines;
    if (!ReadPointFileLines(path, text, lines))
        return false;
    // Clearing waits until the file has been read, which keeps the caller's rows when reading
    // fails.
    rows.clear();
    for (std::string_view line : lines) {
        const auto f = SplitFields(line);
        auto field = [&](int i) { return std::string(Field(f, static_cast<std::size_t>(i) + 1)); };
        // field counts from 0 and Field from 1. Columns 4 and 5 hold latitude and longitude, so
        // the raw x, y start empty and are filled by the projection below. A line too short to
        // hold the use flags gives empty ones, which leaves the row out of both solutions.
        ControlPointText t{field(0), field(1), field(2), field(3), "", "", field(6), field(7), field(8), field(9),
                           field(10)};
        ProjectRawPoint(par, projector, parseLeadingDouble(field(4)), parseLeadingDouble(field(5)), t.rawX, t.rawY);
        rows.push_back(std::move(t));
    }
    return true;
}

bool SaveControlPointFile(const std::filesystem::path& path, const std::vector<ControlPointText>& rows,
                          const ConvertPar& par, CConvert& projector)
{
    LoadProjection(projector, par);
    platform::TextFileWriter out;
    for (const ControlPointText& t : rows) {
        double B = 0, L = 0;
        projector.PlaneToBL(par.nTMode, parseLeadingDouble(t.rawX), parseLeadingDouble(t.rawY), &B, &L);
        // Ten decimals of dd.mmss resolve a millionth of a second, about 0.03 mm on the ground, so
        // the millimetres of raw x, y survive saving and reading back.
        const std::string lat = project::FormatFixed(CConvert::ConvertAngle(B, false, 10), 10);
        const std::string lon = project::FormatFixed(CConvert::ConvertAngle(L, false, 10), 10);
        std::string line;
        for (const std::string* f : {&t.name, &t.knownX, &t.knownY, &t.knownH, &lat, &lon, &t.rawH,
                                     &t.planeResidual, &t.heightResidual, &t.usePlane, &t.useHeight}) {
            line += *f;
            line += ',';
        }
        out.line(line);
    }
    return out.commit(path);
}

// The search covers the whole name: "a.cot.bak" stays as it is, while "A.COT" becomes "A.COT.cot".
std::string WithCotExtension(std::string name)
{
    if (name.find(".cot") == std::string::npos)
        name += ".cot";
    return name;
}

} // namespace coordtools

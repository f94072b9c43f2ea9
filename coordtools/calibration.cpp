/*
 * Computes the correction offsets, and where possible a four-parameter set, that bring measured
 * positions onto known coordinates. TakeMeasurement picks the position to use, and
 * FinishCalibration stores it in the frame's points, checks antenna heights, solves the four
 * parameters if none are in use, then computes and commits the offsets. The four parameters come
 * first because the base's position is passed through them when the offsets are applied or
 * derived. The frame's working set and engine are shared by these steps, while FixSmoother
 * separately averages incoming fixes.
 */
#include "coordtools/calibration.h"

#include <algorithm>
#include <cmath>

#include "geodesy/point_conversion.h"

namespace coordtools {

namespace {


// The mean of (vertical antenna height + known h - measured h) over points first .. number-1.
std::optional<double> heightOffset(const AdjustPoints& points, int first, int number)
{
    double sum = 0;
    int n = 0;
    // The bound of 3 protects the fixed-size array from a larger number. One refused antenna
    // height voids the whole mean, whereas an empty range gives an offset of 0.
    for (int i = first; i < number && i < 3; ++i) {
        const auto a = VerticalAntennaHeight(points[i].nAntMode, points[i].dAnth);
        if (!a)
            return std::nullopt;
        sum += *a + points[i].dKnowh - points[i].dSourceh;
        ++n;
    }
    return n > 0 ? sum / n : 0.0;
}

void applyFour(const ConvertPar& par, CConvert& engine, double* x, double* y)
{
    if (par.nUseFour == 0)
        return;
    // The engine holds its parameters between calls, so those of par are loaded before each use.
    engine.SetFourParameters(par.dFourX, par.dFourY, par.dFourA, par.dFourK);
    engine.ApplyFourParameters(x, y);
}

} // namespace

std::optional<double> VerticalAntennaHeight(int antMode, double antennaHeight)
{
    if (antMode != 1)
        return antennaHeight;
    // Written as a negated comparison so that a NaN is refused too. A slant height of 2 m gives
    // sqrt(4 - 0.00950625) + 0.014, about 2.0116 m.
    if (!(antennaHeight >= kAntennaRadius))
        return std::nullopt;
    return std::sqrt(antennaHeight * antennaHeight - kAntennaRadius * kAntennaRadius) + kSlantMarkOffset;
}

void RemoveCorrection(const ConvertPar& par, double* x, double* y, double* h)
{
    if (par.nUseCorrection != 1)
        return;
    *x -= par.dCorrectionX;
    *y -= par.dCorrectionY;
    *h -= par.dCorrectionH;
}

int SolveAdjustFour(ConvertPar& par, const AdjustPoints& points, int number, int first, CConvert& solver)
{
    // Pairs from an earlier solution would otherwise enter this one.
    solver.m_fourPoints.clear();
    for (int i = first; i < number && i < 3; ++i)
        solver.m_fourPoints.push_back(
            convertfour{points[i].dSourcex, points[i].dSourcey, points[i].dKnowx, points[i].dKnowy});
    const int pairs = static_cast<int>(solver.m_fourPoints.size());
    // Each pair gives two equations, so four unknowns need two pairs. With fewer, par is left as
    // it was.
    if (pairs < 2)
        return 0;
    solver.SolveFourParameters();
    par.dFourX = solver.m_dFourDx;
    par.dFourY = solver.m_dFourDy;
    par.dFourA = solver.m_dFourAngle; // dd.mmss as the solver leaves it
    par.dFourK = solver.m_dFourK;
    par.nUseFour = 1;
    return pairs;
}

bool ComputeAdjustKnown(ConvertPar& par, const AdjustPoints& points, int number, CConvert& engine)
{
    const project::AdjustPoint& p0 = points[0];
    double px = p0.dSourcex, py = p0.dSourcey;
    applyFour(par, engine, &px, &py);
    // The height anomaly is taken off in a copy, so the stored measurement of point 0 stays as
    // measured.
    AdjustPoints working = points;
    working[0].dSourceh -= HeightAnomaly(engine, par, px, py);
    // Point 0 counts even when number is 0. The height offset is a mean over the points, while the
    // plan offsets below come from point 0 alone.
    const auto dh = heightOffset(working, 0, std::max(number, 1));
    if (!dh)
        return false;
    par.dCorrectionX = p0.dKnowx - px;
    par.dCorrectionY = p0.dKnowy - py;
    par.dCorrectionH = *dh;
    par.nUseCorrection = 1;
    return true;
}

bool ComputeAdjustUnknown(ConvertPar& par, AdjustPoints& points, int number, CConvert& engine)
{
    const auto dh = heightOffset(points, 1, number);
    if (!dh)
        return false;
    par.dCorrectionX = points[1].dKnowx - points[1].dSourcex;
    par.dCorrectionY = points[1].dKnowy - points[1].dSourcey;
    par.dCorrectionH = *dh;
    par.nUseCorrection = 1;
    double px = points[0].dSourcex, py = points[0].dSourcey;
    applyFour(par, engine, &px, &py);
    // In this mode the known coordinates of point 0 are a result: its measured position through
    // the four parameters, then the new offsets.
    points[0].dKnowx = px + par.dCorrectionX;
    points[0].dKnowy = py + par.dCorrectionY;
    points[0].dKnowh = points[0].dSourceh + par.dCorrectionH -
                       HeightAnomaly(engine, par, points[1].dSourcex, points[1].dSourcey);
    return true;
}

void FixSmoother::Start()
{
    // The averaged position and the shown count keep their previous values until the next accepted
    // fix.
    m_running = true;
    m_first = true;
    m_count = 0;
}

FixSmoother::Result FixSmoother::Feed(int quality, double x, double y, double h)
{
    if (!m_running)
        return Result::Idle;
    // A poor fix ends the run and is not counted; Start is needed to resume.
    if (quality < kQualityDifferential) {
        m_running = false;
        return Result::StoppedQuality;
    }
    ++m_count;
    // The first fix becomes its own reference, so its distance is zero and it is accepted.
    if (m_first) {
        m_first = false;
        m_prevX = x;
        m_prevY = y;
        m_prevH = h;
    }
    // Only the plan distance is tested, not the height. An outlier raises the count but leaves the
    // running position and the shown count unchanged.
    if (std::hypot(m_prevX - x, m_prevY - y) - 1.0 > 1e-6)
        return Result::Counted;
    // The newest fix weighs one half and older ones halve each time: x values 10.0, 10.4, 10.0
    // give 10.0, 10.2, 10.1.
    m_x = (m_prevX + x) * 0.5;
    m_y = (m_prevY + y) * 0.5;
    m_h = (m_prevH + h) * 0.5;
    m_prevX = m_x;
    m_prevY = m_y;
    m_prevH = m_h;
    m_shownCount = m_count;
    return Result::Accepted;
}

} // namespace coordtools

namespace coordtools {

CalibrationFix CalibrationFixOf(const OutGpsData& f)
{
    return {f.dLatitude, f.dLongitude, f.dEllHeight, f.dX, f.dY, f.dH, f.nSolution};
}

CalibrationFix BasePositionOf(const OutGpsData& f)
{
    // The quality is the solution code of the fix that reports the base, so FinishCalibration
    // judges the base position by it.
    return {f.dBaseLat, f.dBaseLon, f.dBaseHeight, f.dBaseX, f.dBaseY, f.dBaseH, f.nSolution};
}

CalibrationFix TakeMeasurement(const ConvertPar& working, int adjustNumber, const CalibrationFix& fix,
                               const CalibrationFix* smoothed, const CalibrationFix& basePosition)
{
    if (adjustNumber == 1)
        return basePosition; // projected alone, it never carried offsets
    CalibrationFix m = fix;
    // Smoothing replaces the grid position only; latitude, longitude, ellipsoidal height and
    // quality remain those of the current fix.
    if (smoothed) {
        m.x = smoothed->x;
        m.y = smoothed->y;
        m.h = smoothed->h;
    }
    RemoveCorrection(working, &m.x, &m.y, &m.h);
    return m;
}

CalibrationOutcome FinishCalibration(CalibrationFrame& frame, CalibrationMode mode, const CalibrationFix& measured,
                                     const std::function<bool()>& confirmNotFixed)
{
    const int number = frame.AdjustNumber();
    if (mode == CalibrationMode::UnknownBase && number < 2)
        return CalibrationOutcome::MissingPoints;
    AdjustPoints& points = frame.Points();
    // Numbers outside 1 to 3 are pulled into the array: 0 stores into the first point, 4 into the
    // third.
    project::AdjustPoint& p = points[std::clamp(number, 1, 3) - 1];
    p.dSourceLat = measured.lat;
    p.dSourceLon = measured.lon;
    p.dSourceHgt = measured.hgt;
    p.dSourcex = measured.x;
    p.dSourcey = measured.y;
    p.dSourceh = measured.h;
    frame.WriteControlPointFile();
    // Asked after storing, so declining keeps the measurement and the written control points but
    // computes no parameters.
    if (measured.quality != kQualityFixedRtk && !confirmNotFixed())
        return CalibrationOutcome::NotFixedDeclined;

    ConvertPar& par = frame.WorkingPar();
    // Check the antenna heights before anything is stored, so a refusal leaves no half result.
    const int first = mode == CalibrationMode::KnownBase ? 0 : 1;
    for (int i = first; i < number && i < 3; ++i)
        if (!VerticalAntennaHeight(points[i].nAntMode, points[i].dAnth))
            return CalibrationOutcome::AntennaHeightRefused;
    // Two pairs are required: a known base has them from number 2 (points 0 and 1), an unknown
    // base from number 3 (points 1 and 2), as point 0 has no known position there.
    const int minimumForFour = mode == CalibrationMode::KnownBase ? 1 : 2;
    if (par.nUseFour == 0 && number > minimumForFour && SolveAdjustFour(par, points, number, first, frame.Engine()))
        frame.CommitCoordPar();
    const bool computed = mode == CalibrationMode::KnownBase ? ComputeAdjustKnown(par, points, number, frame.Engine())
                                                             : ComputeAdjustUnknown(par, points, number, frame.Engine());
    // Still reachable for a known base with number 0: the loop above then checks no point, but
    // ComputeAdjustKnown uses point 0.
    if (!computed)
        return CalibrationOutcome::AntennaHeightRefused;
    frame.CommitCoordPar();
    return CalibrationOutcome::Done;
}

} // namespace coordtools

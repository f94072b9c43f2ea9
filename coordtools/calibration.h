#pragma once
// The arithmetic of the on-site calibration: the measurement taken from a fix, the four-parameter
// set solved from calibration point pairs, the correction offsets of a base on a known or an
// unknown point, and the smoothing of incoming fixes while the rover stands on the point.
//
// Method: the engine's closed-form four-parameter solution and height fitting (geodesy/convert.h);
// the offsets are plain differences and means. A slant antenna height s counts as the vertical
// sqrt(s^2 - r^2) + 0.014 m with the antenna radius r = 0.0975 m; a slant height shorter than the
// radius has no vertical and is refused rather than stored as a NaN.
//
// Plain functions on the frame's records, used on the user-interface thread.
#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "devices/out_gps_data.h"
#include "geodesy/convert.h"
#include "geodesy/convert_par.h"
#include "project/project_frame_data.h"

namespace coordtools {

using AdjustPoints = std::array<project::AdjustPoint, 3>;

// Fix quality codes the calibration tells apart: below differential a fix cannot be used; only a
// fixed RTK fix is measured without asking.
inline constexpr int kQualityDifferential = 6;
inline constexpr int kQualityFixedRtk = 10;

inline constexpr double kAntennaRadius = 0.0975;
inline constexpr double kSlantMarkOffset = 0.014;

// The vertical antenna height of a point (nAntMode 0 vertical, 1 slant); empty for a slant height
// below the antenna radius.
std::optional<double> VerticalAntennaHeight(int antMode, double antennaHeight);

// Shown when a slant antenna height is shorter than the antenna radius.
inline constexpr std::string_view kSlantHeightText = "斜高不能小于天线半径0.0975米,请重新输入!";

// A grid position of a fix with the correction offsets taken off again: the measurement of a
// calibration must not carry the offsets it is about to replace.
void RemoveCorrection(const ConvertPar& par, double* x, double* y, double* h);

// Fills the engine's pairs from points first .. number-1 (measured -> known) and, with two or more,
// solves the four-parameter set into par with nUseFour 1. Returns the number of pairs used for a
// solution (0 when fewer than two).
int SolveAdjustFour(ConvertPar& par, const AdjustPoints& points, int number, int first, CConvert& solver);

// The offsets of a base on a known point (point 0 measured and known, points 1.. rovers). False,
// and par untouched, when an antenna height is refused.
bool ComputeAdjustKnown(ConvertPar& par, const AdjustPoints& points, int number, CConvert& engine);
// The offsets of a base on an unknown point from the rover point 1, and the base's known
// coordinates derived from them. False, with nothing changed, when an antenna height is refused.
bool ComputeAdjustUnknown(ConvertPar& par, AdjustPoints& points, int number, CConvert& engine);

// Running halving average of the fixed positions while the rover stands still.
class FixSmoother {
public:
    enum class Result {
        Idle,           // not smoothing
        StoppedQuality, // quality below differential: smoothing stopped
        Counted,        // counted, but more than 1 m from the running position
        Accepted,       // counted and averaged
    };
    void Start();
    void Stop() { m_running = false; }
    Result Feed(int quality, double x, double y, double h);

    bool Running() const { return m_running; }
    int Count() const { return m_count; }
    int ShownCount() const { return m_shownCount; }
    double X() const { return m_x; }
    double Y() const { return m_y; }
    double H() const { return m_h; }

private:
    bool m_running = false;
    bool m_first = true;
    int m_count = 0;
    int m_shownCount = 0;
    double m_prevX = 0, m_prevY = 0, m_prevH = 0;
    double m_x = 0, m_y = 0, m_h = 0;
};

} // namespace coordtools

namespace coordtools {

// A position as the calibration measures it: WGS-84 latitude and longitude (degrees), ellipsoidal
// height, grid x, y, h and the fix quality code.
struct CalibrationFix {
    double lat = 0, lon = 0, hgt = 0;
    double x = 0, y = 0, h = 0;
    int quality = 0;
};

// The current position of a receiver's fix, with its solution code as the quality.
CalibrationFix CalibrationFixOf(const OutGpsData& fix);
// The base station's position that a fix reports.
CalibrationFix BasePositionOf(const OutGpsData& fix);

// What the calibration reaches of the frame.
class CalibrationFrame {
public:
    virtual ~CalibrationFrame() = default;
    virtual ConvertPar& WorkingPar() = 0;
    virtual AdjustPoints& Points() = 0;
    virtual int& AdjustNumber() = 0;
    virtual CConvert& Engine() = 0;
    // Writes the calibration control points.
    virtual void WriteControlPointFile() = 0;
    // Copies the working set into the project's set and writes the parameter file.
    virtual void CommitCoordPar() = 0;
};

enum class CalibrationMode { KnownBase = 0, UnknownBase = 1 };

enum class CalibrationOutcome {
    Done,
    MissingPoints,        // unknown base with fewer than two points: nothing done
    NotFixedDeclined,     // the user would not calibrate on a fix that is not fixed RTK
    AntennaHeightRefused, // a slant antenna height below the antenna radius: no offsets stored
};

// The measurement a confirmed calibration takes: the received base position for a single known
// point; else the current fix's position, or the smoothed one, each with the working offsets taken
// off (the fixes carry them, the new offsets replace them).
CalibrationFix TakeMeasurement(const ConvertPar& working, int adjustNumber, const CalibrationFix& fix,
                               const CalibrationFix* smoothed, const CalibrationFix& basePosition);

// Stores the measurement in point nAdjustNumber-1, asks confirmNotFixed when the fix is not fixed
// RTK, solves the four parameters when none are in use and two pairs exist, and computes the
// offsets (and, for an unknown base, the base's known coordinates). The working set is written
// only when an outcome changes it.
CalibrationOutcome FinishCalibration(CalibrationFrame& frame, CalibrationMode mode, const CalibrationFix& measured,
                                     const std::function<bool()>& confirmNotFixed);

// Shown for an unknown base with fewer than two points, and asked for a fix that is not fixed RTK.
inline constexpr std::string_view kMissingPointsText = "请确定已知点坐标的正确输入";
inline constexpr std::string_view kNotFixedQuestion = "非固定解状态,确定要校正吗?";

} // namespace coordtools

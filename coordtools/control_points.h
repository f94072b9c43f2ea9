#pragma once
// The control-point list of the parameter solving: its .cot file and the solution of a plane set
// (a translation from one point, a four-parameter set from two or more) and a height set (a
// constant offset, or a fitted plane or quadric surface) from the points marked for use, with the
// residual of every point.
//
// Method: the engine's closed-form least-squares four-parameter solution and its height fitting
// (geodesy/convert.h). Residuals are kept to the millimetre as the list shows them. The list has no
// fixed size. Everything runs on the calling thread with the engines passed in.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/convert.h"
#include "geodesy/convert_par.h"

namespace coordtools {

// One row of the list, as texts: what is shown is what is solved from and saved.
struct ControlPointText {
    std::string name;
    std::string knownX, knownY, knownH;
    std::string rawX, rawY, rawH;      // raw x, y: the latitude and longitude projected alone
    std::string planeResidual, heightResidual;
    std::string usePlane = "Y", useHeight = "Y";
};

// Solution states of the frame: 0 none, 1 translation or constant offset, 2 four-parameter set or
// fitted surface.
struct ControlPointSolution {
    int nPlaneSolution = 0;
    int nHeightSolution = 0;
    double dx = 0.0, dy = 0.0;   // translation of a single plane point
    double dHeightOffset = 0.0;  // constant height offset
    bool fitSingular = false;    // the fit's normal matrix was singular: the constant offset stands in
    std::vector<int> planeOverLimit, heightOverLimit; // point numbers, counted from 1
    bool WithinLimits() const { return planeOverLimit.empty() && heightOverLimit.empty(); }
};

inline constexpr double kPlaneResidualLimit = 0.1;
inline constexpr double kHeightResidualLimit = 0.15;

// Recomputes both sets and every residual. planeIndex and curveIndex are the stored list indices of
// the minimum point counts (plane fitting 3 + planeIndex, surface fitting 6 + curveIndex). A set
// with no point in use leaves its state 0 and its residual column empty.
void SolveParameters(std::vector<ControlPointText>& rows, int planeIndex, int curveIndex, CConvert& solver,
                     ControlPointSolution& solution);

// Writes the solution into the working set as the project stores it.
void ApplyControlSolution(ConvertPar& par, const ControlPointSolution& solution, const CConvert& solver,
                          const std::string& cotPath);

// The warning lines of the points over the limits, one per line.
std::string OverLimitText(const ControlPointSolution& solution);

// Reads a .cot file: latitude and longitude are projected with the set's ellipsoid and projection
// alone. False (rows untouched) when it cannot be read.
bool ReadControlPointFile(const std::filesystem::path& path, const ConvertPar& par, CConvert& projector,
                          std::vector<ControlPointText>& rows);
// Writes a .cot file, the raw x, y turned back into latitude and longitude; false (errno set, any
// old file kept) when it cannot be created.
bool SaveControlPointFile(const std::filesystem::path& path, const std::vector<ControlPointText>& rows,
                          const ConvertPar& par, CConvert& projector);

// The name with ".cot" appended unless it already holds ".cot" (case-sensitive).
std::string WithCotExtension(std::string name);

// Projects a typed or picked latitude and longitude (dd.mmss) into raw x, y texts ("%.3f").
bool ProjectRawPoint(const ConvertPar& par, CConvert& projector, double latDms, double lonDms, std::string& x,
                     std::string& y);

// Shown after the matrix message when the height points fix no surface.
inline constexpr std::string_view kHeightFitFallbackText = "高程拟合点共线或重合，无法拟合，已改用常数高程改正。";

} // namespace coordtools

#pragma once
// Dredging cross sections: the design file (.dmf: axis start, axis end, then one point per line as
// distance from the axis and elevation) and the layout of its graph (grid of 6 by 4 cells, labels
// and the section polyline in pixels).
//
// The graph's steps grow with the section: 5 m of distance per 30 m of width and 2 m of elevation
// per 8 m of depth, without end, so a wide or deep section still gets a scale.
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace postprocess {

struct CrossStruct {
    double dDistance = 0.0;  // m from the axis, negative to the left
    double dElevation = 0.0; // m, negative below the design level
};

// A design file as texts: the axis ends' first two fields and each point line's first two fields,
// as they stand in the file.
struct SectionFileText {
    std::array<std::string, 2> start, end;
    std::vector<std::array<std::string, 2>> rows;
};

// Reads the non-empty lines (of at most 300 characters); false (nothing set) with fewer than two.
bool ReadSectionFile(const std::filesystem::path& path, SectionFileText& text);
// The same as numbers (atof of the texts); false (nothing set) as well when a number lies beyond
// 1000 km, where no section reaches.
bool ReadSectionFile(const std::filesystem::path& path, std::array<double, 2>& start, std::array<double, 2>& end,
                     std::vector<CrossStruct>& points);
// Writes the design "%.4f,%.4f" per line, CR LF, through a temporary file; false when it cannot.
bool WriteSectionFile(const std::filesystem::path& path, const std::array<double, 2>& start,
                      const std::array<double, 2>& end, const std::vector<CrossStruct>& points);

struct SectionLabel {
    int x = 0, y = 0;
    std::string text;
};

struct SectionLayout {
    static constexpr int kColumns = 6, kRows = 4;
    int columnWidth = 0, rowHeight = 0;
    bool bScaled = false; // fewer than two points: the grid alone
    double distanceStep = 0.0, elevationStep = 0.0;
    std::vector<SectionLabel> elevationLabels; // drawn turned by 90 degrees
    std::vector<SectionLabel> distanceLabels;
    std::vector<std::pair<int, int>> curve;
};

// Distance step for a span (m) and elevation step for a depth (m).
double SectionDistanceStep(double span);
double SectionElevationStep(double depth);
// Least distance, least elevation, greatest distance, greatest elevation; false with fewer than two
// points.
bool SectionExtents(const std::vector<CrossStruct>& points, double& minD, double& minE, double& maxD, double& maxE);
SectionLayout LayOutSection(const std::vector<CrossStruct>& points, int width, int height);

} // namespace postprocess

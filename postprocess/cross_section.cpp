/*
 * Reads and writes section design files and turns their points into pixel positions for a graph.
 * Reading goes in two stages, lines to text fields and then text to checked numbers, and the
 * caller's variables are set only when a stage has succeeded. LayOutSection takes the extents of
 * the points, derives the two grid steps from them, and uses those same steps for the labels and
 * the curve, so the two stay in agreement.
 */
#include "postprocess/cross_section.h"

#include <cmath>
#include <cstdio>

#include "platform/pixel.h"
#include "platform/c_number.h"
#include "platform/text.h"
#include "project/ifstream_in08.h"

namespace postprocess {

namespace {

// 300 characters and the terminating zero.
constexpr std::size_t kLineRoom = 301;
// Six columns of 5 m cover exactly 30 m; likewise below, four rows of 2 m cover 8 m.
constexpr double kDistancePerStep = 30.0, kDistanceStep = 5.0;
constexpr double kDepthPerStep = 8.0, kElevationStep = 2.0;
// No section reaches farther from its axis or its design level (m): a larger number is a damaged file.
constexpr double kMostSectionMetres = 1e6;

// Splits at the first two commas: "1.5,-3,x" gives "1.5" and "-3". Without a comma the second text
// stays empty; without a second comma the length wraps to a huge number, which substr cuts at the
// end of the line.
std::array<std::string, 2> firstTwo(const std::string& line)
{
    std::array<std::string, 2> out;
    const std::size_t comma = line.find(',');
    out[0] = line.substr(0, comma);
    if (comma != std::string::npos)
        out[1] = line.substr(comma + 1, line.find(',', comma + 1) - comma - 1);
    return out;
}

std::string fixed2(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

} // namespace

bool ReadSectionFile(const std::filesystem::path& path, SectionFileText& text)
{
    project::ifstream_in08 in;
    if (!in.open(path))
        return false;
    std::vector<std::string> lines;
    char buffer[kLineRoom];
    while (!in.eof()) {
        in.getline(buffer, sizeof buffer);
        // Blank lines are dropped here, so the first two lines kept are the axis ends wherever
        // they stand in the file.
        if (buffer[0] != '\0')
            lines.emplace_back(buffer);
    }
    in.close();
    if (lines.size() < 2)
        return false;
    text.start = firstTwo(lines[0]);
    text.end = firstTwo(lines[1]);
    text.rows.clear();
    for (std::size_t k = 2; k < lines.size(); ++k)
        text.rows.push_back(firstTwo(lines[k]));
    return true;
}

bool ReadSectionFile(const std::filesystem::path& path, std::array<double, 2>& start, std::array<double, 2>& end,
                     std::vector<CrossStruct>& points)
{
    SectionFileText text;
    if (!ReadSectionFile(path, text))
        return false;
    // Once false it stays false, so one number out of reach refuses the whole file. A NaN fails
    // the comparison too and is refused the same way.
    bool inReach = true;
    auto number = [&inReach](const std::string& s) {
        const double v = platform::parseLeadingDouble(s);
        inReach = inReach && std::fabs(v) <= kMostSectionMetres;
        return v;
    };
    const std::array<double, 2> a{number(text.start[0]), number(text.start[1])};
    const std::array<double, 2> b{number(text.end[0]), number(text.end[1])};
    std::vector<CrossStruct> read;
    for (const auto& row : text.rows)
        read.push_back({number(row[0]), number(row[1])});
    if (!inReach)
        return false;
    start = a;
    end = b;
    points = std::move(read);
    return true;
}

bool WriteSectionFile(const std::filesystem::path& path, const std::array<double, 2>& start,
                      const std::array<double, 2>& end, const std::vector<CrossStruct>& points)
{
    platform::TextFileWriter out;
    char buf[128];
    auto line = [&](double a, double b) {
        std::snprintf(buf, sizeof buf, "%.4f,%.4f", a, b);
        out.line(buf);
    };
    line(start[0], start[1]);
    line(end[0], end[1]);
    for (const CrossStruct& p : points)
        line(p.dDistance, p.dElevation);
    return out.commit(path);
}

// A span of 30 m or less gives 5 m; 70 m gives ceil(2.33) = 3 steps, so 15 m, and the six columns
// then cover 90 m.
double SectionDistanceStep(double span)
{
    return kDistanceStep * std::max(1.0, std::ceil(std::fabs(span) / kDistancePerStep));
}

double SectionElevationStep(double depth)
{
    return kElevationStep * std::max(1.0, std::ceil(std::fabs(depth) / kDepthPerStep));
}

bool SectionExtents(const std::vector<CrossStruct>& points, double& minD, double& minE, double& maxD, double& maxE)
{
    if (points.size() < 2)
        return false;
    // Starts from the first point and not from zero, which would otherwise enter the extents of a
    // section lying wholly below the design level.
    minD = maxD = points[0].dDistance;
    minE = maxE = points[0].dElevation;
    for (const CrossStruct& p : points) {
        minD = std::min(minD, p.dDistance);
        maxD = std::max(maxD, p.dDistance);
        minE = std::min(minE, p.dElevation);
        maxE = std::max(maxE, p.dElevation);
    }
    return true;
}

SectionLayout LayOutSection(const std::vector<CrossStruct>& points, int width, int height)
{
    SectionLayout l;
    l.columnWidth = width / SectionLayout::kColumns;
    l.rowHeight = height / SectionLayout::kRows;
    double minD = 0, minE = 0, maxD = 0, maxE = 0;
    if (!SectionExtents(points, minD, minE, maxD, maxE))
        return l;
    l.bScaled = true;
    const double s = SectionDistanceStep(maxD - minD);
    // The lowest elevation serves as the depth, its sign dropped by the step function: -10 m gives
    // ceil(1.25) = 2, so a step of 4 m.
    const double v = SectionElevationStep(minE);
    l.distanceStep = s;
    l.elevationStep = v;
    // Counted from the bottom row up: with a step of 4 the labels read -16, -12, -8, -4. Elevation
    // 0 is the top edge and gets no label.
    for (int k = 0; k < 4; ++k)
        l.elevationLabels.push_back({5, height - k * l.rowHeight - 5, fixed2(-(4 - k) * v)});
    // Each label stands at the left edge of its column, so k = 3 is the axis, 0.00, in the middle
    // of the graph.
    for (int k = 0; k < 6; ++k)
        l.distanceLabels.push_back({k * l.columnWidth + 5, height - 15, fixed2((k - 3) * s)});
    // With width 600 and step 5, a distance of 7.5 m lands at 300 + 150 = 450. With height 400 and
    // step 2, an elevation of -4 m lands at y = 200; one above the design level gets a negative y.
    for (const CrossStruct& p : points)
        l.curve.emplace_back(platform::SaturatePixel(width * 0.5 + std::trunc(p.dDistance * width / (6 * s))),
                             platform::SaturatePixel(p.dElevation * height / (4 * -v)));
    return l;
}

} // namespace postprocess

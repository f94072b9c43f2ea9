#pragma once
// The chart graphics files: the user's drawing of the first layer, kept between sessions as five
// text files in the project's graph folder (text.sg, line.sg, pline.sg, refpt.sg, arc.sg). One entity
// per line, fields separated by commas, GBK text, CR LF endings; the line layouts are those the
// Windows program reads, so a project folder moves between the two.
//
// Commas: the formats have no quoting. The last field of text.sg (the text) and of arc.sg (the name)
// takes the rest of the line, so those may hold commas; any other name or code is written with its
// commas replaced by the full-width "，" (a bare comma would shift every later field). Line breaks
// inside a text become blanks for the same reason.
//
// Threads: everything here runs on the calling thread and touches only its arguments. Saving reads a
// layer through its snapshots; loading fills a GraphicsFiles that the caller appends to a layer in
// one step (AppendGraphics) on the thread that owns the layer.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chart/survey_entities.h"

namespace chart {

inline constexpr const char* kTextSg = "text.sg";
inline constexpr const char* kLineSg = "line.sg";
inline constexpr const char* kPLineSg = "pline.sg";
inline constexpr const char* kRefPtSg = "refpt.sg";
inline constexpr const char* kArcSg = "arc.sg";

// Entities read from files, not yet in a layer.
struct GraphicsFiles {
    std::vector<SurveyText> texts;
    std::vector<SurveyLine> lines;
    std::vector<std::shared_ptr<const CDrawSurveyBasePLine>> plines;
    std::vector<RefPoint> refPoints;
    std::vector<SurveyArc> arcs;

    std::size_t Count() const
    {
        return texts.size() + lines.size() + plines.size() + refPoints.size() + arcs.size();
    }
};

// One file line each (UTF-8, without its CR LF).
std::string TextSgLine(const SurveyText& text);
std::string LineSgLine(const SurveyLine& line);
std::string PLineSgLine(const CDrawSurveyBasePLine& pline);
std::string RefPtSgLine(const RefPoint& point);
std::string ArcSgLine(const SurveyArc& arc);

// Writes the five files of the layer into folder, each to a temporary file beside it that is renamed
// over the old one, so a file that cannot be written keeps its previous content. Returns the paths
// that could not be written (empty: all saved); with no folder (no project) none is written.
std::vector<std::filesystem::path> SaveGraphicsFiles(const std::filesystem::path& folder, const CLayer& layer);

// Readers: each appends what its file holds (nothing when the file is missing). A line missing a
// field of the fixed part is passed over; a field that holds no number reads as 0.
void ReadTextSg(const std::filesystem::path& folder, GraphicsFiles& out);
void ReadLineSg(const std::filesystem::path& folder, GraphicsFiles& out);
void ReadPLineSg(const std::filesystem::path& folder, GraphicsFiles& out);
void ReadRefPtSg(const std::filesystem::path& folder, GraphicsFiles& out);
void ReadArcSg(const std::filesystem::path& folder, GraphicsFiles& out);

// Plane x (north), y (east) of a point given by latitude, longitude and height; false when the
// project's coordinate system cannot convert it (the point then keeps x = y = 0).
using LatLonToPlane = std::function<bool(double B, double L, double H, double& x, double& y)>;

// Reads the five files in the order text, line, pline, refpt, arc and gives the latitude/longitude
// reference points their plane position through toPlane (when given). log receives the start and end
// messages when text.sg exists (level 0). No folder (no project) reads nothing.
GraphicsFiles LoadGraphicsFiles(const std::filesystem::path& folder, const LatLonToPlane& toPlane,
                                const std::function<void(std::string_view text, int level)>& log = {});

// Appends everything read to the layer's collections, one publication per kind.
void AppendGraphics(CLayer& layer, GraphicsFiles files);

} // namespace chart

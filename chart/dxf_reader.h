#pragma once
// CDxfReader: reads an ASCII DXF drawing into plain lists of chart entity records: reference points
// (POINT), lines (LINE), texts (TEXT, MTEXT), arcs (ARC, CIRCLE), polylines (POLYLINE, LWPOLYLINE,
// SPLINE through its defining points, 3DFACE outlines), block definitions and block insertions.
//
// Method: the file is read as group-code/value pairs (the code line is a number, blanks allowed),
// one entity at a time, in one pass with the memory of one entity. DXF layers only give colours and
// tell which layers are off: entities on a layer that is off are dropped. Model space only: paper
// space entities (code 67 = 1) and viewports are passed over. Colours are COLORREF values through
// the chart's ACI palette (index 7 black). The DXF X is the chart's east (y), the DXF Y its north (x);
// DXF angles (counter-clockwise from east) become azimuths 450 - a reduced into (0, 360].
// A code an entity lacks takes DXF's default (0 for coordinates, 1 for insertion scales).
// Names and texts (layer and block names, the text of TEXT and MTEXT) are kept as the file has them,
// blanks included; only the line ending goes. Structure words (entity types, section names, the
// version) are compared without their blanks.
//
// Every number is read finite and within its field's reach (DxfReach): an entity with a number
// beyond it, or one a double cannot hold, is refused whole and counted (DxfRefusals), so nothing the
// chart draws or writes can overflow.
//
// A file that cannot be opened, is not DXF, ends before its EOF marker or carries a HEADER of
// another version than AutoCAD 2000 (AC1015) gives a failure message and leaves every list empty:
// nothing half-read reaches the chart. So does a read that was cancelled.
//
// Threads: a reader is used by one thread at a time; it touches nothing but itself, the file and the
// progress it is handed (which another thread may watch and cancel).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chart/import_progress.h"
#include "chart/survey_entities.h"

namespace chart {

// How far a DXF number may reach, by field: coordinates lie far past any grid (a projected grid
// spans some 1e7 m) while sums and products of them stay finite; radii are lengths in the same
// plane; text heights, angles and scales are generous for any drawing.
struct DxfReach {
    static constexpr double kCoordinate = 1e9;
    static constexpr double kTextHeight = 1e6;
    static constexpr double kAngle = 1e6; // degrees
    static constexpr double kScale = 1e6;
};

// Whether a plane point lies within the coordinates' reach.
bool InDxfReach(const XY& p);

// Entities refused for a number beyond its field's reach: how many, and the first one's field and
// value as the file gives them ("TEXT 40 1e308").
struct DxfRefusals {
    std::size_t count = 0;
    std::string first;

    void Add(std::string field)
    {
        if (count++ == 0)
            first = std::move(field);
    }
    // The line for the message log; empty when nothing was refused.
    std::string Message() const;
};

struct DxfLayer {
    std::string name;
    std::int32_t colour = 7; // ACI number as written; negative: the layer is off
    bool on = true;
};

// One INSERT: a block placed at (north, east), scaled, rotated by degrees counter-clockwise.
struct SurveyInsert {
    std::string block;
    double north = 0.0, east = 0.0;
    double scaleNorth = 1.0, scaleEast = 1.0;
    double rotation = 0.0;
};

struct DxfEntities {
    std::vector<RefPoint> points;
    std::vector<SurveyLine> lines;
    std::vector<SurveyText> texts;
    std::vector<SurveyArc> arcs;
    std::vector<std::shared_ptr<CDrawSurveyBasePLine>> plines;
    std::vector<SurveyInsert> inserts;

    std::size_t Count() const
    {
        return points.size() + lines.size() + texts.size() + arcs.size() + plines.size() + inserts.size();
    }
};

struct DxfBlock : DxfEntities {
    std::string name;
    double baseNorth = 0.0, baseEast = 0.0;
};

enum class DxfStatus { Ok, CannotOpen, NotDxf, EndedEarly, WrongVersion, TooLarge, Cancelled, Failed };

struct DxfReadResult {
    DxfStatus status = DxfStatus::Ok;
    std::string message; // for the message log
    bool ok() const { return status == DxfStatus::Ok; }
};

// The text of a MTEXT value with its format codes removed ("{\fArial;Depth}" gives "Depth").
std::string StripMTextFormat(std::string value);

// ACI number (0 to 255) to the chart's colour from the one DXF colour table (DxfColourTable in
// chart_geometry.h, whose DxfColourNumber is the way back); index 7 is black.
ColorRef AciColour(int index);

// The texts of the failures that are not the reader's own.
inline constexpr const char* kDxfCancelledText = "已取消导入DXF文件，图形未改变";
inline constexpr const char* kDxfFailedText = "导入DXF文件出错，图形未改变!";

class CDxfReader {
public:
    // Reads the file (names and texts are GBK in the file, UTF-8 here). With a progress, the share of
    // the file read is reported as it goes, and a cancel ends the read (status Cancelled).
    DxfReadResult ReadDxfFile(const std::filesystem::path& path, ImportProgress* progress = nullptr);

    std::vector<DxfLayer> layers;
    DxfEntities entities;         // the ENTITIES section
    std::vector<DxfBlock> blocks; // complete BLOCK definitions
    DxfRefusals refused;          // entities left out for a number beyond reach

private:
    class Impl;
};

} // namespace chart

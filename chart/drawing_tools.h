#pragma once
// Drawing on the chart's first layer: the entities the drawing tools make from clicks, the add
// operations that store a new entity (typed or clicked) with its defaults and name, the deletes of
// the picked entity and of whole kinds, and the cursor's coordinate text for the status bar.
//
// Threads: the user-interface thread, which alone changes the layers. Changes go through the
// collections' copy-on-write appends and Modify, so the render threads keep drawing from snapshots.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/entity_pick.h"
#include "chart/sg_files.h"
#include "chart/survey_entities.h"

namespace chart {

// A text note placed with the mouse starts with these.
inline constexpr ColorRef kTextNoteColour = 0xFF0063;
inline constexpr double kTextNoteSize = 12.0;
inline constexpr const char* kTextNoteFont = "宋体";
// A text is turned by at most a full turn either way and drawn from 1 to 1000 points high; a pen is
// up to 100 pixels wide (0, the width a new entity has, is the thinnest line).
inline constexpr int kMaxTextAngle = 360;
inline constexpr int kMinTextSize = 1;
inline constexpr int kMaxTextSize = 1000;
inline constexpr int kMinPenWidth = 0;
inline constexpr int kMaxPenWidth = 100;

// A line between two digitised points: black, width 1, solid, grey label; named when added.
SurveyLine LineFromClicks(const XY& start, const XY& end);
// A polyline through digitised points, same pen as a line.
CDrawSurveyBasePLine PolylineFromClicks(std::vector<XY> vertices);
// A reference point at a click: no code, height 0, named when added.
RefPoint RefPointAt(double x, double y);

// The add operations. Each stores the record in the layer's collection of its kind and returns the
// record as stored. Lines, polylines and reference points with an empty name take the layer's next
// name of their kind; a typed name stays.
SurveyLine AddLine(CLayer& layer, SurveyLine line);
SurveyText AddText(CLayer& layer, SurveyText text);
std::shared_ptr<const CDrawSurveyBasePLine> AddPolyline(CLayer& layer, CDrawSurveyBasePLine pline);
// An arc needs a finite radius above 0 and finite azimuths: drawing any other never ends, so it is
// refused (nullopt, nothing stored). The start, middle and end points are computed here.
std::optional<SurveyArc> AddArc(CLayer& layer, SurveyArc arc);
// A point entered by latitude and longitude (latLon 1) first gets its plane position from toPlane;
// when that fails the point is refused (nullopt) rather than stored at the grid's origin.
std::optional<RefPoint> AddRefPoint(CLayer& layer, RefPoint point, const LatLonToPlane& toPlane);
// A point held by latitude and longitude takes its plane position and height from them; false when
// the project cannot convert them. A plane point passes unchanged.
bool ResolvePlanePosition(RefPoint& point, const LatLonToPlane& toPlane);
// Whether an arc's geometry can be drawn (radius above 0, all finite).
bool ArcGeometryValid(const SurveyArc& arc);

// The attribute dialogs of the attribute tool, one per kind. Each gets a copy of the picked entity
// and returns true when the user changed it, the copy then holding the change. Survey points are
// the survey's record: their dialog only shows them.
struct AttributeEditors {
    std::function<void(const SurveyPoint&)> surveyPoint;
    std::function<bool(RefPoint&)> refPoint;
    std::function<bool(SurveyText&)> text;
    std::function<bool(SurveyLine&)> line;
    std::function<bool(CDrawSurveyBasePLine&)> polyline;
    std::function<bool(SurveyArc&)> arc;
};

// kGone: the pick names nothing the layer still holds as it was read (the layer changed while the
// dialog was open), or no dialog of its kind is given. kRefused: a reference point changed to a
// latitude and longitude that the project cannot convert.
enum class EditResult { kUnchanged, kChanged, kRefused, kGone };

// Runs the dialog of the pick's kind on the entity as the layer now holds it and writes a change
// back over it, at the same index, only while the layer still holds the entity as it was read; a
// refused or dropped change leaves the entity as it was. A polyline keeps what its dialog does not
// show (label colour, second text).
EditResult EditPicked(CLayer& layer, const EntityPick& pick, const AttributeEditors& editors,
                      const LatLonToPlane& toPlane);

// Removes the picked entity (not a survey point: those are the survey's record). The pick then
// names the entity before it (the first stays first), or none when its kind is left empty. False
// when nothing was removed (a survey point, or the pick names nothing the layer still holds).
bool DeletePicked(CLayer& layer, EntityPick& pick);
// The question asked before the pick's entity is deleted; empty for the kinds that are not.
std::string DeleteQuestion(int pickKind);

// Empties the checked kinds' collections. Says what went, so that the caller can drop the
// stake-out target (reference points) and release the line lock (lines).
struct DeleteAllResult {
    bool anything = false;
    bool refPoints = false;
    bool lines = false;
};
DeleteAllResult DeleteAllOfKinds(CLayer& layer, const DeleteKinds& kinds);

// The status bar's text for the cursor at plane (x north, y east): "坐标:x=..., y=..." and, when
// the position has a WGS-84 latitude and longitude (degrees), ", 经纬度: L=...E, B=...N" with the
// hemisphere letters in place of signs.
struct LatLonDegrees {
    double B = 0.0, L = 0.0;
};
std::string ChartStatusText(double x, double y, const std::optional<LatLonDegrees>& wgs84);

} // namespace chart

/*
 * Creates, edits and deletes the entities of a layer. New ones get their defaults, and a name
 * where their kind needs one, before they are appended. Edits run on a copy taken from a snapshot
 * and are stored only if the element at that index is still the one read. Deletes go by index and
 * then move the pick, so that it does not keep naming the removed entity.
 */
#include "chart/drawing_tools.h"

#include <cmath>
#include <cstdio>

#include "devices/format_degree_dms.h"

namespace chart {

namespace {

// The index is checked inside Modify against the very vector being changed, so a negative or
// outdated one removes nothing and gives false.
template <class Items>
bool eraseAt(SharedArray<Items>& array, int index)
{
    bool removed = false;
    array.Modify([&](std::vector<Items>& items) {
        if (index >= 0 && index < static_cast<int>(items.size())) {
            items.erase(items.begin() + index);
            removed = true;
        }
    });
    return removed;
}

// An already empty collection gives false, so DeleteAllOfKinds reports only kinds that really lost
// something.
template <class Collection>
bool clearIfAny(Collection& array)
{
    if (array.empty())
        return false;
    array.Clear();
    return true;
}

// The edited element replaces the one at i while the array still holds `original` there.
template <class T>
EditResult replaceIfUnchanged(SharedArray<T>& array, std::size_t i, const T& original, T edited)
{
    // Comparison and replacement happen in one Modify call, so no other Modify can come between
    // them. For polylines T is a shared pointer, and equality then means the same object, not
    // equal contents.
    return array.Modify([&](std::vector<T>& items) {
        if (i >= items.size() || !(items[i] == original))
            return EditResult::kGone;
        items[i] = std::move(edited);
        return EditResult::kChanged;
    });
}

// place: what a change needs before it is stored; false refuses it.
template <class T>
EditResult editElement(SharedArray<T>& array, std::size_t i, const std::function<bool(T&)>& edit,
                       const std::function<bool(T&)>& place = {})
{
    const auto items = array.Get();
    if (!edit || i >= items->size())
        return EditResult::kGone;
    // Two copies are kept: the editor may change one, the other is what the array must still hold
    // when the change is written. The editor runs outside Modify, so the array can change
    // meanwhile.
    const T original = (*items)[i];
    T record = original;
    if (!edit(record))
        return EditResult::kUnchanged;
    // Runs only after the editor reports a change, and works on the copy; a refusal therefore
    // leaves the array untouched.
    if (place && !place(record))
        return EditResult::kRefused;
    return replaceIfUnchanged(array, i, original, std::move(record));
}

// A polyline's copy starts with a new polyline's pen (and without its second text): the dialog
// edits the pen, and the stored polyline keeps everything it does not show.
CDrawSurveyBasePLine editableCopy(const CDrawSurveyBasePLine& p)
{
    CDrawSurveyBasePLine copy(p);
    // Assigned after the copy construction, so the result has the source's pen, second text and
    // screen flag whatever the constructor does with them.
    copy.penColour = p.penColour, copy.penWidth = p.penWidth, copy.penStyle = p.penStyle;
    copy.secondText = p.secondText, copy.onScreen = p.onScreen;
    return copy;
}

EditResult editPolyline(SharedArray<std::shared_ptr<const CDrawSurveyBasePLine>>& array, std::size_t i,
                        const std::function<bool(CDrawSurveyBasePLine&)>& edit)
{
    const auto items = array.Get();
    if (!edit || i >= items->size())
        return EditResult::kGone;
    const std::shared_ptr<const CDrawSurveyBasePLine> original = (*items)[i];
    CDrawSurveyBasePLine record = editableCopy(*original);
    if (!edit(record))
        return EditResult::kUnchanged;
    // Starts again from the original and takes over only name, pen and vertices, so whatever else
    // the editor altered in its copy is not stored. Other holders of the original object see no
    // change, because a new object replaces it.
    auto stored = std::make_shared<CDrawSurveyBasePLine>(editableCopy(*original));
    stored->name = record.name;
    stored->penColour = record.penColour, stored->penWidth = record.penWidth, stored->penStyle = record.penStyle;
    stored->vertices = std::move(record.vertices);
    return replaceIfUnchanged(array, i, original, std::shared_ptr<const CDrawSurveyBasePLine>(std::move(stored)));
}

} // namespace

SurveyLine LineFromClicks(const XY& start, const XY& end)
{
    SurveyLine line;
    line.start = start;
    line.end = end;
    line.penColour = 0;
    line.penWidth = 1;
    line.penStyle = 0;
    line.labelColour = kLabelGrey;
    return line;
}

CDrawSurveyBasePLine PolylineFromClicks(std::vector<XY> vertices)
{
    CDrawSurveyBasePLine pline;
    pline.penColour = 0;
    pline.penWidth = 1;
    pline.penStyle = 0;
    pline.labelColour = kLabelGrey;
    pline.vertices = std::move(vertices);
    return pline;
}

RefPoint RefPointAt(double x, double y)
{
    RefPoint r;
    r.point.x = x;
    r.point.y = y;
    r.onScreen = 1;
    return r;
}

SurveyLine AddLine(CLayer& layer, SurveyLine line)
{
    // Overwrites any label colour the caller chose; AddPolyline sets none.
    line.labelColour = kLabelGrey;
    if (line.name.empty())
        line.name = layer.m_lines.NextName();
    layer.m_lines.m_lines.Append(line);
    return line;
}

SurveyText AddText(CLayer& layer, SurveyText text)
{
    layer.m_texts.m_texts.Append(text);
    return text;
}

std::shared_ptr<const CDrawSurveyBasePLine> AddPolyline(CLayer& layer, CDrawSurveyBasePLine pline)
{
    if (pline.name.empty())
        pline.name = layer.m_plines.NextName();
    // The copy constructor hands on a new polyline's pen; the pen chosen here stays.
    auto stored = std::make_shared<CDrawSurveyBasePLine>(std::move(pline));
    // Layer and caller now share this object. It must not be modified in place: editPolyline
    // replaces the pointer instead.
    layer.m_plines.m_plines.Append(stored);
    return stored;
}

bool ArcGeometryValid(const SurveyArc& arc)
{
    // Azimuths need only be finite; their range and order are not checked.
    return std::isfinite(arc.radius) && arc.radius > 0.0 && std::isfinite(arc.centre.x) &&
           std::isfinite(arc.centre.y) && std::isfinite(arc.startAzimuth) && std::isfinite(arc.endAzimuth);
}

std::optional<SurveyArc> AddArc(CLayer& layer, SurveyArc arc)
{
    if (!ArcGeometryValid(arc))
        return std::nullopt;
    arc.labelColour = kLabelGrey;
    arc.byThreePoints = 0;
    // Done after the validity check and before the append, so the stored arc and the returned one
    // both carry the computed points.
    CDrawSurveyArc::CompleteArc(arc);
    layer.m_arcs.m_arcs.Append(arc);
    return arc;
}

bool ResolvePlanePosition(RefPoint& point, const LatLonToPlane& toPlane)
{
    if (point.latLon != 1)
        return true;
    // An unset converter counts as a failed conversion. The converter gets the point's own
    // coordinates to fill, so callers pass a copy and discard it on false.
    if (!toPlane || !toPlane(point.B, point.L, point.H, point.point.x, point.point.y))
        return false;
    point.point.z = point.H;
    return true;
}

std::optional<RefPoint> AddRefPoint(CLayer& layer, RefPoint point, const LatLonToPlane& toPlane)
{
    // Comes before the naming, so a refused point never asks the layer for a name.
    if (!ResolvePlanePosition(point, toPlane))
        return std::nullopt;
    if (point.point.name.empty())
        point.point.name = layer.m_refPoints.NextName();
    layer.m_refPoints.m_refPoints.Append(point);
    return point;
}

EditResult EditPicked(CLayer& layer, const EntityPick& pick, const AttributeEditors& editors,
                      const LatLonToPlane& toPlane)
{
    // Must precede the cast: -1 as an unsigned index would become a huge number.
    if (pick.index < 0)
        return EditResult::kGone;
    const auto i = std::size_t(pick.index);
    switch (pick.kind) {
    case kPickSurveyPoint: {
        const std::optional<SurveyPoint> point = layer.m_points.m_points.At(i);
        if (!point || !editors.surveyPoint)
            return EditResult::kGone;
        // The editor gets a const point and returns nothing, so the result is kUnchanged once it
        // has been shown.
        editors.surveyPoint(*point);
        return EditResult::kUnchanged;
    }
    case kPickRefPoint:
        // The element type is spelled out because it cannot be deduced from a lambda passed as a
        // std::function parameter.
        return editElement<RefPoint>(layer.m_refPoints.m_refPoints, i, editors.refPoint,
                                     [&toPlane](RefPoint& r) { return ResolvePlanePosition(r, toPlane); });
    case kPickText: return editElement(layer.m_texts.m_texts, i, editors.text);
    case kPickLine: return editElement(layer.m_lines.m_lines, i, editors.line);
    case kPickArc: return editElement(layer.m_arcs.m_arcs, i, editors.arc);
    case kPickPolyline: return editPolyline(layer.m_plines.m_plines, i, editors.polyline);
    default: return EditResult::kGone;
    }
}

bool DeletePicked(CLayer& layer, EntityPick& pick)
{
    bool removed = false;
    std::size_t left = 0;
    // Sets both removed and left; the size is read after the erase, so 0 means the last entity of
    // the kind has gone.
    auto erase = [&](auto& array) {
        removed = eraseAt(array, pick.index);
        left = array.size();
    };
    switch (pick.kind) {
    case kPickRefPoint: erase(layer.m_refPoints.m_refPoints); break;
    case kPickText: erase(layer.m_texts.m_texts); break;
    case kPickLine: erase(layer.m_lines.m_lines); break;
    case kPickPolyline: erase(layer.m_plines.m_plines); break;
    case kPickArc: erase(layer.m_arcs.m_arcs); break;
    default: return false;
    }
    if (!removed)
        return false;
    // Index 3 becomes 2 and index 0 stays 0. Part and segment described the removed entity, so
    // they are reset.
    if (left == 0)
        pick = EntityPick{};
    else
        pick.index = std::max(pick.index - 1, 0), pick.part = -1, pick.segment = 0;
    return true;
}

std::string DeleteQuestion(int pickKind)
{
    switch (pickKind) {
    case kPickRefPoint: return "是否要删除该参考点?";
    case kPickText: return "是否要删除该文本注释?";
    case kPickLine: return "是否要删除该直线?";
    case kPickPolyline: return "是否要删除该折线?";
    case kPickArc: return "是否要删除该圆弧?";
    default: return {};
    }
}

DeleteAllResult DeleteAllOfKinds(CLayer& layer, const DeleteKinds& kinds)
{
    DeleteAllResult r;
    // The && stops at an unchecked kind, so its collection is neither read nor cleared.
    const bool texts = kinds.texts && clearIfAny(layer.m_texts.m_texts);
    r.refPoints = kinds.refPoints && clearIfAny(layer.m_refPoints.m_refPoints);
    r.lines = kinds.lines && clearIfAny(layer.m_lines.m_lines);
    const bool plines = kinds.polylines && clearIfAny(layer.m_plines.m_plines);
    const bool arcs = kinds.arcs && clearIfAny(layer.m_arcs.m_arcs);
    r.anything = texts || r.refPoints || r.lines || plines || arcs;
    return r;
}

std::string ChartStatusText(double x, double y, const std::optional<LatLonDegrees>& wgs84)
{
    char text[160];
    std::snprintf(text, sizeof text, "坐标:x=%.3f, y=%.3f", x, y);
    std::string status = text;
    if (!wgs84)
        return status;
    // The sign moves into the letter: -70.5 is formatted as 70.5 followed by W. Exactly 0 gets W
    // here and S below.
    status += ", 经纬度: L=" + FormatDegreeDms(std::fabs(wgs84->L)) + (wgs84->L > 0 ? "E" : "W");
    status += ", B=" + FormatDegreeDms(std::fabs(wgs84->B)) + (wgs84->B > 0 ? "N" : "S");
    return status;
}

} // namespace chart

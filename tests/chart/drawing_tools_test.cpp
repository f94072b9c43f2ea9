// Drawing on a layer without a window: the add operations' names and refusals, the delete of a pick
// and of whole kinds, and the status bar's coordinate text.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/drawing_tools.h"

using namespace chart;

// Default line names count up from "0", so the second AddLine gets "1" because the first line was
// stored. All the adders here share one layer, and the order of the calls matters.
TEST(DrawingTools, AddOperationsNameAndRefuse)
{
    CLayer layer;
    EXPECT_EQ(AddLine(layer, LineFromClicks({}, {})).name, "0") << "the first line of an empty layer";
    EXPECT_EQ(AddLine(layer, LineFromClicks({}, {})).name, "1");
    SurveyLine named = LineFromClicks({}, {});
    named.name = "A";
    // A label colour of 0 does not survive the add: the record AddLine returns carries kLabelGrey
    // in its place.
    named.labelColour = 0;
    EXPECT_EQ(AddLine(layer, named).labelColour, kLabelGrey);

    struct ArcCase {
        double radius, start;
        bool stored;
    };
    // An arc needs a finite radius above zero and a finite start azimuth. NAN has cases of its own
    // because ordered comparisons with it are false, so a plain `radius <= 0` check would let it
    // through.
    for (const ArcCase& c : {ArcCase{10, 30, true}, ArcCase{0, 30, false}, ArcCase{-1, 30, false},
                             ArcCase{NAN, 30, false}, ArcCase{INFINITY, 30, false}, ArcCase{10, NAN, false}}) {
        SurveyArc arc;
        arc.radius = c.radius, arc.startAzimuth = c.start, arc.endAzimuth = 120;
        EXPECT_EQ(AddArc(layer, arc).has_value(), c.stored) << c.radius << " " << c.start;
    }
    // Of the six arcs only the first may be in the layer, so a refusal must come before anything
    // is appended.
    EXPECT_EQ(layer.m_arcs.m_arcs.size(), 1u);

    RefPoint byLatLon;
    // With latLon set to 1 the plane position has to come from the converter passed to
    // AddRefPoint. An empty converter therefore means a refusal, since x and y would otherwise
    // stay at their defaults.
    byLatLon.latLon = 1;
    byLatLon.H = 7;
    EXPECT_FALSE(AddRefPoint(layer, byLatLon, {})) << "no coordinate system: not stored at the origin";
    // The converter ignores its input and writes 5 and 6, so a stored x of 5 can only be its
    // output. Returning true reports that the conversion worked.
    const auto placed = AddRefPoint(layer, byLatLon, [](double, double, double, double& x, double& y) {
        x = 5, y = 6;
        return true;
    });
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->point.x, 5.0);
    // The height is taken from H: the converter has only x and y to write.
    EXPECT_EQ(placed->point.z, 7.0);
    EXPECT_FALSE(placed->point.name.empty());
}

// The cases run in order on one layer holding lines "0" to "4" and one arc. Deleting index 2 takes
// "2", then index 0 takes "0", which leaves "1", "3" and "4" for the checks at the end. Reordering
// the cases changes what those checks must expect.
TEST(DrawingTools, DeletePickedMovesTheSelection)
{
    CLayer layer;
    for (int i = 0; i < 5; ++i) {
        SurveyLine l = LineFromClicks({}, {});
        l.name = std::to_string(i);
        layer.m_lines.m_lines.Append(l);
    }
    layer.m_arcs.m_arcs.Append(SurveyArc{});

    struct Case {
        int kind, index;
        bool removed;
        int kindAfter, indexAfter;
    };
    // After a delete the pick steps back by one but not below 0 while entities of its kind remain:
    // 2 becomes 1, and 0 stays 0. Index 9 is past the end, so nothing is removed and the pick
    // keeps its value. Deleting the only arc leaves nothing to select, hence kPickNone and -1.
    for (const Case& c : {Case{kPickLine, 2, true, kPickLine, 1}, Case{kPickLine, 0, true, kPickLine, 0},
                          Case{kPickLine, 9, false, kPickLine, 9}, Case{kPickArc, 0, true, kPickNone, -1},
                          Case{kPickSurveyPoint, 0, false, kPickSurveyPoint, 0}}) {
        EntityPick pick;
        pick.kind = c.kind, pick.index = c.index;
        EXPECT_EQ(DeletePicked(layer, pick), c.removed) << c.kind << "/" << c.index;
        EXPECT_EQ(pick.kind, c.kindAfter);
        EXPECT_EQ(pick.index, c.indexAfter);
    }
    const auto lines = *layer.m_lines.m_lines.Get();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].name, "1");
    EXPECT_EQ(lines[1].name, "3");
}

TEST(DrawingTools, DeleteAllSaysWhatWent)
{
    CLayer layer;
    layer.m_lines.m_lines.Append(SurveyLine{});
    layer.m_texts.m_texts.Append(SurveyText{});
    layer.m_points.m_points.Append(SurveyPoint{});
    DeleteKinds kinds;
    // Only texts are switched off. The other kinds keep their defaults, and the result's flags
    // tell what was really removed, not what was asked for.
    kinds.texts = false;
    const DeleteAllResult r = DeleteAllOfKinds(layer, kinds);
    EXPECT_TRUE(r.anything);
    EXPECT_TRUE(r.lines);
    EXPECT_FALSE(r.refPoints) << "none were there";
    EXPECT_EQ(layer.m_texts.m_texts.size(), 1u);
    EXPECT_EQ(layer.m_points.m_points.Count(), 1u) << "survey points are never deleted here";
    // A second run finds nothing of the chosen kinds. The text and the survey point still in the
    // layer do not make `anything` true.
    EXPECT_FALSE(DeleteAllOfKinds(layer, kinds).anything);
}

TEST(DrawingTools, StatusTextHemispheres)
{
    struct Case {
        double B, L;
        const char* text;
    };
    // The sign goes into the letter, not the number: -30.5 prints as 030°30' with S, and -120.25
    // as 120°15' with W. The fraction 0.25 of a degree is 15 minutes. Latitude is padded to three
    // digits like longitude, and L is printed before B although LatLonDegrees takes B first.
    for (const Case& c : {Case{30.5, 120.25, "L=120°15'00.0000\"E, B=030°30'00.0000\"N"},
                          Case{-30.5, 120.25, "L=120°15'00.0000\"E, B=030°30'00.0000\"S"},
                          Case{30.5, -120.25, "L=120°15'00.0000\"W, B=030°30'00.0000\"N"}}) {
        EXPECT_EQ(ChartStatusText(1234.5, -6.25, LatLonDegrees{c.B, c.L}),
                  std::string("坐标:x=1234.500, y=-6.250, 经纬度: ") + c.text);
    }
    // Without a latitude and longitude the text ends right after y, with no label or comma left
    // hanging.
    EXPECT_EQ(ChartStatusText(1, 2, std::nullopt), "坐标:x=1.000, y=2.000");
}

namespace {

// Two entities of every kind, named "<kind>" + tag + "0" and "<kind>" + tag + "1".
void FillTwoOfEach(CLayer& layer, const std::string& tag = "")
{
    // The index is the last character of each name, so a test can tell the two entities apart by
    // `back()`, whatever the tag.
    for (const std::string n : {tag + "0", tag + "1"}) {
        RefPoint r;
        r.point.name = std::string("R") + n;
        layer.m_refPoints.m_refPoints.Append(r);
        SurveyText t;
        t.text = std::string("T") + n;
        layer.m_texts.m_texts.Append(t);
        SurveyLine l = LineFromClicks({}, {"", 10, 0, 0});
        l.name = std::string("L") + n;
        layer.m_lines.m_lines.Append(l);
        SurveyArc a;
        a.name = std::string("A") + n;
        layer.m_arcs.m_arcs.Append(a);
        CDrawSurveyBasePLine p = PolylineFromClicks({{"", 0, 0, 0}, {"", 5, 5, 0}});
        p.name = std::string("P") + n;
        AddPolyline(layer, std::move(p));
    }
}

// Reads the field that Renaming changes for each kind. The index is not checked, so `i` must exist
// in that kind's container. A kind not listed gives an empty string.
std::string NameAt(const CLayer& layer, int kind, std::size_t i)
{
    switch (kind) {
    case kPickRefPoint: return (*layer.m_refPoints.m_refPoints.Get())[i].point.name;
    case kPickText: return (*layer.m_texts.m_texts.Get())[i].text;
    case kPickLine: return (*layer.m_lines.m_lines.Get())[i].name;
    case kPickArc: return (*layer.m_arcs.m_arcs.Get())[i].name;
    case kPickPolyline: return (*layer.m_plines.m_plines.Get())[i]->name;
    default: return {};
    }
}

// Every dialog renames what it is shown to `name`; `accept` false is the user's Cancel.
AttributeEditors Renaming(const std::string& name, const bool& accept)
{
    // The name is captured by value but `accept` by reference, so a test can turn Cancel into OK
    // without building new editors. The caller's variable must outlive them: a literal `true`
    // passed here would leave a dangling reference.
    AttributeEditors e;
    // The comma operator renames the record first and then returns `accept`. A cancelled dialog
    // thus hands back a changed record, which EditPicked must throw away.
    e.refPoint = [&, name](RefPoint& r) { return r.point.name = name, accept; };
    e.text = [&, name](SurveyText& t) { return t.text = name, accept; };
    e.line = [&, name](SurveyLine& l) { return l.name = name, accept; };
    e.arc = [&, name](SurveyArc& a) { return a.name = name, accept; };
    e.polyline = [&, name](CDrawSurveyBasePLine& p) { return p.name = name, accept; };
    return e;
}

EntityPick PickOf(int kind, int index)
{
    EntityPick pick;
    pick.kind = kind, pick.index = index;
    return pick;
}

} // namespace

TEST(DrawingTools, AttributeEditWritesOnlyAnAcceptedChangeOverThePickedEntity)
{
    for (const int kind : {kPickRefPoint, kPickText, kPickLine, kPickArc, kPickPolyline}) {
        CLayer layer;
        FillTwoOfEach(layer);
        bool accept = false;
        const AttributeEditors editors = Renaming("edited", accept);
        EXPECT_EQ(EditPicked(layer, PickOf(kind, 1), editors, {}), EditResult::kUnchanged) << kind;
        EXPECT_EQ(NameAt(layer, kind, 1).back(), '1') << kind << ": cancel keeps the entity";
        accept = true;
        EXPECT_EQ(EditPicked(layer, PickOf(kind, 1), editors, {}), EditResult::kChanged) << kind;
        EXPECT_EQ(NameAt(layer, kind, 1), "edited") << kind;
        EXPECT_EQ(NameAt(layer, kind, 0).back(), '0') << kind << ": the other entity stays";
        // Each kind has only the indices 0 and 1, so 2 names no entity.
        EXPECT_EQ(EditPicked(layer, PickOf(kind, 2), editors, {}), EditResult::kGone) << kind;
    }
}

TEST(DrawingTools, AttributeEditOfAPolylineKeepsWhatItsDialogDoesNotShow)
{
    CLayer layer;
    CDrawSurveyBasePLine p = PolylineFromClicks({{"", 0, 0, 0}, {"", 5, 5, 0}});
    p.penColour = 0x00FF00, p.penWidth = 3, p.penStyle = 2;
    p.labelColour = 0x123456;
    p.secondText = "second";
    AddPolyline(layer, std::move(p));
    AttributeEditors e;
    CDrawSurveyBasePLine shown;
    e.polyline = [&](CDrawSurveyBasePLine& edit) {
        // The pen is copied out before the width is changed, otherwise `shown` would hold 5 and
        // not the stored 3.
        shown.penColour = edit.penColour, shown.penWidth = edit.penWidth, shown.penStyle = edit.penStyle;
        edit.penWidth = 5;
        edit.vertices.push_back({"", 9, 9, 0});
        return true;
    };
    ASSERT_EQ(EditPicked(layer, PickOf(kPickPolyline, 0), e, {}), EditResult::kChanged);
    EXPECT_EQ(shown.penColour, 0x00FF00u) << "the dialog shows the polyline's own pen";
    EXPECT_EQ(shown.penWidth, 3);
    EXPECT_EQ(shown.penStyle, 2);
    // The polyline was moved into the layer, so the result has to be read back from there.
    // labelColour and secondText, which the editor never touches, must come through unchanged.
    const auto stored = layer.m_plines.m_plines.Get()->front();
    EXPECT_EQ(stored->penWidth, 5);
    EXPECT_EQ(stored->penColour, 0x00FF00u);
    EXPECT_EQ(stored->vertices.size(), 3u);
    EXPECT_EQ(stored->labelColour, 0x123456u);
    EXPECT_EQ(stored->secondText, "second");
}

// The same edit runs three times: with a converter that fails, with none, and with one that works.
// The refusals come first, while the stored point can still be compared with `r`.
TEST(DrawingTools, AttributeEditOfALatLonPointIsPlacedOrRefused)
{
    CLayer layer;
    RefPoint r;
    r.point = {"K1", 100, 200, 1};
    layer.m_refPoints.m_refPoints.Append(r);
    AttributeEditors e;
    e.refPoint = [](RefPoint& p) {
        p.latLon = 1, p.B = 30.5, p.L = 120.25, p.H = 7;
        return true;
    };
    const LatLonToPlane cannot = [](double, double, double, double&, double&) { return false; };
    EXPECT_EQ(EditPicked(layer, PickOf(kPickRefPoint, 0), e, cannot), EditResult::kRefused);
    EXPECT_EQ(EditPicked(layer, PickOf(kPickRefPoint, 0), e, {}), EditResult::kRefused);
    EXPECT_EQ(layer.m_refPoints.m_refPoints.Get()->front(), r) << "a refused change leaves the point as it was";

    // The factor keeps the two axes apart: B 30.5 becomes x 30500 and L 120.25 becomes y 120250,
    // so swapped arguments would show.
    const LatLonToPlane converts = [](double B, double L, double, double& x, double& y) {
        x = B * 1000, y = L * 1000;
        return true;
    };
    ASSERT_EQ(EditPicked(layer, PickOf(kPickRefPoint, 0), e, converts), EditResult::kChanged);
    const RefPoint stored = layer.m_refPoints.m_refPoints.Get()->front();
    EXPECT_EQ(stored.point.x, 30500);
    EXPECT_EQ(stored.point.y, 120250);
    EXPECT_EQ(stored.point.z, 7);
}

// The dialog is modal: a graphics reload may finish while it is open and put another entity at
// the picked index. The edit must not land on that one.
TEST(DrawingTools, AttributeEditIsDroppedWhenTheLayerChangedUnderTheDialog)
{
    for (const int kind : {kPickRefPoint, kPickText, kPickLine, kPickArc, kPickPolyline}) {
        CLayer layer;
        FillTwoOfEach(layer);
        const bool accept = true;
        const AttributeEditors renaming = Renaming("edited", accept);
        // Wraps a renaming editor so that the layer is emptied and refilled before the record is
        // renamed and accepted. Being generic, one wrapper serves all five record types.
        auto reloaded = [&layer](auto rename) {
            return [&layer, rename](auto& record) {
                layer.RemoveAll();
                // The refill has the same number of entities, so index 1 is valid again and a
                // bounds check alone would not notice the change. Only the names differ, such as
                // "Lnew1" for "L1".
                FillTwoOfEach(layer, "new");
                return rename(record);
            };
        };
        AttributeEditors editors;
        editors.refPoint = reloaded(renaming.refPoint);
        editors.text = reloaded(renaming.text);
        editors.line = reloaded(renaming.line);
        editors.arc = reloaded(renaming.arc);
        editors.polyline = reloaded(renaming.polyline);
        EXPECT_EQ(EditPicked(layer, PickOf(kind, 1), editors, {}), EditResult::kGone) << kind;
        EXPECT_NE(NameAt(layer, kind, 1).find("new"), std::string::npos) << kind << ": the reloaded entity stays";
    }
}

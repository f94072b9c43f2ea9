// The chart view's drawing tools: the draw commands and their method question, the clicks of
// modes 3, 4, 5 and 7 with the line or polyline under way, the deletes of the
// selection and of whole kinds, and the cursor's coordinates in the status bar. What an entity gets
// when it is made or added is chart/drawing_tools; here are the mouse states, questions and repaints.
#include <QMessageBox>

#include "chart/ui/draw_dialogs.h"
#include "chart/ui/entity_dialogs.h"
#include "chart/ui/graph_view.h"
#include "chart/ui/input_text_dlg.h"

namespace chart::ui {

// Turns commands and mouse clicks into entities of the chart's layer 0, with each question to the
// user going through a table of replaceable hooks. A command either starts a mouse mode or fills a
// record in a dialog; clicks in that mode build the same kinds of record. Both ways then store the
// record in the layer, pass it to the chart control or redraw, mark the drawing modified and
// request a frame. Points between clicks wait in m_feedback.drawing until clearDigitised empties
// it. The entry points fill the hooks before first use, so the handlers behind them call hooks
// untested.
void AddExportDialogs(DrawDialogs& dialogs, QWidget* parent); // graph_view_export.cpp

namespace {

// The hooks keep the bare parent pointer, so the parent must outlive the table. They hold their
// own copy of pick, so a later change of the caller's pick does not reach them.
DrawDialogs DefaultDrawDialogs(QWidget* parent, const PointLibraryPick& pick)
{
    DrawDialogs d;
    // Both dialogs are run through their common base, and a cancel gives -1, which callers read as
    // nothing to type.
    d.chooseMethod = [parent](bool refPoint) {
        std::unique_ptr<DrawMethodDialog> dlg;
        if (refPoint)
            dlg = std::make_unique<CRozaDivPlanSelDlg1>(parent);
        else
            dlg = std::make_unique<CRozaDivPlanSelDlg>(parent);
        return dlg->exec() == QDialog::Accepted ? dlg->m_nChoice : -1;
    };
    // Shared by the property dialogs: the record goes into the dialog's member, and comes back
    // only on OK, so a cancelled dialog leaves the caller's record as it was. The pointer to
    // member lets one lambda serve every entity type.
    auto run = [pick](auto& dlg, auto& record, auto member) {
        dlg.m_pickPoint = pick;
        dlg.*member = record;
        if (dlg.exec() != QDialog::Accepted)
            return false;
        record = dlg.*member;
        return true;
    };
    // Capturing by value matters here: run is a local of this function and is gone by the time the
    // hook is called.
    d.newLine = [=](SurveyLine& l) {
        CAttributeLineDlg dlg(parent);
        dlg.SetMode(kNewEntity);
        return run(dlg, l, &CAttributeLineDlg::m_line);
    };
    d.newPolyline = [=](CDrawSurveyBasePLine& p) {
        CAttributePLineDlg dlg(parent);
        dlg.SetMode(kNewEntity);
        if (!run(dlg, p, &CAttributePLineDlg::m_pline))
            return false;
        // Reached only after OK. The three pen values are taken from the dialog one by one,
        // whatever the assignment in run carries over.
        p.penColour = dlg.m_pline.penColour, p.penWidth = dlg.m_pline.penWidth, p.penStyle = dlg.m_pline.penStyle;
        return true;
    };
    d.newArc = [=](SurveyArc& a) {
        CAttributeArcDlg dlg(parent);
        dlg.SetMode(kNewEntity);
        return run(dlg, a, &CAttributeArcDlg::m_arc);
    };
    d.newText = [=](SurveyText& t) {
        CAttributeTextDlg dlg(parent);
        dlg.SetMode(kNewEntity);
        return run(dlg, t, &CAttributeTextDlg::m_text);
    };
    // The text note at a click: "输入注释文本" starts from the note's defaults; the click gives the anchor.
    d.textAtClick = [parent](SurveyText& t) {
        CGraphViewInputText dlg(parent);
        dlg.m_strFont = QString::fromStdString(t.font);
        // Size and angle are edited as whole numbers, the cast cutting off a fraction: a rotation
        // of 12.7 opens as 12 and OK stores 12.
        dlg.m_nSize = static_cast<int>(t.size);
        dlg.m_crColor = t.colour;
        dlg.m_nAngle = static_cast<int>(t.rotation);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        // The anchor is not written here, so the click position set by the caller survives. The
        // style is taken from the dialog without having been passed in.
        t.font = dlg.m_strFont.toStdString();
        t.size = dlg.m_nSize;
        t.style = dlg.m_nStyle;
        t.rotation = dlg.m_nAngle;
        t.colour = dlg.m_crColor;
        t.text = dlg.m_strText.toStdString();
        return true;
    };
    d.newRefPoint = [=](RefPoint& r, int method) {
        // Only the latitude and longitude method opens the dialog in its own form; any other
        // method gets the plain new-entity form.
        CAttributeRefPointDlg dlg(method == kDrawByLatLon ? kNewLatLon : kNewEntity, parent);
        return run(dlg, r, &CAttributeRefPointDlg::m_point);
    };
    d.chooseDeleteAllKinds = [parent](DeleteKinds& kinds) {
        CGraphViewDelAllSelDlg dlg(QStringLiteral("全部删除"), parent);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        kinds = dlg.Kinds();
        return true;
    };
    d.confirm = [parent](const QString& question) {
        // Closing the box without a button counts as Cancel, so only an explicit OK confirms.
        return QMessageBox::question(parent, QStringLiteral("提示"), question, QMessageBox::Ok | QMessageBox::Cancel) ==
               QMessageBox::Ok;
    };
    d.inform = [parent](const QString& text) { QMessageBox::information(parent, QStringLiteral("提示"), text); };
    AddExportDialogs(d, parent);
    return d;
}

// The draw-method question; choosing the mouse starts the tool's mode. The method to type the
// entity by, or -1 when there is nothing to type (cancelled, or the mouse chosen).
int typedMethod(CGraphView& view, const DrawDialogs& d, bool refPoint, int mouseMode)
{
    // With the mouse chosen, the mode starts and -1 goes back, so the caller's test for a negative
    // method ends the command and the clicks do the rest. A cancel also gives -1 but leaves the
    // mode alone. A typed method is returned unchanged.
    const int method = d.chooseMethod(refPoint);
    if (method == kDrawByMouse)
        view.SetOperateMode(mouseMode);
    return method == kDrawByMouse ? -1 : method;
}

} // namespace

// Hooks given by the caller win and the defaults fill the gaps, so after any call the whole table
// is set. That is why other methods test a single hook before calling this with an empty table.
// The point pick is read from m_drawLink now; one set later needs another call to reach the
// dialogs.
void CGraphView::SetDrawDialogs(DrawDialogs d)
{
    DrawDialogs f = DefaultDrawDialogs(this, m_drawLink.pickPoint);
    // A hook added to DrawDialogs needs its own line in this list, or its default never reaches
    // the table.
    FillIfEmpty(d.chooseMethod, f.chooseMethod);
    FillIfEmpty(d.newLine, f.newLine);
    FillIfEmpty(d.newPolyline, f.newPolyline);
    FillIfEmpty(d.newArc, f.newArc);
    FillIfEmpty(d.newText, f.newText);
    FillIfEmpty(d.newRefPoint, f.newRefPoint);
    FillIfEmpty(d.textAtClick, f.textAtClick);
    FillIfEmpty(d.chooseDeleteAllKinds, f.chooseDeleteAllKinds);
    FillIfEmpty(d.confirm, f.confirm);
    FillIfEmpty(d.inform, f.inform);
    FillIfEmpty(d.chooseExportFile, f.chooseExportFile);
    FillIfEmpty(d.chooseExportKinds, f.chooseExportKinds);
    FillIfEmpty(d.exportDone, f.exportDone);
    FillIfEmpty(d.chooseTrackFiles, f.chooseTrackFiles);
    FillIfEmpty(d.chooseTrackExportFile, f.chooseTrackExportFile);
    m_drawDialogs = std::move(d);
}

// The result tells whether the code belongs to the drawing tools, not whether anything was drawn:
// a cancelled command still returns true.
bool CGraphView::drawCommand(int code)
{
    if (!m_drawDialogs.chooseMethod)
        SetDrawDialogs({});
    switch (code) {
    case vc::kDrawRefPoint: OnDrawRefPoint(); return true;
    case vc::kDrawLine: OnDrawLine(); return true;
    case vc::kDrawPolyline: OnDrawPLine(); return true;
    case vc::kDrawArc: OnAddArc(); return true;
    case vc::kDrawText: OnDrawText(); return true;
    case vc::kDeleteSelected: OnDeleteSelected(); return true;
    case vc::kSingleDeleteMode: SetOperateMode(kModeSingleDelete); return true;
    case vc::kDeleteAll: OnDeleteAll(); return true;
    case vc::kExportGraphics: ExportGraphicsDxf(); return true;
    case vc::kPickStakeoutPoint: SetOperateMode(kModePickStakeout); return true;
    case vc::kAddStakeoutTarget: AddStakeoutTargetAsRefPoint(); return true;
    default: return false;
    }
}

void CGraphView::OnDrawRefPoint()
{
    const int method = typedMethod(*this, m_drawDialogs, true, kModeDrawRefPoint);
    if (method < 0)
        return;
    RefPoint point = RefPointAt(0.0, 0.0);
    // The flag travels with the point, telling whether the typed values are latitude and longitude
    // or already plane coordinates.
    point.latLon = method == kDrawByLatLon ? 1 : 0;
    const std::shared_ptr<CLayer> layer = Layer(0);
    if (!m_drawDialogs.newRefPoint(point, method) || !layer)
        return;
    // The control gets the point as AddRefPoint returned it, not as typed, since typed values may
    // be in degrees. An empty result means the conversion failed: the user is told and the drawing
    // is not marked modified.
    const std::optional<RefPoint> stored = AddRefPoint(*layer, point, m_filesLink.toPlane);
    if (!stored) {
        m_drawDialogs.inform(QStringLiteral("经纬度无法转换为平面坐标，参考点未添加"));
        return;
    }
    m_control->AddRefPoint(*stored);
    SetGraphicsModified(true);
    RequestFrame();
}

void CGraphView::OnDrawLine()
{
    const int method = typedMethod(*this, m_drawDialogs, false, kModeDrawLine);
    if (method < 0)
        return;
    // Starting from two default points gives a typed line the same initial properties as one drawn
    // with the mouse.
    SurveyLine line = LineFromClicks({}, {});
    const std::shared_ptr<CLayer> layer = Layer(0);
    if (!m_drawDialogs.newLine(line) || !layer)
        return;
    m_control->AddLine(AddLine(*layer, line));
    SetGraphicsModified(true);
    RequestFrame();
}

void CGraphView::OnDrawPLine()
{
    const int method = typedMethod(*this, m_drawDialogs, false, kModeDrawPolyline);
    if (method < 0)
        return;
    CDrawSurveyBasePLine pline = PolylineFromClicks({});
    const std::shared_ptr<CLayer> layer = Layer(0);
    if (!m_drawDialogs.newPolyline(pline) || !layer)
        return;
    // The polyline is moved into the layer and must not be read afterwards. The control is not
    // handed the entity here; it redraws the chart instead.
    AddPolyline(*layer, std::move(pline));
    m_control->RedrawNow();
    SetGraphicsModified(true);
    RequestFrame();
}

void CGraphView::OnAddArc()
{
    // An arc has no mouse mode, so there is no method question. The test of its own hook lets this
    // run without passing through drawCommand first.
    if (!m_drawDialogs.newArc)
        SetDrawDialogs({});
    SurveyArc arc;
    const std::shared_ptr<CLayer> layer = Layer(0);
    if (!m_drawDialogs.newArc(arc) || !layer)
        return;
    // A radius of 0 comes back as nullopt: the message is shown, nothing reaches the control and
    // the modified mark stays as it was.
    const std::optional<SurveyArc> stored = AddArc(*layer, arc);
    if (!stored) {
        m_drawDialogs.inform(QStringLiteral("半径必须大于0"));
        return;
    }
    m_control->AddArc(*stored);
    SetGraphicsModified(true);
    RequestFrame();
}

void CGraphView::OnDrawText()
{
    const int method = typedMethod(*this, m_drawDialogs, false, kModeDrawText);
    if (method < 0)
        return;
    SurveyText text;
    text.size = kTextNoteSize;
    text.colour = kTextNoteColour;
    const std::shared_ptr<CLayer> layer = Layer(0);
    if (!m_drawDialogs.newText(text) || !layer)
        return;
    m_control->AddText(AddText(*layer, text));
    SetGraphicsModified(true);
    RequestFrame();
}

// The click as a world point (named and on the reference point when snapping takes it there);
// pt follows a snap.
XY CGraphView::digitise(QPoint& pt) const
{
    // The plain conversion comes first and stands unless a snap succeeds. A snapped point takes
    // the coordinates the control returns rather than converting the moved pixel, which would be
    // only as fine as the screen.
    XY world;
    m_transform.Transform().ScreenToWorld(pt.x(), pt.y(), world.x, world.y);
    if (m_snapRefPoint) {
        XY named;
        if (m_control->SnapToRefPoint(pt, named))
            world = named;
    }
    return world;
}

// True means a drawing mode consumed the click; false leaves it to the caller. A snap moves only
// this method's copy of the pixel.
bool CGraphView::drawPress(QPoint pt)
{
    if (!m_drawDialogs.chooseMethod)
        SetDrawDialogs({});
    switch (m_nOperateMode) {
    case kModeDrawRefPoint: addRefPointAtClick(pt); return true;
    case kModeDrawLine: digitiseLinePoint(pt); return true;
    case kModeDrawPolyline: {
        // Vertices are only collected here; the layer is untouched until finishPLineInput.
        m_feedback.drawing.points.push_back(digitise(pt));
        update();
        return true;
    }
    case kModeDrawText: addTextAtClick(pt); return true;
    case kModeSingleDelete:
        // A click that picks nothing asks nothing, yet it is still consumed.
        if (PickAt(pt, true))
            OnDeleteSelected();
        return true;
    case kModePickStakeout: pickStakeoutPoint(pt); return true;
    default: return false;
    }
}

// The first click is remembered and the second stores the line. The mode is not changed, so a
// third click begins the next line.
void CGraphView::digitiseLinePoint(QPoint pt)
{
    const XY world = digitise(pt);
    std::vector<XY>& clicked = m_feedback.drawing.points;
    if (clicked.empty()) {
        // This is the pixel after snapping, as digitise has moved pt. Clicks at (100, 100) and
        // (103, 101) that both snap to one reference point therefore compare equal below, and the
        // second is ignored.
        m_lineFirstPixel = pt;
        clicked.push_back(world);
        update();
        return;
    }
    if (pt == m_lineFirstPixel)
        return; // a line of no length: the first point stays collected
    if (const std::shared_ptr<CLayer> layer = Layer(0))
        m_control->AddLine(AddLine(*layer, LineFromClicks(clicked.front(), world)));
    // Must follow the use of clicked, which refers to the very list this empties.
    clearDigitised();
    SetGraphicsModified(true);
    RequestFrame();
}

// With three points collected, the polyline is stored and the tool stays. With one, the point is
// dropped and the tool stays. With none, the tool ends, so a second finish in a row leaves the
// mode.
void CGraphView::finishPLineInput()
{
    const std::vector<XY>& clicked = m_feedback.drawing.points;
    if (clicked.size() >= 2) {
        if (const std::shared_ptr<CLayer> layer = Layer(0)) {
            AddPolyline(*layer, PolylineFromClicks(clicked));
            m_control->RedrawNow();
            SetGraphicsModified(true);
            RequestFrame();
        }
    } else if (clicked.empty()) {
        SetOperateMode(kModeNone);
    }
    clearDigitised();
}

// True means the click was used up. In line mode with no point collected it returns false, leaving
// the click to the caller.
bool CGraphView::drawRightClick()
{
    if (m_nOperateMode == kModeDrawPolyline) {
        finishPLineInput();
        return true;
    }
    if (m_nOperateMode == kModeDrawLine && !m_feedback.drawing.points.empty()) {
        clearDigitised(); // the line under way is dropped, the tool stays
        return true;
    }
    return false;
}

void CGraphView::addTextAtClick(QPoint pt)
{
    SurveyText text;
    text.font = kTextNoteFont;
    text.size = kTextNoteSize;
    text.colour = kTextNoteColour;
    // The anchor is the clicked pixel itself, without snapping, and is set before the dialog
    // because the dialog only edits content and look.
    m_transform.Transform().ScreenToWorld(pt.x(), pt.y(), text.anchor.x, text.anchor.y);
    const std::shared_ptr<CLayer> layer = Layer(0);
    if (!m_drawDialogs.textAtClick(text) || !layer)
        return;
    m_control->AddText(AddText(*layer, text));
    SetGraphicsModified(true);
    RequestFrame();
}

void CGraphView::addRefPointAtClick(QPoint pt)
{
    double x = 0.0, y = 0.0;
    m_transform.Transform().ScreenToWorld(pt.x(), pt.y(), x, y);
    const std::shared_ptr<CLayer> layer = Layer(0);
    if (!layer)
        return;
    // No conversion function is passed, since the click already gives plane coordinates.
    if (const std::optional<RefPoint> stored = AddRefPoint(*layer, RefPointAt(x, y), {}))
        m_control->AddRefPoint(*stored);
    SetGraphicsModified(true);
    RequestFrame();
}

void CGraphView::pickStakeoutPoint(QPoint pt)
{
    // The linked state is asked afresh where there is one; m_guidance is only the view's last
    // copy.
    const bool stakeout = m_link.state ? m_link.state().pointStakeout : m_guidance.pointStakeout;
    const std::shared_ptr<const CLayer> layer = FirstLayer();
    if (!stakeout || !layer)
        return;
    // Reference points are tried first, so a point over an arc or a line is still the point.
    const EntityPick hit = HitTest(*layer, CurrentPickView(), pt, false);
    const auto points = layer->m_refPoints.m_refPoints.Get();
    // The index is checked against the list fetched after the hit test, because that is the list
    // indexed below.
    if (hit.kind != kPickRefPoint || hit.index >= static_cast<int>(points->size()))
        return;
    if (m_drawLink.stakeoutPointPicked)
        m_drawLink.stakeoutPointPicked((*points)[static_cast<std::size_t>(hit.index)]);
    // The callback may have set a new target, so the copy is refreshed before the next frame is
    // drawn.
    if (m_link.state)
        m_guidance = m_link.state();
    RequestFrame();
}

void CGraphView::AddStakeoutTargetAsRefPoint()
{
    const std::shared_ptr<CLayer> layer = Layer(0);
    const std::optional<RefPoint> target = m_drawLink.stakeoutTarget ? m_drawLink.stakeoutTarget() : std::nullopt;
    if (!layer || !target)
        return;
    // Appended as it is, without the conversion step of AddRefPoint. A missing hook and an unset
    // target both end the command above.
    layer->m_refPoints.m_refPoints.Append(*target);
    GraphicsEdited();
}

// The first pixel, the points and the cursor belong to one entity under way and are dropped
// together; the repaint removes its preview.
void CGraphView::clearDigitised()
{
    m_lineFirstPixel = kNoPixel;
    m_feedback.drawing = {};
    update();
}

void CGraphView::drawMove(QPoint pt)
{
    // Before the first point there is nothing to stretch to the cursor, so plain mouse moves cause
    // no repaint here.
    if ((m_nOperateMode == kModeDrawLine || m_nOperateMode == kModeDrawPolyline) &&
        !m_feedback.drawing.points.empty()) {
        m_feedback.drawing.cursor = pt;
        update();
    }
}

void CGraphView::OnDeleteSelected()
{
    if (!m_drawDialogs.confirm)
        SetDrawDialogs({});
    const std::shared_ptr<CLayer> layer = Layer(0);
    if (m_editData.kind == kPickSurveyPoint) {
        // Survey points are refused before any question. Another kind with an empty question is
        // passed over silently.
        m_drawDialogs.inform(QStringLiteral("测量点不能删除!"));
    } else if (const std::string question = DeleteQuestion(m_editData.kind); !question.empty() && layer) {
        // The order counts: DeletePicked runs only after OK, and the drawing counts as edited only
        // if it reports success.
        if (m_drawDialogs.confirm(QString::fromStdString(question)) && DeletePicked(*layer, m_editData))
            GraphicsEdited();
    }
    clearDigitised();
}

void CGraphView::OnDeleteAll()
{
    if (!m_drawDialogs.chooseDeleteAllKinds)
        SetDrawDialogs({});
    const std::shared_ptr<CLayer> layer = Layer(0);
    DeleteKinds kinds;
    // The layer is tested first, so the dialog does not appear when there is nothing to delete
    // from.
    if (!layer || !m_drawDialogs.chooseDeleteAllKinds(kinds))
        return;
    const DeleteAllResult deleted = DeleteAllOfKinds(*layer, kinds);
    // The program hears of deleted points and lines before the edit is announced, so it can let go
    // of a target or locked line that is gone.
    if (deleted.refPoints && m_drawLink.refPointsDeleted)
        m_drawLink.refPointsDeleted();
    if (deleted.lines && m_drawLink.linesDeleted)
        m_drawLink.linesDeleted();
    // The deletion is a change of the drawing like any other: it must reach the files on save.
    if (deleted.anything)
        GraphicsEdited();
}

void CGraphView::showStatusText(QPoint pt)
{
    if (!m_drawLink.statusText)
        return;
    double x = 0.0, y = 0.0;
    m_transform.Transform().ScreenToWorld(pt.x(), pt.y(), x, y);
    // A missing converter and a failed conversion both give nullopt; the plane coordinates are
    // still passed on.
    const std::optional<LatLonDegrees> wgs84 = m_drawLink.toWgs84 ? m_drawLink.toWgs84(x, y) : std::nullopt;
    m_drawLink.statusText(QString::fromStdString(ChartStatusText(x, y, wgs84)));
}

} // namespace chart::ui

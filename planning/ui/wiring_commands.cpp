/*
 * Connects the chart view's layout requests to their dialogs. The view calls the installed opener
 * with a layout kind and its record, and the opener runs the matching dialog to its end on that
 * record. The colour and the point library come through WiringHost callbacks, which
 * AttachChartLayouts fills from the main frame. The callbacks hold the view and the frame by
 * reference, so both must live as long as the opener can be called.
 */
#include "planning/ui/wiring_commands.h"

#include <QAction>

#include "chart/ui/graph_view.h"
#include "coordtools/ui/point_lib_dlg.h"
#include "planning/ui/wiring_dlg.h"
#include "shell/app_globals.h"
#include "shell/command_ids.h"
#include "shell/ui/main_frame.h"

namespace planning::ui {

namespace {

using namespace shell::cmd;

// The colour is asked for at each opening, so a changed setting shows in the next dialog. Without
// the callback the style keeps its own default.
template <class Dialog>
void runDialog(chart::ui::CGraphView& view, const WiringHost& host, WiringPar& record)
{
    LayoutStyle style;
    if (host.planColour)
        style.planLineColour = host.planColour();
    Dialog dlg(&record, &view, style);
    dlg.SetLibraryPicker(host.pickLibrary);
    dlg.exec();
}

// The plane-point library in pick mode, every selected point in order.
std::vector<XY> PickLibraryPoints(const CMainFrame& frame, QWidget* parent)
{
    coordtools::ui::CCoordLibDlg dlg(frame.LibraryFolders(), parent);
    dlg.m_bPickMode = 1;
    std::vector<XY> points;
    // A cancelled dialog or one without a pick gives an empty vector, and the caller then adds
    // nothing.
    if (dlg.exec() == QDialog::Accepted && dlg.m_bPicked)
        for (const coordtools::XY& p : dlg.m_arrPicked)
            points.push_back(XY{p.name, p.x, p.y, p.h});
    return points;
}

} // namespace

void AttachWiringDialogs(chart::ui::CGraphView& view, WiringHost host)
{
    // The opener owns its copy of the host, so the caller's may go.
    view.SetLayoutDialogOpener([&view, host = std::move(host)](chart::LayoutKind kind, WiringPar& record) {
        switch (kind) {
        case chart::LayoutKind::kChannel: runDialog<CWiringChannelDlg>(view, host, record); break;
        case chart::LayoutKind::kParallel: runDialog<CWiringParallelDlg>(view, host, record); break;
        case chart::LayoutKind::kArea: runDialog<CWiringAreaDlg>(view, host, record); break;
        case chart::LayoutKind::kVertical: runDialog<CWiringVerticalDlg>(view, host, record); break;
        }
    });
}

void AttachChartLayouts(CMainFrame& frame)
{
    chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(frame);
    if (!view)
        return;
    WiringHost host;
    host.planColour = [&frame] { return chart::ColorRef(frame.m_lPlanlineColor); };
    host.pickLibrary = [&frame](QWidget* parent) { return PickLibraryPoints(frame, parent); };
    AttachWiringDialogs(*view, std::move(host));
    // Copies the switch once for the start; the connection below follows later changes. With the
    // view as context, the connection ends when the view is destroyed.
    view->SetSnapRefPoint(g_bRefPointSnap != 0);
    // The frame flips the switch first (its handler was connected when the menu was built).
    if (QAction* action = frame.CommandAction(ID_SNAP_REF_POINT))
        QObject::connect(action, &QAction::triggered, view, [view] { view->SetSnapRefPoint(g_bRefPointSnap != 0); });
}

} // namespace planning::ui

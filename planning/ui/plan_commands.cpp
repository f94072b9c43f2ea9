/*
 * Opens the line layout dialogs from menu commands and the chart's context menu, and joins them to
 * the chart. AttachLayoutCommands gives the frame one module and wires the commands to it. The
 * module hands a dialog a LayoutHost, the callbacks through which it reaches the chart's first
 * layer, the point library and the message boxes. For a screen pick the dialog passes its mode,
 * the module finds the dialog kept for that mode, and the chart view receives its handle.
 * Callbacks look the chart view up when they run, so they do nothing while there is none.
 */
#include "planning/ui/plan_commands.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>

#include "chart/ui/graph_view.h"
#include "planning/ui/cogo_commands.h"
#include "planning/ui/plan_layout_dlgs.h"
#include "planning/ui/plan_point_dlgs.h"
#include "planning/ui/wiring_commands.h"
#include "shell/command_ids.h"
#include "shell/ui/main_frame.h"

namespace planning::ui {

namespace {

using namespace shell::cmd;

class CLayoutModule : public CFrameModule {
public:
    explicit CLayoutModule(CMainFrame& frame) : m_frame(frame) {}

    // The dialogs keep a copy of this host, and its callbacks hold pointers to the frame or to
    // this module, so both must outlive the dialogs.
    LayoutHost Host() const
    {
        LayoutHost host;
        CMainFrame* frame = &m_frame;
        host.firstLayer = [frame]() -> std::shared_ptr<chart::CLayer> {
            chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(*frame);
            return view && view->LayerCount() > 0 ? view->Layer(0) : nullptr;
        };
        host.graphicsChanged = [frame] {
            if (chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(*frame))
                view->GraphicsEdited();
        };
        // The parallel dialog's "屏幕选线": the chart picks a line for it while it is minimised.
        host.startLinePick = [this] {
            // The same host also goes to the other dialogs, which can exist before the parallel
            // one is made; hence the test of m_parallel.
            if (chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(m_frame); view && m_parallel)
                view->StartPlanPick(chart::kModePickLine, m_parallel->hwnd(), m_parallel.get());
        };
        // The point-list dialogs' "屏幕选线": the chart picks a polyline (or line) for the dialog of
        // the mode while it is minimised.
        host.startPick = [this](int mode) {
            chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(m_frame);
            if (CPlanPointListDlg* dialog = PointListDialog(mode); view && dialog)
                view->StartPlanPick(mode, dialog->hwnd(), dialog);
        };
        // Only a plan pick is ended, so closing a dialog leaves another active chart tool alone.
        host.endPick = [frame] {
            if (chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(*frame);
                view && chart::IsPlanPickMode(view->OperateMode()))
                view->SetOperateMode(chart::view_commands::kModeNone);
        };
        host.planColour = [frame] { return chart::ColorRef(frame->m_lPlanlineColor); };
        host.pickLibraryPoint = FrameCogoContext(m_frame).pickPlanePoint;
        host.showMessage = [](QWidget* parent, const QString& text) {
            QMessageBox::warning(parent, QStringLiteral("提示"), text);
        };
        host.ask = [](QWidget* parent, const QString& question) {
            return QMessageBox::question(parent, QStringLiteral("提示"), question) == QMessageBox::Yes;
        };
        return host;
    }

    void OnParallel()
    {
        if (!m_parallel)
            m_parallel = std::make_unique<CPlanlinePara>(Host(), &m_frame);
        // A screen pick minimises the dialog; showNormal restores it where show would leave it
        // minimised, and raise brings an already open one to the front.
        m_parallel->showNormal();
        m_parallel->raise();
    }

    void OnFan() { OnWiringFan(Host(), &m_frame); }

    // The point-list layouts, offered by the chart's context menu while no tool is active. Each
    // dialog is made on first use and kept, so its points and numbers stay between uses.
    void AttachChartMenu(chart::ui::CGraphView& view)
    {
        view.setContextMenuPolicy(Qt::CustomContextMenu);
        // With the view as context object the connection ends when the view is destroyed. The
        // signal's position is in the view's coordinates and is mapped to the screen for the menu.
        QObject::connect(&view, &QWidget::customContextMenuRequested, &view, [this, &view](const QPoint& at) {
            if (view.OperateMode() != 0)
                return;
            QMenu menu(&view);
            menu.addAction(QStringLiteral("区域布线"), [this] { Show<CPlanlineArea>(m_area); });
            menu.addAction(QStringLiteral("复合线平行布线"), [this] { Show<CPlanplinePara>(m_pline); });
            menu.addAction(QStringLiteral("垂直布线"), [this] { Show<CPlanVerDesign>(m_cross); });
            menu.addAction(QStringLiteral("航道布线"), [this] { Show<CPlanSearoute>(m_route); });
            menu.exec(view.mapToGlobal(at));
        });
    }

private:
    // The point-list dialog that a pick mode serves, once it has been made.
    CPlanPointListDlg* PointListDialog(int mode) const
    {
        switch (mode) {
        case chart::kModePickArea: return m_area.get();
        case chart::kModePickPolyline: return m_pline.get();
        case chart::kModePickCross: return m_cross.get();
        case chart::kModePickRoute: return m_route.get();
        default: return nullptr;
        }
    }

    template <class Dialog>
    void Show(std::unique_ptr<Dialog>& dialog)
    {
        if (!dialog)
            dialog = std::make_unique<Dialog>(Host(), &m_frame);
        dialog->showNormal();
        dialog->raise();
    }

    CMainFrame& m_frame;
    // These pointers stay null until first use. The dialogs are also children of the frame, so the
    // module must go before the frame deletes its children; a dialog deleted here leaves its
    // parent's list.
    std::unique_ptr<CPlanlinePara> m_parallel;
    std::unique_ptr<CPlanlineArea> m_area;
    std::unique_ptr<CPlanplinePara> m_pline;
    std::unique_ptr<CPlanVerDesign> m_cross;
    std::unique_ptr<CPlanSearoute> m_route;
};

} // namespace

void AttachLayoutCommands(CMainFrame& frame)
{
    auto module = std::make_unique<CLayoutModule>(frame);
    // Taken before the move, since the local pointer can no longer be relied on afterwards.
    CLayoutModule* self = module.get();
    frame.AttachModule(std::move(module));
    if (QAction* action = frame.CommandAction(ID_LAYOUT_FAN))
        QObject::connect(action, &QAction::triggered, &frame, [self] { self->OnFan(); });
    if (QAction* action = frame.CommandAction(ID_LAYOUT_LINE_PARALLEL))
        QObject::connect(action, &QAction::triggered, &frame, [self] { self->OnParallel(); });
    // The context menu is attached only to a view that exists now, so the chart view has to be
    // created before this call.
    if (chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(frame))
        self->AttachChartMenu(*view);
    AttachChartLayouts(frame);
}

} // namespace planning::ui

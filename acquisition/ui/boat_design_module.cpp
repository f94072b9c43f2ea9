/*
 * Keeps one vessel shape for the open project and passes each new state of it to the frame's
 * offset points and to the chart. The shape changes in two ways: a project step loads it from the
 * project folder, or the design dialog returns an edited copy. AttachBoatDesign hands the module
 * to the frame and connects the menu command to it.
 */
#include "acquisition/ui/boat_design_module.h"

#include <QAction>

#include "chart/ui/graph_view.h"
#include "chart/vessel_outline.h"
#include "devices/ui/boat_design_dlg.h"

namespace acquisition::ui {

CBoatDesignModule::CBoatDesignModule(CMainFrame& frame) : m_frame(frame)
{
    m_runDialog = [](devices::ui::CBoatShapeDesignDlg& dialog) { return dialog.exec(); };
}

void CBoatDesignModule::LoadProjectShape(const std::filesystem::path& projectFolder)
{
    chart::LoadBoatShape(m_shape, projectFolder, m_frame.m_arrBoatOffsets);
    showOnChart();
}

void CBoatDesignModule::showOnChart() const
{
    // Without a chart view there is nothing to update; the shape stays in m_shape.
    if (chart::ui::CGraphView* view = chart::ui::CGraphView::FindIn(m_frame))
        view->SetBoatShape(m_shape);
}

void CBoatDesignModule::OnBoatDesign()
{
    devices::ui::CBoatShapeDesignDlg dialog(&m_frame);
    dialog.m_strShapeFile = m_frame.m_szProjectFolder / "Boat";
    dialog.m_strStartFolder = m_frame.m_szProjectFolder;
    dialog.m_Shape.Copy(m_shape);
    // Both the dialog's result and its own m_bAccepted flag must agree. Otherwise the edited copy
    // is dropped and m_shape, the offsets and the chart stay untouched.
    if (m_runDialog(dialog) != QDialog::Accepted || !dialog.m_bAccepted)
        return;
    m_shape.Copy(dialog.m_Shape);
    // The offsets are taken from m_shape, so this has to follow the copy above.
    chart::CopyOffsetPoints(m_shape, m_frame.m_arrBoatOffsets);
    showOnChart();
}

void CBoatDesignModule::OnProjectStep(ProjectStep step, const std::filesystem::path& projectFolder)
{
    if (step == ProjectStep::ReadBoatShape)
        LoadProjectShape(projectFolder);
}

CBoatDesignModule& AttachBoatDesign(CMainFrame& frame)
{
    auto module = std::make_unique<CBoatDesignModule>(frame);
    // Taken before the move, which empties the pointer but leaves the object where it is, so the
    // reference stays valid under the frame's ownership.
    CBoatDesignModule& self = *module;
    frame.AttachModule(std::move(module));
    if (QAction* action = frame.CommandAction(ID_BOAT_DESIGN))
        QObject::connect(action, &QAction::triggered, &frame, [&self] { self.OnBoatDesign(); });
    // A project that is already open has its shape loaded here instead of waiting for a
    // ReadBoatShape step.
    if (frame.IsProjectOpen())
        self.LoadProjectShape(frame.m_szProjectFolder);
    return self;
}

} // namespace acquisition::ui

#pragma once
// The owner of the live vessel shape: it reads the project's "Boat" file whenever a project opens,
// keeps the frame's list of offset points and the chart's vessel equal to the shape, and runs the
// design dialog (command 32810 "船形设计", enabled while the frame is idle) on a copy, taking the
// result back only when the dialog saved it. User-interface thread only.
#include <filesystem>
#include <functional>

#include "devices/boat_shape.h"
#include "shell/command_ids.h"
#include "shell/ui/main_frame.h"

namespace devices::ui {
class CBoatShapeDesignDlg;
}

namespace acquisition::ui {

using shell::cmd::ID_BOAT_DESIGN;

class CBoatDesignModule : public CFrameModule {
public:
    explicit CBoatDesignModule(CMainFrame& frame);

    // The shape of the project folder's "Boat" file (the default hull when there is none); the
    // frame's offset points become copies of its offsets.
    void LoadProjectShape(const std::filesystem::path& projectFolder);
    // Runs the design dialog on a copy of the shape; an accepted result replaces the shape and the
    // frame's offset points.
    void OnBoatDesign();
    const devices::CBoatShape& Shape() const { return m_shape; }

    // How the dialog is run; tests drive it instead. Returns the dialog's result.
    std::function<int(devices::ui::CBoatShapeDesignDlg&)> m_runDialog;

    void OnProjectStep(ProjectStep step, const std::filesystem::path& projectFolder) override;

private:
    // The chart draws the shape from its next frame on.
    void showOnChart() const;

    CMainFrame& m_frame;
    devices::CBoatShape m_shape;
};

// Attaches the owner to the frame and connects its command; the frame owns it.
CBoatDesignModule& AttachBoatDesign(CMainFrame& frame);

} // namespace acquisition::ui

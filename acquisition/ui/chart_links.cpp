#include "acquisition/ui/chart_links.h"

#include <QLabel>
#include <QMessageBox>
#include <numbers>

#include "acquisition/guidance.h"
#include "acquisition/survey_acquisition.h"
#include "chart/ui/graph_view.h"
#include "chart/ui/graph_view_draw.h"
#include "coordtools/ui/point_lib_dlg.h"
#include "geodesy/convert.h"
#include "shell/prompt_message.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/point_layout_dlg.h"

namespace acquisition::ui {

void LinkChartFilesAndDrawing(CMainFrame& frame, CSurveyAcquisition& survey, chart::ui::CGraphView& view)
{
    CMainFrame& f = frame;
    chart::ui::GraphicsFilesLink files;
    files.graphFolder = [&f] { return f.m_szGraphFolder; };
    files.toPlane = [&f](double B, double L, double H, double& x, double& y) {
        CConvert convert;
        double h = 0;
        return convert.Wgs84ToLocalPlane(B, L, H, f.m_ConvertPar, &x, &y, &h) != 0;
    };
    files.warn = [&f](const std::string& caption, const std::string& text) {
        QMessageBox::warning(&f, QString::fromStdString(caption), QString::fromStdString(text));
    };
    files.inform = [&f](const std::string& caption, const std::string& text) {
        QMessageBox::information(&f, QString::fromStdString(caption), QString::fromStdString(text));
    };
    files.recordFiles = [&f] { return f.m_arrRecordFiles; };
    // Queued: a loading thread never waits for the user-interface thread, which may be joining it.
    files.log = [&f](std::string_view text, int level) {
        QMetaObject::invokeMethod(&f, [line = std::string(text), level] { ShowPromptMessage(line, level); },
                                  Qt::QueuedConnection);
    };
    files.dataFolder = [&f] { return f.m_szDataFolder; };
    view.SetGraphicsFilesLink(std::move(files));

    chart::ui::DrawLink draw;
    draw.statusText = [&f](const QString& text) {
        if (f.m_wndStatusPanes[0])
            f.m_wndStatusPanes[0]->setText(text);
    };
    draw.toWgs84 = [&f](double x, double y) -> std::optional<chart::LatLonDegrees> {
        CConvert convert;
        double lat = 0, lon = 0, h = 0;
        if (!convert.LocalPlaneToWgs84(x, y, 0, f.m_ConvertPar, &lat, &lon, &h))
            return std::nullopt;
        return chart::LatLonDegrees{lat * 180.0 / std::numbers::pi, lon * 180.0 / std::numbers::pi};
    };
    // The target is one of the reference points: it goes with them, also from the frame's own state,
    // which would otherwise set it again at the next stake-out choice.
    draw.refPointsDeleted = [&f, &survey] {
        f.m_bLayoutTargetSet = 0;
        survey.m_Stakeout.active = 0;
    };
    draw.linesDeleted = [&survey] { ApplyLockTarget(survey.m_LineLock, chart::LockTarget{}); };
    // The property dialogs' library buttons: the project's plane or latitude/longitude library.
    draw.pickPoint = [&f](bool latLon) -> std::optional<chart::ui::LibraryPoint> {
        const std::optional<coordtools::PointRow> row = coordtools::ui::PickLibraryPoint(f.LibraryFolders(), latLon, &f);
        if (!row)
            return std::nullopt;
        return chart::ui::LibraryPoint{row->name, row->code, row->first, row->second, row->third};
    };
    // A reference point picked in the stake-out tool becomes the target once the user confirms it.
    draw.stakeoutPointPicked = [&f, &survey](const chart::RefPoint& point) {
        CPtLayoutSelShowDlg dialog(point, &f);
        if (dialog.exec() != QDialog::Accepted)
            return;
        f.m_LayoutTarget = point;
        f.m_bLayoutTargetSet = 1;
        survey.m_Stakeout.target = point;
        survey.m_Stakeout.active = 1;
    };
    draw.stakeoutTarget = [&survey]() -> std::optional<chart::RefPoint> {
        if (!survey.m_Stakeout.active)
            return std::nullopt;
        return survey.m_Stakeout.target;
    };
    view.SetDrawLink(std::move(draw));

    // The frame's grid, point-name and node switches and the system settings' colours.
    view.SetDisplaySwitches([&f] {
        chart::DisplaySwitches d;
        d.showGrid = f.m_bShowGrid != 0;
        d.showPointNames = f.m_bShowPointNumber != 0;
        d.showNodes = f.m_bShowNode != 0;
        d.background = chart::ColorRef(f.m_lbkColor);
        d.gridColour = chart::ColorRef(f.m_lgridColor);
        d.vesselColour = chart::ColorRef(f.m_lboatColor);
        return d;
    });
}

} // namespace acquisition::ui

#pragma once
// What the chart view's drawing tools ask of the user and tell the program (graph_view_draw.cpp).
// The view fills in its own dialogs for any hook left empty; tests give scripted answers.
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "chart/drawing_tools.h"
#include "chart/dxf_export.h"
#include "chart/ui/draw_dialogs.h"
#include "chart/ui/property_dialogs.h"

namespace chart::ui {

// Where the DXF export writes: the file and its format (the file dialog's filter).
struct ExportTarget {
    std::filesystem::path path;
    bool r12 = false; // "R12 dxf"; else "CAD2000 dxf"
};

// A hook the caller left empty takes the view's own.
template <class Hook>
void FillIfEmpty(Hook& slot, Hook& fallback)
{
    if (!slot)
        slot = std::move(fallback);
}

struct DrawDialogs {
    // The draw-method question: kDrawByMouse, kDrawByPlane, kDrawByLatLon, or -1 when cancelled.
    std::function<int(bool refPoint)> chooseMethod;
    // The property dialogs in their new-entity form; false when cancelled.
    std::function<bool(SurveyLine&)> newLine;
    std::function<bool(CDrawSurveyBasePLine&)> newPolyline;
    std::function<bool(SurveyArc&)> newArc;
    std::function<bool(SurveyText&)> newText;
    std::function<bool(RefPoint&, int method)> newRefPoint;
    // The text note placed by a click: given the defaults, returns the content and its look.
    std::function<bool(SurveyText&)> textAtClick;
    std::function<bool(DeleteKinds&)> chooseDeleteAllKinds;
    std::function<bool(const QString& question)> confirm; // OK / Cancel, caption "提示"
    std::function<void(const QString& text)> inform;
    // The DXF export: its file (nullopt when cancelled), its kinds (false when cancelled) and the
    // message at its end.
    std::function<std::optional<ExportTarget>()> chooseExportFile;
    std::function<bool(ExportKinds&)> chooseExportKinds;
    std::function<void(const ExportResult&)> exportDone;
    // The track export: the record files (none when cancelled) and the DXF file (nullopt when
    // cancelled); both dialogs start in the folder given. Its message is exportDone's.
    std::function<std::vector<std::filesystem::path>(const std::filesystem::path& folder)> chooseTrackFiles;
    std::function<std::optional<std::filesystem::path>(const std::filesystem::path& folder)> chooseTrackExportFile;
};

struct DrawLink {
    std::function<void(const QString& text)> statusText; // pane 0 of the frame's status bar
    // WGS-84 latitude and longitude of a plane point; nullopt when the project cannot convert.
    std::function<std::optional<LatLonDegrees>(double x, double y)> toWgs84;
    std::function<void()> refPointsDeleted; // the stake-out target goes with them
    std::function<void()> linesDeleted;     // the line lock is released
    PointLibraryPick pickPoint;             // the property dialogs' library buttons
    // A reference point clicked in the stake-out pick (mode 14) while point stake-out is on: the
    // frame asks whether it becomes the target and sets it.
    std::function<void(const RefPoint&)> stakeoutPointPicked;
    // The stake-out target, nullopt when none is set: command 28 adds it to the drawing.
    std::function<std::optional<RefPoint>()> stakeoutTarget;
};

} // namespace chart::ui

#pragma once
// CGraphView: the live chart of the survey program. It owns the drawing layers, the off-screen
// renderer of the first layer (CGraphControl) and a render thread that composes whole frames; it
// follows the vessel on every fix, adds the fix to the first layer while surveying, locks the
// nearest line automatically and runs the view commands of the frame (WM_VIEW_COMMAND).
//
// Threads and ownership:
// - Everything public runs on the user-interface thread, which alone changes the layers' contents,
//   the view transform (members of the project settings record) and the view's state.
// - The render thread, below the user-interface thread's priority, composes a frame from a copy of
//   the view state that the user-interface thread made when it asked for the frame (FrameInputs)
//   and from the layers' snapshots; it writes only its own images, then swaps the new frame in
//   under a mutex and asks for a repaint. paintEvent, the only place that paints, shows the newest
//   frame and draws the tool feedback (rubber bands, marks) over it.
// - A frame that throws is reported once through the log sink and the thread keeps rendering.
// - The destructor stops and joins the render thread, then the renderer's thread, before any
//   member they read goes.
// - The survey is reached through GuidanceLink (plain callbacks, user-interface thread only); the
//   fixes come from the frame's fix feed, which the survey hands it with that link (FollowFixes),
//   on the user-interface thread too.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "chart/approach_alarm.h"
#include "chart/chart_frame.h"
#include "chart/display_settings.h"
#include "chart/entity_pick.h"
#include "chart/graph_control.h"
#include "chart/layout_input.h"
#include "chart/line_lock.h"
#include "chart/dxf_import.h"
#include "chart/point_imports.h"
#include "chart/sg_files.h"
#include "chart/track_files.h"
#include "chart/survey_entities.h"
#include "chart/tool_feedback.h"
#include "chart/view_commands.h"
#include "chart/view_transform.h"
#include "chart/ui/graph_view_draw.h"
#include "devices/boat_shape.h"
#include "devices/fix_feed.h"
#include "platform/messages.h"
#include "project/project_settings.h"

class QDialog;

namespace chart::ui {

using namespace chart::view_commands;

class CGraphViewReadFileProgressDlg;
class CImportProgressDlg;

// What the view needs of a fix.
struct FixPose {
    double x = 0.0, y = 0.0;       // measuring point, grid
    double antX = 0.0, antY = 0.0; // antenna, grid
    double heading = 0.0;          // degrees
};

FixPose FixPoseOf(const OutGpsData& fix);

// The guidance state the view reads on every fix.
struct GuidanceView {
    bool centreVessel = false; // every fix puts the vessel in the window's centre
    bool headingUp = false;    // the chart turns with the heading
    bool surveying = false;
    bool autoChangeChannel = false;
    bool pointStakeout = false;
    bool targetActive = false;
    double targetX = 0.0, targetY = 0.0;
    bool autoSelLine = true;
    double lockDistance = 5.0;
    bool locked = false;
    double offset = 0.0; // the vessel's GPS1 offset from the locked line
    bool gps2Data = false; // the second receiver's positions are arriving
    int lockKind = 1;
    XY lockStart, lockEnd;
    SurveyArc lockArc;
    AlarmSettings alarm; // the stake-out approach alarm's radii and sound switch
};

struct GuidanceLink {
    std::function<GuidanceView()> state;
    std::function<bool(SurveyPoint&)> currentRecord;       // the survey record of the current fix
    std::function<void(const LockTarget&)> lockChanged;    // the automatic lock found (or lost) a line
    std::function<void(const ChannelBoundaries&)> channel; // the channel set-up's result
    std::function<void(int mode)> modeChanged;             // the operation mode changed
    std::function<std::vector<DepthLabel>()> depthLabels;  // the channels' latest depths at the vessel
    std::function<void(const std::string&)> statusText;    // the measurement for the status bar
};

// What picking and editing ask of the user; the view fills in its own dialogs, tests their answers.
struct PickDialogs {
    std::function<bool(const LockTexts&)> confirmLine;
    std::function<bool(const SurveyArc&)> confirmArc;
    std::function<bool(DeleteKinds&)> chooseDeleteKinds; // the area delete's kinds; false: cancelled
    AttributeEditors attributes;                         // the attribute tool's dialogs, by kind
    std::function<void(const QString&)> inform;
};

// What the view needs for its graphics files (user-interface thread, but toPlane and log are also
// called from the loading thread and must be thread-safe).
struct GraphicsFilesLink {
    std::function<std::filesystem::path()> graphFolder;       // the project's Graph folder
    LatLonToPlane toPlane;                                     // the project's coordinate system
    std::function<void(std::string_view text, int level)> log; // the message log
    std::function<void(const std::string& caption, const std::string& text)> warn; // a message box
    std::function<void(const std::string& caption, const std::string& text)> inform; // an information box
    std::function<std::vector<std::filesystem::path>()> recordFiles; // the project's record files
    std::function<std::filesystem::path()> dataFolder;               // where they are kept
    std::function<void(const TrackLoadProgress&, bool finished)> trackProgress; // the progress window
};

// The loads the view runs on its workers, each from its start to its hand-over on this thread.
struct ChartLoads {
    bool tracks = false;   // survey record files are read as tracks
    bool dxf = false;      // a graphics import runs (a DXF file on its worker)
    bool graphics = false; // the graphics files are read again
};

// The frame's copy of the view's state (user-interface thread): the program's one "graphics
// changed" flag, which the frame's menus, close path and project switch read and clear; the operate
// mode its tool commands tick; and the loads its commands wait for. A view without a frame keeps the
// flag itself.
struct FrameStateLink {
    std::function<bool()> graphicsChanged;
    std::function<void(bool changed)> setGraphicsChanged;
    std::function<void(int mode)> operateModeChanged;
    std::function<void(const ChartLoads&)> loadsChanged;
    std::function<void(bool on)> nodesSwitched;
};

class CDistanceAndAngleDlg;

class CGraphView : public QWidget, public platform::MessageReceiver, public IGraphViewHost {
public:
    explicit CGraphView(project::ProjectSettings& settings, QWidget* parent = nullptr);
    ~CGraphView() override;

    void SetGuidanceLink(GuidanceLink link) { m_link = std::move(link); }
    // The links as the program set them: start-up must leave none of their hooks empty.
    const GuidanceLink& GuidanceLinks() const { return m_link; }
    const FrameStateLink& FrameStateLinks() const { return m_frameState; }
    const GraphicsFilesLink& GraphicsFilesLinks() const { return m_filesLink; }
    const DrawLink& DrawLinks() const { return m_drawLink; }
    // The frame takes over the view's state as it stands: flag, mode and loads.
    void SetFrameStateLink(FrameStateLink link);
    // The frame's display switches and colours, read on the user-interface thread at every frame.
    void SetDisplaySwitches(std::function<DisplaySwitches()> switches) { m_displaySwitches = std::move(switches); }
    // The chart view among the widget's descendants, if any.
    static CGraphView* FindIn(const QWidget& root);

    // The vessel's design, drawn at the vessel's position from the next frame on (the default hull
    // until one is handed over).
    void SetBoatShape(const devices::CBoatShape& shape);
    const devices::CBoatShape& BoatShape() const { return m_boatShape; }

    // Layers: the first is the one the renderer, the lock and the fixes use. Created empty.
    std::shared_ptr<CLayer> Layer(int index) const;
    int LayerCount() const;
    void ResetFirstLayer();

    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;
    int OnNewFix(const FixPose& fix, int recorded);
    // The vessel has no current position any more (its receiver went quiet, or another project
    // opened): its symbol is left out of the frames until the next fix.
    void ForgetVesselPosition();
    bool VesselPositionValid() const { return m_bPositionValid; }
    // Every fix of the feed goes to OnNewFix until the view stops following or goes.
    void FollowFixes(devices::FixFeed& feed);
    void StopFollowingFixes() { m_fixSubscription.reset(); }
    bool FollowsFixes() const { return m_fixSubscription.active(); }
    int OnViewCommand(int code);
    // Ends the current tool and starts the mode's, with the mode's cursor.
    void SetOperateMode(int mode);
    int OperateMode() const { return m_nOperateMode; }
    // The automatic lock at a position; clears the lock when nothing is near.
    void AutoLockNearestLine(double x, double y, double lockDistance);
    // Fits every entity of the layers into the window; false when there is none (the screen origin
    // is then back at its home pixel) or when the view already fits them.
    bool OnZoomAll();
    // View command 46: finds the channel in the first layer and hands it to the survey.
    void EnterAutoLineChange();

    // Graphics files (graph_view_files.cpp). The drawing counts as changed from any change the user
    // makes until it is saved (or the frame drops the change); loading is no change.
    void SetGraphicsFilesLink(GraphicsFilesLink link) { m_filesLink = std::move(link); }
    bool GraphicsModified() const;
    void SetGraphicsModified(bool modified);
    // Writes the first layer's files; false (flag kept, the failure shown) when one was not written.
    bool SaveGraphics();
    // Reads the graph folder on a worker thread and replaces the first layer's entities with what it
    // holds, on this thread in one step; false when a load already runs. done runs after the layer
    // was filled (or the load was abandoned).
    bool StartGraphicsLoad(std::function<void()> done = {});
    bool GraphicsLoading() const { return m_bLoadingGraphics.load(); }
    ChartLoads Loads() const;

    // Graphics import (graph_view_import.cpp). The command asks for a file; ImportGraphicsFile reads it
    // on a worker thread and appends what it holds to the first layer on this thread in one step.
    // Point and background files (XYZ, BLC, MIF, DAT, SSD; graph_view_points.cpp) show a progress
    // window whose Cancel (or the view's end) stops the read and leaves the layer as it was.
    // False when an import already runs or the file kind is not imported here. done runs at the end.
    void OnImportGraphics();
    bool ImportGraphicsFile(const std::filesystem::path& path, std::function<void()> done = {});
    bool ImportBusy() const { return m_bImportBusy.load(); }
    // The import under way (DXF or points) shows its share in a window of the view whose "取消" (or
    // Escape) cancels it; so does CancelImport, and so does closing the view. A cancelled import
    // leaves the chart as it was. The window and the progress are null while no import runs.
    CImportProgressDlg* ImportProgressWindow() const;
    std::shared_ptr<const ImportProgress> ImportUnderWay() const { return m_importProgress; }
    void CancelImport();
    // Reference points from a file, by its extension: DAT a point list ("name,code,east,north,height"
    // lines), ORG a survey record file; any other reads nothing (opened false, no message). What was
    // read is appended to the first layer at once.
    PointImport PlotRefPoints(const std::filesystem::path& path);

    // Track loading (graph_view_tracks.cpp): the first layer's survey points replaced by the points of
    // the project's record files, read on a worker and appended here batch by batch. View command 21
    // reloads the graphics first and then the tracks (the reload empties the layer); 33 the tracks
    // only. False while a load runs.
    bool StartTrackLoad();
    bool TrackLoadRunning() const { return m_trackLoadActive; }
    // The progress window of the load under way (when the frame shows none of its own); null else.
    QDialog* TrackProgressWindow() const;
    // The track export (WM_VIEW_TRACKEXPORT): the recorded survey points of the record files the user
    // picks, as a DXF drawing in the file the user names (graph_view_export.cpp).
    void OnTrackExport();

    // Asks the render thread for a new frame of the current state.
    void RequestFrame();
    // Entities of a layer were added, changed or removed by the user: the graphics need saving and
    // the layer a full render.
    void GraphicsEdited();
    // The newest composed frame (a copy) and how many were composed.
    QImage NewestFrame() const;
    std::uint64_t FramesComposed() const { return m_framesComposed.load(); }
    std::uint64_t FramesFailed() const { return m_framesFailed.load(); }
    // The state a frame is made of, as the next frame would get it.
    FrameInputs CurrentFrameInputs() const;
    CGraphViewTransform& Transform() { return m_transform; }
    CGraphControl& Renderer() { return *m_control; }

    // IGraphViewHost (any thread)
    ViewSnapshot Snapshot() const override;
    std::shared_ptr<const CLayer> FirstLayer() const override;
    void InvalidateView() override;

    // Picking and editing on the first layer (graph_view_pick.cpp). A pick names its entity by
    // index and is checked against the layer before every use.
    void SetPickDialogs(PickDialogs dialogs);
    void SetSnapRefPoint(bool on) { m_snapRefPoint = on; }
    PickView CurrentPickView() const;
    bool PickAt(QPoint pt, bool withSurveyPoints);
    const EntityPick& Pick() const { return m_editData; }
    // The line lock by a click (mode 15): offers the line, segment or arc under pt; true when locked.
    bool LockLineByClick(QPoint pt);
    // The area delete between two corners, after asking for the kinds; how many entities went.
    std::size_t DeleteInArea(QPoint press, QPoint release);

    // Point input of the layout dialogs (graph_view_layout.cpp). The view keeps one record per layout
    // for its life; the opener (the planning side's dialogs) runs the layout's dialog on its record.
    using LayoutDialogOpener = std::function<void(LayoutKind, WiringPar&)>;
    void SetLayoutDialogOpener(LayoutDialogOpener open) { m_openLayoutDialog = std::move(open); }
    WiringPar& WiringRecord(LayoutKind kind);
    // View commands 40, 41, 43 and 44: empties the clicked points, then opens the dialog.
    void OpenLayoutDialog(LayoutKind kind);
    void ResetLayoutInput();
    const std::vector<XY>& LayoutInputPoints() const { return m_feedback.layoutInput.points; }
    // Right click in a digitise mode: the clicked points become the record's points, the dialog opens.
    void FinishLayoutPointInput();
    // Left click in a pick mode: the line or polyline under pt becomes the record's points and the
    // dialog opens; false (nothing changes) when nothing is hit.
    bool PickLayoutBaseLine(QPoint pt);

    // The planning dialogs' picks (modes 19 to 23): the dialog is minimised while the user clicks on
    // the chart; a click sends what it picked to the dialog (synchronously, the payload living for
    // the call) and brings the dialog back.
    void StartPlanPick(int mode, platform::HWND dialog, QWidget* window);

    // Drawing on the first layer (graph_view_draw.cpp): commands 10 to 14 with the draw-method
    // question, the mouse tools of modes 3, 4, 5 and 7, the deletes and the status text.
    void SetDrawDialogs(DrawDialogs dialogs);
    void SetDrawLink(DrawLink link) { m_drawLink = std::move(link); }
    void OnDrawRefPoint();
    void OnDrawLine();
    void OnDrawPLine();
    void OnAddArc();
    void OnDrawText();
    void OnDeleteSelected();
    void OnDeleteAll();
    // Command 28: the stake-out target joins the reference points as it is (no default name).
    void AddStakeoutTargetAsRefPoint();
    // Command 32: the first layer into a DXF file (AutoCAD 2000 or R12) with the kinds chosen; the
    // choice of kinds is kept for the next export (graph_view_export.cpp).
    void ExportGraphicsDxf();
    // The points a line or polyline under way has collected.
    const std::vector<XY>& DigitisedPoints() const { return m_feedback.drawing.points; }

    // Overlays and tool feedback (graph_view_overlays.cpp). The feedback is state that the tools'
    // mouse handlers change and every paint draws again.
    int OnDepthData(platform::WPARAM config, platform::LPARAM multiChannel);
    const ToolFeedback& Feedback() const { return m_feedback; }
    void MeasureTo(const XY& end, bool eraseOnly);
    void UpdateMeasureText();
    CDistanceAndAngleDlg* MeasurePopup() const { return m_pDistanceDlg; }
    const ApproachAlarm& Alarm() const { return m_alarm; }

    // A frame that failed, reported once (tests make the next frame fail).
    void FailNextFrameForTest() { m_failNext = true; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Every change of the operate mode goes through here: the survey and the frame follow it.
    void storeOperateMode(int mode);
    // A load started or handed over: the frame's commands wait for it, or no longer.
    void reportLoads();
    void renderLoop();
    void composeOne(const FrameInputs& inputs);
    void publishViewState();
    void rotateAtCentre();
    void showNodes(bool on);
    DisplaySwitches displaySwitches() const;
    bool followVessel(const FixPose& fix, const GuidanceView& g);
    void addFixToLayer(int recorded);
    // The editing modes' share of the mouse; true when the event was theirs.
    bool pickPress(QPoint pt);
    bool pickMove(QPoint pt);
    bool pickRelease(QPoint pt);
    // The attribute tool's dialog for the pick, and its change written back.
    void editPickedAttributes();
    void drawPickFeedback(QPainter& painter) const;
    bool layoutPress(QPoint pt, Qt::MouseButton button);
    bool layoutMove(QPoint pt);
    void planPickPress(QPoint pt);
    void restorePlanPickDialog();
    void approachAlarm();
    void fillOverlayInputs(FrameInputs& in) const;
    void endToolFeedback();
    bool measurePress(QPoint pt);
    bool measureMove(QPoint pt);
    void clearPick();
    QPointF moveTarget(QPoint pt) const;
    void finishGraphicsLoad(std::shared_ptr<GraphicsFiles> files, const std::function<void()>& done);
    // What an import read, appended to the first layer (emptied).
    void appendPoints(PointImport& import);
    void startPointImport(const std::filesystem::path& path, std::function<void()> done);
    void finishPointImport(std::shared_ptr<PointImport> import, const ImportProgress& progress,
                           const std::function<void()>& done);
    void tellImportEnd(const PointImport& import);
    void drainTracks();
    void showImportProgress(const QString& text);
    void closeImportProgress();
    void finishImport(std::shared_ptr<DxfImport> import, const std::function<void()>& done);
    // What a DXF import came to, in the message log, and a failure also in a message box.
    void reportDxfImport(const DxfImport& import);
    // The drawing tools' share of the commands and the mouse; true when it was theirs.
    bool drawCommand(int code);
    bool drawPress(QPoint pt);
    bool drawRightClick();
    void drawMove(QPoint pt);
    void clearDigitised();
    XY digitise(QPoint& pt) const;
    void digitiseLinePoint(QPoint pt);
    void finishPLineInput();
    void addTextAtClick(QPoint pt);
    void addRefPointAtClick(QPoint pt);
    void pickStakeoutPoint(QPoint pt);
    void showStatusText(QPoint pt);
    // The cursor of the current mode (graph_view_cursor.cpp); the pan hand closes while it drags.
    void setModeCursor();
    // The middle button pans in every mode; afterwards the pan and measuring tools carry on, every
    // other tool has ended.
    void middlePanPress(QPoint pt);
    void middlePanRelease();
    static bool outlivesMiddlePan(int mode);
    void switchModeKeepingTool(int mode);
    void panDrag(QPoint pt);

    project::ProjectSettings& m_settings;
    CGraphViewTransform m_transform;
    GuidanceLink m_link;
    FrameStateLink m_frameState;
    std::function<DisplaySwitches()> m_displaySwitches;
    int m_nOperateMode = kModeNone;

    // Layers: the list is changed on the user-interface thread and read by the renderers.
    mutable std::mutex m_layersMutex;
    std::vector<std::shared_ptr<CLayer>> m_layers;

    // The vessel: its design and its last fix (user-interface thread).
    devices::CBoatShape m_boatShape;
    bool m_bPositionValid = false;
    FixPose m_lastFix;
    devices::FixSubscription m_fixSubscription;
    GuidanceView m_guidance;

    // Tool feedback drawn by paintEvent.
    QPoint m_ptPress{-1, -1}, m_ptRectCorner{-1, -1};
    // A left-button drag (or a middle-button pan) is under way.
    bool m_bLButtonDown = false;
    // The middle-button pan: the mode and cursor it came from.
    bool m_middlePan = false;
    int m_nSavedMode = kModeNone;

    // The pick of the editing modes and the move under way.
    EntityPick m_editData;
    bool m_clickPending = false;
    QPoint m_ptRubber{-1, -1};
    bool m_snapRefPoint = false;
    PickDialogs m_pickDialogs;

    // The layout dialogs' records; the points clicked for one of them are m_feedback.layoutInput.
    WiringPar m_wiringChannel, m_wiringParallel, m_wiringArea, m_wiringVertical;
    LayoutDialogOpener m_openLayoutDialog;
    struct PlanPickTarget {
        platform::HWND dialog;
        QPointer<QWidget> window;
    };
    std::array<PlanPickTarget, kModePickRoute - kModePickArea + 1> m_planPickTargets;
    // The drawing tools: the pixel of a line's first click (a second click there makes no line);
    // the world points of the clicks under way and the rubber line are m_feedback.drawing.
    DrawDialogs m_drawDialogs;
    DrawLink m_drawLink;
    QPoint m_lineFirstPixel = kNoPixel;
    ExportKinds m_exportKinds; // all kinds at first
    // Overlays and tool feedback (user-interface thread): every tool's marks, drawn by paintEvent.
    ToolFeedback m_feedback;
    ApproachAlarm m_alarm;
    double m_alarmTargetX = 0.0, m_alarmTargetY = 0.0; // a new target arms the alarm again
    bool m_bDepthReceived = false;
    CDistanceAndAngleDlg* m_pDistanceDlg = nullptr; // child widget

    // The view state the renderer's thread reads.
    mutable std::mutex m_viewMutex;
    ViewSnapshot m_viewSnapshot;

    // Render thread.
    std::mutex m_renderMutex;
    std::condition_variable m_renderWake;
    bool m_renderStop = false;
    bool m_framePending = false;
    FrameInputs m_pendingInputs;
    mutable std::mutex m_frameMutex;
    QImage m_frame;
    QImage m_spareFrame; // render thread only: the frame before, to compose the next one into
    std::atomic<std::uint64_t> m_framesComposed{0}, m_framesFailed{0};
    std::atomic<bool> m_failNext{false};
    bool m_failureReported = false; // render thread only
    std::unique_ptr<CGraphControl> m_control;
    std::thread m_renderThread;

    // Graphics files.
    GraphicsFilesLink m_filesLink;
    bool m_bGraphicsChangedAlone = false; // the flag while no frame keeps it
    std::atomic<bool> m_bLoadingGraphics{false};
    std::thread m_loadThread; // joined before the next load and by the destructor
    std::atomic<bool> m_bImportBusy{false};
    std::thread m_importThread; // joined before the next import and by the destructor
    std::shared_ptr<ImportProgress> m_importProgress;  // of the import under way
    QPointer<CImportProgressDlg> m_pImportProgressDlg; // a child: goes with the view
    bool m_trackLoadActive = false; // from the start to the last hand-over
    std::atomic<bool> m_trackDrainQueued{false};
    TrackLoader m_trackLoader; // stopped and joined by the destructor
    QPointer<CGraphViewReadFileProgressDlg> m_pProgressDlg; // a child: goes with the view
};

} // namespace chart::ui

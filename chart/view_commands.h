#pragma once
// The chart view's command codes (wParam of WM_VIEW_COMMAND) and tool modes that other parts of
// the program send or read.

namespace chart::view_commands {

// View command codes the view handles here; the editing, drawing and layout tools add theirs.
namespace vc {
inline constexpr int kResetTool = 0;
inline constexpr int kPanUp = 1, kPanDown = 2, kPanLeft = 3, kPanRight = 4;
inline constexpr int kZoomIn = 5, kZoomOut = 6;
inline constexpr int kZoomWindowTool = 7;
inline constexpr int kZoomAll = 8;
inline constexpr int kPanTool = 9;
inline constexpr int kDrawRefPoint = 10, kDrawLine = 11, kDrawPolyline = 12, kDrawArc = 13, kDrawText = 14;
inline constexpr int kAttributesTool = 15;
inline constexpr int kSaveGraphics = 16;
inline constexpr int kLayerChanged = 18;
inline constexpr int kDeleteSelected = 19;
inline constexpr int kLoadGraphics = 21;
inline constexpr int kMoveTool = 22;
inline constexpr int kSingleDeleteMode = 23, kDeleteAll = 24;
inline constexpr int kAreaDeleteTool = 25, kRectangleTool = 26;
inline constexpr int kPickStakeoutPoint = 27;
inline constexpr int kAddStakeoutTarget = 28;
inline constexpr int kSelectLineMode = 29;
inline constexpr int kRedrawLockedLine = 30;
inline constexpr int kImportGraphics = 31;
inline constexpr int kExportGraphics = 32;
inline constexpr int kLoadTracks = 33;
inline constexpr int kMeasureTool = 34;
inline constexpr int kInvalidate = 35;
inline constexpr int kZoomWorkRange = 36;
inline constexpr int kResetLayer = 37;
inline constexpr int kMapScale = 39;
inline constexpr int kChannelLayout = 40, kAreaLayout = 41, kLayoutParallel = 43, kLayoutPerpendicular = 44;
inline constexpr int kAutoLineChange = 46;
inline constexpr int kNodesOn = 48, kNodesOff = 49;
inline constexpr int kRotateAtCentre = 54;
} // namespace vc

// Operation modes of the view's tools.
inline constexpr int kModeNone = 0;
inline constexpr int kModeZoomWindow = 1;
inline constexpr int kModePan = 2;
inline constexpr int kModeDrawRefPoint = 3, kModeDrawLine = 4, kModeDrawPolyline = 5, kModeDrawText = 7;
inline constexpr int kModeAttributes = 8;
inline constexpr int kModeMove = 9;
inline constexpr int kModeSingleDelete = 10;
inline constexpr int kModeAreaDelete = 11;
inline constexpr int kModeRectangle = 12;
inline constexpr int kModePickStakeout = 14;
inline constexpr int kModeSelectLine = 15;
inline constexpr int kModeMeasure = 16;

} // namespace chart::view_commands

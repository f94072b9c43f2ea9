#pragma once
// The sampling editor without its window: the opened files, the two record arrays, the sampling
// settings, the view and the mouse state machine. The dialog (postprocess/ui/deal_deep_dlg.h) feeds
// it mouse positions in drawing-area pixels, asks the user what the editor needs asked, and paints
// what it holds. Everything runs on the user-interface thread.
//
// Mouse states: Idle; DepthDrag (left button on a record: its depth follows the mouse); LineDrag
// (right button on a sampling line: the sample moves to another record between its neighbouring
// samples); the range mode (RangeStart -> RangeEnd -> RangeDone, two picked records bound the
// sampling range); the delete mode (DeleteFirst -> DeleteSecond, two clicks bound a time span to
// delete). Middle-button panning works in every state and does not change it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "postprocess/deal_deep_records.h"
#include "postprocess/deal_deep_sampling.h"
#include "postprocess/deal_deep_view.h"

struct ConvertPar;

namespace postprocess {

namespace deal_deep_text {
inline constexpr std::string_view kCaption = "提示";
inline constexpr std::string_view kOpenFirst = "请首先打开一个文件";
inline constexpr std::string_view kOpenError = "打开文件错误,请检查";
inline constexpr std::string_view kBadDates = "个记录的日期不正确,已跳过";
inline constexpr std::string_view kSaveOpenOrg = "打开文件失败";
inline constexpr std::string_view kSaveCreate = "创建取样成果文件失败";
inline constexpr std::string_view kSaveWrite = "写取样成果文件失败,原文件未改变";
inline constexpr std::string_view kSaved = "保存取样成果文件成功";
inline constexpr std::string_view kUnwritten = "个记录在原始测量文件中找不到对应的点名,未保存";
inline constexpr std::string_view kRangeStartPrompt = "请选择取样范围的起点";
inline constexpr std::string_view kRangeEndPrompt = "请选择取样范围的终点";
inline constexpr std::string_view kRangeOrder = "取样范围的终点必须大于起点,请重新选择";
inline constexpr std::string_view kDeleteSpan = "确定要删除该时间段的数据吗？";
inline constexpr std::string_view kAutoDone = "自动处理可能有些水深没有处理到,请检查一遍";
inline constexpr std::string_view kSaveBeforeExit = "水深数据进行了修改,退出前要保存吗?";
inline constexpr std::string_view kExit = "确定要退出吗?";
inline constexpr std::string_view kDepthRange = "%s:%.2f%s,%s:%.2f%s";
} // namespace deal_deep_text

enum class MouseState { Idle, DepthDrag, LineDrag, RangeStart, RangeEnd, RangeDone, DeleteFirst, DeleteSecond };

struct OpenOutcome {
    bool bOpened = false;
    std::string strMessage; // for a message box when not empty (GBK-free UTF-8)
};

struct SaveOutcome {
    bool bSaved = false;
    std::string strMessage;
};

// What the dialog must do after a mouse event.
struct MouseOutcome {
    bool bRepaint = false;
    bool bOpenSamplingForRange = false; // the range mode picked start < end
    std::string strMessage;             // a message box (caption 提示)
    std::optional<std::pair<std::int64_t, std::int64_t>> deleteSpan; // indices to confirm and delete
};

class DealDeepEditor {
public:
    // ---- files
    OpenOutcome Open(const std::filesystem::path& path);
    SaveOutcome Save(const ConvertPar& par);
    bool IsOpen() const { return !szFileName.empty(); }
    std::filesystem::path SurveyRecordFile() const;
    std::filesystem::path SamplingFile() const;

    // ---- commands
    void ApplySampling();                 // RunSampling with the present settings
    void RepairSpikes();                  // the automatic command
    bool NextZeroDepth();                 // false when there is no zero depth
    void DeleteRecords(std::int64_t first, std::int64_t last);
    void StartRangeMode();
    void StartDeleteMode();
    // Manual input: the record under a double-click (within 8 px of its point), or -1.
    long PickForInput(int x, int y) const;
    void SetDepth(long index, double metres, int bSampled);

    // ---- mouse, in drawing-area pixels (already clamped to the area while a button is held)
    MouseOutcome LeftDown(int x, int y);
    MouseOutcome LeftUp();
    MouseOutcome RightDown(int x, int y);
    MouseOutcome RightUp();
    void MiddleDown(int x, int y);
    void MiddleUp() { bPanning = false; }
    MouseOutcome MouseMove(int x, int y);

    // ---- display
    // Rebuilds the display lists for a paint of the given area size.
    void PrepareDisplay(int width, int height);
    std::string DepthRangeText() const;
    // Status texts of a mouse position: date, time, depth.
    void StatusTexts(int x, int y, std::string& date, std::string& time, std::string& depth) const;
    // Refreshes the depth range after records changed.
    void RecordsChanged();

    std::filesystem::path szFileName;
    int bDepFile = 0;
    DealDeepRecords origRecords, workRecords;
    DealTimeBase base;
    SamplingSettings settings;
    SamplingRange range;
    DealDeepView view;
    DisplayLists lists;
    DepthSummary summary;
    int bModified = 0;

    MouseState state = MouseState::Idle;
    bool bPanning = false;
    int panPressX = 0, panPressY = 0, panOffsetX = 0, panOffsetY = 0;
    long nDragRecord = -1;                 // DepthDrag: the record marked at the press
    std::vector<std::pair<int, int>> dragTrail; // DepthDrag: the mouse path, drawn white
    long nLineStart = -1, nLineCurrent = -1; // LineDrag
    bool bDeleteCornerSet = false;
    std::int64_t nDeleteCornerTime = 0;
    std::int32_t nDeleteCornerDepth = 0;
    int rubberX = 0, rubberY = 0; // the delete mode's last mouse point
    int nEditHighlight = -1;      // time of the record in the manual input, -1 when none
    std::string strPrompt;        // the range mode's prompt in the file field

private:
    long pickAt(int x) const { return view.Pick(workRecords, x); }
    long lineCandidate(int x, int y) const;
};

} // namespace postprocess

#pragma once
// The coordinate rewrite of survey record files: when the coordinate parameters of a survey were
// wrong, every record's grid x, y and height (fields 7 to 9) are recomputed from its latitude,
// longitude and ellipsoidal height (fields 3 to 5) with the project's parameters, optionally
// corrected by a solution from a control-point file. Every other byte of the file stays as it was.
//
// Method: the full conversion chain of geodesy/convert.h with the working set (a copy of the
// project's set; the project's own set is never changed), then the control-point offsets, then the
// project's correction offsets when the user wants them and the chain does not already add them,
// then the height anomaly of the working set's height fitting, then (record files only) the antenna
// height. The control-point solution is the one of coordtools/control_points.h: a translation from
// one horizontal point, a four-parameter set from two or more; a mean height offset from fewer
// points than the plane fitting needs, a fitted surface from more. Results are "%.3f".
//
// Safety: the new file is written beside the record file and renamed over it only when every write
// succeeded; the first original is kept once as the record path followed by ".bak". The sampling
// file of the record file (same name, extension dep), when there is one, is rewritten the same way:
// its fields 3 to 5 hold the sounding's own position, so no antenna height is subtracted there.
// Lines after an empty line are copied unchanged. The rewrite runs on the calling thread and asks
// and reports only through the callbacks given.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "geodesy/convert_par.h"

namespace postprocess {

namespace rewrite_text {
inline constexpr std::string_view kUseProjectOffsets = "当前工程下的校正参数不为零,使用吗?";
inline constexpr std::string_view kOpenRecord = "打开原始测量文件出错";
inline constexpr std::string_view kCreateTemp = "新建坐标后处理临时文件出错";
inline constexpr std::string_view kWriteFailed = "写坐标后处理文件出错,原始测量文件未改变";
inline constexpr std::string_view kReadControl = "读控制点文件错误,请检查";
inline constexpr std::string_view kSamplingFailed = "取样文件的坐标未能更新: ";
} // namespace rewrite_text

enum class RewriteSource {
    ControlPoints = 0, // the project's set corrected by a control-point solution
    Project = 1,       // the project's set alone
};

struct RewriteSettings {
    ConvertPar project;          // the project's current set
    int nPlaneFitIndex = 0;      // the control-point library's point counts: plane fitting from 3 + this,
    int nSurfaceFitIndex = 0;    // surface fitting from 6 + this
    RewriteSource source = RewriteSource::Project;
    std::filesystem::path controlFile;
    // Asked when the project's correction offsets are not zero and the chain does not add them;
    // true adds them. Unset: they are not used.
    std::function<bool(std::string_view question)> Ask;
    // Failures, each one line for a message box.
    std::function<void(std::string_view message)> Report;
};

// A control-point solution as the rewrite applies it.
struct ControlPointOffsets {
    double dx = 0.0, dy = 0.0, dh = 0.0;
    int nHorizontalMode = 0; // 0 none, 1 offsets, 2 four parameters
    int nHeightMode = 0;     // 0 none, 1 offset, 2 height fitting
};

// Reads the control-point file and solves from its points marked "Y": a four-parameter set or a
// height fitting go into working, offsets into offsets. False when the file cannot be read
// (working and offsets then unchanged).
bool SolveControlPointParameters(const std::filesystem::path& controlFile, ConvertPar& working, int planeFitIndex,
                                 int surfaceFitIndex, ControlPointOffsets& offsets);

enum class RewriteResult {
    Rewritten,
    RecordUnreadable, // nothing changed
    TempUncreatable,  // nothing changed
    WriteFailed,      // nothing changed
};

// Rewrites one record file (and its sampling file). samplingRewritten, when given, says whether a
// sampling file was found and rewritten.
RewriteResult RewriteRecordFile(const RewriteSettings& settings, const std::filesystem::path& recordFile,
                                bool* samplingRewritten = nullptr);

} // namespace postprocess

#pragma once
// CDealDeepCorrection: turns the sampled soundings of one source file (a sampling file .dep, or a
// survey record file) into result files, corrected, in this order and each when its switch is on,
// for the coordinate system error (corcoord.eor), the depth system error (cordeep.eor, d dMs + ds),
// the sounder error over depth (corsounder.eor) and the dynamic draft over speed (corspeed.eor),
// then reduced by the water level from the tide stations (tide_correction.h) or, without tide, by
// the record's own elevation.
//
// The run is one streaming pass over the source's GBK bytes: each record goes through every step
// and straight into the result writers, with the numbers each step changes rounded to "%.3f" as if
// each step rewrote a work file; tables and station files are read once per run, before the pass.
// Nothing is written beside the source but the result files, which are put in place at the end.
//
// The engine reads no global state: the Adjust folder and the user formats come in a
// CorrectionFrame. Messages go into Report() for the caller to show on the user-interface thread.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "postprocess/deal_format.h"

namespace postprocess {

class ResultWriter;
struct ResultOptions;

namespace deal_text {
inline constexpr std::string_view kCaption = "提示";
inline constexpr std::string_view kOpenSource = "打开文件错误,请检查";
inline constexpr std::string_view kSourceSkipped = "源文件未能打开,该文件未处理: ";
inline constexpr std::string_view kReadSource = "读取文件错误,该文件未处理: ";
inline constexpr std::string_view kCoordTable = "打开corcoord.eor文件错误,未能进行坐标系统误差改正";
inline constexpr std::string_view kDepthTable = "打开cordeep.eor文件错误,未能进行水深系统误差改正";
inline constexpr std::string_view kSounderTable = "打开corsounder.eor文件错误,未能进行测深仪系统误差改正";
inline constexpr std::string_view kSpeedTable = "打开corspeed.eor文件错误,未能进行动态吃水改正";
inline constexpr std::string_view kStationFile = "打开验潮站文件错误,请检查";
inline constexpr std::string_view kStationNoPosition = "验潮站文件没有坐标,未使用: ";
inline constexpr std::string_view kTableNotRising = "表格第一列没有严格递增,未使用: ";
inline constexpr std::string_view kRow = " 第";
inline constexpr std::string_view kRowEnd = "行";
inline constexpr std::string_view kTideNone = "验潮站时间和测量时间不对应";
inline constexpr std::string_view kTidePart = "验潮站时间和测量时间部分不对应,只对数据部分处理";
inline constexpr std::string_view kLeftOut = "未对应验潮站时间的记录数: ";
inline constexpr std::string_view kNoSuchFormat = "成果文件格式不存在,未能输出成果文件";
inline constexpr std::string_view kResultOverSource = "成果文件不能覆盖源文件,未能输出成果文件";
} // namespace deal_text

// What the engine reads of the main frame, handed in by value.
struct CorrectionFrame {
    std::filesystem::path adjustPath;
    std::vector<DealFormatFileStruct> formats;
};

struct DealReportLine {
    int nLevel = 0; // as the message log: 0 information, 2 a failure
    std::string strText;
};

class CDealDeepCorrection {
public:
    CDealDeepCorrection() = default;
    virtual ~CDealDeepCorrection() = default;

    void SetFrame(CorrectionFrame frame) { m_frame = std::move(frame); }
    void SetOptions(int bSounder, int bSpeed, int bCoord, int bDepth, int bTide, double dDatum, int nResultFormat);
    // Takes the source of the next run and checks that it can be read; empties the report.
    void PrepareWorkFile(const std::string& source);
    // Corrects the source and writes the result files (their paths in m_arrResultFiles).
    void Run();
    const std::vector<DealReportLine>& Report() const { return m_report; }

    // Non-empty lines before the first empty one; -1 when the file cannot be read.
    static int CountTableLines(const std::filesystem::path& path);
    // Mode 0 (error tables): x, y = fields 0 and 1 of every line. Mode 1 (station files): the first
    // line skipped; x = the GPS seconds of date and time, y = the level (cm). False when unreadable.
    static bool ReadTable(const std::filesystem::path& path, std::vector<double>& x, std::vector<double>& y, int mode);
    // "h:m:s", each part a decimal number.
    static double TimeToSeconds(std::string_view time);

    std::string m_strWorkFile; // the source less its last three characters, then "tmp"
    std::vector<std::string> m_arrResultFiles;
    int m_bCoordCorrection = 0;
    int m_bDepthCorrection = 0;
    int m_bSounderCorrection = 0;
    int m_bSpeedCorrection = 0;
    int m_bTideCorrection = 0;
    double m_dDatum = 0.0;
    int m_nResultFormat = 0;
    int m_bLabelElevation = 1;
    double m_dTextSize = 1.0;
    std::vector<std::string> m_arrStationFiles;

private:
    struct Tables;
    struct Pass;
    void report(int level, std::string text) { m_report.push_back({level, std::move(text)}); }
    bool checkFormat(const DealFormatFileStruct*& format);
    bool loadTable(std::string_view name, std::string_view openError, std::vector<double>& x, std::vector<double>& y);
    void loadTables(Tables& tables);
    void loadStations(Tables& tables);
    bool streamSource(Tables& tables, ResultWriter* writer, Pass& pass);
    ResultOptions resultOptions(const DealFormatFileStruct* format) const;

    CorrectionFrame m_frame;
    std::string m_strSource;
    bool m_bSourceReady = false;
    std::vector<DealReportLine> m_report;
};

} // namespace postprocess

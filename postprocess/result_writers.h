#pragma once
// The result files of a correction run, written record by record as the run goes and put in place
// when it ends (each through a temporary file beside it, so a failed run leaves no half file).
//
// Formats: 0 the dat pair h_<name>.dat / d_<name>.dat, 1 the ssd file, 2 a DXF drawing of the
// soundings, 3 and up the user formats (deal_format.h). Result paths come from the work-file path W
// (the source's path with "tmp" for its last three characters): W's folder, "h_"/"d_", W's name less
// ".tmp", ".dat"; W less "tmp" followed by "ssd", "dxf" or the user format's extensions.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "postprocess/deal_format.h"
#include "postprocess/work_record.h"

namespace postprocess {

namespace result_text {
inline constexpr std::string_view kDatName = "BraxeVARNO格式(*.dat)";
inline constexpr std::string_view kSsdName = "Braxe绘图5.0格式(*.ssd)";
inline constexpr std::string_view kDxfName = "DXF 格式(CAD 2000)(*.dxf)";
inline constexpr std::string_view kCreateBottomDat = "创建dat文件(水底高程)错误,请检查";
inline constexpr std::string_view kCreateDepthDat = "创建dat文件(水深)错误,请检查";
inline constexpr std::string_view kCreateSsd = "创建ssd文件错误,请检查";
inline constexpr std::string_view kCreateDxf = "创建dxf文件错误,请检查";
inline constexpr std::string_view kCreatePos = "创建定位成果文件错误,请检查";
inline constexpr std::string_view kCreateDepth = "创建水深成果文件错误,请检查";
inline constexpr std::string_view kWriteFailed = "写入成果文件错误,请检查: ";
} // namespace result_text

struct ResultOptions {
    int nFormat = 0;
    std::string strWorkFile;                         // W
    const DealFormatFileStruct* pFormat = nullptr;   // formats 3 and up, already checked
    bool bTide = false;                              // item 12 holds the water level
    bool bLabelElevation = true;                     // DXF labels: bottom elevation, else point name
    double dTextSize = 1.0;
    long long nRecords = 0; // records of the run, where a depth file numbers after them
};

class ResultWriter {
public:
    virtual ~ResultWriter() = default;
    // Creates the files; false with the message in error (nothing is then left behind).
    virtual bool Open(std::string& error) = 0;
    virtual void Write(const WorkRecord& record) = 0;
    // Puts the files in place; false with the message in error.
    virtual bool Finish(std::string& error) = 0;
    // The result paths, in the order the format names them.
    virtual std::vector<std::string> Files() const = 0;
};

std::unique_ptr<ResultWriter> MakeResultWriter(const ResultOptions& options);

// Whether a user format numbers its depth file after the positioning file's records, which needs
// the count of records before writing.
bool NeedsRecordCount(const DealFormatFileStruct& format);

} // namespace postprocess

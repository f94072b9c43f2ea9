#pragma once
// User result formats: which data items each result line holds, in which order, with which
// separator, in a positioning file and an optional depth file; kept in dealformat.fmt.
//
// dealformat.fmt (GBK, CR LF): the selected format-box index on the first line, then one line per
// format "name:description:separator:COORDSTART:ext:codes" followed, when the format has a depth
// file, directly by "DEEPSTART:ext:codes". Codes are item numbers each followed by ":".
// As ":" separates the parts, no text of a format may hold one; every reader and writer here refuses
// such a format, and the same check stands before a format is used for result files.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace postprocess {

struct DealFormatFileStruct {
    int bDepthFile = 0;
    std::string strFormatName;
    std::string strDescription;
    std::string strSeparator;
    std::string strPosExt;
    std::string strPosCodes;
    std::string strDepthExt;
    std::string strDepthCodes;
};

// The data items, in the order of the format dialog's data list; a code indexes this table.
inline constexpr int kDealItemCount = 23;
inline constexpr int kItemLineBreak = 21;
inline constexpr int kItemRecordNumber = 22;
extern const std::array<std::string_view, kDealItemCount> kDealItemTexts;

// The three built-in formats come first in the format box; user format k has index k + 3.
inline constexpr int kBuiltInFormatCount = 3;

namespace text {
inline constexpr std::string_view kFormatFileName = "dealformat.fmt";
inline constexpr std::string_view kOpenFormatFileError = "打开*.fmt文件错误,请检查";
inline constexpr std::string_view kCreateFormatFileError = "创建*.fmt文件错误,请检查";
inline constexpr std::string_view kEmptyName = "定位文件格式名称不能为空";
inline constexpr std::string_view kEmptyPosCodes = "定位文件格式体不能为空";
inline constexpr std::string_view kEmptyPosExt = "定位文件扩展名不能为空";
inline constexpr std::string_view kEmptyDepthCodes = "水深文件格式体不能为空";
inline constexpr std::string_view kEmptyDepthExt = "水深文件扩展名不能为空";
inline constexpr std::string_view kColonInText = "格式的名称、描述、分隔符和扩展名中不能含有\":\"";
inline constexpr std::string_view kBadItemCodes = "格式的数据项代码无效,只能是0到22";
inline constexpr std::string_view kReservedExtension = "成果文件扩展名不能是org、dep或tmp";
inline constexpr std::string_view kPathInExtension = "成果文件扩展名中不能含有路径分隔符";
inline constexpr std::string_view kSameExtensions = "定位文件和水深文件的扩展名不能相同";
inline constexpr std::string_view kBadFormatLine = "dealformat.fmt中的格式无效,已忽略: ";
} // namespace text

// The first reason why a format cannot be saved or used, in the order the format dialog checks its
// fields; empty when it is sound. Extensions are compared without regard to case, as the project
// folder may be used on a file system that ignores it.
std::string DealFormatProblem(const DealFormatFileStruct& format);

// The item codes of a code string; false when a part is not a code 0 to 22 (the list then holds the
// codes before it).
bool ParseItemCodes(std::string_view codes, std::vector<int>& out);

// The format box's selection and the user formats as the file holds them.
struct DealFormatList {
    int nSelected = 0;
    std::vector<DealFormatFileStruct> formats;
};

// Reads dealformat.fmt into list. False with kOpenFormatFileError when the file cannot be read (the
// list is then unchanged). A line that holds an unusable format is left out and named in `skipped`.
bool ReadFormatFile(const std::filesystem::path& path, DealFormatList& list, std::vector<std::string>& skipped);
// Writes dealformat.fmt through a temporary file. False, with the reason in error and the old file
// untouched, when a format is unusable or the file cannot be written.
bool WriteFormatFile(const std::filesystem::path& path, const DealFormatList& list, std::string& error);

} // namespace postprocess

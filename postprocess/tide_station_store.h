#pragma once
// The tide stations of a project: one file per station in the Adjust folder, named after the station
// with the extension .tdd, shared by the tide-station dialog and the correction run.
//
// A station file (GBK, CR LF): "%.3f,%.3f" with the station's north x and east y, then one row per
// tide value "date,time,%.0f," (year-month-day, hours:minutes[:seconds], level in centimetres), in
// rising time. Readers stop at the first empty line.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace postprocess {

struct TideRow {
    std::string strDate;
    std::string strTime;
    double dLevelCm = 0.0;
};

struct TideStationFile {
    bool bHasPosition = false; // the first line was read
    double x = 0.0, y = 0.0;
    std::vector<TideRow> rows;
};

namespace tide_text {
inline constexpr std::string_view kImportError = "导入文件出错,请检查";
inline constexpr std::string_view kSaveError = "保存文件出错，请检查";
inline constexpr std::string_view kOpenStationError = "打开*.tdd文件错误,请检查";
} // namespace tide_text

// The station name of a file: its name without folder, cut before its first ".".
std::string StationNameOf(const std::filesystem::path& file);
std::filesystem::path StationPath(const std::filesystem::path& adjustDir, std::string_view name);
// The stations of the folder (regular *.tdd files), by name: the file name less ".tdd", so that
// StationPath of a listed name is the file itself.
std::vector<std::string> ListTideStations(const std::filesystem::path& adjustDir);

// False when the file cannot be read. An empty first line leaves bHasPosition false and no rows.
bool ReadStationFile(const std::filesystem::path& path, TideStationFile& station);
// Through a temporary file; false when it cannot be written (the old file stays).
bool WriteStationFile(const std::filesystem::path& path, const TideStationFile& station);
// False when the file could not be removed.
bool DeleteStation(const std::filesystem::path& adjustDir, std::string_view name);

// The dialog shows levels in metres, "%.2f" of the file's centimetres, and saves what it shows.
std::string LevelText(double levelCm);
double LevelCmOfText(std::string_view metres);

// Foreign tide files, chosen by the file's extension in any case.
enum class TideImportFormat {
    StationFile, // ".TDD": a station file, with its position
    Cxx,         // ".CXX": month-day-year,time,level
    Text,        // ".TXT": fields at every single space: date, -, time, -, level
    Unknown,
};
TideImportFormat ImportFormatOf(const std::filesystem::path& path);

// Reads a foreign tide file into station (rows, and the position for a station file; the other
// formats keep the position station holds). Levels pass through the dialog's metre text, as they
// would when the imported station is saved. False, with station untouched, when the file cannot be
// read or its format is unknown.
bool ImportTideFile(const std::filesystem::path& path, TideStationFile& station);

} // namespace postprocess

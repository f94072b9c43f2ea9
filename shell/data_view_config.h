#pragma once
// The live data panel's settings: its table rows, font and colours, kept in the file
// "DataViewConfig" of the project folder (a section-and-key file in GBK), and the 59 live values a
// row can show.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shell/colour_rules.h"

namespace shell {

inline constexpr std::string_view kDataViewConfigFile = "DataViewConfig";
inline constexpr std::string_view kTitlePrefix = "TITLE:";
inline constexpr std::string_view kContentPrefix = "CONTENT:";
inline constexpr std::string_view kDepthKey = "水 深";
inline constexpr std::string_view kWriteConfigFailed = "写配置参数文件错误";

struct DataViewConfig {
    std::string fontName; // empty until the first reset or load: the system's default face
    int fontSize = 9;
    int back = int(Rgb(242, 242, 242));
    int form = int(Rgb(0, 130, 90));
    int title = int(Rgb(255, 50, 0));
    int content = int(Rgb(10, 0, 255));
    // Each "TITLE:" or "CONTENT:" followed by its text.
    std::vector<std::string> items;
};

// The default rows, colours and size, with the given face.
DataViewConfig DefaultDataViewConfig(std::string_view fontName = "宋体");

// Writes the file into the folder; false with the reason in error when it cannot be written.
bool SaveDataViewConfig(const std::filesystem::path& folder, const DataViewConfig& config, std::string& error);
// Reads the file of the folder; false, with config untouched, when there is none. Missing font and
// colour keys keep their values; the rows are those of the keys SHOW0, SHOW1 ... up to the first
// missing one.
bool LoadDataViewConfig(const std::filesystem::path& folder, DataViewConfig& config);

// One table row: a title, a content row (whose text is also the live-value key), or nothing.
struct TableRow {
    enum Kind { None, Title, Content } kind = None;
    std::string text;
};
// The marker may stand after other characters; the text after the first six (title) or eight
// (content) characters is shown, up to the first carriage return.
TableRow ParseTableRow(std::string_view entry);

// The live values that rows can show, in the order the settings dialog offers them.
const std::array<std::string_view, 59>& DisplayItemKeys();

} // namespace shell

#pragma once
// Helpers shared by the comma-separated point files of the coordinate tools (.lib, .blh, .dat,
// .cot, .RTK and the record lines they import): splitting, the "ends at the first empty line" rule,
// and the check that keeps a typed text from breaking a line apart.
//
// Files are GBK with CR LF endings on disk; everything here is UTF-8.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace coordtools {

// The fields of a line split at every comma; a line "a,b," gives "a", "b" and a last empty field.
std::vector<std::string_view> SplitFields(std::string_view line);

// Field n (numbered from 1) of split fields; empty when the line is shorter.
std::string_view Field(const std::vector<std::string_view>& fields, std::size_t n);

// The blanks (spaces and tabs) at both ends removed.
std::string_view TrimBlanks(std::string_view text);

// Reads a text file (GBK) as UTF-8 lines up to, not including, its first empty line: a point file
// ends there and the rest is ignored. False when the file cannot be read.
bool ReadPointFileLines(const std::filesystem::path& path, std::string& storage, std::vector<std::string_view>& lines);

// Shown when a typed name or code holds a comma or a line break.
inline constexpr std::string_view kFieldSeparatorText = "点名和属性中不能有逗号或换行符,请重新输入！";
// Shown when it holds a character the GBK files cannot hold (it would come back as '?').
inline constexpr std::string_view kFieldCharacterText = "点名和属性中不能有无法保存的字符(如表情符号),请重新输入！";

// Why the text cannot be stored in a field of these files, or empty when it can: a comma or a line
// break would move the later fields of the line, or end the file, when it is read back; a character
// outside GBK would be changed.
std::string_view StorableFieldRefusal(std::string_view text);
inline bool IsStorableField(std::string_view text) { return StorableFieldRefusal(text).empty(); }

// "%.3f" in the C locale.
std::string Fixed3(double value);

} // namespace coordtools

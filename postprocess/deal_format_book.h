#pragma once
// The format commands of the output dialogs over dealformat.fmt: the format box's choice and the
// user formats, changed one command at a time and written after each change. And the item lists
// of the format dialog, built and shortened one item at a time.
//
// The display text of an item list is always derived from its codes, so the two cannot drift apart
// whatever the separator (cutting the text at the separator would lose sync as soon as the
// separator is several characters or occurs in an item's name).
//
// Plain values and files; user-interface thread in practice, no locking.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "postprocess/deal_format.h"

namespace postprocess {

namespace text {
inline constexpr std::string_view kNoEditBuiltIn = "系统固定格式不能编辑";
inline constexpr std::string_view kAskEdit = "确定要编辑该格式吗?";
inline constexpr std::string_view kNoDeleteBuiltIn = "系统固定格式不能删除";
inline constexpr std::string_view kAskDelete = "确定要删除该格式吗?";
inline constexpr std::string_view kCancelNew = "确定取消新建格式吗?";
inline constexpr std::string_view kCancelEdit = "确定取消编辑格式吗?";
inline constexpr std::string_view kChooseFormatFirst = "请首先选择成果文件格式";
} // namespace text

// The item names of a code string, each followed by the separator ("0:7:" and "," give
// "点名,北坐标,"). Codes outside the item list are left out.
std::string ItemCodesText(std::string_view codes, std::string_view separator);
// The code string with one more item, "%d:".
std::string AppendItemCode(std::string_view codes, int item);
// The code string without its last item; an empty string stays empty.
std::string DropLastItemCode(std::string_view codes);

class DealFormatBook {
public:
    explicit DealFormatBook(std::filesystem::path file) : m_file(std::move(file)) {}

    // Reads the file when it exists. False when it exists but cannot be read (the list then stays);
    // messages name that and every format line left out.
    bool Load(std::vector<std::string>& messages);

    // Entries of the format box: built-in formats, then the user formats.
    int Count() const { return kBuiltInFormatCount + int(m_list.formats.size()); }
    int Selected() const { return m_list.nSelected; }
    const std::vector<DealFormatFileStruct>& Formats() const { return m_list.formats; }
    // The user format at a format-box index; null for a built-in format or an index out of range.
    const DealFormatFileStruct* UserFormat(int index) const;

    // Each command changes the list in memory, then writes the file. A false result carries the
    // reason in error: nothing changed for a refused format or index, or the change is kept in
    // memory but the file could not be written.
    bool Select(int index, std::string& error);
    // Appends the format and selects it.
    bool Add(const DealFormatFileStruct& format, std::string& error);
    bool Replace(int index, const DealFormatFileStruct& format, std::string& error);
    // Removes a user format; the entry before it becomes the selection.
    bool Remove(int index, std::string& error);

private:
    bool write(std::string& error) const;

    std::filesystem::path m_file;
    DealFormatList m_list;
};

} // namespace postprocess

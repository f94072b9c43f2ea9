#pragma once
// The row editor of the live data panel's settings dialog: the rows the table shows, each a title
// or a content row, with the selected row, and the editing steps with the message each refusal
// shows. The dialog is a form over it.
#include <string>
#include <string_view>
#include <vector>

namespace shell {

inline constexpr std::string_view kNoTitleText = "标题不能为空！\n请先输入标题，再增加。";
inline constexpr std::string_view kNoContentChosen = "没有选中增加的内容！\n请先选择内容，再增加。";
inline constexpr std::string_view kNoTitleChosen = "没有选中标题！\n请先选择标题，再修改。";
inline constexpr std::string_view kNoRowToMoveUp = "没有选中行！\n请先选中行，再上移。";
inline constexpr std::string_view kFirstRow = "已经是第一行，不能向上移动！";
inline constexpr std::string_view kNoRowToMoveDown = "没有选中行！\n请先选中行，再下移。";
inline constexpr std::string_view kLastRow = "已经是最后一行，不能向上移动！";
inline constexpr std::string_view kNoRowToDelete = "没有选中删除的行！\n请先选中行，再删除。";

struct EditorRow {
    bool title = false;
    std::string text;
    bool operator==(const EditorRow&) const = default;
};

class DataViewRowEditor {
public:
    // The rows of the panel's entries; entries that are neither titles nor contents are left out.
    void Load(const std::vector<std::string>& items);
    // The entries of the rows, in order.
    std::vector<std::string> Items() const;

    // Each returns the refusal message, or an empty text when the step was done.
    // A title is inserted above the selected row (appended without one); blanks alone are refused.
    std::string_view AddTitle(const std::string& title);
    // A content row is inserted below the selected row (appended without one).
    std::string_view AddContent(const std::string& content, bool chosen);
    // Replaces the selected title row.
    std::string_view Modify(const std::string& title);
    std::string_view MoveUp();
    std::string_view MoveDown();
    std::string_view Delete();
    void Clear();

    const std::vector<EditorRow>& Rows() const { return m_rows; }
    int Selected() const { return m_selected; }
    void Select(int row) { m_selected = row >= 0 && row < int(m_rows.size()) ? row : -1; }

private:
    std::vector<EditorRow> m_rows;
    int m_selected = -1;
};

} // namespace shell

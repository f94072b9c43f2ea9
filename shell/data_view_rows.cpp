/*
 * Edits a list of title and content rows in memory, together with one selected index. Load turns
 * prefixed entries into rows and Items turns them back, so the prefixes exist only outside the
 * editor. The editing steps keep the selection at -1 or on an existing row, and a refused step
 * changes nothing.
 */
#include "shell/data_view_rows.h"

#include <utility>

#include "shell/data_view_config.h"

namespace shell {

void DataViewRowEditor::Load(const std::vector<std::string>& items)
{
    m_rows.clear();
    m_selected = -1;
    for (const std::string& item : items) {
        const TableRow row = ParseTableRow(item);
        // Skipped entries are lost for good: a later Items does not return them.
        if (row.kind != TableRow::None)
            m_rows.push_back({row.kind == TableRow::Title, row.text});
    }
}

std::vector<std::string> DataViewRowEditor::Items() const
{
    std::vector<std::string> items;
    for (const EditorRow& row : m_rows)
        items.push_back(std::string(row.title ? kTitlePrefix : kContentPrefix) + row.text);
    return items;
}

std::string_view DataViewRowEditor::AddTitle(const std::string& title)
{
    if (title.find_first_not_of(' ') == std::string::npos)
        return kNoTitleText;
    // With row 2 selected the title takes index 2, the old row moves to 3, and the new title
    // becomes the selection.
    const int at = m_selected >= 0 ? m_selected : int(m_rows.size());
    m_rows.insert(m_rows.begin() + at, {true, title});
    m_selected = at;
    return {};
}

std::string_view DataViewRowEditor::AddContent(const std::string& content, bool chosen)
{
    if (!chosen)
        return kNoContentChosen;
    // With row 2 selected the content takes index 3 and is selected, so repeated additions follow
    // one another in order.
    const int at = m_selected >= 0 ? m_selected + 1 : int(m_rows.size());
    m_rows.insert(m_rows.begin() + at, {false, content});
    m_selected = at;
    return {};
}

std::string_view DataViewRowEditor::Modify(const std::string& title)
{
    // The selection is tested before it is used as an index.
    if (m_selected < 0 || !m_rows[size_t(m_selected)].title)
        return kNoTitleChosen;
    m_rows[size_t(m_selected)].text = title;
    return {};
}

std::string_view DataViewRowEditor::MoveUp()
{
    if (m_selected < 0)
        return kNoRowToMoveUp;
    if (m_selected == 0)
        return kFirstRow;
    std::swap(m_rows[size_t(m_selected)], m_rows[size_t(m_selected - 1)]);
    // The selection follows the moved row, so repeated steps carry the same row on.
    --m_selected;
    return {};
}

std::string_view DataViewRowEditor::MoveDown()
{
    if (m_selected < 0)
        return kNoRowToMoveDown;
    if (m_selected == int(m_rows.size()) - 1)
        return kLastRow;
    std::swap(m_rows[size_t(m_selected)], m_rows[size_t(m_selected + 1)]);
    ++m_selected;
    return {};
}

std::string_view DataViewRowEditor::Delete()
{
    if (m_selected < 0)
        return kNoRowToDelete;
    m_rows.erase(m_rows.begin() + m_selected);
    // Deleting the last of three rows moves the selection from 2 to 1; deleting the only row gives
    // -1, meaning none.
    if (m_selected >= int(m_rows.size()))
        m_selected = int(m_rows.size()) - 1;
    return {};
}

void DataViewRowEditor::Clear()
{
    m_rows.clear();
    m_selected = -1;
}

} // namespace shell

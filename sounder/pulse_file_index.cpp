/*
 * Collects a pulse file's marks, ruler lines and settings records as a list in ascending record
 * order, and answers lookups on it. IndexRecord sorts out which records qualify and appends them,
 * and Merge joins the index of a later stretch behind this one. The searches rely on that order
 * and do not check it, so records must be added from first to last.
 */
#include "sounder/pulse_file_index.h"

#include <algorithm>

#include "platform/text.h"
#include "sounder/depth_para.h"
#include "sounder/ini_file.h"
#include "sounder/sounder_params.h"
#include "sounder/string_table.h"

namespace sounder {
namespace {

constexpr std::size_t kMarkTextAt = 4;
constexpr std::size_t kRulerTimeAt = 28;

} // namespace

IndexFilter& JumpListFilter()
{
    static IndexFilter filter;
    return filter;
}

std::string MarkText(const CESPulse& record) { return record.text(kMarkTextAt, CESPulse::kSize - kMarkTextAt); }

void CPulseFileIndex::IndexRecord(const CESPulse& record, std::int64_t number)
{
    const auto n = std::int32_t(number);
    switch (record.kind()) {
    case CESPulse::kMark: {
        const std::string text = MarkText(record);
        // The text up to the second comma becomes the entry: "a,b,c" gives "a,b". Searching before
        // the conversion works because a GBK trail byte is at least 0x40 and so can't be a comma.
        const auto first = text.find(',');
        // Without a first comma the search must not go on, as npos + 1 wraps to 0 and would start
        // over.
        const auto second = first == std::string::npos ? first : text.find(',', first + 1);
        if (second != std::string::npos)
            Add(n, platform::gbkToUtf8(text.substr(0, second)), CPFIndexElement::kMarkLine);
        break;
    }
    case CESPulse::kRuler:
        if (!DepthParaState::RulerRecordUsable(record))
            ++m_damaged;
        else
            Add(n, FormatSeconds(record.u32At(kRulerTimeAt)), CPFIndexElement::kRulerLine);
        break;
    case CESPulse::kSettings:
        if (!ReadUsableParamsRecord(record))
            ++m_damaged;
        else
            Add(n, LoadString(ids::SettingsEntry), CPFIndexElement::kSettings);
        break;
    default: break;
    }
}

void CPulseFileIndex::Merge(CPulseFileIndex&& later)
{
    m_elements.insert(m_elements.end(), std::make_move_iterator(later.m_elements.begin()),
                      std::make_move_iterator(later.m_elements.end()));
    m_damaged += later.m_damaged;
    // Moving the elements leaves their emptied shells in the vector. Clearing drops them, and the
    // damaged count with them, so an index that is filled and merged again adds nothing twice.
    later.Clear();
}

std::string CPulseFileIndex::DamagedRecordsText(const std::string& fileName) const
{
    if (m_damaged == 0)
        return {};
    return format(LoadString(ids::DamagedRecords).c_str(), fileName.c_str(), m_damaged);
}

void CPulseFileIndex::Add(std::int32_t record, std::string text, CPFIndexElement::Kind kind)
{
    m_elements.push_back({record, std::move(text), kind});
}

std::int32_t CPulseFileIndex::GetRecordNumber(int i) const
{
    return i >= 0 && i < GetSize() ? m_elements[std::size_t(i)].record : 0;
}

int CPulseFileIndex::FindElementAtOrBefore(std::int64_t n) const
{
    // A result of 0 can mean the first element or none at all; callers that care must compare its
    // record number.
    if (n < 1 || m_elements.empty())
        return 0;
    // Elements are in ascending record order.
    const auto after = std::upper_bound(m_elements.begin(), m_elements.end(), n,
                                        [](std::int64_t value, const CPFIndexElement& e) { return value < e.record; });
    // With records 3, 7, 7 and 12, n = 7 makes upper_bound stop at position 3, so the result is 2,
    // the last of the equal ones.
    return after == m_elements.begin() ? 0 : int(after - m_elements.begin()) - 1;
}

std::int64_t CPulseFileIndex::FindKindBefore(std::int64_t n, int position, CPFIndexElement::Kind kind) const
{
    if (n < 1)
        return 0;
    if (m_elements.empty())
        return n;
    const int p = std::min(position, GetSize() - 1);
    // The scan starts one below the position, so the element there is not itself a candidate. With
    // a ruler line at 5, a mark at 8 and a ruler line at 20, position 2 and n = 20 give 5.
    for (int i = p - 1; i >= 0; --i) {
        const CPFIndexElement& e = m_elements[std::size_t(i)];
        if (e.kind == kind && e.record <= n)
            return e.record;
    }
    return n;
}

std::int64_t CPulseFileIndex::FindRulerLineBefore(std::int64_t n, int position) const
{
    return FindKindBefore(n, position, CPFIndexElement::kRulerLine);
}

std::int64_t CPulseFileIndex::FindSettingsBefore(std::int64_t n, int position) const
{
    return FindKindBefore(n, position, CPFIndexElement::kSettings);
}

CPulseFileIndex::Rows CPulseFileIndex::ListRows(const IndexFilter& filter, int selection) const
{
    Rows rows;
    for (int i = 0; i < GetSize(); ++i) {
        if (filter.shows(m_elements[std::size_t(i)].kind))
            rows.elements.push_back(i);
        // Tested after the push, so a shown element selects its own row. With the middle one of
        // three elements hidden and selected, one row exists by then and row 0 is selected.
        if (i == selection && !rows.elements.empty())
            rows.selected = int(rows.elements.size()) - 1;
    }
    return rows;
}

} // namespace sounder

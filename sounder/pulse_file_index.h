#pragma once
// The index of a pulse file's notable records (mark lines, ruler lines, settings records), rebuilt
// whenever a file is begun or opened and never stored. The jump-to list shows it; the echogram uses
// it to find the ruler line and settings in force at a record it redraws from.
//
// Mark texts come from the file: they are read within the record (at most 508 bytes), whether or
// not their NUL is there. User-interface thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "sounder/es_pulse.h"

namespace sounder {

struct CPFIndexElement {
    enum Kind : std::int32_t { kMarkLine = 0, kRulerLine = 1, kSettings = 2 };
    std::int32_t record;
    std::string text;
    Kind kind;
};

// Which kinds the jump-to list shows; all on at start, not stored.
struct IndexFilter {
    bool marks = true;
    bool rulers = true;
    bool settings = true;
    bool shows(CPFIndexElement::Kind kind) const
    {
        return kind == CPFIndexElement::kMarkLine ? marks : kind == CPFIndexElement::kRulerLine ? rulers : settings;
    }
};
IndexFilter& JumpListFilter();

// The text of a mark record: from byte 4 to its NUL or the record's end.
std::string MarkText(const CESPulse& record);

class CPulseFileIndex {
public:
    // Adds the record when it is a notable one (a mark with at least two commas, a ruler line, a
    // settings record).
    // A ruler line or settings record with values no sounder gives is damaged: it is counted and
    // left out, so nothing finds it in force.
    void IndexRecord(const CESPulse& record, std::int64_t number);
    void Add(std::int32_t record, std::string text, CPFIndexElement::Kind kind);
    void Clear()
    {
        m_elements.clear();
        m_damaged = 0;
    }
    int DamagedRecords() const { return m_damaged; }
    // Takes the elements and the damaged count of an index of later records.
    void Merge(CPulseFileIndex&& later);
    // "<file>: 2 damaged records (settings or ruler lines) are left out." in the program's language;
    // empty when none was found.
    std::string DamagedRecordsText(const std::string& fileName) const;

    int GetSize() const { return int(m_elements.size()); }
    const CPFIndexElement& At(int i) const { return m_elements[std::size_t(i)]; }
    // Record number of element i; 0 when there is no such element.
    std::int32_t GetRecordNumber(int i) const;
    // Position of the last element at or before record n; 0 when none (or n < 1).
    int FindElementAtOrBefore(std::int64_t n) const;
    // Record number of the nearest ruler line (settings record) before element `position` that is
    // not after record n; n itself when there is none.
    std::int64_t FindRulerLineBefore(std::int64_t n, int position) const;
    std::int64_t FindSettingsBefore(std::int64_t n, int position) const;

    // Rows of the jump-to list: element positions shown through the filter, and the row to select
    // for the element at `selection` (its own row, or the last shown before it; -1 when none).
    struct Rows {
        std::vector<int> elements;
        int selected = -1;
    };
    Rows ListRows(const IndexFilter& filter, int selection) const;

private:
    std::int64_t FindKindBefore(std::int64_t n, int position, CPFIndexElement::Kind kind) const;
    std::vector<CPFIndexElement> m_elements;
    int m_damaged = 0;
};

} // namespace sounder

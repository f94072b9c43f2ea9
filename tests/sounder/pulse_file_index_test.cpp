// The index of a pulse file's mark lines, ruler lines and settings records.
#include <gtest/gtest.h>

#include "sounder/pulse_file_index.h"
#include "sounder/string_table.h"

using namespace sounder;

namespace {

CESPulse mark(const std::string& text)
{
    CESPulse r;
    r.setKind(CESPulse::kMark);
    r.setText(4, CESPulse::kSize - 4, text);
    return r;
}

CESPulse ruler(std::uint32_t seconds)
{
    CESPulse r;
    r.setKind(CESPulse::kRuler);
    r.setWord32(7, seconds);
    return r;
}

CESPulse settings()
{
    CESPulse r;
    r.setKind(CESPulse::kSettings);
    return r;
}

// Records 0 settings, 3 ruler, 5 mark, 8 ruler, 12 settings, 15 mark.
CPulseFileIndex sample()
{
    CPulseFileIndex index;
    index.IndexRecord(settings(), 0);
    index.IndexRecord(ruler(3723), 3);
    index.IndexRecord(mark("M000001,10:00:00,LF,0.00,HF,12.30,,,,0.00\r\n"), 5);
    index.IndexRecord(ruler(3800), 8);
    index.IndexRecord(settings(), 12);
    index.IndexRecord(mark("M000002,10:01:00,LF"), 15);
    return index;
}

TEST(PulseFileIndex, WhatIsIndexed)
{
    SetChineseStrings(false);
    CPulseFileIndex index = sample();
    index.IndexRecord(mark("only,one comma"), 20);
    CESPulse pulse;
    pulse.setKind(CESPulse::kPulse);
    index.IndexRecord(pulse, 21);
    ASSERT_EQ(index.GetSize(), 6);
    EXPECT_EQ(index.At(0).text, "Settings");
    EXPECT_EQ(index.At(1).text, "1:02:03");
    EXPECT_EQ(index.At(2).text, "M000001,10:00:00");
    EXPECT_EQ(index.GetRecordNumber(5), 15);
    EXPECT_EQ(index.GetRecordNumber(6), 0);
}

TEST(PulseFileIndex, MarkTextWithoutItsNulStopsAtTheRecordEnd)
{
    CESPulse r;
    r.setKind(CESPulse::kMark);
    std::memset(r.data() + 4, 'A', CESPulse::kSize - 4);
    r.data()[10] = ',';
    r.data()[20] = ',';
    EXPECT_EQ(MarkText(r).size(), 508u);
    CPulseFileIndex index;
    index.IndexRecord(r, 1);
    ASSERT_EQ(index.GetSize(), 1);
    EXPECT_EQ(index.At(0).text.size(), 16u);
}

TEST(PulseFileIndex, FindingElementsAndRecordsInForce)
{
    const CPulseFileIndex index = sample();
    const CPulseFileIndex empty;
    struct Case {
        const char* name;
        std::int64_t got, expected;
    } cases[] = {
        {"at or before record 0", index.FindElementAtOrBefore(0), 0},
        {"at or before record 9", index.FindElementAtOrBefore(9), 3},
        {"at or before past the end", index.FindElementAtOrBefore(100), 5},
        {"empty index", empty.FindElementAtOrBefore(9), 0},
        {"ruler before element 5", index.FindRulerLineBefore(14, 5), 8},
        {"ruler before element 5 not after record 6", index.FindRulerLineBefore(6, 5), 3},
        {"settings before element 5", index.FindSettingsBefore(14, 5), 12},
        {"none found gives n", index.FindRulerLineBefore(2, 5), 2},
        {"position 0 gives n", index.FindSettingsBefore(14, 0), 14},
        {"n below 1", index.FindSettingsBefore(0, 5), 0},
        {"empty index gives n", empty.FindRulerLineBefore(7, 3), 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(PulseFileIndex, JumpListRowsFollowTheFilter)
{
    const CPulseFileIndex index = sample();
    IndexFilter noMarks;
    noMarks.marks = false;
    // Positioned at the first mark (element 2): the row before it, the first ruler line, is chosen.
    const CPulseFileIndex::Rows rows = index.ListRows(noMarks, 2);
    EXPECT_EQ(rows.elements, (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(rows.selected, 1);
    EXPECT_TRUE(CPulseFileIndex().ListRows(IndexFilter{}, 0).elements.empty());
}

} // namespace

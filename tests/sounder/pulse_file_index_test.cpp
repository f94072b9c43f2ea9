// The index of a pulse file's mark lines, ruler lines and settings records.
#include <gtest/gtest.h>

#include <limits>

#include "sounder/pulse_file_index.h"
#include "sounder/sounder_params.h"
#include "sounder/string_table.h"

using namespace sounder;

namespace {

// The text starts at byte 4, behind the kind, and may fill the rest of the record.
CESPulse mark(const std::string& text)
{
    CESPulse r;
    r.setKind(CESPulse::kMark);
    r.setText(4, CESPulse::kSize - 4, text);
    return r;
}

// Word 7 holds the time of the ruler line in seconds, which the index shows as hours, minutes and
// seconds.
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
    // Two numberings meet here: elements count 0 to 5 in the order of indexing, while the second
    // argument is the record's place in the file. Element 3, for example, is record 8.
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
    // Neither this mark, which has one comma instead of two, nor the pulse record below gets an
    // element, so the size stays 6.
    index.IndexRecord(mark("only,one comma"), 20);
    CESPulse pulse;
    pulse.setKind(CESPulse::kPulse);
    index.IndexRecord(pulse, 21);
    ASSERT_EQ(index.GetSize(), 6);
    EXPECT_EQ(index.At(0).text, "Settings");
    // 3723 seconds are 3600 + 120 + 3, so one hour, two minutes and three seconds.
    EXPECT_EQ(index.At(1).text, "1:02:03");
    // A mark is listed with its text up to the second comma.
    EXPECT_EQ(index.At(2).text, "M000001,10:00:00");
    EXPECT_EQ(index.GetRecordNumber(5), 15);
    // A position past the end gives 0, which is also the number of a real first record, so callers
    // must check the position themselves.
    EXPECT_EQ(index.GetRecordNumber(6), 0);
}

TEST(PulseFileIndex, MarkTextWithoutItsNulStopsAtTheRecordEnd)
{
    CESPulse r;
    r.setKind(CESPulse::kMark);
    std::memset(r.data() + 4, 'A', CESPulse::kSize - 4);
    // Bytes 10 and 20 are offsets 6 and 16 of the text, so the listed part, up to the second
    // comma, is 16 characters long.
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
    // The ruler and settings searches look at elements before the given position whose record is
    // not after n. From position 5 with n = 14, element 4 is a settings record, so the ruler line
    // is element 3, record 8; with n = 6 that one is too late and record 3 is found. Finding
    // nothing gives n back.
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
    // Elements 2 and 5 are the marks. The rows keep the element numbers of the whole index, so row
    // 2 stands for element 3.
    EXPECT_EQ(rows.elements, (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(rows.selected, 1);
    EXPECT_TRUE(CPulseFileIndex().ListRows(IndexFilter{}, 0).elements.empty());
}

} // namespace

// A settings or ruler-line record whose values no sounder gives is counted and left out, so neither
// the list nor the echogram finds it in force; values at the reach still count as given.
TEST(PulseFileIndex, RecordsWithValuesNoSounderGivesAreCountedAndLeftOut)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each row overwrites one word of an otherwise good record. The reach itself is accepted with
    // either sign; NaN, infinities and finite values beyond it, such as 100001, are not.
    const struct {
        CESPulse record;
        int word;
        float value;
        bool listed;
    } cases[] = {
        {settings(), 1, 0.5f, true},         {settings(), 2, kRecordValueReach, true},
        {settings(), 2, -kRecordValueReach, true},
        {settings(), 2, nan, false},         {settings(), 1, inf, false},
        {settings(), 3, -inf, false},        {settings(), 5, 1e30f, false},
        {settings(), 6, 100001.0f, false},   {settings(), 12, nan, false},
        {ruler(60), 2, 64.0f, true},         {ruler(60), 6, 3e38f, false},
        {ruler(60), 3, nan, false},          {ruler(60), 5, -inf, false},
    };
    for (const auto& c : cases) {
        CPulseFileIndex index;
        CESPulse r = c.record;
        r.setFloat32(c.word, c.value);
        index.IndexRecord(r, 7);
        EXPECT_EQ(index.GetSize(), c.listed ? 1 : 0) << std::hex << r.kind() << " word " << c.word << " " << c.value;
        // A record is either listed or counted as damaged, never both.
        EXPECT_EQ(index.DamagedRecords(), c.listed ? 0 : 1) << c.word << " " << c.value;
    }
    CESPulse badStep = ruler(60);
    // Word 1 of a ruler line is checked too, though it is a whole number; 7 is not accepted there.
    badStep.setWord32(1, 7);
    CPulseFileIndex index;
    index.IndexRecord(badStep, 1);
    index.IndexRecord(badStep, 2);
    EXPECT_EQ(index.DamagedRecords(), 2);
    SetChineseStrings(false);
    EXPECT_EQ(index.DamagedRecordsText("day.pl1"),
              "day.pl1: 2 damaged records (settings or ruler lines with values no sounder gives) are left out.");
    // Clearing resets the damage count along with the elements, and without damage the text is
    // empty, so there is nothing to report.
    index.Clear();
    EXPECT_EQ(index.DamagedRecordsText("day.pl1"), "");
}

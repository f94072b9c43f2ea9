// The echogram strip: scrolling by the record speed, redrawing from a position, keeping the picture
// through a resize, and no allocation per pulse column.
//
// The counting allocator replaces the global allocation functions of this whole test program.
#include "allocation_counter.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "sounder/fathomix_doc.h"
#include "sounder/ui/fathomix_view.h"
#include "sounder/ui/pulse_pic_box.h"
#include "sounder/pulse_color_control.h"
#include <QPainter>

using namespace sounder;

namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);

// Builds a pulse whose echo runs from cm to cm + 200: bottomAt(500) puts 500 in slots 0 and 1 and
// 700 in slot 2. The values are cast to 16 bits, so cm + 200 must not exceed 65535.
CESPulse bottomAt(int cm)
{
    CESPulse r;
    r.setKind(CESPulse::kPulse);
    r.setFirst(0, std::uint16_t(cm));
    r.setFirst(1, std::uint16_t(cm));
    r.setSecond(1, 90);
    r.setFirst(2, std::uint16_t(cm + 200));
    return r;
}

// Stops at the first pixel that differs from kWhite. QImage::pixel gives no white for an x outside
// the picture, so such a column counts as not white.
bool columnIsWhite(const QImage& picture, int x)
{
    for (int y = 0; y < picture.height(); ++y)
        if (picture.pixel(x, y) != kWhite)
            return false;
    return true;
}

// The strip draws with the document's colours and reads its records, so doc is declared before
// strip and is destroyed after it.
class Strip : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetColorControl(&doc.Colors());
        strip.resize(200, 100);
        strip.show();
        strip.AttachStore(&doc);
        // The depth range is shared state. Setting it for each test keeps the rows the tests
        // compute with ColumnScale in step with the rows the strip draws.
        DepthPara().SelectGrade(2); // 15.5 m
        DepthPara().TopDepth = 0;
    }
    // The record speed is a global, so a test that changes it would otherwise alter the scrolling
    // in later tests.
    void TearDown() override { g_nRecordSpeed = 1; }

    testsupport::ProgramFolders folders;
    CFathomixDoc doc;
    CPulsePicBox strip{nullptr};
};

TEST_F(Strip, RecordSpeedTwoMovesTwoColumnsAndBlanksThem)
{
    // With a speed of 2 on a 200-pixel strip, a new pulse takes columns 198 and 199, and the
    // previous content of those two moves to 196 and 197.
    g_nRecordSpeed = 2;
    doc.Colors().SetPenWidth(2);
    const CESPulse first = bottomAt(500);
    strip.OnNewPulse(&first);
    const QImage one = strip.Picture();
    EXPECT_FALSE(columnIsWhite(one, 199));
    EXPECT_FALSE(columnIsWhite(one, 198)) << "a 2-pixel pen";
    CESPulse empty;
    empty.setKind(0x84000000u + 1); // no kind the strip draws
    strip.OnNewPulse(&empty);
    const QImage two = strip.Picture();
    EXPECT_TRUE(columnIsWhite(two, 199));
    EXPECT_TRUE(columnIsWhite(two, 198));
    EXPECT_TRUE(two.copy(196, 0, 2, 100) == one.copy(198, 0, 2, 100)) << "moved two columns left";
}

TEST_F(Strip, RingWrapsWithoutLosingColumns)
{
    // 450 pulses are two full widths of 200 plus 50, so the newest column does not fall on a
    // multiple of the width.
    for (int i = 0; i < 450; ++i) {
        const CESPulse r = bottomAt(300 + i);
        strip.OnNewPulse(&r);
    }
    const QImage picture = strip.Picture();
    const ColumnScale scale(DepthPara(), picture.height());
    // Column x shows record 450 - 200 + x: its echo starts at its own row.
    for (int x : {0, 57, 199}) {
        // For x = 57 the record is 307, drawn at 607 cm.
        const int cm = 300 + 250 + x;
        EXPECT_NE(picture.pixel(x, scale.RowOfCm(cm) + 1), kWhite) << x;
        EXPECT_EQ(picture.pixel(x, scale.RowOfCm(cm) - 2), kWhite) << x;
    }
}

TEST_F(Strip, GrowingKeepsThePictureStretchedAndRightAligned)
{
    for (int i = 0; i < 20; ++i) {
        const CESPulse r = bottomAt(500);
        strip.OnNewPulse(&r);
    }
    strip.resize(300, 200);
    const QImage picture = strip.Picture();
    ASSERT_EQ(picture.size(), QSize(300, 200));
    // The pulses were drawn at height 100, so the row is taken at that scale and doubled for the
    // new height of 200.
    const ColumnScale scale(DepthPara(), 100);
    EXPECT_NE(picture.pixel(299, 2 * (scale.RowOfCm(500) + 2)), kWhite);
    // Twenty pulses cover at most columns 270 to 299 after stretching by 1.5, so column 250 must
    // stay blank.
    EXPECT_TRUE(columnIsWhite(picture, 250));
}

TEST_F(Strip, RedrawFromPositionsTheLastRecordAtTheRightEdge)
{
    ASSERT_TRUE(doc.BeginRecordFile(folders.root / "strip.pl1"));
    doc.SetRunState(kRecording);
    CESPulse ruler;
    ruler.setKind(CESPulse::kRuler);
    DepthPara().CopyTo(ruler, 0);
    doc.StorePulseRecord(ruler);
    for (int i = 0; i < 30; ++i)
        doc.StorePulseRecord(bottomAt(400 + 10 * i));
    CESPulse mark;
    mark.setKind(CESPulse::kMark);
    mark.setText(4, 508, "M000001,10:00:00,LF");
    doc.StorePulseRecord(mark);
    // 32 records are stored but the index holds two entries: pulses add none, and entry 1 is the
    // mark.
    ASSERT_EQ(doc.Index().GetSize(), 2);

    strip.RedrawFrom(1);
    const QImage atMark = strip.Picture();
    EXPECT_FALSE(columnIsWhite(atMark, 199)) << "the mark's line";
    EXPECT_FALSE(columnIsWhite(atMark, 198)) << "the last pulse";
    EXPECT_TRUE(columnIsWhite(atMark, 100)) << "fewer records than columns leave the left white";

    // An element whose record lies past the file's end: the picture ends with the last record.
    doc.Index().Add(500, "beyond", CPFIndexElement::kMarkLine);
    strip.RedrawFrom(2);
    EXPECT_TRUE(strip.Picture() == atMark);
    doc.SetRunState(kIdle);
}

TEST_F(Strip, PulseColumnsAllocateNothing)
{
    const CESPulse r = bottomAt(700);
    strip.OnNewPulse(&r); // warm
    // The record is built and one pulse drawn beforehand, so first-use allocations are not
    // counted. 500 pulses pass the 200-column width more than twice.
    const long allocations = testsupport::allocationsOf([&] {
        for (int i = 0; i < 500; ++i)
            strip.OnNewPulse(&r);
    });
    EXPECT_EQ(allocations, 0);
}

} // namespace

namespace {

// Paper: rows go up (dir -1), columns are PrintScale units wide and the pens as wide as a column.
TEST(PaperColumn, ScaleThreeWidensMarksAndPens)
{
    testsupport::ProgramFolders folders;
    CPulseColorControl palette;
    SetColorControl(&palette);
    ASSERT_EQ(PrintScale(), 3);
    DepthParaState& range = DepthPara();
    range.SelectGrade(4); // 61 m, grid every 10 m
    range.TopDepth = 0;
    // 6.1 m lies off the 10 m grid, and the echo from 30.5 to 32.5 m falls between grid lines, so
    // each can be checked on its own row.
    range.Draft = 6.1f;
    QImage page(20, 400, QImage::Format_RGB32);
    page.fill(kWhite);
    {
        QPainter painter(&page);
        // The origin moves to the bottom row; with direction -1, row r of the column lands at page
        // row 399 - r.
        painter.translate(0, 399);
        PainterCanvas canvas(painter);
        CPagePicBox box;
        const CESPulse r = bottomAt(3050);
        box.DrawRecord(&r, canvas, range.Font, 5, -1, 390, true);
    }
    const ColumnScale scale(range, 390);
    const int draft = 399 - scale.RowOfDepth(6.1);
    const int grid = 399 - scale.RowOfDepth(10.0);
    // Halfway between the echo's two edges, clear of rounding at either end.
    const int echo = 399 - (scale.RowOfCm(3050) + scale.RowOfCm(3250)) / 2;
    for (int x : {5, 6, 7})
        EXPECT_NE(page.pixel(x, draft), kWhite) << "draft at " << x;
    EXPECT_EQ(page.pixel(8, draft), kWhite);
    EXPECT_EQ(page.pixel(7, grid), kWhite) << "the grid segment stops at x + 1";
    // The pen is centred on x = 5 and so covers 4 to 6, while the draft mark starts at x and
    // covers 5 to 7.
    for (int x : {4, 5, 6})
        EXPECT_EQ(page.pixel(x, echo), qRgb(24, 24, 24)) << "a 3-unit print pen at " << x;
    EXPECT_EQ(page.pixel(7, echo), kWhite);
}

} // namespace

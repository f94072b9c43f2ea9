// The chart's simple DXF writer as the sounding results use it: the bytes of each entity.
#include <gtest/gtest.h>

#include "chart/dxf.h"
#include "platform/text.h"
#include "postprocess_test_support.h"

using chart::CDXF;

namespace {

// Compares the whole file, so the uneven padding of the group codes is fixed as well.
TEST(DxfTest, EntitiesByteForByte)
{
    pptest::TempDir dir;
    CDXF dxf;
    dxf.m_strFileName = dir.path() / "a.dxf";
    ASSERT_EQ(dxf.Open(CDXF::modeCreate | CDXF::modeWrite), 1);
    dxf.WriteEntitiesBegin();
    chart::RefPoint point;
    // Survey x goes to group 20 and y to group 10, with three decimals: 12.3456 appears as 12.346
    // under 20 and 7.8901 as 7.890 under 10.
    point.point.x = 12.3456;
    point.point.y = 7.8901;
    point.point.z = 1.25;
    dxf.WritePoint(&point);
    chart::SurveyText text;
    text.anchor.x = 1.0;
    text.anchor.y = 2.0;
    // Written as height 2.500000, a sixth of the size.
    text.size = 15.0;
    // A negative angle is written as a full-circle one: -30 becomes 330.000.
    text.rotation = -30.0;
    // The spaces around the text are dropped and it is written in GBK.
    text.text = "  测点 ";
    dxf.WriteText(text);
    text.rotation = 12.5;
    text.text = "x";
    dxf.WriteText(text);
    dxf.WriteEntitiesEnd();
    EXPECT_FALSE(std::filesystem::exists(dxf.m_strFileName)); // put in place by Close only
    ASSERT_TRUE(dxf.Close());
    const std::string textLines = "  0\r\nTEXT\r\n  8\r\n0\r\n  10\r\n2.0000\r\n  20\r\n1.0000\r\n  30\r\n0.0\r\n"
                                  "  40\r\n2.500000\r\n1\r\n";
    EXPECT_EQ(pptest::readBytes(dxf.m_strFileName),
              "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
              " 0\r\nPOINT\r\n 8\r\n0\r\n 10\r\n7.890\r\n 20\r\n12.346\r\n30\r\n1.250\r\n" +
                  textLines + platform::utf8ToGbk("测点") + "\r\n  50\r\n330.000\r\n" + textLines + "x\r\n  50\r\n12.500\r\n" +
                  "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");

    // Open reports a missing folder as 0.
    CDXF nowhere;
    nowhere.m_strFileName = dir.path() / "no" / "such" / "b.dxf";
    EXPECT_EQ(nowhere.Open(CDXF::modeCreate | CDXF::modeWrite), 0);
}

} // namespace

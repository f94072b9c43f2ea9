// Depth sentences of the depth-output line as exact bytes, and the mark names.
#include <gtest/gtest.h>

#include "sounder/echo_device_ctrl.h"
#include "sounder/mark_ctrl.h"

using namespace sounder;

// Checks the depth sentences byte for byte and the way mark names are counted on. One table feeds
// FormatDepthSentence a fixed device setup and clock time, and a separate XOR then confirms the
// checksum helper the table relies on. The mark test drives one CMarkCtrl through several
// messages, each step building on the MarkNumber left by the one before, so their order matters.
TEST(DepthSentences, ElevenFormatsAsExactBytes)
{
    CEchoDeviceCtrl echo;
    echo.SoundSpeed = 1500.0f;
    echo.Seagauge = 0.5f;
    echo.PulseWidth = 0.1f;
    echo.MinAdepth = 0.3f;
    std::tm t{};
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    struct Case {
        int type;
        float depth;
        std::string bytes;
    };
    const std::string gptlv = "$GPTLV,012.35,1500,0.50,0.10,0.3,,";
    // Type 5 keeps its depth field five characters wide (99.99, 100.0, 01000) and gives an empty
    // string at 10000. Type 4 joins two literals because "\x0201235" would be read as one long hex
    // escape.
    const Case cases[] = {
        {1, 12.345f, AppendNmeaChecksum(gptlv)},
        {2, 12.345f, "DT 001235\r\n"},
        {3, 12.345f, "DA00012.35 m\r\n"},
        {4, 12.345f, std::string("\x02") + "01235\r"},
        {5, 99.99f, AppendNmeaChecksum("$PKEL,007,090507,LF,00.00,HF,99.99")},
        {5, 100.0f, AppendNmeaChecksum("$PKEL,007,090507,LF,00.00,HF,100.0")},
        {5, 1000.0f, AppendNmeaChecksum("$PKEL,007,090507,LF,00.00,HF,01000")},
        {5, 10000.0f, ""},
        {6, 12.345f, " et01234H\r\n"},
        {7, 10.0f, "$SDDBS,032.8,f,010.00,M,05.5,F\r\n"},
        {8, 10.0f, ""},
        {9, 10.0f, ""},
        {10, 10.0f, ""},
        {11, 10.0f, "$SDDBT,032.8,f,010.00,M,05.5,F\r\n"},
        {12, 10.0f, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDepthSentence(c.type, c.depth, echo, t), c.bytes) << "type " << c.type << " depth " << c.depth;
    // The checksum: XOR of everything after '$', two upper-case hex digits.
    unsigned char sum = 0;
    // Starts behind the '$', which is not part of the sum.
    for (char ch : gptlv.substr(1))
        sum ^= static_cast<unsigned char>(ch);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    EXPECT_EQ(AppendNmeaChecksum(gptlv), gptlv + tail);
    EXPECT_EQ(FormatSurveyDepthText(12.345f, echo), gptlv);
}

TEST(Marks, NamesContinueAcrossSourcesAndBinaryMarksFollowTheMode)
{
    // The counter is one shared instance, so it is reset here and again at the end to keep other
    // tests independent.
    MarkNumber& number = MarkNumber::instance();
    number.Reset();
    number.SetFromName("T000041");
    CMarkCtrl line(false);
    const std::string simple = "$MARK\r\n";
    EXPECT_EQ(line.ParseMessage(simple.c_str(), simple.size()), reply::ESMARK);
    EXPECT_EQ(line.GetMarkRecord()->text(4, 508).substr(0, 8), "T000042,");
    line.ClearMarkRecord();

    const std::string es = "$ESMARK,P7,120000.00,3000000.1,500000.2,12.3\r\n";
    EXPECT_EQ(line.ParseMessage(es.c_str(), es.size()), reply::ESMARK);
    EXPECT_EQ(line.GetMarkRecord()->text(4, 508).substr(0, 19), "P000007,120000.00,L");
    EXPECT_EQ(line.ParseMessage(simple.c_str(), simple.size()), reply::ESMARK);
    EXPECT_EQ(number.Format(), "P000008");

    // A long prefix is cut to eight letters and the number padded to six digits: ABCDEFGHIJ5
    // becomes ABCDEFGH000005.
    line.ParseESMark("$ESMARK,ABCDEFGHIJ5,,", 22);
    EXPECT_EQ(number.Format(), "ABCDEFGH000005");

    const char binary[] = {0x06, 0x01, 'H', 'E', 'L', 'L', 'O', 0x04};
    line.ClearMarkRecord();
    EXPECT_EQ(line.ParseMessage(binary, sizeof binary), 0u);
    // The same bytes were refused just before; only this mode makes the text between the two
    // leading bytes and the final 0x04 a mark.
    line.MarkType = 0;
    EXPECT_EQ(line.ParseMessage(binary, sizeof binary), reply::ESMARK);
    EXPECT_EQ(line.GetMarkRecord()->text(4, 508), "HELLO");
    // With the mark mode for binary marks, ESMARK sentences are not taken.
    EXPECT_EQ(line.ParseMessage(es.c_str(), es.size()), 0u);
    number.Reset();
}

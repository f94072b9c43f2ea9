// User result formats: dealformat.fmt as the Windows programs lay it out, and the checks every
// format passes before it is saved, read or used.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "postprocess/deal_format.h"
#include "postprocess_test_support.h"

using namespace postprocess;

namespace {

// A format that passes every check, with or without the depth part; the tests below spoil one or
// two fields of it. Its depth codes end with 22, the highest code that is accepted.
DealFormatFileStruct sample(bool depthFile)
{
    DealFormatFileStruct f;
    f.strFormatName = "成果";
    f.strDescription = "说明";
    f.strSeparator = ",";
    f.strPosExt = "txt";
    f.strPosCodes = "0:7:8:11:";
    if (depthFile) {
        f.bDepthFile = 1;
        f.strDepthExt = "dpt";
        f.strDepthCodes = "0:20:21:22:";
    }
    return f;
}

TEST(DealFormatTest, FileLayoutAndReadBack)
{
    pptest::TempDir dir;
    const auto path = dir.path() / "dealformat.fmt";
    // Both formats have the same name, which is allowed. The selected index 4 counts the three
    // built-in formats, so it means the second one here.
    DealFormatList list{4, {sample(false), sample(true)}};
    std::string error;
    ASSERT_TRUE(WriteFormatFile(path, list, error)) << error;
    // The DEEPSTART part is written only for a format with a depth file. The item codes use the
    // same colon that parts the fields, which is why the texts themselves must not contain one.
    EXPECT_EQ(pptest::readBytes(path),
              platform::utf8ToGbk("4\r\n成果:说明:,:COORDSTART:txt:0:7:8:11:\r\n"
                                  "成果:说明:,:COORDSTART:txt:0:7:8:11:DEEPSTART:dpt:0:20:21:22:\r\n"));
    DealFormatList back;
    std::vector<std::string> skipped;
    ASSERT_TRUE(ReadFormatFile(path, back, skipped));
    EXPECT_TRUE(skipped.empty());
    EXPECT_EQ(back.nSelected, 4);
    ASSERT_EQ(back.formats.size(), 2u);
    // A line without DEEPSTART reads back as a format with no depth file and empty depth fields.
    EXPECT_EQ(back.formats[0].bDepthFile, 0);
    EXPECT_EQ(back.formats[0].strDepthExt, "");
    EXPECT_EQ(back.formats[1].strDepthCodes, "0:20:21:22:");
    EXPECT_EQ(back.formats[1].strPosCodes, "0:7:8:11:");

    // Lines without COORDSTART are passed over; unusable formats are left out and named.
    pptest::writeBytes(path, "5\r\nno format here\r\na:b:,:COORDSTART:ORG:0:\r\nc:d:,:COORDSTART:txt:0:99:\r\n"
                             "e:f:,:COORDSTART:txt:7:\r\n\r\ng:h:,:COORDSTART:txt:8:\r\n");
    // The same back and skipped are passed again: the reader replaces the formats instead of
    // adding to the two from before.
    ASSERT_TRUE(ReadFormatFile(path, back, skipped));
    EXPECT_EQ(back.nSelected, 5);
    // Only "e" is left: "ORG" is a reserved extension in any case, and 99 is not an item code. The
    // empty line ends the list, so "g" is neither read nor counted as skipped.
    ASSERT_EQ(back.formats.size(), 1u);
    EXPECT_EQ(back.formats[0].strFormatName, "e");
    // Two names, not three: the line without COORDSTART is ignored silently.
    EXPECT_EQ(skipped.size(), 2u);
    // A missing file is a plain false here; falling back to the built-in formats is the book's
    // job.
    EXPECT_FALSE(ReadFormatFile(dir.path() / "none.fmt", back, skipped));
}

TEST(DealFormatTest, RefusedFormatLeavesTheFile)
{
    pptest::TempDir dir;
    const auto path = dir.path() / "dealformat.fmt";
    pptest::writeBytes(path, "0\r\n");
    DealFormatFileStruct bad = sample(false);
    bad.strDescription = "a:b";
    std::string error;
    // The good format comes first on purpose: the whole list has to be checked before the file is
    // opened, or the old content would be gone by the time the bad one is found.
    EXPECT_FALSE(WriteFormatFile(path, {0, {sample(true), bad}}, error));
    EXPECT_NE(error.find(text::kColonInText), std::string::npos);
    EXPECT_EQ(pptest::readBytes(path), "0\r\n");
}

TEST(DealFormatTest, ProblemsInTheDialogsOrder)
{
    struct Case {
        void (*change)(DealFormatFileStruct&);
        std::string_view problem;
    };
    // Where a case spoils two fields, the expected problem is the one checked first: name,
    // position codes, position extension, depth codes, depth extension. Extensions are compared
    // without regard to case, so "Tmp" and "DEP" are reserved and "TXT" equals the "txt" of the
    // sample. With bDepthFile at 0 the empty depth fields don't matter.
    const std::vector<Case> cases = {
        {[](DealFormatFileStruct&) {}, ""},
        {[](DealFormatFileStruct& f) { f.strFormatName.clear(); f.strPosCodes.clear(); }, text::kEmptyName},
        {[](DealFormatFileStruct& f) { f.strPosCodes.clear(); f.strPosExt.clear(); }, text::kEmptyPosCodes},
        {[](DealFormatFileStruct& f) { f.strPosExt.clear(); }, text::kEmptyPosExt},
        {[](DealFormatFileStruct& f) { f.strDepthCodes.clear(); f.strDepthExt.clear(); }, text::kEmptyDepthCodes},
        {[](DealFormatFileStruct& f) { f.strDepthExt.clear(); }, text::kEmptyDepthExt},
        {[](DealFormatFileStruct& f) { f.bDepthFile = 0; f.strDepthExt.clear(); f.strDepthCodes.clear(); }, ""},
        {[](DealFormatFileStruct& f) { f.strFormatName = "a:b"; }, text::kColonInText},
        {[](DealFormatFileStruct& f) { f.strDepthExt = "d:t"; }, text::kColonInText},
        {[](DealFormatFileStruct& f) { f.strPosCodes = "0:23:"; }, text::kBadItemCodes},
        {[](DealFormatFileStruct& f) { f.strDepthCodes = "0:7::8:"; }, text::kBadItemCodes},
        {[](DealFormatFileStruct& f) { f.strPosCodes = "-1:"; }, text::kBadItemCodes},
        {[](DealFormatFileStruct& f) { f.strPosExt = "Tmp"; }, text::kReservedExtension},
        {[](DealFormatFileStruct& f) { f.strDepthExt = "DEP"; }, text::kReservedExtension},
        {[](DealFormatFileStruct& f) { f.strDepthExt = "TXT"; }, text::kSameExtensions},
        {[](DealFormatFileStruct& f) { f.strPosExt = "..\\x"; }, text::kPathInExtension},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        // Each case starts from a new sample with a depth file, so changes don't add up from one
        // case to the next.
        DealFormatFileStruct f = sample(true);
        cases[k].change(f);
        EXPECT_EQ(DealFormatProblem(f), cases[k].problem) << "case " << k;
    }
    std::vector<int> codes;
    EXPECT_TRUE(ParseItemCodes("0:22:21:0:", codes));
    // The codes keep the order in which they were written, which is the order of the items in a
    // result line; they are not sorted.
    EXPECT_EQ(codes, (std::vector<int>{0, 22, 21, 0}));
    EXPECT_TRUE(ParseItemCodes("", codes));
    // Empty codes parse successfully and clear the four values left from the call before. Refusing
    // an empty list is up to DealFormatProblem.
    EXPECT_TRUE(codes.empty());
}

} // namespace

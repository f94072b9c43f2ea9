/*
 * Writes survey records as file lines and builds the names of the files that hold them. One column
 * list serves both the emptiness test and the line writer, so the two agree on which texts are
 * stored and in what order. The name functions only compose paths and touch no disk.
 */
#include "project/org_file_struct.h"

#include "platform/text.h"
#include "project/number_text.h"

namespace project {

OrgFileStruct& OrgFileStruct::operator=(const OrgFileStruct& other)
{
    if (this != &other) {
        // Copying into a temporary first leaves the target unchanged if an allocation throws. The
        // assignment below then picks the move overload; from an lvalue it would call this
        // function again without end.
        OrgFileStruct copy(other);
        *this = std::move(copy); // the defaulted move
    }
    // Runs on self-assignment too. Copy construction and move assignment carry the flag over
    // instead.
    bFlag = 0;
    return *this;
}

// The order here is the column order of the file. The list must name exactly kColumns texts: with
// fewer, the array would end in null pointers, which the loops dereference.
#define ORG_COLUMNS                                                                                    \
    {&strPtName, &strDate, &strTime, &strLat, &strLon, &strEllipsoidH, &strAntennaH, &strX, &strY, &strH, \
     &strSolution, &strHRMS, &strVRMS, &strPDOP, &strHDOP, &strVDOP, &strSatellites, &strCondition,     \
     &strMode, &strInterval, &strDepthList, &strDepth, &strDepth3, &strDepth4, &strReserved, &strMark,  \
     &strAntOffsetX, &strAntOffsetY, &strAntOffsetH, &strPtOffsetX, &strPtOffsetY, &strPtOffsetH,       \
     &strHeading, &strSpeed, &strResidual}

std::array<const std::string*, OrgFileStruct::kColumns> OrgFileStruct::Columns() const { return ORG_COLUMNS; }

std::array<std::string*, OrgFileStruct::kColumns> OrgFileStruct::Columns() { return ORG_COLUMNS; }

#undef ORG_COLUMNS

bool OrgFileStruct::IsEmpty() const
{
    for (const std::string* text : Columns())
        if (!text->empty())
            return false;
    return true;
}

std::string OrgFileStruct::FileLine() const
{
    std::string utf8, gbk;
    FileLine(utf8, gbk);
    return gbk;
}

void OrgFileStruct::FileLine(std::string& utf8, std::string& gbk) const
{
    // clear() keeps the capacity, so a caller that passes the same strings for many records avoids
    // fresh allocations.
    utf8.clear();
    utf8.reserve(256);
    for (const std::string* text : Columns()) {
        utf8 += *text;
        // The last text gets its comma as well, so an empty record gives 35 commas and CR LF.
        utf8 += ',';
    }
    utf8 += platform::kCrLf;
    platform::utf8ToGbk(utf8, gbk);
}

namespace {

std::filesystem::path inFolder(const std::filesystem::path& folder, std::string_view stem, int line,
                               std::string_view tail)
{
    return folder / (std::string(stem) + FormatInt(line) + std::string(tail));
}

std::filesystem::path withSuffix(const std::filesystem::path& base, std::string_view suffix)
{
    std::filesystem::path p = base;
    // += appends to the path without a separator and keeps the extension there is: "A12.org" with
    // ".bk" becomes "A12.org.bk".
    p += std::string(suffix);
    return p;
}

} // namespace

std::filesystem::path Gps1RecordFile(const std::filesystem::path& dataFolder, std::string_view stem, int line)
{
    return inFolder(dataFolder, stem, line, ".org");
}

std::filesystem::path Gps2RecordFile(const std::filesystem::path& dataFolder, std::string_view stem, int line)
{
    return inFolder(dataFolder, stem, line, "_2.org");
}

std::filesystem::path ChannelRecordFile(const std::filesystem::path& dataFolder, std::string_view stem, int line,
                                        int channel)
{
    return inFolder(dataFolder, stem, line, "Chn" + FormatInt(channel) + "-M.org");
}

std::filesystem::path HighFrequencyRecordFile(const std::filesystem::path& dataFolder, std::string_view stem,
                                              int line)
{
    return inFolder(dataFolder, stem, line, "-H.org");
}

std::filesystem::path LowFrequencyFileOf(const std::filesystem::path& base) { return withSuffix(base, "-L.org"); }

std::filesystem::path HighFrequencyFileOf(const std::filesystem::path& base) { return withSuffix(base, "-H.org"); }

std::filesystem::path RunningCopyOf(const std::filesystem::path& recordFile) { return withSuffix(recordFile, ".bk"); }

} // namespace project

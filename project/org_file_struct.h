#pragma once
// One survey record: the 35 texts of a line of a record file (.org) and a few working values of
// acquisition and the chart that are not stored. Texts are UTF-8 in memory and GBK in the file.
//
// The line is the 35 texts in column order, each followed by a comma, then CR LF. Texts are
// written as they stand, without quoting: a comma inside a text shifts the later columns.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace project {

struct OrgFileStruct {
    std::string strPtName;      // 1 point name
    std::string strDate;        // 2 year-month-day
    std::string strTime;        // 3 "%02d:%02d:%05.2f"
    int nYear = 0, nMonth = 0, nDay = 0; // the PC date when strDate was taken from the PC
    // Working values of acquisition and the chart.
    int nWork1 = 0;
    int nWork2 = 0;
    double dWork = 0.0;
    int bFlag = 0; // reset by assignment
    std::string strLat;         // 4 WGS-84 latitude, packed dd.mmss "%.10f"
    std::string strLon;         // 5 longitude
    std::string strEllipsoidH;  // 6
    std::string strAntennaH;    // 7 "%.3f"
    std::string strX;           // 8 grid north
    std::string strY;           // 9 grid east
    std::string strH;           // 10
    std::string strSolution;    // 11
    std::string strHRMS;        // 12
    std::string strVRMS;        // 13
    std::string strPDOP;        // 14
    std::string strHDOP;        // 15
    std::string strVDOP;        // 16
    std::string strSatellites;  // 17
    std::string strCondition;   // 18 recording condition code
    std::string strMode;        // 19 "TIME", "DISTANCE", "SPACE" or empty
    std::string strInterval;    // 20
    std::string strDepthList;   // 21 depths "*"-joined, then "#" and the depth mode
    std::string strDepth;       // 22
    std::string strDepth3;      // 23
    std::string strDepth4;      // 24
    std::string strReserved;    // 25 always empty
    std::string strMark;        // 26 "1" for a marked point
    std::string strAntOffsetX;  // 27
    std::string strAntOffsetY;  // 28
    std::string strAntOffsetH;  // 29
    std::string strPtOffsetX;   // 30
    std::string strPtOffsetY;   // 31
    std::string strPtOffsetH;   // 32
    std::string strHeading;     // 33
    std::string strSpeed;       // 34
    std::string strResidual;    // 35
    std::string strExtra;       // not stored

    static constexpr int kColumns = 35;

    OrgFileStruct() = default;
    OrgFileStruct(const OrgFileStruct&) = default;
    OrgFileStruct(OrgFileStruct&&) = default;
    // Copies every field, then clears the flag.
    OrgFileStruct& operator=(const OrgFileStruct& other);
    OrgFileStruct& operator=(OrgFileStruct&&) = default;

    // The stored texts in column order.
    std::array<const std::string*, kColumns> Columns() const;
    std::array<std::string*, kColumns> Columns();

    // True when the 35 stored texts are all empty.
    bool IsEmpty() const;
    // The file line in GBK: every text followed by a comma, then CR LF.
    std::string FileLine() const;
    // The same into gbk, with utf8 as working room; both keep their room from call to call.
    void FileLine(std::string& utf8, std::string& gbk) const;
};

// Record-file names in the Data folder: stem = the stem of the storage settings, line = its line
// number.
std::filesystem::path Gps1RecordFile(const std::filesystem::path& dataFolder, std::string_view stem, int line);
std::filesystem::path Gps2RecordFile(const std::filesystem::path& dataFolder, std::string_view stem, int line);
std::filesystem::path ChannelRecordFile(const std::filesystem::path& dataFolder, std::string_view stem, int line,
                                        int channel);
std::filesystem::path HighFrequencyRecordFile(const std::filesystem::path& dataFolder, std::string_view stem,
                                              int line);
// The low- and high-frequency files of a base name (a path without extension).
std::filesystem::path LowFrequencyFileOf(const std::filesystem::path& base);
std::filesystem::path HighFrequencyFileOf(const std::filesystem::path& base);
// The running copy of a record file: its path followed by ".bk".
std::filesystem::path RunningCopyOf(const std::filesystem::path& recordFile);

} // namespace project

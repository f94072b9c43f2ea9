#pragma once
// The receiver models and echo-sounder formats the survey program knows.
//
// Each table has a built-in part, made in code, followed by a user part read from a text file of
// the device-file folder: gps.def for receivers (rewritten by the receiver page), sounder.def for
// sounders (kept by hand). A stored model or format index counts the built-in rows first, then the
// user rows; the built-in rows therefore never change order.
#include <filesystem>
#include <string>
#include <vector>

// Receiver data-format codes.
enum GpsDataFormat : int {
    kFormatGga = 0,
    kFormatGll = 1,
    kFormatRmc = 2,
    kFormatBestpos = 3,
    kFormatNp = 4,
    kFormatCmcBinary = 5,
    kFormatBestposb = 6,
    kFormatCsi = 7,
    kFormatGgk = 8,
    kFormatCompassBinary = 9,
};

// The name a data format is listed by; empty for an unknown code.
std::string GpsDataFormatName(int code);

// One receiver model: its name, the command lines that set it up (see script_line.h) and the data
// formats in which it can be read.
struct GPSDevice {
    std::string strName;
    std::vector<std::string> arrCommand;
    std::vector<int> arrFormat;
};

// One echo-sounder format: how a depth is cut out of a sounder line.
struct DefineSounder {
    std::string strName;
    std::string strHeader; // marker of a depth line
    char chEnd = 13;       // line end: CR for the text formats, 0 for the binary one
    int nDepthStart = 0;   // 1-based position of the depth field after the header
    int nDepthLen = 0;
    float fScale = 1.0f;   // divisor from the field to metres
    char chInvalid = 0;    // third character of a line without a valid depth
    int nKind = 0;
    int nReserved = 0;
    std::string strMarkCmd; // event-mark command ("HEX:" line or text), empty when none
    int nChannel = 1;
};

// The built-in sounder rows that the program tells apart, by their place in the sounder table: a
// stored sounder type counts the built-in rows first, so these places never change.
enum BuiltInSounder : int {
    kSounderBraxeSingle = 0,
    kSounderBraxeDual = 1,
    kSounderBraxeMultiChannel = 2,
    kSounderHy1620 = 7,
    kSounderOdomDual = 10,
    kSounderDeso30 = 14,
    kSounderJapanFathomix = 15,
    kSounderKundsen320m = 16,
    kSounderBathy500df = 17,
    kSounderCis2000 = 18,
};

class CDeviceTables {
public:
    static constexpr const char* kGpsDefFile = "gps.def";
    static constexpr const char* kSounderDefFile = "sounder.def";

    // Makes the built-in rows (receivers, then sounder formats), replacing what was there.
    void BuildDeviceTables();

    // Reads gps.def (sounder.def) from the folder into the user part. A missing file leaves the
    // user part as it was; false then, true when the file was read.
    bool LoadGpsDefFile(const std::filesystem::path& folder);
    bool LoadSounderDef(const std::filesystem::path& folder);

    // Rewrites gps.def in the folder from the given user models; false when it could not be
    // written (the old file then stays as it was).
    static bool WriteGpsDefFile(const std::filesystem::path& folder, const std::vector<GPSDevice>& models);

    // The row of a stored index: built-in rows first, then user rows; null beyond both.
    const GPSDevice* GpsDeviceAt(int index) const;
    const DefineSounder* SounderAt(int index) const;
    int GpsDeviceCount() const { return static_cast<int>(m_arrGpsDevice.size() + m_arrUserGpsDevice.size()); }
    int SounderCount() const { return static_cast<int>(m_arrSounder.size() + m_arrUserSounder.size()); }

    std::vector<GPSDevice> m_arrGpsDevice;
    std::vector<GPSDevice> m_arrUserGpsDevice;
    std::vector<DefineSounder> m_arrSounder;
    std::vector<DefineSounder> m_arrUserSounder;
};

// The user models of a gps.def text (UTF-8, lines split already).
std::vector<GPSDevice> ParseGpsDef(const std::vector<std::string_view>& lines);
// The text of gps.def for these models (UTF-8, CR LF line ends).
std::string FormatGpsDef(const std::vector<GPSDevice>& models);
// One sounder.def line as a format.
DefineSounder ParseSounderDefLine(std::string_view line);

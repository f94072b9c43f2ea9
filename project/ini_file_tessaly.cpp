/*
 * Carries an older project file over into ConvertPar and ProjectSettings. Open turns the file into
 * UTF-8 lines in m_lines, the state that the lookups search; readOldProject fills a plain
 * OldProject through the typed helpers of Lookup; copyCoordinates and copySettings then translate
 * that record into the new program's codes, units and port numbers. Lookups need a successful Open
 * first, since without lines no section is found. Reading is kept apart from copying, so both
 * targets are written after the last lookup.
 */
#include "project/ini_file_tessaly.h"

#include <cmath>
#include <numbers>

#include "geodesy/convert.h"
#include "geodesy/string_table.h"
#include "platform/c_number.h"
#include "platform/text.h"
#include "project/number_text.h"

namespace project {

namespace {

// The values of the older file, as read: every number 0 and every text empty unless the key says
// otherwise.
struct OldProject {
    int nTouYin = 0, nDifang = 0, nSevenPar = 0;
    double dCenter = 0, dTk = 0, dTlon = 0, dDa = 0, dDf = 0;
    long long lTx = 0, lTy = 0;
    double dSeven[7] = {}; // dx, dy, dz, wx, wy, wz (radians), k
    double dFourX = 0, dFourY = 0, dFourA = 0, dFourK = 0;
    int nNiheCheck = 0;
    double dNihe[8] = {}; // a0..a5, x0, y0
    int nGps = 0, nSS = 0, nSMet = 0, nLJmet = 0;
    double dGAnt = 0, dGMTTime = 0;
    int nDiff = 0;
    // One serial line in the older file's terms: the port counts from 0 and the parity is a
    // letter. copyPort translates both.
    struct Port {
        int nPort = 0;
        long long lBaud = 0;
        char cParity = 0;
        int nDataBit = 0;
        // The second receiver starts from 9600 baud, 8 data bits and 1 stop bit, so a file without
        // those keys still yields a usable line. The other three lines start from zeros.
        int nStopBit = 0;
    } gps, sounder, compass, gps2{0, 9600, 0, 8, 1};
    int nGSel = 0, nGMethod = 0, nGTime = 0, nSMethod = 0, nLineID = 0, nPotNameType = 0;
    std::string szLineName;
    int nGps2 = 0, nUse2 = 0, nUseCorr = 0;
    double dCorr[3] = {};
    int nSbxSel = 0, nSbxBaud = 0;
    // These two start at 1, so a file without the keys leaves both displays switched on.
    int bShowTrack = 1, bShowPtName = 1;
};

// One radian is about 206264.8 arc seconds.
constexpr double kRadiansToArcSeconds = 180.0 / std::numbers::pi * 3600.0;

// Maps the older receiver codes to the new ones. Codes not listed, including the 0 of a missing
// key, become 2.
int receiverType(int old) { return old == 1 || old == 9 || old == 17 ? 4 : 2; }

// Several older codes share one new type: 8, 9 and 10 all become 6. An unlisted code, or the 0 of
// a missing key, becomes 3.
int sounderType(int old)
{
    switch (old) {
    case 4: return 8;
    case 8: case 9: case 10: return 6;
    case 15: return 9;
    default: return 3;
    }
}

// Only the capitals O and E count; another letter, or the zero character of a missing key, means
// code 0.
int parityCode(char c)
{
    switch (c) {
    case 'O': return 1;
    case 'E': return 2;
    default: return 0;
    }
}

// Finds the name that belongs to an ellipsoid's axis and inverse flattening. Both must match a row
// within a small tolerance, as the values were parsed from decimal text: 6378137 with
// 298.257223563 gives WGS-84, but the same axis with 298.2572236 is 3.7e-8 off and falls through
// to the last name.
std::string datumName(double a, double invF)
{
    struct Row {
        double a;
        double invF;
        std::string_view name;
    };
    static constexpr Row rows[] = {
        {6378245, 298.3, kestrova::strings::k61497},
        {6378140, 298.257, kestrova::strings::k61498},
        {6378137, 298.257223563, "WGS-84"},
        {6378135, 298.26, "WGS-72"},
    };
    for (const Row& r : rows)
        if (std::fabs(a - r.a) < 1e-6 && std::fabs(invF - r.invF) < 1e-9)
            return std::string(r.name);
    return std::string(kestrova::strings::k61499);
}

// The older product numbered its serial lines from 0 (COM1) to 254 (COM255).
constexpr int kOldPortCount = 255;
// This ceiling also guarantees that an accepted rate fits the int that copyPort narrows it to.
constexpr long long kMostBaud = 4000000;

// Lookups of the older file by kind; each leaves the target alone when the key is missing.
class Lookup {
public:
    explicit Lookup(const CIniFile_Tessaly& file) : m_file(file) {}
    void integer(std::string_view section, std::string_view key, int& value) const
    {
        m_file.GetInt(section, key, &value);
    }
    void real(std::string_view section, std::string_view key, double& value) const
    {
        // The text goes through a local string, so `value` is written only once the key has been
        // found.
        std::string text;
        if (m_file.GetString(section, key, &text))
            value = platform::parseLeadingDouble(text);
    }
    void whole(std::string_view section, std::string_view key, long long& value) const
    {
        std::string text;
        if (m_file.GetString(section, key, &text))
            value = platform::parseLeadingInt(text);
    }
    void character(std::string_view section, std::string_view key, char& value) const
    {
        std::string text;
        // A key that is present with nothing after the "=" sets the character to zero, whereas a
        // missing key keeps the default.
        if (m_file.GetString(section, key, &text))
            value = text.empty() ? 0 : text[0];
    }
    void text(std::string_view section, std::string_view key, std::string& value) const
    {
        m_file.GetString(section, key, &value);
    }
    // One serial line: "<port><letter><suffix>" keys such as nGPort, lGBaud, cGParity.
    void port(std::string_view letter, std::string_view suffix, OldProject::Port& p) const
    {
        // The names are put together from the parts: letter "G" with suffix "2" looks up "nGPort2"
        // and "lGBaud2" in the "Assistant GPS" section, while an empty suffix looks up "nGPort" in
        // "Port Setup".
        const std::string l(letter), s(suffix);
        const std::string_view sec = suffix.empty() ? "Port Setup" : "Assistant GPS";
        // A port or rate no serial line has (a damaged file) leaves the default, as a missing key does.
        int port = p.nPort;
        integer(sec, "n" + l + "Port" + s, port);
        // Read into a local first, so that a refused number does not replace the default. 254 is
        // accepted and 255 is not.
        if (port >= 0 && port < kOldPortCount)
            p.nPort = port;
        long long baud = p.lBaud;
        whole(sec, "l" + l + "Baud" + s, baud);
        if (baud > 0 && baud <= kMostBaud)
            p.lBaud = baud;
        character(sec, "c" + l + "Parity" + s, p.cParity);
        integer(sec, "n" + l + "DataBit" + s, p.nDataBit);
        integer(sec, "n" + l + "StopBit" + s, p.nStopBit);
    }

private:
    // A reference, so the file object must outlive the Lookup and keep its lines while lookups
    // run.
    const CIniFile_Tessaly& m_file;
};

// Fills a record that starts at its defaults, so a missing section or key costs that one value and
// does not stop the import. Each lookup searches from its own section line again, so the order of
// the calls does not affect the result.
OldProject readOldProject(const CIniFile_Tessaly& file)
{
    const Lookup in(file);
    OldProject o;
    constexpr std::string_view touYin = "TouYin Par";
    in.integer(touYin, "nTouYin", o.nTouYin);
    in.integer(touYin, "nDifang", o.nDifang);
    in.integer(touYin, "nSevenPar", o.nSevenPar);
    in.real(touYin, "szdCenter", o.dCenter);
    in.whole(touYin, "szlTx", o.lTx);
    in.whole(touYin, "szlTy", o.lTy);
    in.real(touYin, "szdTk", o.dTk);
    in.real(touYin, "szdTlon", o.dTlon);
    in.real(touYin, "szdDa", o.dDa);
    in.real(touYin, "szdDf", o.dDf);
    // The order must match that of dSeven, since copyCoordinates picks the values by index: 0 to 2
    // shifts, 3 to 5 rotations, 6 the scale.
    const char* sevenKeys[] = {"szddx", "szddy", "szddz", "szdWx", "szdWy", "szdWz", "szddK"};
    for (int i = 0; i < 7; ++i)
        in.real("Seven Par", sevenKeys[i], o.dSeven[i]);
    in.real("Four Par", "szdCx1", o.dFourX);
    in.real("Four Par", "szdCy1", o.dFourY);
    in.real("Four Par", "szdCa1", o.dFourA);
    in.real("Four Par", "szdCk1", o.dFourK);
    in.integer("Nihe Par", "nNiheCheck", o.nNiheCheck);
    // Same order as dNihe and as the pointer table in copyCoordinates; a change in one needs the
    // same change in the other two.
    const char* niheKeys[] = {"nihea0", "nihea1", "nihea2", "nihea3", "nihea4", "nihea5", "nihex0", "nihey0"};
    for (int i = 0; i < 8; ++i)
        in.real("Nihe Par", niheKeys[i], o.dNihe[i]);
    in.integer("Survey Instrument", "nGps", o.nGps);
    in.integer("Survey Instrument", "nSS", o.nSS);
    in.integer("Survey Instrument", "nSMet", o.nSMet);
    in.integer("Survey Instrument", "nLJmet", o.nLJmet);
    in.real("Instrument Setup", "szdGAnt", o.dGAnt);
    in.real("Instrument Setup", "szdGMTTime", o.dGMTTime);
    in.integer("Instrument Setup", "nDiff", o.nDiff);
    in.port("G", "", o.gps);
    in.port("S", "", o.sounder);
    in.port("L", "", o.compass);
    constexpr std::string_view method = "Survey Method";
    in.integer(method, "nGSel", o.nGSel);
    in.integer(method, "nGMethod", o.nGMethod);
    in.integer(method, "nGTime", o.nGTime);
    in.integer(method, "nSMethod", o.nSMethod);
    in.text(method, "szLineName", o.szLineName);
    in.integer(method, "nLineID", o.nLineID);
    in.integer(method, "nPotNameType", o.nPotNameType);
    constexpr std::string_view gps2 = "Assistant GPS";
    in.integer(gps2, "nGps2", o.nGps2);
    in.integer(gps2, "nUse2", o.nUse2);
    // Must name the suffix "2": it selects both the key names and the section.
    in.port("G", "2", o.gps2);
    in.integer(gps2, "nUseCorr", o.nUseCorr);
    in.real(gps2, "szdCorrX", o.dCorr[0]);
    in.real(gps2, "szdCorrY", o.dCorr[1]);
    in.real(gps2, "szdCorrH", o.dCorr[2]);
    in.integer("Becon Par", "nSbxSel", o.nSbxSel);
    in.integer("Becon Par", "nSbxBaud", o.nSbxBaud);
    in.integer("ShowConfig", "bShowTrack", o.bShowTrack);
    in.integer("ShowConfig", "bShowPtName", o.bShowPtName);
    return o;
}

// Copies the coordinate parameters one by one. Members of ConvertPar that are not assigned here
// keep what the caller had in them.
void copyCoordinates(const OldProject& o, ConvertPar& c)
{
    c.nTMode = o.nTouYin;
    c.nUseFour = o.nDifang;
    c.nUseSeven = o.nSevenPar;
    c.dTCenter = o.dCenter;
    c.dTx = static_cast<double>(o.lTx);
    c.dTy = static_cast<double>(o.lTy);
    c.dTK = o.dTk;
    c.dTLat = o.dTlon;
    c.dDa = o.dDa;
    c.dDf = o.dDf;
    // The older file stores numbers and no datum name, so the name is derived from the ellipsoid
    // pair.
    c.szDatumName = datumName(o.dDa, o.dDf);
    c.dTHeight = 0;
    c.dSevenX = o.dSeven[0];
    c.dSevenY = o.dSeven[1];
    c.dSevenZ = o.dSeven[2];
    // The program keeps seven-parameter rotations in arc seconds; the older file has radians.
    c.dSevenRx = o.dSeven[3] * kRadiansToArcSeconds;
    c.dSevenRy = o.dSeven[4] * kRadiansToArcSeconds;
    c.dSevenRz = o.dSeven[5] * kRadiansToArcSeconds;
    c.dSevenK = o.dSeven[6];
    c.dFourX = o.dFourX;
    c.dFourY = o.dFourY;
    c.dFourA = CConvert::ConvertAngle(o.dFourA, false, 10);
    c.dFourK = o.dFourK;
    c.nUseNihe = o.nNiheCheck;
    // Lists the targets in the index order of dNihe, so that the loop below can copy all eight.
    double* const nihe[] = {&c.dNiheA0, &c.dNiheA1, &c.dNiheA2, &c.dNiheA3,
                            &c.dNiheA4, &c.dNiheA5, &c.dNiheX0, &c.dNiheY0};
    for (int i = 0; i < 8; ++i)
        *nihe[i] = o.dNihe[i];
    c.nUseCorrection = o.nUseCorr;
    c.dCorrectionX = o.dCorr[0];
    c.dCorrectionY = o.dCorr[1];
    c.dCorrectionH = o.dCorr[2];
}

void copyPort(const OldProject::Port& p, int& port, int& baud, int& parity, int& bytesize, int& stopbit)
{
    // The older number 0 is COM1 and becomes 1; the highest accepted one, 254, becomes 255.
    port = p.nPort + 1;
    baud = static_cast<int>(p.lBaud);
    parity = parityCode(p.cParity);
    bytesize = p.nDataBit;
    stopbit = p.nStopBit;
}

// Translates the instrument and saving settings. Where the older file has one value for what the
// new program keeps per receiver, such as nDiff or nLineID, both receivers get it.
void copySettings(const OldProject& o, ProjectSettings& s)
{
    s.nGPS1Type = receiverType(o.nGps);
    s.nSounderType = sounderType(o.nSS);
    s.nSounderUse = o.nSMet;
    s.nCompassUse = o.nLJmet;
    s.GPS1Anth = o.dGAnt;
    s.GPS2Anth = 0;
    s.dGMTTime = o.dGMTTime;
    s.nGPS1DifFormat = s.nGPS2DifFormat = o.nDiff;
    copyPort(o.gps, s.nGps1Port, s.nGps1Bandrate, s.nGps1Parity, s.nGps1Bytesize, s.nGps1Stopbit);
    copyPort(o.sounder, s.nSounderPort, s.nSounderBandrate, s.nSounderParity, s.nSounderBytesize,
             s.nSounderStopbit);
    copyPort(o.compass, s.nCompassPort, s.nCompassBandrate, s.nCompassParity, s.nCompassBytesize,
             s.nCompassStopbit);
    copyPort(o.gps2, s.nGps2Port, s.nGps2Bandrate, s.nGps2Parity, s.nGps2Bytesize, s.nGps2Stopbit);
    DataSaveConfig& save = s.SaveConfig;
    save.GPS1Condition = save.GPS2Condition = o.nGSel;
    save.GPS1Mode = save.GPS2Mode = o.nGMethod;
    save.GPS1Time = save.GPS2Time = o.nGTime;
    save.GPS1Dis = save.GPS2Dis = o.nGTime;
    save.DeepMode = o.nSMethod;
    save.strSaveFileName = o.szLineName;
    save.nGPS1PtNo = save.nGPS2PtNo = o.nLineID;
    save.nGPS1GetPtNameMode = save.nGPS2GetPtNameMode = o.nPotNameType;
    save.GPS2SaveSync = 1;
    s.nGPS2Type = receiverType(o.nGps2);
    s.nGPS2Use = o.nUse2;
    s.nSbxSel = o.nSbxSel;
    s.nSbxBaud = o.nSbxBaud;
    s.bShowTrack = o.bShowTrack;
    s.bShowPtName = o.bShowPtName;
}

} // namespace

bool CIniFile_Tessaly::Open(const std::filesystem::path& path)
{
    // Cleared before anything can fail, so that lookups after a failed Open find nothing rather
    // than the previous file's lines.
    m_lines.clear();
    std::string bytes;
    std::error_code ec;
    // The test for a regular file turns a folder or a missing path away; passing `ec` makes it
    // report errors without throwing.
    if (!std::filesystem::is_regular_file(path, ec) || !platform::readFileBytes(path, bytes))
        return false;
    // Conversion comes before splitting, so the stored lines and the keys searched for are
    // compared in the same encoding.
    const std::string text = platform::gbkToUtf8(bytes);
    for (std::string_view line : platform::splitLines(text))
        m_lines.emplace_back(line);
    return true;
}

// Removes blanks at both ends but keeps tabs. A text of blanks alone gives an empty string.
std::string CIniFile_Tessaly::TrimSpaces(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Returns at the first line containing the name. *lineAfter can equal the number of lines when
// that is the last one, and is left unchanged when nothing is found.
bool CIniFile_Tessaly::FindSection(std::string_view section, std::size_t* lineAfter) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].find(section) != std::string::npos) {
            if (lineAfter)
                *lineAfter = i + 1;
            return true;
        }
    }
    return false;
}

bool CIniFile_Tessaly::GetString(std::string_view section, std::string_view key, std::string* pValue) const
{
    std::size_t i = 0;
    if (!FindSection(section, &i))
        return false;
    for (; i < m_lines.size(); ++i) {
        const std::string& line = m_lines[i];
        // The test looks at the whole line, so a bracket in a value also makes the line be passed
        // over.
        if (line.find('[') != std::string::npos)
            continue;
        const std::size_t equals = line.find('=');
        // A line that begins with "=" has no key part to compare.
        if (equals == std::string::npos || equals == 0)
            continue;
        // Only the part before the first "=" is searched, so a value that happens to contain the
        // key does not match. Upper and lower case differ.
        if (std::string_view(line).substr(0, equals).find(key) == std::string_view::npos)
            continue;
        *pValue = TrimSpaces(std::string_view(line).substr(equals + 1));
        return true;
    }
    return false;
}

bool CIniFile_Tessaly::GetInt(std::string_view section, std::string_view key, int* pValue) const
{
    // A key that is found but holds no number still counts as found and gives 0; only a missing
    // key returns false.
    std::string text;
    if (!GetString(section, key, &text))
        return false;
    *pValue = ParseInt(text);
    return true;
}

bool CIniFile_Tessaly::ImportOldProject(const std::filesystem::path& folder, const std::string& fileName,
                                        ConvertPar* pCoord, ProjectSettings* pSettings)
{
    if (!Open(folder / fileName))
        return false;
    // `old` holds its own copies of all values, so the lines can be released before the copying
    // starts.
    const OldProject old = readOldProject(*this);
    m_lines.clear();
    copyCoordinates(old, *pCoord);
    copySettings(old, *pSettings);
    return true;
}

} // namespace project

/*
 * Fills the tables of receiver models and echo-sounder formats and finds a row in them by its
 * stored index. Built-in rows are made in code; user rows come from text files, decoded from GBK
 * to UTF-8 and parsed into the same row types. Both parts are vectors of CDeviceTables, and a
 * lookup treats them as one list. BuildDeviceTables therefore has to run before a lookup: with no
 * built-in rows, index 0 would mean the first user row. Loading a file replaces only the user part
 * it feeds.
 */
#include "devices/device_tables.h"

#include "devices/sentence_fields.h"
#include "platform/text.h"

#include <array>

namespace {

// Indexed by the GpsDataFormat code, so the names must stay in the order of the enum: code 8 gives
// "GGK".
constexpr std::array<std::string_view, 10> kFormatNames = {
    "GGA", "GLL", "RMC", "BESTPOS", "NP", "CMC二进制", "BESTPOSB", "CSI", "GGK", "COMPASSBINARY",
};

// A user model reads as GGA, GGK, GLL and RMC.
const std::vector<int> kUserModelFormats = {kFormatGga, kFormatGgk, kFormatGll, kFormatRmc};

// The receivers' event-mark command: "A$MARK,*" and CR.
constexpr const char* kMarkCommand = "HEX:41 24 4D 41 52 4B 2C 2A 0D";
constexpr const char* kStarCrLf = "HEX:2A 0D 0A";

// Text commands carry their CR LF in the string here, while FormatGpsDef adds one itself. Written
// through it, such a command would be followed by an empty line, which closes the model in
// ParseGpsDef.
std::vector<GPSDevice> builtInReceivers()
{
    return {
        {"BraxeRTK R12T,R14T,R17T",
         {"HEX:02 00 64 11 00 00 00 03 00 01 00 07 08 29 00 06 00 00 00 00 00 B7 03"},
         {kFormatGga}},
        {"BraxeRTK R14C,R17C",
         {"unlogall com1\r\n", "log gpgga ontime 1\r\n", "log gpzda ontime 10\r\n", "log gpgsv ontime 5\r\n",
          "log com1 gpgsa ontime 5\r\n", "log gpvtg ontime 1\r\n", "log gpgst ontime 1\r\n", "saveconfig\r\n"},
         {kFormatGga}},
        {"BraxeRTK R12,R14,R17",
         {"unlogall\r\n", "ecutoff,10\r\n", "log,com1,bestposa,ontime,1\r\n", "log,com1,gpzda,ontime,10\r\n",
          "log,com1,gpgsa,ontime,5\r\n", "log,com1,gpgsv,ontime,5\r\n", "log,com1,refstationa,ontime,10\r\n",
          "undulation,user,0.0\r\n", "saveconfig\r\n"},
         {kFormatBestpos}},
        {"BraxeRTK R14,R17(2013)",
         {"#sic,,unlog,all\r\n", "#sic,,log,gpxxx\r\n", "#sic,,log,gga,ontime,1\r\n", "#sic,,log,gsa,ontime,10\r\n",
          "#sic,,log,gsv,ontime,10\r\n", "#sic,,log,zda,ontime,10\r\n", "#sic,,log,vtg,ontime,1\r\n",
          "#sic,,log,gst,ontime,1\r\n"},
         {kFormatGga}},
        {"Braxe信标机", {"DELAY:500", "DELAY:500"}, {kFormatGga}},
        {"其他接收机", {}, {kFormatGga, kFormatGgk, kFormatRmc, kFormatGll, kFormatCmcBinary, kFormatCsi}},
    };
}

// The line end defaults to CR, code 13; the binary format passes 0. The scale divides the depth
// field: with length 6 and scale 100, a field "001234" stands for 12.34 metres.
DefineSounder sounder(const char* name, const char* header, int start, int length, float scale, char invalid,
                      int kind, const char* mark, int channels, char end = 13)
{
    DefineSounder s;
    s.strName = name;
    s.strHeader = header;
    s.chEnd = end;
    s.nDepthStart = start;
    s.nDepthLen = length;
    s.fScale = scale;
    s.chInvalid = invalid;
    s.nKind = kind;
    s.nReserved = 0;
    s.strMarkCmd = mark;
    s.nChannel = channels;
    return s;
}

// The sounder handler reads rows 1, 2, 7, 10, 14, 16, 17 and 18 by their position: keep the order.
// Rows 9 and 14 declare no channel count; nothing reads it, one channel is assumed.
std::vector<DefineSounder> builtInSounders()
{
    return {
        sounder("Braxe单频", "$GPTLV", 8, 6, 1, '1', 3, "", 1),
        sounder("Braxe双频", "$GPTLQ", 8, 7, 1, '1', 3, "", 1),
        sounder("Braxe多通道", "$GPTLW", 8, 8, 1, 'E', 3, kStarCrLf, 8),
        sounder("无锡QMR-21F", "DT", 4, 6, 100, 'E', 3, kMarkCommand, 1),
        sounder("无锡QMR-47A", "C", 3, 5, 10, 'N', 1, kMarkCommand, 1),
        sounder("无锡QMR-47B", "DT", 4, 6, 10, 'E', 3, kMarkCommand, 1),
        sounder("无锡HY1600", "DT", 4, 6, 100, 'E', 3, "", 1),
        sounder("无锡HY1620", "et", 5, 6, 100, 'E', 3, kMarkCommand, 2),
        sounder("无锡ECHOTRAC", "et", 4, 6, 100, 'E', 3, "", 1),
        sounder("ODOM单频", "et", 4, 6, 100, 'E', 3, "", 1),
        sounder("ODOM双频", "et", 5, 6, 100, 'E', 3, "", 1),
        sounder("NMEA0183-DBT", "$SDDBT", 17, 6, 1, 'N', 1, "", 1),
        sounder("NMEA0183-DBS", "$SDDBS", 17, 6, 1, 'N', 1, "", 1),
        sounder("DESO25", "DA", 3, 8, 1, 'N', 1, "", 1),
        sounder("DESO30", "et", 0, 17, 100, 'D', 3, "", 1),
        sounder("Japan Fathomix", ":", 16, 5, 100, 'E', 3, kStarCrLf, 4),
        sounder("KUNDSEN-320M", "$PKEL,007", 18, 5, 1, 'E', 3, "$PKEL03", 1),
        sounder("Bathy 500DF", "et", 5, 6, 100, 'E', 3, kMarkCommand, 2),
        sounder("CIS2000", "AA 55", 0, 5, 1, 'E', 3, "", 1, 0),
    };
}

// The lines of a GBK text file as UTF-8; false when the file cannot be read.
bool readTextLines(const std::filesystem::path& path, std::string& utf8, std::vector<std::string_view>& lines)
{
    std::string bytes;
    if (!platform::readFileBytes(path, bytes))
        return false;
    utf8 = platform::gbkToUtf8(bytes);
    // The lines are views into utf8, not copies: the caller has to keep that string alive and
    // unchanged while it uses them.
    lines = platform::splitLines(utf8);
    return true;
}

// The returned pointer aims into one of the two vectors, so it holds only until that table is
// rebuilt or loaded again. With the 6 built-in receivers, index 5 is the last of them and index 6
// the first user row.
template <class Row>
const Row* rowAt(const std::vector<Row>& builtIn, const std::vector<Row>& user, int index)
{
    if (index < 0)
        return nullptr;
    const auto n = static_cast<std::size_t>(index);
    if (n < builtIn.size())
        return &builtIn[n];
    // n is at least builtIn.size() here, so the unsigned subtraction cannot wrap.
    if (n - builtIn.size() < user.size())
        return &user[n - builtIn.size()];
    return nullptr;
}

} // namespace

std::string GpsDataFormatName(int code)
{
    if (code < 0 || code >= static_cast<int>(kFormatNames.size()))
        return {};
    return std::string(kFormatNames[static_cast<std::size_t>(code)]);
}

void CDeviceTables::BuildDeviceTables()
{
    m_arrGpsDevice = builtInReceivers();
    m_arrSounder = builtInSounders();
}

// A model line ("[name]") opens a model; its command lines follow; an empty line closes it. A
// model is taken only when closed, and once: lines after the closing empty line are ignored until
// the next model line.
std::vector<GPSDevice> ParseGpsDef(const std::vector<std::string_view>& lines)
{
    std::vector<GPSDevice> models;
    GPSDevice current;
    bool open = false;
    for (const std::string_view line : lines) {
        // Tested before the command branch, so a line with both brackets anywhere in it opens a
        // model and is never stored as a command. A model still open at that point is dropped.
        if (line.find('[') != std::string_view::npos && line.find(']') != std::string_view::npos) {
            current = GPSDevice{};
            current.strName = line.size() >= 2 ? std::string(line.substr(1, line.size() - 2)) : std::string();
            current.arrFormat = kUserModelFormats;
            open = true;
        } else if (!line.empty()) {
            if (open)
                current.arrCommand.emplace_back(line);
        } else if (open) {
            models.push_back(std::move(current));
            current = GPSDevice{};
            open = false;
        }
    }
    // A model still open after the last line is left out, so the last model needs its closing
    // empty line too.
    return models;
}

// The empty line after each model is what makes ParseGpsDef accept it: model "A" with the command
// "log" becomes "[A]", "log" and an empty line.
std::string FormatGpsDef(const std::vector<GPSDevice>& models)
{
    std::string text;
    for (const GPSDevice& model : models) {
        text += "[" + model.strName + "]\r\n";
        for (const std::string& command : model.arrCommand)
            text += command + "\r\n";
        text += "\r\n";
    }
    return text;
}

bool CDeviceTables::LoadGpsDefFile(const std::filesystem::path& folder)
{
    std::string utf8;
    std::vector<std::string_view> lines;
    if (!readTextLines(folder / kGpsDefFile, utf8, lines))
        return false;
    // Parsing copies names and commands into strings of their own, so the rows outlive the local
    // text.
    m_arrUserGpsDevice = ParseGpsDef(lines);
    return true;
}

bool CDeviceTables::WriteGpsDefFile(const std::filesystem::path& folder, const std::vector<GPSDevice>& models)
{
    platform::TextFileWriter writer;
    writer.text(FormatGpsDef(models));
    return writer.commit(folder / kGpsDefFile);
}

// The end character is given as a number, "13" for CR, but the invalid mark as the character
// itself. No field holds the channel count, so nChannel keeps its default of 1.
DefineSounder ParseSounderDefLine(std::string_view line)
{
    const devices::SentenceFields<10> f(line);
    DefineSounder s;
    s.strName = f[0];
    s.strHeader = f[1];
    s.chEnd = static_cast<char>(devices::readInt(f[2]));
    s.nDepthStart = devices::readInt(f[3]);
    s.nDepthLen = devices::readInt(f[4]);
    s.fScale = devices::readFloat(f[5]);
    s.chInvalid = devices::firstChar(f[6]);
    s.nKind = devices::readInt(f[7]);
    s.nReserved = devices::readInt(f[8]);
    s.strMarkCmd = f[9];
    return s;
}

bool CDeviceTables::LoadSounderDef(const std::filesystem::path& folder)
{
    std::string utf8;
    std::vector<std::string_view> lines;
    if (!readTextLines(folder / kSounderDefFile, utf8, lines))
        return false;
    // Cleared only once the file was read, so a failure keeps the former rows. Each non-empty line
    // becomes a row; inserting one in mid-file shifts the indexes of the rows after it.
    m_arrUserSounder.clear();
    for (const std::string_view line : lines) {
        if (!line.empty())
            m_arrUserSounder.push_back(ParseSounderDefLine(line));
    }
    return true;
}

const GPSDevice* CDeviceTables::GpsDeviceAt(int index) const
{
    return rowAt(m_arrGpsDevice, m_arrUserGpsDevice, index);
}

const DefineSounder* CDeviceTables::SounderAt(int index) const
{
    return rowAt(m_arrSounder, m_arrUserSounder, index);
}

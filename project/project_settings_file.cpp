// The project settings record's defaults and its file (.tak).
#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "devices/port_list.h"
#include "platform/text.h"
#include "project/project_version.h"
#include "project/config_file.h"
#include "project/number_text.h"
#include "project/settings_visitors.h"
#include "project/survey_file_save.h"

namespace project {
namespace {

// The seven members come by reference because a port is seven separately named fields of the
// record, not a struct of its own. Only number and rate differ from port to port; the other five
// get the same start values everywhere, so a change here changes every port's default.
void setPort(int& port, int& baud, int& parity, int& bytesize, int& stopbit, int& dtr, int& rts, int number,
             int rate)
{
    port = number;
    baud = rate;
    parity = 0;
    bytesize = 8;
    stopbit = 0;
    dtr = 1;
    rts = 0;
}

// Pastes p into the member names: PORT_DEFAULTS(s, Gps1, 1, 9600) passes s.nGps1Port,
// s.nGps1Bandrate and so on to setPort. All arguments are ints, so the compiler would not notice
// two swapped members; keep their order equal to that of setPort's parameters.
#define PORT_DEFAULTS(s, p, number, rate)                                                              \
    setPort(s.n##p##Port, s.n##p##Bandrate, s.n##p##Parity, s.n##p##Bytesize, s.n##p##Stopbit, s.n##p##DTR, \
            s.n##p##RTS, number, rate)

// Builds key and member from the same word: PORT_KEYS(v, s, Gps2) visits the key "nGps2Port" with
// s.nGps2Port, so the two cannot drift apart. It expands to seven separate statements, so it must
// not stand as the body of an if without braces.
#define PORT_KEYS(v, s, p)                                                                             \
    v.integer("n" #p "Port", s.n##p##Port);                                                            \
    v.integer("n" #p "Bandrate", s.n##p##Bandrate);                                                    \
    v.integer("n" #p "Parity", s.n##p##Parity);                                                        \
    v.integer("n" #p "Bytesize", s.n##p##Bytesize);                                                    \
    v.integer("n" #p "Stopbit", s.n##p##Stopbit);                                                      \
    v.integer("n" #p "DTR", s.n##p##DTR);                                                              \
    v.integer("n" #p "RTS", s.n##p##RTS)

// Sections 1 to 20 of the file, in their order. The keys are the file's own spellings.
template <class V>
void visitSettings(V& v, ProjectSettings& s, ProjectFrameData& f, bool lineNumbers)
{
    // One walk serves every purpose: the visitor decides whether a key is written, read, checked
    // or ignored. A key added here is therefore written and read without further code, and its
    // name must not change, since existing files hold it. A section call applies to all keys after
    // it up to the next one.
    v.section("SoftInfo");
    v.text("szSoftVersion", s.szSoftVersion);

    ProjectBaseInfo& b = s.BaseInfo;
    v.section("BaseInformation");
    v.text("strProjName", b.strProjName);
    v.text("strConstructCo", b.strConstructCo);
    v.text("strConstructAdr", b.strConstructAdr);
    v.text("timeConstruct", b.timeConstruct);
    v.text("strOperateName", b.strOperateName);
    v.text("strOther", b.strOther);
    v.text("strProjFileName", b.strProjFileName);
    v.text("strProjFilePath", b.strProjFilePath);
    v.text("timeCreate", b.timeCreate);
    v.text("timeModify", b.timeModify);

    v.section("NiheFlag");
    v.integer("nPlaneNihe", s.nPlaneNihe);
    v.integer("nCurveNihe", s.nCurveNihe);

    v.section("GPS1 Port");
    PORT_KEYS(v, s, Gps1);
    v.section("GPS2 Port");
    PORT_KEYS(v, s, Gps2);
    v.section("Sounder Port");
    PORT_KEYS(v, s, Sounder);
    v.section("Compass Port");
    PORT_KEYS(v, s, Compass);
    v.section("Fixbox Port");
    PORT_KEYS(v, s, Fixbox);
    v.section("Height Port");
    PORT_KEYS(v, s, Height);
    v.section("MiniLPS Port");
    PORT_KEYS(v, s, MiniLPS);
    v.section("Other Port");
    PORT_KEYS(v, s, Other);

    v.section("Device Type");
    v.integer("nGPS1Type", s.nGPS1Type);
    v.integer("nGPS2Type", s.nGPS2Type);
    v.integer("nGPS1Frequency", s.nGPS1Frequency);
    v.integer("nGPS2Frequency", s.nGPS2Frequency);
    v.integer("nSounderType", s.nSounderType);
    v.integer("nCompassType", s.nCompassType);
    v.integer("nFixboxType", s.nFixboxType);
    v.integer("nSlopeType", s.nSlopeType);

    v.section("Data Format");
    v.fixed("GPS1Anth", s.GPS1Anth, 3);
    v.fixed("GPS2Anth", s.GPS2Anth, 3);
    v.fixed("dGMTTime", s.dGMTTime, 3);
    v.fixed("dMapRotate", s.dMapRotate, 3);
    v.integer("nGPS1DifFormat", s.nGPS1DifFormat);
    v.integer("nGPS2DifFormat", s.nGPS2DifFormat);
    v.fixed("GPS1Offsetx", s.GPS1Offsetx, 3);
    v.fixed("GPS1Offsety", s.GPS1Offsety, 3);
    v.fixed("GPS1Offseth", s.GPS1Offseth, 3);
    v.fixed("GPS1SurveyOffsetx", s.GPS1SurveyOffsetx, 3);
    v.fixed("GPS1SurveyOffsety", s.GPS1SurveyOffsety, 3);
    v.fixed("GPS1SurveyOffseth", s.GPS1SurveyOffseth, 3);
    v.fixed("GPS2Offsetx", s.GPS2Offsetx, 3);
    v.fixed("GPS2Offsety", s.GPS2Offsety, 3);
    v.fixed("GPS2Offseth", s.GPS2Offseth, 3);
    v.fixed("GPS2SurveyOffsetx", s.GPS2SurveyOffsetx, 3);
    v.fixed("GPS2SurveyOffsety", s.GPS2SurveyOffsety, 3);
    v.fixed("GPS2SurveyOffseth", s.GPS2SurveyOffseth, 3);
    v.fixed("GPS1LimitAngle", s.GPS1LimitAngle, 3);
    v.integer("nGPS1Format", s.nGPS1Format);
    v.integer("nGPS2Format", s.nGPS2Format);
    v.integer("nSounderFormat", s.nSounderFormat);
    v.integer("nCompassFormat", s.nCompassFormat);
    v.integer("nFixboxFormat", s.nFixboxFormat);
    v.integer("nSlopeOutput", s.nSlopeOutput);
    v.integer("nFixcommandtype", s.nFixcommandtype);
    v.text("szfixcommand", s.szfixcommand);

    v.section("Device Use or not");
    v.integer("nGPS1Use", s.nGPS1Use);
    v.integer("nGPS2Use", s.nGPS2Use);
    v.integer("nGps1SBASFormat", s.nGps1SBASFormat);
    v.integer("nGps2SBASFormat", s.nGps2SBASFormat);
    v.integer("nSounderUse", s.nSounderUse);
    v.integer("nCompassUse", s.nCompassUse);
    v.integer("nFixboxUse", s.nFixboxUse);
    v.integer("nOtherUse", s.nOtherUse);
    v.integer("nSlopeUse", s.nSlopeUse);
    v.integer("nMiniLPSUse", s.nMiniLPSUse);
    v.integer("bInputCompass", s.bInputCompass);
    v.fixed("dInputCompass", s.dInputCompass, 12);
    v.fixed("dCompassCor", s.dCompassCor, 3);
    v.fixed("dSounderDelay", s.dSounderDelay, 3);

    DataSaveConfig& c = s.SaveConfig;
    v.section("Data Save Config");
    // These two values live in the frame data, not in the settings record, which is why the walk
    // takes both. Reading a project with m_frame thus changes the frame's draught too, and a
    // caller that only wants to check a file has to pass a frame of its own.
    v.fixed("dDraft", f.m_dShipDraft, 3);
    v.integer("bShowDraft", f.m_bShowDraftLine);
    v.integer("GPS1Condition", c.GPS1Condition);
    v.integer("GPS1Mode", c.GPS1Mode);
    v.fixed("GPS1Dis", c.GPS1Dis, 3);
    v.integer("GPS1Time", c.GPS1Time);
    v.integer("GPS2Collect", c.GPS2Collect);
    v.integer("GPS2SaveSync", c.GPS2SaveSync);
    v.integer("GPS2Condition", c.GPS2Condition);
    v.integer("GPS2Mode", c.GPS2Mode);
    v.fixed("GPS2Dis", c.GPS2Dis, 3);
    v.integer("GPS2Time", c.GPS2Time);
    v.integer("DeepMode", c.DeepMode);
    v.text("strSaveFileName", c.strSaveFileName);
    v.text("strSaveFilePath", c.strSaveFilePath);
    // A project made from another keeps its own line numbers.
    if (lineNumbers) {
        // ReadProjectSettings passes lineNumbers as false for a template. The two keys are then
        // not visited at all, so the members keep what the caller's record held before the read.
        // The writer and the checks pass true.
        v.integer("nGPS1PtNo", c.nGPS1PtNo);
        v.integer("nGPS2PtNo", c.nGPS2PtNo);
    }
    v.integer("nGPS1GetPtNameMode", c.nGPS1GetPtNameMode);
    v.integer("nGPS2GetPtNameMode", c.nGPS2GetPtNameMode);
    v.integer("nSavePtCount", c.nSavePtCount);
    v.integer("bUnlimitSave", c.bUnlimitSave);

    v.section("BaseStation");
    // Latitude and longitude need far more digits than the lengths: three decimals of a degree
    // would place the base station only to about 100 metres, ten resolve about 0.01 millimetre.
    v.fixed("Lat Value", s.dBaseLat, 10);
    v.fixed("Lon Value", s.dBaseLon, 10);
    v.fixed("Alt Value", s.dBaseAlt, 6);
    v.text("Base ID", s.szBaseID);
    v.integer("BaseFormat", s.BaseFormat);
    v.integer("BaseInter", s.BaseInter);
    v.fixed("BaseAntH", s.BaseAntH, 3);

    v.section("WorkRange");
    v.integer("nDisRange", s.nDisRange);
    v.fixed("dRangeXs", s.dRangeXs, 3);
    v.fixed("dRangeYw", s.dRangeYw, 3);
    v.fixed("dRangeWidth", s.dRangeWidth, 3);
    v.fixed("dRangeHeight", s.dRangeHeight, 3);
    v.integer("nRangeScale", s.nRangeScale);

    v.section("GraphInformation");
    v.fixed("GraphX1", s.GraphX1, 3);
    v.fixed("GraphY1", s.GraphY1, 3);
    v.fixed("GraphX2", s.GraphX2, 3);
    v.fixed("GraphY2", s.GraphY2, 3);
    v.fixed("GraphScale", s.GraphScale, 6);
    v.fixed("GraphCellLength", s.GraphCellLength, 3);
    // An integer in memory but a decimal number in the file, hence the separate visitor call
    // instead of integer().
    v.integerAsFixed("GraphCellPixel", s.GraphCellPixel, 3);

    v.section("Other Seting");
    v.integer("nSbxSel", s.nSbxSel);
    v.integer("nSbxBaud", s.nSbxBaud);
    v.integer("bShowTrack", s.bShowTrack);
    v.integer("bShowTrackLine", s.bShowTrackLine);
    v.integer("bFilter", s.bFilter);
    v.integer("bShowPtName", s.bShowPtName);

    v.section("UseDefStr Port");
    // No section call follows, so all keys down to dCircleRaduis belong to this section, also
    // those that have nothing to do with the port. multichannelFault names [UseDefStr Port] for
    // szMultichannel for this reason.
    PORT_KEYS(v, s, UseDefStr);
    v.integer("nUseDefStrUse", s.nUseDefStrUse);
    v.text("szUseDefStrInter", s.szUseDefStrInter);
    v.text("szUseDefStrFormat", s.szUseDefStrFormat);
    v.text("szMultichannel", s.szMultichannel);
    v.integer("bAutoStart", s.bAutoStart);
    v.integer("bShowNode", s.bShowNode);
    v.integer("bAutoChangeChannel", s.bAutoChangeChannel);
    v.text("szCrossfile", s.szCrossfile);
    v.integer("nHeadingSmooth", s.nHeadingSmooth);
    v.integer("nPosSmooth", s.nPosSmooth);
    v.integer("bNetSend", s.bNetSend);
    v.text("strIP", s.strIP);
    v.integer("lport", s.lport);
    v.text("strRoverID", s.strRoverID);
    v.integer("bDisplayCircle", s.bDisplayCircle);
    v.fixed("dCircleRaduis", s.dCircleRaduis, 3);
}

// This section is handled outside visitSettings because its keys depend on the number of channels.
// Writer, reader, checkLayoutTail and isSettingsText share the name through this constant.
constexpr const char* kMultiChnSection = "MultiChnConifgData";
// 65280 is 0x00FF00, only the middle byte set. A channel without a stored colour gets it.
constexpr std::uint32_t kGreen = 65280;
// A damaged channel count must not make the reader build millions of channels.
constexpr int kMaxChannels = 256;

// channelKey("levelOffset_", 3) gives "levelOffset_3". The underscore at the end of the name
// matters: keyRange recognises a numbered family of keys by it.
std::string channelKey(const char* name, int n) { return name + FormatInt(n); }

// szMultichannel: up to 16 records "channel,x,y,z,use" separated by ";".
void parseMultichannel(const std::string& text, std::array<MultiChnOffset, 16>& table)
{
    // Returns the field at index by dropping that many separators from the front. In "1,0.5,2"
    // index 1 gives "0.5" and index 2 gives "2", as a missing separator at the end lets substr
    // take the rest; index 3 finds too few separators and gives an empty view.
    auto part = [](std::string_view s, char sep, int index) -> std::string_view {
        for (int i = 0; i < index; ++i) {
            size_t p = s.find(sep);
            if (p == std::string_view::npos)
                return {};
            s.remove_prefix(p + 1);
        }
        return s.substr(0, s.find(sep));
    };
    // All 16 entries are assigned even when the text has fewer records, so nothing of a previously
    // read project stays in the table. The position of a record picks the entry, not its channel
    // number: the first record goes to table[0] whatever channel it names.
    for (int i = 0; i < 16; ++i) {
        std::string_view record = part(text, ';', i);
        MultiChnOffset& e = table[i];
        e.nChannel = ParseInt(part(record, ',', 0));
        e.x = static_cast<float>(platform::parseLeadingDouble(part(record, ',', 1)));
        e.y = static_cast<float>(platform::parseLeadingDouble(part(record, ',', 2)));
        e.z = static_cast<float>(platform::parseLeadingDouble(part(record, ',', 3)));
        e.nUse = ParseInt(part(record, ',', 4));
    }
}

// Tells which receiver recorded last by the "_2" that ReadProjectSettings appends to the stem when
// the file holds the second receiver's counter. writeSettingsText picks the counter's key with it,
// so mark and test must stay alike.
bool lastRecordWasGps2(const ProjectFrameData& f) { return f.m_szLastRecordStem.find("_2") != std::string::npos; }

// The values a key of the file may hold. Ports are COM numbers, the serial settings the codes of
// the port dialog; lengths are metres, angles degrees, times of the recording rules milliseconds.
struct KeyRange {
    // A whole key in kKeyRanges, the start of a numbered family there when it ends in an
    // underscore, or the end of a key in kSuffixRanges. It must not be empty, because keyRange
    // looks at its last character.
    std::string_view key;
    platform::NumberRange range;
};

// The limits of a 32-bit int. A double holds both exactly, so one range type can serve integers
// and decimals.
constexpr platform::NumberRange kAnyInt{-2147483648.0, 2147483647.0};
constexpr platform::NumberRange kAngle{-360.0, 360.0};
// The fallback for decimal keys without an entry of their own, wide enough for plane coordinates
// such as the default dRangeXs of 2558000.
constexpr platform::NumberRange kPlane{-1.0e9, 1.0e9};
// Antenna heights, offsets on the vessel, the draught and the channels' offsets.
constexpr platform::NumberRange kOnBoard{-1000.0, 1000.0};

// Keys matched by how their name ends: the eight serial ports of the file share their settings.
constexpr KeyRange kSuffixRanges[] = {
    {"Port", {0.0, double(kMaxStoredComNumber)}}, {"Bandrate", {0.0, 4.0e6}}, {"Parity", {0.0, 4.0}}, {"Bytesize", {0.0, 8.0}},
    {"Stopbit", {0.0, 2.0}},  {"DTR", {0.0, 3.0}},        {"RTS", {0.0, 3.0}},
};

// An entry such as "levelOffset_" covers the keys of all channels. The graph's scale, cell length
// and cell pixels start above zero, since the scale is a length divided by pixels and neither zero
// nor a negative value makes sense there. The colour's upper limit is the largest unsigned 32-bit
// number, the type the colour is converted to on reading.
constexpr KeyRange kKeyRanges[] = {
    {"GPS1Anth", kOnBoard}, {"GPS2Anth", kOnBoard}, {"BaseAntH", kOnBoard}, {"dDraft", kOnBoard},
    {"MainPointOffset", kOnBoard}, {"levelOffset_", kOnBoard}, {"levelYOffset_", kOnBoard},
    {"GPS1Offsetx", kOnBoard}, {"GPS1Offsety", kOnBoard}, {"GPS1Offseth", kOnBoard},
    {"GPS1SurveyOffsetx", kOnBoard}, {"GPS1SurveyOffsety", kOnBoard}, {"GPS1SurveyOffseth", kOnBoard},
    {"GPS2Offsetx", kOnBoard}, {"GPS2Offsety", kOnBoard}, {"GPS2Offseth", kOnBoard},
    {"GPS2SurveyOffsetx", kOnBoard}, {"GPS2SurveyOffsety", kOnBoard}, {"GPS2SurveyOffseth", kOnBoard},
    {"dGMTTime", {-24.0, 24.0}}, {"dMapRotate", kAngle}, {"GPS1LimitAngle", kAngle},
    {"dInputCompass", kAngle}, {"dCompassCor", kAngle}, {"dSounderDelay", {-1.0e6, 1.0e6}},
    {"GPS1Dis", {0.0, 1.0e6}}, {"GPS2Dis", {0.0, 1.0e6}}, {"GPS1Time", {0.0, 86400000.0}},
    {"GPS2Time", {0.0, 86400000.0}}, {"Lat Value", kAngle}, {"Lon Value", kAngle}, {"Alt Value", {-1.0e5, 1.0e5}},
    {"GraphScale", {1.0e-9, 1.0e9}}, {"GraphCellLength", {1.0e-6, 1.0e9}}, {"GraphCellPixel", {1.0, 1.0e4}},
    {"dCircleRaduis", {0.0, 1.0e6}}, {"lport", {0.0, 65535.0}}, {"ChnNum", {0.0, double(kMaxChannels)}},
    {"DectectorCLolor_", {0.0, 4294967295.0}},
};

// Looks for an exact or family entry first, then for a known ending, and returns the first match.
// "nGps1Bandrate" has no entry in the first table but ends in "Bandrate", which gives 0 to
// 4000000; "nPlaneNihe" matches nothing and gets the caller's fallback. The comparison is
// case-sensitive.
platform::NumberRange keyRange(std::string_view key, platform::NumberRange otherwise)
{
    for (const KeyRange& k : kKeyRanges)
        if (key == k.key || (k.key.back() == '_' && key.starts_with(k.key)))
            return k.range;
    // "lport" is the network port, not a serial one: the exact names come first.
    for (const KeyRange& k : kSuffixRanges)
        if (key.ends_with(k.key))
            return k.range;
    return otherwise;
}


// The section names of the file's layout, collected by walking it.
struct SectionNames {
    // A visitor that notes sections and ignores keys. visitSettings is a template, so no base
    // class is needed, but every kind of call the walk makes must have a method here, even an
    // empty one, or this file no longer compiles.
    std::vector<std::string> names;
    void section(std::string_view name) { names.emplace_back(name); }
    void integer(std::string_view, int&) {}
    void fixed(std::string_view, double&, int) {}
    void text(std::string_view, std::string&) {}
    void integerAsFixed(std::string_view, int&, int) {}
};

// A settings file holds text and at least one section of the layout. An older file may lack keys
// and sections, but one with none at all, or with a zero byte no text file holds, is not this
// program's settings: reading it would leave every setting at its default.
bool isSettingsText(const std::string& bytes, const CConfigFile& file)
{
    // Searched in the raw bytes, before anything is concluded from the parsed sections.
    if (bytes.find('\0') != std::string::npos)
        return false;
    // The expected names come from the walk itself, so a section added to visitSettings is known
    // here without a second list. The record and the frame serve only as targets for the walk's
    // references.
    SectionNames layout;
    ProjectSettings settings;
    ProjectFrameData frame;
    visitSettings(layout, settings, frame, true);
    // The channel section is not part of the walk and is added by hand. GPSPotNum is not, so a
    // file with that section alone does not count as settings.
    layout.names.emplace_back(kMultiChnSection);
    for (const auto& section : file.Sections())
        if (std::find(layout.names.begin(), layout.names.end(), section.name) != layout.names.end())
            return true;
    return false;
}

// The channel section and the point counter, walked by the checked reader as the read takes them.
void checkLayoutTail(CheckedSettingsReader& reader, const CConfigFile& file)
{
    // Follows the part of ReadProjectSettings after its visitSettings call and has to change
    // together with it. The values land in throwaway variables; what counts is what the reader
    // notes as refused or missing on the way.
    reader.section(kMultiChnSection);
    double offset = 0.0;
    int number = 0;
    reader.fixed("MainPointOffset", offset, 3);
    reader.integer("DisPlayDectector", number);
    int count = 0;
    reader.integer("ChnNum", count);
    // The channel keys are numbered by channel id, which need not run 1 to n: those the reader
    // takes are checked where they are, and their absence is no loss.
    std::string value;
    for (int k = 1; k <= count; ++k) {
        for (const char* name : {"levelOffset_", "levelYOffset_"})
            if (const std::string key = channelKey(name, k); file.FindValue(kMultiChnSection, key, value))
                reader.fixed(key, offset, 3);
        for (const char* name : {"bUsed_", "DectectorCLolor_"})
            if (const std::string key = channelKey(name, k); file.FindValue(kMultiChnSection, key, value))
                reader.integer(key, number);
    }
    // The file holds the counter of the receiver that recorded last, either of the two.
    reader.section("GPSPotNum");
    // With neither key present GPS1PotNum is asked for, so a file that must be whole and has no
    // counter is reported as having lost that one.
    const bool gps2 = file.FindValue("GPSPotNum", "GPS2PotNum", value);
    reader.integer(gps2 ? "GPS2PotNum" : "GPS1PotNum", number);
}

// The offsets of szMultichannel that are given must be numbers an offset can be.
std::string multichannelFault(const std::string& text)
{
    // Cuts one record after another off the front. The min is needed for a last record without a
    // closing ";": with 10 characters left, record.size() + 1 is 11, and removing more than the
    // view holds is undefined. Records after the sixteenth are examined as well.
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::string_view record = rest.substr(0, rest.find(';'));
        rest.remove_prefix(std::min(rest.size(), record.size() + 1));
        std::string_view fields = record;
        // Field 0, the channel, is passed over, fields 1 to 3 are x, y and z, and the fifth, use,
        // is not reached. In "01,0.5,abc,0,1" the field at i = 2 is no number, so the whole record
        // is returned as the fault. An empty field is accepted, as is a record that ends early.
        for (int i = 0; i < 4 && !fields.empty(); ++i) {
            const std::string_view field = fields.substr(0, fields.find(','));
            fields.remove_prefix(std::min(fields.size(), field.size() + 1));
            const std::optional<double> value = platform::parseWholeFinite(field);
            if (i > 0 && !field.empty() && !(value && kOnBoard.holds(*value)))
                return "[UseDefStr Port] szMultichannel=" + std::string(record);
        }
    }
    return {};
}

// What a checked read of the whole file meets: the first refused value, else the first lost key
// when the file must be whole.
std::string settingsFault(const CConfigFile& file, bool mustBeWhole)
{
    // The check reads into a record and a frame of its own, so the open project stays untouched
    // whatever the file holds.
    ProjectSettings settings;
    ProjectFrameData frame;
    CheckedSettingsReader reader(file, ProjectSettingsNumberRange, ProjectSettingsIntegerRange);
    visitSettings(reader, settings, frame, true);
    checkLayoutTail(reader, file);
    // szMultichannel is plain text to the reader, so its offsets need this extra look. It comes
    // after the walk, which fills the text, and only when the reader itself refused nothing, so
    // the reader's finding has precedence.
    std::string refused = reader.refused().empty() ? multichannelFault(settings.szMultichannel) : reader.refused();
    if (!refused.empty())
        return std::string(kRefusedStoredValueReason) + refused;
    // A lost key is reported only when no value was refused. Without mustBeWhole it is no fault,
    // which lets files of other versions lack keys that came or went between versions.
    if (mustBeWhole && !reader.missing().empty())
        return std::string(kLostKeyReason) + reader.missing();
    return {};
}

} // namespace

// Both functions search the same tables and differ only in the fallback for an unlisted key: plane
// coordinates for decimals, the full int range for integers.
platform::NumberRange ProjectSettingsNumberRange(std::string_view key) { return keyRange(key, kPlane); }
platform::NumberRange ProjectSettingsIntegerRange(std::string_view key) { return keyRange(key, kAnyInt); }

std::string RefusedFileText(std::string_view message, const std::filesystem::path& path, std::string_view fault)
{
    return std::string(message) + "\n" + path.string() + "\n" + std::string(fault);
}

// Returns an empty text when there is nothing to object to, else the reason. The checks go from
// coarse to fine: can it be read, is it a settings file at all, is each value acceptable and, for
// a file of this version, is each key there.
std::string ProjectSettingsFileFault(const std::filesystem::path& path, std::string_view softVersion)
{
    std::error_code ec;
    // A missing file is no fault here; ReadProjectSettings has already failed in Load by then. The
    // overload with an error code is used so that a file system error does not throw.
    if (!std::filesystem::exists(path, ec))
        return {};
    std::string bytes;
    CConfigFile file;
    // The file is taken in twice: the bytes for the search for zeros, the parsed form for sections
    // and keys.
    if (!ReadExistingFile(path, bytes) || !file.Load(path))
        return std::string(kNotSettingsTextReason);
    if (!isSettingsText(bytes, file))
        return std::string(kNotSettingsTextReason);
    // Every version writes the whole layout; a file of this version that lacks a part of it lost it.
    return settingsFault(file, IsOwnVersionSettingsFile(file, softVersion));
}

// False when the version key is absent, so such a file is not required to be whole. Versions are
// compared as numbers: a file with "2014.8.8(beta)" counts as the own version of a program
// "2014.08.08".
bool IsOwnVersionSettingsFile(const CConfigFile& file, std::string_view softVersion)
{
    std::string version;
    return file.GetString("SoftInfo", "szSoftVersion", version) &&
           CompareProjectVersion(version, softVersion) == ProjectAge::Same;
}

// Sets the record only, apart from its MultiChn, which keeps what it held. The method is const and
// leaves the frame alone, including the draught that is stored in the same file.
void CSurveyFileSave::InitProjectSettingsDefaults(ProjectSettings& s) const
{
    s.bConverting = 0;
    s.nOpenFailCount = 0;
    // With this stamp a file written from the record counts as one of the running version, and
    // ProjectSettingsFileFault then demands every key of the layout.
    s.szSoftVersion = m_frame.m_szSoftVersion;
    s.BaseInfo = ProjectBaseInfo();
    s.nPlaneNihe = 0;
    s.nCurveNihe = 0;
    s.nGPS1Use = 1;
    s.nGPS2Use = 0;
    s.nGps1SBASFormat = 0;
    s.nGps2SBASFormat = 0;
    s.nSounderUse = 1;
    s.nCompassUse = 0;
    s.nFixboxUse = 0;
    s.nSlopeUse = 0;
    s.nMiniLPSUse = 0;
    PORT_DEFAULTS(s, Gps1, 1, 9600);
    PORT_DEFAULTS(s, Gps2, 2, 9600);
    PORT_DEFAULTS(s, Sounder, 20, 9600);
    PORT_DEFAULTS(s, Compass, 4, 9600);
    PORT_DEFAULTS(s, Fixbox, 5, 9600);
    PORT_DEFAULTS(s, Other, 6, 9600);
    PORT_DEFAULTS(s, Height, 9, 9600);
    PORT_DEFAULTS(s, MiniLPS, 9, 19200);
    s.nSlopeType = 0;
    s.nUseDefStrUse = 0;
    PORT_DEFAULTS(s, UseDefStr, 7, 9600);
    s.szUseDefStrInter = ",";
    s.szUseDefStrFormat = "0:1:2:3:";
    s.nGPS1Type = 4;
    s.nGPS2Type = 4;
    s.nGPS1Frequency = 1;
    s.nGPS2Frequency = 1;
    s.GPS1Anth = 0.0;
    s.GPS2Anth = 0.0;
    s.dGMTTime = 8.0;
    s.dMapRotate = 0.0;
    s.nGPS1DifFormat = 0;
    s.nGPS2DifFormat = 0;
    s.GPS1LimitAngle = 10.0;
    s.nGPS1Format = 0;
    s.nGPS2Format = 0;
    s.nSounderType = 0;
    s.nCompassType = 0;
    s.nFixboxType = 0;
    s.GPS1Offsetx = s.GPS1Offsety = s.GPS1Offseth = 0.0;
    s.GPS1SurveyOffsetx = s.GPS1SurveyOffsety = s.GPS1SurveyOffseth = 0.0;
    s.GPS2Offsetx = s.GPS2Offsety = s.GPS2Offseth = 0.0;
    s.GPS2SurveyOffsetx = s.GPS2SurveyOffsety = s.GPS2SurveyOffseth = 0.0;
    s.bInputCompass = 0;
    s.dInputCompass = 0.0;
    s.dCompassCor = 0.0;
    s.dSounderDelay = 0.0;
    s.nOtherUse = 0;
    s.nSounderFormat = 5;
    s.nCompassFormat = 0;
    s.nFixboxFormat = 0;
    s.nFixcommandtype = 0;
    s.szfixcommand.clear();

    DataSaveConfig& c = s.SaveConfig;
    c.GPS1Condition = 0;
    c.GPS1Mode = 0;
    // Five metres, and below it 3000 milliseconds, that is 3 seconds; the second receiver starts
    // with the same values.
    c.GPS1Dis = 5.0;
    c.GPS1Time = 3000;
    c.GPS2Collect = 0;
    c.GPS2SaveSync = 1;
    c.GPS2Condition = 0;
    c.GPS2Mode = 0;
    c.GPS2Dis = 5.0;
    c.GPS2Time = 3000;
    c.DeepMode = 0;
    c.strSaveFileName = "Ln";
    c.strSaveFilePath.clear();
    c.nGPS1PtNo = 0;
    c.nGPS2PtNo = 0;
    c.nGPS1GetPtNameMode = 0;
    c.nGPS2GetPtNameMode = 0;
    c.nSavePtCount = 5000;
    c.bUnlimitSave = 0;

    s.dBaseLat = s.dBaseLon = s.dBaseAlt = 0.0;
    s.szBaseID.clear();
    s.BaseFormat = 0;
    s.BaseInter = 1;
    s.BaseAntH = 0.0;
    s.nDisRange = 0;
    s.dRangeXs = 2558000.0;
    s.dRangeYw = 435000.0;
    s.dRangeWidth = 50000.0;
    s.dRangeHeight = 30000.0;
    s.nRangeScale = 1000;
    // The graph's first corner lies 40 in x and 20 in y inside the work range, which starts at
    // 2558000 and 435000.
    s.GraphX1 = 2558040.0;
    s.GraphY1 = 435020.0;
    s.GraphX2 = 0.0;
    s.GraphY2 = 0.0;
    // 75 pixels show 10 metres.
    s.GraphCellLength = 10.0;
    s.GraphCellPixel = 75;
    // Derived, so it must follow the two lines above: 10.0 / 75 is about 0.1333 metres per pixel.
    // The length is a double, so this is no integer division. The file keeps six decimals,
    // 0.133333.
    s.GraphScale = s.GraphCellLength / s.GraphCellPixel;
    s.m_dViewRotation = 0.0;
    s.nSbxSel = 0;
    s.nSbxBaud = 0;
    s.bShowTrack = 1;
    s.bShowTrackLine = 0;
    s.bFilter = 1;
    s.bShowPtName = 1;
    // The loop below appends, so the text has to be empty first; otherwise a second call on the
    // same record would leave 32 entries.
    s.szMultichannel.clear();
    // Yields "01,0.00,0.00,0.00,0;" up to "16,0.00,0.00,0.00,0;", 16 records of 20 characters in
    // the form parseMultichannel splits, each with its use flag at 0.
    for (int n = 1; n <= 16; ++n)
        s.szMultichannel += (n < 10 ? "0" : "") + FormatInt(n) + ",0.00,0.00,0.00,0;";
    s.bAutoStart = 0;
    s.bShowNode = 0;
    s.bAutoChangeChannel = 0;
    s.nSlopeOutput = 0;
    s.szCrossfile.clear();
    s.nHeadingSmooth = 0;
    s.nPosSmooth = 0;
    s.bNetSend = 0;
    s.strIP = kDefaultServerIp;
    s.lport = 6065;
    s.strRoverID = kDefaultRoverId;
    s.bDisplayCircle = 0;
    s.dCircleRaduis = 1.0;
}

// The settings are taken by value because visitSettings needs modifiable references even for
// writing; the caller's record cannot change. Returns 1 when the file was written, else 0 with the
// reason in m_lastError.
int CSurveyFileSave::WriteProjectSettings(const std::filesystem::path& folder, const std::string& fileName,
                                          ProjectSettings settings)
{
    m_lastError.clear();
    // No folder means no project is open: a bare file name would land in the working directory, and
    // there is nothing to tell the user about.
    if (folder.empty() || fileName.empty()) {
        m_lastError = std::string(kWriteFailedMessage) + (folder / fileName).string();
        return 0;
    }
    CConfigFile file;
    file.Open(folder / fileName);
    writeSettingsText(file, settings);
    if (!file.Close()) {
        // The reason must be stored before the report, which compares m_lastError with the last
        // one told and shows it.
        m_lastError = file.LastError();
        reportSettingsWriteFailure(folder / fileName);
        return 0;
    }
    // A successful write forgets the reported cause, so that the same failure is told again if it
    // comes back later.
    m_reportedSettingsError.clear();
    return 1;
}

// Writes the common layout first, then the channels and the counter, which need loops and choices
// the shared walk does not have. What is added here must also be added to ReadProjectSettings and
// checkLayoutTail.
void CSurveyFileSave::writeSettingsText(CConfigFile& file, ProjectSettings& settings)
{
    SettingsWriter writer(file, false);
    visitSettings(writer, settings, m_frame, true);

    MultiChnConfig& multi = settings.MultiChn;
    writer.section(kMultiChnSection);
    writer.fixed("MainPointOffset", multi.MainPointOffset, 3);
    // Written straight to the file, which puts it under the section opened last, so it has to stay
    // behind the section call. Flags are stored as 0 or 1 and read back as "not 0".
    file.WriteInt("DisPlayDectector", multi.DisPlayDectector ? 1 : 0);
    file.WriteInt("ChnNum", static_cast<long long>(multi.Channels.size()));
    for (MultiChnChannel& c : multi.Channels) {
        // The channel's id, not its place in the list, numbers the keys: a channel with id 3 is
        // stored as ChnID_3, levelOffset_3 and so on.
        file.WriteInt(channelKey("ChnID_", c.ChnID), c.ChnID);
        file.WriteDouble(channelKey("levelOffset_", c.ChnID), c.levelOffset, 3);
        file.WriteDouble(channelKey("levelYOffset_", c.ChnID), c.levelYOffset, 3);
        file.WriteInt(channelKey("bUsed_", c.ChnID), c.bUsed ? 1 : 0);
        file.WriteInt(channelKey("DectectorCLolor_", c.ChnID), c.DectectorCLolor);
    }

    writer.section("GPSPotNum");
    // Only one counter is written, because the mere presence of GPS2PotNum tells
    // ReadProjectSettings which receiver recorded last. With both keys in the file it would always
    // settle on the second.
    if (lastRecordWasGps2(m_frame))
        file.WriteInt("GPS2PotNum", m_frame.m_nGPS2PtCount);
    else
        file.WriteInt("GPS1PotNum", m_frame.m_nGPS1PtCount);
}

void CSurveyFileSave::reportSettingsWriteFailure(const std::filesystem::path& path)
{
    // Every later change meets the same refusal until the value is mended; saying so once is
    // enough, and a new cause is told again.
    if (m_lastError == m_reportedSettingsError)
        return;
    // Stored before the message is shown, so a write that fails the same way while the box is open
    // finds the cause already noted.
    m_reportedSettingsError = m_lastError;
    showMessage(std::string(kRecordFileFailedMessage) + path.string() + "\n" + m_lastError, kApplicationName,
                MsgIcon::Exclamation);
}

int CSurveyFileSave::ReadProjectSettings(const std::filesystem::path& folder, const std::string& fileName,
                                         ProjectSettings* pSettings, bool bTemplate)
{
    CConfigFile file;
    // The order matters: pointer and name are tested before the file is loaded, and the record is
    // used only after this point.
    if (!pSettings || fileName.empty() || !file.Load(folder / fileName)) {
        showMessage(kReadSettingsFailedMessage);
        return 0;
    }
    // The complete check comes before the first assignment, so a refused file leaves both
    // *pSettings and m_frame as they were.
    if (const std::string fault = ProjectSettingsFileFault(folder / fileName, m_frame.m_szSoftVersion); !fault.empty()) {
        showMessage(RefusedFileText(kReadSettingsFailedMessage, folder / fileName, fault));
        return 0;
    }
    ProjectSettings& s = *pSettings;
    // The fitting flags are the only keys that do not keep their value when missing.
    s.nPlaneNihe = 0;
    s.nCurveNihe = 0;
    SettingsReader reader(file);
    visitSettings(reader, s, m_frame, !bTemplate);
    // Must follow the walk, which has just read the text. The frame's table is derived from it and
    // is not stored separately.
    parseMultichannel(s.szMultichannel, m_frame.m_MultiChnOffsets);

    // The channel layout is read only from a file that has one, and then replaces the old layout.
    bool hasLayout = false;
    for (const auto& section : file.Sections())
        hasLayout = hasLayout || section.name == kMultiChnSection;
    if (hasLayout) {
        MultiChnConfig& multi = s.MultiChn;
        multi.Reset();
        file.GetDouble(kMultiChnSection, "MainPointOffset", multi.MainPointOffset);
        int display = 0;
        file.GetInt(kMultiChnSection, "DisPlayDectector", display);
        multi.DisPlayDectector = display != 0;
        int count = 0;
        file.GetInt(kMultiChnSection, "ChnNum", count);
        // k serves as key number and channel id alike. The four fallbacks are declared inside the
        // loop so that a channel without a key gets offset 0, off and green instead of the values
        // of the channel before it.
        for (int k = 1; k <= count && k <= kMaxChannels; ++k) {
            double offset = 0.0;
            double yOffset = 0.0;
            int used = 0;
            long colour = kGreen;
            file.GetDouble(kMultiChnSection, channelKey("levelOffset_", k), offset);
            file.GetDouble(kMultiChnSection, channelKey("levelYOffset_", k), yOffset);
            file.GetInt(kMultiChnSection, channelKey("bUsed_", k), used);
            file.GetLong(kMultiChnSection, channelKey("DectectorCLolor_", k), colour);
            multi.SetChannelOffset(k, offset, yOffset, static_cast<std::uint32_t>(colour));
            multi.SetChannelEnabled(k, used != 0);
        }
    }

    // The file holds the counter of the receiver that recorded last, which names that receiver
    // again, so that the next write keeps the counter under the same key.
    std::string value;
    // Already read by the walk above, so this block has to stay behind it. For the stem "Ln" the
    // second receiver gives "Ln_2" and the first plain "Ln"; with neither counter in the file,
    // stem and counters stay unchanged.
    const std::string& stem = pSettings->SaveConfig.strSaveFileName;
    if (file.FindValue("GPSPotNum", "GPS2PotNum", value)) {
        file.GetInt("GPSPotNum", "GPS2PotNum", m_frame.m_nGPS2PtCount);
        m_frame.m_szLastRecordStem = stem + "_2";
    } else if (file.GetInt("GPSPotNum", "GPS1PotNum", m_frame.m_nGPS1PtCount)) {
        m_frame.m_szLastRecordStem = stem;
    }
    return 1;
}

} // namespace project

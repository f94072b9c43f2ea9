/*
 * Turns a base station request into the exact text lines or hex bytes the receiver is to be sent;
 * nothing is sent from here and no state is kept between calls. A caller first maps the receiver's
 * model row to a dialect and then builds the commands for it. Both text dialects come from one
 * table written with commas, which is rewritten for the blank dialect line by line. The binary
 * dialect bypasses the table and fills only the hex frame.
 */
#include "devices/base_station_setup.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include "platform/angles.h"

namespace devices {

namespace {

struct FormatLines {
    const char* interfaceMode;
    const char* identifier; // completed with the quoted station identifier
    std::vector<const char*> logs; // "%d" is the interval
};

// The comma dialect; the blank dialect is the same with blanks (see blankForm).
const FormatLines kFormats[] = {
    {"interfacemode,com2,none,rtca,off\r\n", "dgpstxid,rtca,",
     {"log,com2,rtcaobs,ontime,%d\r\n", "log,com2,rtcaref,ontime,10\r\n"}},
    {"interfacemode,com2,none,cmr,off\r\n", "dgpstxid,cmr,",
     {"log,com2,cmrobs,ontime,%d\r\n", "log,com2,cmrref,ontime,10\r\n", "log,com2,cmrdesc,ontime,10,1\r\n",
      "log,com2,CMRGLOOBS,ontime,1\r\n"}},
    {"interfacemode,com2,none,rtcm,off\r\n", "dgpstxid,rtcm,",
     {"log,com2,rtcm3,ontime,10\r\n", "log,com2,rtcm22,ontime,10\r\n", "log,com2,rtcm1819,ontime,%d\r\n"}},
    {"interfacemode,com2,none,rtcmv3,off\r\n", "dgpstxid,rtcmv3,",
     {"log,com2,rtcm1006,ontime,10\r\n", "log,com2,rtcm1003,ontime,%d\r\n", "log,com2,rtcm1003,ontime,%d\r\n",
      "log,com2,rtcm1012,ontime,1\r\n"}},
};

// The blank dialect's form of a comma-dialect line. The receiver's "cmrdesc" log keeps the comma
// before its last value, and the RTCA identifier line keeps its comma.
std::string blankForm(std::string line)
{
    if (line == "dgpstxid,rtca,")
        return "dgpstxid rtca,";
    const bool cmrdesc = line.find("cmrdesc") != std::string::npos;
    // With no comma to keep, `keep` is npos, which no index equals, so every comma is replaced.
    // The cmrdesc line ends up as "log com2 cmrdesc ontime 10,1".
    const std::size_t keep = cmrdesc ? line.rfind(',') : std::string::npos;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ',' && i != keep)
            line[i] = ' ';
    }
    return line;
}

std::string withInterval(const char* format, int interval)
{
    // Table lines without "%d" pass through unchanged, because snprintf ignores the surplus
    // argument.
    char text[96];
    std::snprintf(text, sizeof text, format, interval);
    return text;
}

void appendBigEndian(std::string& hex, double value)
{
    // The most significant byte goes first: 1.0 becomes "3F F0 00 00 00 00 00 00 ". The trailing
    // blank separates it from whatever is appended next.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    char piece[4];
    for (int shift = 56; shift >= 0; shift -= 8) {
        std::snprintf(piece, sizeof piece, "%02X ", static_cast<unsigned>((bits >> shift) & 0xFF));
        hex += piece;
    }
}

} // namespace

BaseDialect BaseDialectOfModel(int model)
{
    switch (model) {
    case 0: return BaseDialect::Binary;
    case 1: return BaseDialect::Blank;
    case 2: return BaseDialect::Comma;
    default: return BaseDialect::None;
    }
}

std::string BinaryCommandPieces(std::string_view bytes)
{
    std::string pieces;
    for (const char c : bytes) {
        if (!pieces.empty())
            pieces += ' ';
        // Without the unsigned cast a byte above 0x7F could turn negative and give a wrong number.
        // "1 \r" becomes "A1 C32 C13".
        const auto u = static_cast<unsigned char>(c);
        if (u > ' ' && u < 0x7F) {
            pieces += 'A';
            pieces += c;
        } else {
            pieces += 'C' + std::to_string(u);
        }
    }
    return pieces;
}

BaseStationCommands BuildBaseStationCommands(BaseDialect dialect, const BaseStationRequest& request)
{
    BaseStationCommands commands;
    if (dialect == BaseDialect::None)
        return commands;

    if (dialect == BaseDialect::Binary) {
        using platform::kDegToRad;
        std::string hex = "24 3A C5 1A 00 ";
        // The binary frame carries the angles in radians, while the text dialects below print
        // degrees.
        appendBigEndian(hex, request.latitude * kDegToRad);
        appendBigEndian(hex, request.longitude * kDegToRad);
        appendBigEndian(hex, request.height);
        hex += request.format == kBaseCmr ? "01 " : request.format == kBaseRtcm ? "02 " : "03 ";
        hex += "01";
        commands.hexFrame = hex;
        return commands;
    }

    const bool blank = dialect == BaseDialect::Blank;
    auto form = [&](std::string line) { return blank ? blankForm(std::move(line)) : line; };
    std::string positionLine;
    // The format indexes kFormats, so its rows must stay in BaseFormat order. A format outside the
    // table, such as kBaseRox, gets no lines and an empty repeat payload, but still the final
    // line.
    if (request.format >= kBaseRtca && request.format <= kBaseRtcmV3) {
        const FormatLines& f = kFormats[request.format];
        char position[128];
        std::snprintf(position, sizeof position, blank ? "fix position %.10f %.10f %.6f\r\n" : "fix,position,%.10f,%.10f,%.6f\r\n",
                      request.latitude, request.longitude, request.height);
        positionLine = position;
        commands.lines.push_back(form(f.interfaceMode));
        commands.lines.push_back(positionLine);
        // The identifier is appended after the conversion, so a comma inside it survives and
        // blankForm can still match the RTCA line exactly.
        commands.lines.push_back(form(f.identifier) + "\"" + request.stationId.substr(0, 4) + "\"\r\n");
        for (const char* log : f.logs)
            commands.lines.push_back(form(withInterval(log, request.interval)));
    }
    commands.sendRepeatFrame = request.repeatOnStart;
    commands.repeatFramePieces = BinaryCommandPieces(positionLine);
    commands.finalLine = "saveconfig\r\n";
    return commands;
}

} // namespace devices

/*
 * Gives eight instruments one common view of their serial settings. membersOf maps an instrument
 * to pointers to its members of ProjectSettings, and GetPortBlock and SetPortBlock read and write
 * through them, so the two cannot disagree on which member belongs where. PortTextsOf and
 * PortBlockOf convert a block to a dialog's texts and back.
 */
#include "project/instrument_ports.h"

#include "devices/port_list.h"
#include "platform/c_number.h"

#include <limits>

namespace project {

namespace {

// The members of one port block, in PortBlock's order.
struct PortMembers {
    // Pointers to members, not to values: they name a place in the class and are applied to a
    // given settings object with `.*`.
    int ProjectSettings::*port;
    int ProjectSettings::*baud;
    int ProjectSettings::*parity;
    int ProjectSettings::*dataBits;
    int ProjectSettings::*stopBits;
    int ProjectSettings::*dtr;
    int ProjectSettings::*rts;
};

// Pastes the instrument's part into the member names: PORT_MEMBERS(Gps1) yields
// &ProjectSettings::nGps1Port, nGps1Bandrate and so on. The order must be that of PortMembers,
// because the braces fill it by position.
#define PORT_MEMBERS(p)                                                                                 \
    PortMembers                                                                                        \
    {                                                                                                  \
        &ProjectSettings::n##p##Port, &ProjectSettings::n##p##Bandrate, &ProjectSettings::n##p##Parity, \
            &ProjectSettings::n##p##Bytesize, &ProjectSettings::n##p##Stopbit, &ProjectSettings::n##p##DTR, \
            &ProjectSettings::n##p##RTS                                                                 \
    }

// The last four instruments are stored under other names: Slope under Height, Pressure under
// MiniLPS, Forward under Other and UserString under UseDefStr. A value outside the enumeration
// falls back to Gps1.
PortMembers membersOf(Instrument instrument)
{
    switch (instrument) {
    case Instrument::Gps1: return PORT_MEMBERS(Gps1);
    case Instrument::Gps2: return PORT_MEMBERS(Gps2);
    case Instrument::Compass: return PORT_MEMBERS(Compass);
    case Instrument::Fixbox: return PORT_MEMBERS(Fixbox);
    case Instrument::Slope: return PORT_MEMBERS(Height);
    case Instrument::Pressure: return PORT_MEMBERS(MiniLPS);
    case Instrument::Forward: return PORT_MEMBERS(Other);
    case Instrument::UserString: return PORT_MEMBERS(UseDefStr);
    }
    return PORT_MEMBERS(Gps1);
}

#undef PORT_MEMBERS

// The dialogs refuse a typed text that is no number a line can take, so what comes here is one, or
// what the dialog was given; anything else stands for a port never set up.
int number(std::string_view text)
{
    // The upper limit is tested before the cast, so a number too large for an int gives 0 instead
    // of a changed value.
    const std::optional<long long> n = platform::parseWholeInt(text);
    return n && *n >= 0 && *n <= std::numeric_limits<int>::max() ? static_cast<int>(*n) : 0;
}

} // namespace

PortBlock GetPortBlock(const ProjectSettings& s, Instrument instrument)
{
    const PortMembers m = membersOf(instrument);
    return {s.*m.port, s.*m.baud, s.*m.parity, s.*m.dataBits, s.*m.stopBits, s.*m.dtr, s.*m.rts};
}

void SetPortBlock(ProjectSettings& s, Instrument instrument, const PortBlock& b)
{
    const PortMembers m = membersOf(instrument);
    s.*m.port = b.port;
    s.*m.baud = b.baud;
    s.*m.parity = b.parity;
    s.*m.dataBits = b.dataBits;
    s.*m.stopBits = b.stopBits;
    s.*m.dtr = b.dtr;
    s.*m.rts = b.rts;
}

PortTexts PortTextsOf(const PortBlock& b)
{
    // Port, rate and data bits become text, so port 3 reads "COM3"; parity, stop bits, DTR and RTS
    // pass through as codes.
    return {"COM" + std::to_string(b.port), std::to_string(b.baud), std::to_string(b.dataBits),
            b.parity, b.stopBits, b.dtr, b.rts};
}

PortBlock PortBlockOf(const PortTexts& t)
{
    return {PortNumberOfText(t.port), number(t.baud), t.parity, number(t.dataBits), t.stopBits, t.dtr, t.rts};
}

// The code is an index, not a count: 2 means two stop bits but 0 means one. An unknown code gives
// an empty text, which StopBitCode turns into 0.
std::string StopBitText(int code)
{
    switch (code) {
    case 0: return "1";
    case 1: return "1.5";
    case 2: return "2";
    default: return {};
    }
}

int StopBitCode(std::string_view text)
{
    if (text == "1.5")
        return 1;
    if (text == "2")
        return 2;
    return 0;
}

} // namespace project

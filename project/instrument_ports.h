#pragma once
// The serial-port block of each instrument in the project settings, and how a block crosses to the
// port settings page and back: the page shows "COM%d", the baud rate and data bits as text, and
// returns texts the user may have typed.
#include "project/project_settings.h"

#include <string>
#include <string_view>

namespace project {

enum class Instrument { Gps1, Gps2, Compass, Fixbox, Slope, Pressure, Forward, UserString };

// The seven ints of one instrument's port.
struct PortBlock {
    int port = 0;
    int baud = 0;
    int parity = 0;
    int dataBits = 0;
    int stopBits = 0;
    int dtr = 0;
    int rts = 0;
};

PortBlock GetPortBlock(const ProjectSettings& settings, Instrument instrument);
void SetPortBlock(ProjectSettings& settings, Instrument instrument, const PortBlock& block);

// The texts the port page exchanges.
struct PortTexts {
    std::string port;     // "COM12"
    std::string baud;     // "9600"
    std::string dataBits; // "8"
    int parity = 0;
    int stopBits = 0;
    int dtr = 0;
    int rts = 0;
};

PortTexts PortTextsOf(const PortBlock& block);
// The port number is the text as a number when shorter than four characters, else the number from
// its fourth character on ("COM12" gives 12, "COM" and "" give 0); texts that are no number give 0.
PortBlock PortBlockOf(const PortTexts& texts);

// The stop-bit code as the forwarding dialog shows it ("1", "1.5", "2"; empty for another code) and
// back (anything else gives 0).
std::string StopBitText(int code);
int StopBitCode(std::string_view text);

} // namespace project

#pragma once
// The system settings as the dialog edits them: the depth output's sentence type, the mark basis
// and timer, the ruler increment, the heave sensor's input format and the depth font, taken from
// and given back to the document; and the port list and port changes of the serial settings.
#include <functional>
#include <string>
#include <vector>

#include "sounder/fathomix_doc.h"

namespace sounder {

struct SystemSettings {
    int rulerSeconds = 0;
    int outType = 1;
    int markType = 0;
    int markTimer = 10;
    int heaveType = 0;
    DepthFont font;
};

SystemSettings ReadSystemSettings(CFathomixDoc& doc);
// Why the settings cannot be taken: an output type no sentence exists for, or a mark timer outside
// 1 to 3600 s.
enum class SettingsRefusal { None, OutputType, MarkTimer };
SettingsRefusal ValidateSystemSettings(const SystemSettings& s);
// The refusal as the user is told it, in the program's language ("This mark timer cannot be
// used."); empty for None.
std::string RefusalText(SettingsRefusal refusal);
// Takes valid settings into the document, the display range (ruler increment) and the devices.
void ApplySystemSettings(CFathomixDoc& doc, const SystemSettings& s);

// Port numbers offered by the serial settings: COM1-COM255 whose device exists, leaving out the
// numbers 3, 4, 10 and 20 which the boat PC reserves.
std::vector<int> ListSerialPorts(const std::function<bool(int port)>& exists);
// Whether COMn's device is present (the platform's port map).
bool SerialPortExists(int port);
// The port name of a choice in the port list: "COM5 (/dev/ttyUSB0)" gives "COM5"; the "Closed"
// text, in any case, gives no port.
std::string PortNameOfChoice(const std::string& choice, const std::string& closedText);
// After the serial settings: a port without a name is closed, any other opened again with its new
// settings.
void ApplyPortSettings(CSerialCom& port, const CMiniDCB& settings);

} // namespace sounder

#pragma once
// The command scripts of the receiver models: each line turned into the bytes to write.
//
// Kinds of line, tested in this order:
//   contains "HEX:"   the text after the line's first four characters, split at blanks, each piece a
//                     hexadecimal byte ("0x" accepted; a piece that is no number gives 0)
//   contains "DELAY:" a pause of the decimal number of milliseconds from the seventh character on
//   contains "BASE:"  a base-station line: never sent
//   any other line    sent as it stands (its first 250 characters), no line end added
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CCommunication;

namespace devices {

inline constexpr std::size_t kScriptBufferSize = 1024; // what a caller gives PrepareScriptLine
inline constexpr std::size_t kMaxScriptText = 250;     // longest text line sent
inline constexpr int kMaxScriptWrite = 500;           // most bytes written for one line

// How a script pauses (milliseconds); the default sleeps the calling thread.
using ScriptSleep = std::function<void(int)>;
void sleepMilliseconds(int milliseconds);

} // namespace devices

// Converts one line into `buffer` (of `capacity` bytes) and sets `count` to the bytes to write: 0
// for a pause, a base-station line or an empty "HEX:" line. A "DELAY:" line pauses before it
// returns. A "HEX:" line with more pieces than the buffer holds keeps the first ones.
void PrepareScriptLine(std::string_view line, unsigned char* buffer, std::size_t capacity, int& count,
                       const devices::ScriptSleep& sleep = devices::sleepMilliseconds);

namespace devices {

// Sends a model's script on an open port, line by line: each converted line is written with
// WriteBuffer (at most 500 bytes of it). False when a write failed (the rest is still sent).
bool SendScript(CCommunication& port, const std::vector<std::string>& lines,
                const ScriptSleep& sleep = sleepMilliseconds);

// The text of the differential-format command for a rover: for model 3 the "#sic" form with
// "cmr", "rtcm23", "rtcm30", "scmrx", for every other model the "interfacemode" form with "rtca",
// "rtcm", "cmr", "rtcmv3"; empty for a format outside 0 to 3.
std::string DiffFormatCommand(int model, int format);

} // namespace devices

// The differential-format command prepared for writing, as PrepareScriptLine does.
void SendDiffFormatCommand(int model, int format, unsigned char* buffer, std::size_t capacity, int& count);

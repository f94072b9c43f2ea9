#pragma once
// The Fixbox command in its two stored forms: ASCII ("$COMMAND>FIX") and binary
// ("HEX:24 43 4F ..."), converted the way the Fixbox page switches between them.
#include <string>
#include <string_view>

// "HEX:" followed by "%02X " of each character; a command holding "HEX:" already is kept.
std::string FixboxCommandToHex(std::string_view command);
// The characters of the hexadecimal pieces after "HEX:" (zero bytes left out, since the command is
// a line of text); a command without "HEX:" is kept.
std::string FixboxCommandToAscii(std::string_view command);

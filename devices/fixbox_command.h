#pragma once
// The Fixbox command in its two stored forms: ASCII ("$COMMAND>FIX") and binary
// ("HEX:24 43 4F ..."), converted the way the Fixbox page switches between them.
#include <optional>
#include <string>
#include <string_view>

// "HEX:" followed by "%02X " of each character; a command holding "HEX:" already is kept.
std::string FixboxCommandToHex(std::string_view command);
// The characters of the hexadecimal pieces after "HEX:" (zero bytes left out, since the command is
// a line of text); a command without "HEX:" is kept.
std::string FixboxCommandToAscii(std::string_view command);
// FixboxCommandToAscii, or nothing when that form would hold a line break (a CR or LF byte, the
// usual end of a HEX command): the one-line command field and the settings file's line cannot
// carry it, so such a command has to stay in its HEX form.
std::optional<std::string> FixboxCommandAsciiForm(std::string_view command);

// Shown when the ASCII form is refused for that reason.
inline constexpr const char* kFixboxLineBreakMessage = "命令中含有回车或换行符，只能以二进制(HEX)形式保存！";

/*
 * Converts a Fixbox command between plain text and its "HEX:" form; the mark, found anywhere in
 * the command, tells which form it has.
 */
#include "devices/fixbox_command.h"

#include "devices/communication.h"

#include <cstdio>
#include <vector>

namespace {
constexpr std::string_view kHexMark = "HEX:";
constexpr std::size_t kMaxCommand = 255;
} // namespace

std::string FixboxCommandToHex(std::string_view command)
{
    if (command.find(kHexMark) != std::string_view::npos)
        return std::string(command);
    std::string out(kHexMark);
    // At most 255 bytes are taken. The unsigned type keeps a byte such as 0xE5 at two digits, so
    // each piece fits its four chars.
    for (unsigned char c : command.substr(0, kMaxCommand)) {
        char piece[4];
        std::snprintf(piece, sizeof piece, "%02X ", c);
        out += piece;
    }
    return out;
}

std::string FixboxCommandToAscii(std::string_view command)
{
    const std::size_t mark = command.find(kHexMark);
    if (mark == std::string_view::npos)
        return std::string(command);
    std::vector<unsigned char> bytes;
    ParseHexBytes(command.substr(mark + kHexMark.size()), bytes, kMaxCommand);
    std::string out;
    for (unsigned char b : bytes)
        if (b != 0)
            out += static_cast<char>(b);
    return out;
}

std::optional<std::string> FixboxCommandAsciiForm(std::string_view command)
{
    std::string ascii = FixboxCommandToAscii(command);
    // "HEX:41 0D" decodes to "A" and CR, so nothing is returned.
    if (ascii.find_first_of("\r\n") != std::string::npos)
        return std::nullopt;
    return ascii;
}

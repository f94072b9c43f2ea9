/*
 * Converts script lines into the bytes a receiver is sent, and writes a whole script to a port.
 * SendScript reuses one buffer for every line: PrepareScriptLine fills it and sets the count, and
 * a count of 0 means nothing is written. Pauses happen inside PrepareScriptLine, so they fall
 * between the writes of the lines around them.
 */
#include "devices/script_line.h"

#include "devices/communication.h"
#include "platform/c_number.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr std::string_view kHex = "HEX:";
constexpr std::string_view kDelay = "DELAY:";
constexpr std::string_view kBase = "BASE:";

bool contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

std::string_view from(std::string_view text, std::size_t pos) { return pos < text.size() ? text.substr(pos) : ""; }

} // namespace

namespace devices {

void sleepMilliseconds(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace devices

void PrepareScriptLine(std::string_view line, unsigned char* buffer, std::size_t capacity, int& count,
                       const devices::ScriptSleep& sleep)
{
    count = 0;
    if (contains(line, kHex)) {
        std::string_view rest = from(line, kHex.size());
        std::size_t n = 0;
        while (!rest.empty() && n < capacity) {
            const std::size_t blank = rest.find(' ');
            const std::string_view piece = rest.substr(0, blank);
            // Repeated blanks give empty pieces, which add no byte. Only the low eight bits are
            // kept, so "1FF" becomes FF.
            if (!piece.empty())
                buffer[n++] = static_cast<unsigned char>(platform::parseLeadingInt(piece, 16) & 0xFF);
            rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
        }
        count = static_cast<int>(n);
        return;
    }
    if (contains(line, kDelay)) {
        const long long ms = platform::parseLeadingInt(from(line, kDelay.size()));
        // Limits the pause to one hour before narrowing to int, so a negative number waits 0 and a
        // huge one cannot overflow.
        sleep(static_cast<int>(std::clamp<long long>(ms, 0, 3600 * 1000)));
        return;
    }
    if (contains(line, kBase))
        return;
    // Leaves room for the closing zero, which count does not include: 300 characters in a
    // 1024-byte buffer give count 250 and a zero at index 250. With capacity 0 nothing is written.
    const std::size_t n = std::min({line.size(), devices::kMaxScriptText, capacity > 0 ? capacity - 1 : 0});
    std::copy_n(line.data(), n, buffer);
    if (capacity > 0)
        buffer[n] = 0;
    count = static_cast<int>(n);
}

namespace devices {

bool SendScript(CCommunication& port, const std::vector<std::string>& lines, const ScriptSleep& sleep)
{
    std::array<unsigned char, kScriptBufferSize> buffer{};
    bool ok = true;
    for (const std::string& line : lines) {
        int count = 0;
        PrepareScriptLine(line, buffer.data(), buffer.size(), count, sleep);
        // A text line holds at most 250 bytes, so the limit of 500 cuts only long "HEX:" lines.
        if (count > 0 && !port.WriteBuffer(buffer.data(), std::min(count, kMaxScriptWrite)))
            ok = false;
    }
    return ok;
}

std::string DiffFormatCommand(int model, int format)
{
    static constexpr std::array<const char*, 4> kSicFormats = {"cmr", "rtcm23", "rtcm30", "scmrx"};
    static constexpr std::array<const char*, 4> kInterfaceFormats = {"rtca", "rtcm", "cmr", "rtcmv3"};
    if (format < 0 || format > 3)
        return {};
    char text[80];
    if (model == 3)
        std::snprintf(text, sizeof text, "#sic,,set,gnss.rover.diff_type,%s\r\n", kSicFormats[format]);
    else
        std::snprintf(text, sizeof text, "interfacemode,com2,%s,novatel\r\n", kInterfaceFormats[format]);
    return text;
}

} // namespace devices

void SendDiffFormatCommand(int model, int format, unsigned char* buffer, std::size_t capacity, int& count)
{
    // A format outside 0 to 3 gives an empty line and so a count of 0.
    PrepareScriptLine(devices::DiffFormatCommand(model, format), buffer, capacity, count);
}

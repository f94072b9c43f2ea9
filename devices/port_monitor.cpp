/*
 * Turns received bytes into monitor lines, page commands into bytes to send and the log into a
 * file, and steps a baud probe through its rates. AddByte and AddText both finish a line through
 * completeLine, which keeps the log, the line count and the returned Change in step. A probe needs
 * Start first; Tick then moves to the next rate until TakeLine recognises a sentence or the rates
 * run out.
 */
#include "devices/port_monitor.h"

#include "devices/communication.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace {
constexpr unsigned char kCr = 0x0D;
constexpr std::size_t kMaxHexCommandChars = 255;
constexpr std::size_t kMaxHexCommandBytes = 253;
} // namespace

// Pausing holds a line back from the display only; the log still gets it. The 301st line empties
// the log and the count, and is itself dropped from both log and Change.
void CPortMonitor::completeLine(Change& change)
{
    m_strLog += m_strLine;
    if (!m_bPauseDisplay)
        change.added.push_back(m_strLine);
    m_strLine.clear();
    if (++m_nLines > kMaxLines) {
        Clear();
        change.cleared = true;
        change.added.clear();
    }
}

CPortMonitor::Change CPortMonitor::AddByte(unsigned char byte)
{
    Change change;
    if (m_bHexDisplay) {
        // The length is tested before the byte is added, so 11 bytes (33 characters) wait in
        // m_strLine until the twelfth arrives.
        if (m_strLine.size() >= kHexLineChars)
            completeLine(change);
        char piece[4];
        std::snprintf(piece, sizeof piece, "%02X ", byte);
        m_strLine += piece;
        return change;
    }
    if (byte == kCr) {
        m_strLine += static_cast<char>(byte);
        completeLine(change);
    } else if (byte != 0) {
        m_strLine += static_cast<char>(byte);
        if (m_strLine.size() > kMaxTextLine)
            m_strLine.clear();
    }
    return change;
}

CPortMonitor::Change CPortMonitor::AddText(std::string_view text)
{
    Change change;
    m_strLine.assign(text);
    if (m_strLine.empty() || m_strLine.back() != '\n')
        m_strLine += "\r\n";
    completeLine(change);
    // Line ends are stripped after completeLine, so the log keeps them and the display does not.
    for (std::string& line : change.added)
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
    return change;
}

void CPortMonitor::Clear()
{
    m_strLog.clear();
    m_nLines = 0;
}

PortTestCommand BuildPortTestCommand(std::string& command, bool sendHex, bool appendCrLf)
{
    if (command.find("HEX:") != std::string::npos)
        command.erase(0, std::min<std::size_t>(4, command.size()));
    PortTestCommand out;
    out.hex = sendHex;
    if (!sendHex) {
        out.text = command;
        if (appendCrLf)
            out.text += "\r\n";
        return out;
    }
    if (command.size() > kMaxHexCommandChars
        || !ParseHexBytes(command, out.bytes, kMaxHexCommandBytes)) {
        out.bytes.clear();
        out.error = "十六进制命令过长: 最多255个字符、253个字节";
        return out;
    }
    // Added after the limit check, so 253 bytes can become 255.
    if (appendCrLf) {
        out.bytes.push_back('\r');
        out.bytes.push_back('\n');
    }
    return out;
}

std::optional<std::filesystem::path> SaveMonitorLog(const std::filesystem::path& folder, std::tm when,
                                                    std::string_view log, std::string* error)
{
    char name[64];
    std::snprintf(name, sizeof name, "%d%02d%02d%02d%02d%02d.txt", when.tm_year + 1900, when.tm_mon + 1,
                  when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    const std::filesystem::path file = folder / name;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(log.data(), static_cast<std::streamsize>(log.size()));
    // Closing flushes the last buffered bytes, so a full disk may show only here; the stream is
    // tested again afterwards.
    if (out)
        out.close();
    if (!out) {
        if (error)
            *error = "文件无法写入: " + file.string();
        return std::nullopt;
    }
    return file;
}

CBaudProbe::Step CBaudProbe::Tick()
{
    // On failure the index stays at 6, the last of the seven rates, so Rate() still has a valid
    // index.
    if (static_cast<std::size_t>(m_nProbeIndex) + 1 >= kRates.size()) {
        m_bProbing = false;
        return Step::Failed;
    }
    ++m_nProbeIndex;
    return Step::NextRate;
}

bool CBaudProbe::TakeLine(std::string_view line)
{
    if (!m_bProbing || line.find("$GPGGA") == std::string_view::npos)
        return false;
    m_bProbing = false;
    return true;
}

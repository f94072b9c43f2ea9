#pragma once
// The engine of the port settings page: what the page's monitor lists from the received bytes,
// how its test commands become bytes, where its log is saved, and the steps of its baud probe.
// No widgets and no port here: the page feeds bytes, lines and timer ticks in and shows the result.
// Not thread-safe; the page calls everything on the user-interface thread.
#include <array>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The monitor's list: received bytes as text lines (ended by CR) or as hexadecimal lines.
class CPortMonitor {
public:
    static constexpr std::size_t kHexLineChars = 32; // a hex line is complete at 11 bytes ("XX ")
    static constexpr std::size_t kMaxTextLine = 300; // a longer text line is dropped
    static constexpr int kMaxLines = 300;            // beyond this the list starts again

    // What one byte did to the list: emptied first (`cleared`), then these lines added.
    struct Change {
        bool cleared = false;
        std::vector<std::string> added;
    };

    Change AddByte(unsigned char byte);
    // A whole text received at once (the sounder program's depth texts): listed as one line; the log
    // gets a line break after it when it has none, so saved texts stay one a line.
    Change AddText(std::string_view text);
    void Clear();

    bool m_bHexDisplay = false;
    bool m_bPauseDisplay = false;
    std::string m_strLine; // line being collected (bytes as received, or hex text)
    std::string m_strLog;  // everything listed since the last clearing, as "保存" writes it
    int m_nLines = 0;

private:
    void completeLine(Change& change);
};

// A test command of the page made into what goes on the wire.
struct PortTestCommand {
    std::vector<unsigned char> bytes; // hexadecimal commands: written as they are
    std::string text;                 // text commands: queued with CR LF appended by the port
    bool hex = false;
    std::string error; // not empty: nothing may be sent, the text says why
};

// The command text loses its first four characters when it holds "HEX:" (the page keeps the
// shortened text). Hex: at most 255 characters of blank-separated bytes, at most 253 of them; a
// longer command is refused rather than cut, so a device never gets half a command.
PortTestCommand BuildPortTestCommand(std::string& command, bool sendHex, bool appendCrLf);

// Writes the monitor's log as "YYYYMMDDhhmmss.txt" of `when` into `folder` (created when missing).
// Returns the file's path, or nothing with `error` set when the file could not be written whole.
std::optional<std::filesystem::path> SaveMonitorLog(const std::filesystem::path& folder, std::tm when,
                                                    std::string_view log, std::string* error);

// The baud probe: each rate gets one timer period for a "$GPGGA" line to arrive.
class CBaudProbe {
public:
    static constexpr int kTimerId = 7612;
    static constexpr int kPeriodMs = 2000;
    static constexpr std::array<int, 7> kRates{2400, 4800, 9600, 14400, 19200, 57600, 115200};

    enum class Step { NextRate, Failed };

    void Start()
    {
        m_nProbeIndex = 0;
        m_bProbing = true;
    }
    void Stop() { m_bProbing = false; }
    // One timer period passed at the current rate.
    Step Tick();
    // True when the line shows a receiver at the current rate; the probe then ends.
    bool TakeLine(std::string_view line);
    int Rate() const { return kRates[static_cast<std::size_t>(m_nProbeIndex)]; }

    int m_nProbeIndex = 0;
    bool m_bProbing = false;
};

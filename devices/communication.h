#pragma once
// CCommunication: the serial port object of the survey program.
//
// Every instrument line is one such object. It is configured (port, line settings, owner and
// message, line or byte mode), opened, and from then on a watcher thread of its own reads the port
// and hands every received line, or every received byte, to the owner with a synchronous
// sendMessage: the watcher waits while the owner (the user-interface thread) handles it.
//
// Deliveries: in line mode wParam points to the zero-terminated line (valid only during the call),
// in byte mode wParam is the byte; lParam is the received-byte counter. A line is everything
// received since the previous CR, so the LF of a CR LF ending starts the next line; a line that
// grows past 500 characters is dropped, and until its CR every '$' or '!' (a sentence's start) begins
// the line again. Nothing is delivered while the owner is null or the owner message is
// msg::kNoDelivery.
//
// Writing goes through the watcher thread (queued text commands) or directly from the caller's
// thread (raw texts, bytes, hexadecimal and framed binary commands). Texts are bytes as they go on
// the wire: a caller with UTF-8 text converts it with platform::utf8ToGbk first.
//
// Closing never dead-locks: it disowns the port first (no new delivery starts), releases a watcher
// that waits for the owner, then ends the watcher. Closing from inside the owner's handler of a
// delivery from this same port is allowed: the watcher ends as soon as that handler returns.
//
// A device that goes away while the port is open (a USB adapter pulled, a cable's converter
// unpowered) is let go of at once, and the owner is told with WM_PORT_STATE (wParam the owner
// message, lParam kPortLost). The port stays open: the watcher looks for the device at the same path
// at a modest rhythm, reopens it with the same settings when it is back, tells the owner (kPortBack)
// and delivers again. Writes while the device is away fail; queued texts are dropped.
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/messages.h"
#include "platform/serial_port.h"

// Blank-separated hexadecimal pieces, each read as strtol base 16 reads it and cut to its low byte,
// appended to `out`; false (with `out` holding the first `limit`) when there are more than `limit`.
bool ParseHexBytes(std::string_view text, std::vector<unsigned char>& out, std::size_t limit);

class CCommunication {
public:
    static constexpr int kWriteBufferSize = 512;  // queued text with its terminating zero
    static constexpr int kMaxLineLength = 500;    // a longer line is dropped
    static constexpr int kMaxCommandBytes = 255;  // "HEX:" and checksummed hex commands
    static constexpr int kMaxBinaryText = 255;    // text of a framed binary command
    static constexpr int kMaxBinaryPiece = 11;    // one piece of that text
    static constexpr int kDirectWriteTimeoutMs = 1000;
    static constexpr int kCloseDrainMs = 500;        // longest wait for output to leave on close
    static constexpr int kReopenIntervalMs = platform::kReopenIntervalMs; // how often a lost device is looked for

    // lParam of WM_PORT_STATE.
    enum PortState : int { kPortLost = 0, kPortBack = 1 };

    CCommunication();
    virtual ~CCommunication();
    CCommunication(const CCommunication&) = delete;
    CCommunication& operator=(const CCommunication&) = delete;

    // Configuration, taken at the next open. Parity, data bits and stop bits keep their low byte.
    void SetPortSettings(int port, int baud, int parity, int dataBits, int stopBits, bool dtr, bool rts);
    void SetLineMode(bool lineMode);
    void SetOwner(platform::HWND owner, platform::UINT message);

    bool IsLineMode() const { return m_lineMode; }
    // The settings the next open takes (the last ones given to SetPortSettings).
    const platform::SerialSettings& PortSettings() const { return m_settings; }
    // True while the watcher runs: callers take it as the sign that the port is open.
    bool IsThreadAlive() const;
    // The line settings as the device took them at the last open.
    void GetDCB(platform::DCB* dcb) const;
    // Bytes read since the last open (wraps to 0 past the largest 32-bit signed value).
    int GetReceivedCount() const;
    // Changes the baud rate of the open port at once (the watcher keeps reading); the rate is also
    // kept for the next open. False when the port is closed or the device refused the rate.
    bool SetBaudRate(int baud);
    // Why the last open failed (device missing, in use, no rights), for the caller's message.
    const std::string& LastOpenError() const { return m_lastError; }
    // The device path of the current (or last) open; empty before the first.
    std::string DevicePath() const;

    // Opens with the stored settings and starts the watcher; an open port is closed and reopened.
    bool OpenPort();
    bool InitPort(int port, int baud, int parity, int dataBits, int stopBits, bool dtr, bool rts,
                  int writeBufferSize = kWriteBufferSize);
    void ClosePort();
    // Lets go of the device and looks for it again at the path it was opened with, as for a device
    // that went away, without telling the owner of a loss (the owner asked): a device reopened
    // there that sends nothing valid is not the one that left. False when the port is closed.
    bool LookAgain();

    // A text containing "HEX:" is read from its fifth character on as blank-separated hexadecimal
    // bytes and written directly; any other text is queued with CR LF appended. False when the text
    // does not fit (more than 255 bytes, or a queued text beyond the write buffer) or the port is
    // closed.
    bool SendCommand(std::string_view text);
    // Queues the text for the watcher thread; false when it does not fit the write buffer or the
    // port is closed.
    bool QueueWrite(std::string_view text);
    // Direct writes: false when the port is closed or the device did not take every byte in time.
    bool WriteString(std::string_view text);
    bool WriteBuffer(const void* bytes, int length);
    bool WriteByte(unsigned char byte);
    // AA AA 04 02 n (n XOR 06): the inclinometer's command frame.
    bool SendFrameCommand(int n);
    // Blank-separated hexadecimal bytes followed by their XOR, one byte at a time.
    bool SendHexWithChecksum(std::string_view text);
    // '$', id, ~id, payload length (low byte first), payload, XOR of all before. The payload comes
    // from blank-separated pieces: "A<char>" one byte, "C<n>" one byte, "I<n>" 16 bits low byte
    // first, "L<n>" 32 bits in the order bits 15-8, 7-0, 31-24, 23-16. Pieces with other letters
    // add nothing. False for a text over 255 characters or a piece over 11.
    bool SendBinaryCommand(int id, std::string_view text);

private:
    struct Session;

    void stopWatcher();
    bool directWrite(const void* bytes, std::size_t length);

    platform::SerialSettings m_settings;
    int m_port = 1;
    bool m_lineMode = true;
    platform::HWND m_owner{};
    platform::UINT m_message;
    int m_writeBufferSize = kWriteBufferSize;
    std::string m_lastError;

    std::shared_ptr<Session> m_session; // the current (or last) open of the port
    std::thread m_thread;
};

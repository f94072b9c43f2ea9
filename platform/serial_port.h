#pragma once
// Serial devices on Linux (termios), under the programs' serial port object.
//
// Port numbers stay COMn in files and lists; SerialPortMap turns a number into a device path.
// The defaults are COM1-COM4 = /dev/ttyS0-3, COM5-COM20 = /dev/ttyUSB0-15, COM21-COM36 =
// /dev/ttyACM0-15; the user file (serial-ports.ini in the configuration folder, lines "COM7=path")
// overrides any of them with any path: a stable /dev/serial/by-id name, or a pseudo-terminal that
// stands in for a cable.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

// Line settings with the codes the stored files and dialogs use.
struct SerialSettings {
    int baudRate = 9600;
    int parity = 0;   // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int dataBits = 8; // 5 to 8
    int stopBits = 0; // 0 one, 1 one and a half (taken as two), 2 two
    bool dtr = true;
    bool rts = true;
};

// The line settings as the device took them, shown by the port settings page.
struct DCB {
    std::uint32_t BaudRate = 0;
    std::uint8_t ByteSize = 0;
    std::uint8_t Parity = 0;
    std::uint8_t StopBits = 0;
};

class SerialPortMap {
public:
    static SerialPortMap& instance();

    // The device path of COMn: the user's entry, else the default.
    std::string devicePath(int port) const;
    static std::string defaultPath(int port);
    // "COM3 (/dev/ttyS2)", for the port lists.
    std::string describe(int port) const;

    void setPath(int port, const std::string& path);
    void clear(int port);

    // Reads or writes the user file; a missing file leaves the defaults.
    bool load(const std::filesystem::path& file);
    bool save(const std::filesystem::path& file) const;
    static std::filesystem::path userFile();

private:
    SerialPortMap();
    mutable std::mutex m_mutex;
    std::map<int, std::string> m_user;
};

// Why a serial device could not be opened, for a program that tells it in its own language.
enum class SerialOpenFailure { None, NoRights, InUse, Missing, BadSettings, Other };

// One open serial device. Non-blocking; closed by the destructor.
class SerialDevice {
public:
    // Opens the device for exclusive use and applies the settings. On failure returns null and
    // explains why in `error` (a missing device, a device in use, or missing rights), and, when
    // asked, which of these it was in `failure`.
    static std::unique_ptr<SerialDevice> open(const std::string& path, const SerialSettings& settings,
                                              std::string* error, SerialOpenFailure* failure = nullptr);
    ~SerialDevice();
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }

    bool apply(const SerialSettings& settings);
    DCB readBack() const;

    bool setDtr(bool on);
    bool setRts(bool on);
    void purge(bool input, bool output);
    // Waits until the device has sent what was written to it, at most timeoutMs; false on time-out.
    bool drainOutput(int timeoutMs);

    // Writes every byte, waiting at most timeoutMs in all for the device to take them. False when
    // the time ran out or the device failed; some bytes may have gone out then.
    bool writeAll(const void* data, std::size_t size, int timeoutMs);

private:
    SerialDevice(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    int m_fd;
    std::string m_path;
};

// A descriptor that wakes a poll() from another thread (eventfd).
class WakeEvent {
public:
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;
    int fd() const { return m_fd; }
    void signal();
    void drain();

private:
    int m_fd;
};

// A device that goes away while its line is open (a USB adapter pulled) is let go of, and the
// line's watcher looks for it again at its path every kReopenIntervalMs until it is back. The
// survey program's instrument lines and the sounder program's ports share these steps.
inline constexpr int kReopenIntervalMs = 500;

// Opens a line's device with its settings and brings its modem lines to them (RTS dropped first);
// nothing received before counts. Null, with the reason, when it cannot be opened.
std::unique_ptr<SerialDevice> openLineDevice(const std::string& path, const SerialSettings& settings,
                                             std::string* error, SerialOpenFailure* failure = nullptr);

// One look for a lost device: a pause of kReopenIntervalMs that `wake` cuts short (its signal is
// drained and *woken set), then, unless `stop` is set by then, the device opened again at `path`.
// Null while it is still away.
std::unique_ptr<SerialDevice> lookForLostDevice(const std::string& path, const SerialSettings& settings,
                                                WakeEvent& wake, const std::atomic<bool>& stop, bool* woken);

// A device reopened at its path after a loss may not be the one that went away: the path of a
// re-enumerated USB adapter, or a pseudo-terminal's number, may have gone to another device
// meanwhile. The reopened device is on trial until the line's owner has seen valid data from it; one
// that gives nothing valid for the owner's silence time is let go of and looked for again at the
// path the line was opened with. Kept and ticked on the owner's thread.
class ReopenTrial {
public:
    // The device came back (again): its trial starts.
    void start()
    {
        m_onTrial = true;
        m_ticks = 0;
    }
    // Valid data arrived. True when it ends a trial that had failed before: only now is the device
    // known to be back.
    bool passed()
    {
        const bool wasFailed = m_failed;
        m_onTrial = m_failed = false;
        return wasFailed;
    }
    // One tick of the owner's watchdog: true, once, at the tick that ends `limit` ticks on trial
    // without valid data.
    bool failsAt(int limit)
    {
        if (!m_onTrial || ++m_ticks < limit)
            return false;
        m_onTrial = false;
        m_failed = true;
        return true;
    }
    // A trial failed and no valid data came since: the losses and returns of the looking that
    // follows are no news to the crew.
    bool failed() const { return m_failed; }
    void reset() { *this = ReopenTrial(); }

private:
    bool m_onTrial = false;
    bool m_failed = false;
    int m_ticks = 0;
};

} // namespace platform

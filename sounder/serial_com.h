#pragma once
// The serial device library of the sounder program: a port object (CSerialCom) owns one line and
// reads it on a watcher thread; device objects (CDeviceCtrl) attached to it collect the bytes, cut
// them into messages and send commands.
//
// Threads: the watcher only appends bytes to the device's input and posts WM_COMMAND with the
// device's id to the window it was bound to (at most one notification in flight per device).
// Messages are cut and handled in ApartMsg, on the thread that calls it (the user-interface
// thread), so device handlers never run concurrently with the program.
//
// Framing: a text message runs from the start character to the end character (defaults '$' and
// LF). A first word that ends in '#' marks a binary frame "$WORD#," + N (u16) + ~N (u16) + N bytes
// of payload. A frame whose check word is not the complement of its length, or whose length is
// beyond any frame this program knows, ends at the next end character instead.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/messages.h"
#include "platform/serial_port.h"

class QObject;

namespace sounder {

class IniFile;

inline constexpr platform::UINT WM_COMMAND = 0x0111;

// Port settings: the port name ("COM3") and the line settings.
struct CMiniDCB {
    std::string PortName;
    platform::SerialSettings Line{115200, 0, 8, 0, true, true};
};

class CSerialCom;

// Where a port reports its errors (a port that cannot be opened, a line that fails); called on the
// thread that owns the port.
class CSerialNotify {
public:
    virtual ~CSerialNotify() = default;
    virtual void OnSerialError(const std::string& text) = 0;
    // The line's device went away (`deviceThere` false) or came back; the port stays open
    // meanwhile and nothing stops.
    virtual void OnSerialState(const CSerialCom& port, const std::string& text, bool deviceThere)
    {
        (void)port, (void)text, (void)deviceThere;
    }
};

class ISerialDeviceCtrl {
public:
    virtual ~ISerialDeviceCtrl();
    // Writes to the attached port; false when no open port takes the bytes.
    virtual bool SendData(const void* data, std::size_t count);
    // Bytes as they arrive (watcher thread).
    virtual void OnRawData(const char* data, std::size_t count) = 0;

    CSerialCom* Port() const { return m_port; }

private:
    friend class CSerialCom;
    std::atomic<CSerialCom*> m_port{nullptr};
};

class CDeviceCtrl : public ISerialDeviceCtrl {
public:
    CDeviceCtrl();
    ~CDeviceCtrl() override;

    void OnRawData(const char* data, std::size_t count) override;
    // Appends bytes to the message buffer (any thread).
    virtual void OnGetData(const char* data, std::size_t count);
    // Drops everything buffered and not yet handled; the next bytes notify the owner again, even
    // when a notification was left untaken.
    virtual void ClearData();
    // The bytes buffered and not yet cut into messages.
    virtual std::string GetData();
    // Cuts the buffered bytes into messages, hands each to ParseMessage and returns the OR of the
    // results since the previous call.
    virtual unsigned ApartMsg();
    // The device's handler: the flag of the message, 0 when not recognised. `message` is
    // NUL-terminated behind `length`.
    virtual unsigned ParseMessage(const char* message, std::size_t length) = 0;
    // The length of the frame at the buffer's start, 0 while incomplete.
    virtual std::size_t FindEnd(const char* buffer, std::size_t count) const;
    virtual std::size_t GetBinaryLength(const char* buffer, std::size_t count, std::size_t commaAt) const;
    // Where the comma behind a binary frame's word ("$ESPULS#,") lies; 0 for a text message.
    std::size_t BinaryCommaAt(const char* buffer, std::size_t count) const;

    // From now on the port posts WM_COMMAND (wParam id) to the window when data arrives.
    void InitialDeviceCtrl(platform::HWND window, unsigned id);

    // Copies the comma field at `in` (ending at a comma, CR, LF or NUL) into `out` (NUL-terminated;
    // at most *length characters; out may be null to skip it), sets *length to the count copied and
    // returns the text behind the comma, or null when no comma follows.
    static const char* GetSubData(const char* in, char* out, int* length);

    // Posts the data notification to the bound window unless one is already on its way.
    void NotifyOwner();
    // Posts a new data notification even when one was posted and not yet taken: the owner may have
    // passed over it (it came while the device's own wait cut the messages).
    void NotifyOwnerAgain();

    char m_cStart = '$';
    char m_cEnd = '\n';

    // The longest binary payload a frame may announce before its length is taken as damaged.
    static constexpr std::size_t kMaxBinaryPayload = 4096;

private:
    std::mutex m_inputMutex;
    std::string m_input;       // bytes from the watcher, not yet taken
    std::string m_work;        // bytes taken, not yet cut into messages (caller's thread)
    std::string m_message;     // the message being handled, NUL-terminated
    std::atomic<bool> m_notifyPending{false};
    std::atomic<std::uint64_t> m_window{0};
    std::atomic<unsigned> m_id{0};
};

class CSerialCom {
public:
    CSerialCom();
    virtual ~CSerialCom();
    CSerialCom(const CSerialCom&) = delete;
    CSerialCom& operator=(const CSerialCom&) = delete;

    // Port settings in a section of a settings file: Port, BaudRate, Parity, ByteSize, StopBits.
    void INILoad(const std::string& section, const IniFile& file);
    void INISave(const std::string& section, IniFile& file) const;

    // Opens the port with the given settings, or with its own when null. Failures go to the
    // notification target; the result tells whether the line is open. A device that goes away
    // while the port is open is looked for again every half second and read again when it is
    // back; the notification target is told of both, and the port stays open meanwhile.
    bool OpenConnection(const CMiniDCB* settings = nullptr);
    void CloseConnection();

    virtual void AttachDevice(ISerialDeviceCtrl* device);
    virtual void DetachDevice();
    virtual bool IsOpen() const;
    // Open, and its device is there (not gone away and looked for again).
    bool DeviceThere() const;
    // A second reader of the raw bytes beside the attached device (the terminal view): it sees what
    // the device sees and takes nothing from it. Null removes it. Its OnRawData runs on the watcher
    // thread.
    void SetTap(ISerialDeviceCtrl* tap);

    void SetNotify(CSerialNotify* notify) { m_notify = notify; }
    CMiniDCB& Settings() { return m_settings; }
    const CMiniDCB& Settings() const { return m_settings; }

    bool Write(const void* data, std::size_t count);

    // "COM3" -> 3; 0 when the name is no COMn.
    static int PortNumber(const std::string& name);
    // Why a port could not be opened, in the program's language: "COM5 (/dev/ttyUSB0): ...".
    static std::string OpenFailureText(const std::string& port, const std::string& device,
                                       platform::SerialOpenFailure failure, const std::string& detail);

private:
    void watch();
    // Reads until the port closes (true) or the device goes away (false).
    bool serve();
    void report(const std::string& text);
    void tellState(int textId);

    CMiniDCB m_settings;
    CSerialNotify* m_notify = nullptr;
    std::unique_ptr<QObject> m_context; // queued error reports go through it to the owner's thread
    // The device; null while it is away (the watcher then looks for it again at m_path).
    std::unique_ptr<platform::SerialDevice> m_device;
    mutable std::mutex m_deviceMutex; // the watcher replaces the device while others write to it
    std::string m_path;
    std::atomic<bool> m_watching{false}; // open: from OpenConnection until CloseConnection
    platform::WakeEvent m_wake;
    std::atomic<bool> m_stop{false};
    std::thread m_watcher;
    std::mutex m_attachMutex;
    ISerialDeviceCtrl* m_attached = nullptr;
    ISerialDeviceCtrl* m_tap = nullptr;
};

} // namespace sounder

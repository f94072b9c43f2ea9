/*
 * Moves bytes between a serial line and a device object and cuts the incoming stream into
 * messages. A watcher thread per open port reads the line and hands the bytes to the attached
 * device and the tap; CDeviceCtrl collects them and posts one message to its window, and ApartMsg
 * later cuts and parses them. Writes go straight through the port on the caller's thread. When the
 * device vanishes the port stays open while the watcher looks for it. m_deviceMutex guards the
 * device handle, m_attachMutex the receivers and m_inputMutex the arrived bytes.
 */
#include "sounder/serial_com.h"

#include <QObject>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <strings.h>
#include <unistd.h>

#include "sounder/ini_file.h"
#include "sounder/string_table.h"

namespace sounder {
namespace {

// Input that never forms a message is dropped beyond this, so a line full of noise cannot grow
// the buffer without end.
constexpr std::size_t kMaxPending = 65536;

bool isFieldEnd(char c) { return c == ',' || c == '\r' || c == '\n' || c == '\0'; }

} // namespace

// ---------------------------------------------------------------------------------------------

ISerialDeviceCtrl::~ISerialDeviceCtrl()
{
    // The port holds a plain pointer to this object and would go on delivering to it after its
    // end.
    if (CSerialCom* port = m_port.load())
        port->DetachDevice();
}

bool ISerialDeviceCtrl::SendData(const void* data, std::size_t count)
{
    // Loaded once, so the test and the call use the same pointer even if the device is detached in
    // between.
    CSerialCom* port = m_port.load();
    return port && port->Write(data, count);
}

// ---------------------------------------------------------------------------------------------

CDeviceCtrl::CDeviceCtrl() = default;
CDeviceCtrl::~CDeviceCtrl() = default;

void CDeviceCtrl::OnRawData(const char* data, std::size_t count)
{
    // The bytes are stored before the notification, or the window could look for them too early.
    OnGetData(data, count);
    NotifyOwner();
}

void CDeviceCtrl::NotifyOwner()
{
    const platform::HWND window{m_window.load()};
    // exchange returns the old flag, so a burst of ten reads posts one message; the next can
    // follow once ApartMsg or ClearData has lowered the flag.
    if (window && !m_notifyPending.exchange(true))
        platform::postMessage(window, WM_COMMAND, m_id.load(), 0);
}

void CDeviceCtrl::NotifyOwnerAgain()
{
    m_notifyPending = false;
    NotifyOwner();
}

void CDeviceCtrl::OnGetData(const char* data, std::size_t count)
{
    std::lock_guard lock(m_inputMutex);
    m_input.append(data, count);
    // The newest bytes are kept: of 70000 pending, the first 4464 go.
    if (m_input.size() > kMaxPending)
        m_input.erase(0, m_input.size() - kMaxPending);
}

void CDeviceCtrl::ClearData()
{
    // First: bytes that come while the buffers are cleared post a notification of their own.
    m_notifyPending = false;
    std::lock_guard lock(m_inputMutex);
    m_input.clear();
    m_work.clear();
}

std::string CDeviceCtrl::GetData()
{
    std::lock_guard lock(m_inputMutex);
    // m_work holds the older, unfinished rest, so this is the order of arrival.
    return m_work + m_input;
}

void CDeviceCtrl::InitialDeviceCtrl(platform::HWND window, unsigned id)
{
    // The id goes first, since a set window is what lets the watcher thread post.
    m_id = id;
    m_window = window.id;
}

// Gives the full length of a binary frame, or 0 while more bytes are needed. After the comma come
// N, low byte first, its complement and N bytes of payload. With the comma at 6 and N = 10 (bytes
// 0A 00 F5 FF) the head is 11 long and the frame 21. N counts only if the complement matches and
// it is within kMaxBinaryPayload.
std::size_t CDeviceCtrl::GetBinaryLength(const char* buffer, std::size_t count, std::size_t commaAt) const
{
    const std::size_t head = commaAt + 5; // comma, N, ~N
    if (count < head)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(buffer + commaAt + 1);
    const std::uint16_t n = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    const std::uint16_t check = static_cast<std::uint16_t>(p[2] | (p[3] << 8));
    if (check == static_cast<std::uint16_t>(~n) && n <= kMaxBinaryPayload)
        return count >= head + n ? head + n : 0;
    // A damaged length: the frame runs to the next end character.
    const void* end = std::memchr(buffer + head, m_cEnd, count - head);
    return end ? static_cast<const char*>(end) - buffer + 1 : 0;
}

std::size_t CDeviceCtrl::BinaryCommaAt(const char* buffer, std::size_t count) const
{
    // The first word decides the framing: up to 7 characters, then a comma.
    std::size_t i = 1;
    while (i < count && i <= 8 && buffer[i] != ',' && buffer[i] != m_cEnd && buffer[i] != m_cStart)
        ++i;
    // Index 0 holds the start character, so 0 is free to mean text. The word "AB#" after it gives
    // 4; "AB" without the # gives 0.
    return i < count && buffer[i] == ',' && i >= 2 && buffer[i - 1] == '#' ? i : 0;
}

std::size_t CDeviceCtrl::FindEnd(const char* buffer, std::size_t count) const
{
    if (count < 10 && !std::memchr(buffer + 1, m_cEnd, count - 1) && !std::memchr(buffer + 1, ',', count - 1))
        return 0; // the first word is not complete yet
    // A payload byte may equal the start or end character, so a binary frame is measured by its
    // length field and only text is scanned.
    if (const std::size_t comma = BinaryCommaAt(buffer, count))
        return GetBinaryLength(buffer, count, comma);
    for (std::size_t j = 1; j < count; ++j) {
        if (buffer[j] == m_cEnd)
            return j + 1;
        if (buffer[j] == m_cStart && m_cStart != m_cEnd)
            return j; // a message cut short: its piece ends where the next one starts
    }
    return 0;
}

// Cuts the complete messages out of the collected bytes, passes each to ParseMessage and returns
// their flags combined. An unfinished tail stays in m_work for the next call. m_work is used
// outside the lock here, so this must not run at the same time as ClearData or GetData.
unsigned CDeviceCtrl::ApartMsg()
{
    // Clear first: bytes arriving from now on post a new notification.
    m_notifyPending = false;
    {
        // Held only for the move, so the watcher can go on appending while messages are parsed.
        std::lock_guard lock(m_inputMutex);
        m_work.append(m_input);
        m_input.clear();
    }
    unsigned flags = 0;
    std::size_t pos = 0;
    while (pos < m_work.size()) {
        const std::size_t start = m_work.find(m_cStart, pos);
        if (start == std::string::npos) {
            // Without a start character the rest is noise and is dropped.
            pos = m_work.size();
            break;
        }
        const char* frame = m_work.data() + start;
        const std::size_t available = m_work.size() - start;
        const std::size_t length = FindEnd(frame, available);
        if (length == 0) {
            // Noise before the start character goes; the unfinished frame stays.
            pos = start;
            break;
        }
        // With '|' as both characters, "|A|B|" first gives length 3; stepping back to 2 lets the
        // second message begin at the shared character.
        pos = start + length;
        // A line framed by one character both ways: its end is the next message's start.
        if (m_cStart == m_cEnd && length > 1)
            --pos;
        // A binary frame may end on any byte, so the end-character test below is for text alone.
        const bool binary = BinaryCommaAt(frame, available) != 0;
        if (!binary && frame[length - 1] != m_cEnd)
            continue; // the piece of a message cut short
        // The copy is zero-terminated, which GetSubData needs to stop at the last field.
        m_message.assign(frame, length);
        flags |= ParseMessage(m_message.c_str(), m_message.size());
    }
    m_work.erase(0, pos);
    if (m_work.size() > kMaxPending)
        m_work.clear();
    return flags;
}

// Copies one field and returns the start of the next, or null after the last. *length is the room
// on entry and the copied count on return; out needs one byte more for the zero. A long field is
// cut but skipped whole: "12345,6" with room for 3 gives "123" and points to "6". Without length
// only the zero is written.
const char* CDeviceCtrl::GetSubData(const char* in, char* out, int* length)
{
    const int limit = length ? *length : 0;
    int copied = 0;
    const char* p = in;
    while (!isFieldEnd(*p)) {
        if (out && copied < limit)
            out[copied] = *p;
        if (copied < limit)
            ++copied;
        ++p;
    }
    if (out)
        out[copied] = '\0';
    if (length)
        *length = copied;
    return *p == ',' ? p + 1 : nullptr;
}

// ---------------------------------------------------------------------------------------------

CSerialCom::CSerialCom() : m_context(std::make_unique<QObject>()) {}

CSerialCom::~CSerialCom()
{
    // Joins the watcher first, so nothing is delivered during the rest. Notices still queued go
    // with m_context.
    CloseConnection();
    DetachDevice();
}

std::string CSerialCom::OpenFailureText(const std::string& port, const std::string& device,
                                        platform::SerialOpenFailure failure, const std::string& detail)
{
    using platform::SerialOpenFailure;
    const std::string where = port + " (" + device + ")";
    switch (failure) {
    case SerialOpenFailure::NoRights: return format(LoadString(ids::PortNoRights).c_str(), where.c_str());
    case SerialOpenFailure::InUse: return format(LoadString(ids::PortInUse).c_str(), where.c_str());
    case SerialOpenFailure::Missing: return format(LoadString(ids::PortMissing).c_str(), where.c_str());
    case SerialOpenFailure::BadSettings: return format(LoadString(ids::PortBadSettings).c_str(), where.c_str());
    default: return format(LoadString(ids::PortOpenFailed).c_str(), where.c_str(), detail.c_str());
    }
}

// "COM3" or "com3" gives 3; 0 means no valid name, as for "COM" or "COM3x". The 9999 test comes
// before the multiplication, so the number stays within five digits and cannot overflow.
int CSerialCom::PortNumber(const std::string& name)
{
    if (name.size() < 4 || ::strncasecmp(name.c_str(), "COM", 3) != 0)
        return 0;
    int number = 0;
    for (std::size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || number > 9999)
            return 0;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

// A missing port name keeps the present one, while missing line settings fall back to CMiniDCB's
// defaults. An open line is not touched until the next OpenConnection.
void CSerialCom::INILoad(const std::string& section, const IniFile& file)
{
    CMiniDCB defaults;
    m_settings.PortName = file.getString(section, "Port", m_settings.PortName, 32);
    m_settings.Line.baudRate = file.getInt(section, "BaudRate", defaults.Line.baudRate);
    m_settings.Line.parity = file.getInt(section, "Parity", defaults.Line.parity);
    m_settings.Line.dataBits = file.getInt(section, "ByteSize", defaults.Line.dataBits);
    m_settings.Line.stopBits = file.getInt(section, "StopBits", defaults.Line.stopBits);
}

void CSerialCom::INISave(const std::string& section, IniFile& file) const
{
    file.setString(section, "Port", m_settings.PortName);
    file.setInt(section, "BaudRate", m_settings.Line.baudRate);
    file.setInt(section, "Parity", m_settings.Line.parity);
    file.setInt(section, "ByteSize", m_settings.Line.dataBits);
    file.setInt(section, "StopBits", m_settings.Line.stopBits);
}

bool CSerialCom::OpenConnection(const CMiniDCB* settings)
{
    // Closed before m_settings and m_path change, because a running watcher reads both.
    CloseConnection();
    if (settings)
        m_settings = *settings;
    const int number = PortNumber(m_settings.PortName);
    if (number <= 0) {
        report(format(LoadString(ids::PortNameInvalid).c_str(), m_settings.PortName.c_str()));
        return false;
    }
    std::string error;
    platform::SerialOpenFailure failure = platform::SerialOpenFailure::None;
    const std::string path = platform::SerialPortMap::instance().devicePath(number);
    m_path = path;
    m_device = platform::openLineDevice(path, m_settings.Line, &error, &failure);
    if (!m_device) {
        // The platform's text starts with the device; the message names it once.
        const std::string prefix = path + ": ";
        const std::string detail = error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
        report(OpenFailureText(m_settings.PortName, path, failure, detail));
        return false;
    }
    // The last close left the stop flag and the wake signal set; both are cleared before the new
    // thread can see them. m_watching is set early too, or a notice of a device lost at once could
    // be dropped.
    m_stop = false;
    m_wake.drain();
    m_watching = true;
    m_watcher = std::thread([this] { watch(); });
    return true;
}

void CSerialCom::CloseConnection()
{
    if (m_watcher.joinable()) {
        // The flag precedes the signal, so the woken watcher finds it set. The join precedes the
        // reset below, so no read is still using the device.
        m_stop = true;
        m_wake.signal();
        m_watcher.join();
    }
    m_watching = false;
    std::lock_guard lock(m_deviceMutex);
    m_device.reset();
}

void CSerialCom::AttachDevice(ISerialDeviceCtrl* device)
{
    std::lock_guard lock(m_attachMutex);
    // The displaced device loses its port, so its SendData fails instead of writing to a line that
    // now serves another.
    if (m_attached && m_attached != device)
        m_attached->m_port = nullptr;
    m_attached = device;
    if (device)
        device->m_port = this;
}

void CSerialCom::SetTap(ISerialDeviceCtrl* tap)
{
    std::lock_guard lock(m_attachMutex);
    // A tap only listens: it gets no m_port from here.
    m_tap = tap;
}

void CSerialCom::DetachDevice()
{
    std::lock_guard lock(m_attachMutex);
    if (m_attached)
        m_attached->m_port = nullptr;
    m_attached = nullptr;
}

// Stays true while a lost device is being looked for; DeviceThere tells whether the line can be
// used now.
bool CSerialCom::IsOpen() const { return m_watching; }

bool CSerialCom::DeviceThere() const
{
    std::lock_guard lock(m_deviceMutex);
    return m_watching && m_device;
}

bool CSerialCom::Write(const void* data, std::size_t count)
{
    // Held for the whole write, so the watcher cannot drop the device under it.
    std::lock_guard lock(m_deviceMutex);
    return m_device && m_device->writeAll(data, count, 1000);
}

void CSerialCom::report(const std::string& text)
{
    if (m_notify)
        m_notify->OnSerialError(text);
}

void CSerialCom::tellState(int textId)
{
    const std::string where = m_settings.PortName + " (" + m_path + ")";
    const std::string text = format(LoadString(textId).c_str(), where.c_str());
    // Told on the owner's thread, and only while the port is still open then.
    const bool there = textId == ids::PortDeviceBack;
    QMetaObject::invokeMethod(
        m_context.get(),
        [this, text, there] {
            if (m_notify && m_watching)
                m_notify->OnSerialState(*this, text, there);
        },
        Qt::QueuedConnection);
}

void CSerialCom::watch()
{
    while (!m_stop) {
        // True means a stop was asked for, which the loop condition then sees; false means the
        // device is gone.
        if (serve())
            continue;
        // The device went away (a pulled USB adapter): let go of it and look for it again.
        {
            std::lock_guard lock(m_deviceMutex);
            m_device.reset();
        }
        tellState(ids::PortDeviceLost);
        while (!m_stop) {
            auto back = platform::lookForLostDevice(m_path, m_settings.Line, m_wake, m_stop, nullptr);
            // Nothing found, or the search was stopped: the loop condition decides which.
            if (!back)
                continue;
            {
                std::lock_guard lock(m_deviceMutex);
                m_device = std::move(back);
            }
            tellState(ids::PortDeviceBack);
            break;
        }
    }
}

bool CSerialCom::serve()
{
    char buffer[4096];
    // The descriptors are taken once per call; a device that came back gets a new call. No lock is
    // needed, as only this thread replaces m_device while it runs.
    pollfd fds[2] = {{m_device->fd(), POLLIN, 0}, {m_wake.fd(), POLLIN, 0}};
    while (!m_stop) {
        // Waits without a time limit; CloseConnection ends the wait through m_wake.
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return false;
        if (m_stop || (fds[1].revents & POLLIN))
            return true;
        // Data goes before the hang-up test, so bytes still readable are delivered first.
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(fds[0].fd, buffer, sizeof buffer);
            if (n > 0) {
                // Held during delivery, so DetachDevice returns only after a running OnRawData has
                // ended. OnRawData must therefore not attach, detach or set a tap on this port, or
                // it would block itself.
                std::lock_guard lock(m_attachMutex);
                if (m_attached)
                    m_attached->OnRawData(buffer, static_cast<std::size_t>(n));
                if (m_tap)
                    m_tap->OnRawData(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            // End of file (0) and any other read error count as a lost device.
            return false;
        }
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))
            return false;
    }
    return true;
}

} // namespace sounder

/*
 * Maps COM numbers to device paths and runs the opened devices without blocking. openLineDevice
 * opens, configures and flushes a device and hands its ownership to the caller; after a loss,
 * lookForLostDevice pauses on a WakeEvent and then goes through the same opening steps. The port
 * map is one shared instance whose entries are guarded by a mutex.
 */
#include "platform/serial_port.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/c_number.h"
#include "platform/paths.h"

namespace platform {

bool serialSetExclusive(int fd, bool on); // serial_termios.cpp

// ---------------------------------------------------------------------------------------------
// SerialPortMap

SerialPortMap::SerialPortMap()
{
    load(userFile());
}

SerialPortMap& SerialPortMap::instance()
{
    static SerialPortMap map;
    return map;
}

std::string SerialPortMap::defaultPath(int port)
{
    if (port >= 1 && port <= 4)
        return "/dev/ttyS" + std::to_string(port - 1);
    // COM7 gives 7 - 5 = 2, so /dev/ttyUSB2.
    if (port >= 5 && port <= 20)
        return "/dev/ttyUSB" + std::to_string(port - 5);
    if (port >= 21 && port <= 36)
        return "/dev/ttyACM" + std::to_string(port - 21);
    // Numbers outside the three ranges still get a path: 40 gives /dev/ttyS39, and zero or a
    // negative number gives /dev/ttyS0.
    return "/dev/ttyS" + std::to_string(port > 0 ? port - 1 : 0);
}

std::string SerialPortMap::devicePath(int port) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_user.find(port);
    return it != m_user.end() ? it->second : defaultPath(port);
}

std::string SerialPortMap::describe(int port) const
{
    // devicePath() locks m_mutex itself; holding it here as well would lock a non-recursive mutex
    // twice.
    return "COM" + std::to_string(port) + " (" + devicePath(port) + ")";
}

void SerialPortMap::setPath(int port, const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_user[port] = path;
}

void SerialPortMap::clear(int port)
{
    std::lock_guard lock(m_mutex);
    m_user.erase(port);
}

std::filesystem::path SerialPortMap::userFile()
{
    return paths::configDir() / "serial-ports.ini";
}

// Parses into a local map first, so a file that cannot be opened changes nothing, while one that
// opens replaces all earlier entries, even when none of its lines is usable.
bool SerialPortMap::load(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in)
        return false;
    std::map<int, std::string> entries;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 5 || line.compare(0, 3, "COM") != 0)
            continue;
        size_t eq = line.find('=');
        // In COM7=/dev/ttyS9 eq is 4, so the number is the one character at index 3. The COM
        // prefix keeps eq at 3 or more, so eq - 3 cannot wrap.
        if (eq == std::string::npos || eq == line.size() - 1)
            continue;
        // A number beyond an int names no port (atoi would be undefined there).
        const long long port = parseLeadingInt(std::string_view(line).substr(3, eq - 3));
        if (port > 0 && port <= std::numeric_limits<int>::max())
            entries[int(port)] = line.substr(eq + 1);
    }
    std::lock_guard lock(m_mutex);
    m_user = std::move(entries);
    return true;
}

bool SerialPortMap::save(const std::filesystem::path& file) const
{
    std::ofstream out(file, std::ios::trunc);
    std::lock_guard lock(m_mutex);
    for (const auto& [port, path] : m_user)
        out << "COM" << port << '=' << path << '\n';
    return static_cast<bool>(out);
}

// ---------------------------------------------------------------------------------------------
// SerialDevice

std::unique_ptr<SerialDevice> SerialDevice::open(const std::string& path, const SerialSettings& settings,
                                                 std::string* error, SerialOpenFailure* failure)
{
    auto fail = [&](SerialOpenFailure why, const std::string& text) {
        if (error)
            *error = path + ": " + text;
        if (failure)
            *failure = why;
        return nullptr;
    };
    // O_NOCTTY keeps the port from becoming the controlling terminal. O_NONBLOCK keeps the open
    // from waiting for a carrier and gives writeAll() the EAGAIN it relies on to keep its
    // deadline.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        if (e == EACCES || e == EPERM)
            return fail(SerialOpenFailure::NoRights, "没有使用该串口的权限(用户需属于 dialout 组)");
        if (e == EBUSY)
            return fail(SerialOpenFailure::InUse, "串口已被占用");
        if (e == ENOENT || e == ENXIO || e == ENODEV)
            return fail(SerialOpenFailure::Missing, "串口不存在");
        return fail(SerialOpenFailure::Other, std::strerror(e));
    }
    // The device owns fd from here on, so a failed apply() below also releases the exclusive use
    // and closes it.
    std::unique_ptr<SerialDevice> device(new SerialDevice(fd, path));
    serialSetExclusive(fd, true);
    if (!device->apply(settings))
        return fail(SerialOpenFailure::BadSettings, "串口参数设置失败");
    if (failure)
        *failure = SerialOpenFailure::None;
    return device;
}

SerialDevice::~SerialDevice()
{
    // Give up exclusive use first: the device may stay open elsewhere (a pseudo-terminal's other
    // holder), and the next open must succeed.
    serialSetExclusive(m_fd, false);
    ::close(m_fd);
}

bool SerialDevice::writeAll(const void* data, std::size_t size, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole call, however many partial writes it takes: if 4 of 10 bytes
    // go out, the other 6 share the time left.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(m_fd, p, size);
        if (n > 0) {
            p += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        // Checked only after a write took nothing, so even a zero timeout gets one attempt. Less
        // than a whole millisecond left counts as expired.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd pfd{m_fd, POLLOUT, 0};
        int ready = ::poll(&pfd, 1, static_cast<int>(left));
        if (ready == 0 || (ready < 0 && errno != EINTR))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// WakeEvent

WakeEvent::WakeEvent() : m_fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeEvent::~WakeEvent()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void WakeEvent::signal()
{
    // An eventfd takes exactly eight bytes and adds them to its counter, so several signals before
    // a drain merge into one wake-up.
    std::uint64_t one = 1;
    (void)!::write(m_fd, &one, sizeof one);
}

void WakeEvent::drain()
{
    // One read resets the counter to zero; with no signal pending it returns at once, as the
    // descriptor is non-blocking.
    std::uint64_t value;
    (void)!::read(m_fd, &value, sizeof value);
}

std::unique_ptr<SerialDevice> openLineDevice(const std::string& path, const SerialSettings& settings,
                                             std::string* error, SerialOpenFailure* failure)
{
    auto device = SerialDevice::open(path, settings, error, failure);
    if (!device)
        return nullptr;
    // Dropping RTS first gives the line a fresh rising edge when the settings want it on. The
    // purge comes last, to discard also what arrived during these steps.
    device->setRts(false);
    device->setRts(settings.rts);
    device->setDtr(settings.dtr);
    device->purge(true, true);
    return device;
}

std::unique_ptr<SerialDevice> lookForLostDevice(const std::string& path, const SerialSettings& settings,
                                                WakeEvent& wake, const std::atomic<bool>& stop, bool* woken)
{
    pollfd pfd{wake.fd(), POLLIN, 0};
    // A poll that times out or is interrupted counts as not signalled, and the look for the device
    // goes ahead.
    const bool signalled = ::poll(&pfd, 1, kReopenIntervalMs) > 0;
    if (signalled)
        wake.drain();
    if (woken)
        *woken = signalled;
    // Tested after the pause, so a stop set during it keeps the device from being opened again.
    if (stop.load())
        return nullptr;
    return openLineDevice(path, settings, nullptr);
}

} // namespace platform

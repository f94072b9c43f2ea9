#include "devices/communication.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <future>
#include <mutex>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/c_number.h"
#include "platform/message_ids.h"

using platform::msg::kNoDelivery;

// Everything one open of the port shares with its watcher thread. The watcher holds it too, so a
// watcher that ends after its object has moved on (closed from inside a delivery, reopened,
// destroyed) never touches freed memory.
struct CCommunication::Session {
    // The device; null while it is away (the watcher then looks for it again at `path`).
    std::unique_ptr<platform::SerialDevice> device;
    std::string path;
    platform::SerialSettings settings;
    platform::WakeEvent wake;
    platform::SendCanceller canceller;
    std::atomic<bool> running{false};
    std::atomic<bool> stop{false};
    std::atomic<bool> lookAgain{false}; // the owner asked to let go of the device
    std::atomic<std::uint64_t> owner{0};
    std::atomic<platform::UINT> message{kNoDelivery};
    std::atomic<int> received{0};
    bool lineMode = true;
    int writeBufferSize = kWriteBufferSize;

    // Serialises the watcher's reads and queued writes with opening and closing.
    std::mutex lock;
    // Queued texts not yet written, in order: a second queued command before the first went out
    // is kept, not written over.
    std::string pending;
    // Direct writes come from the caller's thread; this keeps them off a device being closed.
    std::mutex directLock;

    // The line collected since the last CR; touched by the watcher only.
    std::array<char, kMaxLineLength + 2> line{};
    int lineLength = 0;
    bool overlong = false; // the line went past the limit since its start

    void send(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
    {
        const std::uint64_t to = owner.load();
        if (to == 0 || message.load() == kNoDelivery)
            return;
        platform::sendMessage(platform::HWND{to}, msg, wParam, lParam, &canceller);
    }

    void deliver(platform::WPARAM wParam, int count) { send(message.load(), wParam, count); }

    void tellOwner(PortState state) { send(platform::msg::WM_PORT_STATE, message.load(), state); }

    // Takes one received byte; false once the port is being closed.
    bool receive(unsigned char byte)
    {
        int count = received.load(std::memory_order_relaxed);
        count = count == INT_MAX ? 0 : count + 1;
        received.store(count, std::memory_order_relaxed);

        if (!lineMode) {
            deliver(byte, count);
        } else if (byte == '\r') {
            line[lineLength] = '\0';
            deliver(reinterpret_cast<platform::WPARAM>(line.data()), count);
            lineLength = 0;
            overlong = false;
        } else {
            if (lineLength > kMaxLineLength) {
                lineLength = 0;
                overlong = true;
            }
            // Until the CR that ends a line past the limit, each sentence start begins the line
            // again: a good sentence that follows noise with no CR between is not lost with it.
            if (overlong && (byte == '$' || byte == '!'))
                lineLength = 0;
            line[lineLength++] = static_cast<char>(byte);
        }
        return !stop.load();
    }

    void writeQueued()
    {
        std::lock_guard guard(lock);
        // Nothing is purged before a queued command: purging the receive side would lose bytes not
        // yet read, and purging the transmit side would lose what was just written directly.
        if (device && !pending.empty())
            device->writeAll(pending.data(), pending.size(), kDirectWriteTimeoutMs);
        // Commands queued while the device is away are for a receiver that may have restarted since.
        pending.clear();
    }

    // The device went away: its descriptor is closed (a device that comes back is a new one) and
    // the owner is told. A line cut off by the loss is not joined to what comes after.
    void loseDevice()
    {
        dropDevice();
        tellOwner(kPortLost);
    }

    void dropDevice()
    {
        {
            std::lock_guard direct(directLock);
            std::lock_guard guard(lock);
            device.reset();
            pending.clear();
        }
        lineLength = 0;
        overlong = false;
    }

    // Reads and writes until the port is closed or the device goes away (a hang-up, a read error
    // or the end of its data).
    void serve()
    {
        const int fd = device->fd();
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake.fd(), POLLIN, 0}};
        std::array<unsigned char, 4096> buffer;
        while (!stop.load()) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return loseDevice();
            }
            if (stop.load())
                return;
            if (fds[1].revents & POLLIN) {
                wake.drain();
                if (lookAgain.exchange(false))
                    return dropDevice();
                writeQueued();
            }
            if (fds[0].revents & POLLIN) {
                ssize_t n;
                {
                    std::lock_guard guard(lock);
                    n = ::read(fd, buffer.data(), buffer.size());
                }
                if (n > 0) {
                    for (ssize_t i = 0; i < n; ++i)
                        if (!receive(buffer[i]))
                            return;
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    return loseDevice();
                }
            } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
                return loseDevice();
            }
        }
    }

    // Looks for the lost device at its path once, after a pause that the port's closing cuts short.
    void lookForDevice()
    {
        bool woken = false;
        auto back = platform::lookForLostDevice(path, settings, wake, stop, &woken);
        if (woken) {
            lookAgain = false; // it is being looked for already
            writeQueued();
        }
        if (!back)
            return;
        {
            std::lock_guard direct(directLock);
            std::lock_guard guard(lock);
            device = std::move(back);
            pending.clear(); // queued for the device before it went
        }
        tellOwner(kPortBack);
    }

    void run(std::promise<void>& started)
    {
        running = true;
        started.set_value();
        while (!stop.load()) {
            if (device)
                serve();
            else
                lookForDevice();
        }
        running = false;
    }
};

CCommunication::CCommunication() : m_message(kNoDelivery) {}

CCommunication::~CCommunication()
{
    ClosePort();
}

void CCommunication::SetPortSettings(int port, int baud, int parity, int dataBits, int stopBits, bool dtr,
                                     bool rts)
{
    m_port = port;
    m_settings.baudRate = baud;
    m_settings.parity = parity & 0xFF;
    m_settings.dataBits = dataBits & 0xFF;
    m_settings.stopBits = stopBits & 0xFF;
    m_settings.dtr = dtr;
    m_settings.rts = rts;
}

void CCommunication::SetLineMode(bool lineMode)
{
    m_lineMode = lineMode;
}

void CCommunication::SetOwner(platform::HWND owner, platform::UINT message)
{
    m_owner = owner;
    m_message = message;
    if (m_session && !m_session->stop) {
        m_session->owner = owner.id;
        m_session->message = message;
    }
}

bool CCommunication::IsThreadAlive() const
{
    return m_session && m_session->running && !m_session->stop;
}

void CCommunication::GetDCB(platform::DCB* dcb) const
{
    if (!dcb)
        return;
    *dcb = platform::DCB{};
    if (!m_session)
        return;
    std::lock_guard guard(m_session->directLock);
    if (m_session->device)
        *dcb = m_session->device->readBack();
}

std::string CCommunication::DevicePath() const
{
    return m_session ? m_session->path : std::string();
}

bool CCommunication::SetBaudRate(int baud)
{
    m_settings.baudRate = baud;
    if (!IsThreadAlive())
        return false;
    std::lock_guard guard(m_session->directLock);
    return m_session->device && m_session->device->apply(m_settings);
}

int CCommunication::GetReceivedCount() const
{
    return m_session ? m_session->received.load() : 0;
}

bool CCommunication::OpenPort()
{
    if (!InitPort(m_port, m_settings.baudRate, m_settings.parity, m_settings.dataBits, m_settings.stopBits,
                  m_settings.dtr, m_settings.rts, m_writeBufferSize))
        return false;
    std::promise<void> started;
    std::future<void> ready = started.get_future();
    m_thread = std::thread([session = m_session, &started] { session->run(started); });
    ready.wait();
    return true;
}

bool CCommunication::InitPort(int port, int baud, int parity, int dataBits, int stopBits, bool dtr, bool rts,
                              int writeBufferSize)
{
    ClosePort();

    platform::SerialSettings settings{baud, parity & 0xFF, dataBits & 0xFF, stopBits & 0xFF, dtr, rts};
    const std::string path = platform::SerialPortMap::instance().devicePath(port);
    auto device = platform::openLineDevice(path, settings, &m_lastError);
    if (!device)
        return false;
    m_lastError.clear();

    auto session = std::make_shared<Session>();
    session->device = std::move(device);
    session->path = path;
    session->settings = settings;
    session->lineMode = m_lineMode;
    session->writeBufferSize = writeBufferSize;
    session->owner = m_owner.id;
    session->message = m_message;
    m_session = std::move(session);
    return true;
}

void CCommunication::stopWatcher()
{
    Session& s = *m_session;
    s.owner = 0;
    s.message = kNoDelivery;
    s.stop = true;
    s.wake.signal();
    const auto outcome = s.canceller.cancel();
    if (!m_thread.joinable())
        return;
    // Called from inside a delivery of this port: the watcher waits for this very handler, so it
    // cannot be joined here. It ends by itself as soon as the handler returns.
    if (outcome == platform::SendCanceller::Outcome::RunningHere || m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

void CCommunication::ClosePort()
{
    if (!m_session || m_session->stop)
        return;
    stopWatcher();
    Session& s = *m_session;
    std::lock_guard direct(s.directLock);
    std::lock_guard guard(s.lock);
    if (!s.device) // it went away: nothing left to send or to reset
        return;
    // What the caller wrote just before closing still goes out (a receiver's last set-up command);
    // output is dropped only when the device did not take it in time; what came in and was not
    // read is dropped.
    if (!s.pending.empty()) {
        s.device->writeAll(s.pending.data(), s.pending.size(), kDirectWriteTimeoutMs);
        s.pending.clear();
    }
    const bool sent = s.device->drainOutput(kCloseDrainMs);
    s.device->setDtr(false);
    s.device->purge(true, !sent);
    s.device.reset();
}

bool CCommunication::LookAgain()
{
    if (!IsThreadAlive())
        return false;
    m_session->lookAgain = true;
    m_session->wake.signal();
    return true;
}

bool CCommunication::directWrite(const void* bytes, std::size_t length)
{
    if (!m_session)
        return false;
    std::lock_guard direct(m_session->directLock);
    if (!m_session->device)
        return false;
    return m_session->device->writeAll(bytes, length, kDirectWriteTimeoutMs);
}

namespace {

// Splits at blanks, skipping empty pieces; calls f(piece) until it returns false.
template <class F>
bool forEachPiece(std::string_view text, F f)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start && !f(text.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

bool ParseHexBytes(std::string_view text, std::vector<unsigned char>& out, std::size_t limit)
{
    return forEachPiece(text, [&](std::string_view piece) {
        if (out.size() == limit)
            return false;
        out.push_back(static_cast<unsigned char>(platform::parseLeadingInt(piece, 16)));
        return true;
    });
}

bool CCommunication::SendCommand(std::string_view text)
{
    if (text.find("HEX:") == std::string_view::npos) {
        std::string line(text);
        line += "\r\n";
        return QueueWrite(line);
    }
    std::vector<unsigned char> bytes;
    if (!ParseHexBytes(text.size() > 4 ? text.substr(4) : std::string_view(), bytes, kMaxCommandBytes))
        return false;
    return directWrite(bytes.data(), bytes.size());
}

bool CCommunication::QueueWrite(std::string_view text)
{
    if (!IsThreadAlive())
        return false;
    Session& s = *m_session;
    if (static_cast<int>(text.size()) + 1 > s.writeBufferSize)
        return false;
    {
        std::lock_guard guard(s.lock);
        s.pending.append(text);
    }
    s.wake.signal();
    return true;
}

bool CCommunication::WriteString(std::string_view text)
{
    return directWrite(text.data(), text.size());
}

bool CCommunication::WriteBuffer(const void* bytes, int length)
{
    return length >= 0 && directWrite(bytes, static_cast<std::size_t>(length));
}

bool CCommunication::WriteByte(unsigned char byte)
{
    return directWrite(&byte, 1);
}

bool CCommunication::SendFrameCommand(int n)
{
    const unsigned char frame[] = {0xAA, 0xAA, 0x04, 0x02, static_cast<unsigned char>(n),
                                   static_cast<unsigned char>(n ^ 0x06)};
    bool ok = true;
    for (unsigned char byte : frame)
        ok = WriteByte(byte) && ok;
    return ok;
}

bool CCommunication::SendHexWithChecksum(std::string_view text)
{
    std::vector<unsigned char> bytes;
    if (!ParseHexBytes(text, bytes, kMaxCommandBytes))
        return false;
    unsigned char sum = 0;
    for (unsigned char b : bytes)
        sum ^= b;
    bytes.push_back(sum);
    bool ok = true;
    for (unsigned char byte : bytes)
        ok = WriteByte(byte) && ok;
    return ok;
}

bool CCommunication::SendBinaryCommand(int id, std::string_view text)
{
    if (static_cast<int>(text.size()) > kMaxBinaryText)
        return false;
    std::vector<unsigned char> payload;
    const bool fits = forEachPiece(text, [&](std::string_view piece) {
        if (static_cast<int>(piece.size()) > kMaxBinaryPiece)
            return false;
        const std::string_view value = piece.substr(1);
        switch (piece[0]) {
        case 'A': case 'a':
            payload.push_back(value.empty() ? 0 : static_cast<unsigned char>(value[0]));
            break;
        case 'C': case 'c':
            payload.push_back(static_cast<unsigned char>(platform::parseLeadingInt(value)));
            break;
        case 'I': case 'i': {
            auto v = static_cast<std::uint16_t>(platform::parseLeadingInt(value));
            payload.push_back(v & 0xFF);
            payload.push_back(v >> 8);
            break;
        }
        case 'L': case 'l': {
            // The device takes the two 16-bit halves low half first, each high byte first.
            auto v = static_cast<std::uint32_t>(platform::parseLeadingInt(value));
            payload.push_back((v >> 8) & 0xFF);
            payload.push_back(v & 0xFF);
            payload.push_back((v >> 24) & 0xFF);
            payload.push_back((v >> 16) & 0xFF);
            break;
        }
        default:
            break;
        }
        return true;
    });
    if (!fits)
        return false;

    std::vector<unsigned char> frame;
    frame.reserve(payload.size() + 6);
    frame.push_back('$');
    frame.push_back(static_cast<unsigned char>(id));
    frame.push_back(static_cast<unsigned char>(~id));
    frame.push_back(payload.size() & 0xFF);
    frame.push_back((payload.size() >> 8) & 0xFF);
    frame.insert(frame.end(), payload.begin(), payload.end());
    unsigned char sum = 0;
    for (unsigned char b : frame)
        sum ^= b;
    frame.push_back(sum);
    return directWrite(frame.data(), frame.size());
}

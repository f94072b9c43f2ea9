// Line settings through the termios2 interface, which takes any baud rate (BOTHER), and the modem
// lines. It cannot share a translation unit with <termios.h>, so everything that talks ioctl to a
// serial device lives here.
#include <asm/termios.h> // termios2, BOTHER, the modem-line bits
#include <cerrno>
#include <ctime>

#include "platform/diagnostics.h"
#include "platform/serial_port.h"

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

namespace platform {
namespace {

tcflag_t dataBitsFlag(int bits)
{
    switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

int dataBitsOf(tcflag_t cflag)
{
    switch (cflag & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    default: return 8;
    }
}

bool modemLine(int fd, int line, bool on)
{
    int bits = line;
    return ::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0;
}

} // namespace

bool SerialDevice::apply(const SerialSettings& s)
{
    struct termios2 tio {};
    if (::ioctl(m_fd, TCGETS2, &tio) != 0)
        return false;

    // Raw bytes both ways: no echo, no line editing, no translation, no flow control.
    tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= CREAD | CLOCAL | dataBitsFlag(s.dataBits);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;

    switch (s.parity) {
    case 1: tio.c_cflag |= PARENB | PARODD; break;
    case 2: tio.c_cflag |= PARENB; break;
    case 3: tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 4: tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }

    if (s.stopBits == 1)
        warn("串口 " + m_path + ": 1.5 个停止位按 2 个停止位设置");
    if (s.stopBits != 0)
        tio.c_cflag |= CSTOPB;

    // Any rate, standard or not, through BOTHER: the driver picks its nearest divisor.
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = static_cast<speed_t>(s.baudRate > 0 ? s.baudRate : 9600);
    tio.c_ospeed = tio.c_ispeed;
    return ::ioctl(m_fd, TCSETS2, &tio) == 0;
}

DCB SerialDevice::readBack() const
{
    DCB dcb;
    struct termios2 tio {};
    if (::ioctl(m_fd, TCGETS2, &tio) != 0)
        return dcb;
    dcb.BaudRate = tio.c_ospeed;
    dcb.ByteSize = static_cast<std::uint8_t>(dataBitsOf(tio.c_cflag));
    if (!(tio.c_cflag & PARENB))
        dcb.Parity = 0;
    else if (tio.c_cflag & CMSPAR)
        dcb.Parity = (tio.c_cflag & PARODD) ? 3 : 4;
    else
        dcb.Parity = (tio.c_cflag & PARODD) ? 1 : 2;
    dcb.StopBits = (tio.c_cflag & CSTOPB) ? 2 : 0;
    return dcb;
}

bool SerialDevice::setDtr(bool on) { return modemLine(m_fd, TIOCM_DTR, on); }
bool SerialDevice::setRts(bool on) { return modemLine(m_fd, TIOCM_RTS, on); }

void SerialDevice::purge(bool input, bool output)
{
    if (!input && !output)
        return;
    int which = input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH;
    ::ioctl(m_fd, TCFLSH, which);
}

bool SerialDevice::drainOutput(int timeoutMs)
{
    for (int waited = 0;; waited += 5) {
        int queued = 0;
        if (::ioctl(m_fd, TIOCOUTQ, &queued) != 0 || queued <= 0)
            return true;
        if (waited >= timeoutMs)
            return false;
        struct timespec pause {0, 5'000'000};
        ::nanosleep(&pause, nullptr);
    }
}

// Exclusive use, as the Windows programs open their ports without sharing.
bool serialSetExclusive(int fd, bool on)
{
    return ::ioctl(fd, on ? TIOCEXCL : TIOCNXCL) == 0;
}

} // namespace platform

/*
 * Keeps one non-blocking TCP connection whose descriptor, m_fd, is also the connection state: -1
 * means closed. Connecting drops the old link first, then tries the resolved addresses until one
 * answers. A hard send error closes the link, and later sends return 0 until the next successful
 * connect.
 */
#include "acquisition/socket_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

bool CSocketClient::ConnectServer(const std::string& host, int port, int timeoutMs)
{
    Disconnect();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    // The loop ends as soon as m_fd is set, so the first address that connects wins; the
    // descriptor of a failed attempt is closed before the next.
    for (addrinfo* a = found; a && m_fd < 0; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        bool ok = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        if (!ok && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int err = 0;
            socklen_t len = sizeof err;
            // poll also reports a refused connection as writable, so SO_ERROR decides whether the
            // connect succeeded.
            ok = ::poll(&p, 1, timeoutMs) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
        if (ok)
            m_fd = fd;
        else
            ::close(fd);
    }
    ::freeaddrinfo(found);
    return m_fd >= 0;
}

bool CSocketClient::Disconnect()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // Resetting to -1 keeps a later call or the destructor from closing a descriptor number
        // that has been reused.
        m_fd = -1;
    }
    return true;
}

int CSocketClient::SendText(std::string_view text)
{
    if (m_fd < 0)
        return 0;
    // MSG_NOSIGNAL turns a broken connection into an error return instead of a SIGPIPE, which
    // would end the process by default.
    ssize_t n = ::send(m_fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
        Disconnect(); // the server went away: the link is down until the user connects again
    return n == static_cast<ssize_t>(text.size()) ? static_cast<int>(n) : 0;
}

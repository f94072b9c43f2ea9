#pragma once
// CSocketClient: the network rover link, a TCP client to the correction server. Sends never block
// the caller: a send that the socket cannot take at once fails.
#include <string>
#include <string_view>

class CSocketClient {
public:
    CSocketClient() = default;
    ~CSocketClient() { Disconnect(); }
    CSocketClient(const CSocketClient&) = delete;
    CSocketClient& operator=(const CSocketClient&) = delete;

    // Connects to host:port (waiting at most timeoutMs); false and closed on failure.
    bool ConnectServer(const std::string& host, int port, int timeoutMs = 3000);
    bool Disconnect();
    bool IsConnected() const { return m_fd >= 0; }
    // Bytes sent; 0 when not connected or the socket did not take the whole text.
    int SendText(std::string_view text);

private:
    int m_fd = -1;
};

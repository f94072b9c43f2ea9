#pragma once
// Decoder of the binary frames that begin with byte 01 (the "CMC binary" data format), fed one
// byte at a time.
//
// A frame is 01, message id, the id with all bits inverted, payload length n, n payload bytes and
// two trailing check bytes. Message 20 (position and velocity) and message 33 (channels) are
// decoded; any other frame whose id bytes are inverses of each other is counted through and
// dropped. The trailing check bytes are not tested: their rule is not known for this format.
// Nothing is allocated.
#include "devices/byte_order.h"
#include "devices/gps_receive_data.h"

class CGpsBinaryData {
public:
    virtual ~CGpsBinaryData() = default;

    void PushByte(unsigned char byte);

    GpsReceiveData m_receiveData;
    // Set after a decoded message 20; cleared by the next byte pushed outside a frame.
    int m_bNewFix = 0;

    // Message type of the frame being collected.
    enum MessageType : int { kNoMessage = -1, kPosition = 0, kChannels = 1, kSkipped = 2 };

private:
    static constexpr std::size_t kSyncLength = 4;
    static constexpr std::size_t kBufferSize = 200;
    static constexpr std::size_t kCheckLength = 2;

    void decodePosition(const unsigned char* payload);
    void decodeChannels(const unsigned char* payload);

    devices::SyncCollector<kSyncLength> m_sync{0x01};
    bool m_bInMessage = false;
    int m_nMessageType = kNoMessage;
    std::size_t m_nRemaining = 0; // bytes still to come after the header
    std::size_t m_nLength = 0;    // bytes held in m_message
    unsigned char m_message[kBufferSize] = {};
};

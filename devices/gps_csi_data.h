#pragma once
// Decoder of the "$BIN" binary messages 1 (position), 2 (satellite masks and DOP) and 99 (channels)
// and of the "$>JGE" text replies of a differential beacon-and-GPS receiver, fed one byte at a
// time.
//
// A binary message is "$BIN", block id (16 bits), data length n (16 bits), n data bytes, the 16-bit
// sum of the data bytes, CR LF. A message whose sum fails, whose length does not fit the buffer or
// which is too short for its fields is dropped and counted; hunting resumes after it. Decoding
// allocates nothing; only a text reply is kept in the reply list.
#include "devices/byte_order.h"
#include "devices/fixed_text.h"
#include "devices/gps_receive_data.h"

#include <string>
#include <vector>

class CGpsCSIData {
public:
    virtual ~CGpsCSIData() = default;

    void PushByte(unsigned char byte);

    enum MessageType : int { kNoMessage = -1, kPosition = 0, kChannels = 1, kMasks = 2, kReply = 3 };

    static constexpr std::size_t kBufferSize = 500;

    GpsReceiveData m_receiveData;
    // Set after a decoded message 1; cleared by the next byte pushed outside a message.
    int m_bMessage1Done = 0;
    // Messages dropped because their sum failed, and because their length could not be taken.
    int m_nChecksumFailures = 0;
    int m_nLengthFailures = 0;

    // The last text reply, from its "$" (the SBAS satellite line), and every reply received.
    devices::FixedText<kBufferSize> m_strLastReply;
    std::vector<std::string> m_arrReplies;
    static constexpr std::size_t kMaxReplies = 64;

private:
    static constexpr std::size_t kSyncLength = 5;

    void decode();
    void decodePosition(const unsigned char* data);
    void decodeMasks(const unsigned char* data);
    void decodeChannels(const unsigned char* data);

    devices::SyncCollector<kSyncLength> m_sync{'$'};
    bool m_bInMessage = false;
    int m_nMessageType = kNoMessage;
    std::size_t m_nTotal = 0; // 0 until the length field has arrived
    std::size_t m_nLength = 0;
    unsigned char m_message[kBufferSize] = {};
};

#pragma once
// Decoder of the NovAtel BESTPOS binary log (message 42), fed one byte at a time.
//
// It hunts for the five bytes AA 44 12 1C 2A (sync, header length 28, message id 42), collects the
// 104 bytes of the log (28-byte header, 72-byte body, CRC-32) and, when the CRC holds, decodes the
// body into the best-position block. A log whose CRC fails is dropped and counted; hunting resumes
// after it. Nothing is allocated.
#include "devices/byte_order.h"
#include "devices/gps_receive_data.h"

#include <cstdint>

namespace devices {

// Bytes of a NovAtel binary log: header, the CRC after the body.
inline constexpr std::size_t kNovatelHeaderLength = 28;
inline constexpr std::size_t kNovatelCrcLength = 4;
inline constexpr std::size_t kBestposLogLength = 104;

// Whether the last four bytes of a whole log hold the CRC-32 of the bytes before them.
bool novatelLogCrcHolds(const unsigned char* log, std::size_t length);

// Decodes a whole BESTPOS binary log (offsets from its first sync byte) into the block.
void decodeBestposLog(const unsigned char* log, GpsBestposData& best);

} // namespace devices

class CGpsBestposbData {
public:
    virtual ~CGpsBestposbData() = default;

    void PushByte(unsigned char byte);

    GpsReceiveData m_receiveData;
    // Set after a decoded log; cleared by the next byte pushed outside a log.
    int m_bNewFix = 0;
    // Logs dropped because their CRC failed.
    int m_nCrcFailures = 0;

private:
    static constexpr std::size_t kSyncLength = 5;
    devices::SyncCollector<kSyncLength> m_sync{0xAA};
    bool m_bInMessage = false;
    std::size_t m_nLength = 0;
    unsigned char m_message[devices::kBestposLogLength] = {};
};

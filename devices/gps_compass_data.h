#pragma once
// Decoder of the NovAtel binary logs of a heading receiver, fed one byte at a time: BESTPOS (42),
// the satellite list (911), DOP (174) and the reference station (175).
//
// It hunts for AA followed by nine more header bytes; a header of length 28 with one of the four
// message ids starts a log, whose total length the header gives. A log whose CRC-32 fails, or
// whose length does not fit the buffer or is too short for its fields, is dropped and counted;
// hunting resumes after it. Nothing is allocated.
#include "devices/byte_order.h"
#include "devices/gps_receive_data.h"

#include <cstdint>

class CGpsCompassData {
public:
    virtual ~CGpsCompassData() = default;

    void PushByte(unsigned char byte);

    enum MessageType : int { kNoMessage = -1, kBestpos = 0, kSatellites = 1, kDop = 2, kRefStation = 3 };

    static constexpr std::size_t kBufferSize = 800;

    GpsReceiveData m_receiveData;
    // Set after any decoded log; cleared by the next byte pushed outside a log.
    int m_bNewMessage = 0;
    // Logs dropped because their CRC failed, and because their length could not be taken.
    int m_nCrcFailures = 0;
    int m_nLengthFailures = 0;

private:
    static constexpr std::size_t kSyncLength = 10;

    void decode();
    void decodeSatellites();
    void decodeDop();
    void decodeRefStation();

    devices::SyncCollector<kSyncLength> m_sync{0xAA};
    bool m_bInMessage = false;
    int m_nMessageType = kNoMessage;
    std::size_t m_nTotal = 0;
    std::size_t m_nLength = 0;
    unsigned char m_message[kBufferSize] = {};
    // The last reference-station position, to tell a moved base.
    double m_dLastX = 0.0;
    double m_dLastY = 0.0;
    double m_dLastZ = 0.0;
    bool m_bFirstRefStation = true;
    std::uint32_t m_nLastStationType = 0;
};

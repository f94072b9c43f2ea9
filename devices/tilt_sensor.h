#pragma once
// The inclinometer's two outputs: text lines and binary frames.
//
// Text: with the Y axis chosen the angle is the number in the 7 characters after the first "P", with
// the X axis the number in the rest of the line after the first "R" (a line without the letter is
// read from its start). Degrees, as atof reads them.
//
// Binary frames: a 5-byte header AA AA len 02 00, then len - 3 payload bytes. The Y-axis angle is
// payload bytes 4-5, the X-axis angle bytes 6-7, big-endian hundredths of a degree in the sensor's
// own sign conventions (see TiltFromPayload). Only the first 0xAA of a header is compared; the
// length byte decides where the frame ends. A length that would not fit the 200-byte payload buffer
// (above 203), or that could never be reached (below 4, no payload byte left to end the frame), is
// a broken frame: it is dropped and the assembler waits for the next 0xAA.
// Nothing here allocates; one assembler per port, fed on the port's delivery thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace devices {

enum TiltAxis : int { kTiltAxisX = 0, kTiltAxisY = 1 };

// The angle of a text line of the inclinometer, in degrees.
double TiltFromLine(std::string_view line, int axis);

class CTiltFrameAssembler {
public:
    static constexpr std::size_t kHeaderSize = 5;
    static constexpr std::size_t kPayloadSize = 200;
    static constexpr unsigned char kSync = 0xAA;

    // One byte of the port; the angle in degrees when it completed a frame.
    std::optional<double> PushByte(unsigned char byte, int axis);

    // The angle of a complete payload, in degrees.
    static double TiltFromPayload(const unsigned char* payload, int axis);

    // Frames dropped for a length byte out of range.
    int DroppedFrames() const { return m_nDropped; }

private:
    unsigned char m_header[kHeaderSize] = {};
    std::size_t m_nHeader = 0;
    bool m_bHeaderStarted = false;
    bool m_bInFrame = false;
    std::size_t m_nExpected = 0;
    unsigned char m_payload[kPayloadSize] = {};
    std::size_t m_nPayload = 0;
    int m_nDropped = 0;
};

} // namespace devices

#include "devices/tilt_sensor.h"

#include "platform/c_number.h"

namespace devices {

double TiltFromLine(std::string_view line, int axis)
{
    if (axis == kTiltAxisY) {
        const std::size_t p = line.find('P');
        return platform::parseLeadingDouble(line.substr(p == std::string_view::npos ? 0 : p + 1, 7));
    }
    const std::size_t r = line.find('R');
    return platform::parseLeadingDouble(line.substr(r == std::string_view::npos ? 0 : r + 1));
}

double CTiltFrameAssembler::TiltFromPayload(const unsigned char* payload, int axis)
{
    long value;
    if (axis == kTiltAxisY) {
        const long raw = payload[4] * 256L + payload[5];
        value = raw > 0x8000 ? 0xFFFF - raw : -raw;
    } else {
        const long raw = payload[6] * 256L + payload[7];
        value = raw >= 0x8000 ? raw - 0xFFFF : raw;
    }
    return double(value) / 100.0;
}

std::optional<double> CTiltFrameAssembler::PushByte(unsigned char byte, int axis)
{
    if (!m_bInFrame) {
        if (m_bHeaderStarted) {
            m_header[m_nHeader++] = byte;
        } else if (byte == kSync) {
            m_header[0] = byte;
            m_nHeader = 1;
            m_bHeaderStarted = true;
        }
        if (m_nHeader < kHeaderSize)
            return std::nullopt;
        m_bHeaderStarted = false;
        m_nHeader = 0;
        const std::size_t length = m_header[2];
        // The payload must end within the buffer, and after at least the bytes the angles need.
        if (length < 4 || length - 3 > kPayloadSize) {
            ++m_nDropped;
            return std::nullopt;
        }
        m_nExpected = length - 3;
        m_nPayload = 0;
        m_bInFrame = true;
        return std::nullopt;
    }
    m_payload[m_nPayload++] = byte;
    if (m_nPayload < m_nExpected)
        return std::nullopt;
    m_bInFrame = false;
    m_nPayload = 0;
    // A frame too short for the axis's two bytes gives no angle rather than one from an old frame.
    if (m_nExpected < (axis == kTiltAxisY ? 6u : 8u))
        return std::nullopt;
    return TiltFromPayload(m_payload, axis);
}

} // namespace devices

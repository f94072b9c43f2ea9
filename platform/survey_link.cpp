/*
 * Checks the length of link payloads by code and converts text, 32-bit numbers and rectangles to
 * and from their bytes. The readers do not report a wrong length, so PayloadValid has to come
 * before them.
 */
#include "platform/survey_link.h"

#include <cmath>

namespace platform::survey_link {

bool PayloadValid(std::uint32_t code, const QByteArray& bytes, std::uint32_t announceCode)
{
    const qsizetype n = bytes.size();
    // An identity is a socket's file name: short enough for a socket address.
    const auto identity = [n] { return n >= 1 && n <= 100; };
    if (code == announceCode)
        return identity();
    switch (code) {
    case LINK_CD_DEPTH:
    case LINK_CD_MARK: return n >= 1 && n <= kMaxSentenceBytes;
    case LINK_CD_HWND: return identity();
    case LINK_CD_VERSION:
    case LINK_CD_VERSION_KIND1:
    case LINK_CD_VERSION_KIND0: return n == 4;
    case LINK_CD_BINARY: return n >= 1 && n <= kMaxBinaryBytes;
    case LINK_CD_PLACE: return n == 16;
    default: return false;
    }
}

std::string PayloadText(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return std::string(bytes.constData(), size_t(nul < 0 ? bytes.size() : nul));
}

std::uint32_t PayloadU32(const QByteArray& bytes, int offset)
{
    std::uint32_t v = 0;
    // Bytes past the end count as zero. The unsigned cast stops sign extension: D2 04 00 00 gives
    // 210 + 4 * 256 = 1234.
    for (int i = 0; i < 4 && offset + i < bytes.size(); ++i)
        v |= std::uint32_t(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return v;
}

std::string U32Payload(std::uint32_t value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

std::string RectPayload(const Rect& r)
{
    // Negative coordinates travel as two's complement: -1 becomes FF FF FF FF, and PayloadRect()
    // turns it back into -1.
    return U32Payload(std::uint32_t(r.x)) + U32Payload(std::uint32_t(r.y)) + U32Payload(std::uint32_t(r.width)) +
           U32Payload(std::uint32_t(r.height));
}

Rect PayloadRect(const QByteArray& bytes)
{
    return {int(PayloadU32(bytes, 0)), int(PayloadU32(bytes, 4)), int(PayloadU32(bytes, 8)), int(PayloadU32(bytes, 12))};
}

void SplitWorkArea(const Rect& area, double rate, Rect* survey, Rect* sounder)
{
    // A width of 1920 at rate 2 gives 1280 and 640. The second width is the remainder, so rounding
    // leaves no gap or overlap.
    const int left = int(std::lround(area.width * rate / (rate + 1.0)));
    *survey = {area.x, area.y, left, area.height};
    *sounder = {area.x + left, area.y, area.width - left, area.height};
}

} // namespace platform::survey_link

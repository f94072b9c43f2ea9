#pragma once
// What crosses the local link between the survey program (kestrova) and the echo-sounder control
// program (fathomix): the announcement message, the copy-data codes, the link version and the
// payload rules both sides check before they use a frame.
#include <QByteArray>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::survey_link {

// Name of the announcement message both programs register; its payload is the sender's identity.
inline constexpr const char* kMessageName = "_MY_MESSAGE_SURVEY_SOUNDER_APP_HWND";

// Copy-data codes.
inline constexpr std::uint32_t LINK_CD_DEPTH = 0;          // depth sentence, NUL included
inline constexpr std::uint32_t LINK_CD_MARK = 1;           // mark sentence, NUL included
inline constexpr std::uint32_t LINK_CD_HWND = 2;           // the sender's link identity
inline constexpr std::uint32_t LINK_CD_VERSION = 7;        // 32-bit link version, sounder kind 0
inline constexpr std::uint32_t LINK_CD_VERSION_KIND1 = 8;  // 32-bit link version, sounder kind 1
inline constexpr std::uint32_t LINK_CD_VERSION_KIND0 = 9;  // 32-bit link version, sounder kind 0
inline constexpr std::uint32_t LINK_CD_BINARY = 11;        // raw sounder data block
// The window rectangle the receiver should take (x, y, width, height as 32-bit little-endian
// numbers): a program cannot move another program's window on every desktop, so each places itself.
inline constexpr std::uint32_t LINK_CD_PLACE = 20;

inline constexpr std::uint32_t LINK_VERSION = 20130503;

// Send time-outs.
inline constexpr int kSurveySendTimeoutMs = 3000; // from kestrova
inline constexpr int kMarkSendTimeoutMs = 80;     // marks from kestrova
inline constexpr int kSounderSendTimeoutMs = 50;  // from fathomix
// The announcement is posted: nobody waits for it to be handled.
inline constexpr int kAnnounceTimeoutMs = 100;

// Longest text a depth or mark frame may carry (NUL included).
inline constexpr int kMaxSentenceBytes = 512;
inline constexpr int kMaxBinaryBytes = 4096;

// True when the payload's length fits what the code carries (the announcement message counts as a
// code whose payload is an identity). Unknown codes are never valid.
bool PayloadValid(std::uint32_t code, const QByteArray& bytes, std::uint32_t announceCode);

// A text payload up to its first NUL (the sender counts the NUL in; a payload without one is taken
// whole).
std::string PayloadText(const QByteArray& bytes);

// 32-bit little-endian number of a 4-byte payload.
std::uint32_t PayloadU32(const QByteArray& bytes, int offset = 0);
std::string U32Payload(std::uint32_t value);

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};
std::string RectPayload(const Rect& r);
Rect PayloadRect(const QByteArray& bytes);

// Side by side over the work area: the survey program on the left with width W * r / (r + 1), the
// sounder program on the rest.
void SplitWorkArea(const Rect& area, double rate, Rect* survey, Rect* sounder);

} // namespace platform::survey_link

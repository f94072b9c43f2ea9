/*
 * Writes depths out as text sentences and turns incoming messages into mark records. OutputDepth()
 * remembers the depth, then sends it over the survey link or formats it for the port.
 * ParseMessage() sorts what comes back and, for a mark, fills m_mark and returns reply::ESMARK,
 * which tells the caller to fetch the record. Marks carry the remembered depth and, except for
 * binary ones, a name from the single MarkNumber counter shared by the whole program.
 */
#include "sounder/mark_ctrl.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/c_number.h"
#include "platform/local_link.h"
#include "platform/survey_link.h"
#include "platform/system_clock.h"
#include "sounder/depth_para.h"
#include "sounder/echo_device_ctrl.h"
#include "sounder/ini_file.h"

namespace sounder {
namespace {

// A mark's fields are cut to this length.
constexpr int kMarkFieldLength = 259;

std::tm localNow()
{
    const std::time_t now = platform::currentTime();
    std::tm local{};
    ::localtime_r(&now, &local);
    return local;
}

std::string timeText()
{
    const std::tm local = localNow();
    char text[64];
    std::strftime(text, sizeof text, "%X", &local);
    return text;
}

// Shared by sentence format 1 and the survey link, so a change here alters both. Widths count the
// decimal point: a depth of 12.3 is written as 012.30.
std::string type1Text(float d, const CEchoDeviceCtrl& s)
{
    return format("$GPTLV,%06.2f,%4.0f,%4.2f,%4.2f,%3.1f,,", double(d), double(s.SoundSpeed), double(s.Seagauge),
                  double(s.PulseWidth), double(s.MinAdepth));
}

} // namespace

MarkNumber& MarkNumber::instance()
{
    static MarkNumber number;
    return number;
}

std::string MarkNumber::Format() const
{
    // SetFromName() limits the prefix to 8 characters and the counter has at most 10 digits, so 32
    // bytes are enough.
    char text[32];
    std::snprintf(text, sizeof text, "%s%06u", m_prefix.c_str(), m_counter);
    return text;
}

void MarkNumber::SetFromName(const std::string& name)
{
    // An empty name asks for the next number under the current prefix.
    if (name.empty()) {
        Next();
        return;
    }
    // Ends as the index where the trailing digits begin. For "AB12" it stops at 2, giving prefix
    // "AB" and number "12".
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    const std::string prefix = name.substr(0, std::min<std::size_t>(digits, 8));
    // A new prefix starts its own count: "AB" without digits, arriving after T000005, becomes
    // AB000001.
    if (prefix != m_prefix) {
        m_counter = 0;
        m_prefix = prefix;
    }
    // A number the counter cannot hold counts as none.
    const std::string number = name.substr(digits);
    long long value = 0;
    if (!number.empty() && number.size() <= 10)
        value = platform::parseLeadingInt(number); // digits only, ten at most: always within range
    // Zero also counts as no number, so "T000000" steps the counter instead of resetting it.
    if (value > 0 && value <= 0xFFFFFFFFll)
        m_counter = std::uint32_t(value);
    else
        Next();
}

std::string AppendNmeaChecksum(const std::string& text)
{
    unsigned char sum = 0;
    // Starts at 1 to leave out the leading '$'. "$AB" gives 0x41 ^ 0x42 = 0x03, so "*03" and the
    // line end are added.
    for (std::size_t i = 1; i < text.size(); ++i)
        sum ^= static_cast<unsigned char>(text[i]);
    return text + format("*%02X\r\n", sum);
}

std::string FormatSurveyDepthText(float d, const CEchoDeviceCtrl& sounder) { return type1Text(d, sounder); }

std::string FormatDepthSentence(int outType, float d, const CEchoDeviceCtrl& sounder, const std::tm& t)
{
    const double m = d;
    switch (outType) {
    case 1: return AppendNmeaChecksum(type1Text(d, sounder));
    // Formats 2 and 4 send whole centimetres, rounded: 12.34 m becomes 001234 here and 01234 in
    // format 4.
    case 2: return format("DT %06.0f\r\n", m * 100);
    case 3: return format("DA%08.2f m\r\n", m);
    case 4: return std::string(1, '\x02') + format("%05.0f\r", m * 100);
    case 5: {
        // Decimals are given up as the depth grows, to hold the field at five characters: 12.5
        // gives 12.50, 123.4 stays 123.4 and 1234 gives 01234. From 10000 m on nothing is sent.
        const char* depthFormat = m < 100 ? "%05.2f" : m < 1000 ? "%05.1f" : m < 10000 ? "%05.0f" : nullptr;
        if (!depthFormat)
            return {};
        std::string text = format("$PKEL,007,%02d%02d%02d,LF,00.00,HF,", t.tm_hour, t.tm_min, t.tm_sec);
        char depth[64];
        std::snprintf(depth, sizeof depth, depthFormat, m);
        return AppendNmeaChecksum(text + depth);
    }
    // The conversion to int drops any fraction of a centimetre instead of rounding it.
    case 6: return format(" et%05dH\r\n", int(d * 100));
    // Feet, metres and fathoms of six feet: 10 m gives 032.8, 010.00 and 05.5. Format 11 differs
    // only in its sentence name.
    case 7: return format("$SDDBS,%05.1f,f,%06.2f,M,%04.1f,F\r\n", 3.28 * m, m, 3.28 * m / 6);
    case 11: return format("$SDDBT,%05.1f,f,%06.2f,M,%04.1f,F\r\n", 3.28 * m, m, 3.28 * m / 6);
    default: return {};
    }
}

unsigned CMarkCtrl::ParseMessage(const char* message, std::size_t length)
{
    // Binary marks are recognised by their first byte, before any word is looked for, and are
    // ignored while MarkType selects ESMARK sentences.
    if (length >= 1 && static_cast<unsigned char>(message[0]) == 0x06) {
        if (MarkType == 1)
            return 0;
        ParseBinaryMark(message, length);
        return reply::ESMARK;
    }
    if (length < 1)
        return 0;
    char word[8];
    // At most 7 characters, which leaves room for the NUL in word. The message's first character
    // is skipped and not counted.
    int wordLength = int(std::min<std::size_t>(length - 1, 7));
    GetSubData(message + 1, word, &wordLength);
    if (wordLength == 0)
        return 0;
    // A '#' at the end of the word is removed so that it does not spoil the lookup.
    if (word[wordLength - 1] == '#')
        word[--wordLength] = '\0';
    const unsigned flag = LookupReplyWord(word);
    if (flag == reply::ESMARK) {
        if (MarkType != 1)
            return 0;
        ParseESMark(message, length);
        return reply::ESMARK;
    }
    if (flag != 0)
        return flag;
    // A bare MARK is taken whatever MarkType is. It brings no fields, so the name comes from the
    // counter, the time from the clock, and the three fields an ESMARK would supply stay blank.
    if (std::string_view(word).size() == 4 && ::strncasecmp(word, "MARK", 4) == 0) {
        MarkNumber& number = MarkNumber::instance();
        number.SetFromName(std::string());
        const std::string text = format("%s,%s,LF,%.2f,HF,%.2f,,,%.2f", number.Format().c_str(), timeText().c_str(),
                                        0.0, double(HfDepth), double(DepthPara().WaterLevel));
        m_mark.setText(4, CESPulse::kSize - 4, text);
        return reply::ESMARK;
    }
    return 0;
}

void CMarkCtrl::ParseESMark(const char* text, std::size_t length)
{
    // Copy into a NUL-terminated buffer: the link hands texts that may lack the NUL.
    const std::string message(text, strnlen(text, length));
    const char* p = GetSubData(message.c_str(), nullptr, nullptr); // the word
    std::string fields[5];
    // Fields are name, time and three texts passed on unchanged. A short sentence ends the loop
    // early and leaves the remaining fields empty.
    for (std::string& field : fields) {
        if (!p)
            break;
        char buffer[kMarkFieldLength + 1] = {};
        // Set anew for each field, because the call takes the room in n and hands back the length
        // found.
        int n = kMarkFieldLength;
        p = GetSubData(p, buffer, &n);
        field.assign(buffer, std::size_t(n));
    }
    MarkNumber& number = MarkNumber::instance();
    // An empty name field steps the counter, just as a bare MARK does.
    number.SetFromName(fields[0]);
    const std::string time = fields[1].empty() ? timeText() : fields[1];
    const std::string mark = format("%s,%s,LF,%.2f,HF,%.2f,%s,%s,%s,%.2f", number.Format().c_str(), time.c_str(), 0.0,
                                    double(HfDepth), fields[2].c_str(), fields[3].c_str(), fields[4].c_str(),
                                    double(DepthPara().WaterLevel));
    m_mark.setText(4, CESPulse::kSize - 4, mark);
}

void CMarkCtrl::ParseBinaryMark(const char* message, std::size_t length)
{
    // The text starts behind the first two bytes and runs to 0x04, or to the end of the message if
    // there is none. Bytes 06 xx 41 42 04 give "AB". The min keeps a one-byte message in range and
    // gives an empty text.
    const std::size_t from = std::min<std::size_t>(2, length);
    const char* end = static_cast<const char*>(std::memchr(message + from, 0x04, length - from));
    const std::size_t count = end ? std::size_t(end - (message + from)) : length - from;
    m_mark.setText(4, CESPulse::kSize - 4, std::string_view(message + from, count));
}

void CMarkCtrl::OutputDepth(float d, const CEchoDeviceCtrl& sounder)
{
    // Stored ahead of every return, so marks get the latest depth even when nothing can be sent.
    HfDepth = d;
    if (LinkToSurvey) {
        SendDepthToSurveyApp(d, sounder);
        return;
    }
    if (!Port() || !Port()->IsOpen() || OutType < 1 || OutType > 11)
        return;
    const std::string text = FormatDepthSentence(OutType, d, sounder, localNow());
    // Formats 8 to 10 pass the range check but yield no text, so nothing is written for them.
    if (!text.empty())
        SendData(text.data(), text.size());
}

void CMarkCtrl::SendDepthToSurveyApp(float d, const CEchoDeviceCtrl& sounder)
{
    // Until the survey program has announced itself there is no receiver, and PendingMarks keeps
    // its count.
    if (PeerWindow.isEmpty())
        return;
    const std::string text = FormatSurveyDepthText(d, sounder);
    PendingMarks = 0;
    // The size includes the terminating NUL, so the receiver gets a complete C string.
    platform::link::sendTo(PeerWindow, platform::survey_link::LINK_CD_DEPTH,
                           std::string_view(text.c_str(), text.size() + 1), platform::survey_link::kSounderSendTimeoutMs);
}

} // namespace sounder

/*
 * Turns the sounder's messages into parameter values and pulse records, and turns parameter values
 * into the text commands that set them. A message enters through ParseMessage, whose word picks a
 * parser; the parser writes straight into the public members, or for a pulse builds a record and
 * queues it for TakePulse. In the other direction the members are formatted into a command line
 * and sent, and WaitReply then looks for the awaited flag, so members can change in the middle of
 * a command. The same members are loaded from and saved to an ini section, described as text
 * lines, and logged into m_logText until FlushParamLog writes it out. Nothing is logged before
 * both a log path and StartParamLog have been given.
 */
#include "sounder/echo_device_ctrl.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <strings.h>
#include <thread>

#include "platform/c_number.h"
#include "platform/event_wait.h"
#include "platform/text.h"
#include "sounder/depth_para.h"
#include "sounder/ini_file.h"
#include "sounder/settings_forms.h"
#include "sounder/string_table.h"
#include "sounder/test_options.h"
#include "sounder/unit_ctrl.h"

namespace sounder {
namespace {

// The pause between two looks for a reply; ten looks make the longest wait.
constexpr int kReplyPollMs = 100;

struct ReplyWord {
    const char* word;
    unsigned flag;
};

// Nine of these words have a parser in ParseMessage; ESOK, ESERRO, ESDEFA, ESUPGR, ESMARK and
// ESWATE merely raise their flag. A word missing from this table gets flag 0 and is ignored.
constexpr ReplyWord kReplyWords[] = {
    {"ESSYST", reply::ESSYST}, {"ESDEPT", reply::ESDEPT}, {"ESPULS", reply::ESPULS}, {"ESOK", reply::ESOK},
    {"ESERRO", reply::ESERRO}, {"ESGRAD", reply::ESGRAD}, {"ESSURV", reply::ESSURV}, {"ESTRAN", reply::ESTRAN},
    {"ESSENS", reply::ESSENS}, {"ESFILT", reply::ESFILT}, {"ESDEFA", reply::ESDEFA}, {"ESUPGR", reply::ESUPGR},
    {"ESMARK", reply::ESMARK}, {"ESWATE", reply::ESWATE}, {"ESAUTO", reply::ESAUTO},
};

// A field buffer of the reply parsers: at most 12 characters.
constexpr int kFieldChars = 12;

// Walks the comma fields behind a message's word.
class Fields {
public:
    explicit Fields(const char* message)
    {
        // A null buffer with length 0 steps over the word itself, after the leading character, so
        // the first next() yields the first field behind it.
        int skip = 0;
        m_next = CDeviceCtrl::GetSubData(message + 1, nullptr, &skip);
    }
    // False when no field is left; otherwise the field's text (possibly empty).
    bool next(std::string& field, int maxChars = kFieldChars)
    {
        if (!m_next)
            return false;
        char buffer[260];
        // The length goes in as the most characters to copy and comes back as the number copied.
        // One byte of the buffer stays reserved, whatever maxChars asks for.
        int length = std::min(maxChars, int(sizeof buffer) - 1);
        m_next = CDeviceCtrl::GetSubData(m_next, buffer, &length);
        field.assign(buffer, std::size_t(length));
        return true;
    }

private:
    const char* m_next = nullptr;
};

// A field to a value: its number when present, the parser's starting value when empty.
// A number beyond what a sounder gives is as garbled as no number: 0.
float floatField(const std::string& field, float empty) { return field.empty() ? empty : ReadSounderValue(field, 0.0f); }
int intField(const std::string& field, int empty) { return field.empty() ? empty : scanInt(field); }

template <class T>
T clampTo(T value, T low, T high)
{
    if (value < low)
        return low;
    if (value >= high)
        return high;
    return value;
}

bool fixPara() { return Options().FixPara != 0; }

// The fraction is cut first and the result then held in range: 12.9 gives 12, -3 gives 0 and 70000
// gives 65535. Casting an out-of-range double directly would be undefined.
std::uint16_t toU16(double value) { return static_cast<std::uint16_t>(std::clamp(std::trunc(value), 0.0, 65535.0)); }
// Cuts toward zero, so -12.7 gives -12. ParsePulse stores the result in an unsigned word, where
// -12 has the bits of 65524.
std::int16_t toI16(double value) { return static_cast<std::int16_t>(std::clamp(std::trunc(value), -32768.0, 32767.0)); }

// "%hd" on a record field: the number as C reads it, kept in 16 bits.
std::uint16_t shortField(const std::string& field)
{
    // This wraps where toU16 would clamp: a field of 70000 becomes 4464, and -1 becomes 65535.
    return static_cast<std::uint16_t>(platform::parseLeadingInt(field) & 0xFFFF);
}

std::string nowFormatted(const char* fmt)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char buffer[256];
    // strftime returns 0 when the text does not fit and leaves the buffer unspecified; building
    // the string from n then gives an empty text.
    const std::size_t n = std::strftime(buffer, sizeof buffer, fmt, &local);
    return std::string(buffer, n);
}

std::string lengthText(const char* fmt, double metres)
{
    std::string out;
    CLengthCtrl::GetLogicString(out, fmt, metres, kUnitLength, 1);
    return out;
}


} // namespace

unsigned LookupReplyWord(const char* word)
{
    for (const ReplyWord& w : kReplyWords)
        if (::strcasecmp(w.word, word) == 0)
            return w.flag;
    return 0;
}

CEchoDeviceCtrl::CEchoDeviceCtrl()
{
    DepthPara().StepIndex = 0;
}

// ---------------------------------------------------------------------------------------------
// Message handler

unsigned CEchoDeviceCtrl::ParseMessage(const char* message, std::size_t length)
{
    if (length < 3)
        return 0;
    char word[8];
    // The bound leaves out the leading character and two more, and the cap of 7 keeps a byte of
    // word for the terminator that the string compare needs. Seven characters hold the longest
    // known form, a six-letter word with its '#', as in ESPULS#.
    int wordLength = int(std::min<std::size_t>(length - 3, 7));
    GetSubData(message + 1, word, &wordLength);
    if (wordLength == 0)
        return 0;
    bool binary = false;
    // The '#' marks a binary body and is not part of the word in the table, so it is cut off
    // before the lookup. ParsePulse is the one parser told about it.
    if (word[wordLength - 1] == '#') {
        word[wordLength - 1] = '\0';
        binary = true;
    }
    const unsigned flag = LookupReplyWord(word);
    // Bits pile up here and are not cleared by parsing, so code that must know whether a reply is
    // new clears its bit first, as SendAuto does.
    ReplyFlags |= flag;
    switch (flag) {
    case reply::ESSYST: ParseSystem(message); break;
    case reply::ESDEPT: ParseDepth(message); break;
    case reply::ESPULS: ParsePulse(message, length, binary); break;
    case reply::ESGRAD: ParseGrade(message); break;
    case reply::ESSURV: ParseSurvey(message); break;
    case reply::ESTRAN: ParseTransmit(message); break;
    case reply::ESSENS: ParseSensitivity(message); break;
    case reply::ESFILT: ParseFilter(message); break;
    case reply::ESAUTO: ParseAuto(message); break;
    default: break;
    }
    return flag;
}

void CEchoDeviceCtrl::ParseSystem(const char* message)
{
    Fields fields(message);
    std::string field;
    if (fields.next(field, 16))
        m_info.texts[0] = field;
}

void CEchoDeviceCtrl::ParseDepth(const char* message)
{
    Fields fields(message);
    std::string field;
    // An empty or garbled depth counts as 0, which leaves CurrentDepth at DepthOffset. A message
    // without the field leaves the former depth standing.
    if (fields.next(field))
        CurrentDepth = floatField(field, 0.0f) + DepthOffset;
}

void CEchoDeviceCtrl::ParseGrade(const char* message)
{
    Fields fields(message);
    std::string field;
    if (!fields.next(field))
        return;
    // An empty grade counts as 1. The number is stored without a range check, so users of
    // RangeGrade must test it, as ParsePulseBinary does before it indexes its factor table.
    RangeGrade = intField(field, 1);
    if (m_gradeReceiver)
        platform::sendMessage(m_gradeReceiver, WM_RANGE_GRADE, 0, RangeGrade);
}

// The fields of the group replies, in their order on the wire. A present but empty field stores
// `empty`; with the fix option a field with a range is clamped into it.
struct CEchoDeviceCtrl::ReplyField {
    // One of real and whole is set in a table row. ParseFields looks at real first and takes whole
    // when real is null.
    float CEchoDeviceCtrl::*real = nullptr;
    int CEchoDeviceCtrl::*whole = nullptr;
    double empty = 0.0;
    double low = 0.0;
    double high = 0.0; // low == high: no range
    bool asFlag = false; // stored as 1 when non-zero
};

namespace {
using F = CEchoDeviceCtrl;
// Rows shared by several replies, so that a value gets the same limits whichever message brings
// it. The limits take effect when the FixPara option is on.
const F::ReplyField kPulseWidth{&F::PulseWidth, nullptr, 0.0, 0.01, 1.2};
const F::ReplyField kClearWidth{&F::ClearWidth, nullptr, 0.0, 0.2, 58.4};
const F::ReplyField kGain{nullptr, &F::Gain, 0.0, 1, 7};
const F::ReplyField kThreshold{nullptr, &F::ThresholdEcho, 0.0, 1, 5};
const F::ReplyField kTvgCurve{nullptr, &F::TVGCurve, 0.0, 0, 30};
const F::ReplyField kLimitation{&F::LimitationEcho, nullptr, 0.0, 0.0, 0.5};

// The position in a table is the position on the wire, so a row may not be moved or left out.
// These rows have no range and are stored as received; an empty MaxAdepth becomes 999.
const F::ReplyField kSurveyFields[] = {
    {&F::Seagauge}, {&F::SoundSpeed}, {&F::MinAdepth}, {nullptr, &F::MaxAdepth, 999.0}, {nullptr, &F::LightAlarmType}};
const F::ReplyField kTransmitFields[] = {kPulseWidth, kClearWidth, {nullptr, &F::PowerType}};
const F::ReplyField kSensitivityFields[] = {kGain, kThreshold, {nullptr, &F::SurveyMode}, kTvgCurve};
const F::ReplyField kFilterFields[] = {kLimitation, {nullptr, &F::StartGain}};
// StartGain has the range 0 to 40 in this reply, while the ESFILT table stores it without one.
// SurveyMode is reduced to 0 or 1 here, and its equal limits keep it out of the clamping.
const F::ReplyField kAutoFields[] = {kPulseWidth, kClearWidth, {nullptr, &F::StartGain, 0.0, 0, 40},
                                     kGain,       kThreshold,  kLimitation,
                                     {nullptr, &F::SurveyMode, 0.0, 0, 0, true}, kTvgCurve};
} // namespace

void CEchoDeviceCtrl::ParseFields(const char* message, std::span<const ReplyField> table)
{
    const bool fix = fixPara();
    Fields fields(message);
    std::string f;
    for (const ReplyField& field : table) {
        // A message that ends early updates the members it reached and leaves the later ones as
        // they were, unlike an empty field, which stores the row's default.
        if (!fields.next(f))
            return;
        // The default of an empty field is clamped too: an empty Gain is stored as 0 without the
        // option, but as 1 with it, since its range is 1 to 7. A Gain of 9 becomes 7.
        const bool clamp = fix && field.low != field.high;
        if (field.real) {
            float value = floatField(f, float(field.empty));
            this->*field.real = clamp ? clampTo(value, float(field.low), float(field.high)) : value;
        } else {
            int value = intField(f, int(field.empty));
            if (field.asFlag)
                value = value != 0 ? 1 : 0;
            this->*field.whole = clamp ? clampTo(value, int(field.low), int(field.high)) : value;
        }
    }
}

void CEchoDeviceCtrl::ParseSurvey(const char* message) { ParseFields(message, kSurveyFields); }
void CEchoDeviceCtrl::ParseTransmit(const char* message) { ParseFields(message, kTransmitFields); }
void CEchoDeviceCtrl::ParseSensitivity(const char* message) { ParseFields(message, kSensitivityFields); }
void CEchoDeviceCtrl::ParseFilter(const char* message) { ParseFields(message, kFilterFields); }

void CEchoDeviceCtrl::ParseAuto(const char* message)
{
    ParseFields(message, kAutoFields);
    // Set before the log lines, because LogModeLine chooses its text by AutoMode. The parsing
    // comes first for the same reason: the group lines describe the members as they stand.
    AutoMode = 1;
    LogModeLine();
    LogGroup(kFilterLine);
    LogGroup(kSensitivityLine);
    LogGroup(kTransmitLine);
}

// ---------------------------------------------------------------------------------------------
// Pulse messages

void CEchoDeviceCtrl::ParsePulse(const char* message, std::size_t length, bool binary)
{
    // The text parser skips empty fields and stops at the first missing one, so without this the
    // samples of the former pulse would show through.
    m_pulse.clear();
    m_pulse.setKind(CESPulse::kPulse);
    if (binary)
        ParsePulseBinary(message, length);
    else
        ParsePulseText(message);

    // Single-precision products, as the record's centimetres have always been computed: -0.12 m
    // is -12 cm, not the -11 that the double product of the float would truncate to.
    m_pulse.setSecond(0, static_cast<std::uint16_t>(toI16(DepthOffset * 100.0f)));
    // The first word holds centimetres: 1234 with an offset of -0.12 m gives 12.34 - 0.12 = 12.22
    // m.
    CurrentDepth = m_pulse.first(0) / 100.0f + DepthOffset;
    if (Options().VirtualDepth) {
        CurrentDepth += float(Options().VirtualDelta);
        m_pulse.setFirst(0, toU16(CurrentDepth * 100.0f));
    }

    // A full queue gives up its oldest record by moving m_taken on, which costs no copying. The
    // new pulse is kept in any case, so a slow view loses old data rather than current data.
    if (PendingPulses() >= kMaxPendingPulses) {
        ++m_taken;
        ++m_droppedPulses;
    }
    // Taken records are erased once they make up about half of the vector, so an erase moves about
    // as many records as it removes at most, and the cost per pulse stays small. With 4096 records
    // pending, the vector stays below 8192 entries. The test for m_taken above 0 spares an empty
    // erase on a short vector.
    if (m_taken > 0 && m_taken >= m_pulses.size() / 2) {
        m_pulses.erase(m_pulses.begin(), m_pulses.begin() + std::ptrdiff_t(m_taken));
        m_taken = 0;
    }
    // The depth is queued beside its record because CurrentDepth may belong to a later pulse by
    // the time the view takes this one.
    m_pulses.push_back({m_pulse, CurrentDepth});
}

void CEchoDeviceCtrl::ParsePulseText(const char* message)
{
    Fields fields(message);
    std::string f;
    // The fields are the depth, then pairs of one first and one second value for the entries from
    // 1 on. A missing field ends the parsing and keeps what was read so far.
    if (!fields.next(f))
        return;
    if (!f.empty())
        m_pulse.setFirst(0, shortField(f));
    for (int k = 1; k < CESPulse::kEntries; ++k) {
        if (!fields.next(f))
            return;
        if (!f.empty())
            m_pulse.setFirst(k, shortField(f));
        if (!fields.next(f))
            return;
        // The second value is capped at 100 after the 16-bit wrap, so a field of -1 becomes 65535
        // and then 100.
        if (!f.empty())
            m_pulse.setSecond(k, std::min<std::uint16_t>(shortField(f), 100));
    }
}

void CEchoDeviceCtrl::ParsePulseBinary(const char* message, std::size_t length)
{
    // Bytes 0 to 8 are taken by "$ESPULS#,"; the payload length follows in bytes 9 and 10 and its
    // check in bytes 11 and 12, both low byte first.
    constexpr std::size_t kHead = 13;
    constexpr std::size_t kMaxPayload = 508;
    const auto* bytes = reinterpret_cast<const unsigned char*>(message);
    const std::uint16_t n = length >= 11 ? std::uint16_t(bytes[9] | (bytes[10] << 8)) : 0;
    const std::uint16_t check = length >= 13 ? std::uint16_t(bytes[11] | (bytes[12] << 8)) : 0;
    // The smallest of the announced length, the bytes really there and the cap decides how much is
    // read, so a wrong length field cannot lead past the message.
    const std::size_t count = std::min({std::size_t(n), length >= kHead ? length - kHead : 0, kMaxPayload});

    if (Options().Report && !m_reported) {
        bool shown = false;
        // The check is the bitwise complement of the length: 22 is 0x0016 and goes with 0xFFE9. A
        // mismatch is reported but does not stop the decoding.
        if (check != std::uint16_t(~n)) {
            reportOnce("The check of pulse message\n(Binary) length error!", 2, "error");
            shown = true;
        }
        if (n > kMaxPayload) {
            reportOnce("The lenght of pulse message\n(Binary) overflow!", 3, "warn");
            shown = true;
        }
        // Both reports may come for the same message; after one that reported something, later
        // messages stay silent. With the Report option off, nothing is marked as reported.
        m_reported = shown;
    }

    const unsigned char* payload = bytes + kHead;
    // Bytes beyond count read as 0, so a cut-off header gives a depth of 0 instead of a read past
    // the end.
    auto payloadByte = [&](std::size_t i) -> unsigned { return i < count ? payload[i] : 0u; };
    m_pulse.setFirst(0, std::uint16_t(payloadByte(0) | (payloadByte(1) << 8)));
    m_pulse.setSecond(0, std::uint16_t(payloadByte(2) | (payloadByte(3) << 8)));

    // Four bytes of header precede samples of three bytes, so 7 is the least count with a sample
    // in it, and 22 bytes hold (22 - 4) / 3 = 6. One entry less than the record has is available,
    // because entry 0 holds the depth.
    const std::size_t samples = count >= 7 ? std::min<std::size_t>((count - 4) / 3, CESPulse::kEntries - 1) : 0;
    // A SelectedGrade of 0 leaves the choice to the sounder, so the grade it last reported is
    // used. GenerateVirtualPulse picks the grade in the same way and must keep doing so.
    const int grade = SelectedGrade != 0 ? SelectedGrade : RangeGrade;
    // With a grade outside 1 to 7 this stays 0 for the whole message, and the samples are all
    // placed at the draft, Seagauge.
    double scaled = 0.0;
    for (std::size_t s = 0; s < samples; ++s) {
        const unsigned char* sample = payload + 4 + 3 * s;
        const unsigned index = sample[0] | (sample[1] << 8);
        if (grade >= 1 && grade <= 7)
            scaled = index * double(kSampleGradeFactor[grade - 1]) * double(SoundSpeed) / 27648000.0;
        const int k = int(s) + 1;
        // The draft is added in metres before the change to centimetres. If index times factor is
        // 27648 at 1500 m/s, scaled is 1.5; with a draft of 0.5 the entry becomes 200.
        m_pulse.setFirst(k, toU16((double(Seagauge) + scaled) * 100.0));
        m_pulse.setSecond(k, std::uint16_t(sample[2] * 6));
    }
}

void CEchoDeviceCtrl::GenerateVirtualPulse()
{
    const VirtualPulseInput input{MaxAdepth, Gain, SoundSpeed, PulseWidth, Seagauge};
    m_generator.Make(input, m_virtual);
    const int grade = SelectedGrade != 0 ? SelectedGrade : RangeGrade;
    // The encoder gets the same draft, sound speed and grade that ParsePulseBinary reads when it
    // decodes the message; if they differed, the samples would come back at other depths.
    const std::string message = EncodeBinaryPulse(m_virtual, Seagauge, SoundSpeed, grade);
    ClearData();
    OnRawData(message.data(), message.size());
}

void CEchoDeviceCtrl::reportOnce(const std::string& text, int kind, const char* caption)
{
    if (m_report)
        m_report(text, kind, caption);
}

bool CEchoDeviceCtrl::TakePulse(CESPulse& record, float& depth)
{
    if (m_taken >= m_pulses.size())
        return false;
    record = m_pulses[m_taken].record;
    depth = m_pulses[m_taken].depth;
    // Taking the last record empties the vector at once, so a view that keeps up never leaves
    // ParsePulse anything to compact.
    if (++m_taken == m_pulses.size()) {
        m_pulses.clear();
        m_taken = 0;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Commands

int CEchoDeviceCtrl::WaitReply(unsigned mask)
{
    // No reply can come without a sounder on the line: nothing to wait for.
    const CSerialCom* line = Port();
    if (!line || !line->DeviceThere())
        return 0;
    // The window goes on while the reply is awaited; a command run meanwhile that waits too (a
    // posted one) waits without the event loop, so the two waits never cut each other's replies.
    const bool nested = m_waitingReply;
    m_waitingReply = true;
    int result = 0;
    for (int poll = 0; poll < 10; ++poll) {
        // The awaited bits are tested before ESERRO, so when both come in one poll the wait counts
        // as answered.
        const unsigned flags = ApartMsg();
        if (flags & mask) {
            result = 1;
            break;
        }
        if (flags & reply::ESERRO) {
            result = -1;
            break;
        }
        // The pause also follows the tenth look, so an unanswered wait takes about 10 x 100 ms = 1
        // s. A pause set by a test replaces both real ones.
        if (m_pause)
            m_pause();
        else if (nested)
            std::this_thread::sleep_for(std::chrono::milliseconds(kReplyPollMs));
        else
            platform::pauseOnEventLoop(kReplyPollMs);
    }
    // Putting back the former value instead of false keeps the flag up for an outer wait that is
    // still running.
    m_waitingReply = nested;
    // Pulses cut while waiting are queued for the view, and what came in the last pause is still
    // to be cut; the view passed over the notifications of the wait, so it hears of both again,
    // even when the line stays quiet from now on.
    if (!nested)
        NotifyOwnerAgain();
    else if (PendingPulses() > 0)
        NotifyOwner();
    return result;
}

int CEchoDeviceCtrl::sendText(const std::string& text) { return SendData(text.data(), text.size()) ? 1 : 0; }

int CEchoDeviceCtrl::SendAndWait(const char* text, std::size_t length)
{
    SendData(text, length);
    // A refusal, a timeout and a missing sounder all come back as 0 here; a caller that must tell
    // them apart has to use WaitReply itself.
    return WaitReply(reply::ESOK) == 1 ? 1 : 0;
}

int CEchoDeviceCtrl::sendCommand(const std::string& text, bool wait)
{
    if (!wait) {
        // The result of the send is not passed on: without the wait, 1 means that the command was
        // issued, not that the sounder took it.
        sendText(text);
        return 1;
    }
    return SendAndWait(text.data(), text.size());
}

int CEchoDeviceCtrl::SendOpen(bool wait) { return sendCommand("$ESOPEN\r\n", wait); }
int CEchoDeviceCtrl::SendStop(bool wait) { return sendCommand("$ESSTOP\r\n", wait); }

int CEchoDeviceCtrl::SendAuto(bool wait)
{
    const std::string text = "$ESAUTO\r\n";
    if (!wait) {
        sendText(text);
        // Without the wait the mode is taken as switched at once, and the result is 0 all the
        // same. The waiting path sets the mode when the parameters arrive.
        AutoMode = 1;
        return 0;
    }
    AutoMode = 0;
    // The parameters may come in the same read as the acceptance; the wait for ESOK would then
    // swallow them, so ReplyFlags tells whether they are already here.
    ReplyFlags &= ~reply::ESAUTO;
    if (!SendAndWait(text.data(), text.size()))
        return 0;
    if (ReplyFlags & reply::ESAUTO) {
        AutoMode = 1;
        return 1;
    }
    // After the acceptance the parameters may take up to 20 waits of about 1 s. An ESERRO ends
    // this early, and AutoMode then stays 0.
    for (int i = 0; i < 20; ++i) {
        const int r = WaitReply(reply::ESAUTO);
        if (r == 1) {
            AutoMode = 1;
            return 1;
        }
        if (r == -1)
            return 0;
    }
    return 0;
}

int CEchoDeviceCtrl::SendManual(bool wait)
{
    const std::string text = "$ESHAND\r\n";
    if (!wait) {
        // The mode is left as it was, since nothing has confirmed the change; AutoMode drops to 0
        // after an awaited ESOK.
        sendText(text);
        return 0;
    }
    if (!SendAndWait(text.data(), text.size()))
        return 0;
    AutoMode = 0;
    LogModeLine();
    return 1;
}

// This does not reset the parameter members itself; they follow when the sounder's group replies
// are parsed, for instance after a query.
int CEchoDeviceCtrl::SendDefaults() { return sendCommand("$set,ESDEFA\r\n", true); }

int CEchoDeviceCtrl::SetGrade(int grade)
{
    if (grade < 0 || grade > 7)
        return 0;
    // Neither SelectedGrade nor RangeGrade changes here. RangeGrade follows when an ESGRAD message
    // is parsed.
    return sendText(format("$set,ESGRAD,%d\r\n", grade));
}

int CEchoDeviceCtrl::SendLog(const char* word) { return sendText(format("$log,%s\r\n", word)); }

int CEchoDeviceCtrl::SetSurvey(bool wait)
{
    // The sounder knows alarm types 0 and 1 only; anything else is not sent.
    if (LightAlarmType != 0 && LightAlarmType != 1)
        return 0;
    // The initial parameter values give "$set,ESSURV,0.50,1480.00,0.00,15,0" and the line end.
    return sendCommand(format("$set,%s,%.2f,%.2f,%.2f,%d,%d\r\n", "ESSURV", Seagauge, SoundSpeed, MinAdepth, 15,
                              LightAlarmType),
                       wait);
}

int CEchoDeviceCtrl::SetTransmit(bool wait)
{
    // The decimals set what the sounder can learn: PulseWidth keeps hundredths, while ClearWidth
    // is rounded to tenths, although the member holds the finer value.
    return sendCommand(format("$set,%s,%.2f,%.1f,%d\r\n", "ESTRAN", PulseWidth, ClearWidth, PowerType), wait);
}

int CEchoDeviceCtrl::SetSensitivity(bool wait)
{
    return sendCommand(format("$set,%s,%d,%d,%d,%d\r\n", "ESSENS", Gain, ThresholdEcho, SurveyMode, TVGCurve), wait);
}

int CEchoDeviceCtrl::SetFilter(bool wait)
{
    return sendCommand(format("$set,%s,%.1f,%d\r\n", "ESFILT", LimitationEcho, StartGain), wait);
}

int CEchoDeviceCtrl::SetCompare(int value, bool on)
{
    return sendText(format("$set,ESCOMP,%d,%d\r\n", value, on ? 1 : 0));
}

int CEchoDeviceCtrl::queryGroup(const char* word, unsigned flag, bool wait)
{
    SendLog(word);
    // The wait is skipped altogether when it is not wanted, and the result is then 0, as for a
    // timeout or an error.
    return wait && WaitReply(flag) == 1 ? 1 : 0;
}

int CEchoDeviceCtrl::QuerySurvey(SurveyGroup& group, bool wait)
{
    const int r = queryGroup("ESSURV", reply::ESSURV, wait);
    // The group is filled from the members whatever the result. With 1 they hold the sounder's
    // answer; with 0 they may still be the earlier values, so the caller must look at the result.
    // The other group queries work alike.
    GetSurvey(group);
    return r;
}

int CEchoDeviceCtrl::QueryTransmit(TransmitGroup& group, bool wait)
{
    const int r = queryGroup("ESTRAN", reply::ESTRAN, wait);
    GetTransmit(group);
    return r;
}

int CEchoDeviceCtrl::QuerySensitivity(SensitivityGroup& group, bool wait)
{
    const int r = queryGroup("ESSENS", reply::ESSENS, wait);
    GetSensitivity(group);
    return r;
}

int CEchoDeviceCtrl::QueryFilter(FilterGroup& group, bool wait)
{
    const int r = queryGroup("ESFILT", reply::ESFILT, wait);
    GetFilter(group);
    return r;
}

int CEchoDeviceCtrl::QueryDeviceInfo(SounderInfo& info, bool wait)
{
    sendText(format("$log,%s,%s\r\n", "ESSYST", "VERSION"));
    const int r = wait ? WaitReply(reply::ESSYST) : 0;
    // m_info is copied even without an answer, so it may hold the text of an earlier one.
    info = m_info;
    return r == 1 ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Parameter set

namespace {

// A key of the parameter set and the values it may hold: what its dialog lets the crew set (the
// survey values as they are sent, the sliders' positions), or for values only the sounder reports
// what a sounder gives. One of real and whole is set.
struct StoredParam {
    const char* key;
    const char* fallback;
    double min, max;
    float CEchoDeviceCtrl::*real;
    int CEchoDeviceCtrl::*whole;
};
using E = CEchoDeviceCtrl;
constexpr double kReach = double(kRecordValueReach);
constexpr double kAnyInt = 2147483647.0;
// A draft or shallow alarm as a step leaves it; Apply sends at most 9.99.
constexpr double kMaxStoredDepth = 10.0;
// The slider limits come from the dialogs' own ranges, so widening a slider widens what is
// accepted here. The small addition for LimitationEcho lets the top step pass, since tenths are
// not exact in binary.
const StoredParam kStoredParams[] = {
    {"MaxAdepth", "999", 10.0, 999.0, nullptr, &E::MaxAdepth},
    {"MinAdepth", "0.00", 0.0, kMaxStoredDepth, &E::MinAdepth, nullptr},
    {"RefDepth", "0.0", -kReach, kReach, &E::RefDepth, nullptr},
    {"Seagauge", "2.0", 0.0, kMaxStoredDepth, &E::Seagauge, nullptr},
    {"SoundSpeed", "1480.0", 1300.0, 1700.0, &E::SoundSpeed, nullptr},
    {"WaterLevel", "0.0", -kReach, kReach, &E::WaterLevel, nullptr},
    {"LightAlarmType", "0", 0.0, 1.0, nullptr, &E::LightAlarmType},
    {"DeepAlarmType", "0", -kAnyInt - 1.0, kAnyInt, nullptr, &E::DeepAlarmType},
    {"ClearWidth", "0.4", 0.0, 20.0, &E::ClearWidth, nullptr},
    {"PulseWidth", "0.1", 0.0, 1.2, &E::PulseWidth, nullptr},
    {"PowerType", "0", -kAnyInt - 1.0, kAnyInt, nullptr, &E::PowerType},
    {"Gain", "1", 0.0, double(kGainRange.high), nullptr, &E::Gain},
    {"ThresholdEcho", "1", 0.0, double(kThresholdRange.high), nullptr, &E::ThresholdEcho},
    {"SurveyMode", "0", 0.0, 1.0, nullptr, &E::SurveyMode},
    {"TVGCurve", "0", 0.0, 5.0 * kTvgRange.high + 10.0, nullptr, &E::TVGCurve},
    {"LimitationEcho", "0.1", 0.0, 0.1 * kGateRange.high + 1e-6, &E::LimitationEcho, nullptr},
    {"StartGain", "0", 0.0, 5.0 * kStartGainRange.high + 5.0, nullptr, &E::StartGain},
};

} // namespace

std::vector<std::string> CEchoDeviceCtrl::LoadParams(const std::string& section, const IniFile& file)
{
    // A value this program could not have written, or none it may use, takes the key's default and
    // is named in what comes back: "[EchoSettings] SoundSpeed=99999".
    std::vector<std::string> refused;
    for (const StoredParam& p : kStoredParams) {
        const std::string text = file.getString(section, p.key, p.fallback, 64);
        std::optional<double> value = platform::parseWholeFinite(text);
        // Integer keys must hold a whole number: a Gain of 1.5 is refused rather than cut to 1.
        const bool whole = p.whole && value && *value == std::floor(*value);
        if (!value || !(*value >= p.min && *value <= p.max) || (p.whole && !whole)) {
            refused.push_back("[" + section + "] " + p.key + "=" + text);
            // The fallback is used without a further check, so a new row needs one that parses and
            // lies within its own limits. It may differ from the member's initial value: a refused
            // Seagauge becomes 2.0, not the 0.5 a new object starts with.
            value = platform::parseWholeFinite(p.fallback);
        }
        // The limits of the integer rows lie within int, which makes this conversion well defined.
        if (p.whole)
            this->*p.whole = int(*value);
        else
            this->*p.real = float(*value);
    }
    return refused;
}

void CEchoDeviceCtrl::SaveParams(const std::string& section, IniFile& file) const
{
    // The keys must match those in kStoredParams; one spelled differently would be written but not
    // read back. The decimals bound the precision that survives a restart: a SoundSpeed of
    // 1480.126 returns as 1480.13.
    file.setString(section, "MaxAdepth", format("%d", MaxAdepth));
    file.setString(section, "MinAdepth", format("%.2f", MinAdepth));
    file.setString(section, "RefDepth", format("%.2f", RefDepth));
    file.setString(section, "Seagauge", format("%.2f", Seagauge));
    file.setString(section, "SoundSpeed", format("%.2f", SoundSpeed));
    file.setString(section, "WaterLevel", format("%.2f", WaterLevel));
    file.setString(section, "LightAlarmType", format("%d", LightAlarmType));
    file.setString(section, "DeepAlarmType", format("%d", DeepAlarmType));
    file.setString(section, "ClearWidth", format("%.1f", ClearWidth));
    file.setString(section, "PulseWidth", format("%.2f", PulseWidth));
    file.setString(section, "PowerType", format("%d", PowerType));
    file.setString(section, "Gain", format("%d", Gain));
    file.setString(section, "ThresholdEcho", format("%d", ThresholdEcho));
    file.setString(section, "SurveyMode", format("%d", SurveyMode));
    file.setString(section, "TVGCurve", format("%d", TVGCurve));
    file.setString(section, "LimitationEcho", format("%.1f", LimitationEcho));
    file.setString(section, "StartGain", format("%d", StartGain));
}

void CEchoDeviceCtrl::GetSurvey(SurveyGroup& g) const
{
    // The values are assigned by position, so their order must follow the fields of the struct.
    // Swapping two of the same type would compile without complaint. The same holds for the other
    // getters below.
    g = {Seagauge, WaterLevel, RefDepth, DeepAlarmType, LightAlarmType, SoundSpeed, MinAdepth, MaxAdepth};
}
void CEchoDeviceCtrl::GetTransmit(TransmitGroup& g) const { g = {PulseWidth, ClearWidth, PowerType}; }
void CEchoDeviceCtrl::GetSensitivity(SensitivityGroup& g) const { g = {Gain, ThresholdEcho, SurveyMode, TVGCurve}; }
void CEchoDeviceCtrl::GetFilter(FilterGroup& g) const { g = {LimitationEcho, StartGain}; }

void CEchoDeviceCtrl::GetParams(SounderParams& p) const
{
    p = {Seagauge, SoundSpeed, MinAdepth, MaxAdepth, PulseWidth, ClearWidth, PowerType,
         Gain,     ThresholdEcho, SurveyMode, TVGCurve, LimitationEcho, StartGain};
}

int CEchoDeviceCtrl::ApplySurvey(const SurveyGroup& g, bool wait)
{
    Seagauge = g.Seagauge;
    WaterLevel = g.WaterLevel;
    RefDepth = g.RefDepth;
    DeepAlarmType = g.DeepAlarmType;
    LightAlarmType = g.LightAlarmType;
    SoundSpeed = g.SoundSpeed;
    MinAdepth = g.MinAdepth;
    MaxAdepth = g.MaxAdepth;
    // The line is logged before the command goes out, so the log shows what was asked for, not
    // what the sounder accepted. The members keep the new values even when SetSurvey returns 0.
    LogGroup(kSurveyLine);
    return SetSurvey(wait);
}

int CEchoDeviceCtrl::ApplyTransmit(const TransmitGroup& g, bool wait)
{
    PulseWidth = g.PulseWidth;
    ClearWidth = g.ClearWidth;
    PowerType = g.PowerType;
    LogGroup(kTransmitLine);
    return SetTransmit(wait);
}

int CEchoDeviceCtrl::ApplySensitivity(const SensitivityGroup& g, bool wait)
{
    Gain = g.Gain;
    ThresholdEcho = g.ThresholdEcho;
    SurveyMode = g.SurveyMode;
    TVGCurve = g.TVGCurve;
    LogGroup(kSensitivityLine);
    return SetSensitivity(wait);
}

int CEchoDeviceCtrl::ApplyFilter(const FilterGroup& g, bool wait)
{
    LimitationEcho = g.LimitationEcho;
    StartGain = g.StartGain;
    LogGroup(kFilterLine);
    return SetFilter(wait);
}

void CEchoDeviceCtrl::DescribeParamRecord(const SounderParams& p, std::string& survey, std::string& transmit,
                                          std::string& sensitivity, std::string& filter)
{
    // The formats come from the string table, so a translated text must keep the number, order and
    // kind of the conversions: four strings here, two reals and a string for transmit, four
    // integers for sensitivity, a real and an integer for the filter.
    const std::string surveyFormat = LoadString(ids::SurveyLine);
    survey = format(surveyFormat.c_str(), lengthText("%.2f", p.draft).c_str(), lengthText("%.2f", p.soundSpeed).c_str(),
                    lengthText("%.2f", p.minDepth).c_str(), lengthText("%.0f", p.maxDepth).c_str());
    const std::string transmitFormat = LoadString(ids::TransmitLine);
    transmit = format(transmitFormat.c_str(), p.pulseWidth, p.clearWidth,
                      LoadString(p.powerType == 0 ? ids::PowerLow : ids::PowerHigh).c_str());
    const std::string sensitivityFormat = LoadString(ids::SensitivityLine);
    sensitivity = format(sensitivityFormat.c_str(), p.gain, p.threshold, p.surveyMode, p.tvgCurve);
    const std::string filterFormat = LoadString(ids::FilterLine);
    filter = format(filterFormat.c_str(), p.limitation, p.startGain);
}

std::string CEchoDeviceCtrl::describeLine(int line) const
{
    SounderParams p;
    GetParams(p);
    std::array<std::string, 4> lines;
    // The order of these four arguments is what makes DescriptionLine a valid index. The caller
    // must pass one of its values, as nothing checks the range.
    DescribeParamRecord(p, lines[0], lines[1], lines[2], lines[3]);
    return lines[std::size_t(line)];
}

void CEchoDeviceCtrl::DescribeSurvey(std::string& out) const { out = describeLine(kSurveyLine); }
void CEchoDeviceCtrl::DescribeTransmit(std::string& out) const { out = describeLine(kTransmitLine); }
void CEchoDeviceCtrl::DescribeSensitivity(std::string& out) const { out = describeLine(kSensitivityLine); }
void CEchoDeviceCtrl::DescribeFilter(std::string& out) const { out = describeLine(kFilterLine); }

float CEchoDeviceCtrl::BlankingDepthOf(const SounderParams& p)
{
    // The widths are in milliseconds and sound goes down and back, so 0.0005 is 0.001 s per ms
    // halved. A draft of 2.0, widths of 0.1 and 0.4 and a speed of 1480 give 2.0 + 0.5 x 1480 x
    // 0.0005 = 2.37 m.
    return p.draft + (p.pulseWidth + p.clearWidth) * p.soundSpeed * 0.0005f;
}

// ---------------------------------------------------------------------------------------------
// Parameter log

void CEchoDeviceCtrl::SetParamLogFile(const std::filesystem::path& path, bool create)
{
    // Text still pending stays in m_logText and would go to the new path, so flush or stop the log
    // before changing it. An empty path keeps logging off even after StartParamLog.
    m_logPath = path;
    if (create && !path.empty())
        platform::TextFileWriter().commit(path);
}

void CEchoDeviceCtrl::StartParamLog()
{
    m_logging = true;
    LogAllParams();
}

void CEchoDeviceCtrl::StopParamLog()
{
    // The flush has to come first, because it does nothing once m_logging is false. If the write
    // fails, the text stays and goes out with a later log.
    FlushParamLog();
    m_logging = false;
}

void CEchoDeviceCtrl::FlushParamLog()
{
    if (!logging() || m_logText.empty())
        return;
    // Text mode: each LF becomes CR LF in the file.
    platform::TextFileWriter writer;
    // The view points into m_logText, which therefore must not change until the loop and the write
    // are done.
    std::string_view rest = m_logText;
    for (auto lf = rest.find('\n'); lf != std::string_view::npos; lf = rest.find('\n')) {
        writer.line(rest.substr(0, lf));
        rest.remove_prefix(lf + 1);
    }
    // What follows the last line feed is written without a line end; log entries end with one, so
    // this is normally empty.
    writer.text(rest);
    // A file that cannot be written now keeps the text for the next flush.
    if (writer.append(m_logPath))
        m_logText.clear();
}

void CEchoDeviceCtrl::LogHeader()
{
    if (!logging())
        return;
    // "%#c %A" (string 40018): "%#c" is the long date and time on Windows; glibc reads '#' as a
    // case flag, so "%c" it is, and the weekday follows unless the locale's date names it.
    m_logText.append(1, '\n').append(DateTimeWithWeekday(nowFormatted("%c"), nowFormatted("%A"))).append(2, '\n');
}

void CEchoDeviceCtrl::LogLine(const std::string& description)
{
    if (!logging())
        return;
    m_logText += nowFormatted("%X:") + description + "\n";
}

void CEchoDeviceCtrl::LogModeLine()
{
    if (!logging())
        return;
    // The empty line sets the mode apart from what precedes it. LogLine tests logging() again, but
    // the test above is still needed so that this line feed is not stored while the log is off.
    m_logText += "\n";
    LogLine(LoadString(AutoMode == 1 ? ids::ModeAutoLine : ids::ModeManualLine));
}

void CEchoDeviceCtrl::LogGroup(int line)
{
    if (logging())
        LogLine(describeLine(line));
}

void CEchoDeviceCtrl::LogAllParams()
{
    // From the mode line on, ParseAuto logs the same lines in the same order; the survey line
    // stands before them because an ESAUTO reply carries no survey values.
    LogHeader();
    LogGroup(kSurveyLine);
    LogModeLine();
    LogGroup(kFilterLine);
    LogGroup(kSensitivityLine);
    LogGroup(kTransmitLine);
}

// ---------------------------------------------------------------------------------------------

void WriteParamsRecord(const SounderParams& p, CESPulse& record)
{
    // The word numbers and types form the layout that ReadParamsRecord relies on, so the two must
    // change together. Word 0 is not written and keeps what the caller put there.
    record.setFloat32(1, p.draft);
    record.setFloat32(2, p.soundSpeed);
    record.setFloat32(3, p.minDepth);
    record.setWord32(4, std::uint32_t(p.maxDepth));
    record.setFloat32(5, p.pulseWidth);
    record.setFloat32(6, p.clearWidth);
    record.setWord32(7, std::uint32_t(p.powerType));
    record.setWord32(8, std::uint32_t(p.gain));
    record.setWord32(9, std::uint32_t(p.threshold));
    record.setWord32(10, std::uint32_t(p.surveyMode));
    record.setWord32(11, std::uint32_t(p.tvgCurve));
    record.setFloat32(12, p.limitation);
    record.setWord32(13, std::uint32_t(p.startGain));
}

SounderParams ReadParamsRecord(const CESPulse& r)
{
    // The cast brings negative values back: -1 is stored as 0xFFFFFFFF and reads as -1 again.
    auto i = [&](int w) { return static_cast<int>(r.word32(w)); };
    return {r.float32(1), r.float32(2), r.float32(3), i(4), r.float32(5), r.float32(6), i(7),
            i(8),         i(9),         i(10),        i(11), r.float32(12), i(13)};
}

bool RecordValueUsable(float value) { return std::isfinite(value) && std::fabs(value) <= kRecordValueReach; }

float ReadSounderValue(std::string_view text, float garbled)
{
    double value = 0.0;
    return platform::readBoundedDouble(text, double(kRecordValueReach), value) ? float(value) : garbled;
}

std::optional<SounderParams> ReadUsableParamsRecord(const CESPulse& record)
{
    const SounderParams p = ReadParamsRecord(record);
    // The real values are the ones checked, since 32 arbitrary bits may form a NaN, an infinity or
    // a huge number, while they always make some integer. One bad value refuses the whole record;
    // the integers pass without a range check.
    for (float value : {p.draft, p.soundSpeed, p.minDepth, p.pulseWidth, p.clearWidth, p.limitation})
        if (!RecordValueUsable(value))
            return std::nullopt;
    return p;
}

} // namespace sounder

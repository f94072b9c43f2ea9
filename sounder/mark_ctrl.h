#pragma once
// Depth-output lines and mark names.
#include <QString>

#include <cstdint>
#include <ctime>
#include <string>

#include "sounder/es_pulse.h"
#include "sounder/serial_com.h"

namespace sounder {

class CEchoDeviceCtrl;

// The program-wide mark name counter: a prefix and a number, "T000001".
class MarkNumber {
public:
    static MarkNumber& instance();
    std::string Format() const;
    void Next() { ++m_counter; }
    // Takes prefix and number from a stored name ("T000123" or "AB12"); a name without digits
    // changes nothing.
    void SetFromName(const std::string& name);
    void Reset() { m_prefix = "T"; m_counter = 0; }
    std::uint32_t Counter() const { return m_counter; }

private:
    std::string m_prefix = "T";
    std::uint32_t m_counter = 0;
};

// The text of a depth sentence of format `outType` (1 to 11) for depth d in metres, with the
// sounder's settings where the format carries them; empty for the formats that send nothing.
// `localTime` gives the hour, minute and second of format 5.
std::string FormatDepthSentence(int outType, float d, const CEchoDeviceCtrl& sounder, const std::tm& localTime);
// The depth text the survey program takes over the link: format 1 without checksum and line end.
std::string FormatSurveyDepthText(float d, const CEchoDeviceCtrl& sounder);
// "*HH\r\n" behind `text`: the XOR of every character after the leading '$'.
std::string AppendNmeaChecksum(const std::string& text);

// A depth-output device: the depth-output port, or the link that carries depths to the survey
// program. It writes each new depth in the chosen sentence format and takes fix marks coming back.
class CMarkCtrl : public CDeviceCtrl {
public:
    explicit CMarkCtrl(bool linkToSurvey) : LinkToSurvey(linkToSurvey) { ClearMarkRecord(); }

    // 0x100000 (reply::ESMARK) when a mark record was made; the flag of another known word; else 0.
    unsigned ParseMessage(const char* message, std::size_t length) override;
    // Fills the mark record from an ESMARK sentence.
    void ParseESMark(const char* text, std::size_t length);
    void ParseBinaryMark(const char* message, std::size_t length);

    // Sends the depth: to the survey program when linked, else on the port in format OutType.
    void OutputDepth(float d, const CEchoDeviceCtrl& sounder);
    void SendDepthToSurveyApp(float d, const CEchoDeviceCtrl& sounder);

    CESPulse* GetMarkRecord() { return &m_mark; }
    void ClearMarkRecord()
    {
        m_mark.clear();
        m_mark.setKind(CESPulse::kMark);
    }

    std::uint32_t MarkTimer = 10; // seconds
    int MarkType = 1;             // 1 takes ESMARK sentences, any other value 0x06 binary marks
    int OutType = 1;              // 1 to 11 the sentence types
    bool LinkToSurvey = false;
    QString PeerWindow;           // the survey program's link identity; empty until it announced itself
    int PendingMarks = 0;         // marks taken from the survey program since the last depth sent to it

    // The latest depth given to OutputDepth and the water level, written into marks.
    float HfDepth = 0.0f;

private:
    CESPulse m_mark;
};
} // namespace sounder

#pragma once
// Depth-output lines and mark names.
#include <cstdint>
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

// A depth-output device: the depth-output port, or the link that carries depths to the survey
// program.
//
// Placeholder: the depth sentences, the mark input on the line and the link with the survey
// program come with a later change, which replaces ParseMessage, OutputDepth and the mark record's
// filling. Here the device keeps its settings and its mark record, and outputs nothing.
class CMarkCtrl : public CDeviceCtrl {
public:
    explicit CMarkCtrl(bool linkToSurvey) : LinkToSurvey(linkToSurvey) { ClearMarkRecord(); }

    unsigned ParseMessage(const char*, std::size_t) override { return 0; }
    void OutputDepth(float, const CEchoDeviceCtrl&) {}

    CESPulse* GetMarkRecord() { return &m_mark; }
    void ClearMarkRecord()
    {
        m_mark.clear();
        m_mark.setKind(CESPulse::kMark);
    }

    std::uint32_t MarkTimer = 10; // seconds
    int MarkType = 1;             // 0 manual, 1 automatic, 2 timer
    int OutType = 1;              // 0 none, 1 to 11 the sentence types
    bool LinkToSurvey = false;

private:
    CESPulse m_mark;
};

} // namespace sounder

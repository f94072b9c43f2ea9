#pragma once
// Decoder of standard NMEA-0183 sentences into the receiver state record.
//
// One line at a time: the line's sentence word picks a parser from a table (see nmea0183.cpp),
// the parser splits the sentence into fields on the stack and fills its block of the record.
// Decoding allocates nothing; every count a device sends is bounded by the table it fills.
#include "devices/gps_receive_data.h"

#include <string_view>

namespace devices {
class FieldReader;
}

class CNMEA0183 {
public:
    // Kind codes ParseSentence returns (0: not a recognised standard sentence, or a failed checksum).
    enum Kind : int {
        kNone = 0,
        kGga = 1,
        kGll = 2,
        kGsa = 3,
        kGst = 4,
        kGsv = 5,
        kRmc = 6,
        kVtg = 7,
        kZda = 8,
        kGgk = 18,
        kReceiverInfo = 19,
        kRre = 20,
        kGnGga = 22,
        kGlonassGsv = 23,
        kGnGsa = 24,
        kBeidouGsv = 27,
    };

    virtual ~CNMEA0183() = default;

    // Decodes one line as delivered by a port (text before the first "$" is dropped) and returns its
    // kind code. A failed checksum changes nothing, nor does a sentence out of range.
    int ParseSentence(std::string_view line);

    // Whether the last line decoded wrote its block. A recognised sentence may leave its block as
    // it was: its required fields are empty (as in the GGA of a receiver that lost its fix), a log
    // fails its CRC, a value is out of range. The block's valid flag then still speaks of an
    // earlier sentence, so only a line that updated its block may make a fix.
    bool Updated() const { return m_bUpdated; }

    // Whether the last line decoded was a recognised sentence with a field that is no number or lies
    // outside its range: its block was left as it was, and the sentence must not make a fix.
    bool OutOfRange() const { return m_bOutOfRange; }

    // XOR of the characters between "$" and the first "*" against the hexadecimal number after "*".
    static bool CheckSum(std::string_view line);

    // The sentence parsers; each takes the sentence (from its "$") and fills its block.
    void ParseGGA(std::string_view sentence);
    void ParseGLL(std::string_view sentence);
    void ParseGSA(std::string_view sentence);
    void ParseGST(std::string_view sentence);
    void ParseGSV(std::string_view sentence);
    void ParseGLGSV(std::string_view sentence);
    void ParseBDGSV(std::string_view sentence);
    void ParseRMC(std::string_view sentence);
    void ParseVTG(std::string_view sentence);
    void ParseZDA(std::string_view sentence);
    void ParseGGK(std::string_view sentence);
    void ParseRRE(std::string_view sentence);
    void ParseGPXXX(std::string_view sentence);

    GpsReceiveData m_receiveData;
    // Set once the receiver has identified itself as an OEM-V: its GSV groups then follow each
    // other in the satellite table instead of overwriting the same entries.
    unsigned char m_bOemV = 0;
    int m_nGpsGsvCount = 4;         // messages of the last GPS GSV group
    int m_nGpsGlonassGsvCount = 8;  // messages of the GPS and GLONASS groups together

protected:
    // True when every field the reader read was in range; otherwise the line is marked out of range.
    bool accepted(const devices::FieldReader& in);

    // Writes a decoded block over the record's when every field was in range; the line has then
    // updated its block.
    template <class Block>
    void commit(const devices::FieldReader& in, Block& block, const Block& decoded)
    {
        if (!accepted(in))
            return;
        block = decoded;
        m_bUpdated = true;
    }

    bool m_bOutOfRange = false;
    bool m_bUpdated = false;

private:
    void ParseGsvGroup(std::string_view sentence, int constellation);
};

// The sentence in a delivered line: everything from the first "$" on (the port starts a line with
// the LF of the previous line ending). A line without "$" is returned whole.
std::string_view SentenceFromLine(std::string_view line);

#pragma once
// Decoder of standard NMEA-0183 sentences into the receiver state record.
//
// One line at a time: the line's sentence word picks a row of the sentence table (see
// nmea0183.cpp), whose parser splits the sentence into fields on the stack, fills its block of the
// record and says which blocks it updated. Decoding allocates nothing; every count a device sends is
// bounded by the table it fills.
#include "devices/gps_receive_data.h"
#include "devices/sentence_table.h"

#include <span>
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
    bool Updated() const { return m_updated != devices::block::kNone; }

    // The blocks the last line decoded wrote (devices::block bits); none when it updated nothing.
    devices::ReceiveBlocks UpdatedBlocks() const { return m_updated; }

    // Whether the last line decoded was a recognised sentence with a field that is no number or lies
    // outside its range: its block was left as it was, and the sentence must not make a fix.
    bool OutOfRange() const { return m_bOutOfRange; }

    // XOR of the characters between "$" and the first "*" against the hexadecimal number after "*".
    static bool CheckSum(std::string_view line);

    using Row = devices::SentenceRow<CNMEA0183>;

    // The standard sentences, one row per word, in the order the words are tried.
    static std::span<const Row> Sentences();

    // The sentence parsers; each takes the sentence (from its "$"), fills its block and returns the
    // blocks it updated.
    devices::ReceiveBlocks ParseGGA(std::string_view sentence);
    devices::ReceiveBlocks ParseGLL(std::string_view sentence);
    devices::ReceiveBlocks ParseGSA(std::string_view sentence);
    devices::ReceiveBlocks ParseGST(std::string_view sentence);
    devices::ReceiveBlocks ParseGSV(std::string_view sentence);
    devices::ReceiveBlocks ParseGLGSV(std::string_view sentence);
    devices::ReceiveBlocks ParseBDGSV(std::string_view sentence);
    devices::ReceiveBlocks ParseRMC(std::string_view sentence);
    devices::ReceiveBlocks ParseVTG(std::string_view sentence);
    devices::ReceiveBlocks ParseZDA(std::string_view sentence);
    devices::ReceiveBlocks ParseGGK(std::string_view sentence);
    devices::ReceiveBlocks ParseRRE(std::string_view sentence);
    devices::ReceiveBlocks ParseGPXXX(std::string_view sentence);

    GpsReceiveData m_receiveData;
    // Set once the receiver has identified itself as an OEM-V: its GSV groups then follow each
    // other in the satellite table instead of overwriting the same entries.
    unsigned char m_bOemV = 0;
    int m_nGpsGsvCount = 4;         // messages of the last GPS GSV group
    int m_nGpsGlonassGsvCount = 8;  // messages of the GPS and GLONASS groups together

protected:
    // True when every field the reader read was in range; otherwise the line is marked out of range.
    bool accepted(const devices::FieldReader& in);

    // Writes a decoded block over the record's when every field was in range, and returns the
    // block's bit then (none otherwise).
    template <class Block>
    devices::ReceiveBlocks commit(const devices::FieldReader& in, Block& block, const Block& decoded,
                                  devices::ReceiveBlocks bit)
    {
        if (!accepted(in))
            return devices::block::kNone;
        block = decoded;
        return bit;
    }

    // Starts a line: nothing updated, nothing out of range.
    void clearLineState()
    {
        m_bOutOfRange = false;
        m_updated = devices::block::kNone;
    }

    bool m_bOutOfRange = false;
    devices::ReceiveBlocks m_updated = devices::block::kNone;

private:
    devices::ReceiveBlocks ParseGsvGroup(std::string_view sentence, int constellation);
};

// The sentence in a delivered line: everything from the first "$" on (the port starts a line with
// the LF of the previous line ending). A line without "$" is returned whole.
std::string_view SentenceFromLine(std::string_view line);

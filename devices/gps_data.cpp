#include "devices/gps_data.h"

int CGpsData::ParseSentence(std::string_view line)
{
    const int kind = CNMEA0183::ParseSentence(line);
    if (kind == kGga)
        m_strLastGga.assign(SentenceFromLine(line));
    if (kind == kNone)
        return ParseExtraSentence(line);
    return kind;
}

int CGpsData::ParseExtraSentence(std::string_view line)
{
    return kNone; // no proprietary sentence is decoded yet
}

#include "devices/nmea0183.h"

#include "devices/sentence_fields.h"
#include "platform/c_number.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

using devices::FieldReader;
using devices::fieldPart;
using devices::firstChar;
using devices::SentenceFields;

namespace {

// The standard sentences, in the order their words are tried. A word counts when it occurs
// anywhere in the line; the first row hit decides. "GPXXX" comes last: a line carrying it is
// receiver information unless it also holds one of the words above.
//
// A row's least field count is what its parser needs to update anything at all: the highest of the
// fields it requires non-empty, and for receiver information the field that names the receiver. A
// parser without such a field takes the word alone; missing fields then read as empty.
using Row = CNMEA0183::Row;
constexpr std::array kSentences{
    Row{"GPGGA", 5, CNMEA0183::kGga, &CNMEA0183::ParseGGA},
    Row{"GPGGK", 5, CNMEA0183::kGgk, &CNMEA0183::ParseGGK},
    Row{"GPGLL", 4, CNMEA0183::kGll, &CNMEA0183::ParseGLL},
    Row{"GNGLL", 4, CNMEA0183::kGll, &CNMEA0183::ParseGLL},
    Row{"GPGSA", 1, CNMEA0183::kGsa, &CNMEA0183::ParseGSA},
    Row{"GPGST", 2, CNMEA0183::kGst, &CNMEA0183::ParseGST},
    Row{"GPGSV", 1, CNMEA0183::kGsv, &CNMEA0183::ParseGSV},
    Row{"GPRMC", 5, CNMEA0183::kRmc, &CNMEA0183::ParseRMC},
    Row{"GNRMC", 5, CNMEA0183::kRmc, &CNMEA0183::ParseRMC},
    Row{"GPVTG", 1, CNMEA0183::kVtg, &CNMEA0183::ParseVTG},
    Row{"GPZDA", 2, CNMEA0183::kZda, &CNMEA0183::ParseZDA},
    Row{"GPRRE", 1, CNMEA0183::kRre, &CNMEA0183::ParseRRE},
    Row{"GNGGA", 5, CNMEA0183::kGnGga, &CNMEA0183::ParseGGA},
    Row{"$GNGSA", 1, CNMEA0183::kGnGsa, &CNMEA0183::ParseGSA},
    Row{"$GLGSV", 1, CNMEA0183::kGlonassGsv, &CNMEA0183::ParseGLGSV},
    Row{"$BDGSV", 1, CNMEA0183::kBeidouGsv, &CNMEA0183::ParseBDGSV},
    Row{"$GBDGSV", 1, CNMEA0183::kBeidouGsv, &CNMEA0183::ParseBDGSV},
    Row{"GPXXX", 6, CNMEA0183::kReceiverInfo, &CNMEA0183::ParseGPXXX},
};
constexpr devices::WordSet kSentenceWords(kSentences);

// Receiver information is trusted without a checksum.
constexpr std::uint32_t kUncheckedWord = std::uint32_t{1} << (kSentences.size() - 1);
static_assert(kSentences.back().kind == CNMEA0183::kReceiverInfo);

// Field counts of the fixed-layout sentences (field 0 is the sentence word).
constexpr std::size_t kGgaFields = 18;
constexpr std::size_t kRmcFields = 10;
constexpr std::size_t kGllFields = 7;
constexpr std::size_t kVtgFields = 10;
constexpr std::size_t kZdaFields = 9;
constexpr std::size_t kGsaFields = 18;
constexpr std::size_t kGstFields = 9;
constexpr std::size_t kGgkFields = 12;
constexpr std::size_t kGsvFields = 21;
constexpr std::size_t kReceiverInfoFields = 16;
// Count, a residual pair per satellite and the two errors; later fields are scanned for.
constexpr std::size_t kRreFields = 2 + 2 * GpsRreData::kMaxResiduals + 2;

// GSV: four satellites per message; the last message slot each group may use.
constexpr std::size_t kSatellitesPerGsv = 4;
constexpr std::int64_t kLastGpsGlonassSlot = 5;
constexpr std::int64_t kLastBeidouSlot = 9;

// Dates: RMC writes ddmmyy, its years being those after 2000.
constexpr int kFirstDay = 1;
constexpr int kLastDay = 31;
constexpr int kFirstMonth = 1;
constexpr int kLastMonth = 12;
constexpr int kRmcCentury = 2000;
constexpr int kLastYearOfCentury = 99;
static_assert((kLastBeidouSlot + 1) * kSatellitesPerGsv <= GpsSatelliteData::kTable1Size);

bool contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }


// ddmm.mmmm, N/S, dddmm.mmmm, E/W in four fields from the first one on; the degrees stay unsigned.
template <class Fields, class Block>
void readPosition(FieldReader& in, const Fields& f, std::size_t first, Block& block)
{
    block.latitude = in.latitude(f[first]);
    block.ns = firstChar(f[first + 1]);
    block.longitude = in.longitude(f[first + 2]);
    block.ew = firstChar(f[first + 3]);
}

int saturatedInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

} // namespace

std::string_view SentenceFromLine(std::string_view line)
{
    const std::size_t dollar = line.find('$');
    return dollar == std::string_view::npos ? line : line.substr(dollar);
}

std::span<const CNMEA0183::Row> CNMEA0183::Sentences() { return kSentences; }

// The words are looked for before the checksum is summed: a sentence of no row is rejected by
// one pass over its characters.
int CNMEA0183::ParseSentence(std::string_view line)
{
    clearLineState();
    const std::string_view sentence = SentenceFromLine(line);
    const std::uint32_t words = kSentenceWords.occurring(sentence);
    const Row* row = devices::firstRow(kSentences, words);
    if (!row || ((words & kUncheckedWord) == 0 && !CheckSum(sentence)))
        return kNone;
    m_updated = devices::decodeRow(*this, *row, sentence);
    return row->kind;
}

bool CNMEA0183::CheckSum(std::string_view line)
{
    if (line.size() < 2)
        return false;
    const std::size_t dollar = line.find('$');
    const std::size_t star = line.find('*');
    if (dollar == std::string_view::npos || star == std::string_view::npos || star < dollar)
        return false;
    unsigned sum = 0;
    for (std::size_t i = dollar + 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(line[i]);
    return platform::parseLeadingInt(line.substr(star + 1), 16) == sum;
}

bool CNMEA0183::accepted(const FieldReader& in)
{
    if (!in.inRange())
        m_bOutOfRange = true;
    return in.inRange();
}

devices::ReceiveBlocks CNMEA0183::ParseGGA(std::string_view sentence)
{
    const SentenceFields<kGgaFields> f(sentence);
    if (f[1].empty() || f[2].empty() || f[4].empty())
        return devices::block::kNone;
    FieldReader in;
    GpsGgaData gga = m_receiveData.gga;
    readPosition(in, f, 2, gga);
    in.timeOfDay(f[1], gga.time);
    gga.quality = in.integer(f[6]);
    gga.satellites = in.integer(f[7]);
    gga.hdop = in.single(f[8]);
    gga.altitude = in.number(f[9]);
    gga.geoidSeparation = in.single(f[11]);
    gga.differentialAge = in.integer(f[13]);
    gga.stationId.assign(f[14].substr(0, f[14].find('*')));
    gga.valid = 1;
    return commit(in, m_receiveData.gga, gga, devices::block::kGga);
}

devices::ReceiveBlocks CNMEA0183::ParseRMC(std::string_view sentence)
{
    const SentenceFields<kRmcFields> f(sentence);
    if (f[2].empty() || f[4].empty())
        return devices::block::kNone;
    FieldReader in;
    GpsRmcData rmc = m_receiveData.rmc;
    in.timeOfDay(f[1], rmc.time);
    rmc.status = firstChar(f[2]);
    readPosition(in, f, 3, rmc);
    rmc.speedKnots = in.number(f[7]);
    rmc.course = in.number(f[8]);
    rmc.day = in.integer(fieldPart(f[9], 0, 2), kFirstDay, kLastDay);
    rmc.month = in.integer(fieldPart(f[9], 2, 2), kFirstMonth, kLastMonth);
    rmc.year = kRmcCentury + in.integer(fieldPart(f[9], 4), 0, kLastYearOfCentury);
    rmc.valid = 1;
    return commit(in, m_receiveData.rmc, rmc, devices::block::kRmc);
}

devices::ReceiveBlocks CNMEA0183::ParseGLL(std::string_view sentence)
{
    const SentenceFields<kGllFields> f(sentence);
    if (f[1].empty() || f[3].empty())
        return devices::block::kNone;
    FieldReader in;
    GpsGllData gll = m_receiveData.gll;
    readPosition(in, f, 1, gll);
    in.timeOfDay(f[5], gll.time);
    gll.valid = 1;
    return commit(in, m_receiveData.gll, gll, devices::block::kGll);
}

devices::ReceiveBlocks CNMEA0183::ParseVTG(std::string_view sentence)
{
    const SentenceFields<kVtgFields> f(sentence);
    FieldReader in;
    GpsVtgData vtg;
    vtg.courseTrue = in.single(f[1]);
    vtg.courseMagnetic = in.single(f[3]);
    vtg.speedKnots = in.number(f[5]);
    vtg.speedKmh = in.number(f[7]);
    vtg.valid = 1;
    return commit(in, m_receiveData.vtg, vtg, devices::block::kVtg);
}

devices::ReceiveBlocks CNMEA0183::ParseZDA(std::string_view sentence)
{
    const SentenceFields<kZdaFields> f(sentence);
    if (f[1].empty())
        return devices::block::kNone;
    FieldReader in;
    GpsZdaData zda = m_receiveData.zda;
    in.timeOfDay(f[1], zda.time);
    zda.day = in.integer(f[2], kFirstDay, kLastDay);
    zda.month = in.integer(f[3], kFirstMonth, kLastMonth);
    zda.year = in.integer(f[4], 0);
    zda.valid = 1;
    return commit(in, m_receiveData.zda, zda, devices::block::kZda);
}

devices::ReceiveBlocks CNMEA0183::ParseGSA(std::string_view sentence)
{
    const SentenceFields<kGsaFields> f(sentence);
    FieldReader in;
    GpsGsaData gsa;
    gsa.fixMode = in.integer(f[2]);
    for (std::size_t i = 0; i < gsa.satellites.size(); ++i)
        gsa.satellites[i] = in.integer(f[3 + i]);
    gsa.pdop = in.number(f[15]);
    gsa.hdop = in.number(f[16]);
    gsa.vdop = in.number(f[17]);
    gsa.valid = 1;
    return commit(in, m_receiveData.gsa, gsa, devices::block::kGsa);
}

devices::ReceiveBlocks CNMEA0183::ParseGST(std::string_view sentence)
{
    const SentenceFields<kGstFields> f(sentence);
    if (f[1].empty())
        return devices::block::kNone;
    FieldReader in;
    GpsGstData gst = m_receiveData.gst;
    in.timeOfDay(f[1], gst.time);
    gst.rms = in.number(f[2]);
    gst.semiMajor = in.number(f[3]);
    gst.semiMinor = in.number(f[4]);
    gst.orientation = in.number(f[5]);
    gst.latitudeSigma = in.number(f[6]);
    gst.longitudeSigma = in.number(f[7]);
    gst.altitudeSigma = in.number(f[8]);
    gst.valid = 1;
    return commit(in, m_receiveData.gst, gst, devices::block::kGst);
}

devices::ReceiveBlocks CNMEA0183::ParseGGK(std::string_view sentence)
{
    const SentenceFields<kGgkFields> f(sentence);
    if (f[1].empty() || f[2].empty() || f[4].empty())
        return devices::block::kNone;
    FieldReader in;
    GpsGgkData ggk = m_receiveData.ggk;
    in.timeOfDay(f[1], ggk.time);
    readPosition(in, f, 2, ggk);
    ggk.quality = in.integer(f[6]);
    ggk.satellites = in.integer(f[7]);
    ggk.dop = in.single(f[8]);
    ggk.height = in.number(fieldPart(f[9], 3)); // the height comes after three letters, as in "EHT12.3"
    const std::size_t star = f[11].find('*');
    ggk.trailer.assign(star == std::string_view::npos ? std::string_view() : f[11].substr(0, star + 1));
    ggk.valid = 1;
    return commit(in, m_receiveData.ggk, ggk, devices::block::kGgk);
}

// Residuals after the 48th have no place in the record and are ignored; the two errors still come
// from the fields after all n residual pairs the receiver announced (empty, so 0, when the sentence
// is shorter). A negative count is taken as none.
devices::ReceiveBlocks CNMEA0183::ParseRRE(std::string_view sentence)
{
    const SentenceFields<kRreFields> f(sentence);
    FieldReader in;
    GpsRreData rre = m_receiveData.rre;
    const std::size_t count = static_cast<std::size_t>(std::max(in.integer(f[1]), 0));
    const std::size_t stored = std::min(count, GpsRreData::kMaxResiduals);
    rre.satellites = static_cast<int>(stored);
    for (std::size_t k = 0; k < stored; ++k)
        rre.residuals[k] = in.integer(f[2 * k + 3]);
    rre.horizontalError = in.single(f[2 * count + 2]);
    rre.verticalError = in.single(f[2 * count + 3]);
    rre.valid = 1;
    return commit(in, m_receiveData.rre, rre, devices::block::kRre);
}

devices::ReceiveBlocks CNMEA0183::ParseGPXXX(std::string_view sentence)
{
    const SentenceFields<kReceiverInfoFields> f(sentence);
    if (contains(f[5], "OEM-V"))
        m_bOemV = 1;
    return devices::block::kNone;
}

devices::ReceiveBlocks CNMEA0183::ParseGSV(std::string_view sentence) { return ParseGsvGroup(sentence, kConstellationGps); }
devices::ReceiveBlocks CNMEA0183::ParseGLGSV(std::string_view sentence) { return ParseGsvGroup(sentence, kConstellationGlonass); }
devices::ReceiveBlocks CNMEA0183::ParseBDGSV(std::string_view sentence) { return ParseGsvGroup(sentence, kConstellationBeidou); }

// Message m of a group goes to message slot m-1+g of satellite table 1, four entries a slot. The
// offset g is 0 unless the receiver is an OEM-V, whose groups follow each other: GLONASS after
// the GPS messages, BeiDou after GPS and GLONASS. A message outside its group's slots changes
// nothing. Counts are 64-bit here so that no count a device sends can wrap an index.
devices::ReceiveBlocks CNMEA0183::ParseGsvGroup(std::string_view sentence, int constellation)
{
    const SentenceFields<kGsvFields> f(sentence);
    FieldReader in;
    const int total = in.integer(f[1]);
    const int message = in.integer(f[2]);
    const int inView = in.integer(f[3]);
    std::array<GpsSatellite, kSatellitesPerGsv> entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t first = 4 + 4 * i;
        GpsSatellite& entry = entries[i];
        entry.number = in.integer(f[first]);
        entry.elevation = in.integer(f[first + 1]);
        entry.azimuth = in.integer(f[first + 2]);
        entry.snr = in.integer(f[first + 3]);
        entry.constellation = constellation;
        if (entry.number == 0)
            entry = GpsSatellite{};
    }
    if (!accepted(in))
        return devices::block::kNone;

    std::int64_t offset = 0;
    std::int64_t lastSlot = kLastGpsGlonassSlot;
    if (constellation == kConstellationGlonass && m_bOemV)
        offset = m_nGpsGsvCount;
    if (constellation == kConstellationBeidou) {
        lastSlot = kLastBeidouSlot;
        if (m_bOemV)
            offset = m_nGpsGlonassGsvCount;
    }
    const std::int64_t slot = std::int64_t{message} - 1 + offset;
    if (slot < 0 || slot > lastSlot)
        return devices::block::kNone;

    GpsSatelliteData& satellites = m_receiveData.satellites;
    if (constellation == kConstellationGps) {
        m_nGpsGsvCount = total;
        if (message == 1)
            satellites.table1.fill(GpsSatellite{});
    }
    if (constellation == kConstellationGlonass && m_bOemV)
        m_nGpsGlonassGsvCount = saturatedInt(offset + total);

    satellites.inView = inView;
    std::copy(entries.begin(), entries.end(), satellites.table1.begin() + static_cast<std::ptrdiff_t>(slot * std::int64_t{kSatellitesPerGsv}));
    satellites.valid = 1;
    return devices::block::kSatellites;
}

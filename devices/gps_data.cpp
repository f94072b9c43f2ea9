#include "devices/gps_data.h"

#include "devices/novatel_crc.h"
#include "devices/sentence_fields.h"
#include "devices/solution_texts.h"
#include "platform/c_number.h"

#include <cctype>
#include <cmath>

using devices::FieldReader;
using devices::SentenceFields;
namespace text = devices::solution_text;

namespace {

// The proprietary sentences and logs, in the order their words are tried. A word counts when it
// occurs anywhere in the line; the first row hit decides. Their parsers read missing fields as empty,
// so the word alone is enough.
using ExtraRow = CGpsData::ExtraRow;
constexpr std::array kExtraSentences{
    ExtraRow{"BESTPOSA", 1, CGpsData::kBestposLog, &CGpsData::ParseBestposLog},
    ExtraRow{"HEADINGA", 1, CGpsData::kHeadingLog, &CGpsData::ParseHeadingLog},
    ExtraRow{"REFSTATION", 1, CGpsData::kRefStationLog, &CGpsData::ParseRefStationLog},
    ExtraRow{"NAVPOS", 1, CGpsData::kNavPos, &CGpsData::ParseNavPos},
    ExtraRow{"$PCSI,CS0", 1, CGpsData::kBeaconChannelStatus, &CGpsData::ParseBeaconChannelStatus},
    ExtraRow{"$CRMSS", 1, CGpsData::kBeaconSignalStatus, &CGpsData::ParseBeaconSignalStatus},
    ExtraRow{"$PSAT,HPR", 1, CGpsData::kAttitude, &CGpsData::ParseAttitude},
    ExtraRow{"$HEHDT", 1, CGpsData::kHeadingHe, &CGpsData::ParseHeadingSentence},
    ExtraRow{"$>JRTK,17", 1, CGpsData::kBaseInformation, &CGpsData::ParseBaseValues},
    ExtraRow{"$>JRTK,18", 1, CGpsData::kBaseInformation, &CGpsData::ParseBaseDistance},
    ExtraRow{"$GPHDT", 1, CGpsData::kHeading, &CGpsData::ParseHeadingSentence},
    ExtraRow{"$GNHDT", 1, CGpsData::kHeading, &CGpsData::ParseHeadingSentence},
    ExtraRow{"$PTNL", 1, CGpsData::kBasePosition, &CGpsData::ParseBasePosition},
};
constexpr devices::WordSet kExtraWords(kExtraSentences);

// Field counts (field 0 is the sentence word; a NovAtel log's header fields count too).
constexpr std::size_t kBestposFields = 22;
constexpr std::size_t kHeadingLogFields = 13;
constexpr std::size_t kRefStationFields = 16;
constexpr std::size_t kChannelStatusFields = 15;
constexpr std::size_t kSignalStatusFields = 5;
constexpr std::size_t kAttitudeFields = 5;
constexpr std::size_t kHeadingFields = 2;
constexpr std::size_t kBaseValuesFields = 5;
constexpr std::size_t kBaseDistanceFields = 3;
constexpr std::size_t kBasePositionFields = 15;

// Below this a value counts as unchanged, a heading as absent.
constexpr double kTolerance = 0.000001;

constexpr int kSecondsPerDay = 86400;
constexpr double kSecondsPerWeek = 7.0 * kSecondsPerDay;


// Position types of the ASCII best-position log: the type's name, the code and text stored.
struct PositionType {
    std::string_view name;
    int code;
    std::string_view text;
};

constexpr PositionType kPositionTypes[] = {
    {"NONE", 1, text::kInvalid},
    {"FIXEDPOS", 2, text::kBase},
    {"FIXEDHEIGHT", 3, text::kSingle},
    {"FIXEDVEL", 4, text::kSingle},
    {"SINGLE", 5, text::kSingle},
    {"PSRDIFF", 6, text::kDifferential},
    {"WAAS", 7, text::kDifferential},
    {"IONOFREE_FLOAT", 8, text::kFloat},
    {"NARROW_FLOAT", 8, text::kFloat},
    {"WIDE_INT", 10, text::kFixed},
    {"NARROW_INT", 10, text::kFixed},
    {"L1_FLOAT", 11, text::kL1Float},
    {"L1_FIXED", 12, text::kL1Fixed},
};

bool contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// The text between the first pair of double quotes; after a lone quote, the rest of the field;
// the whole field when it holds no quote.
std::string_view quotedText(std::string_view field)
{
    const std::size_t open = field.find('"');
    if (open == std::string_view::npos)
        return field;
    const std::string_view rest = field.substr(open + 1);
    return rest.substr(0, rest.find('"'));
}

// GPS seconds of the week to the time of day, in whole seconds.
void secondsOfWeekToTime(double secondsOfWeek, GpsTimeOfDay& time)
{
    const int s = devices::wholeNumber(secondsOfWeek) % kSecondsPerDay;
    time.hour = s / 3600;
    time.minute = (s % 3600) / 60;
    time.seconds = s % 60;
}

// Whether three new values moved from the stored ones; only a block that already holds data can
// have changed.
bool movedFrom(double oldA, double oldB, double oldC, double a, double b, double c, int haveData)
{
    return haveData && (std::fabs(oldA - a) + std::fabs(oldB - b) + std::fabs(oldC - c)) > kTolerance;
}

GpsHeadingData headingBlock(float value)
{
    GpsHeadingData heading;
    heading.heading = value;
    heading.valid = std::fabs(value) > kTolerance ? 1 : 0;
    return heading;
}

} // namespace

int CGpsData::ParseSentence(std::string_view line)
{
    const int kind = CNMEA0183::ParseSentence(line);
    if (kind == kGga && !OutOfRange())
        m_strLastGga.assign(SentenceFromLine(line));
    if (kind == kNone)
        return ParseExtraSentence(line);
    return kind;
}

std::span<const CGpsData::ExtraRow> CGpsData::ExtraSentences() { return kExtraSentences; }

int CGpsData::ParseExtraSentence(std::string_view line)
{
    clearLineState();
    const ExtraRow* row = devices::firstRow(kExtraSentences, kExtraWords.occurring(line));
    if (!row)
        return kNone;
    m_updated = devices::decodeRow(*this, *row, line);
    return row->kind;
}

// The CRC is compared as a number, so the receiver may write it in either case and with or without
// leading zeros; a text that merely contains the digits of the right CRC does not pass.
bool CGpsData::CheckAsciiLogCrc(std::string_view line)
{
    const std::size_t hash = line.find('#');
    const std::size_t star = line.find('*');
    if (hash == std::string_view::npos || star == std::string_view::npos || star < hash)
        return false;
    const std::string_view sent = line.substr(star + 1);
    std::size_t digits = 0;
    while (digits < sent.size() && std::isxdigit(static_cast<unsigned char>(sent[digits])))
        ++digits;
    if (digits == 0 || digits > 8)
        return false;
    const std::uint32_t crc = devices::novatelCrc32(line.substr(hash + 1, star - hash - 1));
    return platform::parseLeadingInt(sent.substr(0, digits), 16) == static_cast<long long>(crc);
}

devices::ReceiveBlocks CGpsData::ParseBestposLog(std::string_view line)
{
    if (!CheckAsciiLogCrc(line))
        return devices::block::kNone;
    const SentenceFields<kBestposFields> f(line);
    FieldReader in;
    GpsBestposData best = m_receiveData.bestpos;
    secondsOfWeekToTime(in.number(f[6], 0.0, kSecondsPerWeek), best.time);
    best.positionType = 0;
    best.positionTypeText.assign(text::kInvalid);
    for (const PositionType& type : kPositionTypes) {
        if (f[10] == type.name) {
            best.positionType = type.code;
            best.positionTypeText.assign(type.text);
            break;
        }
    }
    best.latitude = in.signedLatitude(f[11]);
    best.longitude = in.signedLongitude(f[12]);
    best.height = in.number(f[13]);
    best.undulation = in.number(f[14]);
    best.latitudeSigma = in.number(f[16]);
    best.longitudeSigma = in.number(f[17]);
    best.heightSigma = in.number(f[18]);
    best.stationId.assign(quotedText(f[19]));
    best.differentialAge = in.number(f[20]);
    best.solutionAge = in.number(f[21]);
    best.valid = 1;
    return commit(in, m_receiveData.bestpos, best, devices::block::kBestpos);
}

devices::ReceiveBlocks CGpsData::ParseHeadingLog(std::string_view line)
{
    if (!CheckAsciiLogCrc(line))
        return devices::block::kNone;
    const SentenceFields<kHeadingLogFields> f(line);
    FieldReader in;
    const GpsHeadingData heading = headingBlock(in.single(f[12]));
    return commit(in, m_receiveData.heading, heading, devices::block::kHeading);
}

devices::ReceiveBlocks CGpsData::ParseRefStationLog(std::string_view line)
{
    if (!CheckAsciiLogCrc(line))
        return devices::block::kNone;
    const SentenceFields<kRefStationFields> f(line);
    FieldReader in;
    GpsRefStationData ref = m_receiveData.refStation;
    const double x = in.number(f[10]);
    const double y = in.number(f[11]);
    const double z = in.number(f[12]);
    ref.changed = movedFrom(ref.x, ref.y, ref.z, x, y, z, ref.haveData) ? 1 : 0;
    ref.x = x;
    ref.y = y;
    ref.z = z;
    ref.haveData = 1;
    ref.stationType.assign(f[14]);
    ref.stationId.assign(quotedText(f[15]));
    return commit(in, m_receiveData.refStation, ref, devices::block::kRefStation);
}

// Recognised so that it is not taken for something else; nothing of it is used.
devices::ReceiveBlocks CGpsData::ParseNavPos(std::string_view) { return devices::block::kNone; }

devices::ReceiveBlocks CGpsData::ParseBeaconChannelStatus(std::string_view line)
{
    const SentenceFields<kChannelStatusFields> f(line);
    FieldReader in;
    GpsBeaconStatus status;
    status.signalStrength = in.integer(f[8]);
    status.snr = in.integer(f[9]);
    status.frequency = in.single(f[4]);
    status.bitRate = in.integer(f[6]);
    return commit(in, m_receiveData.beaconCs, status, devices::block::kBeaconCs);
}

devices::ReceiveBlocks CGpsData::ParseBeaconSignalStatus(std::string_view line)
{
    const SentenceFields<kSignalStatusFields> f(line);
    FieldReader in;
    GpsBeaconStatus status;
    status.signalStrength = in.integer(f[1]);
    status.snr = in.integer(f[2]);
    status.frequency = in.single(f[3]);
    status.bitRate = in.integer(f[4]);
    return commit(in, m_receiveData.beaconRmss, status, devices::block::kBeaconRmss);
}

devices::ReceiveBlocks CGpsData::ParseAttitude(std::string_view line)
{
    const SentenceFields<kAttitudeFields> f(line);
    FieldReader in;
    GpsAttitudeData attitude;
    attitude.heading = in.single(f[3]);
    attitude.pitch = in.single(f[4]);
    attitude.valid = attitude.heading != 0.0f ? 1 : 0;
    return commit(in, m_receiveData.attitude, attitude, devices::block::kAttitude);
}

devices::ReceiveBlocks CGpsData::ParseHeadingSentence(std::string_view line)
{
    const SentenceFields<kHeadingFields> f(line);
    FieldReader in;
    const GpsHeadingData heading = headingBlock(in.single(f[1]));
    return commit(in, m_receiveData.heading, heading, devices::block::kHeading);
}

// The three values are the base's latitude and longitude (signed degrees) and its height.
devices::ReceiveBlocks CGpsData::ParseBaseValues(std::string_view line)
{
    const SentenceFields<kBaseValuesFields> f(line);
    FieldReader in;
    GpsBaseValuesData base = m_receiveData.baseValues;
    const double a = in.signedLatitude(f[2]);
    const double b = in.signedLongitude(f[3]);
    const double c = in.number(f[4]);
    base.changed = movedFrom(base.value1, base.value2, base.value3, a, b, c, base.haveData) ? 1 : 0;
    base.value1 = a;
    base.value2 = b;
    base.value3 = c;
    base.haveData = 1;
    return commit(in, m_receiveData.baseValues, base, devices::block::kBaseValues);
}

devices::ReceiveBlocks CGpsData::ParseBaseDistance(std::string_view line)
{
    const SentenceFields<kBaseDistanceFields> f(line);
    FieldReader in;
    GpsBaseValuesData base = m_receiveData.baseValues;
    base.distance = in.number(f[2]);
    return commit(in, m_receiveData.baseValues, base, devices::block::kBaseValues);
}

devices::ReceiveBlocks CGpsData::ParseBasePosition(std::string_view line)
{
    const SentenceFields<kBasePositionFields> f(line);
    FieldReader in;
    double latitude = in.latitude(f[4]);
    if (contains(f[5], "S"))
        latitude = -latitude;
    double longitude = in.longitude(f[6]);
    if (contains(f[7], "W"))
        longitude = -longitude;
    // The height follows three letters, as in "EHT12.345".
    const double height = f[8].size() > 3 ? in.number(f[8].substr(3)) : 0.0;
    GpsBasePositionData base = m_receiveData.basePosition;
    base.changed = movedFrom(base.latitude, base.longitude, base.height, latitude, longitude, height,
                             base.haveData) ? 1 : 0;
    base.latitude = latitude;
    base.longitude = longitude;
    base.height = height;
    base.haveData = 1;
    return commit(in, m_receiveData.basePosition, base, devices::block::kBasePosition);
}

#pragma once
// The receiver state record: what the decoders last heard from a receiver, block by block.
//
// Every decoder (the sentence decoders and the binary ones) holds one GpsReceiveData and fills
// the blocks of the sentences or messages it decodes; each block carries its own valid flag, set by
// the decoder that filled it and read by the code that builds a fix. Blocks keep their last content
// until the next sentence of their kind overwrites them.
//
// The record is a plain value: texts sit in fixed buffers, so decoding never allocates and a copy
// is a copy of bytes. Default construction zeroes every number, flag and time and empties every text.
#include "devices/fixed_text.h"

#include <array>
#include <cstdint>

// A receiver's time of day. Decoders write hour, minute and seconds and leave the flag alone; the
// consumer of the record sets and clears it.
struct GpsTimeOfDay {
    int hour = 0;
    int minute = 0;
    double seconds = 0.0;
    int flag = 0;
};

// Takes a receiver's time into `to`: a new receiver time is not local time yet (flag cleared).
void CopyReceiverTime(GpsTimeOfDay& to, const GpsTimeOfDay& from);

// First base position: three values of the base and its distance, from the base-information
// sentences of one receiver family.
struct GpsBaseValuesData {
    double value1 = 0.0;
    double value2 = 0.0;
    double value3 = 0.0;
    double distance = 0.0;
    int haveData = 0;
    int changed = 0;
};

// Second base position (degrees, signed, and metres).
struct GpsBasePositionData {
    double latitude = 0.0;
    double longitude = 0.0;
    double height = 0.0;
    double reserved = 0.0; // never filled
    int haveData = 0;
    int changed = 0;
};

struct GpsGgaData {
    GpsTimeOfDay time;
    double latitude = 0.0; // degrees, unsigned: the hemisphere letter gives the sign
    char ns = '\0';
    double longitude = 0.0; // degrees, unsigned
    char ew = '\0';
    int quality = 0;
    int satellites = 0;
    double hdop = 0.0;
    double altitude = 0.0;
    double geoidSeparation = 0.0;
    int differentialAge = 0; // whole seconds
    devices::FixedText<15> stationId;
    int valid = 0;

    // A block copy: every field but the time's flag, which the copy starts with cleared (the
    // consumer of the copy sets it).
    GpsGgaData() = default;
    GpsGgaData(const GpsGgaData&) = default;
    GpsGgaData& operator=(const GpsGgaData& other);
};

struct GpsZdaData {
    int year = 0;
    int month = 0;
    int day = 0;
    GpsTimeOfDay time;
    int valid = 0;
};

// Constellation codes of a satellite entry.
inline constexpr int kConstellationGps = 0;
inline constexpr int kConstellationGlonass = 1;
inline constexpr int kConstellationBeidou = 2;

// One satellite in view; satellite number 0 marks an empty entry.
struct GpsSatellite {
    int number = 0;
    int elevation = 0; // degrees
    int azimuth = 0;   // degrees
    int snr = 0;
    std::uint8_t used = 0;
    int constellation = 0;
};

struct GpsSatelliteData {
    static constexpr std::size_t kTable1Size = 56;
    static constexpr std::size_t kTable2Size = 24;
    static constexpr std::size_t kTable3Size = 24;

    int inView = 0;
    std::array<GpsSatellite, kTable1Size> table1{}; // the only table the decoders fill
    std::array<GpsSatellite, kTable2Size> table2{};
    std::array<GpsSatellite, kTable3Size> table3{};
    int valid = 0;
};

struct GpsVtgData {
    float courseTrue = 0.0f;
    float courseMagnetic = 0.0f;
    double speedKnots = 0.0;
    double speedKmh = 0.0;
    int valid = 0;
};

struct GpsRmcData {
    GpsTimeOfDay time;
    int year = 0;
    int month = 0;
    int day = 0;
    char status = '\0';
    double latitude = 0.0;
    char ns = '\0';
    double longitude = 0.0;
    char ew = '\0';
    double speedKnots = 0.0;
    double course = 0.0;
    int valid = 0;
};

struct GpsGllData {
    GpsTimeOfDay time;
    double latitude = 0.0;
    char ns = '\0';
    double longitude = 0.0;
    char ew = '\0';
    int valid = 0;
};

struct GpsGsaData {
    int fixMode = 0;
    std::array<int, 12> satellites{};
    double pdop = 0.0;
    double hdop = 0.0;
    double vdop = 0.0;
    int valid = 0;
};

struct GpsGstData {
    GpsTimeOfDay time;
    double rms = 0.0;
    double semiMajor = 0.0;
    double semiMinor = 0.0;
    double orientation = 0.0;
    double latitudeSigma = 0.0;
    double longitudeSigma = 0.0;
    double altitudeSigma = 0.0;
    int valid = 0;
};

struct GpsGgkData {
    GpsTimeOfDay time;
    double latitude = 0.0;
    char ns = '\0';
    double longitude = 0.0;
    char ew = '\0';
    int quality = 0;
    int satellites = 0;
    double dop = 0.0;
    double height = 0.0;
    devices::FixedText<31> trailer; // the last field up to and including its "*"
    int valid = 0;

    // A block copy: every field but the time's flag, which the copy starts with cleared (the
    // consumer of the copy sets it).
    GpsGgkData() = default;
    GpsGgkData(const GpsGgkData&) = default;
    GpsGgkData& operator=(const GpsGgkData& other);
};

struct GpsRreData {
    static constexpr std::size_t kMaxResiduals = 48;

    int satellites = 0; // number of residuals stored, never more than kMaxResiduals
    std::array<int, kMaxResiduals> residuals{}; // whole metres
    float horizontalError = 0.0f;
    float verticalError = 0.0f;
    int valid = 0;
};

struct GpsAttitudeData {
    float heading = 0.0f;
    float pitch = 0.0f;
    int valid = 0;
};

struct GpsHeadingData {
    float heading = 0.0f; // degrees
    int valid = 0;

    // A block copy, field by field, like the copies of the blocks that carry a time.
    GpsHeadingData() = default;
    GpsHeadingData(const GpsHeadingData&) = default;
    GpsHeadingData& operator=(const GpsHeadingData& other);
};

struct GpsBestposData {
    GpsTimeOfDay time;
    int positionType = 0; // 0 to 12
    devices::FixedText<31> positionTypeText;
    int satellites = 0;
    double latitude = 0.0;
    double longitude = 0.0;
    double height = 0.0;
    double undulation = 0.0;
    int datumId = 0;
    double latitudeSigma = 0.0;
    double longitudeSigma = 0.0;
    double heightSigma = 0.0;
    devices::FixedText<15> stationId;
    double differentialAge = 0.0;
    double solutionAge = 0.0;
    int valid = 0;

    // A block copy: every field but the time's flag, which the copy starts with cleared (the
    // consumer of the copy sets it).
    GpsBestposData() = default;
    GpsBestposData(const GpsBestposData&) = default;
    GpsBestposData& operator=(const GpsBestposData& other);
};

struct GpsRefStationData {
    double x = 0.0; // ECEF, metres
    double y = 0.0;
    double z = 0.0;
    devices::FixedText<15> stationType;
    devices::FixedText<15> stationId;
    int haveData = 0;
    int changed = 0;
};

// One channel of the binary fix message.
struct GpsChannel {
    int satellite = 0;
    int status = 0;
    int elevation = 0;
    int azimuth = 0;
    double snr = 0.0; // dB
};

struct GpsBinaryFixData {
    int valid = 0;
    int satellites = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    GpsTimeOfDay time;
    double latitude = 0.0;
    double longitude = 0.0;
    double height = 0.0;
    float residualSigma = 0.0f;
    std::uint16_t navigationMode = 0;
    std::uint16_t extendedDifferentialAge = 0;
    int satellitesTracked = 0;
    int satellitesUsed = 0;
    double dop1 = 0.0;
    double dop2 = 0.0;
    std::array<GpsChannel, 12> channels{};
};

// Status of a differential beacon receiver (no valid flag).
struct GpsBeaconStatus {
    int signalStrength = 0;
    int snr = 0;
    float frequency = 0.0f; // kHz
    int bitRate = 0;
};

struct GpsReceiveData {
    GpsBaseValuesData baseValues;     // first base position
    GpsBasePositionData basePosition; // second base position
    GpsGgaData gga;
    GpsZdaData zda;
    GpsSatelliteData satellites;
    GpsVtgData vtg;
    GpsRmcData rmc;
    GpsGllData gll;
    GpsGsaData gsa;
    GpsGstData gst;
    GpsGgkData ggk;
    GpsRreData rre;
    GpsAttitudeData attitude;
    GpsHeadingData heading;
    GpsBestposData bestpos;
    GpsRefStationData refStation;
    GpsBinaryFixData binaryFix;
    GpsBeaconStatus beaconCs;    // from the beacon receiver's channel status sentence
    GpsBeaconStatus beaconRmss;  // from the beacon receiver's signal status sentence
};

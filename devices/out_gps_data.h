#pragma once
// OutGpsData: the processed position fix of one receiver, in WGS-84 and in the project grid, with
// its time, quality figures, satellites, base station and the vessel's speed and heading. A plain
// value: every member is owned by the record.
#include <array>
#include <string>

#include "devices/gps_receive_data.h"

// One entry of the satellite display table (the decoders' layout).
struct SatelliteEntry {
    int nNumber = 0; // 0: empty entry
    int nElevation = 0;
    int nAzimuth = 0;
    int nSnr = 0;
    unsigned char bUsed = 0;
    int nSystem = 0; // 0 GPS, 1 GLONASS, 2 BeiDou
};

inline constexpr std::size_t kSatelliteEntries = 56;

struct OutGpsData {
    std::string strPointName;
    double dLatitude = 0, dLongitude = 0, dEllHeight = 0;
    double dX = 0, dY = 0, dH = 0;          // survey point in the grid
    double dAntX = 0, dAntY = 0, dAntH = 0; // antenna in the grid
    double dPDOP = 0, dHDOP = 0, dVDOP = 0;
    int nGpsShown = 0, nGpsUsed = 0;
    int nGloShown = 0, nGloUsed = 0;
    int nBdsShown = 0, nBdsUsed = 0;
    double dHRMS = 0, dVRMS = 0;
    int nDiffState = 0;
    int nSolution = 5;
    std::string strSolution;
    int bDifferential = 0;
    std::array<SatelliteEntry, kSatelliteEntries> arrSatellites{};
    double dSpeed = 0;   // m/s
    double dHeading = 0; // degrees
    GpsTimeOfDay tmTime;
    int nYear = 0, nMonth = 0, nDay = 0;
    double dBaseLat = 0, dBaseLon = 0, dBaseHeight = 0;
    double dBaseX = 0, dBaseY = 0, dBaseH = 0;
    double dProjX = 0, dProjY = 0, dProjH = 0;
    std::string strBaseType;
    std::string strBaseId;
    int nByteCount = 0;
    int bReceiving = 0;
    float fResidual = 999.0f;

    OutGpsData() = default;
    // A copy keeps the time's local-time flag.
    OutGpsData(const OutGpsData&) = default;
    // An assignment clears it in the target: the time is taken as a receiver time again.
    OutGpsData& operator=(const OutGpsData& other);

    // The frame's position reset: position, grid, quality, base and time zero, single-point
    // solution code, not receiving, no residual.
    void ResetPosition();
};

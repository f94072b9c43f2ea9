#pragma once
// The coast beacon stations a differential beacon receiver can be tuned to. Row 0 is automatic
// station search, row 1 a station the user types; their positions are 0.
#include <string>
#include <vector>

struct sbxstruct {
    std::string strArea;  // sea area or authority
    std::string strState; // construction phase of the station
    std::string strName;  // shown in the station list
    double dLat = 0.0;    // degrees, as listed
    double dLon = 0.0;
    float fFreq = 0.0f;   // kHz
};

inline constexpr int kBeaconStationAutomatic = 0;
inline constexpr int kBeaconStationCustom = 1;

// The built-in station table, in list order.
std::vector<sbxstruct> BuildBeaconStationTable();

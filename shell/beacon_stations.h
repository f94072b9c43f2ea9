#pragma once
// The DGPS beacon stations the beacon set-up offers: the automatic and the user-defined choice, then
// the stations of the Chinese coast.
#include <string>
#include <vector>

struct sbxstruct {
    std::string szRegion;
    std::string szPhase;   // construction phase
    std::string szStation;
    double dLatitude = 0.0;
    double dLongitude = 0.0;
    float fFrequency = 0.0f; // kHz
};

namespace shell {
// Row 0 is the automatic choice, row 1 the user-defined one.
std::vector<sbxstruct> BuiltInBeaconStations();
} // namespace shell

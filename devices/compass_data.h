#pragma once
// CCompassData: the line parser of the heading sensor's port (gyro, electronic or magnetic compass,
// or a heading receiver). One object per port keeps the last compass record; every line updates it.
//
// Types (the project's compass type): 0 NMEA gyro and 2 magnetic compass take the heading from
// comma field 1 of any line, 1 the electronic compass from field 0, 3 a heading receiver only from
// lines that hold "$HEHDT" (field 1); other lines, and other types, keep the previous heading. The
// valid flag is set by every line. Numbers read as atof does: a missing or non-numeric field gives 0.
// Nothing here allocates; user-interface thread only, as the port's deliveries.
#include <string_view>

namespace devices {

// The compass record handed to the compass listeners (by address, during the call). Its layout is
// the one the listeners know: the heading first, the valid flag last, 64 bytes in all.
struct CompassRecord {
    double dHeading = 0.0;     // degrees, as the sensor sent it (no correction)
    double dReserved[6] = {};  // never written by the parser
    int bValid = 0;
};
static_assert(sizeof(CompassRecord) == 64);

enum CompassType : int {
    kCompassNmeaGyro = 0,
    kCompassElectronic = 1,
    kCompassMagnetic = 2,
    kCompassVector = 3,
};

class CCompassData {
public:
    virtual ~CCompassData() = default;

    // One line of the compass port with the project's compass type; returns the whole record.
    CompassRecord ParseHeading(int type, std::string_view line);
    // Back to the state of a new parser (heading 0, not valid).
    void Reset() { m_record = {}; }
    const CompassRecord& Record() const { return m_record; }

private:
    CompassRecord m_record;
};

} // namespace devices

/*
 * Copies receiver blocks field by field for assignment. The three blocks with a time here pass it
 * through one helper that clears the flag, so the target never takes over the source's flag.
 * Assigning a whole GpsReceiveData uses these operators for its members. A field added to one of
 * these structs must be added here too, or assignment will silently leave the old value.
 */
#include "devices/gps_receive_data.h"

// The flag is reset rather than copied, even when both arguments are the same object.
void CopyReceiverTime(GpsTimeOfDay& to, const GpsTimeOfDay& from)
{
    to.hour = from.hour;
    to.minute = from.minute;
    to.seconds = from.seconds;
    to.flag = 0;
}

// The defaulted copy constructor does not pass through here and keeps the flag as it is; only
// assignment clears it.
GpsGgaData& GpsGgaData::operator=(const GpsGgaData& other)
{
    CopyReceiverTime(time, other.time);
    latitude = other.latitude;
    ns = other.ns;
    longitude = other.longitude;
    ew = other.ew;
    quality = other.quality;
    satellites = other.satellites;
    hdop = other.hdop;
    altitude = other.altitude;
    geoidSeparation = other.geoidSeparation;
    differentialAge = other.differentialAge;
    stationId = other.stationId;
    valid = other.valid;
    return *this;
}

GpsGgkData& GpsGgkData::operator=(const GpsGgkData& other)
{
    CopyReceiverTime(time, other.time);
    latitude = other.latitude;
    ns = other.ns;
    longitude = other.longitude;
    ew = other.ew;
    quality = other.quality;
    satellites = other.satellites;
    dop = other.dop;
    height = other.height;
    trailer = other.trailer;
    valid = other.valid;
    return *this;
}

GpsBestposData& GpsBestposData::operator=(const GpsBestposData& other)
{
    CopyReceiverTime(time, other.time);
    positionType = other.positionType;
    positionTypeText = other.positionTypeText;
    satellites = other.satellites;
    latitude = other.latitude;
    longitude = other.longitude;
    height = other.height;
    undulation = other.undulation;
    datumId = other.datumId;
    latitudeSigma = other.latitudeSigma;
    longitudeSigma = other.longitudeSigma;
    heightSigma = other.heightSigma;
    stationId = other.stationId;
    differentialAge = other.differentialAge;
    solutionAge = other.solutionAge;
    valid = other.valid;
    return *this;
}

// There is no time in this block, so nothing is reset.
GpsHeadingData& GpsHeadingData::operator=(const GpsHeadingData& other)
{
    heading = other.heading;
    valid = other.valid;
    return *this;
}

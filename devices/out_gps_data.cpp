/*
 * Assignment copies a fix member by member and then clears its time flag, while ResetPosition
 * returns the numeric members to their starting values.
 */
#include "devices/out_gps_data.h"

// A member added to the struct must also be added here, or an assigned record silently keeps its
// old value; the defaulted copy constructor picks it up by itself.
OutGpsData& OutGpsData::operator=(const OutGpsData& other)
{
    if (this != &other) {
        strPointName = other.strPointName;
        strSolution = other.strSolution;
        strBaseType = other.strBaseType;
        strBaseId = other.strBaseId;
        dLatitude = other.dLatitude, dLongitude = other.dLongitude, dEllHeight = other.dEllHeight;
        dX = other.dX, dY = other.dY, dH = other.dH;
        dAntX = other.dAntX, dAntY = other.dAntY, dAntH = other.dAntH;
        dPDOP = other.dPDOP, dHDOP = other.dHDOP, dVDOP = other.dVDOP;
        nGpsShown = other.nGpsShown, nGpsUsed = other.nGpsUsed;
        nGloShown = other.nGloShown, nGloUsed = other.nGloUsed;
        nBdsShown = other.nBdsShown, nBdsUsed = other.nBdsUsed;
        dHRMS = other.dHRMS, dVRMS = other.dVRMS;
        nDiffState = other.nDiffState;
        nSolution = other.nSolution;
        bDifferential = other.bDifferential;
        arrSatellites = other.arrSatellites;
        dSpeed = other.dSpeed, dHeading = other.dHeading;
        tmTime = other.tmTime;
        nYear = other.nYear, nMonth = other.nMonth, nDay = other.nDay;
        dBaseLat = other.dBaseLat, dBaseLon = other.dBaseLon, dBaseHeight = other.dBaseHeight;
        dBaseX = other.dBaseX, dBaseY = other.dBaseY, dBaseH = other.dBaseH;
        dProjX = other.dProjX, dProjY = other.dProjY, dProjH = other.dProjH;
        nByteCount = other.nByteCount;
        bReceiving = other.bReceiving;
        fResidual = other.fResidual;
    }
    // Comes after the copy of tmTime, which would otherwise bring the source's flag back. It
    // stands outside the self-check, so assigning a record to itself clears the flag too.
    tmTime.flag = 0;
    return *this;
}

// The point name, solution and base texts and arrSatellites keep their contents; just the
// satellite counts drop to zero.
void OutGpsData::ResetPosition()
{
    dLatitude = dLongitude = dEllHeight = 0;
    dX = dY = dH = dAntX = dAntY = dAntH = 0;
    dPDOP = dHDOP = dVDOP = dHRMS = dVRMS = 0;
    dSpeed = dHeading = 0;
    dBaseLat = dBaseLon = dBaseHeight = dBaseX = dBaseY = dBaseH = 0;
    dProjX = dProjY = dProjH = 0;
    nYear = nMonth = nDay = 0;
    tmTime = GpsTimeOfDay{};
    nGpsShown = nGpsUsed = nGloShown = nGloUsed = nBdsShown = nBdsUsed = 0;
    nByteCount = 0;
    // This 5 and the 999 below repeat the member initialisers in the struct; change them together.
    nSolution = 5;
    bDifferential = 0;
    nDiffState = 0;
    bReceiving = 0;
    fResidual = 999.0f;
}

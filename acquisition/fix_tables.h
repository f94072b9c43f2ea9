#pragma once
// The tables both receivers' intakes read a fix's quality from: solution texts and codes by GGA and
// GGK quality and by binary fix mode, and the differential-status texts. Internal to acquisition.
#include <string_view>

#include "devices/out_gps_data.h"
#include "acquisition/string_table.h"
#include "devices/device_tables.h"
#include "platform/angles.h"
#include "project/plane_geometry.h"

namespace acquisition::fix_tables {

using platform::kDegToRad;

// Data formats whose port delivers single bytes: CMC, BESTPOSB, the beacon receiver's and
// COMPASSBINARY.
constexpr bool IsBinaryFormat(int format)
{
    return format == kFormatCmcBinary || format == kFormatBestposb || format == kFormatCsi ||
           format == kFormatCompassBinary;
}

inline double signedDegrees(double value, char hemisphere, char positive)
{
    return hemisphere == positive ? value : -value;
}

// Differential status by code: 1-3 receiving corrections, 4-8 differential, else none.
inline std::string_view ruleA(int state)
{
    if (state >= 1 && state <= 3)
        return text::kReceiving;
    if (state >= 4 && state <= 8)
        return text::kDifferential;
    return text::kNoDifferential;
}

// The GGK rule: only status 3 is differential.
inline std::string_view ruleB(int state)
{
    return state == 3 ? text::kDifferential : text::kNoDifferential;
}

// The binary BESTPOS rule: any status 1-8 is receiving.
inline std::string_view ruleC(int state)
{
    return state >= 1 && state <= 8 ? text::kReceiving : text::kNoDifferential;
}

// The binary formats' differential flag.
inline std::string_view ruleD(int differential)
{
    return differential == 1 ? text::kReceiving : text::kNoDifferential;
}

struct SolutionRow {
    std::string_view text;
    int code;
    bool differential; // nDiffState becomes 3
};

inline SolutionRow ggaSolution(int quality)
{
    using namespace kestrova::strings;
    switch (quality) {
    case 0: return {k61248, 0, false};
    case 1: return {k61249, 5, false};
    case 2: return {k61250, 6, true};
    case 4: return {k61252, 10, true};
    default: return {k61251, 9, true};
    }
}

inline SolutionRow ggkSolution(int quality)
{
    using namespace kestrova::strings;
    switch (quality) {
    case 0: return {k61248, 0, false};
    case 1: return {k61249, 5, false};
    case 2: return {k61250, 6, true};
    case 3: return {k61252, 10, true};
    default: return {k61251, 9, true};
    }
}

// The fix-mode table of the two binary formats that report one: 5 (CMC) and 7 (beacon receiver).
struct FixModeRow {
    std::string_view text;
    int code;
    int differential;
};

inline FixModeRow binaryFixMode(int mode, int format)
{
    using namespace kestrova::strings;
    const int m = format == kFormatCmcBinary ? mode : (mode == 2 ? 2 : mode == 1 ? 3 : (mode >= 4 && mode <= 6) ? 4 : mode == 3 ? 5 : -1);
    switch (m) {
    case 2: return {text::k3d, 5, 0};
    case 3: return {text::k2d, 5, 0};
    case 4: return {k61317, 6, 1};
    case 5: return {k61318, 6, 1};
    default: return {text::kNoPosition, 1, 0};
    }
}


// A receiver's antenna and survey-point offsets in the vessel frame (x starboard, y bow, h up).
struct ReceiverOffsets {
    double antX, antY, antH, ptX, ptY, ptH;
};

// The survey point of a fix: its antenna grid position moved by the offsets turned by its heading.
inline void ReduceToSurveyPoint(OutGpsData& f, const ReceiverOffsets& o)
{
    struct P { double X = 0, Y = 0; };
    P out;
    project::RotatePlanePoint(f.dHeading, P{o.antX, o.antY}, P{o.ptX, o.ptY}, P{f.dAntX, f.dAntY}, out);
    f.dX = out.X;
    f.dY = out.Y;
    f.dH = f.dAntH + o.ptH - o.antH;
}

} // namespace acquisition::fix_tables

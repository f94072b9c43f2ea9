#include "project/point_name.h"

#include "project/gbk_text.h"
#include "project/number_text.h"

namespace project {
namespace {

// Mode 2 takes this many bytes (of the stored GBK text) of the stem.
constexpr std::size_t kPrefixBytes = 4;

} // namespace

std::string MakePointName(const ProjectSettings& settings, const PointNameDepth& depth, int mode, int& counter)
{
    std::string name;
    switch (mode) {
    case 2:
        // Cut on a character boundary: half a double-byte character would corrupt the name.
        name = CutToGbkBytes(settings.SaveConfig.strSaveFileName, kPrefixBytes)
               + FormatInt(settings.SaveConfig.nGPS1PtNo) + "-" + FormatInt(static_cast<long long>(counter) + 1);
        break;
    case 3:
        name = settings.nSounderUse != 0 && depth.m_bDepthReceived ? FormatFixed(depth.m_dCurrentDepth, 2) : "0";
        break;
    default:
        name = FormatInt(static_cast<long long>(counter) + 1);
        break;
    }
    // The counter runs on past its largest value by wrapping, as a 32-bit counter always did.
    counter = static_cast<int>(static_cast<unsigned>(counter) + 1u);
    return name;
}

} // namespace project

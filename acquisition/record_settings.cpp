/*
 * Plain conversions between stored recording settings and what the dialogs show, where an
 * out-of-range choice is replaced in the returned value and the settings stay as they are.
 */
#include "acquisition/record_settings.h"

#include "platform/c_number.h"

namespace acquisition {

int ShownChoice(int value, int last)
{
    return value < 0 || value > last ? 0 : value;
}

int ShownCondition(int condition, bool fixedAllowed)
{
    const int shown = ShownChoice(condition, 2);
    return shown == 2 && !fixedAllowed ? 1 : shown;
}

bool IsPlainFileName(std::string_view name)
{
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

StorageValues StorageValuesOf(const project::DataSaveConfig& c)
{
    return {c.strSaveFileName, c.nGPS1PtNo, c.nGPS1GetPtNameMode, std::to_string(c.nSavePtCount), c.bUnlimitSave != 0};
}

void StoreStorageValues(project::DataSaveConfig& c, const StorageValues& v)
{
    c.strSaveFileName = v.fileName;
    // The GPS1 and GPS2 fields both take the one value shown, which StorageValuesOf reads from
    // GPS1, so a differing GPS2 value is overwritten.
    c.nGPS1PtNo = c.nGPS2PtNo = v.lineNumber;
    c.nGPS1GetPtNameMode = c.nGPS2GetPtNameMode = v.namingMode;
    c.bUnlimitSave = v.unlimited ? 1 : 0;
    // Text that does not parse as a whole number leaves the stored count.
    if (!v.unlimited)
        c.nSavePtCount = static_cast<int>(platform::parseWholeInt(v.pointsPerFile).value_or(c.nSavePtCount));
}

} // namespace acquisition

/*
 * Joins built-in and user device rows into the two lists, either from given tables or from freshly
 * loaded ones.
 */
#include "project/device_names.h"

namespace project {

DeviceNameLists DeviceNamesOf(const CDeviceTables& tables)
{
    DeviceNameLists lists;
    // Stored indexes count in this order: with 3 built-in rows, index 3 is the first user row.
    lists.receivers = tables.m_arrGpsDevice;
    lists.receivers.insert(lists.receivers.end(), tables.m_arrUserGpsDevice.begin(), tables.m_arrUserGpsDevice.end());
    for (const auto* part : {&tables.m_arrSounder, &tables.m_arrUserSounder})
        for (const DefineSounder& sounder : *part)
            lists.sounders.push_back(sounder.strName);
    return lists;
}

DeviceNameLists LoadDeviceNames(const std::filesystem::path& userFileFolder)
{
    CDeviceTables tables;
    tables.BuildDeviceTables();
    tables.LoadGpsDefFile(userFileFolder);
    tables.LoadSounderDef(userFileFolder);
    return DeviceNamesOf(tables);
}

} // namespace project

#pragma once
// The receiver models and sounder formats that the project wizard lists, in the order a stored
// model or format index counts them: built-in rows, then the rows of the user files.
#include <filesystem>
#include <string>
#include <vector>

#include "devices/device_tables.h"

namespace project {

struct DeviceNameLists {
    std::vector<GPSDevice> receivers; // built-in rows, then user rows
    std::vector<std::string> sounders; // built-in formats, then user formats
};

DeviceNameLists DeviceNamesOf(const CDeviceTables& tables);
// The device tables with the user files gps.def and sounder.def of the folder.
DeviceNameLists LoadDeviceNames(const std::filesystem::path& userFileFolder);

} // namespace project

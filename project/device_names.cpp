#include "project/device_names.h"

namespace project {

DeviceNameLists BuiltInDeviceNames()
{
    DeviceNameLists lists;
    lists.receivers = {
        {"BraxeRTK R12T,R14T,R17T", {0}},
        {"BraxeRTK R14C,R17C", {0}},
        {"BraxeRTK R12,R14,R17", {3}},
        {"BraxeRTK R14,R17(2013)", {0}},
        {"Braxe信标机", {0}},
        {"其他接收机", {0, 8, 2, 1, 5, 7}},
    };
    lists.builtInReceivers = static_cast<int>(lists.receivers.size());
    lists.sounders = {"Braxe单频",    "Braxe双频",     "Braxe多通道",   "无锡QMR-21F",  "无锡QMR-47A",
                      "无锡QMR-47B",  "无锡HY1600",    "无锡HY1620",    "无锡ECHOTRAC", "ODOM单频",
                      "ODOM双频",     "NMEA0183-DBT", "NMEA0183-DBS", "DESO25",       "DESO30",
                      "Japan Fathomix", "KUNDSEN-320M", "Bathy 500DF", "CIS2000"};
    return lists;
}

} // namespace project

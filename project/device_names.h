#pragma once
// The receiver models and sounder formats that the project wizard lists. The device tables (built-in
// rows and the user files gps.def and sounder.def) replace this: until they are in place the wizard
// knows the built-in names only.
#include <string>
#include <vector>

namespace project {

struct ReceiverModelName {
    std::string strName;
    std::vector<int> arrFormat; // data-format codes the model can be read in, in list order
};

struct DeviceNameLists {
    std::vector<ReceiverModelName> receivers; // built-in rows, then user rows
    int builtInReceivers = 0;
    std::vector<std::string> sounders; // built-in formats, then user formats
};

DeviceNameLists BuiltInDeviceNames();

} // namespace project

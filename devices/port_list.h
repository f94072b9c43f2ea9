#pragma once
// The serial ports the settings pages offer: every COMn whose mapped device exists, then USB
// devices (/dev/serial/by-id/*, /dev/ttyACM*) that no COMn names yet. Such a device gets a free COM
// number in the user's port map when it is chosen, so stored settings keep their COMn form.
#include <filesystem>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

struct SerialPortEntry {
    int port = 0;     // COM number; 0 for a device not mapped yet
    std::string path; // device path
    std::string text; // list text: "COM3 (/dev/ttyS2)", or the path alone when not mapped
};

inline constexpr int kMaxComNumber = 64;
// The highest COM number a project file keeps; 0 stands for a port never set up.
inline constexpr int kMaxStoredComNumber = 255;
inline constexpr const char* kPortTextMessage = "请选择列表中的端口，或输入COM和0到255之间的编号（如COM3）。";

// `devRoot` stands for "/dev" so tests can offer a folder of their own.
std::vector<SerialPortEntry> ListSerialPorts(const std::filesystem::path& devRoot = "/dev");

// Maps the device to the lowest COM number that names no existing device and has no user entry,
// saves the user's port map and returns the number; 0 when every number is taken.
int AssignComNumber(const std::string& path);

// The COM number of a list, typed or stored text, read whole: "COM12", "com12" and a list entry
// "COM12 (/dev/ttyUSB7)" give 12, a text shorter than four characters is the number alone ("12"),
// an empty one is 0 (no port). Any other text, or a number beyond kMaxStoredComNumber, gives nullopt.
std::optional<int> ReadPortNumber(std::string_view text);
// The same where the text was taken already (a list entry, a stored port): 0 for one that is none.
int PortNumberOfText(const std::string& text);

#pragma once
// The serial ports the settings pages offer: every COMn whose mapped device exists, then USB
// devices (/dev/serial/by-id/*, /dev/ttyACM*) that no COMn names yet. Such a device gets a free COM
// number in the user's port map when it is chosen, so stored settings keep their COMn form.
#include <filesystem>
#include <string>
#include <vector>

struct SerialPortEntry {
    int port = 0;     // COM number; 0 for a device not mapped yet
    std::string path; // device path
    std::string text; // list text: "COM3 (/dev/ttyS2)", or the path alone when not mapped
};

inline constexpr int kMaxComNumber = 64;

// `devRoot` stands for "/dev" so tests can offer a folder of their own.
std::vector<SerialPortEntry> ListSerialPorts(const std::filesystem::path& devRoot = "/dev");

// Maps the device to the lowest COM number that names no existing device and has no user entry,
// saves the user's port map and returns the number; 0 when every number is taken.
int AssignComNumber(const std::string& path);

// The COM number of a list or stored text: the text as a number when shorter than four
// characters, else the number from its fourth character on ("COM12 (/dev/ttyUSB7)" gives 12).
int PortNumberOfText(const std::string& text);

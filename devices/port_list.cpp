/*
 * Lists the serial devices a user can pick, gives an unmapped device a COM number, and turns port
 * text back into that number. Listing and assigning share one platform::SerialPortMap: listing
 * looks paths up in it, assigning changes it and saves the user's file. An entry listed with port
 * 0 carries the path that AssignComNumber takes.
 */
#include "devices/port_list.h"

#include "platform/c_number.h"
#include "platform/serial_port.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Resolves symbolic links, so a by-id link and the ttyACM node behind it compare equal. A path
// that cannot be resolved comes back as given.
std::string canonicalOrSelf(const fs::path& p)
{
    std::error_code ec;
    fs::path c = fs::canonical(p, ec);
    return ec ? p.string() : c.string();
}

bool deviceExists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

// The devices a USB adapter shows up as; by-id names first, since they survive a reboot.
std::vector<fs::path> usbDevices(const fs::path& devRoot)
{
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(devRoot / "serial" / "by-id", ec))
        found.push_back(e.path());
    std::vector<fs::path> acm;
    for (const auto& e : fs::directory_iterator(devRoot, ec))
        if (e.path().filename().string().rfind("ttyACM", 0) == 0)
            acm.push_back(e.path());
    // Directory order is unspecified, so each group is sorted to keep the list steady. The by-id
    // group stays in front because ListSerialPorts keeps the first name it meets for a device.
    std::sort(found.begin(), found.end());
    std::sort(acm.begin(), acm.end());
    found.insert(found.end(), acm.begin(), acm.end());
    return found;
}

} // namespace

std::vector<SerialPortEntry> ListSerialPorts(const fs::path& devRoot)
{
    auto& map = platform::SerialPortMap::instance();
    std::vector<SerialPortEntry> list;
    std::set<std::string> mapped;
    for (int n = 1; n <= kMaxComNumber; ++n) {
        const std::string path = map.devicePath(n);
        if (!deviceExists(path))
            continue;
        mapped.insert(canonicalOrSelf(path));
        list.push_back({n, path, map.describe(n)});
    }
    std::set<std::string> offered;
    for (const fs::path& dev : usbDevices(devRoot)) {
        const std::string target = canonicalOrSelf(dev);
        // Skips a device a COM number already names, and the second name of one already offered: a
        // by-id link to ttyACM0 is listed, then ttyACM0 itself is not.
        if (mapped.count(target) || !offered.insert(target).second)
            continue;
        list.push_back({0, dev.string(), dev.string()});
    }
    return list;
}

int AssignComNumber(const std::string& path)
{
    auto& map = platform::SerialPortMap::instance();
    for (int n = 1; n <= kMaxComNumber; ++n) {
        const std::string current = map.devicePath(n);
        // A path changed from the default keeps its number even while its device is unplugged.
        if (current != platform::SerialPortMap::defaultPath(n) || deviceExists(current))
            continue;
        map.setPath(n, path);
        map.save(platform::SerialPortMap::userFile());
        return n;
    }
    return 0;
}

std::optional<int> ReadPortNumber(std::string_view text)
{
    constexpr std::string_view kCom = "COM";
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    std::string_view digits = text;
    if (text.size() >= 4) {
        // Clearing bit 0x20 turns a lower-case letter into upper case, so 'c' (0x63) matches 'C'
        // (0x43).
        const bool com = std::equal(kCom.begin(), kCom.end(), text.begin(),
                                    [](char a, char b) { return a == (b & ~0x20); });
        if (!com)
            return std::nullopt;
        digits = text.substr(kCom.size());
        // A list entry names the device after the number: "COM3 (/dev/ttyS2)".
        if (const std::size_t open = digits.find(" ("); open != std::string_view::npos && digits.back() == ')')
            digits = digits.substr(0, open);
        // Refuses a sign or blank right after the prefix, as in "COM-3" or "COM 3".
        if (digits.empty() || digits.front() < '0' || digits.front() > '9')
            return std::nullopt;
    }
    if (digits.empty())
        return 0;
    const std::optional<long long> n = platform::parseWholeInt(digits);
    if (!n || *n < 0 || *n > kMaxStoredComNumber)
        return std::nullopt;
    return static_cast<int>(*n);
}

int PortNumberOfText(const std::string& text)
{
    return ReadPortNumber(text).value_or(0);
}

// COMn numbers to device paths: the default map, and the user's serial-ports.ini over it.
#include "platform/paths.h"
#include "platform/serial_port.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

using platform::SerialPortMap;

namespace {

// The map is one per program: each test leaves it without user entries.
struct MapWithoutUserEntries {
    QTemporaryDir dir;
    std::filesystem::path empty = std::filesystem::path(dir.path().toStdString()) / "none.ini";
    MapWithoutUserEntries() { reset(); }
    ~MapWithoutUserEntries() { reset(); }
    void reset()
    {
        std::ofstream(empty).close();
        SerialPortMap::instance().load(empty);
    }
};

} // namespace

TEST(SerialPortMap, DefaultsFollowTheBoardPortsThenUsbAdapters)
{
    const std::pair<int, const char*> cases[] = {
        {1, "/dev/ttyS0"},    {4, "/dev/ttyS3"},      {5, "/dev/ttyUSB0"},  {20, "/dev/ttyUSB15"},
        {21, "/dev/ttyACM0"}, {36, "/dev/ttyACM15"},
    };
    MapWithoutUserEntries clean;
    for (const auto& [port, path] : cases) {
        EXPECT_EQ(SerialPortMap::defaultPath(port), path) << port;
        EXPECT_EQ(SerialPortMap::instance().devicePath(port), path) << port;
    }
    EXPECT_EQ(SerialPortMap::instance().describe(5), "COM5 (/dev/ttyUSB0)");
}

TEST(SerialPortMap, UserFileOverridesSomePortsWithAnyPath)
{
    MapWithoutUserEntries clean;
    platform::paths::setConfigDir(clean.dir.path().toStdString());
    const std::filesystem::path file = SerialPortMap::userFile();
    EXPECT_EQ(file, std::filesystem::path(clean.dir.path().toStdString()) / "serial-ports.ini");
    {
        std::ofstream out(file, std::ios::binary);
        out << "COM3=/dev/serial/by-id/usb-FTDI_FT232R_A1B2-if00-port0\r\n" // written on Windows: CR LF
            << "# the echo sounder\n"
            << "COM12=/tmp/a folder/pty 7\n" // any path, blanks included
            << "COM0=/dev/zero\n"            // no such port
            << "COMX=/dev/null\n"
            << "COM4294967303=/dev/wrapped\n" // beyond an int: no port (not COM7)
            << "COM4=\n";                    // no path: the default stays
    }
    SerialPortMap& map = SerialPortMap::instance();
    map.setPath(6, "/dev/replaced-by-the-file");
    ASSERT_TRUE(map.load(file));
    EXPECT_EQ(map.devicePath(3), "/dev/serial/by-id/usb-FTDI_FT232R_A1B2-if00-port0");
    EXPECT_EQ(map.devicePath(12), "/tmp/a folder/pty 7");
    EXPECT_EQ(map.describe(12), "COM12 (/tmp/a folder/pty 7)");
    EXPECT_EQ(map.devicePath(4), "/dev/ttyS3");
    EXPECT_EQ(map.devicePath(6), "/dev/ttyUSB1") << "the file's entries are the whole user map";
    EXPECT_EQ(map.devicePath(7), "/dev/ttyUSB2");

    // A file that is not there leaves the map as it is.
    EXPECT_FALSE(map.load(file.parent_path() / "missing.ini"));
    EXPECT_EQ(map.devicePath(3), "/dev/serial/by-id/usb-FTDI_FT232R_A1B2-if00-port0");
    platform::paths::setConfigDir({});
}

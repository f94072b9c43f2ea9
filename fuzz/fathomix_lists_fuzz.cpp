// What fathomix keeps in its profile (the registry file of the configuration folder); the first byte
// picks which: the recent-file list read, cleaned of pulse files as every start does and added to
// as a new recording does; the tool bars' layout restored into a window with the program's three
// bars and saved again.
#include "fuzz/fuzz_support.h"
#include "platform/paths.h"
#include "sounder/recent_files.h"
#include "sounder/ui/main_frame.h"

#include <QApplication>
#include <QMainWindow>
#include <QToolBar>
#include <array>

namespace {

void WriteProfile(std::string_view bytes)
{
    fuzz::WriteFile("registry-HKCU.ini", bytes);
}

void RecentFiles(std::string_view bytes)
{
    WriteProfile(bytes);
    sounder::ReadRecentFiles();
    sounder::CleanRecentFiles();
    sounder::AddRecentFile("/data/LINE1.pl1");
    sounder::AddRecentFile("/data/LINE1.org");
    sounder::ReadRecentFiles();
}

// The program's bars by their names, in its order.
void RestoreIntoBars()
{
    QMainWindow window;
    for (const char* name : {"ReplayBar", "FileBar", "ControlBar"}) {
        auto* bar = new QToolBar(&window);
        bar->setObjectName(QLatin1String(name));
        window.addToolBar(Qt::TopToolBarArea, bar);
    }
    sounder::RestoreBarLayout(window);
    sounder::SaveBarLayout(window);
}

void BarLayoutProfile(std::string_view bytes)
{
    WriteProfile(bytes);
    RestoreIntoBars();
}

constexpr std::array kReaders{RecentFiles, BarLayoutProfile};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_fathomix_lists";
    static char* argv[] = {name, nullptr};
    static const bool offscreen = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        platform::paths::setConfigDir(fuzz::FreshFolder());
        return true;
    }();
    (void)offscreen;
    static QApplication app(argc, argv);
    return fuzz::RunPicked(kReaders, data, size);
}

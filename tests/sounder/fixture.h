#pragma once
// A private settings, configuration, data and runtime folder for one test (so a frame's link meets
// no running program), and message boxes answered by the test instead of a user.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/text.h"
#include "sounder/es_pulse.h"
#include "sounder/program_folder.h"
#include "sounder/test_options.h"
#include "sounder/ui/skin.h"
#include "test_support.h"

namespace testsupport {

class ProgramFolders {
public:
    // sounderPort: the COMn of the sounder in Config.ini; empty leaves the sounder port closed.
    explicit ProgramFolders(const std::string& sounderPort = "")
    {
        world.enter();
        root = world.root();
        platform::paths::setConfigDir(root / "config");
        platform::paths::setDataRoot(root / "data");
        sounder::SetProgramFolder(root / "program");
        std::filesystem::create_directories(root / "program");
        platform::TextFileWriter config;
        config.line("[COM_ES]");
        config.line("Port=" + sounderPort);
        config.commit(root / "program" / "Config.ini");
        sounder::Options() = sounder::TestOptions{};
        previousHook = sounder::CMyMessageBox::SetHook([this](const sounder::MessageBoxRequest& r) {
            boxes.push_back(r);
            return answer;
        });
    }
    ~ProgramFolders()
    {
        sounder::CMyMessageBox::SetHook(previousHook);
        sounder::SetProgramFolder({});
        platform::paths::setConfigDir({});
        platform::paths::setDataRoot({});
    }

    PrivateFolders world;
    std::filesystem::path root;
    std::vector<sounder::MessageBoxRequest> boxes;
    int answer = 1; // what the boxes answer: 1 the first button, 0 the second
    sounder::CMyMessageBox::Hook previousHook;
};

// A depth record: the depth (entry 0), an echo of intensity 60 at it and an echo 40 cm below it.
inline sounder::CESPulse EchoPulse(std::uint16_t depthCm)
{
    sounder::CESPulse pulse;
    pulse.setKind(sounder::CESPulse::kPulse);
    pulse.setFirst(0, depthCm);
    pulse.setFirst(1, depthCm);
    pulse.setSecond(1, 60);
    pulse.setFirst(2, std::uint16_t(depthCm + 40));
    return pulse;
}

} // namespace testsupport

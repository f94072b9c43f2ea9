#pragma once
// The survey's frame-less structures (tests/frameless_survey.h) for the fuzz targets that drive the
// survey's intake, with the project in the scratch folder. The computer's clock is never set (records
// would set it from their times) and the link with the sounder program lives in the scratch folder,
// so no frame reaches a running program.
//
// Threads: one input at a time, on one thread.
#include <QCoreApplication>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "platform/paths.h"
#include "platform/system_clock.h"
#include "tests/frameless_survey.h"

namespace fuzz {

using testsupport::QuietHost;
using testsupport::SurveyMembers;

// Once per process: a Qt program (the survey's timers), the clock kept, the link and settings in the
// scratch folder.
inline void StartSurveyProcess()
{
    static int argc = 1;
    static char name[] = "fuzz_survey";
    static char* argv[] = {name, nullptr};
    static const bool started = [] {
        KeepLinkInSideFolder();
        const std::filesystem::path& scratch = SideFolder();
        platform::paths::setConfigDir(scratch / "config");
        platform::paths::setDataRoot(scratch / "data");
        platform::setSystemClockHook([](std::time_t) { return false; });
        new QCoreApplication(argc, argv);
        return true;
    }();
    (void)started;
}

} // namespace fuzz

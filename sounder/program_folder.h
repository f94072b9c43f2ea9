#pragma once
// Where the sounder program keeps its settings files (Config.ini, Settings.ini, Color.ini,
// Beta.ini, Test.ini): the "fathomix" folder in the suite's configuration folder, since the folder
// of an installed program is not writable on Linux. Programs that come beside the executable (the
// help viewer, the firmware updater) are looked up in the executable's folder instead.
#include <filesystem>

namespace sounder {

std::filesystem::path GetProgramFolder();
// For tests and for a portable installation; an empty path goes back to the default.
void SetProgramFolder(const std::filesystem::path& folder);

// Rounding half away from zero: 2.5 gives 3, -2.5 gives -3, -2.4 gives -2.
int RoundHalfAway(double value);

} // namespace sounder

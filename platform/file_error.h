#pragma once
// Why a file could not be opened or written, in the words a crew reads in the programs' messages.
#include <string>

namespace platform {

// A short Chinese cause for an errno value from opening, writing or renaming a file ("磁盘空间已满"
// for ENOSPC); an error without a text of its own is named by the system's text and its number.
std::string fileErrorText(int error);

} // namespace platform

#pragma once
// Checks of the name typed for a new project. The name becomes a folder and a file name
// (name + ".tak") under the chosen root, on this PC and on the Windows PCs that open the same
// folder, so it is refused when either system could not hold it.
#include <filesystem>
#include <string>
#include <string_view>

namespace project {

// The name without its leading blanks, tabs and line breaks; trailing ones stay.
std::string TrimLeadingSpace(std::string_view text);

enum class ProjectNameCheck { Ok, Empty, Invalid };

// Checks a name as typed: "/", "." and "\" are invalid before anything else; a name of white space
// only is empty; a name that holds a separator, a character that no file name may hold, or that is
// too long for a file name, or that is "." or "..", is invalid.
ProjectNameCheck CheckProjectName(std::string_view typed);

// Whether a project settings file exists at folder/fileName.
bool ProjectFileExists(const std::filesystem::path& folder, std::string_view fileName);

} // namespace project

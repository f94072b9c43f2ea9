/*
 * Judges a typed project name in stages: bare separators and the dot first, then the name without
 * its leading white space for emptiness, length and single characters. The existence test is
 * separate, so a valid name may still be taken.
 */
#include "project/project_name.h"

#include <system_error>

namespace project {
namespace {

// Longest file name of the file systems we meet, in bytes, and the extension added to the name.
constexpr std::size_t kMaxFileNameBytes = 255;
// Leaves 251 bytes for the name itself; 252 would make 256 with the extension.
constexpr std::size_t kExtensionBytes = 4; // ".tak"

bool isForbidden(char c)
{
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and be refused as control
    // characters.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F)
        return true;
    constexpr std::string_view forbidden = "<>:\"/\\|?*";
    return forbidden.find(c) != std::string_view::npos;
}

} // namespace

std::string TrimLeadingSpace(std::string_view text)
{
    std::size_t first = text.find_first_not_of(" \t\r\n\v\f");
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

ProjectNameCheck CheckProjectName(std::string_view typed)
{
    if (typed == "/" || typed == "." || typed == "\\")
        return ProjectNameCheck::Invalid;
    std::string name = TrimLeadingSpace(typed);
    if (name.empty())
        return ProjectNameCheck::Empty;
    if (name == "." || name == ".." || name.size() + kExtensionBytes > kMaxFileNameBytes)
        return ProjectNameCheck::Invalid;
    for (char c : name)
        if (isForbidden(c))
            return ProjectNameCheck::Invalid;
    return ProjectNameCheck::Ok;
}

bool ProjectFileExists(const std::filesystem::path& folder, std::string_view fileName)
{
    std::error_code ec;
    // An empty name would leave the folder itself to be tested. With ec, a file system error gives
    // false instead of an exception.
    return !fileName.empty() && std::filesystem::exists(folder / fileName, ec);
}

} // namespace project

/*
 * Matches files by extension without regard to case and lists a folder's matches in path order.
 */
#include "postprocess/file_extension.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace postprocess {

bool HasExtension(const std::filesystem::path& path, std::string_view ext)
{
    const std::string own = path.extension().string();
    // The four-iterator form also compares lengths, so ".de" does not match ".dep".
    return std::equal(own.begin(), own.end(), ext.begin(), ext.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::vector<std::filesystem::path> ListFilesWithExtension(const std::filesystem::path& folder, std::string_view ext)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With an error code, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && HasExtension(entry.path(), ext))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace postprocess

#include "project/recent_projects.h"

#include <system_error>

#include "platform/paths.h"
#include "project/config_file.h"
#include "project/number_text.h"

namespace project {
namespace {

constexpr std::size_t kDisplayCharacters = 40;

std::string recentKey(std::size_t n)
{
    return "RECENT" + FormatInt(static_cast<long long>(n));
}

bool projectFileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

int ReadRecentProjects(const std::filesystem::path& file, std::vector<std::string>& list)
{
    list.clear();
    CConfigFile config;
    if (!config.Load(file))
        return 0;
    std::string value;
    for (std::size_t n = 0; config.GetString(kRecentSection, recentKey(n), value); ++n) {
        value = value.substr(0, value.find('\r'));
        if (value.empty())
            continue;
        // A list written by the Windows program names its projects by drive letter, and in GBK: the
        // entry is the folder of those bytes, also when a UTF-8 folder of the same name lies beside it.
        const std::string path = platform::paths::fromStoredGbkPath(value, file.parent_path()).string();
        if (projectFileExists(path))
            list.push_back(path);
    }
    return 1;
}

int WriteRecentProjects(const std::filesystem::path& file, const std::vector<std::string>& list)
{
    CConfigFile config;
    if (!config.Open(file))
        return 0;
    config.WriteLine("[" + std::string(kRecentSection) + "]\n");
    std::size_t written = 0;
    for (const std::string& path : list)
        if (projectFileExists(path))
            config.WriteString(recentKey(written++), platform::paths::pathText(path));
    return config.Close() ? 1 : 0;
}

std::string RecentDisplayText(std::string_view path)
{
    // Count characters, not bytes, from the end.
    std::size_t start = path.size();
    std::size_t characters = 0;
    while (start > 0 && characters < kDisplayCharacters) {
        --start;
        while (start > 0 && isContinuationByte(path[start]))
            --start;
        ++characters;
    }
    if (start == 0)
        return std::string(path);
    std::string_view tail = path.substr(start);
    std::size_t separator = tail.find_first_of("/\\");
    if (separator == std::string_view::npos)
        return std::string(path);
    return "..." + std::string(tail.substr(separator));
}

} // namespace project

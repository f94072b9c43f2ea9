// The record-file list: the record files the chart shows as tracks.
#include "project/survey_file_save.h"

#include <algorithm>
#include <cctype>

#include "platform/paths.h"
#include "platform/text.h"
#include "project/config_file.h"

namespace project {

// The whole text is built before the file is touched, so one refused name leaves the list on disk
// as it was.
int CSurveyFileSave::WriteRecordList(const std::filesystem::path& path)
{
    m_lastError.clear();
    std::string text;
    for (const std::filesystem::path& file : m_frame.m_arrRecordFiles) {
        // An empty name is refused as well, because ReadRecordList stops at the first empty line
        // and would drop the entries after it.
        std::string stored = platform::paths::toStoredPath(file);
        // A line break inside a name would split it into two entries.
        if (stored.empty() || stored.find_first_of("\r\n") != std::string::npos) {
            m_lastError = std::string(kRefusedValueMessage) + stored;
            showMessage(kWriteRecordListFailedMessage);
            return 0;
        }
        text += stored;
        text += platform::kCrLf;
    }
    if (!ReplaceTextFile(path, text, m_lastError)) {
        showMessage(kWriteRecordListFailedMessage);
        return 0;
    }
    return 1;
}

int CSurveyFileSave::ReadRecordList(const std::filesystem::path& path)
{
    std::string bytes;
    if (!ReadExistingFile(path, bytes)) {
        showMessage(kReadRecordListFailedMessage);
        return 0;
    }
    // The old list is cleared only once the file has been read, so a failed read keeps it.
    m_frame.m_arrRecordFiles.clear();
    const std::string text = platform::gbkToUtf8(bytes);
    for (std::string_view line : platform::splitLines(text)) {
        if (line.empty())
            break;
        m_frame.m_arrRecordFiles.push_back(platform::paths::fromStoredPath(line, m_frame.m_szProjectFolder));
    }
    CheckRecordList(path);
    return 1;
}

// Drops entries whose file can't be found and refills the list only if that emptied it; the path
// argument is not used.
void CSurveyFileSave::CheckRecordList(const std::filesystem::path&)
{
    auto& list = m_frame.m_arrRecordFiles;
    const size_t before = list.size();
    std::erase_if(list, [](const std::filesystem::path& p) {
        // With an error code, exists() returns false instead of throwing, so a file whose state
        // can't be determined is dropped too.
        std::error_code ec;
        return !std::filesystem::exists(p, ec);
    });
    // With three entries and one gone, the other two stay; a list that was empty from the start
    // also returns here and stays empty.
    if (list.size() == before || !list.empty())
        return;
    // Every listed file is gone: show every record file of the Data folder instead.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_frame.m_szDataFolder, ec)) {
        if (entry.is_directory(ec))
            continue;
        std::string ext = entry.path().extension().string();
        // Lower-casing lets ".ORG" match; the unsigned char parameter keeps bytes above 127 valid
        // for tolower.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".org")
            list.push_back(entry.path());
    }
}

} // namespace project

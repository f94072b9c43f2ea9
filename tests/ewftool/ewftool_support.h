#pragma once
// Scratch trees for the write-protection tests: files written and read back in one call.
#include <QTemporaryDir>
#include <filesystem>
#include <string>

#include "platform/text.h"

namespace ewftest {

inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(platform::replaceFile(path, text)) << path;
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::string text;
    platform::readFileBytes(path, text);
    return text;
}

inline std::filesystem::path tempPath(const QTemporaryDir& dir) { return dir.path().toStdString(); }

} // namespace ewftest

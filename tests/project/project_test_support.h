#pragma once
// Helpers of the project-file tests: a scratch folder per test and whole-file reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/text.h"

namespace projecttest {

inline std::filesystem::path fixture(const std::string& name)
{
    return std::filesystem::path(SURVEY_TEST_DIR) / "fixtures" / name;
}

inline std::string bytesOf(const std::filesystem::path& path)
{
    std::string bytes;
    platform::readFileBytes(path, bytes);
    return bytes;
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    platform::TextFileWriter w;
    w.text(platform::gbkToUtf8(bytes)); // the writer takes UTF-8 and stores GBK
    ASSERT_TRUE(w.commit(path));
}

// A fresh folder named after the running test, removed at the end.
class ScratchDir {
public:
    ScratchDir()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        m_path = std::filesystem::temp_directory_path() / ("project_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace projecttest

#pragma once
// Line reader of the text-file readers: lines come back in UTF-8 without their CR LF, cut to the
// caller's buffer; end of file is the moment the read position reaches the length the file had
// when it was opened.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace project {

class ifstream_in08 {
public:
    bool open(const std::filesystem::path& path);
    // Reads the next line into buffer, NUL-terminated, at most size - 1 bytes; a longer line is cut
    // (never inside a character) and its rest dropped. At the end of the file the buffer gets "".
    void getline(char* buffer, std::size_t size);
    bool eof() const { return m_nPosition >= m_nLength; }
    void close();

private:
    std::ifstream m_file;
    std::int64_t m_nLength = 0;
    std::int64_t m_nPosition = 0;
};

} // namespace project

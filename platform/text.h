#pragma once
// Text encodings of the files the suite shares with the Windows programs.
//
// Inside the programs every text is UTF-8. Files, ports and the link carry the Chinese ANSI code
// page (GBK as Windows writes it, code page 936). This header is the one place that converts; no
// other code in the tree calls a codec.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// GBK bytes to UTF-8. A byte sequence that is no GBK character becomes U+FFFD, so a damaged file
// still reads line by line.
std::string gbkToUtf8(std::string_view gbk);

// Whether the bytes are well-formed UTF-8.
bool isUtf8(std::string_view bytes);

// UTF-8 to GBK bytes. A character that GBK cannot hold becomes '?'; invalid UTF-8 bytes too.
std::string utf8ToGbk(std::string_view utf8);
// The same into gbk, reusing its room (no allocation once it is large enough).
void utf8ToGbk(std::string_view utf8, std::string& gbk);

// True when every character of the text comes back unchanged from GBK: a text for which this is
// false (an emoji, "Å", bytes that are no UTF-8) would be stored with '?' in its place.
bool fitsGbk(std::string_view utf8);

// Line end of every text file the programs write.
inline constexpr std::string_view kCrLf = "\r\n";

// Collects the lines of a text file in GBK with CR LF endings and writes them so that a crash or a
// full disk never leaves half a file: the text goes to a temporary file beside the target, is
// flushed to disk and renamed over it.
class TextFileWriter {
public:
    // Adds one line (UTF-8, without its ending).
    void line(std::string_view utf8);
    // Adds text as it stands (UTF-8), without a line ending.
    void text(std::string_view utf8);

    const std::string& bytes() const { return m_bytes; }

    // Replaces the file at path with the collected text; false (and errno set) when it could not.
    bool commit(const std::filesystem::path& path) const;
    // Appends the collected text to the file at path, creating it unless `create` is off (then a
    // missing file fails with ENOENT); a line is either written whole or the file keeps its previous
    // length.
    bool append(const std::filesystem::path& path, bool create = true) const;

private:
    std::string m_bytes;
};

// A file written as a stream and put in place whole: the bytes go to a temporary file beside the
// target, created exclusively under a name of its own (platform/temporary_files.h), and commit()
// flushes it to disk and renames it over the target. A file never committed is removed, so a failed or abandoned write leaves the target as
// it was.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile() { discard(); }
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file; false (errno set) when it cannot.
    bool open(const std::filesystem::path& target);
    bool isOpen() const { return m_fd >= 0; }
    // Buffered; false once a write has failed.
    bool write(std::string_view bytes);
    // Flushes, syncs and renames over the target; false (errno set, temporary removed) on failure.
    bool commit();
    // Removes the temporary file.
    void discard();
    const std::filesystem::path& target() const { return m_target; }
    // A name that reaches exactly the open temporary file, for a library that writes only to a file
    // it opens by name; empty when none is open. Bytes written through it count as written.
    std::filesystem::path openedPath() const;

private:
    bool flush();

    int m_fd = -1;
    bool m_failed = false;
    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    std::string m_buffer;
};

// Replaces the file at path with these bytes as they stand, the same way: a temporary file beside
// it, flushed and renamed over it. False (and errno set) when it could not.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes);

// A file kept open for appending: each block is either written whole or the file keeps its
// previous length, so a record file stays readable up to its last complete line.
class AppendFile {
public:
    // Opens the file, creating it when `create` is on; null with errno in `error` when it cannot.
    static std::unique_ptr<AppendFile> open(const std::filesystem::path& path, int& error, bool create = true);
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    bool append(std::string_view bytes, int& error);
    // Hands what was appended to the disk.
    bool sync();

private:
    explicit AppendFile(int fd) : m_fd(fd) {}
    int m_fd;
};

// Splits a text into lines at LF, dropping a CR before it; a last line without ending is kept.
std::vector<std::string_view> splitLines(std::string_view text);

// Reads a whole file as bytes; false when it cannot be read.
bool readFileBytes(const std::filesystem::path& path, std::string& out);

} // namespace platform

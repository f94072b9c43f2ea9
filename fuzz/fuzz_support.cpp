/*
 * Gives the fuzz targets their scratch files and drives one input through one reader. RunPicked
 * splits off the selecting byte, empties the scratch folder and calls the reader, which normally
 * puts its bytes on disk with WriteFile. Two folders live as long as the process: the scratch one
 * is emptied between inputs, the side one is not.
 */
#include "fuzz/fuzz_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz {
namespace {

class ScratchFolder {
public:
    explicit ScratchFolder(const char* pattern_ = "survey-fuzz-XXXXXX")
    {
        // mkdtemp overwrites the X's in place, so the pattern must be a writable string; the
        // result is the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / pattern_).string();
        if (!::mkdtemp(pattern.data()))
            std::abort(); // nothing can be fuzzed without it
        m_path = pattern;
    }
    ~ScratchFolder()
    {
        // Errors are swallowed because a destructor must not throw.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

const std::filesystem::path& Scratch()
{
    // Created on first use and removed at normal exit; std::abort runs no static destructors, so
    // the folder outlasts a failed check.
    static const ScratchFolder folder;
    return folder.path();
}

} // namespace

const std::filesystem::path& SideFolder()
{
    static const ScratchFolder folder("survey-fuzz-side-XXXXXX");
    return folder.path();
}

void KeepLinkInSideFolder()
{
    static const bool kept = [] {
        const std::filesystem::path runtime = SideFolder() / "runtime";
        // The folder must exist before the variable points to it.
        std::filesystem::create_directories(runtime);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        return true;
    }();
    (void)kept;
}

KindAndBytes SplitKind(const std::uint8_t* data, std::size_t size, std::size_t kinds)
{
    if (size == 0)
        return {};
    // With 8 kinds, the bytes 0x0A 'a' 'b' give kind 2 and "ab". The view points into data, so it
    // is valid only as long as the input; kinds must not be zero.
    return {data[0] % kinds, Bytes(data + 1, size - 1)};
}

std::filesystem::path FreshFolder()
{
    const std::filesystem::path& folder = Scratch();
    // Only the contents go; the folder and its path stay the same for every input.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(entry.path());
    return folder;
}

int RunPicked(std::span<const Reader> readers, const std::uint8_t* data, std::size_t size)
{
    const auto [kind, bytes] = SplitKind(data, size, readers.size());
    // Must come before the reader, since WriteFile itself removes no earlier files.
    FreshFolder();
    readers[kind](bytes);
    return 0;
}

void RequireFinite(double value, const char* what)
{
    if (!std::isfinite(value)) {
        std::fprintf(stderr, "non-finite %s read: %g\n", what, value);
        std::abort();
    }
}

std::filesystem::path WriteFile(std::string_view name, std::string_view bytes)
{
    const std::filesystem::path path = Scratch() / std::filesystem::path(std::u8string(name.begin(), name.end()));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing first flushes the buffer, so the check below also catches a write that fails late.
    out.close();
    if (!out)
        std::abort(); // a target that cannot hand over its input would fuzz nothing
    return path;
}

} // namespace fuzz

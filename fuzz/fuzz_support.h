#pragma once
// What the file-reader fuzz targets share: a scratch folder for the readers that take a path, and
// the split of an input into the kind of file it stands for and the file's bytes.
//
// Threads: one input at a time, on one thread (as libFuzzer and the replay program run them).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace fuzz {

// The input's first byte picks one of `kinds` file kinds (modulo); the rest is the file.
struct KindAndBytes {
    std::size_t kind = 0;
    std::string_view bytes;
};
KindAndBytes SplitKind(const std::uint8_t* data, std::size_t size, std::size_t kinds);

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The process's own scratch folder, emptied: each input starts from no files (readers that read a
// whole folder, and programs that write their settings back, see only this input's files). The
// folder is removed when the process ends.
std::filesystem::path FreshFolder();

// A folder of the process's own that inputs do not empty (for what a program keeps across inputs:
// its link sockets, its settings), removed when the process ends.
const std::filesystem::path& SideFolder();
// The local link's sockets in the side folder, so no frame a target sends reaches a running program
// of the user. Once per process, before the first link use.
void KeepLinkInSideFolder();

// A reader of one file kind, given the file's bytes.
using Reader = void (*)(std::string_view bytes);
// The first byte picks one of the readers (SplitKind), which reads the rest in a fresh scratch
// folder. Always 0, as libFuzzer's entry point returns.
int RunPicked(std::span<const Reader> readers, const std::uint8_t* data, std::size_t size);

// Stops the target, as a crash does, when a value a reader hands on is NaN or infinite.
void RequireFinite(double value, const char* what);

// Writes bytes as `name` in the scratch folder (FreshFolder first when starting an input) and gives
// its path.
std::filesystem::path WriteFile(std::string_view name, std::string_view bytes);

} // namespace fuzz

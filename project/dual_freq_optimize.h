#pragma once
// Dual-frequency depth optimisation: a low-frequency record file ("...-L.org" or "...-L.dep") and
// its high-frequency partner ("...-H") are read line by line in step; wherever the high-frequency
// depth (field 20, its leading number) is greater than the low-frequency one, the low-frequency
// depth becomes the high-frequency depth plus a constant, computed in single precision and written
// "%.4f". Two new files ("-LF", "-HF") are written; every other field is copied as it stands.
//
// Outputs are written to temporary files and renamed when complete. Blocking, on the calling thread.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace project {

// Index of the depth field in a record line.
inline constexpr int kDualFreqDepthField = 20;
// Fields written for a high-frequency line missing from a shorter partner file.
inline constexpr int kMissingLineFields = 33;

struct DualFreqFiles {
    std::filesystem::path low, high, lowOut, highOut;
};

// The partner and output files of a chosen low-frequency file; none when its name, upper-cased,
// does not end in "-L.ORG" or "-L.DEP".
std::optional<DualFreqFiles> DualFreqFilesOf(const std::filesystem::path& low);

// One pair of lines: lowOut and highOut receive the lines to write (without line end). A missing
// high line counts as empty: depth 0, written as kMissingLineFields empty fields.
void OptimizeDualFreqPair(std::string_view low, std::optional<std::string_view> high, float constant,
                          std::string& lowOut, std::string& highOut);

enum class DualFreqStatus {
    Done,
    NotLowFile,    // the chosen file is no low-frequency file
    HighMissing,   // `file`, the partner, cannot be read
    LowUnreadable, // `file`, the chosen file, cannot be read
    OutputFailed,  // `file` could not be written
};

struct DualFreqOutcome {
    DualFreqStatus status = DualFreqStatus::Done;
    std::filesystem::path file;
};

DualFreqOutcome OptimizeDualFrequency(const std::filesystem::path& low, float constant);

} // namespace project

// The files of a project's Adjust folder; the first byte picks which: the system-error files
// (.eor), a tide station (.tdd) or a foreign tide file, or the result formats (dealformat.fmt).
#include "fuzz/fuzz_support.h"
#include "postprocess/adjust_files.h"
#include "postprocess/deal_format.h"
#include "postprocess/tide_station_store.h"

#include <array>

namespace {

void ReadCoord(std::string_view bytes)
{
    postprocess::CoordCorrection value;
    postprocess::LoadCoordCorrection(fuzz::WriteFile(postprocess::adjust::kCoordFile, bytes), value);
}

void ReadDepth(std::string_view bytes)
{
    postprocess::DepthCorrection value;
    postprocess::LoadDepthCorrection(fuzz::WriteFile(postprocess::adjust::kDepthFile, bytes), value);
}

void ReadTable(std::string_view bytes)
{
    // The loader's result decides whether the rows are checked; the problem text is built only to
    // exercise that code, and its content is dropped.
    std::vector<postprocess::DealCorrectionPar> rows;
    if (postprocess::LoadCorrectionTable(fuzz::WriteFile(postprocess::adjust::kSounderFile, bytes), rows))
        postprocess::TableProblemText(postprocess::CheckCorrectionTable(rows));
}

void ReadSwitches(std::string_view bytes)
{
    // The path is kept because the second step needs its folder. RunPicked has emptied that
    // folder, so this target supplies the switches without any table files beside them.
    const auto path = fuzz::WriteFile(postprocess::adjust::kSwitchFile, bytes);
    postprocess::CorrectionSwitches value;
    if (postprocess::LoadCorrectionSwitches(path, value))
        postprocess::DropSwitchesWithoutTables(path.parent_path(), value);
}

void ReadStation(std::string_view bytes)
{
    postprocess::TideStationFile station;
    postprocess::ReadStationFile(fuzz::WriteFile("station.tdd", bytes), station);
}

// The name is a template argument so that each instance has the plain Reader signature and fits
// the table below.
template <const char* kName>
void ImportTide(std::string_view bytes)
{
    postprocess::TideStationFile station;
    postprocess::ImportTideFile(fuzz::WriteFile(kName, bytes), station);
}
// Named arrays with static storage, because a string literal cannot be a template argument.
constexpr char kCxxName[] = "tide.CXX";
constexpr char kTxtName[] = "tide.TXT";

void ReadFormats(std::string_view bytes)
{
    postprocess::DealFormatList list;
    std::vector<std::string> skipped;
    // Only formats from a file that was read successfully go on to the problem check.
    if (postprocess::ReadFormatFile(fuzz::WriteFile("dealformat.fmt", bytes), list, skipped))
        for (const auto& format : list.formats)
            postprocess::DealFormatProblem(format);
}

// The position is the number the first byte selects, modulo 8: byte 13 picks entry 5,
// ImportTide<kCxxName>. Reordering or adding entries changes which reader a saved input reaches.
constexpr std::array kReaders{ReadCoord,   ReadDepth,            ReadTable,            ReadSwitches,
                              ReadStation, ImportTide<kCxxName>, ImportTide<kTxtName>, ReadFormats};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An empty input still runs: it selects entry 0, ReadCoord, with an empty file.
    return fuzz::RunPicked(kReaders, data, size);
}

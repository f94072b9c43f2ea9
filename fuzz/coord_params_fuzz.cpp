// Outside project and parameter files brought into a project; the first byte picks which: the
// field program's parameter files (.par, .cp) or the older navigation product's project (.spj).
#include "fuzz/fuzz_support.h"
#include "project/cp_file_reader.h"
#include "project/ini_file_tessaly.h"
#include "project/new_ini_file_corvenal.h"

#include <array>

namespace {

void ReadPar(std::string_view bytes)
{
    const auto path = fuzz::WriteFile("job.par", bytes);
    ConvertPar par;
    project::CNewIniFile_Corvenal().ReadConvertPar(path.parent_path(), path.filename().string(), par);
}

void ReadCp(std::string_view bytes)
{
    const auto path = fuzz::WriteFile("job.cp", bytes);
    ConvertPar par;
    project::CCpFileReader().Read(path.parent_path(), path.filename().string(), par);
}

void ReadSpj(std::string_view bytes)
{
    const auto path = fuzz::WriteFile("old.spj", bytes);
    ConvertPar par;
    project::ProjectSettings settings;
    project::CIniFile_Tessaly().ImportOldProject(path.parent_path(), path.filename().string(), &par, &settings);
}

constexpr std::array kReaders{ReadPar, ReadCp, ReadSpj};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto [kind, bytes] = fuzz::SplitKind(data, size, kReaders.size());
    fuzz::FreshFolder();
    kReaders[kind](bytes);
    return 0;
}

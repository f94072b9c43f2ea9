// Outside project and parameter files brought into a project; the first byte picks which: the
// field program's parameter files (.par, .cp) or the older navigation product's project (.spj);
// whatever the file holds, the coordinate parameters read are finite.
#include "fuzz/fuzz_support.h"
#include "project/cp_file_reader.h"
#include "project/ini_file_tessaly.h"
#include "project/new_ini_file_corvenal.h"

#include <array>

namespace {

// Every number of the parameter set is finite whatever the file held (a huge value stays huge
// through the unit conversions, never infinite).
void RequireFiniteParameters(const ConvertPar& p)
{
    for (double v : {p.dDa, p.dDf, p.dTCenter, p.dTx, p.dTy, p.dTK, p.dTHeight, p.dTLat, p.dTAzimuth, p.dTLon1,
                     p.dTLon2, p.dTLat1, p.dTLat2, p.dCorrectionX, p.dCorrectionY, p.dCorrectionH, p.dFourX,
                     p.dFourY, p.dFourA, p.dFourK, p.dSevenX, p.dSevenY, p.dSevenZ, p.dSevenRx, p.dSevenRy,
                     p.dSevenRz, p.dSevenK, p.dNiheA0, p.dNiheA1, p.dNiheA2, p.dNiheA3, p.dNiheA4, p.dNiheA5,
                     p.dNiheX0, p.dNiheY0})
        fuzz::RequireFinite(v, "coordinate parameter");
}

void ReadPar(std::string_view bytes)
{
    const auto path = fuzz::WriteFile("job.par", bytes);
    ConvertPar par;
    project::CNewIniFile_Corvenal().ReadConvertPar(path.parent_path(), path.filename().string(), par);
    RequireFiniteParameters(par);
}

void ReadCp(std::string_view bytes)
{
    const auto path = fuzz::WriteFile("job.cp", bytes);
    ConvertPar par;
    project::CCpFileReader().Read(path.parent_path(), path.filename().string(), par);
    RequireFiniteParameters(par);
}

void ReadSpj(std::string_view bytes)
{
    const auto path = fuzz::WriteFile("old.spj", bytes);
    ConvertPar par;
    project::ProjectSettings settings;
    project::CIniFile_Tessaly().ImportOldProject(path.parent_path(), path.filename().string(), &par, &settings);
    RequireFiniteParameters(par);
}

constexpr std::array kReaders{ReadPar, ReadCp, ReadSpj};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::RunPicked(kReaders, data, size);
}

// The point libraries of the coordinate tools; the first byte picks the file: a plane (.lib) or
// geodetic (.blh) library listed and searched as their dialogs do, a point import (.dat, record
// file, receiver file) or a control-point file (.cot).
#include "coordtools/control_points.h"
#include "coordtools/point_library.h"
#include "fuzz/fuzz_support.h"
#include "geodesy/convert.h"

#include <array>

namespace {

void Search(const std::vector<coordtools::PointRow>& rows)
{
    coordtools::FindCandidates(rows);
}

void ReadPlane(std::string_view bytes)
{
    coordtools::PlaneLibrary lib;
    coordtools::ReadCoordLibrary(fuzz::WriteFile("job.lib", bytes), lib);
    Search(coordtools::ListPlaneRows(lib));
}

void ReadBlh(std::string_view bytes)
{
    std::vector<coordtools::PointRow> rows;
    coordtools::ReadBlhLibrary(fuzz::WriteFile("job.blh", bytes), rows);
    Search(rows);
}

template <const char* kName>
void ImportPlane(std::string_view bytes)
{
    const auto path = fuzz::WriteFile(kName, bytes);
    std::vector<coordtools::PointRow> rows;
    coordtools::ReadPlaneImport(path, coordtools::LayoutForPath(path, coordtools::ImportLayout::Dat), rows);
    for (const auto& row : rows)
        coordtools::PointFromRow(row, 0);
}
constexpr char kDat[] = "points.dat";
constexpr char kRecord[] = "LINE1.org";

template <const char* kName>
void ImportBlh(std::string_view bytes)
{
    const auto path = fuzz::WriteFile(kName, bytes);
    std::vector<coordtools::PointRow> rows;
    coordtools::ReadBlhImport(path, coordtools::BlhKindForPath(path), rows);
    Search(rows);
}
constexpr char kReceiver[] = "base.RTK";

void ReadControlPoints(std::string_view bytes)
{
    const ConvertPar par;
    CConvert projector;
    std::vector<coordtools::ControlPointText> rows;
    coordtools::ReadControlPointFile(fuzz::WriteFile("points.cot", bytes), par, projector, rows);
}

constexpr std::array kReaders{ReadPlane,         ReadBlh,           ImportPlane<kDat>,   ImportPlane<kRecord>,
                              ImportBlh<kRecord>, ImportBlh<kReceiver>, ReadControlPoints};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::RunPicked(kReaders, data, size);
}

// A point or background file through the chart's imports; the first byte picks the kind (by its
// extension, or the reference-point list and record-file readers); whatever the file holds, every
// number handed to the chart is finite.
#include "chart/point_imports.h"
#include "fuzz/chart_checks.h"
#include "fuzz/fuzz_support.h"

#include <array>

namespace {

struct Kind {
    const char* name;
    chart::PointImport (*read)(const std::filesystem::path&);
};

chart::PointImport importWhole(const std::filesystem::path& path)
{
    return chart::ImportPointFile(path);
}

constexpr std::array kKinds{
    Kind{"points.XYZ", importWhole}, Kind{"labels.BLC", importWhole},   Kind{"regions.MIF", importWhole},
    Kind{"heights.DAT", importWhole}, Kind{"heights.SSD", importWhole}, Kind{"points.csv", chart::LoadRefPointsCsv},
    Kind{"LINE1.org", chart::LoadRefPointsOrg},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto [kind, bytes] = fuzz::SplitKind(data, size, kKinds.size());
    fuzz::FreshFolder();
    const auto import = kKinds[kind].read(fuzz::WriteFile(kKinds[kind].name, bytes));
    fuzz::RequireFiniteEntities(import.files, import.files.refPoints);
    return 0;
}

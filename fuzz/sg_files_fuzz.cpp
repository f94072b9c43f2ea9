// One of the chart's graphics files (the first byte picks which) read as a project's graph folder;
// whatever the file holds, every number handed to the chart is finite.
#include "chart/sg_files.h"
#include "fuzz/chart_checks.h"
#include "fuzz/fuzz_support.h"

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::array kFiles{chart::kTextSg, chart::kLineSg, chart::kPLineSg, chart::kRefPtSg,
                                       chart::kArcSg};
    const auto [kind, bytes] = fuzz::SplitKind(data, size, kFiles.size());
    const auto folder = fuzz::FreshFolder();
    fuzz::WriteFile(kFiles[kind], bytes);
    // Latitude/longitude points get a plane position of the same order as the file's numbers.
    const chart::LatLonToPlane toPlane = [](double B, double L, double, double& x, double& y) {
        x = B * 100000.0;
        y = L * 100000.0;
        return true;
    };
    const auto files = chart::LoadGraphicsFiles(folder, toPlane, [](std::string_view, int) {});
    fuzz::RequireFiniteEntities(files, files.refPoints);
    return 0;
}

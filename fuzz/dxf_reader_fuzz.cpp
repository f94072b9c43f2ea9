// A DXF drawing through the chart's import: reading, then expanding the insertions; whatever the
// file holds, every number handed to the chart is finite.
#include "chart/dxf_import.h"
#include "fuzz/chart_checks.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FreshFolder();
    const auto import = chart::ImportDxfFile(fuzz::WriteFile("drawing.dxf", fuzz::Bytes(data, size)));
    fuzz::RequireFiniteEntities(import.entities, import.entities.points);
    return 0;
}

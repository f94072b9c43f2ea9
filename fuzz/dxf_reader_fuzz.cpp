// A DXF drawing through the import a chart's "导入DXF" runs: reading, then expanding the insertions.
#include "chart/dxf_import.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FreshFolder();
    chart::ImportDxfFile(fuzz::WriteFile("drawing.dxf", fuzz::Bytes(data, size)));
    return 0;
}

// The drawings of the depth post-processing; the first byte picks which: a cross-section design
// (.dmf) laid out as its graph draws it, or a tide zone (PolyGon.txt) fitted into the editor's view
// and turned into screen points.
#include "fuzz/fuzz_support.h"
#include "postprocess/cross_section.h"
#include "postprocess/tide_zone.h"

#include <array>

namespace {

void ReadSection(std::string_view bytes)
{
    std::array<double, 2> start{}, end{};
    std::vector<postprocess::CrossStruct> points;
    if (postprocess::ReadSectionFile(fuzz::WriteFile("design.dmf", bytes), start, end, points))
        postprocess::LayOutSection(points, 640, 480);
}

void ReadZone(std::string_view bytes)
{
    postprocess::TideZoneEditor editor;
    editor.world = postprocess::ReadZonePolygon(fuzz::WriteFile("PolyGon.txt", bytes));
    editor.view.width = 640;
    editor.view.height = 480;
    editor.view.Fit(editor.world);
    editor.ScreenPoints();
}

constexpr std::array kReaders{ReadSection, ReadZone};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::RunPicked(kReaders, data, size);
}

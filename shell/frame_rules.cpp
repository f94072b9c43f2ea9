/*
 * Locates the projects folder and picks the close-time questions from the chart's loading flags.
 */
#include "shell/frame_rules.h"

#include "platform/paths.h"
#include "shell/string_table.h"

namespace shell {

std::filesystem::path ProjectsRoot()
{
    // Appending an empty component ends the path with a separator.
    return platform::paths::dataRoot() / std::string(kestrova::strings::k61224) / "";
}

bool ShouldAskSaveGraphics(bool graphicsChanged, const ChartLoadState& chart)
{
    return graphicsChanged && !chart.loadingDxf && !chart.loadingGraphics;
}

std::string_view ExitQuestion(const ChartLoadState& chart)
{
    // The first flag set wins: records and DXF loading together ask about the records.
    if (chart.loadingRecords)
        return kExitWhileLoadingRecords;
    if (chart.loadingDxf)
        return kExitWhileLoadingDxf;
    if (chart.loadingGraphics)
        return kExitWhileLoadingGraphics;
    return kestrova::strings::k61411;
}

} // namespace shell

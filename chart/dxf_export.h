#pragma once
// DXF export of the chart's first layer: an AutoCAD 2000 drawing through dxflib (one layer per entity
// kind, colours by palette index, names and texts as MTEXT labels in SimSun so Chinese shows), or a
// plain R12 ENTITIES file through the chart's own CDXF writer. Survey points are never exported.
//
// Either way the file is written beside its target and renamed over it when complete: a failed export
// leaves the old file as it was and reports "无法创建文件<path>".
//
// Threads: runs on the calling thread, reading the layer through its snapshots.
#include <filesystem>
#include <string>

#include "chart/survey_entities.h"

namespace chart {

struct ExportKinds {
    bool lines = true, refPoints = true, plines = true, texts = true, arcs = true;
};

struct ExportResult {
    bool ok = false;
    std::string message; // success or failure text for the user
};

ExportResult ExportDxf2000(const std::filesystem::path& path, const CLayer& layer, ExportKinds kinds);
ExportResult ExportDxfR12(const std::filesystem::path& path, const CLayer& layer, ExportKinds kinds);

// The MTEXT label of a text in the AutoCAD 2000 file (UTF-8).
std::string DxfLabel(std::string_view text);

} // namespace chart

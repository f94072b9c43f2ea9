#pragma once
// The rules of the recording settings dialogs: what a stored choice shows as, which record file
// names are taken, and what the storage dialog hands back.
#include "project/project_settings.h"

#include <string>
#include <string_view>

namespace acquisition {

// A stored radio choice outside 0..last shows as 0.
int ShownChoice(int value, int last);
// A record condition as shown: "fixed" (2) where the fixed solution is not allowed shows as 1.
int ShownCondition(int condition, bool fixedAllowed);

// Record file names hold letters A-Z, a-z and digits only (an empty name passes).
bool IsPlainFileName(std::string_view name);

// What the storage dialog returns.
struct StorageValues {
    std::string fileName;
    int lineNumber = 0;
    int namingMode = 0;
    std::string pointsPerFile; // as typed
    bool unlimited = false;
};

StorageValues StorageValuesOf(const project::DataSaveConfig& config);
// The points per file are taken only when the count is limited: an unlimited file keeps the
// stored count, whatever the field holds.
void StoreStorageValues(project::DataSaveConfig& config, const StorageValues& values);

} // namespace acquisition

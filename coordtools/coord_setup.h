#pragma once
// What the coordinate-system settings dialog decides apart from its widgets: which ellipsoid row a
// stored name selects, and how the dialog's values go into the project's working parameter set.
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/convert_par.h"

namespace coordtools {

// The row whose name equals the stored name exactly; row 0 when none does.
int FindDatumRow(const std::vector<EllipseData>& table, std::string_view datumName);

// Whether a row is the user-defined ellipsoid (its axis and flattening are typed).
bool IsUserEllipsoid(const EllipseData& row);

// Writes the dialog's values (every number and use flag of `values`) into the working set: the
// ellipsoid name, the base latitude only for types above 1 (0 otherwise); the system name and the
// control-point file stay as they were.
void ApplyCoordSetup(ConvertPar& working, const ConvertPar& values, const std::string& datumName);

} // namespace coordtools

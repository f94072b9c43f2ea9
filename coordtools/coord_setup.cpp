/*
 * Finds the ellipsoid row for a stored name and copies the dialog's values into the working set
 * while keeping the two fields the dialog does not own.
 */
#include "coordtools/coord_setup.h"

#include "geodesy/string_table.h"
#include "project/wizard_values.h"

namespace coordtools {

int FindDatumRow(const std::vector<EllipseData>& table, std::string_view datumName)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].szName == datumName)
            return static_cast<int>(i);
    return 0;
}

bool IsUserEllipsoid(const EllipseData& row) { return row.szName == kestrova::strings::k61499; }

void ApplyCoordSetup(ConvertPar& working, const ConvertPar& values, const std::string& datumName)
{
    // Saved first because the whole-set assignment below overwrites both.
    const std::string sysName = working.szSysName;
    const std::string conF = working.szConF;
    working = values;
    working.szSysName = sysName;
    working.szConF = conF;
    working.szDatumName = datumName;
    if (!project::UsesBaseLatitude(working.nTMode))
        working.dTLat = 0.0;
}

} // namespace coordtools

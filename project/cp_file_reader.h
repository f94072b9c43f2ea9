#pragma once
// Reader of the outside field program's line-keyed parameter file (.cp): each line holds a key in
// square brackets directly followed by its value, e.g. "[Convertpar.datum.da]6378137". Values are
// taken as they stand, in the program's own units; a key is taken from the first line that
// carries it. The ellipsoid is named afterwards from the semi-major axis and inverse flattening.
//
// Stateless; user-interface thread.
#include <filesystem>
#include <string>
#include <string_view>

#include "geodesy/convert_par.h"

namespace project {

class CCpFileReader {
public:
    // Fills par from folder + name; false, par untouched, when the file cannot be opened.
    bool Read(const std::filesystem::path& folder, const std::string& name, ConvertPar& par) const;

    // A line is taken when, trimmed of white space, it begins with key; the value is the leading
    // number after the key. Returns whether the line was taken; found is raised then.
    static bool MatchDouble(std::string_view line, std::string_view key, double& value, bool& found);
    static bool MatchInt(std::string_view line, std::string_view key, int& value, bool& found);
};

// The ellipsoid name the .cp reader gives an (a, 1/f) pair.
std::string CpDatumName(double a, double invF);

} // namespace project
